/*
 * Breaks a text into measured lines and draws or measures them on a canvas. DrawText takes its
 * lines from LayOutText, which gets the characters and their advances from the font, lets LayOut
 * cut them into index ranges, and copies the bytes of each range back out of the original text.
 * LayOut splits at CR and LF first and hands a paragraph to WrapParagraph only for word breaking.
 * Widths are settled during layout, so drawing only has to place the lines.
 */
#include <algorithm>
#include <cstring>

#include "platform/TextLayout.h"

#include "platform/Fonts.h"

namespace {

// Punctuation that must not start a line (it closes what stands before it).
bool IsClosing(uint32_t c) {
    static const uint32_t Closing[] = {
        0x3002, 0xFF0C, 0x3001, 0xFF1B, 0xFF1A, 0xFF1F, 0xFF01, 0xFF09, 0x300D, 0x300F, 0x3011, 0x3009, 0x300B,
        0x3015, 0x3017, 0xFF3D, 0xFF5D, 0x201D, 0x2019, 0x2026, 0x2014, 0xFF0E, 0x00B7, 0x30FB, 0xFF05, 0x2030,
        0x2032, 0x2033, 0x2103, 0x3005, 0x301E, 0xFE50, 0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56, 0xFE57, 0xFE5A,
        0xFE5C, 0xFE5E, 0xFF5E, '.',    ',',    ';',    ':',    '!',    '?',    ')',    ']',    '}',    '%',
    };
    return std::find(std::begin(Closing), std::end(Closing), c) != std::end(Closing);
}

// Punctuation that must not end a line (it opens what follows it).
bool IsOpening(uint32_t c) {
    static const uint32_t Opening[] = {
        0xFF08, 0x300C, 0x300E, 0x3010, 0x3008, 0x300A, 0x3014, 0x3016, 0xFF3B,
        0xFF5B, 0x201C, 0x2018, 0x301D, 0xFE59, 0xFE5B, 0xFE5D, 0xFFE5, 0xFF04,
    };
    return std::find(std::begin(Opening), std::end(Opening), c) != std::end(Opening);
}

bool IsSpace(const TextChar& c) { return c.code == ' '; }
bool IsBreak(const TextChar& c) { return c.code == '\r' || c.code == '\n'; }

// Whether a line may break between characters a and b.
bool CanBreakBetween(const TextChar& a, const TextChar& b) {
    // A break falls after a run of spaces, not before it, so the spaces stay with the line they
    // end.
    if (IsSpace(b)) return false;
    if (IsSpace(a)) return true;
    // Two single-byte characters hold together as a word; where either is double-byte, a break is
    // allowed unless the punctuation rules forbid it.
    if (a.bytes < 2 && b.bytes < 2) return false;
    return !IsClosing(b.code) && !IsOpening(a.code);
}

// A range of the character list. In a wrapped line the range may still end in spaces that width
// leaves out.
struct Line {
    size_t first = 0; // character indexes, end exclusive
    size_t last = 0;
    int width = 0;
};

// Cuts [first, last) of chars into lines no wider than maxWidth where a break is allowed; a run without a
// break that is wider stays whole.
void WrapParagraph(const std::vector<TextChar>& chars, size_t first, size_t last, int maxWidth,
                   std::vector<Line>& lines) {
    size_t s = first;
    if (s == last) {
        lines.push_back(Line{s, s, 0});
        return;
    }
    // With every advance 10 and maxWidth 35, "ab cd" records a break at index 3 with width 20; "c"
    // would bring the width to 40, so the line is [0, 3) and the next starts at 3.
    while (s < last) {
        int w = 0, trimmed = 0;
        size_t brk = 0;
        bool haveBreak = false;
        int brkWidth = 0;
        size_t i = s;
        for (; i < last; ++i) {
            if (i > s && CanBreakBetween(chars[i - 1], chars[i])) {
                brk = i;
                brkWidth = trimmed;
                haveBreak = true;
            }
            // Spaces may run past the edge without forcing a break, and while no break is recorded
            // the line grows until one turns up.
            if (!IsSpace(chars[i]) && w + chars[i].advance > maxWidth && haveBreak) break;
            w += chars[i].advance;
            if (!IsSpace(chars[i])) trimmed = w;
        }
        if (i == last) {
            lines.push_back(Line{s, last, trimmed});
            return;
        }
        // brk is greater than s here, so each pass consumes at least one character.
        lines.push_back(Line{s, brk, brkWidth});
        s = brk;
        while (s < last && IsSpace(chars[s])) ++s;
    }
}

std::vector<Line> LayOut(const std::vector<TextChar>& chars, int maxWidth, unsigned format) {
    std::vector<Line> lines;
    if (chars.empty()) return lines;
    // Line breaks take no width here and LayOutText leaves them out, so the text runs on as one
    // line.
    if (format & DT_SINGLELINE) {
        int w = 0;
        for (const TextChar& c : chars) w += IsBreak(c) ? 0 : c.advance;
        lines.push_back(Line{0, chars.size(), w});
        return lines;
    }
    size_t s = 0;
    while (s < chars.size()) {
        size_t e = s;
        while (e < chars.size() && !IsBreak(chars[e])) ++e;
        if (format & DT_WORDBREAK) {
            // An empty paragraph comes back as one empty line, so "a", CR LF, CR LF, "b" makes
            // three lines.
            WrapParagraph(chars, s, e, maxWidth, lines);
        } else {
            int w = 0;
            for (size_t i = s; i < e; ++i) w += chars[i].advance;
            lines.push_back(Line{s, e, w});
        }
        if (e == chars.size()) break;
        // CR LF is one break; a break at the very end starts no further line.
        if (chars[e].code == '\r' && e + 1 < chars.size() && chars[e + 1].code == '\n') ++e;
        s = e + 1;
    }
    return lines;
}

} // namespace

