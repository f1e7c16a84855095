#include "platform/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdio>

namespace {

// Called first when the connection breaks; Xlib's default one would print its own line and end the process.
int OnIoError(Display*) {
    std::fprintf(stderr, "The connection to the display is broken.\n");
    return 0;
}

} // namespace

_XDisplay* WatchDisplayConnection(SDL_Window* window, TDisplayLost lost, void* data) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    XSetIOErrorHandler(OnIoError);
    // In place of Xlib's exit().
    XSetIOErrorExitHandler(info.info.x11.display, lost, data);
    return info.info.x11.display;
#else
    (void)window, (void)lost, (void)data;
    return nullptr;
#endif
}

void UnwatchDisplayConnection(_XDisplay* display) {
    // A null handler puts back Xlib's own, which ends the process.
    if (display) XSetIOErrorExitHandler(display, nullptr, nullptr);
}
