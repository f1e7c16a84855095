/*
 * Paints a set of window controls onto a TCanvas and turns mouse and key events into changes of
 * their state. Paint takes the control's place on the canvas, while the mouse handlers work in
 * coordinates relative to the control, so rectangles such as the thumb's are shifted before they
 * are drawn. State changes call Invalidate, and each AddPaintKey packs state its Paint reads into
 * a key. The combo box's list and the pop-up menu are temporary modal forms: the owner keeps a
 * pointer to the form while it is open, reads the result before destroying it, and acts on the
 * choice last.
 */
#include "platform/Controls.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/Fonts.h"
#include "platform/core/Charset.h"

namespace {

// Two pictures that show the same: size, format, transparency and every pixel.
bool SamePicture(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat() ||
        a.Transparent() != b.Transparent())
        return false;
    // Two empty pictures of the same size and format are alike, and leaving here means ScanLine is
    // not asked for rows that do not exist.
    if (a.Empty()) return true;
    // The transparent flags are equal by now, so testing one is enough. The transparent colour
    // counts only when it is in use.
    if (a.Transparent() && a.TransparentColor() != b.TransparentColor()) return false;
    const size_t row = 4 * static_cast<size_t>(a.Width());
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), row) != 0) return false;
    return true;
}

// A one-pixel edge: top and left in one colour, bottom and right in the other.
void Edge(TCanvas* c, const TRect& r, TColor topLeft, TColor bottomRight) {
    // Nothing is drawn for an empty rectangle. This also covers Sunken's inner edge, which shrinks
    // to nothing when the outer rectangle is two pixels wide or less.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    c->Pen.Style = psSolid;
    c->Pen.Width = 1;
    c->Pen.Color = topLeft;
    // Right and Bottom lie just outside the rectangle, so the edge runs along Right - 1 and Bottom
    // - 1: a rectangle from 0 to 10 has its edges in columns 0 and 9.
    c->MoveTo(r.Left, r.Bottom - 1);
    c->LineTo(r.Left, r.Top);
    c->LineTo(r.Right - 1, r.Top);
    c->Pen.Color = bottomRight;
    c->LineTo(r.Right - 1, r.Bottom - 1);
    c->LineTo(r.Left, r.Bottom - 1);
}

// Two nested one-pixel edges make a border two pixels thick. TEdit insets its contents by the same
// 2, and TComboBox starts its button 2 in from the edge, so a change of thickness has to be made
// there too.
void Sunken(TCanvas* c, const TRect& r) {
    Edge(c, r, clBtnShadow, clBtnHighlight);
    Edge(c, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), 0x696969, 0xE3E3E3);
}

void Fill(TCanvas* c, const TRect& r, TColor color) {
    c->Brush.Style = bsSolid;
    c->Brush.Color = color;
    c->FillRect(r);
}

// The whole font is copied first and the colour set after it, since the copy would otherwise
// overwrite the colour. The clear brush lets the text keep the background already painted. The
// canvas is left with this font and brush, so later drawing sets its own.
void DrawString(TCanvas* c, int x, int y, const AnsiString& s, const TFont& font, TColor color) {
    c->Font = font;
    c->Font.Color = color;
    c->Brush.Style = bsClear;
    c->TextOut(x, y, s);
}

int LineHeight(const TFont& f) { return FontLineHeight(f); }

// Byte offsets where a GBK character starts, and the end.
std::vector<int> Boundaries(const AnsiString& s) {
    std::vector<int> b;
    // A lead byte takes the next byte with it, but a lead byte at the very end counts as one, so
    // the walk never passes the end. 'A', a two-byte character and 'B' give 0, 1, 3, 4. An empty
    // text gives just 0, so the result always has an element, and it is sorted, as the searches in
    // TEdit need.
    for (size_t i = 0; i < s.size();) {
        b.push_back(static_cast<int>(i));
        i += IsGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    }
    b.push_back(static_cast<int>(s.size()));
    return b;
}

// The longest start of a text that fits in `room` bytes without splitting a character.
AnsiString FitBytes(const AnsiString& s, size_t room) {
    // The boundaries rise, so the last one that fits wins. With 'A' and a two-byte character the
    // boundaries are 0, 1, 3, and a room of 2 gives 1: the second character is left out whole.
    size_t end = 0;
    for (int b : Boundaries(s))
        if (static_cast<size_t>(b) <= room) end = static_cast<size_t>(b);
    return s.substr(0, end);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

void TStrings::Insert(int index, const AnsiString& s) {
    // An index out of range is moved to the nearest end: -1 inserts at the front and one past the
    // count appends. Delete, by contrast, ignores such an index.
    index = std::clamp(index, 0, Count());
    items.insert(items.begin() + index, s);
}

void TStrings::Delete(int index) {
    if (index >= 0 && index < Count()) items.erase(items.begin() + index);
}

// The match is exact, case included, and the first of several equal strings is found. -1 means
// none.
int TStrings::IndexOf(const AnsiString& s) const {
    auto it = std::find(items.begin(), items.end(), s);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

const AnsiString& TStrings::Strings(int index) const {
    // The empty string is static so that the returned reference stays valid after the call. An
    // index of -1 is thus allowed, which TComboBox::Paint relies on when it asks for the text at
    // ItemIndex.
    static const AnsiString none;
    return index >= 0 && index < Count() ? items[static_cast<size_t>(index)] : none;
}

// ---------------------------------------------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner), glyph(std::make_unique<TBitmap>()) {
    UseParentColor();
    Width = 23;
    Height = 22;
}

void TSpeedButton::Paint(TCanvas* canvas, int x, int y) {
    bool enabled = IsEnabled();
    // A held press looks sunk only while the mouse is over the button; Down keeps it sunk wherever
    // the mouse is.
    bool sunk = (pressed && hot) || Down;
    TRect r = Bounds(x, y, Width, Height);
    // A flat button keeps whatever lies below it and only shows its edge while the mouse is over it.
    if (!Flat || (hot && enabled) || sunk)
        sunk ? Edge(canvas, r, clBtnShadow, clBtnHighlight) : Edge(canvas, r, clBtnHighlight, clBtnShadow);
    // The glyph is a strip of NumGlyphs pictures of equal width, and the lower bound of 1 keeps
    // the division valid. A strip 32 wide with 2 pictures has cells of 16, and a disabled button
    // shows the second, from column 16. With one picture the disabled button shows that same one.
    int n = std::max(1, NumGlyphs);
    int gw = glyph->Width() / n, gh = glyph->Height();
    int shift = sunk ? 1 : 0;
    if (gw > 0 && gh > 0) {
        int image = !enabled && n >= 2 ? 1 : 0;
        canvas->DrawCell(x + (Width - gw) / 2 + shift, y + (Height - gh) / 2 + shift, glyph.get(),
                         Bounds(image * gw, 0, gw, gh));
    }
    if (!Caption.empty()) {
        canvas->Font = *Font;
        int tw = canvas->TextWidth(Caption), th = canvas->TextHeight(Caption);
        DrawString(canvas, x + (Width - tw) / 2 + shift, y + (Height - th) / 2 + shift, Caption, *Font,
                   enabled ? Font->Color : clGrayText);
    }
}

void TSpeedButton::AddPaintKey(TPaintKey& key) const {
    TControl::AddPaintKey(key);
    // The four flags fill bits 0 to 3 and NumGlyphs starts at bit 8, so no value overlaps another.
    // A new flag needs a bit of its own.
    key.Add(static_cast<uint64_t>(NumGlyphs) << 8 | Flat << 3 | Down << 2 | hot << 1 | pressed);
    key.Add(glyph.get());
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        pressed = true;
        hot = true;
        Invalidate();
    }
    TControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    // During a press, dragging off the button raises it and dragging back sinks it again. The
    // repaint is asked for when the mouse crosses the border, not on every move.
    if (pressed) {
        bool inside = x >= 0 && y >= 0 && x < Width && y < Height;
        if (inside != hot) {
            hot = inside;
            Invalidate();
        }
    }
    TControl::MouseMove(shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        pressed = false;
        Invalidate();
    }
    TControl::MouseUp(button, shift, x, y);
}

