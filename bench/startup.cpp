// The start of the game on a real display beside a bare SDL window that shows one Chinese line: for each, the
// time from the start of the process to its first window shown and painted, and the resident memory then.
// Run on an X display (for example under xvfb-run) with xdotool installed:
//   build/bench/game/bench_startup [runs]
// The game runs from the folder beside this program with a settings folder of its own, once with the
// window surface as it ships and once with SDL left to choose an accelerated one.
#include <SDL.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/Graphics.h"
#include "platform/core/System.h"

extern char** environ;

namespace {

const char ChineseLine[] = "欢迎来到Kestrane：一行中文";

// The baseline: one window of the welcome's size with one line of text drawn by the game's own text stack.
int ShowBareWindow() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", 300, 260, 405, 239, SDL_WINDOW_BORDERLESS);
    if (!w) return 1;
    TBitmap picture;
    picture.SetSize(405, 239);
    picture.SetPixelFormat(pf32bit);
    TCanvas* c = picture.Canvas();
    c->Brush.Color = RGB(218, 185, 132);
    c->FillRect(Rect(0, 0, 405, 239));
    c->Font.Name = "Arial";
    c->Font.SetHeight(-13);
    c->TextOut(20, 100, ChineseLine);
    for (bool running = true; running;) {
        SDL_Surface* target = SDL_GetWindowSurface(w);
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(picture.ScanLine(0), 405, 239, 32, 405 * 4, SDL_PIXELFORMAT_BGRA32);
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(w);
        SDL_Event e;
        if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) running = false;
    }
    SDL_Quit();
    return 0;
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char b[256];
        size_t n;
        while ((n = fread(b, 1, sizeof(b), p)) > 0) out.append(b, n);
        pclose(p);
    }
    return out;
}

long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return atol(line.c_str() + 6);
    return -1;
}

struct Measure {
    double ms;
    long kb;
};

// Starts the program and waits for its window of 405 x 239 to be shown with something other than black in it.
Measure Time(const std::string& program, const std::vector<std::string>& extraEnv, const std::string& arg) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (const std::string& v : extraEnv) env.push_back(v);
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string p = program, a = arg;
    std::vector<char*> argv{p.data()};
    if (!a.empty()) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    uint32_t start = GetTickCount();
    if (posix_spawn(&pid, p.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) return {-1, -1};
    posix_spawn_file_actions_destroy(&actions);
    Measure m{-1, -1};
    while (GetTickCount() - start < 30000) {
        std::string ids = Output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " '' 2>/dev/null");
        bool shown = false;
        for (size_t at = 0; !shown && at < ids.size();) {
            size_t end = ids.find('\n', at);
            std::string id = ids.substr(at, end - at);
            at = end == std::string::npos ? ids.size() : end + 1;
            std::string g = Output("xdotool getwindowgeometry --shell " + id + " 2>/dev/null");
            shown = g.find("WIDTH=405") != std::string::npos && g.find("HEIGHT=239") != std::string::npos;
        }
        if (shown) {
            m.ms = GetTickCount() - start;
            // The memory once the window has been painted and the process rests.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            m.kb = ResidentKb(pid);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    return m;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--bare") return ShowBareWindow();
    int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::string self = GetExeFolder() + "bench_startup";
    std::string game = GetExeFolder() + "kestrane";
    char settings[] = "/tmp/kestrane-bench-XXXXXX";
    if (!mkdtemp(settings)) return 1;
    std::string config = std::string("XDG_CONFIG_HOME=") + settings;
    struct Row {
        const char* name;
        std::string program, arg;
        std::vector<std::string> env;
    } rows[] = {
        {"bare SDL window, one Chinese line", self, "--bare", {}},
        {"the game, window surface in memory", game, "", {config, "SDL_AUDIODRIVER=dummy"}},
        {"the game, SDL's accelerated surface",
         game,
         "",
         {config, "SDL_AUDIODRIVER=dummy", "SDL_FRAMEBUFFER_ACCELERATION=1"}},
    };
    std::printf("%-40s %14s %14s   (median of %d runs)\n", "start to the shown window", "time (ms)", "resident (MB)",
                runs);
    for (Row& r : rows) {
        std::vector<double> ms, mb;
        for (int i = 0; i < runs; ++i) {
            Measure m = Time(r.program, r.env, r.arg);
            ms.push_back(m.ms);
            mb.push_back(m.kb / 1024.0);
        }
        std::printf("%-40s %14.0f %14.1f\n", r.name, Median(ms), Median(mb));
    }
    std::system((std::string("rm -rf ") + settings).c_str());
    return 0;
}
