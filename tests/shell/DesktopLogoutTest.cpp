// A logout as a desktop makes it: the game is asked to end (SIGTERM) and its X server ends at nearly the same
// moment, in either order, with one of the game's windows up. Wherever the game meets the loss of the display,
// between events or inside a call that hides or shows a window, it ends in time with status 0, its settings
// written and its autosave the game's last finished step. Where a race meets the loss is luck of timing; the
// loss inside a call is also made on purpose, by a stand-in preloaded into the game that shuts the connection
// down as the session's last input makes the game hide or show a window (its close hides none), and every run
// says which way it went. The built game on a display
// of the test's own; skipped, with a message, where Xvfb or xdotool is missing. KESTRANE_GAME names another
// executable to run instead.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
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

std::string ReadFileText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string GameExecutable() {
    const char* other = getenv("KESTRANE_GAME");
    return other ? other : "";
}

enum class TUp { Welcome, MainWindow, ActionScreen, ContactsBook, Box };

// SIGTERM, then the X server's end; the other way round; or the connection shut down by the stand-in as an
// input makes the game hide or show a window, then SIGTERM and the X server's end.
enum class TEnd { SignalFirst, XFirst, LostInACall };

struct TLogout {
    TUp up;
    TEnd end;
};

std::string Name(const TLogout& logout) {
    const char* up[] = {"Welcome", "MainWindow", "ActionScreen", "ContactsBook", "Box"};
    const char* end[] = {"SignalFirst", "XFirst", "LostInACall"};
    return std::string(up[static_cast<int>(logout.up)]) + end[static_cast<int>(logout.end)];
}

std::string CaseName(const ::testing::TestParamInfo<TLogout>& info) { return Name(info.param); }

void PrintTo(const TLogout& logout, std::ostream* out) { *out << Name(logout); }

// How far apart the two ends come, in milliseconds; one game run for each. The close hides and shows windows,
// and a display that ends meanwhile is met inside those calls: the short gaps are tried most.
const int ApartMs[] = {0, 0, 0, 5, 10, 20, 60, 200};

// Where the game met the loss, from the stand-in's report: "between events", "inside the call hiding a window"
// (or showing one), "inside another call", or "not at all" for a game that had ended before.
std::string PathTaken(const std::string& report) {
    const auto line = [&](const char* start) {
        const size_t at = report.find(start);
        if (at == std::string::npos) return std::string();
        const size_t from = at + std::string(start).size();
        return report.substr(from, report.find('\n', from) - from);
    };
    const std::string met = line("met while "), other = line("met in ");
    if (!other.empty()) return "inside " + other;
    if (met.empty()) return "not at all";
    return met == "reading events" ? "between events" : "inside the call " + met;
}

// The stand-in preloaded into the game, reporting to `report`, armed once `arm` exists. The sanitizers' runtime
// then no longer comes first among the game's libraries, which they check unless told not to.
void PreloadStandIn(TGameRun& game, const std::string& report, const std::string& arm) {
    const char* asan = getenv("ASAN_OPTIONS");
    game.Environment = {std::string("LD_PRELOAD=") + KESTRANE_LOGOUT_STANDIN, "KESTRANE_LOGOUT_REPORT=" + report,
                        "KESTRANE_LOGOUT_ARM=" + arm,
                        std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                            "verify_asan_link_order=0"};
}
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

    // An input that makes the game hide or show a window over the one brought up: Continue on the welcome
    // hides it and shows the main window, the book's button shows the book, Escape hides the book again. What
    // could not be done, or empty.
    std::string HideOrShow(TGameRun& game, TUp up) const {
        TWindowPlace w;
        switch (up) {
        case TUp::Welcome:
            if (!game.WaitForWindow(405, 239, w)) return "no welcome window";
            game.Click(w.x + 228 + 50, w.y + 117 + 13);
            return "";
        case TUp::MainWindow:
            if (!game.WaitForWindow(682, 555, w)) return "no main window";
            game.Click(w.x + 537 + 13, w.y + 30 + 13);
            return "";
        case TUp::ContactsBook:
            if (!game.WaitForWindow(640, 415, w)) return "no contacts book";
            // Without a window manager the keyboard goes where the pointer is.
            game.Xdo("mousemove " + std::to_string(w.x + w.w / 2) + " " + std::to_string(w.y + 10) + " key Escape");
            return "";
        default: return "no input here hides or shows a window";
        }
    }

    std::vector<uint8_t> firstAutosave;
    int pinX = 0, pinY = 0; // the car park's pin on the main window
};

