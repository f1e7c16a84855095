/*
 * Reads pixels from an X display's root window and fakes clicks on it, over one connection that
 * OpenScreen makes and CloseScreen ends.
 */
#include "bench/remote/Screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

struct TScreenReader {
    Display* display = nullptr;
};

TScreenReader* OpenScreen(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    return d ? new TScreenReader{d} : nullptr;
}

void CloseScreen(TScreenReader* screen) {
    if (!screen) return;
    XCloseDisplay(screen->display);
    delete screen;
}

std::vector<unsigned long> GrabScreen(TScreenReader* screen, int x, int y, int w, int h) {
    std::vector<unsigned long> pixels;
    Display* d = screen->display;
    // The rectangle must lie within the root window, or the server answers with BadMatch.
    if (XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                  AllPlanes, ZPixmap)) {
        pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
        // Pixel (i, j) lands at j * w + i: with w = 4, (1, 2) is element 9.
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) pixels.push_back(XGetPixel(image, i, j));
        XDestroyImage(image);
    }
    return pixels;
}

void ClickOnScreen(TScreenReader* screen, int x, int y) {
    Display* d = screen->display;
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    // Xlib buffers requests, so without this the click could wait.
    XFlush(d);
}
