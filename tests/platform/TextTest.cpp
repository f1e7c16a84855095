/*
 * Checks how text finds its font files, is measured, drawn and broken into lines. Most drawing
 * tests paint into small bitmaps and read the pixels back, either at exact places or cropped to
 * their ink so that position does not matter. The line tests ask LayOutText for the lines and hold
 * DrawText's heights and rectangles to them. Chinese characters are two bytes each in these
 * strings, so offsets and lengths count bytes. The expected faces, Liberation Sans and a wqy font,
 * must be installed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Fonts.h"
#include "platform/Graphics.h"
#include "platform/TextLayout.h"
#include "platform/core/Charset.h"

namespace {

// The ink of a drawing in black on white: the pixels that are not white, cropped to their bounds.
struct Ink {
    // Both stay 0 for a drawing without ink.
    int width = 0, height = 0;
    // Row by row, with the white pixels inside the bounds kept, so equal pixels and equal sizes
    // mean the same shape.
    std::vector<TColor> pixels;
    bool operator==(const Ink&) const = default;
};

Ink InkOf(const TBitmap& b) {
    // The bounds start inside out, so the first inked pixel sets all four.
    int x0 = b.Width(), y0 = b.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Canvas()->Pixels(x, y) != clWhite) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Ink ink;
    // Without this return a blank bitmap 200 wide would get a width of -1 - 200 + 1 = -200.
    if (x1 < 0) return ink;
    // Both ends are inked pixels, hence the 1: a single dot is 1 wide.
    ink.width = x1 - x0 + 1;
    ink.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) ink.pixels.push_back(b.Canvas()->Pixels(x, y));
    return ink;
}

// Leaves the canvas with a solid white brush, so text drawn next fills its box with white unless
// the caller changes the brush.
void Blank(TBitmap& b, int w, int h) {
    b.SetSize(w, h);
    b.Canvas()->Brush.Style = bsSolid;
    b.Canvas()->Brush.Color = clWhite;
    b.Canvas()->FillRect(Rect(0, 0, w, h));
}

TFont Arial(int points) {
    TFont f;
    f.Name = "Arial";
    f.SetSize(points);
    return f;
}

// Gives the ink of a text on a fresh bitmap. What runs past 200 by 40 pixels is lost, so it suits
// single characters and short words; the offset of 4 leaves room for glyphs that reach left of or
// above their origin.
Ink Drawn(const AnsiString& text, int points = 10) {
    TBitmap b;
    Blank(b, 200, 40);
    b.Canvas()->Font = Arial(points);
    b.Canvas()->Brush.Style = bsClear;
    b.Canvas()->TextOut(4, 4, text);
    return InkOf(b);
}

// It has no spaces, so each line break has to fall between two characters and none may drop any
// text.
const char Sentence[] = "警察在城里到处巡逻，我们今晚必须小心行事。银行的保安换班时间是午夜，那时候最容易下手！";

TEST(Fonts, WindowsNamesResolveToInstalledFaces) {
    // Only part of the path is compared, so the directory the fonts are installed in does not
    // matter.
    EXPECT_NE(FontFileFor("Arial", 0).find("LiberationSans-Regular"), std::string::npos);
    EXPECT_NE(FontFileFor("arial", fsBold).find("LiberationSans-Bold"), std::string::npos);
    EXPECT_NE(FontFileFor("MS Sans Serif", 0).find("LiberationSans"), std::string::npos);
    // An empty message means no needed font is missing.
    EXPECT_EQ(MissingFontMessage(), "");
    // Double-byte characters come from a Chinese face, whatever the font's name.
    EXPECT_NE(FontFileForChar("Arial", 0, 0x8B66).find("wqy"), std::string::npos);
    // The face is chosen for each character, not for the whole text: the same font name gives a
    // Latin letter its own face.
    EXPECT_NE(FontFileForChar("Arial", 0, 'K').find("LiberationSans"), std::string::npos);
}

TEST(Fonts, SizesArePointsAtNinetySixPixelsPerInch) {
    struct Case {
        int points, em;
    };
    // The em is points * 96 / 72, rounded to the nearest pixel: 8 points give 10.67 and so 11, 9
    // give 12, 10 give 13.33 and so 13.
    for (Case k : {Case{8, 11}, Case{9, 12}, Case{10, 13}}) {
        TFont f = Arial(k.points);
        EXPECT_EQ(FontEmPixels(f), k.em) << k.points;
        // Liberation Sans keeps Arial's proportions: a line is a little taller than the em.
        EXPECT_GT(FontLineHeight(f), k.em);
        EXPECT_LE(FontLineHeight(f), k.em + 4);
    }
    TFont px;
    // A negative height is the em itself in pixels, without the points conversion; a positive one
    // is the whole cell, tested further down.
    px.SetHeight(-12);
    EXPECT_EQ(FontEmPixels(px), 12);
}

TEST(Fonts, MixedLineDrawsEveryCharacterFromAFaceThatHasIt) {
    // A private-use character no installed face has shows the missing-glyph box of the font's face.
    ASSERT_EQ(FontFileForChar("Arial", 0, 0xE000), "");
    Ink box = Drawn("\xAA\xA1");
    // If the box had no ink, differing from it would prove nothing about the characters below.
    ASSERT_GT(box.width, 0);
    const AnsiString line = "警察 Kestrane Ⅵ $1,234";
    std::vector<uint32_t> codes = GbkToCodePoints(line);
    std::vector<TextChar> chars = FontLayoutChars(Arial(10), line);
    // The layout has one entry for each code point, whether that took one byte or two.
    ASSERT_EQ(codes.size(), chars.size());
    for (const TextChar& c : chars) {
        // A space has no ink and would fail the checks below.
        if (c.code == ' ') continue;
        SCOPED_TRACE(c.code);
        EXPECT_NE(FontFileForChar("Arial", 0, c.code), "");
        // The offset and byte count cut the character out of the original string, so a wrong pair
        // would split a Chinese character and draw something else.
        Ink ink = Drawn(line.substr(c.offset, c.bytes));
        EXPECT_GT(ink.width, 0);
        EXPECT_NE(ink, box);
        EXPECT_GT(c.advance, 0);
    }
}

TEST(Fonts, PositiveHeightIsTheCellHeight) {
    for (int cell : {13, 16, 24}) {
        TFont f;
        f.SetHeight(cell);
        EXPECT_NEAR(FontLineHeight(f), cell, 1) << cell;
        // The cell also holds the room above and below the em, so the em must come out smaller
        // than the height asked for.
        EXPECT_LT(FontEmPixels(f), cell);
    }
}

TEST(Fonts, StylesChangeTheDrawnText) {
    // Everything but the style is the same in each drawing, so a difference in ink comes from the
    // style alone.
    auto styled = [](TFontStyles style) {
        TBitmap b;
        Blank(b, 200, 40);
        b.Canvas()->Font = Arial(10);
        b.Canvas()->Font.Style = style;
        b.Canvas()->Brush.Style = bsClear;
        b.Canvas()->TextOut(4, 4, "Kestrane 警察");
        return InkOf(b);
    };
    Ink plain = styled(0), bold = styled(fsBold), italic = styled(fsItalic), underline = styled(fsUnderline);
    EXPECT_NE(bold, plain);
    EXPECT_NE(italic, plain);
    EXPECT_NE(underline, plain);
    // The underline is a row inked across the whole text.
    auto fullRows = [](const Ink& ink) {
        int rows = 0;
        for (int y = 0; y < ink.height; ++y) {
            bool full = true;
            // One white pixel anywhere across the ink's width rules the row out. The gaps between
            // letters do that for plain text, while an underline runs on beneath the space too.
            for (int x = 0; x < ink.width; ++x) full = full && ink.pixels[y * ink.width + x] != clWhite;
            rows += full;
        }
        return rows;
    };
    EXPECT_EQ(fullRows(plain), 0);
    EXPECT_GE(fullRows(underline), 1);
    TFont b = Arial(10);
    b.Style = fsBold;
    EXPECT_GT(FontTextWidth(b, "Kestrane"), FontTextWidth(Arial(10), "Kestrane"));
}

// Each pixel of a text drawn on its own moves from what was beneath toward the font's colour by the glyph's
// coverage there, (colour * a + beneath * (255 - a)) / 255, and keeps its fourth byte; the coverage is what the
// same text in white shows on black. The letters stand apart, so that no two glyphs share a pixel.
TEST(Fonts, TextBlendsEachPixelByItsCoverageOverAnyBackground) {
    struct Case {
        const char* name;
        const char* text;
        int points;
        TFontStyles style;
        TPoint at;
        TRect clip; // empty for none
        TColor colour;
    };
    const TRect none{};
    const Case cases[] = {
        {"small letters", "K e s t r a n e", 8, 0, {2, 3}, none, RGB(218, 185, 132)},
        {"large letters with gaps inside", "M W H", 26, 0, {1, 0}, none, clBlack},
        {"bold Chinese", "警 察", 14, fsBold, {4, 2}, none, RGB(1, 254, 128)},
        {"underlined", "q u g", 12, fsUnderline, {3, 1}, none, clWhite},
        {"over the left and top edges", "W e", 16, 0, {-6, -7}, none, RGB(200, 30, 90)},
        {"over the right and bottom edges", "a W", 16, 0, {68, 18}, none, RGB(200, 30, 90)},
        {"cut by a clip on every side", "W M W", 20, 0, {0, 0}, Rect(9, 5, 50, 17), RGB(90, 0, 255)},
    };
    const int w = 90, h = 32;
    // A fixed seed gives the same background on every run, so a failure can be repeated.
    uint32_t seed = 5;
    // Counted over all cases, to show at the end that both half-covered and fully covered pixels
    // were really compared.
    int partial = 0, full = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TFont font = Arial(k.points);
        font.Style = k.style;
        // The same text goes into both bitmaps at the same place: cover records the coverage,
        // drawn receives the colour over noise.
        TBitmap cover, drawn;
        cover.SetSize(w, h);
        cover.Canvas()->Brush.Color = clBlack;
        cover.Canvas()->FillRect(Rect(0, 0, w, h));
        cover.Canvas()->Font = font;
        // White over black comes out as (255 * a + 0) / 255 = a, so each colour byte is the
        // coverage itself.
        cover.Canvas()->Font.Color = clWhite;
        cover.Canvas()->Brush.Style = bsClear;
        cover.Canvas()->TextOut(k.at.x, k.at.y, k.text);
        drawn.SetSize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x) {
                seed = seed * 1103515245u + 12345u;
                // The fourth byte is filled with noise as well, so that leaving it alone can be
                // checked. The shift takes higher bits of the generator, as its lowest ones repeat
                // quickly.
                drawn.ScanLine(y)[x] = static_cast<uint8_t>(seed >> 16);
            }
        std::vector<uint8_t> before;
        // The copy has to be taken before the text is drawn. Its rows are packed without gaps,
        // which is why the index below is (y * w + x) * 4.
        for (int y = 0; y < h; ++y) before.insert(before.end(), drawn.ScanLine(y), drawn.ScanLine(y) + w * 4);
        drawn.Canvas()->Font = font;
        drawn.Canvas()->Font.Color = k.colour;
        drawn.Canvas()->Brush.Style = bsClear;
        // Only the drawn bitmap is clipped; for the expected value, coverage outside the clip is
        // set to 0 below.
        if (!k.clip.Empty()) drawn.Canvas()->SetClip(k.clip);
        drawn.Canvas()->TextOut(k.at.x, k.at.y, k.text);
        // In the order of the bytes in a pixel, blue first: RGB(218, 185, 132) becomes 132, 185,
        // 218.
        const int colour[3] = {GetBValue(k.colour), GetGValue(k.colour), GetRValue(k.colour)};
        int inked = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool in =
                    k.clip.Empty() || (x >= k.clip.Left && x < k.clip.Right && y >= k.clip.Top && y < k.clip.Bottom);
                const uint8_t* c = cover.ScanLine(y) + x * 4;
                // One coverage has to serve all three colours; smoothing with coloured edges would
                // break the formula.
                ASSERT_TRUE(c[0] == c[1] && c[1] == c[2]) << x << ", " << y;
                const int a = in ? c[0] : 0;
                const uint8_t* was = &before[static_cast<size_t>(y * w + x) * 4];
                const uint8_t* got = drawn.ScanLine(y) + x * 4;
                // The division drops the remainder: 218 over 100 at coverage 128 is (27904 +
                // 12700) / 255 = 159. Coverage 0 must leave the old byte exactly, and 255 must
                // give the font's colour exactly.
                for (int b = 0; b < 3; ++b)
                    ASSERT_EQ(got[b], (colour[b] * a + was[b] * (255 - a)) / 255) << x << ", " << y << " byte " << b;
                ASSERT_EQ(got[3], was[3]) << x << ", " << y;
                inked += a != 0;
                partial += a != 0 && a != 255;
                full += a == 255;
            }
        // Fails a case whose text was placed or clipped so that nothing of it was visible.
        EXPECT_GT(inked, 0);
    }
    EXPECT_GT(partial, 0);
    EXPECT_GT(full, 0);
}

TEST(Fonts, WithoutAChineseFontTheMessageNamesThePackage) {
    // In this style the child process starts the test program afresh, so no fonts found by earlier
    // tests are in memory when it sets FONTCONFIG_FILE.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A file of this process's own: parallel runs of the tests must not remove each other's.
    std::string conf = testing::TempDir() + "kestrane-nofonts-" + std::to_string(getpid()) + ".conf";
    {
        std::ofstream f(conf);
        // A configuration that names no font directories, so that no face can be found.
        f << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    // Two things must hold: exit code 0, which the child gives only if the returned message names
    // the package, and the package's name in what the child wrote to standard error.
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
            std::string message = MissingFontMessage();
            // Drawing and measuring go on without a face, and draw nothing.
            TBitmap b;
            b.SetSize(50, 20);
            b.Canvas()->TextOut(0, 0, "警察");
            TRect r = Rect(0, 0, 50, 0);
            DrawText(b.Canvas(), "警察 Kestrane", r, DT_WORDBREAK | DT_CALCRECT);
            std::remove(conf.c_str()); // the child's own copy, when the death test ran the test again
            std::exit(message.find("fonts-wqy-zenhei") != std::string::npos ? 0 : 1);
        },
        testing::ExitedWithCode(0), "fonts-wqy-zenhei");
    std::remove(conf.c_str());
}

TEST(Fonts, TextOutFillsItsBackgroundUnlessTheBrushIsClear) {
    TBitmap b;
    Blank(b, 100, 30);
    TCanvas* c = b.Canvas();
    c->Font = Arial(9);
    c->Brush.Color = clRed;
    c->TextOut(2, 3, "Kestrane");
    int w = c->TextWidth("Kestrane"), h = c->TextHeight("Kestrane");
    // The filled box starts at (2, 3) and is w by h, with its right and bottom edges excluded:
    // both far corners are tested from inside, then one pixel beyond.
    EXPECT_EQ(c->Pixels(2, 3), clRed);
    EXPECT_EQ(c->Pixels(2 + w - 1, 3 + h - 1), clRed);
    EXPECT_EQ(c->Pixels(2 + w, 3), clWhite);
    EXPECT_EQ(c->Pixels(2, 3 + h), clWhite);
    // The pen ends at the right edge of the text, on the same top line, where a following text
    // would continue.
    EXPECT_EQ(c->PenPos, Point(2 + w, 3));
    // Far outside the bitmap nothing is written.
    c->TextOut(-5000, -5000, "Kestrane");
    // Starts 5 pixels from the right and bottom edges of the bitmap, so most of the text is cut
    // off while its first corner must still be filled.
    c->TextOut(95, 25, "警察 Kestrane");
    EXPECT_EQ(c->Pixels(95, 25), clRed);
}

TEST(DrawText, ChineseWithoutSpacesWrapsBetweenCharactersWithinTheWidth) {
    TFont font = Arial(10);
    for (int width : {60, 97, 150}) {
        SCOPED_TRACE(width);
        std::vector<TextLine> lines = LayOutText(font, Sentence, width, DT_WORDBREAK);
        // With a single line the width check would never meet a break.
        ASSERT_GT(lines.size(), 1u);
        AnsiString joined;
        for (const TextLine& l : lines) {
            EXPECT_LE(l.width, width);
            joined += l.text;
        }
        // Joining the lines gives back the whole sentence, so no character was lost, doubled or
        // split at a break.
        EXPECT_EQ(joined, Sentence);
    }
    // Drawn without clipping, no ink lies right of the rectangle.
    TBitmap b;
    Blank(b, 300, 200);
    b.Canvas()->Font = font;
    b.Canvas()->Brush.Style = bsClear;
    // The rectangle has no height, so only DT_NOCLIP lets the text show, and any overflow on the
    // right shows as well.
    TRect r = Rect(10, 10, 110, 10);
    DrawText(b.Canvas(), Sentence, r, DT_WORDBREAK | DT_NOCLIP);
    // The second flag keeps the test from passing on a bitmap where nothing was drawn.
    bool inside = true, drawn = false;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (b.Canvas()->Pixels(x, y) != clWhite) {
                drawn = true;
                inside = inside && x >= 10 && x < 110;
            }
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(inside);
}

TEST(DrawText, ClosingPunctuationNeverStartsALine) {
    const AnsiString closing[] = {"。", "，", "、", "；", "：", "？", "！", "）", "」", "》", "”"};
    TFont font = Arial(9);
    const AnsiString text = "他说：“明天（周五）见。”我们点头，走了；车呢？没了！「好」《报》结束、完。";
    int breaksBeforePunctuation = 0;
    // Going up pixel by pixel moves the breaks along the text, so they meet the punctuation in
    // many positions.
    for (int width = 20; width <= 200; ++width) {
        std::vector<TextLine> lines = LayOutText(font, text, width, DT_WORDBREAK);
        for (size_t i = 1; i < lines.size(); ++i)
            for (const AnsiString& p : closing) {
                // A search backwards from position 0 can only match at the start, so this asks
                // whether the line begins with the mark. The first line is left out, as no break
                // comes before it.
                EXPECT_NE(lines[i].text.rfind(p, 0), 0u) << "width " << width << " line " << i;
                // The punctuation went with the character before it instead.
                if (lines[i - 1].text.size() >= p.size() &&
                    lines[i - 1].text.compare(lines[i - 1].text.size() - p.size(), p.size(), p) == 0)
                    ++breaksBeforePunctuation;
            }
    }
    // Shows that the rule was put to work: at least one line followed by another ended in one of
    // the marks.
    EXPECT_GT(breaksBeforePunctuation, 0);
    // Opening punctuation stays with what follows it.
    for (int width = 20; width <= 200; ++width)
        for (const TextLine& l : LayOutText(font, text, width, DT_WORDBREAK)) {
            // The text has only two-byte characters, so the last two bytes of a line are one whole
            // character.
            EXPECT_FALSE(l.text.size() >= 2 && l.text.compare(l.text.size() - 2, 2, "（") == 0) << width;
            EXPECT_FALSE(l.text.size() >= 2 && l.text.compare(l.text.size() - 2, 2, "“") == 0) << width;
        }
}

TEST(DrawText, LinesBreakAtSpacesAndLineBreaks) {
    TFont font = Arial(10);
    struct Case {
        const char* name;
        const char* text;
        unsigned format;
        // In pixels, and it matters only with DT_WORDBREAK: the same three words wrap at 55 with
        // the flag and stay on one line at 10 without it. At 500 only the breaks written in the
        // text can split it.
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"spaces at a break are dropped", "one two three", DT_WORDBREAK, 55, {"one two", "three"}},
        {"a word wider than the line stays whole", "Kestranekestrane x", DT_WORDBREAK, 20, {"Kestranekestrane", "x"}},
        {"CR LF is one break, lone CR and LF one each", "a\r\nb\rc\nd", DT_WORDBREAK, 500, {"a", "b", "c", "d"}},
        {"an empty line between two breaks", "a\n\nb", 0, 500, {"a", "", "b"}},
        {"a break at the very end adds no line", "a\n", DT_WORDBREAK, 500, {"a"}},
        {"single line ignores breaks", "a\r\nb", DT_SINGLELINE, 500, {"ab"}},
        {"without word break lines are not wrapped", "one two three", 0, 10, {"one two three"}},
        {"latin next to Chinese may break there", "警察Kestrane", DT_WORDBREAK, 40, {"警察", "Kestrane"}},
        {"empty text has no lines", "", DT_WORDBREAK, 100, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> got;
        for (const TextLine& l : LayOutText(font, k.text, k.width, k.format)) got.push_back(l.text);
        EXPECT_EQ(got, k.lines);
    }
}

TEST(DrawText, CalcRectHeightIsLinesTimesLineHeight) {
    TBitmap b;
    Blank(b, 10, 10);
    TCanvas* c = b.Canvas();
    c->Font = Arial(10);
    // Measured on a Latin letter but expected of Chinese lines, so the height of a line must come
    // from the font and not from the face that supplies the characters.
    int lh = c->TextHeight("A");
    for (int width : {80, 150, 300}) {
        SCOPED_TRACE(width);
        size_t n = LayOutText(c->Font, Sentence, width, DT_WORDBREAK).size();
        // Bottom starts equal to the top, so the height found below can only come from
        // DT_CALCRECT.
        TRect r = Rect(5, 7, 5 + width, 7);
        int h = DrawText(c, Sentence, r, DT_WORDBREAK | DT_CALCRECT);
        EXPECT_EQ(h, static_cast<int>(n) * lh);
        EXPECT_EQ(r.Bottom, 7 + h);
        // With word wrapping the right edge stays as given, even where the lines are narrower.
        EXPECT_EQ(r.Right, 5 + width);
        // Drawing reports the same height.
        TRect d = Rect(5, 7, 5 + width, 7 + h);
        EXPECT_EQ(DrawText(c, Sentence, d, DT_WORDBREAK), h);
    }
    TRect r = Rect(0, 0, 100, 0);
    // Empty text has no lines, so the height is 0 and Bottom stays at the top.
    EXPECT_EQ(DrawText(c, "", r, DT_WORDBREAK | DT_CALCRECT), 0);
    EXPECT_EQ(r.Bottom, 0);
    r = Rect(0, 0, 1000, 0);
    EXPECT_EQ(DrawText(c, "Kestrane", r, DT_SINGLELINE | DT_CALCRECT), lh);
    // For a single line the right edge is pulled in from 1000 to the width of the text.
    EXPECT_EQ(r.Right, c->TextWidth("Kestrane"));
}

// Windows' DrawText by default takes an ampersand as a mark to underline the next character. Here
// its output must match TextOut, which draws the ampersand itself.
TEST(DrawText, AmpersandIsDrawnAsItStands) {
    TBitmap a, b;
    for (TBitmap* bmp : {&a, &b}) {
        Blank(*bmp, 120, 30);
        bmp->Canvas()->Font = Arial(10);
        bmp->Canvas()->Brush.Style = bsClear;
    }
    a.Canvas()->TextOut(3, 2, "R&D 警&察");
    TRect r = Rect(3, 2, 120, 30);
    DrawText(b.Canvas(), "R&D 警&察", r, DT_WORDBREAK);
    EXPECT_EQ(InkOf(a), InkOf(b));
    EXPECT_GT(Drawn("&").width, 0);
    // The layout must also count the ampersand's width, or lines holding one would be measured too
    // short.
    EXPECT_EQ(LayOutText(Arial(10), "R&D", 500, 0)[0].width, a.Canvas()->TextWidth("R&D"));
}

TEST(DrawText, AlignmentAndClipping) {
    TBitmap b;
    Blank(b, 100, 40);
    TCanvas* c = b.Canvas();
    c->Font = Arial(10);
    c->Brush.Color = clRed;
    int w = c->TextWidth("Kes"), lh = c->TextHeight("Kes");
    TRect r = Rect(10, 0, 90, 40);
    DrawText(c, "Kes", r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    // The background fills exactly the text's box, right-aligned and centred vertically.
    int top = (40 - lh) / 2;
    EXPECT_EQ(c->Pixels(90 - w, top), clRed);
    // Right is excluded, so column 89 is the last one filled and 90 must stay white.
    EXPECT_EQ(c->Pixels(89, top + lh - 1), clRed);
    EXPECT_EQ(c->Pixels(90 - w - 1, top), clWhite);
    EXPECT_EQ(c->Pixels(90, top), clWhite);
    EXPECT_EQ(c->Pixels(89, top - 1), clWhite);

    // A rectangle smaller than the text clips it.
    Blank(b, 100, 40);
    r = Rect(0, 0, 5, 5);
    // Without DT_NOCLIP the rectangle limits the drawing. Blank has set the brush back to white,
    // so it is the black ink of the letters that would show outside.
    DrawText(c, "Kestrane", r, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (x >= 5 || y >= 5) {
                ASSERT_EQ(c->Pixels(x, y), clWhite) << x << "," << y;
            }
}

} // namespace
