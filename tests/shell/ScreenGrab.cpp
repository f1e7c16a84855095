// Reads an X display's screen, and destroys a window as another client may, for the real-display tests; Xlib's
// names stay in this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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
