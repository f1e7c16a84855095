/*
 * Checks that AddHighScore ranks the current game by cash, keeps one record per game and at most
 * seven per difficulty, and writes a file that loads back the same. The fixture points the game
 * folders at a temporary folder and restores the globals afterwards. Each case fills the table for
 * difficulty 3 with Put, sets GameId and Cash, which AddHighScore reads as globals, and compares
 * the order of ids.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "rules/GameFolders.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"
#include "world/HighScores.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

class HighScoresTest : public WorldTest {
protected:
    TempFolder folder;
    AnsiString savedFolder;
    int32_t savedDifficulty = Difficulty, savedCash = Cash;
    uint32_t savedId = GameId;
    void SetUp() override {
        WorldTest::SetUp();
        savedFolder = AppFolder;
        // Redirects the scores file, so a test run never touches real scores.
        UseGameFolders(folder.Path);
        std::filesystem::create_directory(folder.Path + "Save");
        std::memset(HighScores, 0, sizeof(HighScores));
        // The new record takes its player name from this person, which the last check of the test
        // reads back.
        GPerson* hero = MakePerson(MakeGroup(GroupCrew), 1);
        hero->Name = "Ostrel";
        Difficulty = 3;
    }
    void TearDown() override {
        UseGameFolders(savedFolder);
        Difficulty = savedDifficulty, Cash = savedCash, GameId = savedId;
        std::memset(HighScores, 0, sizeof(HighScores));
        WorldTest::TearDown();
    }
    void Put(int position, uint32_t id, int32_t cash) {
        // Tables are indexed by difficulty minus one, so index 2 is the table of difficulty 3.
        GHighScore& h = HighScores[2][position];
        h = GHighScore{};
        h.Used = 1, h.GameId = id, h.Cash = cash;
    }
    // Gives the ids in table order and skips unused entries, so a hole in the table would not show
    // up as an id.
    std::vector<uint32_t> Ids() const {
        std::vector<uint32_t> ids;
        for (const GHighScore& h : HighScores[2])
            if (h.Used) ids.push_back(h.GameId);
        return ids;
    }
};

TEST_F(HighScoresTest, EntersByCashReplacesItsOwnRecordAndKeepsSeven) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, int32_t>> table; // id, cash
        uint32_t gameId;
        int32_t cash;
        std::vector<uint32_t> ids;
    } cases[] = {
        {"into an empty table", {}, 9, 100, {9}},
        {"between two", {{1, 500}, {2, 50}}, 9, 100, {1, 9, 2}},
        {"the same game again replaces its record", {{9, 900}, {2, 50}}, 9, 10, {2, 9}},
        {"seven richer games drop the new one",
         {{1, 70}, {2, 60}, {3, 50}, {4, 40}, {5, 30}, {6, 20}, {7, 10}},
         9,
         5,
         {1, 2, 3, 4, 5, 6, 7}},
        {"a richer game drops the poorest",
         {{1, 70}, {2, 60}, {3, 50}, {4, 40}, {5, 30}, {6, 20}, {7, 10}},
         9,
         65,
         {1, 9, 2, 3, 4, 5, 6}},
        {"equal cash keeps the table's order, the new record after", {{1, 50}, {2, 50}, {3, 50}}, 9, 50, {1, 2, 3, 9}},
        {"equal cash at the cut drops the newcomer",
         {{1, 70}, {2, 60}, {3, 50}, {4, 40}, {5, 30}, {6, 20}, {7, 10}},
         9,
         10,
         {1, 2, 3, 4, 5, 6, 7}},
        {"two stale records of one game leave no copy", {{9, 900}, {2, 50}, {9, 800}}, 9, 10, {2, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(HighScores, 0, sizeof(HighScores));
        for (size_t i = 0; i < c.table.size(); ++i) Put(static_cast<int>(i), c.table[i].first, c.table[i].second);
        GameId = c.gameId;
        Cash = c.cash;
        ASSERT_TRUE(AddHighScore());
        EXPECT_EQ(Ids(), c.ids);
        // The tables of the other three difficulties must stay empty.
        for (const auto& table : {HighScores[0], HighScores[1], HighScores[3]})
            for (int i = 0; i < HighScoresPerTable; ++i) EXPECT_EQ(table[i].Used, 0);
        // The file holds the table.
        std::vector<uint32_t> before = Ids();
        // Wiped before loading, so the ids compared next can only have come from the file.
        std::memset(HighScores, 0, sizeof(HighScores));
        ASSERT_TRUE(LoadHighScores(GetScoresFileName()));
        EXPECT_EQ(Ids(), before);
    }
    // The last case leaves game 9 in second place. Put stores no name, so this one was written by
    // AddHighScore.
    EXPECT_STREQ(HighScores[2][1].Name, "Ostrel");
}

} // namespace
