// The game on a display reached through a slow link, as over ssh -X: a rest and a turn of a theft, timed from the
// click to the new day or the narrative's next line painted on the screen, and the bytes the game sent the
// display for it, over a relay of our own that holds the
// link to a rate and a delay (by default 20 Mbit/s and 20 ms each way), once as it is and once compressed as
// ssh -C compresses (zlib, flushed after each piece), beside the same rests over the relay without limits.
// Run with Xvfb and xdotool installed (no display needed):
//   build/release/game/bench_remote [rests] [Mbit/s] [ms]     (KESTRANE_GAME=<executable>: another build of the game)
// The game runs from a program folder of its own made beside the one this program was built in.
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "bench/remote/Screen.h"
#include "platform/core/System.h"
#include "rules/GameFolders.h"
#include "rules/Utilities.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

extern char** environ;

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// What went over the link, summed over the game's connections: from the game to the display (its pictures and
// requests) and back, as the game wrote it and as it went on the wire.
struct TCounters {
    std::atomic<uint64_t> toDisplay{0}, toDisplayWire{0}, toGame{0}, toGameWire{0};
    std::atomic<uint64_t> toGamePieces{0}; // the display's answers and events, a read each
};

struct TLink {
    double bytesPerMs = 0; // 0: no limit
    double delayMs = 0;
    bool compress = false;
};

// One direction of a connection: what was read, due at the far end once the link has carried it.
struct TDirection {
    int from = -1, to = -1;
    z_stream z{};
    bool zReady = false;
    double linkFree = 0; // when the link has sent all it was given
    struct TPiece {
        double due;
        std::string bytes;
    };
    std::deque<TPiece> pending;
    std::atomic<uint64_t>* raw = nullptr;
    std::atomic<uint64_t>* wire = nullptr;
};

// Relays one connection until either side closes, holding each direction to the link.
void Relay(int client, int server, const TLink& link, TCounters* counters) {
    TDirection up, down;
    up.from = client, up.to = server, up.raw = &counters->toDisplay, up.wire = &counters->toDisplayWire;
    down.from = server, down.to = client, down.raw = &counters->toGame, down.wire = &counters->toGameWire;
    for (TDirection* d : {&up, &down})
        if (link.compress) d->zReady = deflateInit(&d->z, 6) == Z_OK;
    std::vector<unsigned char> buffer(1 << 16), packed(1 << 17);
    for (;;) {
        double next = -1;
        const double now = NowMs();
        for (TDirection* d : {&up, &down}) {
            while (!d->pending.empty() && d->pending.front().due <= now) {
                const std::string& b = d->pending.front().bytes;
                for (size_t done = 0; done < b.size();) {
                    const ssize_t w = write(d->to, b.data() + done, b.size() - done);
                    if (w <= 0) return;
                    done += static_cast<size_t>(w);
                }
                d->pending.pop_front();
            }
            if (!d->pending.empty()) next = next < 0 ? d->pending.front().due : std::min(next, d->pending.front().due);
        }
        pollfd fds[2] = {{up.from, POLLIN, 0}, {down.from, POLLIN, 0}};
        const int wait = next < 0 ? 1000 : std::max(0, static_cast<int>(next - NowMs() + 0.999));
        if (poll(fds, 2, wait) < 0 && errno != EINTR) return;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            TDirection& d = i == 0 ? up : down;
            const ssize_t n = read(d.from, buffer.data(), buffer.size());
            if (n <= 0) return;
            size_t wire = static_cast<size_t>(n);
            if (d.zReady) {
                d.z.next_in = buffer.data();
                d.z.avail_in = static_cast<unsigned>(n);
                wire = 0;
                do {
                    d.z.next_out = packed.data();
                    d.z.avail_out = static_cast<unsigned>(packed.size());
                    deflate(&d.z, Z_PARTIAL_FLUSH);
                    wire += packed.size() - d.z.avail_out;
                } while (d.z.avail_out == 0);
            }
            *d.raw += static_cast<uint64_t>(n);
            if (&d == &down) ++counters->toGamePieces;
            *d.wire += wire;
            const double at = NowMs();
            const double start = std::max(at, d.linkFree);
            d.linkFree = start + (link.bytesPerMs > 0 ? static_cast<double>(wire) / link.bytesPerMs : 0);
            d.pending.push_back({d.linkFree + link.delayMs, std::string(reinterpret_cast<char*>(buffer.data()), n)});
        }
    }
}

