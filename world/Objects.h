// The world's objects and the fixed-capacity lists that own them.
#pragma once

#include <cstdint>

#include "platform/System.h"

class GGameObject {
public:
    AnsiString Name;
    AnsiString GetName() const;
};

class GPerson : public GGameObject {};

const int MaxPersons = 50;
extern GPerson* Persons[MaxPersons];
extern int32_t PersonCount;

// The hero is the first gang person; empty before a world exists.
AnsiString GetHeroName();
