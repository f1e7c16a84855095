// Entering a finished game into the high scores: the table of the game's difficulty keeps the seven
// richest games, one record a game, and the file is written at once.
#pragma once

#include "world/Records.h"

// Puts the running game (the hero, Cash, GameDay, Respect, the flags and the crime counters) into the table
// of Difficulty, replacing an earlier record of the same GameId, sorted by cash, richest first; the poorest
// record beyond seven is dropped. Then writes the high-score file; false when that fails (it says why).
bool AddHighScore();