// ---------------------------------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
    UseParentColor();
    Width = 65;
    Height = 13;
}

// Fits the label to its caption when AutoSize is set. Paint calls this too, so a changed caption
// or font takes effect at the latest when the label is next drawn.
void TLabel::AdjustBounds() {
    if (!AutoSize) return;
    // A canvas is needed to measure text, and this one belongs to a throwaway bitmap, so measuring
    // does not touch what is on show.
    TBitmap scratch;
    TCanvas* c = scratch.Canvas();
    c->Font = *Font;
    int w, h;
    if (WordWrap) {
        // With word wrap the width is given and the height follows from it: DT_CALCRECT makes
        // DrawText measure the wrapped lines without drawing them.
        TRect r = Bounds(0, 0, Width, 0);
        h = DrawText(c, Caption, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        w = Width;
    } else {
        w = c->TextWidth(Caption);
        h = LineHeight(*Font);
    }
    // Keeps the right edge in place, and must run while Width is still the old one. A label 65
    // wide whose text needs 40 moves 25 to the right, so Left + Width stays the same.
    if (Alignment == taRightJustify) Left += Width - w;
    if (w != Width || h != Height) Invalidate();
    Width = w;
    Height = h;
}

void TLabel::AddPaintKey(TPaintKey& key) const {
    TControl::AddPaintKey(key);
    key.Add(static_cast<uint64_t>(Alignment) << 8 | WordWrap << 2 | Transparent << 1 | AutoSize);
}

void TLabel::Paint(TCanvas* canvas, int x, int y) {
    // The caller worked out x from Left as it was. AdjustBounds may move a right-aligned label, so
    // x is moved by the same amount; without that the text would be drawn at the old place until
    // the next paint.
    int oldLeft = Left;
    AdjustBounds();
    x += Left - oldLeft;
    if (!Transparent) Fill(canvas, Bounds(x, y, Width, Height), Color);
    canvas->Font = *Font;
    if (!IsEnabled()) canvas->Font.Color = clGrayText;
    canvas->Brush.Style = bsClear;
    TRect r = Bounds(x, y, Width, Height);
    unsigned align = Alignment == taRightJustify ? DT_RIGHT : Alignment == taCenter ? DT_CENTER : DT_LEFT;
    DrawText(canvas, Caption, r, align | DT_NOPREFIX | (WordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    if ((Font->Style & fsUnderline) && !WordWrap && !Caption.empty()) {
        // Our fonts draw no underline of their own: the line goes just below the letters.
        int w = canvas->TextWidth(Caption);
        // The start of the line repeats by hand the alignment that DrawText applied to the text,
        // so the two have to stay in step.
        int left = Alignment == taRightJustify ? x + Width - w : Alignment == taCenter ? x + (Width - w) / 2 : x;
        // Taking the smaller height keeps the line inside a label lower than its font: with a
        // height of 13 and a line height of 16 it lies at y + 11.
        int base = y + std::min(Height, LineHeight(*Font)) - 2;
        canvas->Pen.Style = psSolid;
        canvas->Pen.Width = 1;
        canvas->Pen.Color = canvas->Font.Color;
        canvas->MoveTo(left, base);
        canvas->LineTo(left + w, base);
    }
}

// ---------------------------------------------------------------------------------------------------------------

TBitmap* TPicture::Bitmap() {
    // The bitmap is made on first use, so calling this is enough to create one. Code that just
    // wants to look uses Peek and must accept null, as PaintsOpaque does.
    if (!bitmap) bitmap = std::make_unique<TBitmap>();
    return bitmap.get();
}

// Copies the source and tells whether anything changed. Null drops the bitmap and counts as a
// change if there was one. A picture equal in every pixel is not copied again and gives false.
bool TPicture::Assign(const TBitmap* source) {
    if (!source) {
        const bool had = bitmap != nullptr;
        bitmap.reset();
        return had;
    }
    if (bitmap && SamePicture(*bitmap, *source)) return false;
    Bitmap()->Assign(*source);
    return true;
}

TImage::TImage(TComponent* AOwner) : TControl(AOwner), Picture(std::make_unique<TPicture>()) {
    Width = 105;
    Height = 105;
}

void TImage::PictureDrawn(bool changed) {
    if (changed)
        Invalidate();
    else if (TForm* window = GetParentForm())
        window->Invalidate();
}

TCanvas* TImage::Canvas() {
    TBitmap* b = Picture->Bitmap();
    // An empty picture takes the image's present size, so that drawing has pixels to land on. A
    // picture that already has a size keeps it, even if the image has been resized since.
    if (b->Empty()) b->SetSize(Width, Height);
    return b->Canvas();
}

void TImage::AddPaintKey(TPaintKey& key) const {
    TControl::AddPaintKey(key);
    key.Add(static_cast<uint64_t>(Stretch) << 3 | Transparent << 2 | AutoSize << 1 | Center);
    key.Add(Picture->Peek());
}

// Takes over the picture's size ahead of painting. Paint makes the same adjustment again if the
// sizes still differ.
void TImage::PreparePaint() {
    if (!AutoSize || Picture->Empty()) return;
    const TBitmap* b = Picture->Peek();
    Width = b->Width();
    Height = b->Height();
}

bool TImage::PaintsOpaque() const {
    const TBitmap* b = Picture->Peek();
    // The answer may be true only if Paint will cover the whole rectangle. AutoSize rules it out
    // because Paint may still change the size, and a missing or empty picture draws nothing.
    if (b == nullptr || b->Empty() || Transparent || AutoSize || Width <= 0 || Height <= 0) return false;
    // Stretched, every pixel takes one of the picture's; otherwise a picture as large as the image covers it.
    return Stretch || (!Center && b->Width() >= Width && b->Height() >= Height);
}

void TImage::Paint(TCanvas* canvas, int x, int y) {
    if (Picture->Empty()) return;
    TBitmap* b = Picture->Bitmap();
    if (AutoSize && (Width != b->Width() || Height != b->Height())) {
        Width = b->Width();
        Height = b->Height();
    }
    // The image's own flag is handed to the bitmap before either way of drawing it. The bitmap
    // keeps the setting afterwards.
    b->SetTransparent(Transparent);
    if (Stretch) {
        canvas->StretchDraw(Bounds(x, y, Width, Height), b);
        return;
    }
    // Centring a picture larger than the image gives an offset to the left of or above it: an
    // image 100 wide with a picture 140 wide starts the picture at x - 20. Such a picture fails
    // the test below and is clipped.
    int px = x + (Center ? (Width - b->Width()) / 2 : 0);
    int py = y + (Center ? (Height - b->Height()) / 2 : 0);
    if (px >= x && py >= y && px + b->Width() <= x + Width && py + b->Height() <= y + Height) {
        canvas->Draw(px, py, b);
        return;
    }
    // A picture larger than the image shows only the part inside it.
    TRect d = Rect(std::max(x, px), std::max(y, py), std::min(x + Width, px + b->Width()),
                   std::min(y + Height, py + b->Height()));
    if (d.Width() <= 0 || d.Height() <= 0) return;
    // The same rectangle counted from the picture's own corner. With the picture at x - 20 and the
    // image 100 wide, the visible part is columns 20 to 120 of the picture. Both rectangles have
    // the same size, so nothing is scaled.
    canvas->CopyRect(d, b->Canvas(), Rect(d.Left - px, d.Top - py, d.Right - px, d.Bottom - py));
}

// ---------------------------------------------------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner) {
    Width = 121;
    Height = 21;
    Color = clWindow;
    Cursor = crIBeam;
}

// The anchor is the end that stays and the caret the end that moves, both as byte offsets. A
// negative length puts the caret before the anchor. Each end is clamped by itself: start 2 and
// length 10 in a text of 5 bytes select from 2 to 5.
void TEdit::SetSel(int start, int length) {
    int size = static_cast<int>(Text.size());
    anchor = std::clamp(start, 0, size);
    caret = std::clamp(start + length, 0, size);
    Invalidate();
}

// The offsets are clamped when read, so a text that has become shorter than they are does not give
// a selection past its end. SelLength does the same.
int TEdit::SelStart() const { return std::min(Limit(anchor), Limit(caret)); }

int TEdit::SelLength() const { return std::abs(Limit(anchor) - Limit(caret)); }

int TEdit::Limit(int offset) const { return std::clamp(offset, 0, static_cast<int>(Text.size())); }

namespace {
struct Sel {
    int from, to;
};
Sel Ordered(int a, int b) { return a < b ? Sel{a, b} : Sel{b, a}; }
} // namespace

// Replaces the whole text, with the caret behind it and nothing selected. Unlike Changed it leaves
// Modified alone, and it calls OnChange even when the value is the one already there. MaxLength is
// applied in Insert, not here.
void TEdit::SetText(const AnsiString& value) {
    Text = value;
    anchor = caret = static_cast<int>(Text.size());
    scroll = 0;
    Invalidate();
    if (OnChange) OnChange(this);
}

void TEdit::Changed() {
    Modified = true;
    Invalidate();
    if (OnChange) OnChange(this);
}

// Puts text in place of the selection, or at the caret when nothing is selected. Typed characters
// and TypeText both come through here, so the read-only and length rules hold for both.
void TEdit::Insert(const AnsiString& text) {
    if (ReadOnly) return;
    int size = static_cast<int>(Text.size());
    Sel s = Ordered(std::clamp(anchor, 0, size), std::clamp(caret, 0, size));
    // The selected bytes are about to go, so they do not count against MaxLength. With a limit of
    // 10, a text of 9 bytes and 3 selected, 6 are kept and 4 may come in.
    size_t kept = Text.size() - static_cast<size_t>(s.to - s.from);
    AnsiString piece = text;
    if (MaxLength > 0) piece = kept >= static_cast<size_t>(MaxLength) ? AnsiString() : FitBytes(text, MaxLength - kept);
    // Nothing to add and nothing selected means no change, so OnChange is not called. An empty
    // text with a selection goes on and deletes the selection.
    if (piece.empty() && s.from == s.to) return;
    if (piece.empty() && !text.empty()) return; // nothing fits: the typed character is refused
    Text = Text.substr(0, static_cast<size_t>(s.from)) + piece + Text.substr(static_cast<size_t>(s.to));
    // The caret goes behind the new piece and the selection closes. This comes before Changed so
    // that an OnChange handler sees the final text and caret together.
    anchor = caret = s.from + static_cast<int>(piece.size());
    Changed();
}

// Finds the gap between characters nearest to x and returns its byte offset. The loop runs one
// step past the last character so that the end of the text counts as a gap too. With two
// characters 8 wide and a target of 11 the gaps at 0, 8 and 16 are 11, 3 and 5 away, so the second
// wins. On a tie the earlier gap stays.
int TEdit::OffsetAt(int x) {
    int pos = 0, best = 0, bestDist = 1 << 30;
    int border = BorderStyle == bsNone ? 0 : 2;
    // Turns a position in the control into one along the text. It undoes what Paint does, which
    // draws the text one pixel inside the border and shifted left by scroll; the two must agree or
    // clicks land beside the letters.
    int target = x - border - 1 + scroll;
    std::vector<TextChar> chars = FontLayoutChars(*Font, Text);
    for (size_t i = 0; i <= chars.size(); ++i) {
        int offset = i < chars.size() ? static_cast<int>(chars[i].offset) : static_cast<int>(Text.size());
        int d = std::abs(target - pos);
        if (d < bestDist) bestDist = d, best = offset;
        if (i < chars.size()) pos += chars[i].advance;
    }
    return best;
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        caret = OffsetAt(x);
        // With Shift held the anchor stays where it was, so the click extends the selection
        // instead of starting a new one.
        if (!(shift & ssShift)) anchor = caret;
        selecting = true;
        Invalidate();
    }
    TControl::MouseDown(button, shift, x, y);
}

void TEdit::MouseMove(TShiftState shift, int x, int y) {
    // Selecting goes on while the left button is held. The first move without it clears the flag,
    // as there is no step for that when the button is released.
    if (selecting && (shift & ssLeft)) {
        caret = OffsetAt(x);
        Invalidate();
    } else {
        selecting = false;
    }
    TControl::MouseMove(shift, x, y);
}

void TEdit::KeyDown(WORD& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    // The base class runs first and may set the key to 0, which means it has been dealt with.
    if (!key) return;
    std::vector<int> b = Boundaries(Text);
    int size = static_cast<int>(Text.size());
    caret = std::clamp(caret, 0, size);
    anchor = std::clamp(anchor, 0, size);
    // The first boundary at or after the caret; one is always found, since the last boundary is
    // the end of the text and the caret was clamped to it. With boundaries 0, 1, 3, 4 and the
    // caret at 3 the index is 2, so Left goes to 1 and Right to 4, a whole character each.
    auto index = static_cast<size_t>(std::lower_bound(b.begin(), b.end(), caret) - b.begin());
    int target = -1;
    switch (key) {
    case VK_LEFT: target = index > 0 ? b[index - 1] : 0; break;
    case VK_RIGHT: target = index + 1 < b.size() ? b[index + 1] : size; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = size; break;
    case VK_DELETE: {
        if (ReadOnly) return;
        Sel s = Ordered(std::clamp(anchor, 0, size), caret);
        // Without a selection, Delete takes the character after the caret, both bytes if it has
        // two. At the end of the text there is none, and the method leaves without calling
        // Changed.
        if (s.from == s.to) {
            if (index + 1 >= b.size()) return;
            s.to = b[index + 1];
        }
        Text.erase(static_cast<size_t>(s.from), static_cast<size_t>(s.to - s.from));
        anchor = caret = s.from;
        Changed();
        return;
    }
    default: return;
    }
    caret = target;
    // Without Shift the anchor follows the caret and the selection closes. With Shift it stays
    // behind and the selection grows or shrinks.
    if (!(shift & ssShift)) anchor = target;
    Invalidate();
}

void TEdit::KeyPress(char& key) {
    TControl::KeyPress(key);
    if (!key) return;
    // Backspace comes as character 8, while Delete is handled as a key in KeyDown. It removes the
    // selection or, failing that, the whole character before the caret.
    if (key == 8) {
        if (ReadOnly) return;
        int size = static_cast<int>(Text.size());
        caret = std::clamp(caret, 0, size);
        anchor = std::clamp(anchor, 0, size);
        Sel s = Ordered(std::clamp(anchor, 0, size), caret);
        if (s.from == s.to) {
            std::vector<int> b = Boundaries(Text);
            auto index = static_cast<size_t>(std::lower_bound(b.begin(), b.end(), caret) - b.begin());
            if (index == 0) return;
            s.from = b[index - 1];
        }
        Text.erase(static_cast<size_t>(s.from), static_cast<size_t>(s.to - s.from));
        anchor = caret = s.from;
        Changed();
        return;
    }
    // Control characters are dropped. The cast matters: where char is signed, a byte of 128 or
    // more would be negative and fail the first test, and such bytes make up GBK characters.
    if (static_cast<unsigned char>(key) >= 32 && key != 127) Insert(AnsiString(1, key));
}

void TEdit::TypeText(const AnsiString& text) { Insert(text); }

void TEdit::FocusChanged(bool focused) {
    // Coming in by keyboard or mouse selects everything; a click then puts the caret where it fell.
    if (focused) {
        anchor = 0;
        caret = static_cast<int>(Text.size());
    }
    Invalidate();
}

void TEdit::AddPaintKey(TPaintKey& key) const {
    TControl::AddPaintKey(key);
    key.Add(Text);
    key.Add(static_cast<uint64_t>(BorderStyle) << 8 | ReadOnly << 1 | Focused());
    // The rectangle merely carries four numbers into the key; it is not a place on the screen.
    key.Add(Rect(caret, anchor, scroll, selecting));
}

void TEdit::Paint(TCanvas* canvas, int x, int y) {
    int border = BorderStyle == bsNone ? 0 : 2;
    Fill(canvas, Bounds(x, y, Width, Height), Color);
    if (border) Sunken(canvas, Bounds(x, y, Width, Height));
    int iw = Width - 2 * border, ih = Height - 2 * border;
    if (iw <= 0 || ih <= 0) return;
    int size = static_cast<int>(Text.size());
    caret = std::clamp(caret, 0, size);
    anchor = std::clamp(anchor, 0, size);
    int caretX = FontTextWidth(*Font, Text.substr(0, static_cast<size_t>(caret)));
    // Scrolls just far enough to keep the caret in view. With an inner width of 117 and the caret
    // at 200, scroll becomes 86 and the caret is drawn at 1 - 86 + 200 = 115, still inside. The
    // next line does the same for a caret that has gone out on the left.
    if (caretX - scroll > iw - 3) scroll = caretX - iw + 3;
    if (caretX < scroll) scroll = caretX;
    if (scroll < 0) scroll = 0;
    // The text is drawn on a bitmap of the inner size, which cuts off whatever runs past the
    // field. Drawn straight onto the canvas, a long text would cover the border and the controls
    // beside it.
    TBitmap inner;
    inner.SetSize(iw, ih);
    TCanvas* c = inner.Canvas();
    Fill(c, Rect(0, 0, iw, ih), Color);
    int lh = LineHeight(*Font);
    int ty = (ih - lh) / 2, tx = 1 - scroll;
    TColor textColour = IsEnabled() ? Font->Color : clGrayText;
    DrawString(c, tx, ty, Text, *Font, textColour);
    bool focused = Focused();
    Sel s = Ordered(std::clamp(anchor, 0, size), caret);
    // The selection is painted over the text already drawn: a highlight behind the chosen part,
    // then that part again in its own colour. An edit without the focus keeps its selection but
    // does not show it.
    if (focused && s.to > s.from) {
        AnsiString before = Text.substr(0, static_cast<size_t>(s.from));
        AnsiString chosen = Text.substr(static_cast<size_t>(s.from), static_cast<size_t>(s.to - s.from));
        int sx = tx + FontTextWidth(*Font, before);
        Fill(c, Bounds(sx, ty, FontTextWidth(*Font, chosen), lh), clHighlight);
        DrawString(c, sx, ty, chosen, *Font, clHighlightText);
    }
    if (focused) {
        c->Pen.Style = psSolid;
        c->Pen.Width = 1;
        c->Pen.Color = textColour;
        c->MoveTo(tx + caretX, ty);
        c->LineTo(tx + caretX, ty + lh);
    }
    canvas->Draw(x + border, y + border, &inner);
}

// ---------------------------------------------------------------------------------------------------------------

// The open list of a combo box: a pop-up window below the box.
class TComboList : public TForm {
public:
    // The list opens with the current choice lit and scrolled into view. An ItemIndex of -1 lights
    // nothing and leaves the list at the top.
    TComboList(TComboBox* combo, int rows) : TForm(nullptr), combo(combo), rows(rows) {
        Name = "ComboList";
        IsPopup = true;
        BorderStyle = bsNone;
        Color = clWindow;
        *Font = *combo->Font;
        hot = combo->ItemIndex;
        ScrollTo(hot);
        OnPaint = [this](TObject*) { PaintList(); };
        OnKeyDown = [this](TObject*, WORD& key, TShiftState) { Key(key); };
    }

    TComboBox* combo;
    // The number of rows on show, the first item on show, the lit item and the picked item; -1
    // stands for no item.
    int rows, top = 0, hot = -1, chosen = -1;

    // Moves the list by the least that brings item i into view. With 8 rows from the top of 20
    // items, item 10 sets top to 3, which makes it the last row shown. The clamp keeps the last
    // page full.
    void ScrollTo(int i) {
        int count = combo->Items.Count();
        if (i < 0) return;
        if (i < top) top = i;
        if (i >= top + rows) top = i - rows + 1;
        top = std::clamp(top, 0, std::max(0, count - rows));
    }

    int IndexAt(int y) const {
        int i = top + (y - 1) / combo->itemHeight;
        // The test on y is needed because (0 - 1) / itemHeight truncates to 0, which would make
        // the border line count as the first row. With rows 15 high and top at 3, y = 31 gives 3 +
        // 30 / 15 = 5.
        return y >= 1 && i < combo->Items.Count() && i < top + rows ? i : -1;
    }

    void PaintList() {
        TCanvas* c = Canvas();
        Fill(c, Rect(0, 0, Width, Height), clWindow);
        Edge(c, Rect(0, 0, Width, Height), clBlack, clBlack);
        for (int r = 0; r < rows && top + r < combo->Items.Count(); ++r) {
            int i = top + r;
            TRect item = Bounds(1, 1 + r * combo->itemHeight, Width - 2, combo->itemHeight);
            bool lit = i == hot;
            if (lit) Fill(c, item, clHighlight);
            DrawString(c, item.Left + 2, item.Top + 1, combo->Items[i], *Font, lit ? clHighlightText : Font->Color);
        }
    }

    void MouseMove(TShiftState shift, int x, int y) override {
        int i = IndexAt(y);
        // Between rows or off the list the last lit item stays lit, so Enter still has something
        // to pick.
        if (i >= 0 && i != hot) {
            hot = i;
            Invalidate();
        }
        TForm::MouseMove(shift, x, y);
    }

    void MouseUp(TMouseButton button, TShiftState, int, int y) override {
        int i = IndexAt(y);
        if (button == mbLeft && i >= 0) {
            chosen = i;
            ModalResult = mrOk;
        }
    }

    bool MouseWheel(int delta, int, int) override {
        // A positive delta moves towards the start of the list, one item for each unit. The lit
        // item does not change and may scroll out of sight.
        top = std::clamp(top - delta, 0, std::max(0, combo->Items.Count() - rows));
        Invalidate();
        return true;
    }

    void Key(WORD& key) {
        int count = combo->Items.Count();
        switch (key) {
        case VK_ESCAPE: ModalResult = mrCancel; break;
        case VK_RETURN:
            // With no item lit this stores -1, which DropDown takes as no choice.
            chosen = hot;
            ModalResult = mrOk;
            break;
        case VK_UP:
        case VK_DOWN:
            if (count == 0) break;
            // With no item lit, either arrow starts at the first. At the ends the light stops
            // rather than going round.
            hot = std::clamp(hot < 0 ? 0 : hot + (key == VK_UP ? -1 : 1), 0, count - 1);
            ScrollTo(hot);
            Invalidate();
            break;
        default: return;
        }
        key = 0;
    }
};

TComboBox::TComboBox(TComponent* AOwner) : TControl(AOwner) {
    Width = 145;
    Height = 21;
    Color = clWindow;
}

TRect TComboBox::ItemBounds(int index) const {
    auto* l = static_cast<TComboList*>(list);
    // An empty rectangle means the list is closed or the item is scrolled out of view. Otherwise
    // the result is in the list window's own coordinates, as PaintList draws it.
    if (!l || index < l->top || index >= l->top + l->rows) return TRect{};
    return Bounds(1, 1 + (index - l->top) * itemHeight, l->Width - 2, itemHeight);
}

// The one way a user's choice reaches ItemIndex, from the list and from the arrow keys. Choosing
// the current item again does nothing, so OnChange tells of real changes, and ItemIndex is already
// new when it is called.
void TComboBox::Choose(int index) {
    if (index < 0 || index >= Items.Count() || index == ItemIndex) return;
    ItemIndex = index;
    Invalidate();
    if (OnChange) OnChange(this);
}

void TComboBox::DropDown() {
    // An open list is not opened a second time, since events still arrive while ShowModal runs.
    if (list || Items.Count() == 0) return;
    // Set before the list is made, because the list divides by this height to find the item under
    // the mouse.
    itemHeight = LineHeight(*Font) + 2;
    // The inner lower bound keeps the clamp's limits in order even if DropDownCount is 0 or less.
    // With 20 items and a count of 8 the list has 8 rows, and with 3 items it has 3.
    int rows = std::clamp(Items.Count(), 1, std::max(1, DropDownCount));
    auto l = std::make_unique<TComboList>(this, rows);
    TPoint at = ClientToScreen(Point(0, Height));
    l->SetBounds(at.x, at.y, Width, rows * itemHeight + 2);
    if (at.y + l->Height > Screen->Height() && Screen->Height() > 0)
        l->Top = ClientToScreen(Point(0, 0)).y - l->Height; // no room below: the list opens upwards
    // Set for as long as the list is open: Paint then leaves out the highlight in the box, and
    // ItemBounds can find the rows.
    list = l.get();
    Invalidate();
    l->ShowModal();
    // The choice has to be read before the form is destroyed. Choose comes last, when list is null
    // again, so an OnChange handler finds the combo box closed.
    int chosen = l->ModalResult == mrOk ? l->chosen : -1;
    l.reset();
    list = nullptr;
    Invalidate();
    if (chosen >= 0) Choose(chosen);
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseDown(button, shift, x, y);
    if (button == mbLeft && IsEnabled()) DropDown();
}

void TComboBox::KeyDown(WORD& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    if (key == VK_UP || key == VK_DOWN) {
        if ((shift & ssAlt) && key == VK_DOWN)
            DropDown();
        else
            Choose(std::clamp(ItemIndex + (key == VK_UP ? -1 : 1), 0, Items.Count() - 1));
        key = 0;
    } else if (key == VK_F4) {
        DropDown();
        key = 0;
    }
}

void TComboBox::AddPaintKey(TPaintKey& key) const {
    TControl::AddPaintKey(key);
    key.Add(Text());
    // The index passes through uint32_t so that -1 becomes a plain 32-bit value instead of filling
    // the upper half with ones. The two lowest bits are left for the flags.
    key.Add(static_cast<uint64_t>(static_cast<uint32_t>(ItemIndex)) << 2 | (list != nullptr) << 1 | Focused());
}

void TComboBox::Paint(TCanvas* canvas, int x, int y) {
    TRect r = Bounds(x, y, Width, Height);
    Fill(canvas, r, IsEnabled() ? Color : clBtnFace);
    Sunken(canvas, r);
    TRect button = Rect(r.Right - 19, r.Top + 2, r.Right - 2, r.Bottom - 2);
    Fill(canvas, button, clBtnFace);
    Edge(canvas, button, clBtnHighlight, clBtnShadow);
    // The arrow: a small triangle pointing down.
    int ax = (button.Left + button.Right) / 2, ay = (button.Top + button.Bottom) / 2 - 1;
    canvas->Pen.Color = IsEnabled() ? clBlack : clGrayText;
    // Each row starts one pixel further in and ends one sooner, so the spans are 7, 5, 3 and 1
    // long and close to a point.
    for (int i = 0; i < 4; ++i) {
        canvas->MoveTo(ax - 3 + i, ay + i);
        canvas->LineTo(ax + 4 - i, ay + i);
    }
    AnsiString text = Items.Strings(ItemIndex);
    int lh = LineHeight(*Font);
    TRect field = Rect(r.Left + 3, r.Top + 3, button.Left - 1, r.Bottom - 3);
    // The highlight shows the focus, but not while the list is open, since the list then lights
    // its own item.
    bool lit = Focused() && !list && !text.empty();
    if (lit) Fill(canvas, field, clHighlight);
    TBitmap clip;
    // As in TEdit, the bitmap cuts off a text wider than the field. The lower bounds of 1 keep it
    // from having no size in a very small box.
    clip.SetSize(std::max(1, field.Width() - 2), std::max(1, field.Height()));
    Fill(clip.Canvas(), Rect(0, 0, clip.Width(), clip.Height()), lit ? clHighlight : (IsEnabled() ? Color : clBtnFace));
    DrawString(clip.Canvas(), 0, (field.Height() - lh) / 2, text, *Font,
               lit           ? clHighlightText
               : IsEnabled() ? Font->Color
                             : clGrayText);
    canvas->Draw(field.Left + 1, field.Top, &clip);
}

// ---------------------------------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TControl(AOwner) {
    UseParentColor();
    Width = 97;
    Height = 17;
}

