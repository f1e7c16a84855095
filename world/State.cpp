/*
 * Holds the game state and run flags shared by the whole program and derives three balance values
 * from them; the functions read the globals afresh at every call.
 */
#include "world/State.h"

int32_t Difficulty = 0;
uint32_t GameId = 0;
bool AdvancedMode = false;
int32_t Respect = 0;
float RespectProgress = 0;
int32_t Cash = 0;
int32_t CurrentCity = 0;
int32_t GameDay = 0;
float WorldLevel = 0;
bool CheatUsed = false;
uint32_t CrimeCounts[CrimeKindCount] = {};

bool QuitRequested = false;
bool ActionScreenOpen = false;

int GetCrewSizeLimit() {
    if (!AdvancedMode) return 2;
    if (Respect < 10) return 1;
    if (Respect < 20) return 2;
    if (Respect < 30) return 3;
    if (Respect < 40) return 4;
    if (Respect < 50) return 5;
    return 6;
}

int GetRespectGraceDays() {
    if (!AdvancedMode) return 0;
    if (Respect < 20) return 0;
    if (Respect < 40) return 10;
    if (Respect < 60) return 20;
    if (Respect < 80) return 30;
    return 40;
}

double GetDifficultyFactor() {
    // Difficulty 0, its starting value, takes the default branch and so counts as 1.0, the same as
    // 4.
    switch (Difficulty) {
    case 1: return 0.0;
    case 2: return 0.3333;
    case 3: return 0.6667;
    default: return 1.0;
    }
}