std::vector<TextLine> LayOutText(const TFont& font, const AnsiString& text, int width, unsigned format) {
    std::vector<TextChar> chars = FontLayoutChars(font, text);
    std::vector<TextLine> out;
    for (const Line& l : LayOut(chars, width, format)) {
        TextLine line;
        line.width = l.width;
        size_t last = l.last;
        while (last > l.first && IsSpace(chars[last - 1])) --last;
        for (size_t i = l.first; i < last; ++i)
            if (!IsBreak(chars[i])) line.text.append(text, chars[i].offset, chars[i].bytes);
        out.push_back(std::move(line));
    }
    return out;
}

int DrawText(TCanvas* canvas, const AnsiString& text, TRect& rect, unsigned format) {
    if (!canvas) return 0;
    const TFont& font = canvas->Font;
    std::vector<TextLine> lines = LayOutText(font, text, rect.Width(), format);
    int lineHeight = FontLineHeight(font);
    int height = static_cast<int>(lines.size()) * lineHeight;
    int widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);

    if (format & DT_CALCRECT) {
        // With word breaking the rectangle only widens, for a run that could not be broken: a
        // width of 100 stays 100 for lines of 60 and becomes 120 for lines of 120. Otherwise it
        // takes the text's own width.
        if (format & DT_WORDBREAK && !(format & DT_SINGLELINE))
            rect.Right = std::max(rect.Right, rect.Left + widest);
        else
            rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + height;
        return height;
    }

    TBitmap& target = *canvas->Bitmap();
    TRect whole = canvas->ClipRect();
    TRect clip = whole;
    // DT_NOCLIP lifts only the limit of the rectangle; the canvas's own clip still applies.
    if (!(format & DT_NOCLIP)) {
        clip = Rect(std::max(rect.Left, whole.Left), std::max(rect.Top, whole.Top), std::min(rect.Right, whole.Right),
                    std::min(rect.Bottom, whole.Bottom));
        if (clip.Right <= clip.Left || clip.Bottom <= clip.Top) return height;
    }
    int y = rect.Top;
    // Vertical placement applies to a single line only: with DT_VCENTER, a line of 16 in a height
    // of 30 starts 7 below the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.Top + (rect.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect.Bottom - lineHeight;
    }
    for (const TextLine& l : lines) {
        int x = rect.Left;
        if (format & DT_CENTER)
            x = rect.Left + (rect.Width() - l.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.Right - l.width;
        if (canvas->Brush.Style != bsClear && l.width > 0) {
            TRect back = Rect(std::max(x, clip.Left), std::max(y, clip.Top), std::min(x + l.width, clip.Right),
                              std::min(y + lineHeight, clip.Bottom));
            if (back.Right > back.Left && back.Bottom > back.Top) canvas->FillRect(back);
        }
        FontDrawText(target, font, x, y, l.text, clip);
        y += lineHeight;
    }
    return height;
}
