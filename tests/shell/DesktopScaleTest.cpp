// The built game on a screen of many pixels: every window shown at a whole-number scale (the player's choice, else
// the desktop's), its pixels crisp squares, while the pointer, the window's places and the settings stay in the
// game's own pixels. Skipped, with a message, where Xvfb or xdotool is missing.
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

bool HaveDisplayTools() { return HaveProgram("Xvfb") && HaveProgram("xdotool"); }
const char* SkipText = "Xvfb or xdotool is not installed (packages xvfb and xdotool): the tests of the windows' scale "
                       "are skipped.";

std::unique_ptr<TGameRun> NewRun() {
    const char* other = getenv("KESTRANE_GAME");
    return std::make_unique<TGameRun>(other ? other : "");
}

// A stored setting of the run's settings file; -1 when it is not there.
int StoredSetting(const TGameRun& game, const std::string& name) {
    std::ifstream in(game.Settings.Path + "QuarnoGames/Kestrane/6.0.conf");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("i\t" + name + "\t", 0) == 0) return std::atoi(line.c_str() + name.size() + 3);
    return -1;
}

// Waits up to `ms` for a screen rectangle to show something else than it did.
bool WaitForChange(const TGameRun& game, int x, int y, int w, int h, const std::vector<unsigned>& before, int ms) {
    for (int waited = 0; waited < ms; waited += 100) {
        if (game.Grab(x, y, w, h) != before) return true;
        usleep(100 * 1000);
    }
    return false;
}

void EndCleanly(TGameRun& game) {
    kill(game.Pid(), SIGTERM);
    ASSERT_TRUE(game.WaitForExit(60000)) << "the game did not end\n" << game.StandardError();
    EXPECT_TRUE(WIFEXITED(game.Status) && WEXITSTATUS(game.Status) == 0) << game.StandardError();
    EXPECT_EQ(game.StandardError().find("Sanitizer"), std::string::npos) << game.StandardError();
}

TEST(DesktopScale, AtTheDesktopsScaleOfTwoTheGamePlaysInItsOwnPixelsOnAWindowTwiceItsSize) {
    if (!HaveDisplayTools()) GTEST_SKIP() << SkipText;
    TVirtualDisplay display(2048, 1536);
    ASSERT_TRUE(display.Running()) << "the virtual display did not start";
    auto game = NewRun();
    game->Environment = {"GDK_SCALE=2"};
    game->Scale = 2;
    ASSERT_TRUE(game->Start(display.Name));
    TWindowPlace main;
    ASSERT_TRUE(game->StartNewGame(main)) << "a new game, its windows at twice their size\n" << game->StandardError();
    EXPECT_EQ(main.w, 1364);
    EXPECT_EQ(main.h, 1110);
    std::filesystem::create_directories("../screenshots");
    game->SavePng("../screenshots/desktop-scale-2-main.png", main.x, main.y, main.w, main.h);

    // The rest button pressed at the screen point of its centre rests a day: the day's line shows the next.
    const std::vector<unsigned> day = game->Grab(main.x + 214 * 2, main.y + 30 * 2, 300, 36);
    game->Click(main.x + (534 + 17) * 2, main.y + (438 + 13) * 2);
    EXPECT_TRUE(WaitForChange(*game, main.x + 214 * 2, main.y + 30 * 2, 300, 36, day, 20000)) << "no new day";

    // A caption drag moves the window by the pointer's own distance.
    game->Xdo("mousemove " + std::to_string(main.x + 300) + " " + std::to_string(main.y + 20) +
              " sleep 0.2 mousedown 1 sleep 0.1");
    for (int i = 0; i < 10; ++i) game->Xdo("mousemove_relative -- 6 4 sleep 0.03");
    game->Xdo("sleep 0.2 mouseup 1 sleep 0.5");
    TWindowPlace moved;
    ASSERT_TRUE(game->PlaceOf(main.id, moved));
    EXPECT_EQ(moved.x - main.x, 60);
    EXPECT_EQ(moved.y - main.y, 40);

    // A message box of the game's own: the save box, given a name in a folder that does not exist, says so.
    TWindowPlace save;
    game->Xdo("key F7");
    ASSERT_TRUE(game->WaitForWindow(440, 330, save)) << "the save box\n" << game->StandardError();
    game->Xdo("type --delay 30 " + game->Work.Path + "none/none/x.sav");
    const std::vector<unsigned> under = game->Grab(0, 0, 2048, 1536);
    game->Xdo("key Return");
    ASSERT_TRUE(WaitForChange(*game, 0, 0, 2048, 1536, under, 20000)) << "no message box";
    usleep(500 * 1000);
    game->SavePng("../screenshots/desktop-scale-2-box.png", 0, 0, 2048, 1536);
    game->Xdo("key Return sleep 0.5 key Escape");
    EXPECT_TRUE(game->WaitForNoWindow(440, 330)) << "the save box closes";

    // The place saved is the game's own: the screen's halved.
    EndCleanly(*game);
    EXPECT_EQ(StoredSetting(*game, "FormLeft"), moved.x / 2);
    EXPECT_EQ(StoredSetting(*game, "FormTop"), moved.y / 2);
    ASSERT_TRUE(game->Start(display.Name));
    TWindowPlace welcome, again;
    ASSERT_TRUE(game->WaitForWindow(405, 239, welcome)) << game->StandardError();
    game->Click(welcome.x + (228 + 50) * 2, welcome.y + (117 + 13) * 2); // Continue
    ASSERT_TRUE(game->WaitForWindow(682, 555, again)) << game->StandardError();
    EXPECT_EQ(again.x, moved.x / 2 * 2);
    EXPECT_EQ(again.y, moved.y / 2 * 2);
    EndCleanly(*game);
}