void TCheckBox::Click() {
    // The mark changes before the base class handles the click, so code run from there sees the
    // new state. The space key goes through this same method.
    Checked = !Checked;
    Invalidate();
    TControl::Click();
}

void TCheckBox::KeyDown(WORD& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    if (key == VK_SPACE) {
        Click();
        key = 0;
    }
}

void TCheckBox::AddPaintKey(TPaintKey& key) const {
    TControl::AddPaintKey(key);
    key.Add(static_cast<uint64_t>(Checked) << 1 | Focused());
}

void TCheckBox::Paint(TCanvas* canvas, int x, int y) {
    Fill(canvas, Bounds(x, y, Width, Height), Color);
    int by = y + (Height - 13) / 2;
    TRect box = Bounds(x, by, 13, 13);
    Fill(canvas, box, IsEnabled() ? clWindow : clBtnFace);
    Sunken(canvas, box);
    if (Checked) {
        canvas->Pen.Color = IsEnabled() ? clBlack : clGrayText;
        canvas->Pen.Width = 1;
        // The same tick drawn three times, each one pixel lower, gives it thickness.
        for (int i = 0; i < 3; ++i) {
            canvas->MoveTo(x + 3, by + 5 + i);
            canvas->LineTo(x + 5, by + 7 + i);
            canvas->LineTo(x + 10, by + 2 + i);
        }
    }
    int lh = LineHeight(*Font);
    DrawString(canvas, x + 17, y + (Height - lh) / 2, Caption, *Font, IsEnabled() ? Font->Color : clGrayText);
    if (Focused()) {
        canvas->Brush.Color = clGray;
        canvas->FrameRect(Bounds(x + 15, y + (Height - lh) / 2 - 1, FontTextWidth(*Font, Caption) + 4, lh + 2));
    }
}