// Maps the counters kept in a file, shared by the relay and the measure.
TCounters* MapCounters(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || ftruncate(fd, sizeof(TCounters)) != 0) return nullptr;
    void* at = mmap(nullptr, sizeof(TCounters), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return at == MAP_FAILED ? nullptr : static_cast<TCounters*>(at);
}

// The relay itself, started again as a program named ssh: the X server counts a client of that name as remote,
// as it does a display forwarded by ssh, and refuses it shared memory, so the game's pictures go over the link.
// Arguments: the socket to listen on, the display's socket, bytes a millisecond, delay, compress, counters file.
int RunRelay(char** argv) {
    TLink link{std::atof(argv[4]), std::atof(argv[5]), std::atoi(argv[6]) != 0};
    TCounters* counters = MapCounters(argv[7]);
    sockaddr_un listenAt{}, target{};
    listenAt.sun_family = target.sun_family = AF_UNIX;
    std::snprintf(listenAt.sun_path, sizeof(listenAt.sun_path), "%s", argv[2]);
    std::snprintf(target.sun_path, sizeof(target.sun_path), "%s", argv[3]);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    if (!counters || listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&listenAt), sizeof(listenAt)) != 0 ||
        listen(listener, 16) != 0)
        return 1;
    std::signal(SIGCHLD, SIG_IGN);
    for (;;) {
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        if (fork() == 0) {
            close(listener);
            const int server = socket(AF_UNIX, SOCK_STREAM, 0);
            if (server >= 0 && connect(server, reinterpret_cast<sockaddr*>(&target), sizeof(target)) == 0)
                Relay(client, server, link, counters);
            _exit(0);
        }
        close(client);
    }
}

// A display of its own whose connections the relay carries to the real display's.
struct TRelay {
    pid_t pid = -1;
    std::string name, socketPath, lockPath, countersPath;
    TCounters* counters = nullptr;

