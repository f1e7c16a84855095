// The scrolling log of coloured, word-wrapped lines used by the events log, the action narrative and the
// events history. Lines are only rendered by Draw, once after a batch of additions.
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
    TColor LineColour(int i) const { return lines[i].colour; }
    const char* LineText(int i) const { return lines[i].text; }

private:
    struct Line {
        TColor colour;
        char text[TextSize];
    };
    Line lines[MaxLines];
    int32_t count = 0;
};