// ---------------------------------------------------------------------------------------------------------------

TTrackBar::TTrackBar(TComponent* AOwner) : TControl(AOwner) {
    UseParentColor();
    Width = 150;
    Height = 45;
}

void TTrackBar::SetPosition(int value) {
    // Sets the position without calling OnChange, in contrast to Move, which serves the mouse and
    // the keys. The inner maximum keeps the clamp's limits in order when Max is below Min.
    position = std::clamp(value, Min, std::max(Min, Max));
    Invalidate();
}

void TTrackBar::Move(int value) {
    int v = std::clamp(value, Min, std::max(Min, Max));
    if (v == position) return;
    position = v;
    Invalidate();
    if (OnChange) OnChange(this);
}

namespace {
int PositionX(int p, int min, int max, int left, int right) {
    // A plain proportion, rounded towards the left end: position 5 of 0 to 10 on a channel from 10
    // to 110 lies at 10 + 5 * 100 / 10 = 60. An empty range gives the left end instead of dividing
    // by zero.
    return max > min ? left + (p - min) * (right - left) / (max - min) : left;
}
} // namespace

TRect TTrackBar::ThumbRect() const {
    int tx = PositionX(position, Min, Max, ChannelLeft(), ChannelRight());
    // Eleven pixels wide with five on each side of tx, so the position is at the middle pixel.
    // Relative to the control; Paint adds its own x and y.
    return Bounds(tx - 5, 4, 11, 21);
}

