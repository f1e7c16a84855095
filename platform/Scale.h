// The whole-number scale the windows are shown at on a screen of many pixels, and the copy of a picture at that
// scale, each pixel a square of scale x scale so that it stays crisp. Everything but the pixels shown stays in the
// windows' own pixels: input, places on the screen, the screen's size.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Forms.h"

// The least screen the windows are designed for, in their own pixels: a scale always leaves this much of the
// screen, so the largest window still fits on it.
const int LeastScreenWidth = 800, LeastScreenHeight = 600;

// The scale: the player's choice (`asked`, KESTRANE_SCALE) where given, otherwise the desktop's as programs on
// an X desktop read it (an integer GDK_SCALE, else the X resource Xft.dpi over 96, rounded down); at least 1, and
// no more than leaves the least screen on the screen. A value that is not a whole number above 0 counts as none.
int ChooseWindowScale(const char* asked, const char* gdkScale, int dpi, int screenWidth, int screenHeight);

// Copies a rectangle of a picture of 32-bit pixels into a picture `scale` times its size, at `scale` times its
// place.
void CopyScaled(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, const TRect& r, int scale);

// The number of a screen's pixel in pixels `scale` times its size, rounded down (also below 0).
inline int DownScaled(int screen, int scale) { return screen >= 0 ? screen / scale : -((-screen + scale - 1) / scale); }

// A screen pixel in the pixels of a window whose top-left is at `windowScreen` on the screen and at `windowLeft`
// in the windows' pixels: the distance into the window is taken on the screen and only then scaled, so that at an
// odd place every screen pixel of a window's pixel falls in that pixel.
inline int FormPixel(int screen, int windowScreen, int windowLeft, int scale) {
    return windowLeft + DownScaled(screen - windowScreen, scale);
}

// The parts of a rectangle of a picture of 32-bit pixels that differ from what a window shows (the same picture as
// last shown, at `scale`): a rectangle for each run of rows that differ, as wide as their differences. Nothing for
// a rectangle that shows what it showed.
std::vector<TRect> ChangedParts(const uint8_t* now, int nowPitch, const uint8_t* shown, int shownPitch, const TRect& r,
                                int scale);
