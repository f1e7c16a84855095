// The typed words: the last few characters the player typed in the main window, and what a word they spell does
// to the game (cash, Respect, a car for the gang, a skill of the hero). A word used marks the game as cheated.
#pragma once

#include <cstdint>

#include "world/Trade.h"

class GGameObject;

const int TypedKeyCount = 6;

enum TCheatKind { CheatNone, CheatCash, CheatRespect, CheatCar, CheatSkill };
struct GCheatWord {
    TCheatKind Kind;
    int32_t Skill; // for CheatSkill: 1 to 6
};

// The word the last TypedKeyCount typed characters end with; CheatNone when they spell none.
GCheatWord MatchCheatWord(const int8_t* typed);
// The word's effect: $100,000 more cash (held to the largest amount), 20 more Respect (up to 100; none in the
// simplified mode), the car on show made the gang's own, 20 more in a skill of the hero. Refused, and nothing
// marked, when there is nothing for it to act on.
GObjectInfoOutcome UseCheatWord(const GCheatWord& word, GGameObject* shown);
// A typed key joins the last typed ones (the oldest drops out), and the word they now end with, if any, is used
// on the object on show.
GObjectInfoOutcome TypeKey(int8_t* typed, char key, GGameObject* shown);
