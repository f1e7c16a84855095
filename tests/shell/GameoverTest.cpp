/*
 * Checks how a run ends: when the game over dialog appears, what it shows and plays, and what it
 * leaves in QuitRequested, the high score table and the scores file. ShowGameOver runs the dialog
 * modally, so the checks on the open dialog sit in driver.OnModal and those on the results follow
 * the call. The state involved is global, which is why the fixture keeps and restores it and each
 * case starts by clearing the scores, the file and the flag.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DialogShots.h"
#include "rules/GameFolders.h"
#include "shell/Gameover.h"
#include "support/FileHelpers.h"
#include "support/RecordingSound.h"
#include "support/ScriptedRandom.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Persist.h"

namespace {

// A world with a hero, a game folder of its own (the game's pictures linked in, an empty Save folder) and
// the game state and run flags put back afterwards.
class GameOverTest : public WorldTest {
protected:
    TempFolder folder;
    AnsiString savedFolder;
    // These initialisers run when the fixture is constructed, before SetUp changes the globals.
    int32_t savedDifficulty = Difficulty, savedCash = Cash, savedDay = GameDay;
    uint32_t savedId = GameId;
    bool savedCheat = CheatUsed;
    GPerson* hero = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        savedFolder = AppFolder;
        // The target is made absolute because a relative one would be looked up from the folder
        // the link lies in.
        std::filesystem::create_directory_symlink(std::filesystem::absolute("Images"), folder.Path + "Images");
        std::filesystem::create_directory(folder.Path + "Save");
        UseGameFolders(folder.Path);
        // With everything zero no entry counts as used, so the sums of Used below start from
        // nothing.
        std::memset(HighScores, 0, sizeof(HighScores));
        hero = MakePerson(MakeGroup(GroupCrew), 1);
        hero->Name = "Ostrel";
        hero->Hero = 1;
        hero->Profession = ProfessionGunman;
        // The cash, the day and the game id are the values the high score entry is compared with
        // later.
        Difficulty = 2, Cash = 1234567, GameDay = 87, GameId = 5, CheatUsed = false;
        QuitRequested = false;
    }
    void TearDown() override {
        UseGameFolders(savedFolder);
        Difficulty = savedDifficulty, Cash = savedCash, GameDay = savedDay, GameId = savedId, CheatUsed = savedCheat;
        QuitRequested = false;
        std::memset(HighScores, 0, sizeof(HighScores));
        // The hook set by a test captures a local counter by reference and must not outlive that
        // test.
        GameOverShowHighScores = nullptr;
        WorldTest::TearDown();
    }
};

TEST_F(GameOverTest, GoingOnShowsNothingAndLeavesTheFlags) {
    TDriver driver;
    bool shown = false;
    driver.OnModal = [&](TForm*) { shown = true; };
    // Not retired and 0 as the last argument: the game goes on, so no window may open and no
    // scores file may appear.
    ShowGameOver(nullptr, false, 0);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(QuitRequested);
    EXPECT_FALSE(FileExists(GetScoresFileName()));
}

// The dialog through the driver: what shows, the buttons and keys, the sounds, the high score and the flags.
TEST_F(GameOverTest, DialogEndsTheRunAndARetirementEntersTheHighScoresOnce) {
    struct Case {
        const char* name;
        uint32_t arrests;
        bool retired;
        bool esc;
        // The sound on opening, 22 for an arrest and 21 for a retirement, followed by 24 on
        // closing, the same for both ways out.
        std::vector<int> sounds;
    } cases[] = {
        {"arrested, Esc", 3, false, true, {22, 24}},
        {"retired, exit button", 0, true, false, {21, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(HighScores, 0, sizeof(HighScores));
        std::filesystem::remove(GetScoresFileName());
        QuitRequested = false;
        hero->Arrests = c.arrests;
        TDriver driver;
        RecordingSoundManager sounds;
        int highScorePages = 0;
        GameOverShowHighScores = [&] { ++highScorePages; };
        driver.OnModal = [&](TForm* modal) {
            // The global pointer is set while the dialog is open, and the handler works through
            // it; after ShowGameOver it must be null again.
            ASSERT_EQ(modal, frmGameOver);
            EXPECT_EQ(frmGameOver->btnHighScores->Visible, c.retired);
            EXPECT_FALSE(frmGameOver->imgIcon->Picture->Empty());
            // A search back from position 0 can match only at the start, so a result of 0 means
            // that the caption begins with this text.
            EXPECT_EQ(frmGameOver->lblPrompt->Caption.rfind(c.retired ? "恭喜！" : "你最终难脱囹圄", 0), 0u);
            // Entered before the dialog shows.
            EXPECT_EQ(HighScores[1][0].Used, c.retired ? 1 : 0);
            // Clicked while the dialog stays open; the page is counted by the hook, and the dialog
            // is still left by its own button afterwards.
            if (c.retired) driver.Click(frmGameOver->btnHighScores);
            if (c.esc)
                driver.Key(VK_ESCAPE);
            else
                driver.Click(frmGameOver->btnExit);
        };
        ShowGameOver(nullptr, c.retired, 1);
        EXPECT_EQ(frmGameOver, nullptr);
        EXPECT_EQ(sounds.Played, c.sounds);
        EXPECT_EQ(highScorePages, c.retired ? 1 : 0);
        EXPECT_TRUE(QuitRequested);
        // Adds up Used over all the tables, so a second entry under another difficulty would be
        // noticed as well.
        int used = 0;
        for (const auto& table : HighScores)
            for (const GHighScore& h : table) used += h.Used;
        EXPECT_EQ(used, c.retired ? 1 : 0);
        // A scores file exists only after the retirement; the arrest must not create one.
        EXPECT_EQ(FileExists(GetScoresFileName()), c.retired);
        if (c.retired) {
            EXPECT_STREQ(HighScores[1][0].Name, "Ostrel");
            EXPECT_EQ(HighScores[1][0].Cash, 1234567);
            EXPECT_EQ(HighScores[1][0].Days, 87u);
            EXPECT_EQ(HighScores[1][0].GameId, 5u);
            // What was written is what the table holds.
            std::memset(HighScores, 0, sizeof(HighScores));
            // The table has just been zeroed, so the cash compared next can come only from the
            // file.
            ASSERT_TRUE(LoadHighScores(GetScoresFileName()));
            EXPECT_EQ(HighScores[1][0].Cash, 1234567);
        }
    }
}

TEST_F(GameOverTest, Screenshots) {
    TDriver driver;
    for (bool retired : {true, false}) {
        // The hero's arrests are set to suit the ending that is pictured.
        hero->Arrests = retired ? 0 : 3;
        driver.OnModal = [&](TForm* modal) {
            SaveDialogShot(driver, modal, retired ? "gameover-retired" : "gameover-arrested");
            driver.Key(VK_ESCAPE);
        };
        ShowGameOver(nullptr, retired, 2);
    }
}

} // namespace
