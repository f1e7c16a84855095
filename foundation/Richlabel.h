// The scrolling log of coloured, word-wrapped lines used by the events log, the action narrative and the
// events history. Lines are only rendered by Draw, once after a batch of additions. The picture is kept
// between draws: Draw renders only the lines added since the last one, and the oldest line's rows leave the
// picture's top without the rest being drawn again, so a long action's narrative costs the same per line.
#pragma once

#include <cstdint>

#include "platform/Controls.h"
#include "platform/Forms.h"

class TfRichLabel : public TFrame {
public:
    static const int MaxLines = 128;
    static const int TextSize = 512;

    explicit TfRichLabel(TComponent* AOwner);

    TImage* imgLabel;

    void Clear();
    // A null or empty text adds nothing; the 129th line drops the oldest.
    void AddLine(TColor colour, const char* text);
    void Draw();
    void ScrollToEnd();

    int LineCount() const { return count; }
    TColor LineColour(int i) const { return lines[(added - count + i) % MaxLines].colour; }
    const char* LineText(int i) const { return lines[(added - count + i) % MaxLines].text; }

private:
    struct Line {
        TColor colour;
        char text[TextSize];
    };
    // Line number n (counted from the last Clear) is kept in lines[n % MaxLines]; the first shown is number
    // added - count.
    Line lines[MaxLines];
    int32_t count = 0;
    int64_t added = 0;
    // What the picture holds: lines first to end - 1 laid out in the font and width below, rows from `origin`
    // down (the rows above it belonged to lines that were dropped since).
    struct Layout {
        bool valid = false;
        int64_t first = 0;
        int64_t end = 0;
        int width = 0;
        AnsiString fontName;
        int fontHeight = 0;
        TFontStyles fontStyle = 0;
        int rowHeight = 0;
        int origin = 0;
        // Rows below the origin painted with the background, ready for text.
        int filled = 0;
        // The pen after the last line, below the origin, and whether that line's closing break still waits
        // for a line after it.
        TPoint pen;
        bool pendingBreak = false;
        // Where each line began, below the origin, by line number modulo MaxLines.
        TPoint starts[MaxLines];
    };
    Layout layout;
    void RenderFrom(int64_t from);
};
