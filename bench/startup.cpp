// The start of the game on a real display beside a bare SDL2 + SDL_ttf window that shows one Chinese line in
// the face fontconfig finds for it, built here: for each, the time from the start of the process to its first
// window shown, and to that window painted, and the resident memory then, with the game's ratios to the bare
// window.
// Run on an X display (for example under xvfb-run) with xdotool installed:
//   build/bench/game/bench_startup [runs]
// The game runs from the folder beside this program with a settings folder of its own, once with the
// window surface as it ships and once with SDL left to choose an accelerated one.
#include <SDL.h>
#include <SDL_ttf.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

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

#include "platform/core/System.h"

extern char** environ;

namespace {

// UTF-16, so the line stays what it says whatever charset the narrow literals are compiled to.
const char16_t ChineseLine[] = u"欢迎来到Kestrane：一行中文";

// The baseline, built here on SDL2, SDL_ttf and fontconfig alone (none of the game's drawing): one window of
// the welcome's size, framebuffer acceleration off as the game has it, with one line of text in the face
// fontconfig finds for Chinese, as any program that shows Chinese on an unknown machine must find it.
int ShowBareWindow(const char* family) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0 || !FcInit()) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", 300, 260, 405, 239, SDL_WINDOW_BORDERLESS);
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!w || !want) return 1;
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    FcPattern* found = FcFontMatch(nullptr, want, &result);
    FcChar8* file = nullptr;
    int index = 0;
    if (!found || FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch) return 1;
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    TTF_Font* font = TTF_OpenFontIndex(reinterpret_cast<const char*>(file), 13, index);
    FcPatternDestroy(found);
    FcPatternDestroy(want);
    if (!font) return 1;
    SDL_Surface* line =
        TTF_RenderUNICODE_Blended(font, reinterpret_cast<const Uint16*>(ChineseLine), SDL_Color{0, 0, 0, 255});
    for (bool running = true; running;) {
        SDL_Surface* target = SDL_GetWindowSurface(w);
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 218, 185, 132));
        SDL_Rect at{20, 100, 0, 0};
        if (line) SDL_BlitSurface(line, nullptr, target, &at);
        SDL_UpdateWindowSurface(w);
        SDL_Event e;
        if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) running = false;
    }
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    TTF_Quit();
    FcFini();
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
    double shownMs;
    double ms; // painted
    long kb;
};

// Xlib, opened at run time: the bare window's process is this program too, and a library it linked would be
// loaded and relocated in its start as well.
class WindowPixels {
public:
    WindowPixels() {
        lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(lib, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(lib, "XCloseDisplay"));
        getImage = reinterpret_cast<decltype(getImage)>(dlsym(lib, "XGetImage"));
        auto onError = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(lib, "XSetErrorHandler"));
        if (!openDisplay || !closeDisplay || !getImage || !onError) return;
        // A window that goes away while it is read is an error to ignore, not a reason to end.
        onError([](Display*, XErrorEvent*) { return 0; });
        display = openDisplay(nullptr);
    }
    ~WindowPixels() {
        if (display) closeDisplay(display);
        if (lib) dlclose(lib);
    }
    // Painted: of a grid of its pixels, most are neither black nor white, which is all a window shows on Xvfb
    // before its program has drawn into it (its empty contents, or the root's stipple behind it).
    bool Painted(unsigned long id, int w, int h) {
        if (!display) return true;
        XImage* image = getImage(display, id, 0, 0, w, h, AllPlanes, ZPixmap);
        if (!image) return false;
        int coloured = 0, samples = 0;
        for (int y = h / 16; y < h; y += h / 8)
            for (int x = w / 16; x < w; x += w / 8, ++samples) {
                unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
                if (p != 0 && p != 0xFFFFFF) ++coloured;
            }
        XDestroyImage(image);
        return coloured * 4 > samples * 3;
    }

private:
    void* lib = nullptr;
    Display* display = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
};

