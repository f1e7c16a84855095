/*
 * Draws into small in-memory bitmaps and compares the result with what the drawing rules call for,
 * covering the canvas, bitmap, blend and font code. Simple shapes are checked as text: a picture
 * is blanked or painted from a string, drawn on, then turned back into a string. Copies and fills
 * run on seeded noise instead and are compared by all four bytes of a pixel, copies against a slow
 * reference that applies the rule to one pixel at a time. The expected bitmap or byte snapshot has
 * to be taken before the drawing call, since it starts from the same background.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/Blend.h"
#include "platform/Graphics.h"

namespace {

// A picture as text, one character a pixel, rows separated by '|'.
std::string Picture(const TBitmap& b) {
    // A colour outside the five known ones becomes '?', which no expected string contains, so a
    // stray or mixed colour fails the comparison instead of passing as background.
    std::string s;
    for (int y = 0; y < b.Height(); ++y) {
        if (y) s += '|';
        for (int x = 0; x < b.Width(); ++x) {
            TColor c = b.Canvas()->Pixels(x, y);
            s += c == clWhite   ? '.'
                 : c == clBlack ? '#'
                 : c == clRed   ? 'r'
                 : c == clBlue  ? 'b'
                 : c == clLime  ? 'g'
                                : '?';
        }
    }
    return s;
}

// Leaves the brush white and solid, so a test that wants another fill colour has to set it after
// this call.
void Blank(TBitmap& b, int w, int h) {
    b.SetSize(w, h);
    b.Canvas()->Brush.Color = clWhite;
    b.Canvas()->Brush.Style = bsSolid;
    b.Canvas()->FillRect(Rect(0, 0, w, h));
}

// Paints a picture given as text into the bitmap, sized to fit.
void Paint(TBitmap& b, const std::string& picture) {
    // The first row alone sets the width: "#r|bg" has its first bar at 2 and one bar in all,
    // giving 2 by 2, while "#rb." has no bar and gives 4 by 1. Rows are therefore written with
    // equal lengths.
    int w = static_cast<int>(picture.find('|') == std::string::npos ? picture.size() : picture.find('|'));
    int h = static_cast<int>(std::count(picture.begin(), picture.end(), '|')) + 1;
    b.SetSize(w, h);
    int x = 0, y = 0;
    for (char ch : picture) {
        if (ch == '|') {
            ++y;
            x = 0;
            continue;
        }
        // Any character without a colour of its own paints white, so '.' reads back as '.'.
        TColor c = ch == '#' ? clBlack : ch == 'r' ? clRed : ch == 'b' ? clBlue : ch == 'g' ? clLime : clWhite;
        b.Canvas()->SetPixels(x++, y, c);
    }
}

// One drawing step and the picture it must leave. The loop at the end of the test hands draw a
// white bitmap of the given size with a black pen and a red brush, so '#' in expected is pen, 'r'
// is brush and '.' is untouched.
struct DrawCase {
    const char* name;
    int width, height;
    std::function<void(TCanvas*)> draw;
    const char* expected;
};

TEST(Canvas, RectangleFrameFillAndLinesKeepTheWindowsEdges) {
    const DrawCase cases[] = {
        {"rectangle outline pen, interior brush, right and bottom outside", 6, 5,
         [](TCanvas* c) { c->Rectangle(1, 1, 5, 4); }, "......|.####.|.#rr#.|.####.|......"},
        {"rectangle without a pen loses its right column and bottom row", 6, 5,
         [](TCanvas* c) {
             // With a pen the same rectangle covers columns 1 to 4 and rows 1 to 3. Without one
             // the fill stops a pixel earlier, at column 3 and row 2.
             c->Pen.Style = psClear;
             c->Rectangle(1, 1, 5, 4);
         },
         "......|.rrr..|.rrr..|......|......"},
        {"rectangle with a clear brush keeps its interior", 5, 4,
         [](TCanvas* c) {
             c->Brush.Style = bsClear;
             c->Rectangle(0, 0, 5, 4);
         },
         "#####|#...#|#...#|#####"},
        {"frame is one pixel inside in the brush colour", 6, 5,
         [](TCanvas* c) {
             c->Brush.Color = clBlue;
             c->FrameRect(Rect(1, 1, 5, 4));
         },
         "......|.bbbb.|.b..b.|.bbbb.|......"},
        {"fill covers left and top edges only", 5, 4, [](TCanvas* c) { c->FillRect(Rect(1, 1, 4, 3)); },
         ".....|.rrr.|.rrr.|....."},
        {"empty rectangles draw nothing", 4, 3,
         [](TCanvas* c) {
             // The first rectangle has no width (2 to 2) and the second no height (1 to 1). The
             // frame must not fall back to drawing a single edge line.
             c->FillRect(Rect(2, 1, 2, 3));
             c->FrameRect(Rect(1, 1, 3, 1));
         },
         "....|....|...."},
        {"line leaves out its end point", 5, 3,
         [](TCanvas* c) {
             c->MoveTo(0, 1);
             // Paints columns 0 to 3; column 4 is left for a following line to start on, so joined
             // lines do not paint the joint twice.
             c->LineTo(4, 1);
         },
         ".....|####.|....."},
        {"line drawn right to left leaves out its end point", 5, 3,
         [](TCanvas* c) {
             c->MoveTo(4, 1);
             // Paints columns 4 to 1. The pixel left out is the one at the end of the movement,
             // not the rightmost one.
             c->LineTo(0, 1);
         },
         ".....|.####|....."},
        {"diagonal and vertical lines chain from the pen position", 4, 4,
         [](TCanvas* c) {
             c->MoveTo(0, 0);
             c->LineTo(3, 3);
             // Starts at (3, 3), which the diagonal left unpainted, and goes up through (3, 2) and
             // (3, 1). Its own end point (3, 0) stays white.
             c->LineTo(3, 0);
         },
         "#...|.#.#|..##|...#"},
        {"a shallow line steps across at the rounded half", 8, 4,
         [](TCanvas* c) {
             c->MoveTo(0, 0);
             // The row is x * 3 / 7 rounded to the nearest: x = 1 gives 0.43 and stays in row 0, x
             // = 2 gives 0.86 and moves to row 1, x = 4 gives 1.71 and moves to row 2, x = 6 gives
             // 2.57 and moves to row 3.
             c->LineTo(7, 3);
         },
         "##......|..##....|....##..|......#."},
        {"a line from far off the bitmap keeps the steps it would have had inside", 6, 4,
         [](TCanvas* c) {
             c->MoveTo(-9, -3);
             // The row is -3 + (x + 9) * 6 / 16 with the quotient rounded. At x = 3 it is exactly
             // 4.5, which goes up to 5 and so to row 2. Restarting the line where it enters the
             // bitmap would lose this phase and shift the steps.
             c->LineTo(7, 3);
         },
         "#.....|.##...|...###|......"},
        {"a steep line drawn upwards and leftwards", 4, 7,
         [](TCanvas* c) {
             c->MoveTo(3, 6);
             // Steps by rows, since the line is taller than wide: the column is 3 - (6 - y) / 3
             // with the quotient rounded. Row 5 gives 0.33 and stays in column 3, row 4 gives 0.67
             // and moves to column 2, row 1 gives 1.67 and moves to column 1.
             c->LineTo(0, -3);
         },
         ".#..|.#..|..#.|..#.|..#.|...#|...#"},
        {"a wide pen covers a square at each step", 6, 5,
         [](TCanvas* c) {
             c->Pen.Width = 2;
             c->MoveTo(0, 0);
             // The steps are (0, 0), (1, 1), (2, 2), (3, 2) and (4, 3), and each paints a 2 by 2
             // square reaching one pixel right and down. The last square ends at (5, 4), which is
             // why the corner is black though the end point is left out.
             c->LineTo(5, 4);
         },
         "##....|###...|.####.|..####|....##"},
        {"clear pen draws no line but moves the pen", 3, 2,
         [](TCanvas* c) {
             c->Pen.Style = psClear;
             // Paints nothing but leaves the pen at (2, 0), so the next line is the vertical one
             // through rows 0 and 1. Had the pen stayed behind, that line would slant.
             c->LineTo(2, 0);
             c->Pen.Style = psSolid;
             c->LineTo(2, 2);
         },
         "..#|..#"},
        {"rectangle at negative coordinates is clipped", 4, 4, [](TCanvas* c) { c->Rectangle(-3, -3, 2, 2); },
         "r#..|##..|....|...."},
        {"oversized fill and far lines stay inside the bitmap", 4, 3,
         [](TCanvas* c) {
             // Clipping leaves rows 1 and 2 across the full width. The line that follows passes
             // through the whole of row 0 with both ends a thousand million pixels away.
             c->FillRect(Rect(-100000, 1, 100000, 100000));
             c->MoveTo(-1000000000, 0);
             c->LineTo(1000000000, 0);
         },
         "####|rrrr|rrrr"},
        {"pixels outside the bitmap are ignored", 2, 2,
         [](TCanvas* c) {
             c->SetPixels(-1, 0, clBlack);
             c->SetPixels(2, 1, clBlack);
             c->SetPixels(1, 1, clBlack);
         },
         "..|.#"},
    };
    for (const DrawCase& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap b;
        Blank(b, k.width, k.height);
        TCanvas* c = b.Canvas();
        // The colours are set after Blank, which leaves the brush white; the other way round,
        // filled interiors would read as '.'.
        c->Pen.Color = clBlack;
        c->Brush.Color = clRed;
        k.draw(c);
        EXPECT_EQ(Picture(b), k.expected);
    }
}

TEST(Canvas, PixelsOutsideReportInvalid) {
    TBitmap b;
    Blank(b, 2, 2);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);
    // Valid coordinates here are 0 and 1, so -1 and 2 are the nearest ones outside on either side.
    // The answer has to be told apart from a real colour such as white.
    EXPECT_EQ(b.Canvas()->Pixels(-1, 0), clInvalid);
    EXPECT_EQ(b.Canvas()->Pixels(0, 2), clInvalid);
}

TEST(Canvas, DrawLeavesOutTheSourcesColourKey) {
    // The key counts only when fixedKey is set; otherwise the bitmap is left to find its own. The
    // 0 in the other cases is a filler, not black as a key.
    struct Case {
        const char* name;
        bool transparent;
        bool fixedKey;
        TColor key;
        const char* expected;
    };
    // The bottom-left pixel of the source is red: the automatic key.
    const Case cases[] = {
        {"opaque copies everything", false, false, 0, "....|.#r.|.rb.|...."},
        {"automatic key is the bottom-left pixel", true, false, 0, "....|.#..|..b.|...."},
        {"fixed key overrides the bottom-left pixel", true, true, clBlue, "....|.#r.|.r..|...."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap src;
        Paint(src, "#r|rb");
        src.SetTransparent(k.transparent);
        if (k.fixedKey) src.SetTransparentColor(k.key);
        TBitmap dst;
        Blank(dst, 4, 4);
        // The source lands on columns and rows 1 to 2. With red as the key only its black and blue
        // pixels arrive, and the white beneath the red ones shows through.
        dst.Canvas()->Draw(1, 1, &src);
        EXPECT_EQ(Picture(dst), k.expected);
    }
    TBitmap src;
    Paint(src, "#r|rb");
    // The automatic key can be asked for even though this bitmap was not made transparent.
    EXPECT_EQ(src.TransparentColor(), clRed);
}

TEST(Canvas, DrawAndStretchDrawClipAtEveryEdge) {
    TBitmap src;
    Paint(src, "#r|bg");
    TBitmap dst;
    Blank(dst, 3, 3);
    // Only the source's bottom-right pixel, green, falls on the target, at (0, 0). The next call
    // leaves only its top-left pixel, black, at (2, 2).
    dst.Canvas()->Draw(-1, -1, &src);
    dst.Canvas()->Draw(2, 2, &src);
    EXPECT_EQ(Picture(dst), "g..|...|..#");

    TBitmap big;
    Blank(big, 4, 4);
    big.Canvas()->StretchDraw(Rect(0, 0, 4, 4), &src);
    EXPECT_EQ(Picture(big), "##rr|##rr|bbgg|bbgg");
    Blank(big, 4, 4);
    // The scale comes from the whole rectangle, not from its visible part: (x + 2) * 2 / 100004 is
    // 0 for each visible column, and the rows behave alike. Hence the bottom two rows show just
    // the first source pixel.
    big.Canvas()->StretchDraw(Rect(-2, 2, 100002, 100006), &src);
    EXPECT_EQ(Picture(big), "....|....|####|####");

    // Coordinates at the ends of the integer range draw nothing and overflow nothing.
    Blank(dst, 3, 3);
    dst.Canvas()->Draw(INT32_MAX, INT32_MAX, &src);
    dst.Canvas()->Draw(INT32_MIN, INT32_MIN, &src);
    // The rectangle is 4294967295 pixels wide and high, more than a 32-bit int holds, so its size
    // has to be worked out in a wider type. The source rectangle of the next call is as wide.
    dst.Canvas()->StretchDraw(Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), &src);
    dst.Canvas()->CopyRect(Rect(0, 0, 3, 3), src.Canvas(), Rect(INT32_MIN, 0, INT32_MAX, 2));
    dst.Canvas()->MoveTo(INT32_MIN, INT32_MIN);
    dst.Canvas()->LineTo(INT32_MAX, INT32_MAX);
    dst.Canvas()->TextOut(INT32_MAX, 0, "Kestrane");
    dst.Canvas()->TextOut(INT32_MIN, 0, "Kestrane");
    EXPECT_EQ(dst.Width(), 3);

    TBitmap keyed;
    Paint(keyed, "#r|bg");
    keyed.SetTransparent(true);
    // The key is set by hand because the automatic one would be the bottom-left blue. The single
    // red source pixel covers two columns when stretched, and both stay white.
    keyed.SetTransparentColor(clRed);
    Blank(big, 4, 2);
    big.Canvas()->StretchDraw(Rect(0, 0, 4, 2), &keyed);
    EXPECT_EQ(Picture(big), "##..|bbgg");
}

TEST(Canvas, CopyRectFromASmallerSourceLeavesTheRestAlone) {
    TBitmap src;
    Paint(src, "#r|bg");
    TBitmap dst;
    Blank(dst, 4, 3);
    // Both rectangles are 4 by 3, so the copy is one to one and is not stretched to the 2 by 2
    // source. Target pixels whose source pixel does not exist keep their white.
    dst.Canvas()->CopyRect(Rect(0, 0, 4, 3), src.Canvas(), Rect(0, 0, 4, 3));
    EXPECT_EQ(Picture(dst), "#r..|bg..|....");

    // An offset source rectangle and one that scales down.
    Blank(dst, 4, 3);
    // Source column 1 holds red over green and lands in target column 1. Source column 2 does not
    // exist, so target column 2 stays white.
    dst.Canvas()->CopyRect(Rect(1, 1, 3, 3), src.Canvas(), Rect(1, 0, 3, 2));
    EXPECT_EQ(Picture(dst), "....|.r..|.g..");
    TBitmap wide;
    Paint(wide, "##rr|##rr|bbgg|bbgg");
    Blank(dst, 2, 2);
    // Halving picks pixels and does not mix them: target columns 0 and 1 take source columns 0 and
    // 2, and rows do the same, giving one pixel from each quarter.
    dst.Canvas()->CopyRect(Rect(0, 0, 2, 2), wide.Canvas(), Rect(0, 0, 4, 4));
    EXPECT_EQ(Picture(dst), "#r|bg");

    // Copying within one bitmap reads the picture as it was.
    Paint(dst, "#rb.");
    // Source and target overlap by two pixels. Copying left to right in place would read pixels
    // already written and smear the first one into "####".
    dst.Canvas()->CopyRect(Rect(1, 0, 4, 1), dst.Canvas(), Rect(0, 0, 3, 1));
    EXPECT_EQ(Picture(dst), "##rb");
}

// The rule every copy follows, pixel by pixel: destination pixel (x, y) of the rectangle takes source pixel
// (from.Left + (x - dest.Left) * fw / dw, from.Top + (y - dest.Top) * fh / dh), all four bytes, unless that
// lies outside the source or has the key's red, green and blue.
void ReferenceBlit(TBitmap& dst, const TRect& dest, const TBitmap& original, const TRect& from, bool keyed,
                   TColor key) {
    TBitmap src;
    src.Assign(original); // reads the picture as it was, also when it is the destination
    // Taken in 64 bits because the difference of two int coordinates may not fit in an int, and
    // the products below are larger still.
    const int64_t dw = int64_t(dest.Right) - dest.Left, dh = int64_t(dest.Bottom) - dest.Top;
    const int64_t fw = int64_t(from.Right) - from.Left, fh = int64_t(from.Bottom) - from.Top;
    // Empty and turned-round rectangles copy nothing, and the divisions below are kept from a zero
    // divisor.
    if (dw <= 0 || dh <= 0 || fw <= 0 || fh <= 0) return;
    for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x) {
            if (x < dest.Left || x >= dest.Right || y < dest.Top || y >= dest.Bottom) continue;
            // The offset into the rectangle is at least 0 here, so the division rounds down.
            // Shrinking 33 columns into the 15 from 2 to 16, x = 3 takes column 1 * 33 / 15 = 2
            // and x = 16 takes column 30.
            int64_t sx = from.Left + (x - int64_t(dest.Left)) * fw / dw;
            int64_t sy = from.Top + (y - int64_t(dest.Top)) * fh / dh;
            // Such a pixel keeps what the target had; it is neither cleared nor filled from the
            // nearest source edge.
            if (sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) continue;
            const uint8_t* p = src.ScanLine(int(sy)) + sx * 4;
            // Rows store blue first, so the key's parts are compared in that order. The fourth
            // byte plays no part in the match, though it is copied along with the others.
            if (keyed && p[0] == GetBValue(key) && p[1] == GetGValue(key) && p[2] == GetRValue(key)) continue;
            std::copy(p, p + 4, dst.ScanLine(y) + x * 4);
        }
}

// Pixels of few colours, so that many match a key; the fourth byte varies on its own, as in 32-bit files.
void Noise(TBitmap& b, int w, int h, uint32_t seed) {
    // The same seed gives the same picture on every run, so a failure can be repeated. The seed is
    // unsigned, so its multiplication wraps round by definition.
    b.SetSize(w, h);
    // Three shades in three places make 27 colours. The grey and white keys used below are among
    // them, while RGB(1, 2, 3) cannot occur.
    const uint8_t shades[] = {0x00, 0x40, 0xFF};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The bytes are taken from bit 8 upwards, because the lowest bits of such a generator
            // repeat after a few steps and would show as a pattern.
            seed = seed * 1103515245u + 12345u;
            uint8_t* p = b.ScanLine(y) + x * 4;
            p[0] = shades[(seed >> 8) % 3];
            p[1] = shades[(seed >> 12) % 3];
            p[2] = shades[(seed >> 16) % 3];
            p[3] = static_cast<uint8_t>(seed >> 24);
        }
}

// The first pixel, all four bytes, where the two bitmaps differ; empty when they are alike.
std::string FirstDifference(const TBitmap& got, const TBitmap& want) {
    // Has to come first: the loops use one bitmap's size to read rows of both. The text returned
    // appears in the failure message, naming the pixel and both values.
    if (got.Width() != want.Width() || got.Height() != want.Height()) return "the sizes differ";
    for (int y = 0; y < got.Height(); ++y)
        for (int x = 0; x < got.Width(); ++x) {
            uint32_t g, w;
            std::memcpy(&g, got.ScanLine(y) + x * 4, 4);
            std::memcpy(&w, want.ScanLine(y) + x * 4, 4);
            if (g != w)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(g) + " for " +
                       std::to_string(w);
        }
    return "";
}

// An independent copy of the rows from top to bottom without gaps, so pixel (x, y) starts at (y *
// width + x) * 4 and later drawing does not alter it.
std::vector<uint8_t> Bytes(const TBitmap& b) {
    std::vector<uint8_t> out;
    for (int y = 0; y < b.Height(); ++y) out.insert(out.end(), b.ScanLine(y), b.ScanLine(y) + b.Width() * 4);
    return out;
}

TEST(Canvas, EveryCopyGivesThePixelsOfThePixelByPixelRule) {
    enum Op { Draw, Stretch, Copy, CopyOntoItself };
    const TColor noKey = clNone; // the source's bottom-left pixel is the key when transparent
    struct Case {
        const char* name;
        Op op;
        // The source size is 0 for copies within one picture, which read the target and leave src
        // unused.
        int srcW, srcH, dstW, dstH;
        TRect dest; // Draw takes only its top left
        TRect from; // Copy only
        bool transparent;
        TColor key;
    };
    const TColor grey = RGB(0x40, 0x40, 0x40), white = clWhite;
    const Case cases[] = {
        {"draw inside", Draw, 7, 5, 20, 12, Rect(3, 2, 0, 0), {}, false, noKey},
        {"draw at the origin, whole", Draw, 20, 12, 20, 12, Rect(0, 0, 0, 0), {}, false, noKey},
        {"draw over the left and top edges", Draw, 9, 8, 20, 12, Rect(-4, -3, 0, 0), {}, false, noKey},
        {"draw over the right and bottom edges", Draw, 9, 8, 20, 12, Rect(15, 7, 0, 0), {}, false, noKey},
        {"draw larger than the target on every side", Draw, 40, 30, 20, 12, Rect(-9, -7, 0, 0), {}, false, noKey},
        {"draw entirely to the left", Draw, 5, 5, 20, 12, Rect(-5, 0, 0, 0), {}, false, noKey},
        {"draw keyed by the bottom-left pixel", Draw, 11, 6, 20, 12, Rect(2, 3, 0, 0), {}, true, noKey},
        {"draw keyed by a fixed colour", Draw, 11, 6, 20, 12, Rect(2, 3, 0, 0), {}, true, grey},
        {"draw keyed by white, clipped", Draw, 11, 6, 20, 12, Rect(-3, 9, 0, 0), {}, true, white},
        {"draw keyed by a colour absent from it", Draw, 6, 6, 20, 12, Rect(1, 1, 0, 0), {}, true, RGB(1, 2, 3)},
        {"one pixel", Draw, 1, 1, 3, 3, Rect(1, 1, 0, 0), {}, false, noKey},
        {"stretch at the same size", Stretch, 7, 5, 20, 12, Rect(4, 4, 11, 9), {}, false, noKey},
        {"stretch up by whole steps", Stretch, 4, 3, 20, 12, Rect(1, 1, 13, 10), {}, false, noKey},
        {"stretch up unevenly", Stretch, 7, 5, 20, 12, Rect(0, 0, 19, 11), {}, true, noKey},
        {"stretch down", Stretch, 33, 25, 20, 12, Rect(2, 1, 17, 11), {}, false, noKey},
        {"stretch down keyed", Stretch, 33, 25, 20, 12, Rect(2, 1, 17, 11), {}, true, grey},
        {"stretch wide and flat", Stretch, 5, 9, 20, 12, Rect(-6, 3, 26, 5), {}, false, noKey},
        {"stretch clipped on every side", Stretch, 6, 4, 20, 12, Rect(-10, -10, 31, 25), {}, true, noKey},
        {"copy a rectangle one to one", Copy, 15, 10, 20, 12, Rect(2, 2, 8, 7), Rect(5, 3, 11, 8), false, noKey},
        {"copy from partly outside the source", Copy, 8, 6, 20, 12, Rect(0, 0, 12, 10), Rect(-3, -2, 9, 8), false,
         noKey},
        {"copy from wholly outside the source", Copy, 8, 6, 20, 12, Rect(0, 0, 5, 5), Rect(20, 0, 25, 5), false, noKey},
        {"copy to partly outside the target", Copy, 15, 10, 20, 12, Rect(16, -2, 24, 6), Rect(0, 0, 8, 8), false,
         noKey},
        {"copy scaled from an offset", Copy, 15, 10, 20, 12, Rect(1, 1, 19, 5), Rect(3, 2, 12, 9), false, noKey},
        {"copy to the right within one picture", CopyOntoItself, 0, 0, 20, 12, Rect(3, 1, 18, 10), Rect(0, 0, 15, 9),
         false, noKey},
        {"copy to the left within one picture", CopyOntoItself, 0, 0, 20, 12, Rect(0, 2, 15, 12), Rect(4, 0, 19, 10),
         false, noKey},
        {"copy scaled within one picture", CopyOntoItself, 0, 0, 20, 12, Rect(0, 0, 20, 12), Rect(5, 3, 12, 8), false,
         noKey},
        {"an empty destination rectangle", Stretch, 5, 5, 20, 12, Rect(4, 4, 4, 9), {}, false, noKey},
        {"a turned-round destination rectangle", Stretch, 5, 5, 20, 12, Rect(9, 9, 4, 4), {}, false, noKey},
    };
    // Source and target take different seeds, and each case takes new ones, so a pixel wrongly
    // copied or wrongly kept is likely to differ from the right one.
    uint32_t seed = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap src, dst, expected;
        Noise(src, k.srcW, k.srcH, seed++);
        Noise(dst, k.dstW, k.dstH, seed++);
        // Both bitmaps start from the same background, and the reference then draws on this one.
        // Taken after the drawing, it would already hold the result under test.
        expected.Assign(dst);
        src.SetTransparent(k.transparent);
        if (k.key != noKey) src.SetTransparentColor(k.key);
        switch (k.op) {
        case Draw:
            dst.Canvas()->Draw(k.dest.Left, k.dest.Top, &src);
            // Draw works at the source's own size, so only the corner of the case's rectangle is
            // used. A 9 by 8 source at (-4, -3) leaves its columns 4 to 8 and rows 3 to 7 on the
            // target, starting at (0, 0).
            ReferenceBlit(expected, Bounds(k.dest.Left, k.dest.Top, src.Width(), src.Height()), src,
                          Rect(0, 0, src.Width(), src.Height()), k.transparent, src.TransparentColor());
            break;
        case Stretch:
            dst.Canvas()->StretchDraw(k.dest, &src);
            ReferenceBlit(expected, k.dest, src, Rect(0, 0, src.Width(), src.Height()), k.transparent,
                          src.TransparentColor());
            break;
        case Copy:
            dst.Canvas()->CopyRect(k.dest, src.Canvas(), k.from);
            ReferenceBlit(expected, k.dest, src, k.from, false, clNone);
            break;
        case CopyOntoItself:
            dst.Canvas()->CopyRect(k.dest, dst.Canvas(), k.from);
            // The reference gets the same bitmap as target and source, as the call above does, and
            // relies on its private copy to read the pixels as they were.
            ReferenceBlit(expected, k.dest, expected, k.from, false, clNone);
            break;
        }
        EXPECT_EQ(FirstDifference(dst, expected), "");
    }
}

// A keyed copy leaves out every key pixel and copies every other whole, however the key pixels lie along a row:
// none, all, one at either end, runs of every length, and runs cut by the target's edges.
TEST(Canvas, KeyedDrawCopiesEveryPixelBetweenTheKeyPixels) {
    const char* const pictures[] = {
        "rrrrrrrrrrrrrrrrrrrr|#b#g#b#g#b#g#b#g#b#g|r#################r#|#r#rr#rrr#rrrr#rrrrr",
        "rrrrrrrrrrrrrrrrrrr#|#bbbbbbbbbgggggggggr|rg#rg#rg#rg#rg#rg#rr|#rrrrrrrrrrrrrrrrrrr",
    };
    // The target is 24 by 7 and the pictures 20 by 4, so these places cut different sides. At
    // (-19, 2) only the last column is left, at (18, -1) the first six columns without the top
    // row, and at (3, 4) the bottom row is lost.
    const TPoint places[] = {{0, 0}, {5, 1}, {-7, 0}, {-19, 2}, {18, -1}, {3, 4}};
    uint32_t seed = 40;
    for (const char* picture : pictures)
        for (const TPoint& at : places) {
            SCOPED_TRACE(std::string(picture) + " at " + std::to_string(at.x) + ", " + std::to_string(at.y));
            TBitmap src, dst, expected;
            Paint(src, picture);
            src.SetTransparent(true);
            // Both pictures have black at the bottom left, which would be the automatic key, so
            // red has to be set by hand.
            src.SetTransparentColor(clRed);
            Noise(dst, 24, 7, seed++);
            expected.Assign(dst);
            dst.Canvas()->Draw(at.x, at.y, &src);
            ReferenceBlit(expected, Bounds(at.x, at.y, src.Width(), src.Height()), src,
                          Rect(0, 0, src.Width(), src.Height()), true, clRed);
            EXPECT_EQ(FirstDifference(dst, expected), "");
        }
}

// A fill sets each pixel of its rectangle within the clip to the colour, with the fourth byte 0, and leaves every
// other pixel as it was, whatever the rectangle's width: one word a row, a few, or a row copied down.
TEST(Canvas, FillsSetEveryPixelOfTheirRectangleAndNoOther) {
    struct Case {
        const char* name;
        TRect fill;
        TRect clip; // empty for none
    };
    const Case cases[] = {
        {"one pixel wide", Rect(3, 1, 4, 10), {}},
        {"two pixels wide", Rect(5, 0, 7, 12), {}},
        {"eight pixels wide", Rect(1, 2, 9, 9), {}},
        {"nine pixels wide", Rect(10, 3, 19, 11), {}},
        {"wider than the target", Rect(-5, 4, 60, 6), {}},
        {"one row", Rect(2, 7, 38, 8), {}},
        {"turned round", Rect(30, 10, 12, 2), {}},
        {"one pixel wide, clipped", Rect(21, -3, 22, 30), Rect(0, 2, 40, 9)},
        {"wide, clipped on every side", Rect(-1, -1, 41, 13), Rect(4, 3, 33, 8)},
        {"outside the clip", Rect(0, 0, 10, 12), Rect(20, 0, 40, 12)},
    };
    const TColor colour = RGB(12, 200, 77);
    uint32_t seed = 90;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap b;
        Noise(b, 40, 12, seed++);
        const std::vector<uint8_t> before = Bytes(b);
        if (!k.clip.Empty()) b.Canvas()->SetClip(k.clip);
        b.Canvas()->Brush.Color = colour;
        b.Canvas()->FillRect(k.fill);
        const TRect area = k.clip.Empty() ? Rect(0, 0, 40, 12) : k.clip;
        // A fill takes its corners in either order, unlike a copy, which draws nothing for a
        // turned-round rectangle. Rect(30, 10, 12, 2) fills columns 12 to 29 and rows 2 to 9.
        const TRect r = Rect(std::min(k.fill.Left, k.fill.Right), std::min(k.fill.Top, k.fill.Bottom),
                             std::max(k.fill.Left, k.fill.Right), std::max(k.fill.Top, k.fill.Bottom));
        const uint8_t painted[4] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 40; ++x) {
                // A pixel is painted only where the fill and the clip overlap: the strip from row
                // -3 to 30 in column 21, clipped to rows 2 to 8, paints just seven pixels.
                const bool in = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom && x >= area.Left &&
                                x < area.Right && y >= area.Top && y < area.Bottom;
                const uint8_t* want = in ? painted : &before[static_cast<size_t>(y * 40 + x) * 4];
                // The first wrong pixel ends the whole test, so one broken fill does not print
                // hundreds of failures; the later cases do not run then.
                ASSERT_EQ(std::memcmp(b.ScanLine(y) + x * 4, want, 4), 0) << x << ", " << y;
            }
    }
}

// A canvas held to a rectangle draws inside it exactly what it draws unclipped, and nothing outside it; each way
// of drawing passes the rectangle's edges.
TEST(Canvas, AClippedCanvasDrawsTheSameInsideAndNothingOutside) {
    TBitmap source;
    source.SetSize(40, 30);
    // Each pixel gets a colour of its own, so a copy shifted by even one pixel under a clip shows
    // up. The largest parts are 234 and 232, within a byte.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) source.Canvas()->SetPixels(x, y, RGB(x * 6, y * 8, 90));
    // Each draw runs twice, once on an unclipped and once on a clipped canvas, so it has to set up
    // whatever it needs and keep nothing between the runs.
    struct Case {
        const char* name;
        std::function<void(TCanvas*)> draw;
    };
    const std::vector<Case> cases = {
        {"FillRect", [](TCanvas* c) { c->FillRect(Rect(5, 5, 70, 50)); }},
        {"FrameRect", [](TCanvas* c) { c->FrameRect(Rect(25, 20, 70, 50)); }},
        {"Rectangle with a wide pen",
         [](TCanvas* c) {
             c->Pen.Width = 3;
             c->Rectangle(12, 10, 58, 44);
         }},
        {"a slanted line",
         [](TCanvas* c) {
             c->MoveTo(0, 0);
             c->LineTo(79, 59);
         }},
        {"lines across and down, each way",
         [](TCanvas* c) {
             c->MoveTo(2, 22);
             c->LineTo(78, 22);
             c->MoveTo(75, 30);
             c->LineTo(-5, 30);
             c->MoveTo(30, 2);
             c->LineTo(30, 58);
             c->MoveTo(40, 70);
             // Starts below the bitmap, crosses the clip's bottom edge and ends inside it, with
             // row 19 as the last row painted. The other three lines run right through the clip.
             c->LineTo(40, 18);
         }},
        {"a wide line",
         [](TCanvas* c) {
             c->Pen.Width = 4;
             c->MoveTo(0, 30);
             c->LineTo(80, 20);
         }},
        {"SetPixels",
         [](TCanvas* c) {
             for (int x = 0; x < 80; ++x) c->SetPixels(x, 20, clRed);
         }},
        {"TextOut on a brush", [](TCanvas* c) { c->TextOut(8, 18, "Clipped text 文字"); }},
        {"DrawText with breaks",
         [](TCanvas* c) {
             TRect r = Rect(2, 2, 78, 58);
             DrawText(c, "A paragraph that breaks over several lines 一段文字", r, DT_WORDBREAK);
         }},
        {"Draw", [&](TCanvas* c) { c->Draw(10, 12, &source); }},
        {"StretchDraw", [&](TCanvas* c) { c->StretchDraw(Rect(0, 0, 80, 60), &source); }},
        {"CopyRect", [&](TCanvas* c) { c->CopyRect(Rect(5, 5, 65, 50), source.Canvas(), Rect(0, 0, 40, 30)); }},
        {"DrawCell", [&](TCanvas* c) { c->DrawCell(15, 10, &source, Rect(5, 5, 35, 25)); }},
    };
    const TRect clip = Rect(20, 15, 55, 40);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap whole, held;
        // Both bitmaps get the same silver ground and the same pen and brush, so the clip is the
        // only difference between them.
        for (TBitmap* b : {&whole, &held}) {
            b->SetSize(80, 60);
            b->Canvas()->Brush.Color = clSilver;
            b->Canvas()->FillRect(Rect(0, 0, 80, 60));
            b->Canvas()->Brush.Color = clYellow;
            b->Canvas()->Pen.Color = clBlue;
        }
        k.draw(whole.Canvas());
        // Set after the ground is filled. A clip set earlier would hold back the silver as well,
        // and the check outside it would fail.
        held.Canvas()->SetClip(clip);
        k.draw(held.Canvas());
        int inside = 0, changedInside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool in = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
                // Reading is expected to work beyond the clip too: the check outside depends on
                // getting the real colour there.
                const TColor got = held.Canvas()->Pixels(x, y);
                if (in) {
                    ++inside;
                    // Guards against an empty success: a case that painted nothing would match
                    // inside and out without testing the clip.
                    if (got != clSilver) ++changedInside;
                    ASSERT_EQ(got, whole.Canvas()->Pixels(x, y)) << "inside, at " << x << ", " << y;
                } else {
                    ASSERT_EQ(got, clSilver) << "outside, at " << x << ", " << y;
                }
            }
        EXPECT_GT(changedInside, 0) << "the case draws inside the clip";
        EXPECT_EQ(inside, clip.Width() * clip.Height());
    }
}

// A blend gives each of blue, green and red the truncated quotient (colour * a + pixel * (255 - a)) / 255 for
// every colour byte, every byte beneath it and every strength, and leaves the fourth byte: one pixel at a time,
// a row of pixels at one strength, and a row at strengths of their own, mixed or alike (all none, all full).
TEST(Blend, EveryByteOverEveryByteAtEveryStrengthIsTheTruncatedQuotient) {
    // 255 * 255 is the largest sum a blend can form, with colour and pixel both 255, so the
    // division is checked over its whole range.
    for (uint32_t x = 0; x <= 255 * 255; ++x) ASSERT_EQ(Div255(x), x / 255) << x;
    enum { One, Run, Mixed, Alike, Ways };
    // Mismatches are counted for each way and reported once at the end; an assertion in the loop
    // could fail for each of the 65536 pairs of colour and strength.
    int wrong[Ways] = {};
    uint8_t below[256 * 4];
    for (uint32_t p = 0; p < 256; ++p) {
        // Each of the four places runs through all 256 values as p does, in a different order, so
        // mixing up two places gives wrong bytes.
        const uint8_t pixel[4] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p ^ 0xA5),
                                  static_cast<uint8_t>(255 - p), static_cast<uint8_t>(p * 7)};
        std::memcpy(below + p * 4, pixel, 4);
    }
    for (uint32_t c = 0; c < 256; ++c)
        for (uint32_t a = 0; a < 256; ++a) {
            // The byte c over every byte p, in each of the three places, beside a fourth byte of its own.
            const uint8_t colour[4] = {static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c),
                                       static_cast<uint8_t>(c ^ 0x5A), static_cast<uint8_t>(a)};
            uint8_t rows[Ways][256 * 4], want[256 * 4], wantMixed[256 * 4], mixed[256], alike[256];
            for (auto& row : rows) std::memcpy(row, below, sizeof(below));
            for (uint32_t p = 0; p < 256; ++p) {
                // The sum wraps to a byte: a = 250 at p = 10 gives strength 4. A single row thus
                // holds every strength once.
                mixed[p] = static_cast<uint8_t>(a + p); // every strength over every pixel, as a goes round
                alike[p] = static_cast<uint8_t>(a);
                for (uint32_t k = 0; k < 4; ++k) {
                    const uint32_t was = below[p * 4 + k], m = mixed[p];
                    // The sum is divided once and truncated. Colour 200 at strength 128 over 100
                    // gives (25600 + 12700) / 255 = 150.2, stored as 150.
                    want[p * 4 + k] = static_cast<uint8_t>(k == 3 ? was : (colour[k] * a + was * (255 - a)) / 255);
                    wantMixed[p * 4 + k] = static_cast<uint8_t>(k == 3 ? was : (colour[k] * m + was * (255 - m)) / 255);
                }
                BlendPixel(rows[One] + p * 4, colour, a);
            }
            // Counts of 255 and then 1 take every step: runs of four, a pair, one alone.
            BlendPixels(rows[Run], 255, colour, a);
            // Completes the row with its last pixel. Left out, that pixel would keep its old
            // value, and the comparison of whole rows would count it as an error.
            BlendPixels(rows[Run] + 255 * 4, 1, colour, a);
            BlendPixels(rows[Mixed], mixed, 255, colour);
            BlendPixels(rows[Mixed] + 255 * 4, mixed + 255, 1, colour);
            // Strengths alike have to give the same bytes as the single strength, so this row is
            // compared with want; a = 0 and a = 255 supply the rows of no and full strength.
            BlendPixels(rows[Alike], alike, 255, colour);
            BlendPixels(rows[Alike] + 255 * 4, alike + 255, 1, colour);
            for (int way = 0; way < Ways; ++way)
                wrong[way] += std::memcmp(rows[way], way == Mixed ? wantMixed : want, sizeof(want)) != 0;
        }
    EXPECT_EQ(wrong[One], 0) << "one pixel at a time";
    EXPECT_EQ(wrong[Run], 0) << "a row at one strength";
    EXPECT_EQ(wrong[Mixed], 0) << "a row at mixed strengths";
    EXPECT_EQ(wrong[Alike], 0) << "a row at strengths alike";
}

TEST(Bitmap, SharedPixelsAreCopiedByTheFirstBitmapDrawnOn) {
    TBitmap kept, a, b;
    Noise(kept, 6, 4, 7);
    const std::vector<uint8_t> original = Bytes(kept);
    // Set before the sharing, so that the checks below can tell whether taking over the pixels
    // also replaced these settings.
    a.SetTransparent(true);
    a.SetTransparentColor(clRed);
    a.SharePixels(kept);
    b.SharePixels(kept);
    EXPECT_EQ(a.Width(), 6);
    EXPECT_EQ(a.Height(), 4);
    EXPECT_EQ(a.PixelFormat(), kept.PixelFormat());
    EXPECT_TRUE(a.Transparent()) << "sharing keeps the bitmap's own transparency, as a load does";
    EXPECT_EQ(a.TransparentColor(), clRed);
    EXPECT_EQ(Bytes(a), original);

    a.Canvas()->SetPixels(0, 0, clBlue);
    b.Canvas()->Brush.Color = clLime;
    b.Canvas()->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(Bytes(kept), original) << "drawing on a sharer leaves the kept picture alone";
    EXPECT_EQ(a.Canvas()->Pixels(0, 0), clBlue);
    // The other sharer has painted (1, 1) lime by now, so this pixel would show it if the two
    // still used the same memory.
    EXPECT_EQ(a.Canvas()->Pixels(1, 1), kept.Canvas()->Pixels(1, 1)) << "nor does one sharer see another's drawing";
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clLime);
    b.SetSize(3, 3);
    EXPECT_EQ(Bytes(kept), original);

    // A copy made by Assign shares the pixels in the same way, with the source's transparency.
    TBitmap copy;
    copy.Assign(a);
    EXPECT_TRUE(copy.Transparent());
    EXPECT_EQ(copy.TransparentColor(), clRed);
    const std::vector<uint8_t> ofA = Bytes(a);
    copy.Canvas()->SetPixels(5, 3, clBlack);
    EXPECT_EQ(Bytes(a), ofA) << "drawing on a copy leaves its source alone";
    // A different pixel from the one painted on the copy, which is black there already. The check
    // also needs the noise to be some other colour at (4, 3), so a new seed or size may upset it.
    a.Canvas()->SetPixels(4, 3, clBlack);
    EXPECT_NE(copy.Canvas()->Pixels(4, 3), clBlack) << "and drawing on the source leaves the copy alone";

    // The kept picture drawn on itself leaves its sharers as they were.
    TBitmap c;
    // The reverse direction: here the bitmap whose pixels were shared does the drawing, so it too
    // has to part from its sharers before writing.
    c.SharePixels(kept);
    kept.Canvas()->Brush.Color = clBlack;
    kept.Canvas()->FillRect(Rect(0, 0, 6, 4));
    EXPECT_EQ(Bytes(c), original);
}

TEST(Bitmap, ResizingKeepsWhatFitsAndScanLineRowsAreBgra) {
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.PixelFormat(), pfDevice);
    EXPECT_EQ(b.TransparentColor(), clNone);
    Paint(b, "#r|bg");
    // Keeps the top row, drops the second and makes the new column white.
    b.SetSize(3, 1);
    EXPECT_EQ(Picture(b), "#r.");
    // The regained row is white and not the old "bg": pixels cut off by a smaller size are gone
    // for good.
    b.SetHeight(2);
    EXPECT_EQ(Picture(b), "#r.|...");
    const uint8_t* row = b.ScanLine(0);
    // Stops the test here on a null row, which the two reads below would otherwise follow.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[4 + 0], 0);   // red pixel: blue byte first
    EXPECT_EQ(row[4 + 2], 255); // then green, then red
    EXPECT_EQ(b.ScanLine(2), nullptr);
    EXPECT_EQ(b.ScanLine(-1), nullptr);
    // A negative width makes the bitmap empty; the valid height beside it does not help.
    b.SetSize(-5, 3);
    EXPECT_TRUE(b.Empty());
}

TEST(Font, PointsConvertToPixelsAtNinetySixPerInch) {
    struct Case {
        int points, height;
    };
    // Pixels are points * 96 / 72 to the nearest, stored negative, which in Windows font terms
    // means character height. 8 points give 10.67, so 11, and 10 give 13.33, so 13.
    const Case cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}};
    for (const Case& k : cases) {
        TFont f;
        f.SetSize(k.points);
        EXPECT_EQ(f.Height(), k.height) << k.points;
        // The way back has to round as well: 13 pixels are 9.75 points and must read as 10, where
        // cutting off the fraction would give 9.
        EXPECT_EQ(f.Size(), k.points) << k.points;
    }
}

} // namespace
