// A logout as a desktop makes it: the game is asked to end (SIGTERM) and its X server ends at nearly the same
// moment, in either order, with one of the game's windows up. Wherever the game meets the loss of the display,
// between events or inside a call that hides or shows a window, it ends in time with status 0, its settings
// written and its autosave the game's last finished step. The built game on a display of the test's own; skipped, with
// a message, where Xvfb or xdotool is missing. KESTRANE_GAME names another executable to run instead.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "DesktopGame.h"
#include "ShellFixture.h"
#include "support/FileHelpers.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

void SleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

std::string GameExecutable() {
    const char* other = getenv("KESTRANE_GAME");
    return other ? other : "";
}

enum class TUp { Welcome, MainWindow, ActionScreen, ContactsBook, Box };

struct TLogout {
    TUp up;
    bool signalFirst; // SIGTERM, then the X server's end; else the other way round
};

std::string Name(const TLogout& logout) {
    const char* up[] = {"Welcome", "MainWindow", "ActionScreen", "ContactsBook", "Box"};
    return std::string(up[static_cast<int>(logout.up)]) + (logout.signalFirst ? "SignalFirst" : "XFirst");
}

std::string CaseName(const ::testing::TestParamInfo<TLogout>& info) { return Name(info.param); }

void PrintTo(const TLogout& logout, std::ostream* out) { *out << Name(logout); }

// How far apart the two ends come, in milliseconds; one game run for each. The close hides and shows windows,
// and a display that ends meanwhile is met inside those calls: the short gaps are tried most.
const int ApartMs[] = {0, 0, 0, 5, 10, 20, 60, 200};

class DesktopLogout : public ::testing::TestWithParam<TLogout> {
protected:
    void SetUp() override {
        if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (packages xvfb and xdotool): the real-display tests of "
                            "the game are skipped.";
        // A new game's start city has a car park with a car in it most of the time, not always: the action
        // screen's runs take the first new game that has one.
        const bool needsCarPark = GetParam().up == TUp::ActionScreen;
        for (int tries = 0; tries < 8; ++tries) {
            MakeFirstGame();
            if (HasFatalFailure() || pinX != 0 || !needsCarPark) return;
            FreeWorld();
            ClearWorld();
        }
        FAIL() << "none of 8 new games' start cities had a car park with a car in it";
    }

    void TearDown() override {
        FreeWorld();
        ClearWorld();
        RestoreGlobals();
    }

    // A new game played once and closed, whose autosave each run continues; and where, in it, the start
    // city's car park stands on the main window, if it has one with a car in it.
    void MakeFirstGame() {
        TVirtualDisplay display;
        ASSERT_TRUE(display.Running()) << "the virtual display did not start";
        TGameRun game(GameExecutable());
        ASSERT_TRUE(game.Start(display.Name));
        TWindowPlace main;
        ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
        kill(game.Pid(), SIGTERM);
        ASSERT_TRUE(game.WaitForExit(60000)) << game.StandardError();
        firstAutosave = ReadFileBytes(game.Autosave());
        ASSERT_FALSE(firstAutosave.empty()) << game.StandardError();

        LoadUserData(GetUserDataFileName());
        ASSERT_EQ(LoadGame(game.Autosave()), GLoadResult::Loaded);
        const GGroup* carPark = nullptr;
        for (int32_t i = 0; i < GroupCount && !carPark; ++i) {
            const GGroup* g = Groups[i];
            if (g->Kind != GroupCarPark || g->City != static_cast<uint32_t>(CurrentCity) || g->Hidden) continue;
            for (int32_t c = 0; c < CarCount; ++c)
                if (Cars[c]->GroupId == g->Id) carPark = g;
        }
        if (carPark == nullptr) return;
        // The pin of cell (x, y) in the map frame at (207, 76): a 32-pixel square from (16 x + 3, 16 y + 3).
        pinX = 207 + 16 * carPark->PinX + 3 + 16;
        pinY = 76 + 16 * carPark->PinY + 3 + 16;
    }