int TTrackBar::PositionAt(int x) const {
    int span = ChannelRight() - ChannelLeft();
    if (span <= 0 || Max <= Min) return Min;
    // Doubling both sides and adding span rounds to the nearest position instead of down. On a
    // channel 100 long with a range of 0 to 10, a press 57 along gives (57 * 10 * 2 + 100) / 200 =
    // 6. Presses beyond the channel are caught by the clamp.
    int v = Min + ((x - ChannelLeft()) * (Max - Min) * 2 + span) / (2 * span);
    return std::clamp(v, Min, Max);
}

void TTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    TRect t = ThumbRect();
    if (x >= t.Left && x < t.Right && y >= t.Top && y < t.Bottom) {
        dragging = true;
        return;
    }
    // A press beside the thumb moves it a page towards the press.
    int target = PositionAt(x);
    // The step stops at the press and never jumps over it. From 50 with a page of 20, a press at
    // 60 moves to 60 and one at 90 moves to 70.
    if (target < position)
        Move(std::max(target, position - PageSize));
    else if (target > position)
        Move(std::min(target, position + PageSize));
}

void TTrackBar::MouseMove(TShiftState shift, int x, int y) {
    // While dragging, the thumb's middle goes to the position nearest the mouse. Move ignores an
    // unchanged position, so OnChange is called once for each new one and not for every pixel.
    if (dragging) Move(PositionAt(x));
    TControl::MouseMove(shift, x, y);
}

void TTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    dragging = false;
    TControl::MouseUp(button, shift, x, y);
}

void TTrackBar::KeyDown(WORD& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    switch (key) {
    case VK_LEFT:
    case VK_UP: Move(position - LineSize); break;
    case VK_RIGHT:
    case VK_DOWN: Move(position + LineSize); break;
    case VK_PRIOR: Move(position - PageSize); break;
    case VK_NEXT: Move(position + PageSize); break;
    case VK_HOME: Move(Min); break;
    case VK_END: Move(Max); break;
    // Other keys leave with their value intact. Those handled above are set to 0, which marks them
    // as used.
    default: return;
    }
    key = 0;
}

// A disabled bar is greyed as the desktop's is: its channel stays, its ticks turn the shadow's grey and its
// thumb goes flat, a shadow outline around a face checkered in the highlight and the face colour.
void TTrackBar::AddPaintKey(TPaintKey& key) const {
    TControl::AddPaintKey(key);
    // The rectangle again just carries four numbers. LineSize and PageSize are left out because
    // they do not alter the picture.
    key.Add(Rect(Min, Max, Frequency, position));
    key.Add(static_cast<uint64_t>(Focused()));
}

void TTrackBar::Paint(TCanvas* canvas, int x, int y) {
    bool enabled = IsEnabled();
    Fill(canvas, Bounds(x, y, Width, Height), Color);
    Sunken(canvas, Rect(x + ChannelLeft() - 4, y + 12, x + ChannelRight() + 4, y + 16));
    canvas->Pen.Color = enabled ? clBlack : clBtnShadow;
    canvas->Pen.Width = 1;
    // A Frequency of 0 would keep the loop below from ever moving on, so the step is at least 1.
    int step = std::max(1, Frequency);
    for (int v = Min; v <= Max; v += step) {
        int tx = x + PositionX(v, Min, Max, ChannelLeft(), ChannelRight());
        canvas->MoveTo(tx, y + 28);
        canvas->LineTo(tx, y + 32);
    }
    TRect t = ThumbRect();
    t = Rect(t.Left + x, t.Top + y, t.Right + x, t.Bottom + y);
    if (enabled) {
        Fill(canvas, t, clBtnFace);
        Edge(canvas, t, clBtnHighlight, 0x404040);
    } else {
        // Fills the inside pixel by pixel, leaving the outer line for Edge. The colour depends on
        // whether px + py is even, which makes neighbours alternate in both directions.
        for (int py = t.Top + 1; py < t.Bottom - 1; ++py)
            for (int px = t.Left + 1; px < t.Right - 1; ++px)
                canvas->SetPixels(px, py, (px + py) % 2 == 0 ? clBtnHighlight : clBtnFace);
        Edge(canvas, t, clBtnShadow, clBtnShadow);
    }
    if (Focused()) {
        canvas->Brush.Color = clGray;
        canvas->FrameRect(Bounds(x, y, Width, Height));
    }
}

// ---------------------------------------------------------------------------------------------------------------

TShape::TShape(TComponent* AOwner) : TControl(AOwner) {
    Width = 65;
    Height = 65;
}

