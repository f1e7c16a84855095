#include "foundation/Richlabel.h"

#include <algorithm>
#include <cstring>

#include "foundation/Skin.h"
#include "platform/core/Charset.h"
#include "rules/Utilities.h"

namespace {

const TColor Background = WindowColour;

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

// A picture is at most this many pixels high; a log's text below it is not drawn.
const int MaxPictureRows = 16384;

void FillRows(TBitmap* picture, int from, int to) {
    if (to <= from) return;
    TCanvas* c = picture->Canvas();
    TBrushStyle style = c->Brush.Style;
    c->Brush.Style = bsSolid;
    c->Brush.Color = Background;
    c->FillRect(Rect(0, from, picture->Width(), to));
    c->Brush.Style = style;
}

// Room below a log's rows: the rows of dropped lines above `origin` are given back by moving the log up to the
// picture's top, and the picture grows to three times the log when the log fills half of it, so each row is
// moved or copied only a few times however long the log runs. Every row of the picture is the background or
// an old row of the log; a row is painted with the background again just before the text reaches it (`filled`
// rows below the origin are ready), so it is still in the cache when the text is drawn.
class Sheet {
public:
    Sheet(TBitmap* picture, int& origin, int& filled) : picture(picture), origin(origin), filled(filled) {}

    // Makes rows origin to origin + rows exist and ready for text; answers how far the log moved up.
    int Room(int rows) {
        rows = std::min(rows, MaxPictureRows);
        int height = picture->Height();
        int moved = 0;
        if (origin + rows > height) {
            moved = origin;
            size_t rowBytes = static_cast<size_t>(picture->Width()) * 4;
            int kept = std::min(filled, height - origin);
            if (moved > 0 && rowBytes > 0 && kept > 0)
                std::memmove(picture->ScanLine(0), picture->ScanLine(moved), rowBytes * kept);
            origin = 0;
            // Growing to three times the log when it fills half the picture keeps at least as much free as
            // the log holds, so a full log is moved up once every 128 lines or less often.
            if (2 * rows > height) {
                picture->SetHeight(std::max(height, std::min(3 * rows, MaxPictureRows)));
                FillRows(picture, height, picture->Height());
            }
        }
        int ready = std::min(rows, picture->Height() - origin);
        if (filled < ready) {
            FillRows(picture, origin + filled, origin + ready);
            filled = ready;
        }
        return moved;
    }

private:
    TBitmap* picture;
    int& origin;
    int& filled;
};

// Renders words onto the log's picture below its origin, starting rows as the log always has. The row after
// the pen's is made ready too, so ink that a row's glyphs leave below it is never painted over.
class Renderer {
public:
    Renderer(TBitmap* bitmap, int rowHeight, int& origin, int& filled, TPoint pen)
        : bitmap(bitmap), sheet(bitmap, origin, filled), origin(origin), h(rowHeight) {
        bottom = pen.y + h;
        sheet.Room(bottom + 2 + h);
        bitmap->Canvas()->MoveTo(pen.x, origin + pen.y);
    }

    void NewRow() {
        bottom += h;
        int moved = sheet.Room(bottom + 2 + h);
        TCanvas* c = bitmap->Canvas();
        c->MoveTo(4, c->PenPos.y - moved + h);
    }

    // The pen below the origin.
    TPoint Pen() const { return Point(bitmap->Canvas()->PenPos.x, bitmap->Canvas()->PenPos.y - origin); }

