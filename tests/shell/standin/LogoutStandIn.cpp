// Preloaded into the game (LD_PRELOAD) by the logout tests: a stand-in for a logout that ends the display's
// connection while the game hides or shows a window, and a witness of where the game met the loss, whatever
// ended the connection. It sits between the game and SDL and Xlib, and knows nothing of what the game does
// once the loss is met.
//
//   KESTRANE_LOGOUT_REPORT  the file each line of what was seen is added to
//   KESTRANE_LOGOUT_ARM     once this file exists, the next window the game hides or shows loses its display:
//                           the connection is shut down first, as the end of the X server shuts it
//
// The report's lines: "shut down while hiding a window" (or showing), then, when the game meets the loss,
// "met while hiding a window", "met while showing a window", "met while reading events" or "met in another
// call". Nothing is written for a game that ended before it met the loss.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The game's one thread that speaks to the display.
thread_local const char* during = nullptr;

void Report(const char* what, const char* call) {
    // A loss met outside the calls the stand-in knows.
    if (!call) what = "met in", call = "another call";
    const char* path = getenv("KESTRANE_LOGOUT_REPORT");
    if (!path) return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    char line[160];
    const size_t n = static_cast<size_t>(snprintf(line, sizeof line, "%s %s\n", what, call));
    ssize_t ignored = write(fd, line, n < sizeof line ? n : sizeof line - 1);
    (void)ignored;
    close(fd);
}

bool Armed() {
    static bool fired = false;
    const char* path = getenv("KESTRANE_LOGOUT_ARM");
    struct stat st;
    if (fired || !path || stat(path, &st) != 0) return false;
    fired = true;
    return true;
}

template <class T> T Real(const char* name) { return reinterpret_cast<T>(dlsym(RTLD_NEXT, name)); }

// A window hidden or shown, its display's connection shut down first when the stand-in is armed.
void Around(SDL_Window* window, const char* call, void (*real)(SDL_Window*)) {
    if (Armed()) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
            shutdown(ConnectionNumber(info.info.x11.display), SHUT_RDWR);
            Report("shut down while", call);
        }
    }
    const char* outer = during;
    during = call;
    real(window);
    during = outer;
}

// The game's notices of a lost display, each called through the witness first.
struct TNotice {
    Display* display;
    XIOErrorExitHandler handler;
    void* data;
};
TNotice notices[8];

void Witness(Display* display, void* slot) {
    Report("met while", during);
    // A notice that jumps back out of the read leaves no call under way.
    during = nullptr;
    const TNotice& notice = *static_cast<TNotice*>(slot);
    if (notice.handler) notice.handler(display, notice.data);
}

} // namespace

extern "C" {

void SDL_HideWindow(SDL_Window* window) {
    static auto real = Real<void (*)(SDL_Window*)>("SDL_HideWindow");
    Around(window, "hiding a window", real);
}

void SDL_ShowWindow(SDL_Window* window) {
    static auto real = Real<void (*)(SDL_Window*)>("SDL_ShowWindow");
    Around(window, "showing a window", real);
}

int SDL_PollEvent(SDL_Event* event) {
    static auto real = Real<int (*)(SDL_Event*)>("SDL_PollEvent");
    const char* outer = during;
    during = "reading events";
    const int got = real(event);
    during = outer;
    return got;
}

void XSetIOErrorExitHandler(Display* display, XIOErrorExitHandler handler, void* data) {
    static auto real = Real<void (*)(Display*, XIOErrorExitHandler, void*)>("XSetIOErrorExitHandler");
    TNotice* slot = nullptr;
    for (TNotice& n : notices)
        if (n.display == display || (!slot && !n.display)) slot = &n;
    if (!slot) return real(display, handler, data);
    *slot = {display, handler, data};
    real(display, Witness, slot);
}
}
