// The built game under a window manager, with its input bunched as a remote link (ssh, VNC) or a quick tap on a
// touch pad delivers it: a press and a release reach the game in one flush, the pointer already moved on. The
// click, and a drag's drop, count where the release was, whatever motion follows. Skipped, with a message, where
// Xvfb, xdotool or openbox is missing.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DesktopGame.h"
#include "ShellFixture.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram("Xvfb") || !HaveProgram("xdotool") || !HaveProgram("openbox"))
            GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed (packages xvfb, xdotool and openbox): the tests "
                            "of bunched input are skipped.";
        ASSERT_TRUE(display.Running()) << "the virtual display did not start";
        manager = std::make_unique<TWindowManager>(display.Name);
        ASSERT_TRUE(manager->Running() && WindowManagerRunning(display.Name)) << "openbox did not start";
        const char* other = getenv("KESTRANE_GAME");
        game = std::make_unique<TGameRun>(other ? other : "");
        ASSERT_TRUE(game->Start(display.Name));
        ASSERT_TRUE(game->StartNewGame(main)) << game->StandardError();
    }

    void TearDown() override {
        FreeWorld();
        ClearWorld();
        RestoreGlobals();
    }

    // Ends the game with a quit request and loads the autosave it writes.
    void EndAndLoadAutosave() {
        kill(game->Pid(), SIGTERM);
        ASSERT_TRUE(game->WaitForExit(60000)) << "the game did not end\n" << game->StandardError();
        ASSERT_TRUE(WIFEXITED(game->Status) && WEXITSTATUS(game->Status) == 0) << game->StandardError();
        EXPECT_EQ(game->StandardError().find("Sanitizer"), std::string::npos) << game->StandardError();
        ASSERT_TRUE(std::filesystem::exists(game->Autosave())) << game->StandardError();
        LoadUserData(GetUserDataFileName());
        ASSERT_EQ(LoadGame(game->Autosave()), GLoadResult::Loaded);
    }

    // Waits up to `ms` for a rectangle of the main window to show something else than it did.
    bool WaitForChange(int x, int y, int w, int h, const std::vector<unsigned>& before, int ms) const {
        for (int waited = 0; waited < ms; waited += 100) {
            if (game->Grab(main.x + x, main.y + y, w, h) != before) return true;
            usleep(100 * 1000);
        }
        return false;
    }

    TVirtualDisplay display;
    std::unique_ptr<TWindowManager> manager;
    std::unique_ptr<TGameRun> game;
    TWindowPlace main;
};

// Where the pointer goes at once after the release, in the main window's pixels.
struct MoveOn {
    const char* name;
    std::function<TPoint(const TWindowPlace&)> to;
};

const MoveOn MovesOn[] = {
    {"out of the window", [](const TWindowPlace& m) { return Point(m.x + m.w + 30, m.y + m.h + 30); }},
    {"onto the map", [](const TWindowPlace& m) { return Point(m.x + 207 + 180, m.y + 76 + 180); }},
};

TEST_F(DesktopInputTest, EachQuickPressOfTheRestButtonRestsADayWhereverThePointerMovesOnAfter) {
    const TPoint rest = Point(main.x + 534 + 17, main.y + 438 + 13);
    // The day's line of the status strip: a rest writes the next day there.
    const int dayX = 214, dayY = 30, dayW = 150, dayH = 18;
    int rests = 0;
    for (const MoveOn& m : MovesOn) {
        int shown = 0;
        for (int i = 0; i < 8; ++i) {
            game->Xdo("mousemove " + std::to_string(rest.x) + " " + std::to_string(rest.y) + " sleep 0.3");
            const std::vector<unsigned> before = game->Grab(main.x + dayX, main.y + dayY, dayW, dayH);
            const TPoint away = m.to(main);
            ASSERT_TRUE(SendInOneFlush(
                display.Name,
                {{TFakeInput::Press, 0, 0}, {TFakeInput::Release, 0, 0}, {TFakeInput::Move, away.x, away.y}}));
            if (WaitForChange(dayX, dayY, dayW, dayH, before, 10000)) ++shown;
            // What a rest may show (a day's news) closes again before the next.
            game->Xdo("sleep 0.3");
        }
        EXPECT_EQ(shown, 8) << "new days shown, the pointer moved " << m.name;
        rests += 8;
    }
    std::filesystem::create_directories("../screenshots");
    game->SavePng("../screenshots/desktop-quick-rests.png", main.x, main.y, main.w, main.h);
    EndAndLoadAutosave();
    EXPECT_EQ(GameDay, 1 + rests);
}

TEST_F(DesktopInputTest, ACrewMemberDroppedOnTheHideoutAndMovedOnAtOnceLandsWhereReleased) {
    // The hero, first of the crew's panel, held and carried slowly onto the hideout's panel below it.
    const TPoint from = Point(main.x + 571 + 3 + 16, main.y + 172 + 3 + 16);
    const TPoint onto = Point(main.x + 571 + 53, main.y + 268 + 36);
    game->Xdo("mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) +
              " sleep 0.3 mousedown 1 sleep 0.2");
    for (int step = 1; step <= 10; ++step)
        game->Xdo("mousemove " + std::to_string(from.x + (onto.x - from.x) * step / 10) + " " +
                  std::to_string(from.y + (onto.y - from.y) * step / 10) + " sleep 0.05");
    game->Xdo("sleep 0.3");
    const TPoint away = MovesOn[0].to(main);
    ASSERT_TRUE(SendInOneFlush(display.Name, {{TFakeInput::Release, 0, 0}, {TFakeInput::Move, away.x, away.y}}));
    game->Xdo("sleep 1");
    std::filesystem::create_directories("../screenshots");
    game->SavePng("../screenshots/desktop-quick-drop.png", main.x, main.y, main.w, main.h);
    EndAndLoadAutosave();
    ASSERT_GE(PersonCount, 1);
    EXPECT_EQ(Persons[0]->GroupId, Cities[CurrentCity - 1].HideoutGroupId) << "the hero is in the hideout";
}

} // namespace
