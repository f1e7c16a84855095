/*
 * Runs the built game as a child process on an X display and drives it from outside through
 * xdotool. The display, relay and window manager types each start a helper in the constructor,
 * wait for a sign that it is ready, and end and reap it in the destructor. A display's Name goes
 * to TGameRun::Start, whose Spawn builds the environment and the command line. The window methods
 * then poll xdotool's output, and clicks and grabs use the screen coordinates they return. In all
 * these types a positive pid means a child still to be reaped, so code that reaps one early sets
 * it back to -1.
 */
#include "DesktopGame.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/Graphics.h"
#include "platform/core/System.h"
#include "support/Driver.h"

extern char** environ;

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The output of a shell command.
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

} // namespace

// The name goes into the shell command unquoted, so it has to be a plain program name.
bool HaveProgram(const char* name) {
    return std::system(("command -v " + std::string(name) + " > /dev/null 2>&1").c_str()) == 0;
}

TVirtualDisplay::TVirtualDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    // The write end of the pipe stays open across the spawn under the same number, so the server
    // can be told that number as text.
    std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Our own copy of the write end has to go before reading: with it open, a server that died
    // without writing would leave the read below waiting for ever instead of meeting the end of
    // the pipe.
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    // Read byte by byte up to the line end: "99\n" becomes the Name ":99". If the pipe ends with
    // nothing read, Name stays empty and Running is false.
    char c;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) Name = ":" + number;
}

TVirtualDisplay::~TVirtualDisplay() { Stop(); }

