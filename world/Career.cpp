/*
 * Builds the world of a new game and decides how a game finishes. StartNewGame empties the old
 * world first, then sets the globals, makes the hero and generates the cities. The ending half
 * takes Persons[0] as the hero: EndGame asks ChooseGameEnding, which changes no game state apart
 * from a random draw, and acts on its answer. MakeGameOverSummary reads the live globals, so it
 * must run before the world is cleared.
 */
#include "world/Career.h"

#include <algorithm>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/Game.h"
#include "world/HighScores.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/Sounds.h"
#include "world/State.h"

GPerson* StartNewGame(GCityMap& map, const GNewGameChoice& choice) {
    DeleteAutosave();
    FreeWorld();
    ClearWorld();
    CurrentCity = Random(7) + 1;
    Difficulty = choice.Difficulty;
    GameId = NewHighScoreId();
    AdvancedMode = choice.Mode != 1;
    RespectProgress = 0;
    GameDay = 1;
    WorldLevel = 0;
    CheatUsed = false;
    std::fill(std::begin(CrimeCounts), std::end(CrimeCounts), 0u);
    const GPerson* chosen = choice.Hero;
    GPerson* hero = chosen != nullptr ? AddPerson(nullptr, chosen->ObjectId, chosen->Profession, true) : nullptr;
    if (hero != nullptr) {
        hero->Name = chosen->Name;
        hero->Leadership = 0;
        hero->GiveStartingItems();
        map.GenerateWorld(hero);
    }
    // Comes after the generation so that the difficulty's figures replace whatever Cash and
    // Respect hold by then; it runs even when no hero was made.
    ApplyDifficulty();
    return hero;
}

void ApplyDifficulty() {
    static const struct { int32_t respect, cash; } starts[4] = {{30, 15000}, {10, 3000}, {-10, 1500}, {-30, 500}};
    // A difficulty outside 1 to 4 leaves Cash as it is. Difficulty 3 reads starts[2], which gives
    // Respect -10 and cash 1500.
    if (Difficulty >= 1 && Difficulty <= 4) {
        Respect = starts[Difficulty - 1].respect;
        Cash = starts[Difficulty - 1].cash;
    }
    if (!AdvancedMode) Respect = 0;
}

GGameEnding ChooseGameEnding(const GPerson* hero, bool retired, int32_t destination) {
    GGameEnding e;
    bool arrested = hero != nullptr && hero->Arrests >= ArrestsToEndTheGame;
    bool dead = hero != nullptr && hero->IsDead();
    // Tested in order of precedence, so a hero who died with three arrests gets the prison ending.
    if (retired) {
        e.Ended = e.Retired = true;
        e.Text = "恭喜！ 你的生涯纪录已经登上了Kestrane高手排行榜。";
        e.Picture = destination == 2 ? 6 : 3;
        e.Sound = SndWin;
    } else if (arrested) {
        e.Ended = true;
        e.Text = "你最终难脱囹圄，罪名与巨债将伴你余生。游戏至此结束了...";
        e.Picture = 2;
        e.Sound = SndPrison;
    } else if (dead) {
        e.Ended = true;
        e.Text = "你因重伤失血过多，最终不治身亡。你失败了...";
        e.Picture = RandomIntOf2(4, 5);
    }
    return e;
}

AnsiString MakeGameOverSummary(const AnsiString& ending) {
    AnsiString s = ending + "\n\n" + "姓名: " + GetHeroName() + "\n";
    const GPerson* hero = PersonCount > 0 ? Persons[0] : nullptr;
    if (hero != nullptr && hero->Profession != 0) s += "职业: " + GetProfessionName(hero->Profession) + "\n";
    s += "游戏难度: " + GetDifficultyName(Difficulty) + "\n";
    s += "现金: " + FormatMoney(Cash) + "\n";
    s += "游戏天数: " + IntToStr(GameDay) + "\n";
    if (CheatUsed) s += "作弊模式: 打开\n";
    return s;
}

GGameEnding EndGame(bool retired, int32_t destination) {
    const GPerson* hero = PersonCount > 0 ? Persons[0] : nullptr;
    GGameEnding ending = ChooseGameEnding(hero, retired, destination);
    if (!ending.Ended) return ending;
    if (ending.Retired) AddHighScore();
    // From now on the raid, gang attack and lender handlers of world/Daycycle.cpp return at once.
    QuitRequested = true;
    return ending;
}
