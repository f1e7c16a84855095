#include "foundation/Richlabel.h"

#include <algorithm>
#include <cstring>

#include "foundation/Cursors.h"
#include "platform/core/Charset.h"
#include "rules/Utilities.h"

namespace {

const TColor Background = 8698330;

// Characters that may not begin a row when a long line is broken between characters.
bool IsClosingPunctuation(const std::string& ch) {
    static const char* const closing[] = {"。", "，", "、", "；", "：", "？", "！", "）", "」", "』", "】",
                                          "》", "”",  "’",  "…",  ",",  ".",  ";",  ":",  "?",  "!",  ")"};
    for (const char* c : closing)
        if (ch == c) return true;
    return false;
}

size_t CharLength(const std::string& s, size_t i) {
    return IsGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Renders words onto a growing picture, one row height apart, each row starting 4 pixels in and the first 2 down.
class Renderer {
public:
    Renderer(TBitmap* bitmap, int rowHeight) : bitmap(bitmap), h(rowHeight) {
        bottom = 2 + h;
        bitmap->Canvas()->MoveTo(4, 2);
    }

    void NewRow() {
        bottom += h;
        if (bitmap->Height() < bottom) {
            // Doubling keeps a long text from copying the whole picture at every tenth row.
            int old = bitmap->Height();
            bitmap->SetHeight(std::max(2 * old, bottom + 10 * h));
            TCanvas* c = bitmap->Canvas();
            c->Brush.Style = bsSolid;
            c->Brush.Color = Background;
            c->FillRect(Rect(0, old, bitmap->Width(), bitmap->Height()));
        }
        TCanvas* c = bitmap->Canvas();
        c->MoveTo(4, c->PenPos.y + h);
    }

    // A word that does not fit goes to a new row; one wider than a whole row (a Chinese sentence has no
    // spaces) is broken between characters instead of running out of sight.
    void Word(const std::string& word) {
        TCanvas* c = bitmap->Canvas();
        int limit = bitmap->Width() - 20;
        int w = c->TextWidth(word);
        if (c->PenPos.x + w <= limit) {
            Put(word, w);
            return;
        }
        bool rowEmpty = c->PenPos.x <= 4;
        bool wide = 4 + w > limit;
        bool doubleByte = false;
        for (unsigned char ch : word) doubleByte = doubleByte || IsGbkLeadByte(ch);
        if (!wide && !doubleByte) {
            if (!rowEmpty) NewRow();
            Put(word, w);
            return;
        }
        size_t start = 0;
        while (start < word.size()) {
            size_t end = start;
            size_t fits = start;
            while (end < word.size()) {
                size_t next = end + CharLength(word, end);
                if (c->PenPos.x + c->TextWidth(word.substr(start, next - start)) > limit) break;
                end = next;
                fits = end;
            }
            // Keep closing punctuation with the character before it.
            if (fits < word.size() && fits > start && IsClosingPunctuation(word.substr(fits, CharLength(word, fits)))) {
                size_t back = start;
                for (size_t i = start; i < fits; i += CharLength(word, i)) back = i;
                if (back > start) fits = back;
            }
            if (fits == start) {
                if (c->PenPos.x > 4) {
                    NewRow();
                    continue;
                }
                fits = start + CharLength(word, start); // not even one character fits: clip it
            }
            std::string part = word.substr(start, fits - start);
            Put(part, c->TextWidth(part));
            start = fits;
            if (start < word.size()) NewRow();
        }
    }

    int Bottom() const { return bottom; }

private:
    void Put(const std::string& text, int w) {
        TCanvas* c = bitmap->Canvas();
        TPoint at = c->PenPos;
        c->TextOut(at.x, at.y, text);
        c->MoveTo(at.x + w, at.y);
    }

    TBitmap* bitmap;
    int h;
    int bottom;
};

} // namespace

TfRichLabel::TfRichLabel(TComponent* AOwner) : TFrame(AOwner) {
    Name = "fRichLabel";
    SetBounds(Left, Top, 199, 84);
    Color = Background;
    Font->Name = "Arial";
    Font->SetHeight(-12);
    Font->Style = 0;
    Cursor = crMain;
    imgLabel = new TImage(this);
    imgLabel->Name = "imgLabel";
    imgLabel->SetBounds(0, 0, 0, 0);
    std::memset(lines, 0, sizeof(lines));
    Clear();
}

void TfRichLabel::Clear() { count = 0; }

void TfRichLabel::AddLine(TColor colour, const char* text) {
    if (text == nullptr || text[0] == 0) return;
    if (count >= MaxLines) {
        std::memmove(&lines[0], &lines[1], sizeof(Line) * (MaxLines - 1));
        count = MaxLines - 1;
    }
    lines[count].colour = colour;
    StrCopyN(lines[count].text, text, TextSize);
    ++count;
}

void TfRichLabel::Draw() {
    TBitmap bitmap;
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font.Name = Font->Name;
    canvas->Font.SetHeight(Font->Height());
    canvas->Font.Style = Font->Style;
    int h = canvas->TextHeight(" ");
    bitmap.SetSize(Width, 10 * h);
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = Background;
    canvas->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
    canvas->Brush.Style = bsClear;

    Renderer out(&bitmap, h);
    for (int i = 0; i < count; ++i) {
        std::string text = lines[i].text;
        canvas->Font.Color = lines[i].colour;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = pos;
            bool isBreak = false;
            // A space ends and belongs to the word; CR and LF end it without belonging to it.
            while (end < text.size()) {
                char ch = text[end];
                if (ch == '\r' || ch == '\n') {
                    isBreak = true;
                    break;
                }
                end += IsGbkLeadByte(static_cast<unsigned char>(ch)) && end + 1 < text.size() ? 2 : 1;
                if (ch == ' ') break;
            }
            std::string word = text.substr(pos, end - pos);
            if (!word.empty()) out.Word(word);
            if (isBreak) {
                bool last = i == count - 1 && end == text.size() - 1;
                if (!last) out.NewRow();
                pos = end + 1;
            } else {
                pos = end;
            }
        }
    }
    bitmap.SetHeight(out.Bottom() + 2);
    imgLabel->SetBounds(0, -VertScrollBar->Position(), bitmap.Width(), bitmap.Height());
    imgLabel->Picture->Assign(&bitmap);
    Invalidate();
}

void TfRichLabel::ScrollToEnd() { VertScrollBar->SetPosition(VertScrollBar->Range()); }