TEST_P(DesktopLogout, EndsInTimeWithTheSettingsWrittenAndTheAutosaveOfTheLastFinishedStep) {
    const TLogout logout = GetParam();
    // The loss made inside a call is met there every time: one run.
    const std::vector<int> runs = logout.end == TEnd::LostInACall
                                      ? std::vector<int>{0}
                                      : std::vector<int>(std::begin(ApartMs), std::end(ApartMs));
    std::map<std::string, int> paths;
    for (int apart : runs) {
        SCOPED_TRACE(logout.end == TEnd::LostInACall ? "the connection shut down as an input hides or shows a window"
                                                     : "the two ends " + std::to_string(apart) + " ms apart");
        TVirtualDisplay display;
        ASSERT_TRUE(display.Running()) << "the virtual display did not start";
        TGameRun game(GameExecutable());
        const std::string report = game.Work.Path + "logout.txt", arm = game.Work.Path + "lose-the-display";
        PreloadStandIn(game, report, arm);
        WriteFileBytes(game.Autosave(), firstAutosave);
        ASSERT_TRUE(game.Start(display.Name));
        const std::string missing = BringUp(game, logout.up);
        ASSERT_EQ(missing, "") << game.StandardError();

        switch (logout.end) {
        case TEnd::SignalFirst:
            kill(game.Pid(), SIGTERM);
            SleepMs(apart);
            display.Stop();
            break;
        case TEnd::XFirst:
            display.BeginStop();
            SleepMs(apart);
            kill(game.Pid(), SIGTERM);
            display.Stop();
            break;
        case TEnd::LostInACall: {
            // The game's close hides no window: the last input of the session does, or shows one, and the
            // display ends under it.
            WriteFileBytes(arm, {});
            const std::string missing = HideOrShow(game, logout.up);
            ASSERT_EQ(missing, "") << game.StandardError();
            kill(game.Pid(), SIGTERM);
            break;
        }
        }
        // The game's own bound is a second; this one only tells an end from a game that never ends.
        ASSERT_TRUE(game.WaitForExit(30000)) << "the game did not end\n" << game.StandardError();
        display.Stop();
        const std::string err = game.StandardError();
        const std::string path = PathTaken(ReadFileText(report));
        ++paths[path];
        if (logout.end == TEnd::LostInACall)
            std::printf("%s: the game met the loss %s\n", Name(logout).c_str(), path.c_str());
        else
            std::printf("%s, the two ends %d ms apart: the game met the loss %s\n", Name(logout).c_str(), apart,
                        path.c_str());
        std::fflush(stdout);
        if (logout.end == TEnd::LostInACall) {
            EXPECT_EQ(path.rfind("inside the call", 0), 0u) << "the stand-in's report:\n"
                                                            << ReadFileText(report) << "\n"
                                                            << err;
        }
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
    std::string tally;
    for (const auto& [path, count] : paths) tally += (tally.empty() ? "" : "; ") + path + ": " + std::to_string(count);
    std::printf("%s: where the game met the loss, in %zu runs: %s\n", Name(logout).c_str(), runs.size(), tally.c_str());
    RecordProperty("paths", tally);
}

INSTANTIATE_TEST_SUITE_P(
    EachWindowEitherOrder, DesktopLogout,
    ::testing::Values(TLogout{TUp::Welcome, TEnd::SignalFirst}, TLogout{TUp::Welcome, TEnd::XFirst},
                      TLogout{TUp::Welcome, TEnd::LostInACall}, TLogout{TUp::MainWindow, TEnd::SignalFirst},
                      TLogout{TUp::MainWindow, TEnd::XFirst}, TLogout{TUp::MainWindow, TEnd::LostInACall},
                      TLogout{TUp::ActionScreen, TEnd::SignalFirst}, TLogout{TUp::ActionScreen, TEnd::XFirst},
                      TLogout{TUp::ContactsBook, TEnd::SignalFirst}, TLogout{TUp::ContactsBook, TEnd::XFirst},
                      TLogout{TUp::ContactsBook, TEnd::LostInACall}, TLogout{TUp::Box, TEnd::SignalFirst},
                      TLogout{TUp::Box, TEnd::XFirst}),
    CaseName);

} // namespace
