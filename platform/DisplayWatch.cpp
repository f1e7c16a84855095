#include "platform/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdio>

namespace {

// The one watched connection's notice.
struct TWatch {
    TDisplayLost lost = nullptr;
    void* data = nullptr;
    bool noticed = false;
};
TWatch Watch;

// In place of Xlib's exit(), on every connection that breaks: SDL keeps a second connection of its own to wake
// its event wait, and waking it is the first thing the notice does, so that one breaks inside the notice.
void OnIoErrorExit(Display*, void*) {
    if (Watch.noticed || !Watch.lost) return;
    Watch.noticed = true;
    Watch.lost(nullptr, Watch.data);
}

// Called first when a connection breaks, before Xlib looks up the connection's exit handler. Xlib puts its own
// back each time it is used, so ours is set again here, on whichever connection broke.
int OnIoError(Display* display) {
    if (!Watch.noticed) std::fprintf(stderr, "The connection to the display is broken.\n");
    XSetIOErrorExitHandler(display, OnIoErrorExit, nullptr);
    return 0;
}

} // namespace

_XDisplay* WatchDisplayConnection(SDL_Window* window, TDisplayLost lost, void* data) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Watch = TWatch{lost, data, false};
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(info.info.x11.display, OnIoErrorExit, nullptr);
    return info.info.x11.display;
#else
    (void)window, (void)lost, (void)data;
    return nullptr;
#endif
}

void UnwatchDisplayConnection(_XDisplay* display) {
    // A null handler puts back Xlib's own, which ends the process.
    if (display) XSetIOErrorExitHandler(display, nullptr, nullptr);
    Watch = TWatch{};
}