    // Continues the first game and brings the window up; what did not come, or empty.
    std::string BringUp(TGameRun& game, TUp up) const {
        TWindowPlace welcome, main, shown;
        if (!game.WaitForWindow(405, 239, welcome)) return "no welcome window";
        if (up == TUp::Welcome) return "";
        game.Click(welcome.x + 228 + 50, welcome.y + 117 + 13); // Continue
        if (!game.WaitForWindow(682, 555, main)) return "Continue showed no main window";
        switch (up) {
        case TUp::Welcome:
        case TUp::MainWindow: return "";
        case TUp::ContactsBook:
            game.Click(main.x + 537 + 13, main.y + 30 + 13);
            return game.WaitForWindow(640, 415, shown) ? "" : "no contacts book";
        case TUp::ActionScreen:
            // The car park on the map, its first car in the map's group panel, then the frame's theft button;
            // once more should a click come while the game was still busy with the one before, and drop it.
            for (int tries = 0; tries < 3; ++tries) {
                game.Click(main.x + pinX, main.y + pinY);
                SleepMs(500);
                game.Click(main.x + 571 + 19, main.y + 76 + 19);
                SleepMs(500);
                game.Click(main.x + 5 + 4 + 50, main.y + 39 + 233 + 13);
                if (game.WaitForWindow(758, 533, shown, 20000)) return "";
            }
            return "no action screen";
        case TUp::Box: {
            // The save box, given a name in a folder that does not exist, says so in a message box.
            TWindowPlace save;
            game.Xdo("key F7");
            if (!game.WaitForWindow(440, 330, save)) return "no save box";
            game.Xdo("type --delay 30 " + game.Work.Path + "none/none/x.sav");
            game.Xdo("key Return");
            for (int tries = 0; tries < 600; ++tries) {
                std::istringstream ids(
                    game.Xdo("search --all --onlyvisible --pid " + std::to_string(game.Pid()) + " ''"));
                for (unsigned long id; ids >> id;)
                    if (id != main.id && id != save.id) {
                        SleepMs(300);
                        return "";
                    }
                SleepMs(100);
            }
            return "no message box";
        }
        }
        return "no such window";
    }

    std::vector<uint8_t> firstAutosave;
    int pinX = 0, pinY = 0; // the car park's pin on the main window
};

TEST_P(DesktopLogout, EndsInTimeWithTheSettingsWrittenAndTheAutosaveOfTheLastFinishedStep) {
    const TLogout logout = GetParam();
    for (int apart : ApartMs) {
        SCOPED_TRACE("the two ends " + std::to_string(apart) + " ms apart");
        TVirtualDisplay display;
        ASSERT_TRUE(display.Running()) << "the virtual display did not start";
        TGameRun game(GameExecutable());
        WriteFileBytes(game.Autosave(), firstAutosave);
        ASSERT_TRUE(game.Start(display.Name));
        const std::string missing = BringUp(game, logout.up);
        ASSERT_EQ(missing, "") << game.StandardError();

        if (logout.signalFirst) {
            kill(game.Pid(), SIGTERM);
            SleepMs(apart);
            display.Stop();
        } else {
            display.BeginStop();
            SleepMs(apart);
            kill(game.Pid(), SIGTERM);
            display.Stop();
        }
        // The game's own bound is a second; this one only tells an end from a game that never ends.
        ASSERT_TRUE(game.WaitForExit(30000)) << "the game did not end\n" << game.StandardError();
        const std::string err = game.StandardError();
        ASSERT_TRUE(WIFEXITED(game.Status)) << "ended by signal " << WTERMSIG(game.Status) << "\n" << err;
        EXPECT_EQ(WEXITSTATUS(game.Status), 0) << err;
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;

        std::ifstream conf(game.Settings.Path + "QuarnoGames/Kestrane/6.0.conf");
        std::stringstream settings;
        settings << conf.rdbuf();
        EXPECT_NE(settings.str().find("FormLeft"), std::string::npos) << "the settings were not written\n" << err;

        // The last finished step is the game as Continue brought it back, whose save is the file it came from:
        // before any choice, in the middle of an action, with a book or a box open, the end writes nothing.
        EXPECT_EQ(ReadFileBytes(game.Autosave()), firstAutosave) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(EachWindowEitherOrder, DesktopLogout,
                         ::testing::Values(TLogout{TUp::Welcome, true}, TLogout{TUp::Welcome, false},
                                           TLogout{TUp::MainWindow, true}, TLogout{TUp::MainWindow, false},
                                           TLogout{TUp::ActionScreen, true}, TLogout{TUp::ActionScreen, false},
                                           TLogout{TUp::ContactsBook, true}, TLogout{TUp::ContactsBook, false},
                                           TLogout{TUp::Box, true}, TLogout{TUp::Box, false}),
                         CaseName);

} // namespace
