// The built game on a real X display of the test's own, started from another folder as a player starts it:
// its pictures, the caption drag under a real pointer, a button held past the hint's pause, a window another
// client destroys, the keyboard after a box closes without a window manager, the end of a session (a hang-up, a
// quit request over an open box, the end of the X server, also over a system box), an autosave that cannot be
// written, a second copy started from the same folder or from a fresh one, a display reached through ssh, a
// missing display, and a new game under a seed given from outside. Skipped, with a
// message, where Xvfb or xdotool is missing. KESTRANE_GAME names another executable to run instead of the one
// built beside.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DesktopGame.h"
#include "ShellFixture.h"
#include "platform/MessageBox.h"
#include "platform/core/Charset.h"
#include "shell/FolderLock.h"
#include "support/FileHelpers.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

std::string GameExecutable() {
    const char* other = getenv("KESTRANE_GAME");
    return other ? other : "";
}

class DesktopGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (packages xvfb and xdotool): the real-display tests of "
                            "the game are skipped.";
        ASSERT_TRUE(display.Running()) << "the virtual display did not start";
        ASSERT_TRUE(game.Start(display.Name));
    }

    void TearDown() override {
        FreeWorld();
        ClearWorld();
        RestoreGlobals();
    }

    // The game ended by itself in time, with status 0 and nothing from the sanitizers.
    void ExpectCleanEnd() {
        ASSERT_TRUE(game.WaitForExit(60000)) << "the game did not end\n" << game.StandardError();
        EXPECT_TRUE(WIFEXITED(game.Status)) << "ended by signal " << WTERMSIG(game.Status) << "\n"
                                            << game.StandardError();
        if (WIFEXITED(game.Status)) {
            EXPECT_EQ(WEXITSTATUS(game.Status), 0) << game.StandardError();
        }
        std::string err = game.StandardError();
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
    }

    // The autosave the game left loads, and holds the running game's hero.
    void ExpectAutosaveLoads() {
        ASSERT_TRUE(std::filesystem::exists(game.Autosave())) << "no autosave\n" << game.StandardError();
        LoadUserData(GetUserDataFileName());
        ASSERT_EQ(LoadGame(game.Autosave()), GLoadResult::Loaded);
        ASSERT_GE(PersonCount, 1);
        EXPECT_TRUE(Persons[0]->Hero);
    }

    TVirtualDisplay display;
    TGameRun game{GameExecutable()};
};

// The share of a rectangle's pixels that are white or nearly so.
double WhiteShare(const std::vector<unsigned>& pixels) {
    if (pixels.empty()) return 1;
    size_t white = 0;
    for (unsigned p : pixels)
        if ((p >> 16 & 0xFF) > 240 && (p >> 8 & 0xFF) > 240 && (p & 0xFF) > 240) ++white;
    return static_cast<double>(white) / static_cast<double>(pixels.size());
}

// Waits (up to 30 s) until most pixels of the window `top` differ from what the grab `under` of the window
// `below` showed at the same place.
bool WaitUntilCovered(const TGameRun& game, const std::vector<unsigned>& under, const TWindowPlace& below,
                      const TWindowPlace& top) {
    if (under.size() != static_cast<size_t>(below.w) * static_cast<size_t>(below.h)) return false;
    for (int tries = 0; tries < 300; ++tries) {
        const std::vector<unsigned> now = game.Grab(top.x, top.y, top.w, top.h);
        size_t changed = 0, compared = 0;
        for (int y = 0; y < top.h && !now.empty(); ++y)
            for (int x = 0; x < top.w; ++x) {
                const int bx = top.x + x - below.x, by = top.y + y - below.y;
                if (bx < 0 || by < 0 || bx >= below.w || by >= below.h) continue;
                ++compared;
                if (now[static_cast<size_t>(y * top.w + x)] != under[static_cast<size_t>(by * below.w + bx)]) ++changed;
            }
        if (compared > 0 && changed * 2 > compared) return true;
        usleep(100 * 1000);
    }
    return false;
}

// What a file or folder holds and when it last changed; a folder holds nothing here, but a file made or removed
// in it changes its time.
struct TFileState {
    std::vector<uint8_t> bytes;
    int64_t changedNs = 0;
    bool operator==(const TFileState&) const = default;
};

