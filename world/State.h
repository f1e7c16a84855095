// The game's state, saved with the game (in this order, by the world's files), the run flags every window
// reads, and the small rules that follow from the state alone.
#pragma once

#include <cstdint>

// ---- Game state (saved with the game, in this order, by the world's files) ----
extern int32_t Difficulty; // 1 easy, 2 normal, 3 hard, 4 miracle
extern uint32_t GameId;
extern bool AdvancedMode; // false: the simplified mode
extern int32_t Respect;   // -100 to 100
extern float RespectProgress;
extern int32_t Cash;
extern int32_t CurrentCity; // 1 to 7
extern int32_t GameDay;
extern float WorldLevel;
extern bool CheatUsed;
const int CrimeKindCount = 12; // entry 0 is never counted
extern uint32_t CrimeCounts[CrimeKindCount];

// ---- Run flags ----
extern bool QuitRequested; // the game ended or was abandoned: the program ends after the current modal step
extern bool ActionScreenOpen;

// ---- Rules of the state ----
// How many members the crew may have: 2 in the simplified mode, else 1 to 6 by Respect.
int GetCrewSizeLimit();
// The days an overdue loan is tolerated before the lender acts: 0 in the simplified mode, else by Respect.
int GetRespectGraceDays();
// 0 (easy) to 1 (miracle) by Difficulty.
double GetDifficultyFactor();