// Where the start city's car park with a car in it stands on the main window, from the game's autosave; false
// when it has none.
bool CarParkPin(const TGameRun& game, int& x, int& y) {
    LoadUserData(GetUserDataFileName());
    if (LoadGame(game.Autosave()) != GLoadResult::Loaded) return false;
    const GGroup* carPark = nullptr;
    for (int32_t i = 0; i < GroupCount && !carPark; ++i) {
        const GGroup* g = Groups[i];
        if (g->Kind != GroupCarPark || g->City != static_cast<uint32_t>(CurrentCity) || g->Hidden) continue;
        for (int32_t c = 0; c < CarCount; ++c)
            if (Cars[c]->GroupId == g->Id) carPark = g;
    }
    if (carPark) {
        // The pin of cell (x, y) in the map frame at (207, 76): a 32-pixel square from (16 x + 3, 16 y + 3).
        x = 207 + 16 * carPark->PinX + 3 + 16;
        y = 76 + 16 * carPark->PinY + 3 + 16;
    }
    FreeWorld();
    ClearWorld();
    return carPark != nullptr;
}

TEST(DesktopScale, AtScaleTwoATheftOnTheActionScreenPlaysThrough) {
    if (!HaveDisplayTools()) GTEST_SKIP() << SkipText;
    TVirtualDisplay display(2048, 1536);
    ASSERT_TRUE(display.Running()) << "the virtual display did not start";
    // A new game's start city has a car park with a car in it most of the time, not always.
    std::unique_ptr<TGameRun> game;
    int pinX = 0, pinY = 0;
    for (int tries = 0; tries < 8 && pinX == 0; ++tries) {
        game = NewRun();
        game->Environment = {"KESTRANE_SCALE=2"};
        game->Scale = 2;
        ASSERT_TRUE(game->Start(display.Name));
        TWindowPlace main;
        ASSERT_TRUE(game->StartNewGame(main)) << game->StandardError();
        EndCleanly(*game);
        CarParkPin(*game, pinX, pinY);
    }
    ASSERT_NE(pinX, 0) << "none of 8 new games' start cities had a car park with a car in it";
    RestoreGlobals();
    ASSERT_TRUE(game->Start(display.Name));
    TWindowPlace welcome, main, action;
    ASSERT_TRUE(game->WaitForWindow(405, 239, welcome)) << game->StandardError();
    game->Click(welcome.x + (228 + 50) * 2, welcome.y + (117 + 13) * 2); // Continue
    ASSERT_TRUE(game->WaitForWindow(682, 555, main)) << game->StandardError();
    // The car park on the map, its first car in the map's group panel, then the object frame's theft button.
    bool shown = false;
    for (int tries = 0; tries < 3 && !shown; ++tries) {
        game->Click(main.x + pinX * 2, main.y + pinY * 2);
        usleep(500 * 1000);
        game->Click(main.x + (571 + 19) * 2, main.y + (76 + 19) * 2);
        usleep(500 * 1000);
        game->Click(main.x + (5 + 4 + 50) * 2, main.y + (39 + 233 + 13) * 2);
        shown = game->WaitForWindow(758, 533, action, 20000);
    }
    ASSERT_TRUE(shown) << "no action screen\n" << game->StandardError();
    std::filesystem::create_directories("../screenshots");
    usleep(500 * 1000);
    game->SavePng("../screenshots/desktop-scale-2-action.png", action.x, action.y, action.w, action.h);
    // Its OK button, turn after turn, until the action ends; a box it shows is answered with Return.
    bool ended = false;
    for (int turn = 0; turn < 80 && !ended; ++turn) {
        game->Click(action.x + (646 + 54) * 2, action.y + (475 + 20) * 2);
        game->Xdo("sleep 0.4 key Return");
        ended = game->WaitForNoWindow(758, 533, 600);
    }
    EXPECT_TRUE(ended) << "the action did not end\n" << game->StandardError();
    EXPECT_FALSE(game->Ended()) << game->StandardError();
    EndCleanly(*game);
}

