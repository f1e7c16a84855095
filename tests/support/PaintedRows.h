// What a window paints where, as a table of named rows read off its capture: one pixel of a colour, a run of
// pixels of one colour along a row or a column, a text's colour somewhere in its box (or nowhere in a box it must
// keep clear of), a pixel left as the picture below it or a blend of a colour over that picture. A failing row
// says its name, the point and the colour found there.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/Graphics.h"

struct PaintedRow {
    enum Kind { At, Across, Down, SomeIn, NoneIn, Below, BelowIn, Blended };
    const char* Name;
    Kind What;
    int X, Y;
    TColor Colour = 0;
    int W = 1, H = 1; // a run's length in W; a box's size in W and H
    int Alpha = 0;    // a blend's opacity, 0 to 255
};

// One pixel of the colour.
inline PaintedRow PixelIs(const char* name, int x, int y, TColor colour) {
    return {name, PaintedRow::At, x, y, colour};
}
// Length pixels of the colour from (x, y) to the right, or downwards.
inline PaintedRow RunAcross(const char* name, int x, int y, int length, TColor colour) {
    return {name, PaintedRow::Across, x, y, colour, length};
}
inline PaintedRow RunDown(const char* name, int x, int y, int length, TColor colour) {
    return {name, PaintedRow::Down, x, y, colour, length};
}
// A text drawn in the colour somewhere in the box (a pixel near the colour), or none at all.
inline PaintedRow SomeIn(const char* name, int x, int y, int w, int h, TColor colour) {
    return {name, PaintedRow::SomeIn, x, y, colour, w, h};
}
inline PaintedRow NoneIn(const char* name, int x, int y, int w, int h, TColor colour) {
    return {name, PaintedRow::NoneIn, x, y, colour, w, h};
}
// The pixel as the picture below the painting has it, or that picture with the colour blended over it.
inline PaintedRow AsBelow(const char* name, int x, int y) { return {name, PaintedRow::Below, x, y}; }
// Every pixel of the box as the picture below has it: nothing was painted there.
inline PaintedRow AsBelowIn(const char* name, int x, int y, int w, int h) {
    return {name, PaintedRow::BelowIn, x, y, 0, w, h};
}
inline PaintedRow BlendOver(const char* name, int x, int y, TColor colour, int alpha) {
    return {name, PaintedRow::Blended, x, y, colour, 1, 1, alpha};
}

// The largest difference of the red, green and blue parts of two colours.
inline int ColourDistance(TColor a, TColor b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}
// How near a text's smoothed pixels come to its colour at the least, in each part.
const int TextTolerance = 40;

inline std::string ColourText(TColor c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(c) & 0xFFFFFFu);
    return text;
}

// A colour blended over another at an opacity, byte by byte, as the canvas helpers blend.
inline TColor BlendedColour(TColor colour, TColor below, int alpha) {
    TColor out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int s = static_cast<int>((colour >> shift) & 0xFF), d = static_cast<int>((below >> shift) & 0xFF);
        out |= static_cast<TColor>((s * alpha + d * (255 - alpha)) / 255) << shift;
    }
    return out;
}

// Checks every row against the capture; `below` is the picture the painting started from (the window's skin, a
// panel's background), needed only by the rows that compare with it.
inline void ExpectPaintedRows(const char* scene, const TBitmap& shot, const PaintedRow* rows, size_t count,
                              const TBitmap* below = nullptr) {
    const TCanvas* canvas = shot.Canvas();
    auto under = [&](int x, int y) { return below != nullptr ? below->Canvas()->Pixels(x, y) : clInvalid; };
    for (size_t i = 0; i < count; ++i) {
        const PaintedRow& r = rows[i];
        const std::string where = std::string(scene) + ": " + r.Name;
        switch (r.What) {
        case PaintedRow::At:
            EXPECT_EQ(ColourText(canvas->Pixels(r.X, r.Y)), ColourText(r.Colour))
                << where << " at (" << r.X << ", " << r.Y << ")";
            break;
        case PaintedRow::Across:
        case PaintedRow::Down:
            for (int k = 0; k < r.W; ++k) {
                const int x = r.What == PaintedRow::Across ? r.X + k : r.X;
                const int y = r.What == PaintedRow::Down ? r.Y + k : r.Y;
                if (canvas->Pixels(x, y) == r.Colour) continue;
                ADD_FAILURE() << where << ": the run from (" << r.X << ", " << r.Y << ") of " << r.W
                              << " pixels breaks at (" << x << ", " << y << "): " << ColourText(canvas->Pixels(x, y))
                              << " where " << ColourText(r.Colour) << " was expected";
                break;
            }
            break;
        case PaintedRow::SomeIn:
        case PaintedRow::NoneIn: {
            // Text is smoothed at its edges, so a text's colour is the nearest any pixel of the box comes to it.
            int nearest = 1 << 30, nx = r.X, ny = r.Y;
            for (int y = r.Y; y < r.Y + r.H; ++y)
                for (int x = r.X; x < r.X + r.W; ++x) {
                    const int d = ColourDistance(canvas->Pixels(x, y), r.Colour);
                    if (d < nearest) nearest = d, nx = x, ny = y;
                }
            const std::string box = " in the box (" + std::to_string(r.X) + ", " + std::to_string(r.Y) + ") " +
                                    std::to_string(r.W) + " x " + std::to_string(r.H);
            if (r.What == PaintedRow::SomeIn)
                EXPECT_LE(nearest, TextTolerance)
                    << where << ": nothing near " << ColourText(r.Colour) << box << "; the nearest, "
                    << ColourText(canvas->Pixels(nx, ny)) << ", at (" << nx << ", " << ny << ")";
            else
                EXPECT_GT(nearest, TextTolerance)
                    << where << ": " << ColourText(canvas->Pixels(nx, ny)) << " at (" << nx << ", " << ny << ")" << box;
            break;
        }
        case PaintedRow::Below:
            EXPECT_EQ(ColourText(canvas->Pixels(r.X, r.Y)), ColourText(under(r.X, r.Y)))
                << where << " at (" << r.X << ", " << r.Y << ")";
            break;
        case PaintedRow::BelowIn: {
            int changed = 0, cx = 0, cy = 0;
            for (int y = r.Y; y < r.Y + r.H; ++y)
                for (int x = r.X; x < r.X + r.W; ++x)
                    if (canvas->Pixels(x, y) != under(x, y) && changed++ == 0) cx = x, cy = y;
            EXPECT_EQ(changed, 0) << where << ": " << changed << " pixels painted in the box (" << r.X << ", " << r.Y
                                  << ") " << r.W << " x " << r.H << ", the first at (" << cx << ", " << cy << ")";
            break;
        }
        case PaintedRow::Blended:
            EXPECT_EQ(ColourText(canvas->Pixels(r.X, r.Y)),
                      ColourText(BlendedColour(r.Colour, under(r.X, r.Y), r.Alpha)))
                << where << " at (" << r.X << ", " << r.Y << ")";
            break;
        }
    }
}

template <size_t N>
void ExpectPaintedRows(const char* scene, const TBitmap& shot, const PaintedRow (&rows)[N],
                       const TBitmap* below = nullptr) {
    ExpectPaintedRows(scene, shot, rows, N, below);
}

// The part of a capture that a control covers, at its place on the form, as a picture of its own.
inline void CutOut(const TBitmap& shot, int left, int top, int width, int height, TBitmap& part) {
    part.SetSize(width, height);
    part.SetPixelFormat(pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) part.Canvas()->SetPixels(x, y, shot.Canvas()->Pixels(left + x, top + y));
}
