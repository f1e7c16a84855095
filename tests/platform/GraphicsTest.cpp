#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/Graphics.h"

namespace {

// A picture as text, one character a pixel, rows separated by '|'.
std::string Picture(const TBitmap& b) {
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

void Blank(TBitmap& b, int w, int h) {
    b.SetSize(w, h);
    b.Canvas()->Brush.Color = clWhite;
    b.Canvas()->Brush.Style = bsSolid;
    b.Canvas()->FillRect(Rect(0, 0, w, h));
}

// Paints a picture given as text into the bitmap, sized to fit.
void Paint(TBitmap& b, const std::string& picture) {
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
        TColor c = ch == '#' ? clBlack : ch == 'r' ? clRed : ch == 'b' ? clBlue : ch == 'g' ? clLime : clWhite;
        b.Canvas()->SetPixels(x++, y, c);
    }
}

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
             c->FillRect(Rect(2, 1, 2, 3));
             c->FrameRect(Rect(1, 1, 3, 1));
         },
         "....|....|...."},
        {"line leaves out its end point", 5, 3,
         [](TCanvas* c) {
             c->MoveTo(0, 1);
             c->LineTo(4, 1);
         },
         ".....|####.|....."},
        {"line drawn right to left leaves out its end point", 5, 3,
         [](TCanvas* c) {
             c->MoveTo(4, 1);
             c->LineTo(0, 1);
         },
         ".....|.####|....."},
        {"diagonal and vertical lines chain from the pen position", 4, 4,
         [](TCanvas* c) {
             c->MoveTo(0, 0);
             c->LineTo(3, 3);
             c->LineTo(3, 0);
         },
         "#...|.#.#|..##|...#"},
        {"clear pen draws no line but moves the pen", 3, 2,
         [](TCanvas* c) {
             c->Pen.Style = psClear;
             c->LineTo(2, 0);
             c->Pen.Style = psSolid;
             c->LineTo(2, 2);
         },
         "..#|..#"},
        {"rectangle at negative coordinates is clipped", 4, 4, [](TCanvas* c) { c->Rectangle(-3, -3, 2, 2); },
         "r#..|##..|....|...."},
        {"oversized fill and far lines stay inside the bitmap", 4, 3,
         [](TCanvas* c) {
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
    EXPECT_EQ(b.Canvas()->Pixels(-1, 0), clInvalid);
    EXPECT_EQ(b.Canvas()->Pixels(0, 2), clInvalid);
}

TEST(Canvas, DrawLeavesOutTheSourcesColourKey) {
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
        dst.Canvas()->Draw(1, 1, &src);
        EXPECT_EQ(Picture(dst), k.expected);
    }
    TBitmap src;
    Paint(src, "#r|rb");
    EXPECT_EQ(src.TransparentColor(), clRed);
}

TEST(Canvas, DrawAndStretchDrawClipAtEveryEdge) {
    TBitmap src;
    Paint(src, "#r|bg");
    TBitmap dst;
    Blank(dst, 3, 3);
    dst.Canvas()->Draw(-1, -1, &src);
    dst.Canvas()->Draw(2, 2, &src);
    EXPECT_EQ(Picture(dst), "g..|...|..#");

    TBitmap big;
    Blank(big, 4, 4);
    big.Canvas()->StretchDraw(Rect(0, 0, 4, 4), &src);
    EXPECT_EQ(Picture(big), "##rr|##rr|bbgg|bbgg");
    Blank(big, 4, 4);
    big.Canvas()->StretchDraw(Rect(-2, 2, 100002, 100006), &src);
    EXPECT_EQ(Picture(big), "....|....|####|####");

    // Coordinates at the ends of the integer range draw nothing and overflow nothing.
    Blank(dst, 3, 3);
    dst.Canvas()->Draw(INT32_MAX, INT32_MAX, &src);
    dst.Canvas()->Draw(INT32_MIN, INT32_MIN, &src);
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
    dst.Canvas()->CopyRect(Rect(0, 0, 4, 3), src.Canvas(), Rect(0, 0, 4, 3));
    EXPECT_EQ(Picture(dst), "#r..|bg..|....");

    // An offset source rectangle and one that scales down.
    Blank(dst, 4, 3);
    dst.Canvas()->CopyRect(Rect(1, 1, 3, 3), src.Canvas(), Rect(1, 0, 3, 2));
    EXPECT_EQ(Picture(dst), "....|.r..|.g..");
    TBitmap wide;
    Paint(wide, "##rr|##rr|bbgg|bbgg");
    Blank(dst, 2, 2);
    dst.Canvas()->CopyRect(Rect(0, 0, 2, 2), wide.Canvas(), Rect(0, 0, 4, 4));
    EXPECT_EQ(Picture(dst), "#r|bg");

    // Copying within one bitmap reads the picture as it was.
    Paint(dst, "#rb.");
    dst.Canvas()->CopyRect(Rect(1, 0, 4, 1), dst.Canvas(), Rect(0, 0, 3, 1));
    EXPECT_EQ(Picture(dst), "##rb");
}

TEST(Bitmap, ResizingKeepsWhatFitsAndScanLineRowsAreBgra) {
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.PixelFormat(), pfDevice);
    EXPECT_EQ(b.TransparentColor(), clNone);
    Paint(b, "#r|bg");
    b.SetSize(3, 1);
    EXPECT_EQ(Picture(b), "#r.");
    b.SetHeight(2);
    EXPECT_EQ(Picture(b), "#r.|...");
    const uint8_t* row = b.ScanLine(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[4 + 0], 0);   // red pixel: blue byte first
    EXPECT_EQ(row[4 + 2], 255); // then green, then red
    EXPECT_EQ(b.ScanLine(2), nullptr);
    EXPECT_EQ(b.ScanLine(-1), nullptr);
    b.SetSize(-5, 3);
    EXPECT_TRUE(b.Empty());
}

TEST(Font, PointsConvertToPixelsAtNinetySixPerInch) {
    struct Case {
        int points, height;
    };
    const Case cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}};
    for (const Case& k : cases) {
        TFont f;
        f.SetSize(k.points);
        EXPECT_EQ(f.Height(), k.height) << k.points;
        EXPECT_EQ(f.Size(), k.points) << k.points;
    }
}

} // namespace