TSshForwardedDisplay::TSshForwardedDisplay(const std::string& real) {
#ifdef KESTRANE_SSH_STANDIN
    // A display number no server has taken, kept from the next one with the lock file X servers leave.
    for (int n = 400; n < 500 && lock.empty(); ++n) {
        const std::string at = "/tmp/.X11-unix/X" + std::to_string(n), held = "/tmp/.X" + std::to_string(n) + "-lock";
        if (std::filesystem::exists(at)) continue;
        // O_EXCL makes taking the number one atomic step: of two processes trying the same one,
        // the loser gets an error and goes on to the next.
        const int fd = open(held.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
        if (fd < 0) continue;
        char text[16];
        // Ten columns and a line end make the 11 bytes written below: pid 1234 is six spaces, four
        // digits and the newline.
        std::snprintf(text, sizeof(text), "%10d\n", static_cast<int>(getpid()));
        if (write(fd, text, 11) != 11) {
        } // the number only tells other servers who holds it
        close(fd);
        // A filled lock ends the loop, and the destructor removes both paths by these members.
        lock = held, socket = at, Name = ":" + std::to_string(n);
    }
    if (Name.empty()) return;
    // The leading colon is cut off: ":99" leads to the socket X99.
    const std::string target = "/tmp/.X11-unix/X" + real.substr(1);
    const char* argv[] = {KESTRANE_SSH_STANDIN, socket.c_str(), target.c_str(), nullptr};
    if (posix_spawn(&pid, KESTRANE_SSH_STANDIN, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
    // Up to 100 tries of 50 ms, so about five seconds, for the relay to make its socket.
    for (int tries = 0; pid > 0 && tries < 100 && !std::filesystem::exists(socket); ++tries) usleep(50 * 1000);
    if (!std::filesystem::exists(socket)) Name.clear();
#else
    (void)real;
#endif
}

TSshForwardedDisplay::~TSshForwardedDisplay() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    if (!socket.empty()) unlink(socket.c_str());
    if (!lock.empty()) unlink(lock.c_str());
}

TWindowManager::TWindowManager(const std::string& display) {
    const std::string on = "DISPLAY=" + display;
    std::vector<char*> envp;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
    env.push_back(on);
    // Pointers are taken only once env is complete, since a later push_back could move the strings
    // and leave them dangling.
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    const char* argv[] = {"openbox", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, "openbox", &actions, nullptr, const_cast<char**>(argv), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Running once it has said so on the display's root window.
    for (int tries = 0; pid > 0 && tries < 100; ++tries) {
        if (WindowManagerRunning(display)) break;
        SleepMs(100);
    }
}

TWindowManager::~TWindowManager() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

void TVirtualDisplay::BeginStop() {
    // The pid is kept, so Stop can still wait for the server. Until it is reaped the system gives
    // its number to no other process, so the second SIGTERM from Stop cannot hit a stranger.
    if (pid > 0) kill(pid, SIGTERM);
}

void TVirtualDisplay::Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // A second Stop, such as the destructor's after a test's own, then does nothing.
    pid = -1;
}

TGameRun::TGameRun(const std::string& exe, bool installed) {
    namespace fs = std::filesystem;
    std::string built = GetExeFolder();
    std::string source = exe.empty() ? built + "kestrane" : exe;
    if (installed) {
        executable = source;
        return;
    }
    // The game finds its folder through its own executable, so the program folder holds the executable
    // itself (a hard link, or a copy), and the game's folders beside it.
    executable = Program.Path + "kestrane";
    std::error_code ec;
    fs::create_hard_link(source, executable, ec);
    // A hard link cannot cross file systems; the copy serves when the two folders lie on different
    // ones.
    if (ec) fs::copy_file(source, executable, ec);
    for (const char* sub : {"Images", "Sounds", "Music", "Help"})
        fs::create_directory_symlink(built + sub, Program.Path + sub, ec);
    // The user-data editor writes its folder: the run edits a copy of its own.
    fs::copy(built + "UserData", Program.Path + "UserData", fs::copy_options::recursive, ec);
    fs::create_directory(Program.Path + "Save", ec);
}

TGameRun::~TGameRun() {
    if (pid > 0) {
        // SIGKILL cannot be caught, so the wait ends. The body runs before the folder members are
        // destroyed, so the game is gone by then.
        kill(pid, SIGKILL);
        waitpid(pid, &Status, 0);
    }
}

bool TGameRun::Start(const std::string& on, bool silentSound) {
    display = on;
    this->silentSound = silentSound;
    // This replaces pid, so an earlier run has to be reaped first. The error file is emptied at
    // each start, and StandardError tells of the last run only.
    pid = Spawn(Settings.Path + "stderr.txt");
    return pid > 0;
}

pid_t TGameRun::StartAnotherCopy(const std::string& errorFile) const { return Spawn(errorFile); }

// Hands the pid back without storing it, so a second copy leaves the run's own pid and Status
// alone.
pid_t TGameRun::Spawn(const std::string& errorFile) const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        for (const char* drop : {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_CONFIG_HOME=", "KESTRANE_HEADLESS=",
                                 "SDL_AUDIODRIVER=", "XAUTHORITY=", "LSAN_OPTIONS=", "KESTRANE_SCALE=", "GDK_SCALE="})
            if (v.rfind(drop, 0) == 0) v.clear();
        for (const std::string& own : Environment)
            if (v.rfind(own.substr(0, own.find('=') + 1), 0) == 0) v.clear();
        if (!v.empty()) env.push_back(v);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("XDG_CONFIG_HOME=" + Settings.Path);
    if (silentSound) env.push_back("SDL_AUDIODRIVER=dummy");
    for (const std::string& more : Environment) env.push_back(more);
#ifdef KESTRANE_SDL_LEAKS
    env.push_back(std::string("LSAN_OPTIONS=suppressions=") + KESTRANE_SDL_LEAKS);
#endif
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added, so a relative errorFile is opened from inside
    // the working folder.
    posix_spawn_file_actions_addchdir_np(&actions, Work.Path.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words = Launcher;
    words.push_back(executable);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t started = -1;
    // The first word is the launcher's when there is one, else the executable. The call returns
    // its error instead of setting errno, hence the test of rc.
    int rc = posix_spawnp(&started, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? started : -1;
}

bool TGameRun::Ended() {
    // With WNOHANG waitpid gives 0 while the game runs. Once reaped, its number may be used again,
    // so it is forgotten here while Status stays readable.
    if (pid > 0 && waitpid(pid, &Status, WNOHANG) == pid) pid = -1;
    return pid <= 0;
}

bool TGameRun::WaitForExit(int timeoutMs) {
    for (int waited = 0; pid > 0; waited += 50) {
        pid_t r = waitpid(pid, &Status, WNOHANG);
        if (r == pid) {
            pid = -1;
            return true;
        }
        // Checked after the poll, so even a timeout of 0 looks once. A game already reaped skips
        // the loop and counts as ended.
        if (waited >= timeoutMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &Status, 0);
            pid = -1;
            return false;
        }
        SleepMs(50);
    }
    return pid <= 0;
}

std::string TGameRun::StandardError() const {
    std::ifstream in(Settings.Path + "stderr.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TGameRun::Xdo(const std::string& arguments) const {
    // The arguments are shell text, so callers quote them themselves. Errors are dropped, and a
    // failed command looks like one that printed nothing.
    return Run("DISPLAY=" + display + " xdotool " + arguments + " 2>/dev/null");
}

bool TGameRun::PlaceOf(unsigned long id, TWindowPlace& place) const {
    std::string out = Xdo("getwindowgeometry --shell " + std::to_string(id));
    TWindowPlace p;
    p.id = id;
    int found = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("X=", 0) == 0) p.x = atoi(line.c_str() + 2), ++found;
        if (line.rfind("Y=", 0) == 0) p.y = atoi(line.c_str() + 2), ++found;
        if (line.rfind("WIDTH=", 0) == 0) p.w = atoi(line.c_str() + 6), ++found;
        if (line.rfind("HEIGHT=", 0) == 0) p.h = atoi(line.c_str() + 7), ++found;
    }
    // All four values or none: a window that vanished since the search leaves the caller's place
    // as it was.
    if (found != 4) return false;
    place = p;
    return true;
}

bool TGameRun::WaitForWindow(int w, int h, TWindowPlace& place, int timeoutMs) const {
    // At Scale 2 the 405 x 239 welcome window is looked for as 810 x 478.
    w *= Scale, h *= Scale;
    // Only the sleeps are counted, not the time xdotool takes, so the real wait can be longer than
    // timeoutMs.
    for (int waited = 0; waited < timeoutMs && pid > 0; waited += 100) {
        std::istringstream ids(Xdo("search --all --onlyvisible --pid " + std::to_string(pid) + " ''"));
        for (unsigned long id; ids >> id;) {
            TWindowPlace p;
            if (PlaceOf(id, p) && p.w == w && p.h == h) {
                place = p;
                // Its first picture is shown once the game waits again.
                SleepMs(300);
                return true;
            }
        }
        SleepMs(100);
    }
    return false;
}

bool TGameRun::WaitForNoWindow(int w, int h, int timeoutMs) const {
    w *= Scale, h *= Scale;
    for (int waited = 0; waited < timeoutMs && pid > 0; waited += 100) {
        bool found = false;
        std::istringstream ids(Xdo("search --all --onlyvisible --pid " + std::to_string(pid) + " ''"));
        for (unsigned long id; !found && ids >> id;) {
            TWindowPlace p;
            // A window that closes between the search and this query has no place and counts as
            // gone.
            found = PlaceOf(id, p) && p.w == w && p.h == h;
        }
        if (!found) return true;
        SleepMs(100);
    }
    return false;
}

void TGameRun::Click(int x, int y) const {
    Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.1 click 1");
}

std::vector<unsigned> TGameRun::Grab(int x, int y, int w, int h) const { return GrabScreen(display, x, y, w, h); }

bool TGameRun::SavePng(const std::string& path, int x, int y, int w, int h) const {
    std::vector<unsigned> pixels = Grab(x, y, w, h);
    // A failed grab is empty and fails this test, so the loops below can index every pixel.
    if (pixels.size() != static_cast<size_t>(w) * h) return false;
    TBitmap shot;
    shot.SetSize(w, h);
    shot.SetPixelFormat(pf32bit);
    for (int j = 0; j < h; ++j) {
        uint8_t* row = shot.ScanLine(j);
        for (int i = 0; i < w; ++i) {
            unsigned p = pixels[static_cast<size_t>(j) * w + i];
            // The bytes go in as blue, green, red: 0x112233 is stored as 33 22 11, then FF for
            // opaque.
            row[4 * i] = p & 0xFF, row[4 * i + 1] = (p >> 8) & 0xFF, row[4 * i + 2] = (p >> 16) & 0xFF;
            row[4 * i + 3] = 0xFF;
        }
    }
    return TDriver::SavePng(shot, path);
}

bool TGameRun::StartNewGame(TWindowPlace& main) {
    TWindowPlace welcome, newGame;
    if (!WaitForWindow(405, 239, welcome)) return false;
    // The window's corner is already in screen pixels; only the offset inside it is scaled, 278
    // becoming 556 at Scale 2.
    Click(welcome.x + (228 + 50) * Scale, welcome.y + (61 + 13) * Scale); // New
    if (!WaitForWindow(323, 513, newGame)) return false;
    Click(newGame.x + (64 + 50) * Scale, newGame.y + (482 + 13) * Scale); // Start
    return WaitForWindow(682, 555, main);
}
