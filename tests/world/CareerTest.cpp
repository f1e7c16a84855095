/*
 * Checks how a career ends and how it is summed up. The fixture puts one crew member, the hero,
 * into a fresh test world and sets the global difficulty, cash, day and cheat flag to known
 * values. One test runs a table of hero states through the choice of ending, with the random draws
 * scripted; the other compares the whole summary text, which is built from the hero and those
 * globals.
 */
#include <gtest/gtest.h>

#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Career.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

// A world with a hero, and the game state put back afterwards.
class Career : public WorldTest {
protected:
    // These initialisers run when gtest constructs the fixture, a new one for each test, so they
    // catch the globals before SetUp overwrites them.
    int32_t savedDifficulty = Difficulty, savedCash = Cash, savedDay = GameDay;
    bool savedCheat = CheatUsed;
    GPerson* hero = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        // The base SetUp has to come first, since the hero is made in the world it prepares.
        hero = MakePerson(MakeGroup(GroupCrew), 1);
        hero->Name = "Ostrel";
        hero->Hero = 1;
        hero->Profession = ProfessionGunman;
        Difficulty = 2, Cash = 1234567, GameDay = 87, CheatUsed = false;
    }
    void TearDown() override {
        Difficulty = savedDifficulty, Cash = savedCash, GameDay = savedDay, CheatUsed = savedCheat;
        WorldTest::TearDown();
    }
};

// The cases fix the order of precedence: retirement beats arrests, and arrests beat death. Health
// 0 with 4 arrests gives picture 2, not a death picture, while health 0 with 2 arrests still
// counts as death, because arrests end the game only from the third. Only death takes a draw, out
// of 2: 0 gives picture 4 and 1 gives picture 5.
TEST_F(Career, EndingPrecedencePictureAndSound) {
    struct Case {
        const char* name;
        int health;
        uint32_t arrests;
        bool retired;
        int destination;
        TDraws draws;
        bool ended;
        int picture;
        int sound;
        const char* text;
    } cases[] = {
        {"nobody hurt: the game goes on", 100, 0, false, 0, {}, false, 0, 0, ""},
        {"two arrests go on", 100, 2, false, 0, {}, false, 0, 0, ""},
        {"unconscious is not dead", 1, 0, false, 0, {}, false, 0, 0, ""},
        {"dead, first picture",
         0,
         0,
         false,
         0,
         {{"which death picture", 2, 0}},
         true,
         4,
         0,
         "你因重伤失血过多，最终不治身亡。你失败了..."},
        {"dead, second picture",
         0,
         2,
         false,
         0,
         {{"which death picture", 2, 1}},
         true,
         5,
         0,
         "你因重伤失血过多，最终不治身亡。你失败了..."},
        {"third arrest", 100, 3, false, 0, {}, true, 2, 22, "你最终难脱囹圄，罪名与巨债将伴你余生。游戏至此结束了..."},
        {"arrest replaces death",
         0,
         4,
         false,
         0,
         {},
         true,
         2,
         22,
         "你最终难脱囹圄，罪名与巨债将伴你余生。游戏至此结束了..."},
        {"retired to 2", 100, 0, true, 2, {}, true, 6, 21, "恭喜！ 你的生涯纪录已经登上了Kestrane高手排行榜。"},
        {"retired to 1", 100, 0, true, 1, {}, true, 3, 21, "恭喜！ 你的生涯纪录已经登上了Kestrane高手排行榜。"},
        {"retired to 4", 100, 0, true, 4, {}, true, 3, 21, "恭喜！ 你的生涯纪录已经登上了Kestrane高手排行榜。"},
        {"retirement replaces the arrest",
         100,
         3,
         true,
         3,
         {},
         true,
         3,
         21,
         "恭喜！ 你的生涯纪录已经登上了Kestrane高手排行榜。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One hero serves all cases, so both fields are set every time and nothing carries over
        // from the case before.
        hero->Health = c.health;
        hero->Arrests = c.arrests;
        ScriptedRandom draws(c.draws);
        GGameEnding e = ChooseGameEnding(hero, c.retired, c.destination);
        EXPECT_EQ(e.Ended, c.ended);
        EXPECT_EQ(e.Retired, c.retired);
        EXPECT_EQ(e.Picture, c.picture);
        EXPECT_EQ(e.Sound, c.sound);
        EXPECT_EQ(e.Text, c.text);
    }
}

TEST_F(Career, SummaryNamesTheCareer) {
    EXPECT_EQ(MakeGameOverSummary("完"), "完\n\n姓名: Ostrel\n职业: " + GetProfessionName(ProfessionGunman) +
                                             "\n游戏难度: " + GetDifficultyName(2) +
                                             "\n现金: $1,234,567\n游戏天数: 87\n");
    // Profession 0 drops the whole profession line, and the cheat flag adds a line at the end. The
    // minus sign goes before the dollar sign, so -50 reads -$50.
    hero->Profession = 0;
    CheatUsed = true;
    Cash = -50;
    EXPECT_EQ(MakeGameOverSummary("完"),
              "完\n\n姓名: Ostrel\n游戏难度: " + GetDifficultyName(2) + "\n现金: -$50\n游戏天数: 87\n作弊模式: 打开\n");
}

} // namespace
