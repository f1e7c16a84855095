// What every screenshot a test writes must show before it is written: the whole form at its size, painted
// (not one flat colour, as a form that was never drawn or a capture of the wrong thing would be).
#pragma once

#include <gtest/gtest.h>
#include <set>

#include "platform/Forms.h"
#include "platform/Graphics.h"

// The distinct colours in the picture, counted up to `enough`.
inline size_t ColoursIn(const TBitmap& shot, size_t enough = 64) {
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.Height() && colours.size() < enough; ++y) {
        const uint8_t* row = shot.ScanLine(y);
        for (int x = 0; x < shot.Width() && colours.size() < enough; ++x)
            colours.insert(row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16);
    }
    return colours.size();
}

// The picture is the control at its size, drawn in more than a handful of colours (a skinned window with its
// captions, glyphs and borders has dozens).
inline void ExpectPictureOf(const TBitmap& shot, const TControl* control, const char* what) {
    EXPECT_EQ(shot.Width(), control->Width) << what;
    EXPECT_EQ(shot.Height(), control->Height) << what;
    EXPECT_GE(ColoursIn(shot), 8u) << what << ": the picture is nearly one flat colour";
}
