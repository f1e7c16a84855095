// The real display's screen read back for the remote benchmark; Xlib's names stay in Screen.cpp, apart from the
// game's headers, with which they would clash.
#pragma once

#include <string>
#include <vector>

struct TScreenReader;

// Null when the display cannot be opened.
TScreenReader* OpenScreen(const std::string& display);
void CloseScreen(TScreenReader* screen);
// The pixels of a rectangle of the screen, row by row; empty when it cannot be read.
std::vector<unsigned long> GrabScreen(TScreenReader* screen, int x, int y, int w, int h);
// A left click at a screen point through XTEST, sent at once.
void ClickOnScreen(TScreenReader* screen, int x, int y);
