// The events log: game state, saved with the game. The world writes it; the main window only shows it.
#pragma once

#include <cstdint>

#include "platform/core/System.h"
#include "world/Records.h"

// The log's line colours: good news for the gang green, bad news maroon, what the police know and what the
// crew learns navy, the gang's own moves grey, everything else black.
const uint32_t LogBlack = 0x000000;
const uint32_t LogMaroon = 0x000080;
const uint32_t LogGreen = 0x008000;
const uint32_t LogNavy = 0x800000;
const uint32_t LogGrey = 0x808080;

const int MaxEvents = 128;
extern GEventRecord EventLog[MaxEvents]; // oldest first
extern int32_t EventCount;

// Logs a line for today, or for tomorrow when the day ends with it; a full log drops its oldest line.
void AddEvent(const AnsiString& text, uint32_t colour, bool tomorrow);
