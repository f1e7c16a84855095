// The start and the end of a game, each a decision the world takes: a new game's world from the new-game
// choices (difficulty, mode, hero), with its starting cash and Respect, and the ending of a game once the hero
// died, was arrested a third time or retired abroad, with its summary and its place in the high scores.
#pragma once

#include <cstdint>

#include "platform/core/System.h"

class GCityMap;
class GPerson;

const uint32_t ArrestsToEndTheGame = 3;

// What the new-game dialog chose: difficulty 1 to 4, mode 1 (simplified) or 2 (advanced), and the template of
// the hero (his picture, profession and name).
struct GNewGameChoice {
    int32_t Difficulty = 2;
    int32_t Mode = 1;
    const GPerson* Hero = nullptr;
};

// Replaces the world by a new one: the autosave of the last game goes, a random start city, a new game id,
// the day, world level, crimes and cheat mark back to their start, the hero with his starting items in the
// start city's crew, the generated cities, then the difficulty's cash and Respect. Gives the hero, or null when
// none could be made, and then no city is generated.
GPerson* StartNewGame(GCityMap& map, const GNewGameChoice& choice);
// The difficulty's starting Respect and cash (30 and $15,000 down to -30 and $500); Respect 0 in the
// simplified mode.
void ApplyDifficulty();

// How a game ended, or that it goes on.
struct GGameEnding {
    bool Ended = false;
    bool Retired = false; // shows the high-score button and enters the game into the high scores
    AnsiString Text;
    int32_t Picture = 0; // the numbered picture "end" n
    int32_t Sound = 0;   // 0: none
};

// A later ending replaces an earlier one: death, then the third arrest, then retirement. Destination 2 of a
// retirement shows picture 6, any other picture 3; a death draws picture 4 or 5.
GGameEnding ChooseGameEnding(const GPerson* hero, bool retired, int32_t destination);
// The ending text followed by the hero's name, profession (when he has one), the difficulty, the cash, the
// days played and, when cheats were used, a line saying so.
AnsiString MakeGameOverSummary(const AnsiString& ending);
// The game's end when the hero is dead, arrested for the third time or has retired: a retirement enters the
// high scores, and the run is asked to end, its autosave deleted. Nothing happens when the game goes on.
GGameEnding EndGame(bool retired, int32_t destination);
