// The events log: game state, saved with the game. The world writes it; the main window only shows it.
#pragma once

#include <cstdint>

#include "platform/core/System.h"
#include "world/Records.h"

const int MaxEvents = 128;
extern GEventRecord EventLog[MaxEvents]; // oldest first
extern int32_t EventCount;

// Logs a line for today, or for tomorrow when the day ends with it; a full log drops its oldest line.
void AddEvent(const AnsiString& text, uint32_t colour, bool tomorrow);