// Every file and folder under a folder, its links not followed, but for the names given.
std::map<std::string, TFileState> FilesUnder(const std::string& folder, std::initializer_list<const char*> skip = {}) {
    namespace fs = std::filesystem;
    std::map<std::string, TFileState> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string path = it->path().string();
        bool skipped = false;
        for (const char* name : skip) skipped = skipped || it->path().filename() == name;
        struct stat st {};
        if (skipped || lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
        TFileState& f = files[path];
        f.changedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        if (S_ISREG(st.st_mode)) f.bytes = ReadFileBytes(path);
    }
    return files;
}

// The names of what differs between two pictures of the files.
std::string Differences(const std::map<std::string, TFileState>& before,
                        const std::map<std::string, TFileState>& after) {
    std::string out;
    for (const auto& [path, state] : before) {
        auto it = after.find(path);
        if (it == after.end())
            out += "removed " + path + "\n";
        else if (it->second.bytes != state.bytes)
            out += "written " + path + "\n";
        else if (it->second.changedNs != state.changedNs)
            out += "touched " + path + "\n";
    }
    for (const auto& [path, state] : after)
        if (!before.count(path)) out += "made " + path + "\n";
    return out;
}

// The first shown window of a process, 0 when none came in time.
unsigned long WindowOfProcess(const TGameRun& game, pid_t pid, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        std::istringstream ids(game.Xdo("search --all --onlyvisible --pid " + std::to_string(pid) + " ''"));
        unsigned long id = 0;
        if (ids >> id) return id;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return 0;
        usleep(100 * 1000);
    }
    return 0;
}

