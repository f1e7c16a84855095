// The soak's own connection to the X display: which windows the game shows, in their stacking order, and the
// probe that tells whether the game still reads its events (the ping a window manager sends to find a window
// that does not answer). Xlib's names stay in XWatch.cpp.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "shell/DesktopGame.h"

class TXWatch {
public:
    TXWatch() = default;
    ~TXWatch();
    TXWatch(const TXWatch&) = delete;
    TXWatch& operator=(const TXWatch&) = delete;

    // False when the display cannot be opened.
    bool Open(const std::string& display);
    struct TWindow {
        TWindowPlace Place;
        bool Shown;
    };
    // The top-level windows of the process, shown or not, bottom first, the one on top last.
    std::vector<TWindow> Windows(pid_t pid);
    // Asks the window to answer the ping numbered `serial`; false when the request failed (the window went).
    bool Ping(unsigned long window, unsigned long serial);
    // The numbers of the pings answered since the last call.
    std::vector<unsigned long> Answers();
    // The colour (0xRRGGBB on the soak's 24-bit screen) of the screen's pixel at (x, y): what is seen there,
    // whichever window shows it. False where it cannot be read.
    bool Pixel(int x, int y, unsigned long& rgb);
    // The window's caption as the game set it (UTF-8), or "" when it has none or went.
    std::string Caption(unsigned long window);

private:
    void* display = nullptr;
    unsigned long root = 0, protocols = 0, ping = 0, pidAtom = 0, nameAtom = 0, utf8Atom = 0;
};