void TShape::AddPaintKey(TPaintKey& key) const {
    TControl::AddPaintKey(key);
    key.Add(Rect(static_cast<int>(Shape), static_cast<int>(Pen.Color), static_cast<int>(Pen.Style), Pen.Width));
    key.Add(static_cast<uint64_t>(Brush.Color) << 8 | Brush.Style);
}

void TShape::Paint(TCanvas* canvas, int x, int y) {
    canvas->Pen = Pen;
    canvas->Brush = Brush;
    // The pen runs inside the bounds, half its width in from the edge, so a wide outline never spills out of
    // the shape's own rectangle.
    int inset = Pen.Width / 2;
    // The halving drops the remainder: a pen 1 wide gives an inset of 0, and one 2 or 3 wide gives
    // 1.
    canvas->Rectangle(x + inset, y + inset, x + Width - inset, y + Height - inset);
}

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner) {
    Width = 50;
    Height = 50;
}

void TBevel::AddPaintKey(TPaintKey& key) const {
    TControl::AddPaintKey(key);
    key.Add(static_cast<uint64_t>(Shape) << 8 | Style);
}

void TBevel::Paint(TCanvas* canvas, int x, int y) {
    // The light falls from the upper left, so a lowered bevel has its shadow first and a raised
    // one its highlight. Every shape below uses the pair in this order.
    TColor first = Style == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = Style == bsLowered ? clBtnHighlight : clBtnShadow;
    auto line = [&](int x0, int y0, int x1, int y1, TColor c) {
        canvas->Pen.Style = psSolid;
        canvas->Pen.Width = 1;
        canvas->Pen.Color = c;
        canvas->MoveTo(x0, y0);
        canvas->LineTo(x1, y1);
    };
    int r = x + Width, b = y + Height;
    switch (Shape) {
    case bsBox: Edge(canvas, Rect(x, y, r, b), first, second); break;
    case bsFrame:
        canvas->Brush.Style = bsSolid;
        canvas->Brush.Color = first;
        // Two one-pixel frames, the second shifted one pixel right and down, look like a groove or
        // a ridge. The first stops one pixel short so that both stay inside the bounds.
        canvas->FrameRect(Rect(x, y, r - 1, b - 1));
        canvas->Brush.Color = second;
        canvas->FrameRect(Rect(x + 1, y + 1, r, b));
        break;
    case bsTopLine:
        line(x, y, r, y, first);
        line(x, y + 1, r, y + 1, second);
        break;
    case bsBottomLine:
        // The two lowest rows inside the bounds, as b itself lies just below them. The right line
        // is placed the same way.
        line(x, b - 2, r, b - 2, first);
        line(x, b - 1, r, b - 1, second);
        break;
    case bsLeftLine:
        line(x, y, x, b, first);
        line(x + 1, y, x + 1, b, second);
        break;
    case bsRightLine:
        line(r - 2, y, r - 2, b, first);
        line(r - 1, y, r - 1, b, second);
        break;
    case bsSpacer: break;
    }
}

// ---------------------------------------------------------------------------------------------------------------

TShortCut ShortCut(WORD key, TShiftState shift) {
    // The key sits in the low byte, where ShortCutToText looks for it, and the modifiers are added
    // as flags.
    TShortCut s = key;
    if (shift & ssShift) s |= scShift;
    if (shift & ssCtrl) s |= scCtrl;
    if (shift & ssAlt) s |= scAlt;
    return s;
}

AnsiString ShortCutToText(TShortCut shortCut) {
    WORD key = shortCut & 0xFF;
    AnsiString name;
    if (key >= VK_F1 && key <= VK_F12)
        name = AnsiString("F").append(std::to_string(key - VK_F1 + 1));
    else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        name = AnsiString(1, static_cast<char>(key));
    else if (key == VK_RETURN)
        name = "Enter";
    else if (key == VK_ESCAPE)
        name = "Esc";
    else if (key == VK_DELETE)
        name = "Del";
    else if (key == VK_SPACE)
        name = "Space";
    // A key without a name here gives an empty text even if modifiers are set, so no lone "Ctrl+"
    // appears in a menu.
    if (name.empty()) return name;
    AnsiString prefix;
    if (shortCut & scShift) prefix += "Shift+";
    if (shortCut & scCtrl) prefix += "Ctrl+";
    if (shortCut & scAlt) prefix += "Alt+";
    return prefix + name;
}

// Returns the letter after the first single '&', in upper case, or 0 when there is none. A doubled
// '&' stands for the character itself and is skipped as a pair: "Save && E&xit" gives X. A '&' at
// the very end marks nothing.
char TMenuItem::Accelerator() const {
    for (size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&') continue;
        if (Caption[i + 1] == '&') {
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(Caption[i + 1]);
        // A byte of 0x80 or more may be half of a two-byte character, so it is not taken as a
        // letter.
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : 0;
    }
    return 0;
}

namespace {

// A caption without its '&' marks, with the byte offset of the accelerator letter (-1 when none).
AnsiString StripAccelerator(const AnsiString& caption, int& mark) {
    AnsiString out;
    mark = -1;
    for (size_t i = 0; i < caption.size(); ++i) {
        // Drops one '&' and copies what follows it: "&Open" becomes "Open" with the mark at 0, and
        // "A && B" becomes "A & B" with the mark at -1. Just the first single '&' sets the mark,
        // as in Accelerator, so the underlined letter is the one that works. The mark counts bytes
        // in the stripped text.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            if (caption[i + 1] != '&' && mark < 0) mark = static_cast<int>(out.size());
            ++i;
        }
        out += caption[i];
    }
    return out;
}

const int MenuItemHeight = 22, MenuLineHeight = 9, MenuTextLeft = 24;

} // namespace

// The pop-up menu's window.
class TMenuWindow : public TForm {
public:
    // Measures the visible items to size the window. The heights added here must match those in
    // Bounds, which also starts 2 down; the other 2 is the margin at the bottom.
    explicit TMenuWindow(TPopupMenu* menu) : TForm(nullptr), menu(menu) {
        Name = "PopupMenuWindow";
        IsPopup = true;
        BorderStyle = bsNone;
        Color = clBtnFace;
        int widest = 0, shortcuts = 0, h = 2;
        for (TMenuItem* item : menu->Items) {
            if (!item->Visible) continue;
            int mark;
            widest = std::max(widest, FontTextWidth(*Font, StripAccelerator(item->Caption, mark)));
            if (item->ShortCut) shortcuts = std::max(shortcuts, FontTextWidth(*Font, ShortCutToText(item->ShortCut)));
            h += item->IsLine() ? MenuLineHeight : MenuItemHeight;
        }
        // Shortcuts end at this column. With a widest caption of 60 and shortcuts of 40 it is 24 +
        // 60 + 30 + 40 = 154, and the window is 174 wide. Without shortcuts the gap of 30 is left
        // out.
        shortcutRight = MenuTextLeft + widest + (shortcuts ? 30 + shortcuts : 0);
        Width = shortcutRight + 20;
        Height = h + 2;
        OnPaint = [this](TObject*) { PaintMenu(); };
        OnKeyDown = [this](TObject*, WORD& key, TShiftState) { Key(key); };
        OnKeyPress = [this](TObject*, char& ch) { Letter(ch); };
    }

    TPopupMenu* menu;
    int hot = -1;
    // Points to an item of the menu, not of this window, so it can still be used once the window
    // is gone.
    TMenuItem* chosen = nullptr;
    int shortcutRight = 0;