    bool Start(const std::string& real, const TLink& link) {
        for (int n = 500; n < 600 && name.empty(); ++n) {
            char at[64], held[64], display[16];
            std::snprintf(at, sizeof(at), "/tmp/.X11-unix/X%d", n);
            std::snprintf(held, sizeof(held), "/tmp/.X%d-lock", n);
            std::snprintf(display, sizeof(display), ":%d", n);
            if (std::filesystem::exists(at)) continue;
            const int fd = open(held, O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (fd < 0) continue;
            close(fd);
            lockPath = held, socketPath = at, name = display;
        }
        if (name.empty()) return false;
        countersPath = lockPath + ".counters";
        counters = MapCounters(countersPath);
        if (!counters) return false;
        new (counters) TCounters();
        const std::string self = std::filesystem::canonical("/proc/self/exe").string();
        std::string target = "/tmp/.X11-unix/X";
        target.append(real, 1, std::string::npos);
        char rate[32], delay[32];
        std::snprintf(rate, sizeof(rate), "%f", link.bytesPerMs);
        std::snprintf(delay, sizeof(delay), "%f", link.delayMs);
        std::vector<std::string> args = {
            "ssh", "--relay", socketPath, target, rate, delay, link.compress ? "1" : "0", countersPath};
        std::vector<char*> a;
        for (std::string& v : args) a.push_back(v.data());
        a.push_back(nullptr);
        if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, a.data(), environ) != 0) pid = -1;
        for (int tries = 0; pid > 0 && tries < 100 && !std::filesystem::exists(socketPath); ++tries) SleepMs(50);
        return pid > 0 && std::filesystem::exists(socketPath);
    }

    ~TRelay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (!socketPath.empty()) unlink(socketPath.c_str());
        if (!lockPath.empty()) unlink(lockPath.c_str());
        if (!countersPath.empty()) unlink(countersPath.c_str());
    }
};

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char b[512];
        size_t n;
        while ((n = fread(b, 1, sizeof(b), p)) > 0) out.append(b, n);
        pclose(p);
    }
    return out;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& dir) {
    std::vector<char*> a, e;
    std::vector<std::string> args = argv, envs = env;
    for (std::string& s : args) a.push_back(s.data());
    a.push_back(nullptr);
    for (std::string& s : envs) e.push_back(s.data());
    e.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct TPlace {
    int x = 0, y = 0, w = 0, h = 0;
};

// A shown window of the game of that size, as the real display has it.
bool WaitForWindow(const std::string& display, pid_t game, int w, int h, TPlace& place, int timeoutMs = 60000) {
    for (double start = NowMs(); NowMs() - start < timeoutMs; SleepMs(100)) {
        std::istringstream ids(Run("DISPLAY=" + display + " xdotool search --all --onlyvisible --pid " +
                                   std::to_string(game) + " '' 2>/dev/null"));
        for (std::string id; ids >> id;) {
            std::istringstream g(
                Run("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + id + " 2>/dev/null"));
            TPlace p;
            for (std::string line; std::getline(g, line);) {
                if (line.rfind("X=", 0) == 0) p.x = std::atoi(line.c_str() + 2);
                if (line.rfind("Y=", 0) == 0) p.y = std::atoi(line.c_str() + 2);
                if (line.rfind("WIDTH=", 0) == 0) p.w = std::atoi(line.c_str() + 6);
                if (line.rfind("HEIGHT=", 0) == 0) p.h = std::atoi(line.c_str() + 7);
            }
            if (p.w == w && p.h == h) {
                place = p;
                return true;
            }
        }
    }
    return false;
}

void Click(const std::string& display, int x, int y) {
    Run("DISPLAY=" + display + " xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
        " sleep 0.2 click 1");
}

// Waits until the link has carried nothing for `quietMs`.
void WaitQuiet(const TCounters* c, int quietMs, int mostMs = 20000) {
    uint64_t last = c->toDisplay + c->toGame;
    double since = NowMs(), start = since;
    while (NowMs() - since < quietMs && NowMs() - start < mostMs) {
        SleepMs(20);
        const uint64_t now = c->toDisplay + c->toGame;
        if (now != last) last = now, since = NowMs();
    }
}

struct TFigures {
    std::vector<double> ms, bytes, wire, answers;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Where the start city's car park with a car in it stands on the main window, from a game's autosave; false
// when it has none.
bool CarParkPin(const std::string& autosave, int& x, int& y) {
    UseGameFolders(GetExeFolder());
    LoadUserData(GetUserDataFileName());
    bool found = false;
    if (LoadGame(autosave) == GLoadResult::Loaded)
        for (int32_t i = 0; i < GroupCount && !found; ++i) {
            const GGroup* g = Groups[i];
            if (g->Kind != GroupCarPark || g->City != static_cast<uint32_t>(CurrentCity) || g->Hidden) continue;
            for (int32_t c = 0; c < CarCount && !found; ++c)
                if (Cars[c]->GroupId == g->Id) {
                    // The pin of cell (x, y) in the map frame at (207, 76): a 32-pixel square from (16 x + 3, 16 y +
                    // 3).
                    x = 207 + 16 * g->PinX + 3 + 16, y = 76 + 16 * g->PinY + 3 + 16;
                    found = true;
                }
        }
    FreeWorld();
    ClearWorld();
    return found;
}

// One run over a relay with the link's limits: a new game whose start city has a car park with a car in it,
// continued, then `rests` rests, each timed from the click to the new day painted, then a theft of a parked car
// and up to `rests` of its turns, each from the click on OK to the narrative's next line painted; with the bytes
// sent to the display until the link is quiet again.
bool Measure(const std::string& folder, const TLink& link, int rests, TFigures& restFigures, TFigures& turnFigures) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) all.push_back(*e);
    const pid_t xvfb = Spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, all, "");
    close(fds[1]);
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (number.empty()) return false;
    const std::string real = ":" + number;
    bool ok = false;
    {
        TRelay relay;
        TScreenReader* screen = OpenScreen(real);
        if (screen && relay.Start(real, link)) {
            // The program folder: the game linked beside its pictures, sounds, music, help and user data.
            namespace fs = std::filesystem;
            char tmpl[] = "/tmp/kestrane-remote-XXXXXX";
            const std::string home = mkdtemp(tmpl) ? tmpl : "/tmp";
            std::error_code ec;
            // KESTRANE_GAME: another build of the game, measured the same way.
            const char* other = std::getenv("KESTRANE_GAME");
            const std::string executable = other ? other : folder + "kestrane";
            fs::create_hard_link(executable, home + "/kestrane", ec);
            if (ec) fs::copy_file(executable, home + "/kestrane", ec);
            for (const char* sub : {"Images", "Sounds", "Music", "Help"})
                fs::create_directory_symlink(folder + sub, home + "/" + sub, ec);
            fs::copy(folder + "UserData", home + "/UserData", fs::copy_options::recursive, ec);
            fs::create_directories(home + "/Save", ec);
            fs::create_directories(home + "/config", ec);
            std::vector<std::string> env;
            for (char** e = environ; *e; ++e) {
                const std::string v = *e;
                if (v.rfind("DISPLAY=", 0) && v.rfind("XDG_CONFIG_HOME=", 0) && v.rfind("SDL_AUDIODRIVER=", 0) &&
                    v.rfind("KESTRANE_SCALE=", 0) && v.rfind("GDK_SCALE=", 0))
                    env.push_back(v);
            }
            env.push_back("DISPLAY=" + relay.name);
            env.push_back("XDG_CONFIG_HOME=" + home + "/config");
            env.push_back("SDL_AUDIODRIVER=dummy");
            const auto stop = [](pid_t game) {
                if (game <= 0) return;
                kill(game, SIGTERM);
                for (int tries = 0; tries < 300 && waitpid(game, nullptr, WNOHANG) == 0; ++tries) SleepMs(100);
                kill(game, SIGKILL);
                waitpid(game, nullptr, 0);
            };
            // The time and the bytes from an input to a change of a rectangle of the screen.
            const auto timed = [&](int x, int y, int w, int h, int clickX, int clickY, TFigures& out) {
                WaitQuiet(relay.counters, 500);
                const std::vector<unsigned long> before = GrabScreen(screen, x, y, w, h);
                const uint64_t sent = relay.counters->toDisplay, wire = relay.counters->toDisplayWire,
                               answers = relay.counters->toGamePieces;
                const double start = NowMs();
                ClickOnScreen(screen, clickX, clickY);
                double painted = -1;
                while (painted < 0 && NowMs() - start < 20000) {
                    if (GrabScreen(screen, x, y, w, h) != before) painted = NowMs() - start;
                    SleepMs(2);
                }
                WaitQuiet(relay.counters, 500);
                if (painted < 0) return false;
                out.ms.push_back(painted);
                out.bytes.push_back(static_cast<double>(relay.counters->toDisplay - sent));
                out.wire.push_back(static_cast<double>(relay.counters->toDisplayWire - wire));
                out.answers.push_back(static_cast<double>(relay.counters->toGamePieces - answers));
                return true;
            };
            const auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
            int pinX = 0, pinY = 0;
            for (int tries = 0; tries < 8 && pinX == 0; ++tries) {
                const pid_t game = Spawn({home + "/kestrane"}, env, home);
                TPlace welcome, newGame, main;
                bool started = false;
                if (game > 0 && WaitForWindow(real, game, 405, 239, welcome)) {
                    SleepMs(1000);
                    Click(real, welcome.x + 228 + 50, welcome.y + 61 + 13);
                    if (WaitForWindow(real, game, 323, 513, newGame)) {
                        SleepMs(1000);
                        Click(real, newGame.x + 64 + 50, newGame.y + 482 + 13);
                        started = WaitForWindow(real, game, 682, 555, main);
                    }
                }
                stop(game);
                if (!started) break;
                CarParkPin(home + "/Save/autosave.sav", pinX, pinY);
            }
            const pid_t game = pinX ? Spawn({home + "/kestrane"}, env, home) : -1;
            TPlace welcome, main, action;
            if (game > 0 && WaitForWindow(real, game, 405, 239, welcome)) {
                SleepMs(1000);
                Click(real, welcome.x + 228 + 50, welcome.y + 117 + 13); // Continue
                ok = WaitForWindow(real, game, 682, 555, main);
            }
            for (int i = 0; ok && i < rests; ++i) {
                Run("DISPLAY=" + real + " xdotool mousemove " + at(main.x + 534 + 17, main.y + 438 + 13));
                if (!timed(main.x + 214, main.y + 30, 150, 18, main.x + 534 + 17, main.y + 438 + 13, restFigures))
                    std::fprintf(stderr, "rest %d showed no new day\n", i + 1);
            }
            bool acting = false;
            for (int tries = 0; ok && tries < 3 && !acting; ++tries) {
                Click(real, main.x + pinX, main.y + pinY);
                SleepMs(500);
                Click(real, main.x + 571 + 19, main.y + 76 + 19);
                SleepMs(500);
                Click(real, main.x + 5 + 4 + 50, main.y + 39 + 233 + 13);
                acting = WaitForWindow(real, game, 758, 533, action, 20000);
            }
            if (!acting && ok) std::fprintf(stderr, "no action screen\n");
            for (int i = 0; acting && i < rests; ++i) {
                Run("DISPLAY=" + real + " xdotool mousemove " + at(action.x + 646 + 54, action.y + 475 + 20));
                if (!timed(action.x + 210, action.y + 140, 420, 250, action.x + 646 + 54, action.y + 475 + 20,
                           turnFigures))
                    break;
            }
            stop(game);
            fs::remove_all(home, ec);
        }
        CloseScreen(screen);
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return ok && !restFigures.ms.empty();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 8 && std::strcmp(argv[1], "--relay") == 0) return RunRelay(argv);
    const int rests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const double mbit = argc > 2 ? std::atof(argv[2]) : 20, delay = argc > 3 ? std::atof(argv[3]) : 20;
    std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
    std::signal(SIGPIPE, SIG_IGN);
    struct TRow {
        const char* name;
        TLink link;
    };
    const double bytesPerMs = mbit * 1e6 / 8 / 1000;
    const TRow rows[] = {
        {"no limit (baseline)", {0, 0, false}},
        {"limited", {bytesPerMs, delay, false}},
        {"limited, compressed (ssh -C)", {bytesPerMs, delay, true}},
    };
    std::printf("a rest and an action's turn over a relay of %.0f Mbit/s and %.0f ms each way; medians of %d of each\n",
                mbit, delay, rests);
    const auto print = [](const char* what, const TFigures& f) {
        if (f.ms.empty()) {
            std::printf("  %-12s: none\n", what);
            return;
        }
        std::printf("  %-12s: painted after %5.0f ms (%.0f-%.0f); %8.0f bytes sent, %8.0f on the wire; %.0f pieces "
                    "back from the display\n",
                    what, Median(f.ms), *std::min_element(f.ms.begin(), f.ms.end()),
                    *std::max_element(f.ms.begin(), f.ms.end()), Median(f.bytes), Median(f.wire), Median(f.answers));
    };
    for (const TRow& row : rows) {
        TFigures rest, turn;
        const bool played = Measure(folder, row.link, rests, rest, turn);
        std::printf("%s%s\n", row.name, played ? "" : ": the game did not play through");
        print("a rest", rest);
        print("a turn", turn);
        std::fflush(stdout);
    }
    return 0;
}
