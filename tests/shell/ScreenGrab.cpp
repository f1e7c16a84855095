// Reads an X display's screen, destroys a window as another client may, and sends pointer input through XTEST,
// for the real-display tests; Xlib's names stay in this file.
// Before Xlib's headers, whose macros (Status) would clash with its names.
#include "DesktopGame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <string>
#include <vector>

std::vector<unsigned> GrabScreen(const std::string& display, int x, int y, int w, int h) {
    std::vector<unsigned> pixels;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return pixels;
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (image) {
        pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) pixels.push_back(static_cast<unsigned>(XGetPixel(image, i, j)) & 0xFFFFFFu);
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return pixels;
}

bool DestroyWindowOnDisplay(const std::string& display, unsigned long window) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XDestroyWindow(d, window);
    // Done once the server has answered.
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

bool SendInOneFlush(const std::string& display, const std::vector<TFakeInput>& steps) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    const bool have = XTestQueryExtension(d, &event, &error, &major, &minor);
    for (const TFakeInput& s : steps) {
        if (!have) break;
        if (s.kind == TFakeInput::Move)
            XTestFakeMotionEvent(d, -1, s.x, s.y, CurrentTime);
        else
            XTestFakeButtonEvent(d, static_cast<unsigned>(s.button), s.kind == TFakeInput::Press, CurrentTime);
    }
    // Done once the server has answered: every step has reached it by then.
    XSync(d, False);
    XCloseDisplay(d);
    return have;
}

bool WindowManagerRunning(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool said = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                         &after, &data) == Success &&
                      count == 1;
    if (data) XFree(data);
    XCloseDisplay(d);
    return said;
}

bool WindowIconSize(const std::string& display, unsigned long window, int& w, int& h) {
    w = h = 0;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    const Atom icon = XInternAtom(d, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The first picture's width and height lead the property, 32-bit values held in longs.
    if (XGetWindowProperty(d, window, icon, 0, 2, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_CARDINAL && format == 32 && count == 2) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        w = static_cast<int>(values[0]), h = static_cast<int>(values[1]);
    }
    if (data) XFree(data);
    XCloseDisplay(d);
    return w > 0 && h > 0;
}
