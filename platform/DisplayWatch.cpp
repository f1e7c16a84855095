#include "platform/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Called first when the connection breaks; Xlib's default one would print its own line and end the process.
int OnIoError(Display*) {
    std::fprintf(stderr, "The connection to the display is broken.\n");
    return 0;
}

// A request the display refused: most often one on a window that is gone (another client destroyed it, or
// SDL still spoke of a window it had just destroyed). Xlib's default handler ends the process; the game goes
// on, and says so once for each window or other resource, so a window painted on after it went adds no flood.
std::mutex ReportedLock;
std::vector<unsigned long> Reported;

// The shared-memory extension's requests: a display reached through ssh counts the game as a remote client and
// refuses them, which SDL takes for success, so its window pictures would never arrive.
std::atomic<int> SharedMemoryRequest{-1};
std::atomic<bool> SharedRefused{false};

int OnProtocolError(Display* display, XErrorEvent* e) {
    if (e->request_code == SharedMemoryRequest.load()) {
        if (!SharedRefused.exchange(true))
            std::fprintf(stderr, "The display refuses shared memory (it is reached through ssh); the game's "
                                 "pictures go over the connection.\n");
        return 0;
    }
    {
        std::lock_guard<std::mutex> hold(ReportedLock);
        if (std::find(Reported.begin(), Reported.end(), e->resourceid) != Reported.end()) return 0;
        Reported.push_back(e->resourceid);
    }
    char text[160] = "";
    XGetErrorText(display, e->error_code, text, sizeof(text));
    std::fprintf(stderr, "The display refused a request (%s, request %d.%d, resource 0x%lx); the game goes on.\n", text,
                 e->request_code, e->minor_code, e->resourceid);
    return 0;
}

} // namespace

_XDisplay* WatchDisplayConnection(SDL_Window* window, TDisplayLost lost, void* data) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    int major = 0, firstEvent = 0, firstError = 0;
    if (XQueryExtension(info.info.x11.display, "MIT-SHM", &major, &firstEvent, &firstError))
        SharedMemoryRequest = major;
    XSetIOErrorHandler(OnIoError);
    // For every connection of the process, SDL's own second one (it wakes its wait through it) included;
    // set after SDL's, which would hand the error on to Xlib's default.
    XSetErrorHandler(OnProtocolError);
    // In place of Xlib's exit().
    XSetIOErrorExitHandler(info.info.x11.display, lost, data);
    return info.info.x11.display;
#else
    (void)window, (void)lost, (void)data;
    return nullptr;
#endif
}

void RedirectDisplayLoss(_XDisplay* display, TDisplayLost lost, void* data) {
    if (display) XSetIOErrorExitHandler(display, lost, data);
}

bool SharedPicturesRefused() { return SharedRefused.load(); }

bool PutWindowPicture(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !surface || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    // SDL makes its windows in the screen's own visual; asking the window for its own would be a round trip on
    // a connection that is slow already.
    const int screen = DefaultScreen(display);
    XImage* image =
        XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                     ZPixmap, 0, static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                     static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (!image) return false;
    GC gc = XCreateGC(display, xwindow, 0, nullptr);
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        XPutImage(display, xwindow, gc, image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                  static_cast<unsigned>(r.h));
    }
    XFreeGC(display, gc);
    image->data = nullptr; // the surface's pixels are SDL's
    XDestroyImage(image);
    XFlush(display);
    return true;
#else
    (void)window, (void)surface, (void)rects, (void)count;
    return false;
#endif
}

bool PointerEventOf(const SDL_SysWMmsg* msg, TXPointerEvent& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& e = msg->msg.x11.event;
    switch (e.type) {
    case ButtonPress:
    case ButtonRelease:
        event.kind = e.type == ButtonPress ? TXPointerEvent::Press : TXPointerEvent::Release;
        event.button = static_cast<int>(e.xbutton.button);
        event.window = e.xbutton.window;
        event.x = e.xbutton.x_root, event.y = e.xbutton.y_root;
        return true;
    case MotionNotify:
        event.kind = TXPointerEvent::Motion;
        event.window = e.xmotion.window;
        event.x = e.xmotion.x_root, event.y = e.xmotion.y_root;
        return true;
    case EnterNotify:
    case LeaveNotify:
        if (e.xcrossing.mode != NotifyNormal) return false;
        event.kind = TXPointerEvent::Motion;
        event.window = e.xcrossing.window;
        event.x = e.xcrossing.x_root, event.y = e.xcrossing.y_root;
        return true;
    default: return false;
    }
#else
    (void)msg, (void)event;
    return false;
#endif
}

unsigned long XWindowOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
#else
    (void)window;
    return 0;
#endif
}

int DisplayConnectionNumber(_XDisplay* display) { return display ? ConnectionNumber(display) : -1; }

int DesktopDpi() {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    int dpi = 0;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase db = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) dpi = std::atoi(value.addr);
            XrmDestroyDatabase(db);
        }
    }
    XCloseDisplay(display);
    return std::max(0, dpi);
#else
    return 0;
#endif
}