    // A word that does not fit the rest of the row goes whole to a new row, Chinese or not; only one wider
    // than a whole row (a Chinese sentence has no spaces) is broken between characters, from where the pen
    // stands, instead of running out of sight.
    void Word(const std::string& word) {
        TCanvas* c = bitmap->Canvas();
        int limit = bitmap->Width() - 20;
        int w = c->TextWidth(word);
        if (c->PenPos.x + w <= limit) {
            Put(word, w);
            return;
        }
        if (4 + w <= limit) {
            if (c->PenPos.x > 4) NewRow();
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
    Sheet sheet;
    int& origin;
    int h;
    int bottom; // below the origin
};

// The log's picture, shown from its origin down: the rows above it belong to lines already dropped.
class TLogImage : public TImage {
public:
    using TImage::TImage;
    int Origin = 0;

    void AddPaintKey(TPaintKey& key) const override {
        TImage::AddPaintKey(key);
        key.Add(static_cast<uint64_t>(static_cast<uint32_t>(Origin)));
    }

    // From an origin below the top the rows past the picture's end are left as they were.
    bool PaintsOpaque() const override { return Origin == 0 && TImage::PaintsOpaque(); }

    void Paint(TCanvas* canvas, int x, int y) override {
        if (Origin == 0) {
            TImage::Paint(canvas, x, y);
            return;
        }
        if (Picture->Empty()) return;
        TBitmap* b = Picture->Bitmap();
        b->SetTransparent(false);
        canvas->CopyRect(Bounds(x, y, Width, Height), b->Canvas(), Rect(0, Origin, Width, Origin + Height));
    }
};

} // namespace

TfRichLabel::TfRichLabel(TComponent* AOwner) : TFrame(AOwner) {
    Name = "fRichLabel";
    SetBounds(Left, Top, 199, 84);
    Color = Background;
    Font->Name = "Arial";
    Font->SetHeight(-12);
    Font->Style = 0;
    Cursor = 3;
    imgLabel = new TLogImage(this);
    imgLabel->Name = "imgLabel";
    imgLabel->SetBounds(0, 0, 0, 0);
    std::memset(lines, 0, sizeof(lines));
    Clear();
}

void TfRichLabel::Clear() {
    count = 0;
    added = 0;
    layout.valid = false;
}

void TfRichLabel::AddLine(TColor colour, const char* text) {
    if (text == nullptr || text[0] == 0) return;
    // The new line takes the oldest one's place when the log is full.
    if (count >= MaxLines) count = MaxLines - 1;
    Line& line = lines[added % MaxLines];
    line.colour = colour;
    StrCopyN(line.text, text, TextSize);
    ++count;
    ++added;
}

void TfRichLabel::Draw() {
    TBitmap* picture = imgLabel->Picture->Bitmap();
    TCanvas* canvas = picture->Canvas();
    canvas->Font.Name = Font->Name;
    canvas->Font.SetHeight(Font->Height());
    canvas->Font.Style = Font->Style;
    int h = canvas->TextHeight(" ");
    Layout& l = layout;
    int64_t first = added - count;

    bool keep = l.valid && l.width == Width && l.fontName == Font->Name && l.fontHeight == Font->Height() &&
                l.fontStyle == Font->Style && l.rowHeight == h && first >= l.first && first < l.end;
    if (keep && first > l.first) {
        // The dropped lines' rows leave the top, when the new first line began a row of its own; otherwise
        // it would now start higher on its row, and the log is laid out anew.
        TPoint start = l.starts[first % MaxLines];
        keep = start.x == 4;
        if (keep) {
            // The two rows above the first line are the log's top margin, free of the dropped line's ink.
            int shift = start.y - 2;
            l.origin += shift;
            FillRows(picture, l.origin, l.origin + 2);
            l.filled -= shift;
            l.pen.y -= shift;
            for (int64_t n = first; n < l.end; ++n) l.starts[n % MaxLines].y -= shift;
            l.first = first;
        }
    }
    if (!keep) {
        int oldWidth = picture->Width(), oldHeight = picture->Height();
        picture->SetSize(Width, 10 * h);
        if (picture->Width() != oldWidth)
            FillRows(picture, 0, picture->Height());
        else
            FillRows(picture, oldHeight, picture->Height());
        l = Layout{};
        l.valid = true;
        l.first = l.end = first;
        l.width = Width;
        l.fontName = Font->Name;
        l.fontHeight = Font->Height();
        l.fontStyle = Font->Style;
        l.rowHeight = h;
        l.pen = Point(4, 2);
    }
    canvas->Brush.Style = bsClear;

    Renderer out(picture, h, l.origin, l.filled, l.pen);
    for (int64_t n = l.end; n < added; ++n) {
        const Line& line = lines[n % MaxLines];
        if (l.pendingBreak) out.NewRow();
        l.pendingBreak = false;
        l.starts[n % MaxLines] = out.Pen();
        std::string text = line.text;
        canvas->Font.Color = line.colour;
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
                // The last line's closing break makes no row until a line comes after it.
                if (n == added - 1 && end == text.size() - 1)
                    l.pendingBreak = true;
                else
                    out.NewRow();
                pos = end + 1;
            } else {
                pos = end;
            }
        }
    }
    l.end = added;
    l.pen = out.Pen();

    int shown = std::min(out.Bottom() + 2, MaxPictureRows);
    static_cast<TLogImage*>(imgLabel)->Origin = l.origin;
    imgLabel->SetBounds(0, -VertScrollBar->Position(), picture->Width(), shown);
    Invalidate();
}

void TfRichLabel::ScrollToEnd() { VertScrollBar->SetPosition(VertScrollBar->Range()); }
