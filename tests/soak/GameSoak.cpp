// A random-input soak of the built game on a virtual display of its own: seeded clicks, presses held 0.2-2 s,
// slow and fast drags, double clicks and keys, always inside the game's own windows, through new games,
// Continue, rests, dialogs and actions. On the main window it aims often at what starts a theft (the map's pins,
// the place's cars, the object frame's deeds), and tries again the ways that started one. On the action screen
// it plays most turns with an opponent that stands there shown, so that whatever a turn sends away is shown as
// it goes; now and then it clicks the crew, the object and items frames, the choices and the turn's icons. On both
// it drags the gang's items between the items frame's slots and onto the gang's owners in their panels.
// It fails on a sanitizer report on the game's standard error, an exit no input asked for, or a hang, and prints
// the seed and the last inputs.
//
//   kestrane_soak [--seed N] [--minutes M] [--keep-going]
//
// The minutes default to 15, the seed to a random one; KESTRANE_GAME names another executable to soak. Exit
// status 0 when the game came through, 1 when it did not, 77 when Xvfb or xdotool is missing.
//
// Whether the game answers: every half second the soak sends one of the game's windows the ping a window
// manager sends (_NET_WM_PING); SDL answers it whenever the game reads its X events, in any window and in every
// modal loop, so an answer means the game's loop still turns. The 10 s without an answer that make a hang are
// the game's own time, not the clock's, so that a loaded machine does not look like a hang: while the game's
// main thread is runnable only the CPU time it was given counts; while it sleeps with the ping unread (a
// deadlock), the time counts, at most a quarter second for each look the soak takes, so a soak or X server
// held up by the load counts little. Five minutes without an answer are a hang whatever the load.
//
// The seed repeats the run: the soak's choices, and the game's own draws, which each game start seeds from it
// through KESTRANE_SEED. What it cannot repeat is the timing: where an input lands depends on how far the game
// has come when it arrives: so that one such input costs no more than its own game start, each game start
// draws its choices afresh from the seed too. The soak prints the command that repeats it first, each action as
// it starts, a digest of the game's inputs every 50 inputs and at its end, and a digest of all of them last, so
// that two runs of a seed can be compared.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "XWatch.h"
#include "platform/core/Charset.h"
#include "platform/core/System.h"
#include "rules/GameFolders.h"
#include "rules/Utilities.h"
#include "shell/DesktopGame.h"
#include "support/TempFolder.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

using Clock = std::chrono::steady_clock;

// SIGTERM or SIGINT cut the run short: the game in play is ended as at the end of a run, and what was done is
// told, so that no game or display outlives the soak.
volatile std::sig_atomic_t stopAsked = 0;

const double HangSeconds = 10;      // of the game's own time without an answer
const double HangWallSeconds = 300; // without an answer, whatever the load
const double StartSeconds = 180;    // from the start to the first window, on a loaded machine
const double EndSeconds = 120;      // from a quit request to the end of the process
const double NoWindowSeconds = 90;  // answering pings with no window shown
const size_t KeptInputs = 400;      // the inputs kept to be printed with a failure

const int ScreenW = 1024, ScreenH = 768;
const int GroupW = 106; // a group panel's width, on both windows

struct TOptions {
    uint64_t Seed = 0;
    double Minutes = 15;
    bool KeepGoing = false;
};