    // Adds up the heights of the visible items before the one asked for. A hidden item or an index
    // out of range gives an empty rectangle. The method hides the free function of the same name,
    // hence the :: where that is called.
    TRect Bounds(size_t index) const {
        int y = 2;
        for (size_t i = 0; i < menu->Items.size(); ++i) {
            TMenuItem* item = menu->Items[i];
            if (!item->Visible) continue;
            int h = item->IsLine() ? MenuLineHeight : MenuItemHeight;
            if (i == index) return ::Bounds(2, y, Width - 4, h);
            y += h;
        }
        return TRect{};
    }

    // Accepts any number, so callers can pass -1 or the result of IndexAt unchecked. Mouse, keys
    // and letters all go by this one rule.
    bool Pickable(int i) const {
        if (i < 0 || i >= static_cast<int>(menu->Items.size())) return false;
        TMenuItem* item = menu->Items[static_cast<size_t>(i)];
        return item->Visible && item->Enabled && !item->IsLine();
    }

    int IndexAt(int x, int y) const {
        for (size_t i = 0; i < menu->Items.size(); ++i) {
            TRect r = Bounds(i);
            // The width is tested because Bounds gives an empty rectangle for hidden items.
            if (r.Width() > 0 && x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return static_cast<int>(i);
        }
        return -1;
    }

    void PaintMenu() {
        TCanvas* c = Canvas();
        Fill(c, Rect(0, 0, Width, Height), clBtnFace);
        Edge(c, Rect(0, 0, Width, Height), clBtnHighlight, 0x404040);
        for (size_t i = 0; i < menu->Items.size(); ++i) {
            TMenuItem* item = menu->Items[i];
            if (!item->Visible) continue;
            TRect r = Bounds(i);
            if (item->IsLine()) {
                int ly = r.Top + r.Height() / 2;
                Edge(c, Rect(r.Left + 1, ly - 1, r.Right - 1, ly + 1), clBtnShadow, clBtnHighlight);
                continue;
            }
            bool lit = static_cast<int>(i) == hot;
            if (lit) Fill(c, r, clHighlight);
            TColor colour = !item->Enabled ? clGrayText : lit ? clHighlightText : clBlack;
            int mark;
            AnsiString text = StripAccelerator(item->Caption, mark);
            int lh = LineHeight(*Font), ty = r.Top + (r.Height() - lh) / 2;
            DrawString(c, MenuTextLeft, ty, text, *Font, colour);
            if (mark >= 0) {
                int ux = MenuTextLeft + FontTextWidth(*Font, text.substr(0, static_cast<size_t>(mark)));
                int uw = FontTextWidth(*Font, text.substr(static_cast<size_t>(mark), 1));
                c->Pen.Color = colour;
                c->MoveTo(ux, ty + lh - 2);
                c->LineTo(ux + uw, ty + lh - 2);
            }
            if (item->ShortCut) {
                AnsiString sc = ShortCutToText(item->ShortCut);
                DrawString(c, shortcutRight - FontTextWidth(*Font, sc), ty, sc, *Font, colour);
            }
        }
    }

    void MouseMove(TShiftState shift, int x, int y) override {
        int i = IndexAt(x, y);
        // Unlike in the combo box's list, the light goes out when the mouse is over a separator, a
        // disabled item or no item.
        int lit = Pickable(i) ? i : -1;
        if (lit != hot) {
            hot = lit;
            Invalidate();
        }
        TForm::MouseMove(shift, x, y);
    }

    void MouseUp(TMouseButton, TShiftState, int x, int y) override {
        int i = IndexAt(x, y);
        // Releasing over something that cannot be picked does nothing, and the menu stays open.
        if (Pickable(i)) {
            chosen = menu->Items[static_cast<size_t>(i)];
            ModalResult = mrOk;
        }
    }

    void Key(WORD& key) {
        int n = static_cast<int>(menu->Items.size());
        switch (key) {
        case VK_ESCAPE: ModalResult = mrCancel; break;
        case VK_RETURN:
            if (Pickable(hot)) {
                chosen = menu->Items[static_cast<size_t>(hot)];
                ModalResult = mrOk;
            }
            break;
        case VK_UP:
        case VK_DOWN: {
            int step = key == VK_UP ? -1 : 1;
            int i = hot;
            // Looks for the next item that can be picked, going round at the ends: with 5 items,
            // Up from 0 gives (0 - 1 + 5) % 5 = 4. With none lit, Down starts at the first and Up
            // at the last. Counting the tries ends the search when nothing can be picked, and then
            // hot stays as it was.
            for (int tries = 0; tries < n; ++tries) {
                i = (i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n);
                if (Pickable(i)) break;
            }
            if (Pickable(i)) hot = i;
            Invalidate();
            break;
        }
        default: return;
        }
        key = 0;
    }

    void Letter(char& ch) {
        unsigned char u = static_cast<unsigned char>(ch);
        // Bytes of 0x80 or more and characters other than letters and digits pass through unused.
        if (u >= 0x80 || !std::isalnum(u)) return;
        char want = static_cast<char>(std::toupper(u));
        for (size_t i = 0; i < menu->Items.size(); ++i)
            if (Pickable(static_cast<int>(i)) && menu->Items[i]->Accelerator() == want) {
                chosen = menu->Items[i];
                ModalResult = mrOk;
                break;
            }
        // A letter or digit is used up even when no item answers to it. If several items share a
        // letter, the first one wins.
        ch = 0;
    }
};

TMenuItem* TPopupMenu::Add(const AnsiString& name, const AnsiString& caption, TShortCut shortCut) {
    // The menu is passed as the item's owner, and Items keeps a plain pointer in the order of
    // adding, which is the order on show.
    auto* item = new TMenuItem(this);
    item->Name = name;
    item->Caption = caption;
    item->ShortCut = shortCut;
    Items.push_back(item);
    return item;
}

TRect TPopupMenu::ItemBounds(const TMenuItem* item) const {
    auto* w = static_cast<TMenuWindow*>(window);
    // Without an open window there is no layout, so the result is empty. Otherwise it is in the
    // menu window's own coordinates.
    if (!w) return TRect{};
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i] == item) return w->Bounds(i);
    return TRect{};
}

void TPopupMenu::Popup(int x, int y) {
    // The menu has one window at a time; a second call while it is open is ignored.
    if (window) return;
    auto w = std::make_unique<TMenuWindow>(this);
    int left = Alignment == paRight ? x - w->Width : Alignment == paCenter ? x - w->Width / 2 : x;
    // Shifts the window sideways to keep it on the screen. The inner maximum keeps the limits in
    // order when the window is wider than the screen, and it then starts at 0.
    if (Screen->Width() > 0) left = std::clamp(left, 0, std::max(0, Screen->Width() - w->Width));
    int top = y;
    // Without room below, the menu ends at y instead of starting there: on a screen 600 high, a
    // menu 100 high opened at 580 starts at 480. It does not go above the top of the screen.
    if (Screen->Height() > 0 && top + w->Height > Screen->Height()) top = std::max(0, y - w->Height);
    w->Left = left;
    w->Top = top;
    window = w.get();
    w->ShowModal();
    // The choice is taken before the window is destroyed, and Click comes after window is null
    // again, so a handler may open this menu anew.
    TMenuItem* chosen = w->ModalResult == mrOk ? w->chosen : nullptr;
    w.reset();
    window = nullptr;
    if (chosen) chosen->Click();
}