std::string ReadFileText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Waits for a process to end; false (and killed) when it did not in time.
bool WaitForProcess(pid_t pid, int& status, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        usleep(50 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

// The box a second copy started beside the game shows, titled with the game's caption; 0 when it shows none.
unsigned long SecondCopyBox(TGameRun& game, pid_t copy) {
    const unsigned long box = WindowOfProcess(game, copy, 60000);
    if (box == 0) return 0;
    std::string title = game.Xdo("getwindowname " + std::to_string(box));
    if (!title.empty() && title.back() == '\n') title.pop_back();
    EXPECT_EQ(title, GbkToUtf8(GameCaption));
    return box;
}

TEST_F(DesktopGameTest, StartedFromAnotherFolderTheContactsBookHasItsPicturesAndOneQuitRequestEndsTheGame) {
    TWindowPlace main, book;
    ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
    const std::vector<unsigned> before = game.Grab(main.x, main.y, main.w, main.h);
    game.Click(main.x + 537 + 13, main.y + 30 + 13); // the contacts button
    ASSERT_TRUE(game.WaitForWindow(640, 415, book)) << game.StandardError();
    // The window is there before it has painted itself: wait until the book covers what the main window
    // showed in its place, so the checks below look at the book and not at the map beneath.
    ASSERT_TRUE(WaitUntilCovered(game, before, main, book)) << "the book never painted itself";
    std::filesystem::create_directories("../screenshots");
    game.SavePng("../screenshots/desktop-contacts-book.png", book.x, book.y, book.w, book.h);
    // Its skinned background, the caption strip and the buttons come from the game's pictures; without them
    // the book is a white sheet.
    EXPECT_LT(WhiteShare(game.Grab(book.x, book.y, book.w, book.h)), 0.2);
    EXPECT_LT(WhiteShare(game.Grab(book.x + 536, book.y + 386, 100, 24)), 0.2) << "the close button";
    EXPECT_LT(WhiteShare(game.Grab(book.x, book.y + 1, book.w, 20)), 0.2) << "the caption strip";

    // One quit request over the open book ends the game, whose autosave is its last step.
    kill(game.Pid(), SIGTERM);
    ExpectCleanEnd();
    ExpectAutosaveLoads();
}

TEST_F(DesktopGameTest, ACaptionDragInManySmallPointerStepsMovesTheWindowByTheirSum) {
    struct Step {
        int dx, dy, count;
    };
    auto drag = [&](const TWindowPlace& from, Step step) {
        game.Xdo("mousemove " + std::to_string(from.x + 150) + " " + std::to_string(from.y + 10) +
                 " sleep 0.2 mousedown 1 sleep 0.1");
        for (int i = 0; i < step.count; ++i)
            game.Xdo("mousemove_relative -- " + std::to_string(step.dx) + " " + std::to_string(step.dy) +
                     " sleep 0.03");
        game.Xdo("sleep 0.2 mouseup 1 sleep 0.5");
        TWindowPlace now;
        EXPECT_TRUE(game.PlaceOf(from.id, now));
        return now;
    };
    // The welcome window and the main window share the one drag of every skinned window.
    TWindowPlace welcome;
    ASSERT_TRUE(game.WaitForWindow(405, 239, welcome)) << game.StandardError();
    TWindowPlace moved = drag(welcome, {5, 3, 10});
    EXPECT_EQ(moved.x - welcome.x, 50);
    EXPECT_EQ(moved.y - welcome.y, 30);
    moved = drag(moved, {-10, -6, 5});
    EXPECT_EQ(moved.x - welcome.x, 0);
    EXPECT_EQ(moved.y - welcome.y, 0);

    game.Click(welcome.x + 228 + 50, welcome.y + 61 + 13);
    TWindowPlace newGame, main;
    ASSERT_TRUE(game.WaitForWindow(323, 513, newGame));
    game.Click(newGame.x + 64 + 50, newGame.y + 482 + 13);
    ASSERT_TRUE(game.WaitForWindow(682, 555, main));
    moved = drag(main, {10, 6, 5});
    EXPECT_EQ(moved.x - main.x, 50);
    EXPECT_EQ(moved.y - main.y, 30);
    kill(game.Pid(), SIGTERM);
    ExpectCleanEnd();
}

TEST_F(DesktopGameTest, AHangUpEndsTheGameAtOnceWithAnAutosaveThatLoads) {
    TWindowPlace main;
    ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
    kill(game.Pid(), SIGHUP);
    ExpectCleanEnd();
    ExpectAutosaveLoads();
}

TEST_F(DesktopGameTest, TheEndOfTheXServerEndsTheGameCleanlyWithAnAutosaveThatLoads) {
    TWindowPlace main;
    ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
    display.Stop();
    ExpectCleanEnd();
    ExpectAutosaveLoads();
}

TEST_F(DesktopGameTest, AButtonHeldPastTheHintPauseIsReadWhenLetGoAndASignalStillEndsTheGame) {
    TWindowPlace main;
    ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
    // The wait button, held three times the hint's pause: the release rests a day.
    game.Xdo("mousemove " + std::to_string(main.x + 534 + 17) + " " + std::to_string(main.y + 438 + 13) +
             " sleep 0.3 mousedown 1 sleep 1.5 mouseup 1 sleep 0.5");
    // Pressed and held again, a signal that comes meanwhile ends the game as ever.
    game.Xdo("mousedown 1 sleep 1.5");
    kill(game.Pid(), SIGTERM);
    ExpectCleanEnd();
    game.Xdo("mouseup 1");
    ExpectAutosaveLoads();
    EXPECT_EQ(GameDay, 2) << "the release was read, and rested the day";
}

TEST_F(DesktopGameTest, AWindowAnotherClientDestroysIsReportedOnceAndTheGamePlaysOn) {
    TWindowPlace main, box;
    ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
    game.Xdo("key F7");
    ASSERT_TRUE(game.WaitForWindow(440, 330, box)) << "the save box\n" << game.StandardError();
    ASSERT_TRUE(DestroyWindowOnDisplay(game.Display(), box.id));
    // The game paints on, and a quit request closes the box it can no longer show, then the main window.
    usleep(1500 * 1000);
    kill(game.Pid(), SIGTERM);
    ExpectCleanEnd();
    ExpectAutosaveLoads();
    char id[32];
    snprintf(id, sizeof(id), "0x%lx", box.id);
    const std::string err = game.StandardError();
    size_t told = 0;
    for (size_t at = err.find(id); at != std::string::npos; at = err.find(id, at + 1)) ++told;
    EXPECT_EQ(told, 1u) << err;
}

TEST_F(DesktopGameTest, WithoutAWindowManagerTheKeysReachTheMainWindowAgainAfterABoxCloses) {
    TWindowPlace main, box, newGame;
    ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
    game.Xdo("key F7");
    ASSERT_TRUE(game.WaitForWindow(440, 330, box)) << "the save box\n" << game.StandardError();
    game.Xdo("key Escape");
    ASSERT_TRUE(game.WaitForNoWindow(440, 330)) << "Esc closes the save box";
    game.Xdo("key F5");
    EXPECT_TRUE(game.WaitForWindow(323, 513, newGame, 20000)) << "F5 opens the new-game dialog";
    kill(game.Pid(), SIGTERM);
    ExpectCleanEnd();
}

TEST_F(DesktopGameTest, TheEndOfTheXServerOverASystemBoxEndsTheGameWithAnAutosaveThatLoads) {
    TWindowPlace main, box;
    ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
    game.Xdo("key F7");
    ASSERT_TRUE(game.WaitForWindow(440, 330, box)) << "the save box\n" << game.StandardError();
    // A name in a folder that does not exist: the save box says so in a system box.
    game.Xdo("type --delay 30 " + game.Work.Path + "none/none/x.sav");
    game.Xdo("key Return");
    bool boxShown = false;
    for (int tries = 0; tries < 300 && !boxShown; ++tries) {
        std::istringstream ids(game.Xdo("search --all --onlyvisible --pid " + std::to_string(game.Pid()) + " ''"));
        for (unsigned long id; ids >> id;) boxShown = boxShown || (id != main.id && id != box.id);
        if (!boxShown) usleep(100 * 1000);
    }
    ASSERT_TRUE(boxShown) << game.StandardError();
    display.Stop();
    ExpectCleanEnd();
    ExpectAutosaveLoads();
}

// A Save folder that stops taking files in the middle of play (made read-only, and its temporary file's place
// taken by a folder, which stops root too): the game tells it once in its own box and plays on, the older
// autosave left; once the folder takes files again, the next step writes it.
TEST_F(DesktopGameTest, AnAutosaveThatCannotBeWrittenIsToldOnceAndTheNextStepAfterwardsWritesIt) {
    TWindowPlace main;
    ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
    const std::string save = game.Program.Path + "Save";
    for (int waited = 0; waited < 30000 && !std::filesystem::exists(game.Autosave()); waited += 100) usleep(100000);
    const std::vector<uint8_t> before = ReadFileBytes(game.Autosave());
    ASSERT_FALSE(before.empty()) << "the new game's start wrote no autosave";
    std::filesystem::create_directory(game.Autosave() + ".tmp");
    std::filesystem::permissions(save,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    auto rest = [&] {
        game.Xdo("mousemove " + std::to_string(main.x + 300) + " " + std::to_string(main.y + 520) + " sleep 0.2");
        game.Click(main.x + 534 + 17, main.y + 438 + 13);
    };
    auto otherWindow = [&](int timeoutMs) {
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            std::istringstream ids(game.Xdo("search --all --onlyvisible --pid " + std::to_string(game.Pid()) + " ''"));
            for (unsigned long id; ids >> id;)
                if (id != main.id) return id;
            usleep(100 * 1000);
        }
        return 0ul;
    };
    // The writer meets the failure off the main thread; the game tells it at the step after, on its main
    // thread: a click on the events log, which changes nothing, until the box shows.
    auto nextStep = [&] { game.Click(main.x + 300, main.y + 520); };
    rest();
    unsigned long box = 0;
    for (int tries = 0; tries < 10 && box == 0; ++tries) {
        nextStep();
        box = otherWindow(2000);
    }
    ASSERT_NE(box, 0u) << "the failure was not told\n" << game.StandardError();
    usleep(300 * 1000);
    ::mkdir("../screenshots", 0777);
    EXPECT_TRUE(game.SavePng("../screenshots/autosave-failed.png", 0, 0, 1024, 768));
    TWindowPlace boxPlace;
    ASSERT_TRUE(game.PlaceOf(box, boxPlace));
    game.Click(boxPlace.x + boxPlace.w - 55, boxPlace.y + boxPlace.h - 16); // its OK
    for (int waited = 0; waited < 10000 && otherWindow(100) != 0; waited += 100) usleep(100 * 1000);
    ASSERT_EQ(otherWindow(100), 0u) << "the box did not close";
    rest();
    usleep(1000 * 1000);
    nextStep();
    EXPECT_EQ(otherWindow(3000), 0u) << "told twice";
    EXPECT_FALSE(game.Ended()) << "play goes on";
    EXPECT_EQ(ReadFileBytes(game.Autosave()), before) << "the older autosave stays";

    std::filesystem::permissions(save, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    std::filesystem::remove(game.Autosave() + ".tmp");
    rest();
    bool written = false;
    for (int waited = 0; waited < 30000 && !written; waited += 100) {
        written = ReadFileBytes(game.Autosave()) != before;
        if (!written) usleep(100 * 1000);
    }
    EXPECT_TRUE(written) << "the next step after the folder took files again wrote no autosave";
    kill(game.Pid(), SIGTERM);
    ExpectCleanEnd();
    ExpectAutosaveLoads();
    EXPECT_GE(GameDay, 4) << "three rests played";
}

// A copy of the game fresh from its package has no Save folder: the first start makes it before it takes the
// folder's lock, so a second copy started beside it ends as a second copy does, and the first plays on.
TEST_F(DesktopGameTest, OnAFreshFolderASecondCopyEndsAsASecondCopyAndTheFirstPlaysOn) {
    kill(game.Pid(), SIGKILL);
    game.WaitForExit(60000);
    std::filesystem::remove_all(game.Program.Path + "Save");
    ASSERT_TRUE(game.Start(display.Name));
    TWindowPlace welcome;
    ASSERT_TRUE(game.WaitForWindow(405, 239, welcome)) << game.StandardError();
    TempFolder second;
    const pid_t copy = game.StartAnotherCopy(second.Path + "stderr.txt");
    ASSERT_GT(copy, 0);
    const unsigned long box = SecondCopyBox(game, copy);
    ASSERT_NE(box, 0u) << "the second copy showed no box\n" << ReadFileText(second.Path + "stderr.txt");
    game.Xdo("key --window " + std::to_string(box) + " Return");
    int status = 0;
    ASSERT_TRUE(WaitForProcess(copy, status, 60000)) << "the second copy did not end once its box was answered";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), SecondCopyStatus) << ReadFileText(second.Path + "stderr.txt");
    EXPECT_FALSE(game.Ended()) << "the first copy plays on";
    TWindowPlace main;
    game.Click(welcome.x + 228 + 50, welcome.y + 61 + 13); // New
    TWindowPlace newGame;
    ASSERT_TRUE(game.WaitForWindow(323, 513, newGame)) << game.StandardError();
    game.Click(newGame.x + 64 + 50, newGame.y + 482 + 13);
    ASSERT_TRUE(game.WaitForWindow(682, 555, main)) << game.StandardError();
    kill(game.Pid(), SIGTERM);
    ExpectCleanEnd();
    ExpectAutosaveLoads();
}

// Over ssh the X server refuses the game the shared memory SDL hands it its window pictures in, and SDL takes
// the refusal for success: the windows stayed black. They show their pictures, sent over the connection.
TEST(DesktopGame, OnADisplayReachedThroughSshTheWindowsShowTheirPictures) {
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (packages xvfb and xdotool): the real-display tests of the "
                        "game are skipped.";
    TVirtualDisplay display;
    ASSERT_TRUE(display.Running()) << "the virtual display did not start";
    TSshForwardedDisplay through(display.Name);
    ASSERT_TRUE(through.Running()) << "the stand-in for ssh did not start";
    TGameRun game(GameExecutable());
    ASSERT_TRUE(game.Start(through.Name));
    TWindowPlace main;
    ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
    // Read on the real display, beside the relay.
    auto blackShare = [&] {
        const std::vector<unsigned> pixels = GrabScreen(display.Name, main.x, main.y, main.w, main.h);
        if (pixels.empty()) return 1.0;
        size_t black = 0;
        for (unsigned p : pixels)
            if ((p & 0xFFFFFF) == 0) ++black;
        return static_cast<double>(black) / static_cast<double>(pixels.size());
    };
    double share = 1;
    for (int tries = 0; tries < 300 && (share = blackShare()) > 0.2; ++tries) usleep(100 * 1000);
    EXPECT_LT(share, 0.2) << "the main window stayed black\n" << game.StandardError();
    // What a box covered shows again once it closes, though only what changes goes over the connection.
    usleep(500 * 1000);
    const std::vector<unsigned> before = GrabScreen(display.Name, main.x, main.y, main.w, main.h);
    TWindowPlace box;
    game.Xdo("key F7");
    ASSERT_TRUE(game.WaitForWindow(440, 330, box)) << "the save box\n" << game.StandardError();
    ASSERT_TRUE(WaitUntilCovered(game, before, main, box)) << "the save box never painted itself";
    game.Xdo("key Escape");
    ASSERT_TRUE(game.WaitForNoWindow(440, 330)) << "Esc closes the save box";
    bool again = false;
    for (int tries = 0; tries < 300 && !again; ++tries) {
        again = GrabScreen(display.Name, main.x, main.y, main.w, main.h) == before;
        if (!again) usleep(100 * 1000);
    }
    EXPECT_TRUE(again) << "the main window did not show again what the box covered";
    kill(game.Pid(), SIGTERM);
    ASSERT_TRUE(game.WaitForExit(60000)) << game.StandardError();
    EXPECT_TRUE(WIFEXITED(game.Status) && WEXITSTATUS(game.Status) == 0) << game.StandardError();
    EXPECT_EQ(game.StandardError().find("Sanitizer"), std::string::npos) << game.StandardError();
}

// The soak repeats a run through KESTRANE_SEED: a new game started under the same seed is the same world, to the
// byte of its autosave, and under another seed another one.
TEST(DesktopGame, UnderTheSameKestraneSeedANewGameIsTheSameWorld) {
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (packages xvfb and xdotool): the real-display tests of the "
                        "game are skipped.";
    TVirtualDisplay display;
    ASSERT_TRUE(display.Running()) << "the virtual display did not start";
    const auto newGame = [&](const char* seed) {
        TGameRun game(GameExecutable());
        game.Environment = {std::string("KESTRANE_SEED=") + seed};
        TWindowPlace main;
        if (!game.Start(display.Name) || !game.StartNewGame(main)) return std::vector<uint8_t>();
        kill(game.Pid(), SIGTERM);
        if (!game.WaitForExit(60000)) return std::vector<uint8_t>();
        return ReadFileBytes(game.Autosave());
    };
    const std::vector<uint8_t> first = newGame("20411"), again = newGame("20411"), other = newGame("20412");
    ASSERT_FALSE(first.empty()) << "no autosave";
    EXPECT_TRUE(first == again) << "the same seed gave another world";
    EXPECT_FALSE(first == other) << "another seed gave the same world";
    LoadUserData(GetUserDataFileName());
    for (const auto& [seed, bytes] : {std::pair{"20411", &first}, {"20411", &again}, {"20412", &other}}) {
        FreeWorld();
        ClearWorld();
        uint64_t digest = 1469598103934665603ULL;
        for (uint8_t b : *bytes) digest = (digest ^ b) * 1099511628211ULL;
        if (ReadGame(bytes->data(), bytes->size(), "autosave.sav") == GLoadResult::Loaded)
            std::printf("KESTRANE_SEED=%s: a new game in %s with cash %d, %d persons, %d groups; autosave %016llx\n",
                        seed, GbkToUtf8(GetCityName(CurrentCity)).c_str(), static_cast<int>(Cash),
                        static_cast<int>(PersonCount), static_cast<int>(GroupCount),
                        static_cast<unsigned long long>(digest));
    }
    FreeWorld();
    ClearWorld();
    RestoreGlobals();
}

TEST_F(DesktopGameTest, ASecondCopyFromTheSameFolderSaysSoAndTouchesNoFileAndOneAfterAKillStartsAsUsual) {
    TWindowPlace main;
    ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
    // The new game's first step has written its autosave: from here on the first copy writes nothing unasked.
    for (int waited = 0; waited < 30000 && !std::filesystem::exists(game.Autosave()); waited += 100) usleep(100000);
    ASSERT_TRUE(std::filesystem::exists(game.Autosave())) << game.StandardError();
    // The folder holds what a played game leaves: a saved game and the settings the first copy wrote.
    WriteFileBytes(game.Program.Path + "Save/kept.sav", std::vector<uint8_t>(300, 's'));
    ASSERT_TRUE(FileExists(game.Settings.Path + "QuarnoGames/Kestrane/6.0.conf"));
    const auto programBefore = FilesUnder(game.Program.Path);
    const auto settingsBefore = FilesUnder(game.Settings.Path, {"stderr.txt"});
    const auto workBefore = FilesUnder(game.Work.Path);

    TempFolder second;
    const pid_t copy = game.StartAnotherCopy(second.Path + "stderr.txt");
    ASSERT_GT(copy, 0);
    const unsigned long box = SecondCopyBox(game, copy);
    ASSERT_NE(box, 0u) << "the second copy showed no box\n" << ReadFileText(second.Path + "stderr.txt");
    TWindowPlace place;
    ASSERT_TRUE(game.PlaceOf(box, place));
    const TMessageBoxLayout layout =
        LayOutMessageBox(SecondCopyText, GameCaption, MB_ICONWARNING, Rect(0, 0, 1024, 768), TRect{});
    EXPECT_EQ(place.w, layout.box.Width()) << "the box of the second copy's text";
    EXPECT_EQ(place.h, layout.box.Height());
    usleep(300 * 1000);
    ::mkdir("../screenshots", 0777);
    EXPECT_TRUE(game.SavePng("../screenshots/second-copy.png", 0, 0, 1024, 768));
    EXPECT_FALSE(game.Ended()) << "the first copy plays on";

    ASSERT_FALSE(layout.buttons.empty());
    const TRect ok = layout.buttons.front().place;
    game.Click(place.x + (ok.Left + ok.Right) / 2, place.y + (ok.Top + ok.Bottom) / 2);
    int status = 0;
    ASSERT_TRUE(WaitForProcess(copy, status, 60000)) << "the second copy did not end once its box was answered";
    const std::string err = ReadFileText(second.Path + "stderr.txt");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << err;
    EXPECT_EQ(WEXITSTATUS(status), SecondCopyStatus) << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(Differences(programBefore, FilesUnder(game.Program.Path)), "") << "the program folder";
    EXPECT_EQ(Differences(settingsBefore, FilesUnder(game.Settings.Path, {"stderr.txt"})), "") << "the settings";
    EXPECT_EQ(Differences(workBefore, FilesUnder(game.Work.Path)), "") << "the working folder";
    TWindowPlace still;
    EXPECT_TRUE(game.PlaceOf(main.id, still) && still.w == main.w) << "the first copy's window stays";
    EXPECT_FALSE(game.Ended());

    // The first copy killed outright: the system lets its lock go, and the next copy plays.
    kill(game.Pid(), SIGKILL);
    ASSERT_TRUE(game.WaitForExit(60000));
    ASSERT_TRUE(game.Start(display.Name));
    TWindowPlace welcome;
    EXPECT_TRUE(game.WaitForWindow(405, 239, welcome)) << "the welcome of the next copy\n" << game.StandardError();
    kill(game.Pid(), SIGTERM);
    ExpectCleanEnd();
}

TEST(DesktopGame, WithoutADisplayTheGameSaysSoAndEndsWithAFailure) {
    if (std::filesystem::exists("/tmp/.X11-unix/X999")) GTEST_SKIP() << "a display :999 exists here";
    TGameRun game(GameExecutable());
    ASSERT_TRUE(game.Start(":999"));
    ASSERT_TRUE(game.WaitForExit(60000)) << "the game ran on without a display\n" << game.StandardError();
    ASSERT_TRUE(WIFEXITED(game.Status));
    EXPECT_NE(WEXITSTATUS(game.Status), 0);
    EXPECT_NE(game.StandardError().find("no display"), std::string::npos) << game.StandardError();
    EXPECT_FALSE(std::filesystem::exists(game.Autosave()));
}

} // namespace