// Starts the program and waits for its window of 405 x 239 to be shown, then for it to be painted.
Measure TimeStart(WindowPixels& pixels, const std::string& program, const std::vector<std::string>& extraEnv,
                  std::vector<std::string> args) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (const std::string& v : extraEnv) env.push_back(v);
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string p = program;
    std::vector<char*> argv{p.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    uint32_t start = GetTickCount();
    if (posix_spawn(&pid, p.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) return {-1, -1, -1};
    posix_spawn_file_actions_destroy(&actions);
    Measure m{-1, -1, -1};
    unsigned long window = 0;
    while (GetTickCount() - start < 30000) {
        std::string ids = Output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " '' 2>/dev/null");
        for (size_t at = 0; window == 0 && at < ids.size();) {
            size_t end = ids.find('\n', at);
            std::string id = ids.substr(at, end - at);
            at = end == std::string::npos ? ids.size() : end + 1;
            std::string g = Output("xdotool getwindowgeometry --shell " + id + " 2>/dev/null");
            if (g.find("WIDTH=405") != std::string::npos && g.find("HEIGHT=239") != std::string::npos)
                window = std::strtoul(id.c_str(), nullptr, 10);
        }
        if (window != 0) {
            m.shownMs = GetTickCount() - start;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    while (window != 0 && GetTickCount() - start < 30000) {
        if (pixels.Painted(window, 405, 239)) {
            m.ms = GetTickCount() - start;
            // The memory once the window has been painted and the process rests.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            m.kb = ResidentKb(pid);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    return m;
}

struct Spread {
    double median = -1, min = -1, max = -1;
};

Spread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return {};
    return {v[v.size() / 2], v.front(), v.back()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--bare") return ShowBareWindow(argv[2]);
    int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::string self = GetExeFolder() + "bench_startup";
    std::string game = GetExeFolder() + "kestrane";
    std::string font = "WenQuanYi Zen Hei:lang=zh-cn";
    char settings[] = "/tmp/kestrane-bench-XXXXXX";
    if (!mkdtemp(settings)) return 1;
    std::string config = std::string("XDG_CONFIG_HOME=") + settings;
    struct Row {
        const char* name;
        std::string program;
        std::vector<std::string> args, env;
    } rows[] = {
        {"bare SDL2 + SDL_ttf + fontconfig, one line", self, {"--bare", font}, {}},
        {"the game, window surface in memory", game, {}, {config, "SDL_AUDIODRIVER=dummy"}},
        {"the game, SDL's accelerated surface",
         game,
         {},
         {config, "SDL_AUDIODRIVER=dummy", "SDL_FRAMEBUFFER_ACCELERATION=1"}},
    };
    std::printf("start to the shown window and to that window painted, median (min-max) of %d runs of each, "
                "taken in turn\n",
                runs);
    std::vector<double> shown[3], ms[3], mb[3];
    WindowPixels pixels;
    // The rows take turns, so a change in the machine's load reaches all of them alike.
    for (int i = 0; i < runs; ++i)
        for (int r = 0; r < 3; ++r) {
            Measure m = TimeStart(pixels, rows[r].program, rows[r].env, rows[r].args);
            shown[r].push_back(m.shownMs);
            ms[r].push_back(m.ms);
            mb[r].push_back(m.kb / 1024.0);
        }
    Spread shownTime[3], time[3], memory[3];
    for (int r = 0; r < 3; ++r) {
        shownTime[r] = SpreadOf(shown[r]);
        time[r] = SpreadOf(ms[r]);
        memory[r] = SpreadOf(mb[r]);
        std::printf("%-40s shown %5.0f ms (%.0f-%.0f) painted %5.0f ms (%.0f-%.0f) %6.1f MB (%.1f-%.1f)\n",
                    rows[r].name, shownTime[r].median, shownTime[r].min, shownTime[r].max, time[r].median, time[r].min,
                    time[r].max, memory[r].median, memory[r].min, memory[r].max);
    }
    if (shownTime[0].median > 0)
        std::printf("the game: %.2f x the bare window's start to its shown window\n",
                    shownTime[1].median / shownTime[0].median);
    if (time[0].median > 0 && memory[0].median > 0)
        std::printf("the game: %.2f x the bare window's start to its painted window (goal: within 1.2), %.2f x its "
                    "resident memory (goal: within 1.5)\n",
                    time[1].median / time[0].median, memory[1].median / memory[0].median);
    std::system((std::string("rm -rf ") + settings).c_str());
    return 0;
}