// The day the game's autosave holds; 0 when it has none.
int SavedDay(const TGameRun& game) {
    LoadUserData(GetUserDataFileName());
    const int day = LoadGame(game.Autosave()) == GLoadResult::Loaded ? GameDay : 0;
    FreeWorld();
    ClearWorld();
    return day;
}

bool WaitForSavedDay(const TGameRun& game, int day) {
    for (int waited = 0; waited < 30000; waited += 100) {
        if (SavedDay(game) == day) return true;
        usleep(100 * 1000);
    }
    return false;
}

// The main window moved to a screen place that is no whole number of the game's pixels: a click on the screen
// pixel of the rest button's first column and of its last column rests a day, one a pixel left of the first or
// right of the last (the gap beside the switch button, the panel beside the map) rests none.
TEST(DesktopScale, AtAnOddPlaceAClickOnAButtonsEdgePixelsHitsItAndOnePixelOutsideMisses) {
    if (!HaveDisplayTools()) GTEST_SKIP() << SkipText;
    struct Case {
        const char* name;
        int scale, screenW, screenH, x, y;
    };
    const Case cases[] = {
        {"odd at scale 2", 2, 2048, 1536, 61, 37},
        {"two past at scale 3", 3, 2560, 1920, 50, 41},
    };
    const int left = 534, right = 534 + 34 - 1, middle = 438 + 13; // btnWait
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVirtualDisplay display(c.screenW, c.screenH);
        ASSERT_TRUE(display.Running()) << "the virtual display did not start";
        RestoreGlobals();
        auto game = NewRun();
        game->Environment = {"KESTRANE_SCALE=" + std::to_string(c.scale)};
        game->Scale = c.scale;
        ASSERT_TRUE(game->Start(display.Name));
        TWindowPlace main;
        ASSERT_TRUE(game->StartNewGame(main)) << game->StandardError();
        game->Xdo("windowmove " + std::to_string(main.id) + " " + std::to_string(c.x) + " " + std::to_string(c.y));
        TWindowPlace moved;
        for (int waited = 0; waited < 10000 && !(moved.x == c.x && moved.y == c.y); waited += 100) {
            game->PlaceOf(main.id, moved);
            usleep(100 * 1000);
        }
        ASSERT_EQ(moved.x, c.x);
        ASSERT_EQ(moved.y, c.y);
        usleep(500 * 1000);
        const int y = c.y + middle * c.scale;
        const int first = c.x + left * c.scale, last = c.x + (right + 1) * c.scale - 1;
        const struct {
            const char* what;
            int x;
            bool hits;
        } probes[] = {{"left of the first column", first - 1, false},
                      {"the first column", first, true},
                      {"right of the last column", last + 1, false},
                      {"the last column", last, true}};
        for (const auto& probe : probes) {
            const int before = SavedDay(*game);
            game->Click(probe.x, y);
            if (probe.hits) {
                EXPECT_TRUE(WaitForSavedDay(*game, before + 1))
                    << probe.what << " at screen x = " << probe.x << " rests a day\n"
                    << game->StandardError();
            } else {
                // Long enough for a rest to show in the autosave, and for the next click to be no double click.
                usleep(1500 * 1000);
                EXPECT_EQ(SavedDay(*game), before) << probe.what << " at screen x = " << probe.x << " rests none";
            }
        }
        EndCleanly(*game);
    }
    RestoreGlobals();
}

TEST(DesktopScale, TheScaleIsThePlayersChoiceElseTheDesktopsAndNeverMoreThanTheScreenHolds) {
    if (!HaveDisplayTools()) GTEST_SKIP() << SkipText;
    struct Case {
        const char* name;
        int screenW, screenH;
        std::vector<std::string> environment;
        int scale;
    };
    const Case cases[] = {
        {"the player's 1 over the desktop's 2", 2048, 1536, {"KESTRANE_SCALE=1", "GDK_SCALE=2"}, 1},
        {"the player's 9, more than the screen holds", 2048, 1536, {"KESTRANE_SCALE=9"}, 2},
        {"the player's 3", 2560, 1920, {"KESTRANE_SCALE=3"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVirtualDisplay display(c.screenW, c.screenH);
        ASSERT_TRUE(display.Running()) << "the virtual display did not start";
        auto game = NewRun();
        game->Environment = c.environment;
        game->Scale = c.scale;
        ASSERT_TRUE(game->Start(display.Name));
        TWindowPlace welcome;
        EXPECT_TRUE(game->WaitForWindow(405, 239, welcome, 30000))
            << "the welcome at " << c.scale << " times its size\n"
            << game->StandardError();
        game->SavePng("../screenshots/desktop-scale-" + std::to_string(c.scale) + "-welcome.png", welcome.x, welcome.y,
                      welcome.w, welcome.h);
        EndCleanly(*game);
    }
}

} // namespace
