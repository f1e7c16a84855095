#include "world/Objects.h"

GPerson* Persons[MaxPersons] = {};
int32_t PersonCount = 0;

AnsiString GGameObject::GetName() const { return Name; }

AnsiString GetHeroName() {
    if (PersonCount < 1 || Persons[0] == nullptr) return AnsiString();
    return Persons[0]->GetName();
}