struct TRect {
    int x, y, w, h;
    bool Holds(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The windows the soak knows by their size, with the places it aims at and those it keeps off.
enum TKind { KindWelcome, KindNewGame, KindMain, KindFileBox, KindAction, KindOther };

struct TKnownWindow {
    int w, h;
    TKind kind;
    const char* name;
};
const TKnownWindow KnownWindows[] = {
    {405, 239, KindWelcome, "welcome"},
    {323, 513, KindNewGame, "new game"},
    {682, 555, KindMain, "main window"},
    {440, 330, KindFileBox, "file box"},
    {758, 533, KindAction, "action screen"},
    {640, 415, KindOther, "contacts book"},
    {421, 189, KindOther, "message box"},
    {300, 314, KindOther, "pick dialog"},
    {420, 319, KindOther, "options"},
    {469, 518, KindOther, "user-data editor"},
    {692, 338, KindOther, "events history"},
    {483, 321, KindOther, "location"},
    {362, 0, KindOther, "contact"},
    {447, 0, KindOther, "game over"},
    {470, 0, KindOther, "about"},
    {209, 0, KindOther, "arrest"},
    {345, 435, KindOther, "information sheet"},
};

const TRect WelcomeNew = {228, 61, 100, 26}, WelcomeLoad = {228, 89, 100, 26}, WelcomeContinue = {228, 117, 100, 26},
            WelcomeExit = {302, 209, 100, 26};
const TRect NewGameStart = {64, 482, 100, 26};
const TRect MainWait = {534, 438, 34, 26}, MainContacts = {537, 30, 26, 26}, MainMenu = {570, 25, 100, 26},
            MainQuests = {509, 30, 26, 26}, MainClose = {661, 2, 18, 18}, MainMinimize = {629, 2, 18, 18};
// Where a theft starts: a pin of the map, a car of the place's panel (the top one of the four), the object
// frame's first two buttons.
const TRect MainMap = {207, 76, 360, 360}, MainPanels = {571, 76, 106, 360}, MainPlace = {571, 76, 106, 72},
            MainDeed1 = {9, 272, 100, 26}, MainDeed2 = {9, 300, 100, 26};
// The action screen: OK, the opponents' five panels along the top, the crew's three down the right, the object
// and items frames on the left, and under the narrative the turn's icons and its choice lines.
const TRect ActionOk = {646, 475, 108, 40}, ActionOpponents = {207, 39, 546, 72}, ActionCrew = {647, 134, 106, 262},
            ActionObject = {5, 39, 198, 290}, ActionItems = {5, 352, 198, 110}, ActionIcons = {214, 408, 226, 38},
            ActionChoices = {214, 450, 200, 60};
// An opponent's panel, numbered from the right: they fill from there.
TRect OpponentPanel(int panel) {
    return {ActionOpponents.x + ActionOpponents.w - GroupW - 110 * panel, ActionOpponents.y, GroupW, 72};
}
// Cell `cell` of the group panel whose corner is at (left, top): six of them, three a row, 34 pixels apart.
TRect GroupCell(int left, int top, int cell) { return {left + 3 + 34 * (cell % 3), top + 3 + 34 * (cell / 3), 32, 32}; }
// The file list: a double click or Return there can walk out of the game's folders, and a save lands where
// the box stands.
const TRect FileList = {8, 26, 424, 200};
const TRect FileOk = {256, 294, 84, 26}, FileCancel = {348, 294, 84, 26};

// The gang's own panels, whose owners an item may be dragged between: on the main window the crew, the hideout
// and the garage; on the action screen the crew and its hidden cars. The items frame's slots, on both windows:
// the bag's three by three, then the slots of the sections beside it.
const TRect MainOwnPanels[] = {{571, 172, GroupW, 72}, {571, 268, GroupW, 72}, {571, 364, GroupW, 72}};
const TRect ActionOwnPanels[] = {{647, 229, GroupW, 72}, {647, 324, GroupW, 72}};
const TRect ItemsFrame = {5, 352, 198, 110};
const std::pair<int, int> ItemSlots[] = {{5, 5},   {39, 5},  {73, 5},  {5, 39},  {39, 39},  {73, 39},  {5, 73},
                                         {39, 73}, {73, 73}, {127, 5}, {161, 5}, {144, 39}, {127, 73}, {161, 73}};
TRect ItemSlot(int slot) {
    return {ItemsFrame.x + ItemSlots[slot].first, ItemsFrame.y + ItemSlots[slot].second, 32, 32};
}

// A minimised window would stay away for good without a window manager to bring it back.
bool KeptOff(TKind kind, int x, int y) {
    switch (kind) {
    case KindWelcome: return WelcomeExit.Holds(x, y);
    case KindMain: return MainClose.Holds(x, y) || MainMinimize.Holds(x, y);
    case KindFileBox: return FileList.Holds(x, y);
    default: return false;
    }
}

const TKnownWindow* Known(const TWindowPlace& w) {
    for (const TKnownWindow& k : KnownWindows)
        if (k.w == w.w && (k.h == 0 || k.h == w.h)) return &k;
    return nullptr;
}

std::string NameOf(const TWindowPlace& w) {
    const TKnownWindow* k = Known(w);
    std::string size = std::to_string(w.w) + "x" + std::to_string(w.h);
    return k ? std::string(k->name) + " " + size : "window " + size;
}

TKind KindOf(const TWindowPlace& w) {
    const TKnownWindow* k = Known(w);
    return k ? k->kind : KindOther;
}

// The keys pressed at random; those that walk the file box's list are kept from it.
const char* const AnyKeys[] = {"Escape", "Return", "space", "Tab", "BackSpace", "Up",   "Down", "Left",  "Right",
                               "F1",     "F5",     "F6",    "F7",  "Delete",    "Home", "End",  "Prior", "Next"};
const char* const TypingKeys[] = {"a", "e", "k", "q", "s", "x", "z", "1", "5", "9", "BackSpace"};

// Keys that answer or close whatever box has the focus, which may be the question that ends the game.
bool KeyMayQuit(const std::string& key) { return key == "Escape" || key == "Return" || key == "space"; }

struct TInput {
    double At;
    int Session;
    std::string Window;
    std::string What;
    // An input that may ask the game to end: a key that answers a box, anything on a window but the main one
    // (a dialog's close, a question's Yes, the game-over window, a load that fails), the main window's close.
    bool MayQuit;
};

// The main thread's scheduling state and the CPU time it was given, from /proc.
struct TThreadSample {
    char State = '?';
    double Cpu = 0;
};

TThreadSample SampleMainThread(pid_t pid) {
    TThreadSample s;
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return s;
    size_t close = line.rfind(')');
    if (close == std::string::npos) return s;
    std::istringstream fields(line.substr(close + 1));
    std::vector<std::string> f;
    for (std::string v; fields >> v;) f.push_back(v);
    if (f.size() < 13) return s;
    s.State = f[0][0];
    static const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    s.Cpu = (std::stod(f[11]) + std::stod(f[12])) / tick;
    return s;
}

bool HasSanitizerReport(const std::string& err) {
    return err.find("Sanitizer") != std::string::npos || err.find("runtime error") != std::string::npos;
}

std::string Tail(const std::string& text, size_t lines) {
    size_t at = text.size();
    while (lines-- > 0 && at > 0) {
        const size_t nl = text.rfind('\n', at - 1);
        if (nl == std::string::npos) return text;
        at = nl;
    }
    return text.substr(at);
}

// A point of the screen as the window's own, "(x, y)", for the inputs' log.
std::string Within(const TWindowPlace& w, int x, int y) {
    return "(" + std::to_string(x - w.x) + ", " + std::to_string(y - w.y) + ")";
}

// The one command that plays the run again, from the source tree: it builds what it needs first.
std::string Again(const TOptions& o) {
    char b[96];
    std::snprintf(b, sizeof b, "bash build.sh soak %g %llu", o.Minutes, static_cast<unsigned long long>(o.Seed));
    return b;
}

// The seed of the game's own draws in the soak's game start `session`: from the soak's seed, a different one each.
uint64_t GameSeed(uint64_t seed, int session) { return seed * 1000003 + static_cast<uint64_t>(session); }

std::string Fixed(double v, int digits = 1) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

class TSoak {
public:
    explicit TSoak(const TOptions& o) : options(o), random(o.Seed) {}
    ~TSoak() {
        if (xdotool) pclose(xdotool);
    }

    int Run();

private:
    // Inputs
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    template <class T, size_t N> const T& Pick(const T (&items)[N]) { return items[Between(0, N - 1)]; }

    bool PointIn(const TWindowPlace& w, int& x, int& y);
    bool PointAt(const TWindowPlace& w, const TRect& r, int& x, int& y);
    void Note(const TWindowPlace& w, const std::string& what, bool mayQuit);
    void Xdo(const std::string& arguments);
    bool OneInput();
    bool Click(const TWindowPlace& w, int x, int y, const char* why);
    bool Key(const TWindowPlace& w, const std::string& key);
    bool RandomInput(const TWindowPlace& w);
    bool Aim(const TWindowPlace& w, const TRect& r, const char* why, bool hover = false);
    bool ActionInput(const TWindowPlace& w);
    bool TheftTry(const TWindowPlace& w);
    bool PlaceShown(const TWindowPlace& w);
    int RandomCell();
    std::vector<int> OpponentsShown(const TWindowPlace& w);
    bool ItemDrag(const TWindowPlace& w);
    bool DragHeld(int px, int py, int tx, int ty, int steps, bool slow, double pause);

    // Watching
    bool Wait(double seconds);
    bool Watch();
    void Probe(double now, const std::vector<TXWatch::TWindow>& all);
    double Now() const { return std::chrono::duration<double>(Clock::now() - started).count(); }

    // Sessions
    bool StartSession();
    void SessionEnded();
    void EndSession(double patience = 0);
    void Fail(const std::string& why);
    void Release();
    void TellAutosave();

    TOptions options;
    std::mt19937_64 random;
    Clock::time_point started = Clock::now();
    TVirtualDisplay display;
    TXWatch x;
    std::unique_ptr<TGameRun> game;
    TempFolder tools;
    FILE* xdotool = nullptr;

    // The session
    int session = 0;
    double sessionStart = 0, lastShown = 0;
    bool buttonDown = false;
    std::vector<TWindowPlace> shown;
    bool inAction = false;       // an action screen is shown
    bool opponentShown = false;  // an opponent was clicked since the last OK
    std::pair<int, int> lastAim; // the point of the main window aimed at last
    // A way an action was started from the main window, and the groups seen leaving in the actions it started.
    struct TRecipe {
        std::pair<int, int> Pin; // the map's point clicked
        int Cell = -1;           // the place's panel's cell clicked, or none
        bool Second = false;     // the object frame's second deed, or its first
        int Leaves = 0;
    };
    std::vector<TRecipe> recipes;
    std::vector<std::pair<int, int>> pins;  // the map's points that showed a place's panel
    int actionRecipe = -1;                  // the way the action shown was started, or -1
    int opponentPanels = 0;                 // the opponents' panels last seen to show a group, in the action shown
    std::map<unsigned long, int> movedBack; // the times a window was put back onto the screen in a row
    bool ended = false;

    // The probe: `waiting` from the first ping without an answer until an answer, `probing` while the ping
    // sent last can still be answered.
    unsigned long serial = 0, firstSerial = 0, probeWindow = 0;
    bool waiting = false, probing = false;
    double probeSent = 0, probeCredit = 0, lastAnswer = 0, lastLook = 0;
    TThreadSample lastSample;

    // What happened
    std::deque<TInput> recent;
    long inputs = 0;
    // FNV-1a of every input's window and what it was, of the whole run and of the session's
    uint64_t digest = 1469598103934665603ULL, sessionDigest = 0;
    long sessionInputs = 0;
    std::map<std::string, long> kinds, windows, aims, actionKinds;
    int failures = 0, expectedEnds = 0, newGames = 0, continues = 0, rests = 0;
    int actionsShown = 0, actionsClosed = 0;
    double lastProgress = 0;
    double slowestAnswer = 0, mostCredit = 0;
    std::map<std::string, int> errorLines;
};

// A point of the window that lies on the screen and off the places kept off; false when it has none.
bool TSoak::PointIn(const TWindowPlace& w, int& px, int& py) {
    const int left = std::max(w.x, 0), top = std::max(w.y, 0);
    const int right = std::min(w.x + w.w, ScreenW), bottom = std::min(w.y + w.h, ScreenH);
    if (right - left < 4 || bottom - top < 4) return false;
    for (int tries = 0; tries < 20; ++tries) {
        px = Between(left + 1, right - 2), py = Between(top + 1, bottom - 2);
        if (!KeptOff(KindOf(w), px - w.x, py - w.y)) return true;
    }
    return false;
}

// A point inside a control of the window, when it is on the screen.
bool TSoak::PointAt(const TWindowPlace& w, const TRect& r, int& px, int& py) {
    px = w.x + r.x + Between(2, r.w - 3), py = w.y + r.y + Between(2, r.h - 3);
    return px >= 0 && py >= 0 && px < ScreenW && py < ScreenH;
}

void TSoak::Note(const TWindowPlace& w, const std::string& what, bool mayQuit) {
    const std::string name = NameOf(w);
    recent.push_back({Now(), session, name, what, mayQuit || KindOf(w) != KindMain});
    if (recent.size() > KeptInputs) recent.pop_front();
    ++inputs;
    for (const std::string& part : {name, what})
        for (const char c : part + "\n") {
            digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
            sessionDigest = (sessionDigest ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
    // Two runs of a seed go the same way up to the first input a timing put elsewhere: told every 50 inputs.
    if (++sessionInputs % 50 == 0) {
        std::printf("%.1f s: session %d, %ld inputs, digest %016llx\n", Now(), session, sessionInputs,
                    static_cast<unsigned long long>(sessionDigest));
        std::fflush(stdout);
    }
    ++windows[name];
}

// One xdotool reads the inputs from a pipe, a line each, and makes them as they come: a process started for each
// input takes over half a second on a loaded machine, too slow for the steps of a slow drag.
void TSoak::Xdo(const std::string& arguments) {
    for (int tries = 0; tries < 2; ++tries) {
        if (!xdotool) xdotool = popen(("DISPLAY=" + display.Name + " xdotool - 2>/dev/null").c_str(), "w");
        if (xdotool && std::fputs((arguments + "\n").c_str(), xdotool) >= 0 && std::fflush(xdotool) == 0) return;
        if (xdotool) pclose(xdotool);
        xdotool = nullptr;
    }
}

bool TSoak::Click(const TWindowPlace& w, int px, int py, const char* why) {
    const std::string at = std::to_string(px) + " " + std::to_string(py);
    Note(w, std::string("click ") + why + " at " + Within(w, px, py), false);
    ++kinds["clicks"];
    Xdo("mousemove " + at + " click 1");
    return true;
}

bool TSoak::Key(const TWindowPlace& w, const std::string& key) {
    int px, py;
    if (!PointIn(w, px, py)) return true;
    Note(w, "key " + key, KeyMayQuit(key));
    ++kinds["keys"];
    // Without a window manager the keyboard goes where the pointer is.
    Xdo("mousemove " + std::to_string(px) + " " + std::to_string(py) + " key " + key);
    return true;
}

void TSoak::Release() {
    if (!buttonDown) return;
    Xdo("mouseup 1");
    buttonDown = false;
}

bool TSoak::RandomInput(const TWindowPlace& w) {
    int px, py;
    if (!PointIn(w, px, py)) return Wait(0.2);
    const std::string at = std::to_string(px) + " " + std::to_string(py);
    const std::string rel = Within(w, px, py);
    const double roll = Uniform(0, 1);
    if (roll < 0.38) {
        Note(w, "click at " + rel, false);
        ++kinds["clicks"];
        Xdo("mousemove " + at + " click 1");
    } else if (roll < 0.42) {
        Note(w, "right click at " + rel, false);
        ++kinds["right clicks"];
        Xdo("mousemove " + at + " click 3");
    } else if (roll < 0.52) {
        Note(w, "double click at " + rel, false);
        ++kinds["double clicks"];
        Xdo("mousemove " + at + " click --repeat 2 --delay " + std::to_string(Between(40, 150)) + " 1");
    } else if (roll < 0.64) {
        const double hold = Uniform(0.2, 2.0);
        Note(w, "press held " + Fixed(hold) + " s at " + rel, false);
        ++kinds["held presses"];
        Xdo("mousemove " + at + " mousedown 1");
        buttonDown = true;
        const bool going = Wait(hold);
        Release();
        return going;
    } else if (roll < 0.82) {
        int tx, ty;
        if (!PointIn(w, tx, ty)) return true;
        const bool slow = Chance(0.55);
        const int steps = slow ? Between(8, 30) : Between(2, 6);
        Note(w,
             std::string(slow ? "slow" : "fast") + " drag in " + std::to_string(steps) + " steps from " + rel + " to " +
                 Within(w, tx, ty),
             false);
        ++kinds[slow ? "slow drags" : "fast drags"];
        Xdo("mousemove " + at + " mousedown 1");
        buttonDown = true;
        return DragHeld(px, py, tx, ty, steps, slow, 0.12);
    } else {
        if (KindOf(w) == KindFileBox) return Key(w, Pick(TypingKeys));
        return Key(w, Chance(0.3) ? Pick(TypingKeys) : Pick(AnyKeys));
    }
    return true;
}

// A click on a point of a control or place of the window, or the pointer only moved there (its hint shows);
// counted by what it aims at.
bool TSoak::Aim(const TWindowPlace& w, const TRect& r, const char* why, bool hover) {
    int px, py;
    if (!PointAt(w, r, px, py)) return RandomInput(w);
    lastAim = {px - w.x, py - w.y};
    ++aims[std::string(hover ? "pointed at " : "") + why];
    if (!hover) return Click(w, px, py, why);
    Note(w, std::string("pointer to ") + why + " at " + Within(w, px, py), false);
    ++kinds["pointer moves"];
    Xdo("mousemove " + std::to_string(px) + " " + std::to_string(py));
    return true;
}

// An owner of the gang picked in its panel, then one of its items dragged, slowly or fast, into another slot of
// the items frame (another section of the same owner) or onto a cell of one of the gang's panels (another owner),
// on the main window or the action screen: the drags that move items and fill or empty the slots shown.
bool TSoak::ItemDrag(const TWindowPlace& w) {
    const bool action = KindOf(w) == KindAction;
    const TRect* panels = action ? ActionOwnPanels : MainOwnPanels;
    const int panelCount = action ? 2 : 3;
    const TRect owner = panels[Between(0, panelCount - 1)];
    if (!Aim(w, GroupCell(owner.x, owner.y, RandomCell()), "an owner of the gang") || !Wait(Uniform(0.2, 0.5)))
        return false;
    if (shown.empty() || shown.back().id != w.id) return true;
    int px, py, tx, ty;
    if (!PointAt(w, ItemSlot(Between(0, std::size(ItemSlots) - 1)), px, py)) return true;
    const bool toOwner = Chance(0.4);
    const TRect onto = panels[Between(0, panelCount - 1)];
    if (!PointAt(w, toOwner ? GroupCell(onto.x, onto.y, RandomCell()) : ItemSlot(Between(0, std::size(ItemSlots) - 1)),
                 tx, ty))
        return true;
    const bool slow = Chance(0.5);
    const int steps = slow ? Between(8, 20) : Between(2, 6);
    Note(w,
         std::string(slow ? "slow" : "fast") + " item drag from " + Within(w, px, py) + " to " +
             (toOwner ? "an owner at " : "a slot at ") + Within(w, tx, ty),
         false);
    ++kinds[toOwner ? "items dragged to an owner" : "items dragged to a slot"];
    Xdo("mousemove " + std::to_string(px) + " " + std::to_string(py) + " mousedown 1");
    buttonDown = true;
    return DragHeld(px, py, tx, ty, steps, slow, 0.1);
}

// The held left button moved from (px, py) to (tx, ty) in `steps` moves and let go there: slowly, each move a
// flush of its own with a pause of up to `pause` seconds, or fast, the moves and the release in one flush.
// False when the game ended meanwhile.
bool TSoak::DragHeld(int px, int py, int tx, int ty, int steps, bool slow, double pause) {
    bool going = true;
    std::string moves;
    for (int i = 1; i <= steps && going; ++i) {
        const int mx = px + (tx - px) * i / steps, my = py + (ty - py) * i / steps;
        const std::string to = "mousemove " + std::to_string(mx) + " " + std::to_string(my);
        if (slow) {
            Xdo(to);
            going = Wait(Uniform(0.02, pause));
        } else {
            moves += to + " ";
        }
    }
    if (!slow) {
        Xdo(moves + "mouseup 1");
        buttonDown = false;
    }
    Release();
    return going;
}

// Whether the main window shows a place's panel at the top right, which it does while a pin is selected: the
// panel's dark frame where the window's paper shows through otherwise.
bool TSoak::PlaceShown(const TWindowPlace& w) {
    unsigned long rgb = 0;
    return x.Pixel(w.x + MainPlace.x + 3, w.y + MainPlace.y + 3, rgb) && (rgb >> 16) < 0xC0;
}

// A cell of a group panel to click: the first most often, else any of its six.
int TSoak::RandomCell() { return Chance(0.5) ? 0 : Between(0, 5); }

// Clicks on the map until a pin is hit (a place's panel shows), then on something of the place, then a deed of
// the object frame, as a player starts a theft: random clicks alone seldom come in that order. It stops where
// another window came over the main one. The ways that started an action (the pin, the cell, the deed) are
// tried again, most often those whose actions sent groups away: places stay where they are, and a car park's
// next car offers the same deeds as the last.
bool TSoak::TheftTry(const TWindowPlace& w) {
    ++aims["theft tries"];
    const auto onTop = [&] { return !shown.empty() && shown.back().id == w.id; };
    int again = -1;
    if (!recipes.empty() && Chance(0.75)) {
        const auto weight = [](const TRecipe& r) { return 1 + 3.0 * r.Leaves; };
        double total = 0;
        for (const TRecipe& r : recipes) total += weight(r);
        double pick = Uniform(0, total);
        again = 0;
        while (again + 1 < static_cast<int>(recipes.size()) && (pick -= weight(recipes[again])) > 0) ++again;
    }
    // A point clicked again is aimed at within two pixels of it.
    const auto around = [](std::pair<int, int> p) { return TRect{p.first - 2, p.second - 2, 5, 5}; };
    TRecipe recipe;
    bool onPin = false;
    for (int tries = 0; tries < 12 && !onPin; ++tries) {
        // A point that showed a place's panel where none showed before is a pin: those are clicked again most
        // times, rather than the map at random, which seldom hits one.
        const bool before = PlaceShown(w);
        int known = -1;
        if (tries == 0 && again >= 0) {
            if (!Aim(w, around(recipes[again].Pin), "a way that started an action")) return false;
        } else if (!pins.empty() && Chance(0.6)) {
            known = Between(0, pins.size() - 1);
            if (!Aim(w, around(pins[known]), "a pin found before")) return false;
        } else if (!Aim(w, MainMap, "the map")) {
            return false;
        }
        if (!Wait(Uniform(0.15, 0.4))) return false;
        if (!onTop()) return true;
        onPin = PlaceShown(w);
        if (onPin && !before && std::find(pins.begin(), pins.end(), lastAim) == pins.end()) pins.push_back(lastAim);
        // One that shows nothing now was on another city's map.
        if (!onPin && !before && known >= 0) pins.erase(pins.begin() + known);
        if (tries > 0) again = -1;
    }
    if (!onPin) return true;
    recipe.Pin = lastAim;
    ++aims["theft tries on a pin"];
    // A place's own deeds (a robbery, a break-in) are on the place shown; a car's on the car, and a
    // pickpocketing's on the cash machine, in the place's panel.
    recipe.Cell = again >= 0 ? recipes[again].Cell : Chance(0.7) ? RandomCell() : -1;
    if (recipe.Cell >= 0) {
        if (!Aim(w, GroupCell(MainPlace.x, MainPlace.y, recipe.Cell), "the place's panel") || !Wait(Uniform(0.2, 0.5)))
            return false;
        if (!onTop()) return true;
    }
    // On a car the second deed is the key-code theft (in a car park) or the carjacking (on a main road), whose
    // owners come and go while the crew is at work.
    recipe.Second = again >= 0 ? recipes[again].Second : Chance(0.75);
    if (!Aim(w, recipe.Second ? MainDeed2 : MainDeed1, "a deed of the object frame")) return false;
    for (int i = 0; i < 10 && !inAction; ++i)
        if (!Wait(0.2)) return false;
    if (!inAction) {
        // Refused (the car there now is a motorbike, or the garage is full): that way is given up.
        if (again >= 0) recipes.erase(recipes.begin() + again);
        return true;
    }
    if (again < 0) {
        const auto same = std::find_if(recipes.begin(), recipes.end(), [&](const TRecipe& r) {
            return r.Pin == recipe.Pin && r.Cell == recipe.Cell && r.Second == recipe.Second;
        });
        again = static_cast<int>(same - recipes.begin());
        if (same == recipes.end()) recipes.push_back(recipe);
    }
    actionRecipe = again;
    return true;
}

// The opponents' panels that show a group, by number from the right: a panel that shows one is framed in the
// skin's frame colour, which the window's paper never quite matches at two corners.
std::vector<int> TSoak::OpponentsShown(const TWindowPlace& w) {
    const unsigned long frame = 0x92633D; // RGB(146, 99, 61)
    std::vector<int> panels;
    for (int panel = 0; panel < 5; ++panel) {
        const TRect r = OpponentPanel(panel);
        unsigned long corner = 0, opposite = 0;
        if (x.Pixel(w.x + r.x, w.y + r.y, corner) && corner == frame &&
            x.Pixel(w.x + r.x + r.w - 1, w.y + r.y + r.h - 1, opposite) && opposite == frame)
            panels.push_back(panel);
    }
    // Fewer groups than last seen: some left, and the way this action was started is tried again more often.
    const int now = static_cast<int>(panels.size());
    if (now < opponentPanels) {
        kinds["groups seen leaving an action"] += opponentPanels - now;
        if (actionRecipe >= 0) recipes[actionRecipe].Leaves += opponentPanels - now;
    }
    opponentPanels = now;
    return panels;
}

// On the action screen most turns are played with an opponent's group shown in the object frame: one of the
// groups that stand there is clicked, then the turn is played (OK, now and then after a choice line or a turn
// icon, which leave the frame as it is). Whatever the turn sends away (an owner who parks and goes, a victim
// given up for the next, police left behind, a group out of sight) is then shown as it goes: random order
// alone seldom gets there. Before that, now and then, the crew, the object and items frames, the choice lines
// and the icons are clicked or pointed at for what they show.
bool TSoak::ActionInput(const TWindowPlace& w) {
    const auto ok = [&] {
        opponentShown = false;
        if (Chance(0.75)) return Aim(w, ActionOk, "OK");
        ++aims["OK by space"];
        return Key(w, "space");
    };
    if (opponentShown) {
        const double r = Uniform(0, 1);
        if (r < 0.12) return Aim(w, ActionChoices, "the choice lines, an opponent shown");
        if (r < 0.22) return Aim(w, ActionIcons, "the turn's icons, an opponent shown");
        return ok();
    }
    const double roll = Uniform(0, 1);
    if (roll < 0.75) {
        const std::vector<int> panels = OpponentsShown(w);
        if (panels.empty()) return ok();
        const TRect panel = OpponentPanel(panels[Between(0, panels.size() - 1)]);
        opponentShown = true;
        return Aim(w, GroupCell(panel.x, panel.y, RandomCell()), "an opponent that stands there");
    }
    if (roll < 0.78) return Aim(w, ActionOpponents, "an opponents' panel");
    if (roll < 0.82)
        return Aim(w, Chance(0.6) ? GroupCell(ActionCrew.x, ActionCrew.y, RandomCell()) : ActionCrew, "a crew panel");
    if (roll < 0.84) return Aim(w, ActionObject, "the object frame", Chance(0.3));
    if (roll < 0.87) return Aim(w, ActionItems, "the items frame", Chance(0.3));
    if (roll < 0.91) return Aim(w, ActionChoices, "the choice lines");
    if (roll < 0.94) return Aim(w, ActionIcons, "the turn's icons");
    if (roll < 0.945) return Key(w, "Escape");
    if (roll < 0.975) return ItemDrag(w);
    return RandomInput(w);
}

// One input into one of the game's windows, mostly the one on top, aimed now and then at what leads into the
// game (a new game, Continue, a rest, the book, the menu) so that a run gets past the first dialogs; then a
// pause, now and then a long one, in which hints and timers come.
bool TSoak::OneInput() {
    if (shown.empty()) return Wait(0.2);
    const TWindowPlace w = Chance(0.85) || shown.size() == 1 ? shown.back() : shown[Between(0, shown.size() - 2)];
    // A window dragged by its caption past the screen's edge would stay there for good without a window
    // manager to keep it on the screen: it is put back, moved as a window manager moves it, or, where that
    // does not take, dragged by its caption as a player would. One that comes back from neither is left where
    // it is, and told once: the inputs go on into what of it shows.
    const bool off = w.y < 0 || w.x < -w.w / 2 || w.x > ScreenW - w.w / 2 || w.y > ScreenH - 40;
    int& putBack = movedBack[w.id];
    if (!off) putBack = 0;
    if (off && putBack < 6) {
        const int x = std::clamp(w.x, 0, std::max(0, ScreenW - w.w)),
                  y = std::clamp(w.y, 0, std::max(0, ScreenH - w.h));
        const std::string to = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        const int left = std::max(w.x, 0) + 10, right = std::min(w.x + w.w, ScreenW) - 10, cy = w.y + 8;
        if (++putBack % 2 == 0 && left < right && cy >= 0 && cy < ScreenH) {
            const int cx = Between(left, right);
            Note(w, "dragged back onto the screen by its caption to " + to, false);
            ++kinds["windows dragged back"];
            std::string steps = "mousemove " + std::to_string(cx) + " " + std::to_string(cy) + " mousedown 1";
            for (int i = 1; i <= 10; ++i)
                steps += " mousemove " + std::to_string(cx + (x - w.x) * i / 10) + " " +
                         std::to_string(cy + (y - w.y) * i / 10);
            Xdo(steps + " mouseup 1");
        } else {
            Note(w, "moved back onto the screen to " + to, false);
            ++kinds["windows moved back"];
            Xdo("windowmove " + std::to_string(w.id) + " " + std::to_string(x) + " " + std::to_string(y));
        }
        if (putBack == 6) {
            std::printf("%.1f s: the %s at (%d, %d) stayed off the screen, moved and dragged back three times each\n",
                        Now(), NameOf(w).c_str(), w.x, w.y);
            std::fflush(stdout);
        }
        return Wait(0.3);
    }
    int px, py;
    const double roll = Uniform(0, 1);
    bool going = true;
    switch (KindOf(w)) {
    case KindWelcome:
        if (roll < 0.4 && PointAt(w, WelcomeNew, px, py))
            going = Click(w, px, py, "New"), ++newGames;
        else if (roll < 0.6 && PointAt(w, WelcomeContinue, px, py))
            going = Click(w, px, py, "Continue"), ++continues;
        else if (roll < 0.67 && PointAt(w, WelcomeLoad, px, py))
            going = Click(w, px, py, "Load");
        else if (roll < 0.68 && PointAt(w, WelcomeExit, px, py))
            going = Click(w, px, py, "Exit");
        else
            going = RandomInput(w);
        break;
    case KindNewGame:
        if (roll < 0.35 && PointAt(w, NewGameStart, px, py))
            going = Click(w, px, py, "Start");
        else
            going = RandomInput(w);
        break;
    case KindMain:
        if (roll < 0.08 && PointAt(w, MainWait, px, py))
            going = Click(w, px, py, "rest"), ++rests;
        else if (roll < 0.14 && PointAt(w, MainContacts, px, py))
            going = Click(w, px, py, "contacts");
        else if (roll < 0.16 && PointAt(w, MainMenu, px, py))
            going = Click(w, px, py, "menu");
        else if (roll < 0.17 && PointAt(w, MainQuests, px, py))
            going = Click(w, px, py, "quests");
        else if (roll < 0.175 && PointAt(w, MainClose, px, py)) {
            Note(w, "click close", true);
            ++kinds["clicks"];
            Xdo("mousemove " + std::to_string(px) + " " + std::to_string(py) + " click 1");
        } else if (roll < 0.19)
            going = Key(w, Chance(0.5) ? "F5" : Chance(0.5) ? "F6" : "F7");
        else if (roll < 0.64)
            going = TheftTry(w);
        else if (roll < 0.70)
            going = Aim(w, MainPanels, "a group panel");
        else if (roll < 0.74)
            going = ItemDrag(w);
        else
            going = RandomInput(w);
        break;
    case KindAction: going = ActionInput(w); break;
    case KindFileBox:
        if (roll < 0.25 && PointAt(w, FileCancel, px, py))
            going = Click(w, px, py, "Cancel");
        else if (roll < 0.35 && PointAt(w, FileOk, px, py))
            going = Click(w, px, py, "OK");
        else
            going = RandomInput(w);
        break;
    case KindOther:
        // Escape closes most of these, so that the soak does not stay long in the book or a dialog.
        if (roll < 0.2)
            going = Key(w, "Escape");
        else if (roll < 0.25)
            going = Key(w, "Return");
        else
            going = RandomInput(w);
        break;
    }
    if (!going) return false;
    return Wait(Chance(0.05) ? Uniform(1, 3) : Uniform(0.02, 0.3));
}

// Waits, watching the game; false once the session is over (the game ended, or it hangs and was ended).
bool TSoak::Wait(double seconds) {
    const double until = Now() + seconds;
    do {
        if (!Watch()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Now() < until);
    return true;
}

bool TSoak::Watch() {
    if (ended) return false;
    if (game->Ended()) {
        SessionEnded();
        return false;
    }
    const double now = Now();
    const std::vector<TXWatch::TWindow> all = x.Windows(game->Pid());
    shown.clear();
    for (const TXWatch::TWindow& w : all)
        if (w.Shown) shown.push_back(w.Place);
    if (!shown.empty()) lastShown = now;
    const bool action =
        std::any_of(shown.begin(), shown.end(), [](const TWindowPlace& w) { return KindOf(w) == KindAction; });
    if (action && !inAction) {
        ++actionsShown;
        // Counted by the caption's words before the target or place it names.
        for (const TWindowPlace& w : shown)
            if (KindOf(w) == KindAction) {
                const std::string caption = x.Caption(w.id);
                ++actionKinds[caption.substr(0, caption.find('('))];
                std::printf("%.1f s: session %d, action %d shown: %s\n", now, session, actionsShown, caption.c_str());
                std::fflush(stdout);
                break;
            }
    }
    if (!action && inAction) {
        ++actionsClosed;
        actionRecipe = -1;
        opponentPanels = 0;
    }
    inAction = action;
    // A long run tells how far it has come every five minutes.
    if (now - lastProgress >= 300) {
        lastProgress = now;
        std::printf("%5.1f min: %d game starts, %ld inputs, %d actions shown, %d closed\n", now / 60, session, inputs,
                    actionsShown, actionsClosed);
        std::fflush(stdout);
    }
    for (unsigned long answered : x.Answers())
        if (waiting && answered >= firstSerial) {
            waiting = probing = false;
            lastAnswer = now;
            slowestAnswer = std::max(slowestAnswer, now - probeSent);
            mostCredit = std::max(mostCredit, probeCredit);
        }
    // A window that went before it read the ping never answers it: the next ping goes to another, and the
    // time without an answer runs on.
    if (probing &&
        std::none_of(all.begin(), all.end(), [&](const TXWatch::TWindow& w) { return w.Place.id == probeWindow; }))
        probing = false;
    Probe(now, all);
    if (waiting && (probeCredit >= HangSeconds || now - probeSent >= HangWallSeconds)) {
        const TThreadSample s = SampleMainThread(game->Pid());
        Fail("the game stopped answering: no answer to a ping since " + Fixed(probeSent) + " s, for " +
             Fixed(now - probeSent) + " s (" + Fixed(probeCredit) + " s of its own time; its main thread is in state " +
             std::string(1, s.State) + " and has used " + Fixed(s.Cpu) + " s of CPU)");
        EndSession(10);
        return false;
    }
    // Nothing to put input into: still starting, or gone without ending.
    const double limit = lastShown > 0 ? NoWindowSeconds : StartSeconds;
    if (shown.empty() && now - std::max(lastShown, sessionStart) > limit) {
        Fail("the game has shown no window for " + Fixed(limit, 0) + " s" + (lastShown > 0 ? "" : " after its start") +
             " and has not ended");
        EndSession(10);
        return false;
    }
    return true;
}

// The ping: one at a time, the next half a second after an answer; while one waits, the game's own time
// without an answer is counted (see the top of the file).
void TSoak::Probe(double now, const std::vector<TXWatch::TWindow>& all) {
    const TThreadSample s = SampleMainThread(game->Pid());
    if (waiting) {
        probeCredit += std::max(0.0, s.Cpu - lastSample.Cpu);
        if (s.State == 'S' || s.State == 'D') probeCredit += std::min(now - lastLook, 0.25);
    }
    if (!probing && !all.empty() && (waiting || now - std::max(lastAnswer, sessionStart) >= 0.5)) {
        const unsigned long target = shown.empty() ? all.back().Place.id : shown.back().id;
        if (x.Ping(target, ++serial)) {
            probing = true;
            probeWindow = target;
            if (!waiting) {
                waiting = true;
                firstSerial = serial;
                probeSent = now;
                probeCredit = 0;
            }
        }
    }
    lastSample = s;
    lastLook = now;
}

bool TSoak::StartSession() {
    ++session;
    ended = false;
    waiting = probing = false;
    probeCredit = 0;
    lastAnswer = 0;
    lastShown = 0;
    sessionStart = Now();
    probeSent = sessionStart;
    shown.clear();
    inAction = false;
    opponentShown = false;
    recipes.clear();
    pins.clear();
    movedBack.clear();
    actionRecipe = -1;
    opponentPanels = 0;
    // The game passes the variable on to nothing: it is read once, as the game seeds its draws.
    setenv("KESTRANE_SEED", std::to_string(GameSeed(options.Seed, session)).c_str(), 1);
    random.seed(GameSeed(options.Seed, session) ^ 0x5EED5EED5EED5EEDULL);
    sessionDigest = 1469598103934665603ULL;
    sessionInputs = 0;
    if (!game->Start(display.Name)) {
        Fail("the game could not be started");
        return false;
    }
    lastSample = SampleMainThread(game->Pid());
    lastLook = sessionStart;
    return true;
}

// How the game ended: an end some input asked for, with status 0 and nothing from the sanitizers, is the
// soak's own doing; anything else fails.
void TSoak::SessionEnded() {
    ended = true;
    TellAutosave();
    const int status = game->Status;
    const std::string err = game->StandardError();
    // The leak checker's list of the suppressions it used is no news.
    std::istringstream lines(
        err.substr(0, err.find("-----------------------------------------------------\nSuppressions used:")));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) ++errorLines[line.substr(0, 160)];
    const double now = Now();
    bool asked = false;
    for (size_t i = 0; i < recent.size(); ++i) {
        const TInput& in = recent[recent.size() - 1 - i];
        if (in.Session != session || (i >= 10 && now - in.At > 60)) break;
        asked = asked || in.MayQuit;
    }
    if (HasSanitizerReport(err))
        Fail("the sanitizers reported on the game's standard error");
    else if (WIFSIGNALED(status))
        Fail("the game was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
             ")");
    else if (WEXITSTATUS(status) != 0)
        Fail("the game ended with status " + std::to_string(WEXITSTATUS(status)));
    else if (!asked)
        Fail("the game ended with status 0 while no input of the last ones could have asked it to");
    else
        ++expectedEnds;
}

// Ends the running game as the end of a session does, and sees how it ends. After a failure the game has
// `patience` seconds before it is killed, and what it does then is only noted.
void TSoak::EndSession(double patience) {
    Release();
    const bool failed = patience > 0;
    if (game->Ended()) {
        if (!ended && !failed) SessionEnded();
        ended = true;
        return;
    }
    ended = true;
    kill(game->Pid(), SIGTERM);
    const double asked = Now();
    while (!game->Ended()) {
        if (Now() - asked > (failed ? patience : EndSeconds)) {
            if (failed)
                std::printf("(and it did not end within %.0f s of SIGTERM either: killed)\n", patience);
            else
                Fail("the game did not end within " + Fixed(EndSeconds, 0) + " s of SIGTERM");
            kill(game->Pid(), SIGKILL);
            game->WaitForExit(10000);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (failed) {
        std::printf("(it ended %.1f s after SIGTERM, with status %d)\n", Now() - asked, game->Status);
        return;
    }
    // A quit request is an input that asks for the end.
    recent.push_back({Now(), session, "process", "SIGTERM", true});
    SessionEnded();
}

// What the autosave holds after a game's end, as the Continue of the next game start finds it: the day, the
// city and the cash show whether two runs of a seed played the same game.
void TSoak::TellAutosave() {
    const std::string autosave = game->Autosave();
    if (!std::filesystem::exists(autosave)) {
        std::printf("session %d ended after %ld inputs (digest %016llx); no autosave\n", session, sessionInputs,
                    static_cast<unsigned long long>(sessionDigest));
        std::fflush(stdout);
        return;
    }
    UseGameFolders(game->Program.Path);
    ClearWorld();
    LoadUserData(GetUserDataFileName());
    if (LoadGame(autosave) == GLoadResult::Loaded)
        std::printf("session %d ended after %ld inputs (digest %016llx); the autosave holds day %u in %s with cash %d, "
                    "%d persons\n",
                    session, sessionInputs, static_cast<unsigned long long>(sessionDigest),
                    static_cast<unsigned>(GameDay), GbkToUtf8(GetCityName(CurrentCity)).c_str(), static_cast<int>(Cash),
                    static_cast<int>(PersonCount));
    else
        std::printf("session %d ended after %ld inputs; its autosave does not load\n", session, sessionInputs);
    std::fflush(stdout);
    FreeWorld();
    ClearWorld();
}

void TSoak::Fail(const std::string& why) {
    ++failures;
    std::printf("\nSOAK FAILURE %d in session %d, %.1f s in: %s\n", failures, session, Now(), why.c_str());
    if (game->Pid() > 0) {
        if (HaveProgram("gdb")) {
            std::printf("the game's main thread:\n");
            std::fflush(stdout);
            std::string cmd = "timeout 60 gdb -p " + std::to_string(game->Pid()) +
                              " -batch -ex bt 2>/dev/null | grep -E '^#' | head -30";
            if (std::system(cmd.c_str()) != 0) std::printf("(no backtrace)\n");
        }
        // Named by the seed too: the soaks of a whole run run side by side.
        const std::string shot = GetExeFolder() + "../soak/failure-" + std::to_string(options.Seed) + "-" +
                                 std::to_string(failures) + ".png";
        std::error_code ec;
        std::filesystem::create_directories(GetExeFolder() + "../soak", ec);
        if (game->SavePng(shot, 0, 0, ScreenW, ScreenH)) std::printf("the screen: %s\n", shot.c_str());
    }
    // Those around the game's last answer, where a hang began, and the last ones.
    size_t first = recent.size();
    for (size_t i = 0; i < recent.size(); ++i)
        if (recent[i].Session == session && recent[i].At > lastAnswer) {
            first = i;
            break;
        }
    const size_t from =
        first == recent.size() ? (recent.size() > 40 ? recent.size() - 40 : 0) : (first > 10 ? first - 10 : 0);
    std::printf("the inputs (seconds since the soak's start, session, window, input; * after the game's last "
                "answer):\n");
    for (size_t i = from; i < recent.size(); ++i) {
        if (i == from + 30 && recent.size() - i > 10) {
            std::printf("  ... %zu more ...\n", recent.size() - 10 - i);
            i = recent.size() - 10;
        }
        const TInput& in = recent[i];
        std::printf("  %8.1f%s %3d  %-28s %s%s\n", in.At, in.Session == session && in.At > lastAnswer ? "*" : " ",
                    in.Session, in.Window.c_str(), in.What.c_str(), in.MayQuit ? "  [may ask to quit]" : "");
    }
    const std::string err = game->StandardError();
    if (!err.empty()) std::printf("the game's standard error, its end:\n%s\n", Tail(err, 60).c_str());
    std::printf("play the run again with: %s\n\n", Again(options).c_str());
    std::fflush(stdout);
}

int TSoak::Run() {
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool")) {
        std::printf("Xvfb or xdotool is not installed (packages xvfb and xdotool): the soak is skipped.\n");
        return 77;
    }
    std::printf("soak of the game on a virtual display for %g minutes with --seed %llu; again: %s\n", options.Minutes,
                static_cast<unsigned long long>(options.Seed), Again(options).c_str());
    std::fflush(stdout);
    if (!display.Running() || !x.Open(display.Name)) {
        std::printf("the virtual display did not start\n");
        return 1;
    }
    // A link or the help page the game opens is noted, not shown in a browser.
    const std::string opened = tools.Path + "opened.txt";
    {
        std::ofstream stub(tools.Path + "xdg-open");
        stub << "#!/bin/sh\necho \"$*\" >> '" << opened << "'\n";
    }
    std::filesystem::permissions(tools.Path + "xdg-open", std::filesystem::perms::owner_all);
    setenv("PATH", (tools.Path + ":" + getenv("PATH")).c_str(), 1);
    const char* other = getenv("KESTRANE_GAME");
    game = std::make_unique<TGameRun>(other ? other : "");

    const double end = options.Minutes * 60;
    while (Now() < end && !stopAsked && (failures == 0 || options.KeepGoing)) {
        if (!StartSession()) break;
        while (Now() < end && !stopAsked && OneInput()) {
        }
        if (!ended) EndSession();
    }

    std::printf("\nsoak: seed %llu, %.1f minutes, %d game starts, %ld inputs:",
                static_cast<unsigned long long>(options.Seed), Now() / 60, session, inputs);
    for (const auto& [kind, count] : kinds) std::printf(" %ld %s,", count, kind.c_str());
    std::printf(" of which %d on New, %d on Continue, %d rests; digest of the inputs %016llx\n", newGames, continues,
                rests, static_cast<unsigned long long>(digest));
    std::printf("actions: %d shown, %d closed with the game still running; aimed at:", actionsShown, actionsClosed);
    for (const auto& [what, count] : aims) std::printf(" %s %ld,", what.c_str(), count);
    std::printf("\nactions by caption:");
    for (const auto& [what, count] : actionKinds) std::printf(" %s %ld,", what.c_str(), count);
    std::printf("\n");
    std::printf("inputs by window:");
    for (const auto& [name, count] : windows) std::printf(" %s %ld,", name.c_str(), count);
    std::printf("\nends asked for by an input or a quit request: %d; slowest answer to a ping: %.1f s (%.1f s of the "
                "game's own time)\n",
                expectedEnds, slowestAnswer, mostCredit);
    std::ifstream links(opened);
    int linkCount = 0;
    for (std::string line; std::getline(links, line);) ++linkCount;
    if (linkCount) std::printf("links and pages the game opened: %d\n", linkCount);
    if (!errorLines.empty()) {
        std::printf("what the game wrote on its standard error (lines, times):\n");
        for (const auto& [line, count] : errorLines) std::printf("  %4d  %s\n", count, line.c_str());
    }
    std::printf("%s: %d failure%s\n", failures ? "FAILED" : "passed", failures, failures == 1 ? "" : "s");
    if (failures) std::printf("play the run again with: %s\n", Again(options).c_str());
    return failures ? 1 : 0;
}

bool ParseOptions(int argc, char** argv, TOptions& o) {
    o.Seed = std::random_device()() % 1000000 + 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc)
            o.Seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--minutes" && i + 1 < argc)
            o.Minutes = std::atof(argv[++i]);
        else if (a == "--keep-going")
            o.KeepGoing = true;
        else
            return false;
    }
    return o.Minutes > 0;
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: kestrane_soak [--seed N] [--minutes M] [--keep-going]\n");
        return 2;
    }
    // The soak's own stall (an X server that no longer answers it) ends it rather than the CI's limit.
    static char stalled[160];
    std::snprintf(stalled, sizeof stalled, "\nSOAK FAILURE: the soak itself stalled (seed %llu)\n",
                  static_cast<unsigned long long>(options.Seed));
    std::signal(SIGALRM, [](int) {
        ssize_t ignored = write(1, stalled, strlen(stalled));
        (void)ignored;
        _exit(1);
    });
    alarm(static_cast<unsigned>(options.Minutes * 60 + 900));
    // An xdotool that ended is started again rather than ending the soak.
    std::signal(SIGPIPE, SIG_IGN);
    for (int signal : {SIGTERM, SIGINT}) std::signal(signal, [](int) { stopAsked = 1; });
    TSoak soak(options);
    return soak.Run();
}
