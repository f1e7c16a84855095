/*
 * Shows a modal message box drawn on the program's own form, and returns the ID of the button that
 * answered it. ShowSystemMessageBox picks the window to centre over, has LayOutMessageBox compute
 * the rectangles and text lines, and hands the result to a TSystemBox, which paints and places its
 * buttons from it. Layout only measures, so measuring and painting must keep using the same fonts,
 * from MessageBoxFont and MessageBoxCaptionFont. Clicks and keys end in TSystemBox::Answer, whose
 * value is read once ShowModal returns. When the form gets no window, the backend's message box
 * takes over.
 */
#include "platform/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/core/Charset.h"

namespace {

// Also the height of the strip that drags the box, see OnMouseDown.
const int CaptionHeight = 22;
const int Pad = 14; // around the icon, the text and the buttons
const int IconSize = 32;
const int ButtonWidth = 80, ButtonHeight = 24, ButtonGap = 8;
const int MinWidth = 220;
const int MaxTextWidth = 520; // a longer line is harder to read than another line
const int ScreenMargin = 8;   // kept free around a box as big as the screen allows

// Red is in the low byte: CaptionFace is RGB(30, 74, 140).
const TColor BoxFace = 0xF0F0F0, BoxFrame = 0x707070, CaptionFace = 0x8C4A1E, CaptionText = 0xFFFFFF;

// Any other value under the mask gives a box without an icon. PaintIcon relies on this, because it
// would draw an unknown value as "i".
bool HasIcon(unsigned flags) {
    unsigned icon = flags & MB_ICONMASK;
    return icon == MB_ICONERROR || icon == MB_ICONQUESTION || icon == MB_ICONWARNING || icon == MB_ICONINFORMATION;
}

// A line still wider than the width by itself (a long path, a word without spaces) is cut where it must be:
// after the last slash that fits, else after the last character that fits.
void CutWideLine(const TFont& font, const TextLine& line, int width, std::vector<TextLine>& out) {
    std::vector<TextChar> chars = FontLayoutChars(font, line.text);
    size_t start = 0;
    while (start < chars.size()) {
        int w = 0;
        size_t end = start, lastSlash = 0;
        // The first character is taken even when it is wider than the width; without that the
        // outer loop would never advance.
        while (end < chars.size() && (end == start || w + chars[end].advance <= width)) {
            w += chars[end].advance;
            if (chars[end].code == '/' || chars[end].code == '\\') lastSlash = end + 1;
            ++end;
        }
        // A tail that fits is not cut at its slashes, and a slash that starts the piece does not
        // count, as it would be left on a line alone. With room for five equal characters
        // "ab/cdef" first reaches end 5 with lastSlash 3, so it becomes "ab/" and "cdef".
        if (end < chars.size() && lastSlash > start + 1 && lastSlash < end) end = lastSlash;
        size_t from = chars[start].offset;
        // Offsets are byte positions of whole characters, so a double-byte character is not split.
        size_t to = end < chars.size() ? chars[end].offset : line.text.size();
        TextLine piece;
        piece.text = line.text.substr(from, to - from);
        piece.width = FontTextWidth(font, piece.text);
        out.push_back(piece);
        start = end;
    }
}

// The lines of the text no wider than the width.
std::vector<TextLine> WrapText(const TFont& font, const AnsiString& text, int width) {
    std::vector<TextLine> lines;
    for (const TextLine& l : LayOutText(font, text, width, DT_WORDBREAK)) {
        if (l.width <= width)
            lines.push_back(l);
        else
            CutWideLine(font, l, width, lines);
    }
    return lines;
}

// A caption cut to fit, with "..." when it had to be cut.
AnsiString Fitted(const TFont& font, const AnsiString& text, int width) {
    if (FontTextWidth(font, text) <= width) return text;
    std::vector<TextChar> chars = FontLayoutChars(font, text);
    // The room can be negative when even the dots are too wide; then no character is kept and the
    // result is "..." alone, wider than asked.
    int room = width - FontTextWidth(font, "..."), w = 0;
    size_t n = 0;
    while (n < chars.size() && w + chars[n].advance <= room) w += chars[n++].advance;
    return text.substr(0, n < chars.size() ? chars[n].offset : text.size()) + "...";
}

// Appends the buttons from left to right with empty places, which LayOutMessageBox fills in later.
// The first one is also what Enter and Space answer, so the order matters. A kind not named here
// gets a single OK button.
void AddButtons(TMessageBoxLayout& l, unsigned flags) {
    unsigned kind = flags & MB_TYPEMASK;
    if (kind == MB_YESNO || kind == MB_YESNOCANCEL) {
        l.buttons.push_back({TRect{}, "是(Y)", IDYES, "btnYes"});
        l.buttons.push_back({TRect{}, "否(N)", IDNO, "btnNo"});
        l.escapeAnswer = IDNO;
    } else {
        l.buttons.push_back({TRect{}, "确定", IDOK, "btnOk"});
        l.escapeAnswer = IDOK;
    }
    if (kind == MB_YESNOCANCEL || kind == MB_OKCANCEL) {
        l.buttons.push_back({TRect{}, "取消", IDCANCEL, "btnCancel"});
        // Replaces the answer set above: with Yes, No and Cancel, Esc means Cancel, not No.
        l.escapeAnswer = IDCANCEL;
    }
}

// Round shapes for the icons, each pixel as much inside as its centre.
bool InCircle(int x, int y, int size) {
    // For size 32 the centre is 15.5, so column 0 stays out even in the middle rows (240.25 + 0.25
    // is more than 240.25) and the disc covers columns 1 to 30.
    float c = (size - 1) / 2.0f, dx = x - c, dy = y - c;
    return dx * dx + dy * dy <= c * c;
}

bool InTriangle(int x, int y, int size) {
    // The half width grows from the top row to the bottom one. For size 32, row 1 allows 0.5 + 0.5
    // and takes columns 15 and 16, while row 31 takes all 32. A size of 1 would divide by zero.
    float half = (size - 1) / 2.0f, rise = static_cast<float>(y) / static_cast<float>(size - 1);
    return std::fabs(static_cast<float>(x) - half) <= half * rise + 0.5f && y >= 1;
}

// Leaves the canvas with its own font and a clear brush, so the caller has to set both again
// before drawing more.
void PaintIcon(TCanvas* c, const TRect& r, unsigned flags) {
    unsigned icon = flags & MB_ICONMASK;
    TColor face = icon == MB_ICONERROR     ? TColor(0x2B2BD8)
                  : icon == MB_ICONWARNING ? TColor(0x1CC6F5)
                                           : TColor(0xC2771E);
    const char* mark = icon == MB_ICONERROR ? "X" : icon == MB_ICONWARNING ? "!" : icon == MB_ICONQUESTION ? "?" : "i";
    for (int y = 0; y < IconSize; ++y)
        for (int x = 0; x < IconSize; ++x)
            if (icon == MB_ICONWARNING ? InTriangle(x, y, IconSize) : InCircle(x, y, IconSize))
                c->SetPixels(r.Left + x, r.Top + y, face);
    c->Brush.Style = bsClear;
    c->Font = MessageBoxFont();
    c->Font.Name = "Arial";
    c->Font.Style = fsBold;
    c->Font.SetHeight(-20);
    c->Font.Color = icon == MB_ICONWARNING ? clBlack : clWhite;
    int w = c->TextWidth(mark), h = c->TextHeight(mark);
    // The mark is centred by its measured size, then moved down 3 pixels in the triangle, which is
    // wider towards its base.
    c->TextOut(r.Left + (IconSize - w) / 2, r.Top + (IconSize - h) / 2 + (icon == MB_ICONWARNING ? 3 : 0), mark);
}

// Keeps its own copy of the layout, since the handlers and PaintBox use it long after the
// constructor has returned.
class TSystemBox : public TForm {
public:
    TSystemBox(const AnsiString& caption, unsigned flags, const TMessageBoxLayout& layout)
        : TForm(nullptr), flags(flags), layout(layout) {
        Name = "frmSystemBox";
        Caption = caption;
        BorderStyle = bsNone;
        KeyPreview = true;
        Color = BoxFace;
        SetBounds(layout.box.Left, layout.box.Top, layout.box.Right - layout.box.Left,
                  layout.box.Bottom - layout.box.Top);
        for (const TMessageBoxButton& b : layout.buttons) {
            auto* btn = new TSpeedButton(this);
            btn->Name = b.name;
            btn->Caption = b.caption;
            *btn->Font = MessageBoxFont();
            btn->SetBounds(b.place.Left, b.place.Top, b.place.Right - b.place.Left, b.place.Bottom - b.place.Top);
            // Copied so that the click handler holds the value itself and not a reference to the
            // loop's button.
            int answer = b.answer;
            btn->OnClick = [this, answer](TObject*) { Answer(answer); };
        }
        OnPaint = [this](TObject*) { PaintBox(); };
        OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            if (key == VK_ESCAPE) {
                key = 0;
                // Written with this-> because the constructor's parameter of the same name hides
                // the member.
                Answer(this->layout.escapeAnswer);
            } else if (key == VK_RETURN || key == VK_SPACE) {
                key = 0;
                Answer(this->layout.buttons.front().answer);
            } else if (key == 'Y' || key == 'N') {
                // Y and N work only when the box has that button; otherwise the key is left as it
                // came.
                for (const TMessageBoxButton& b : this->layout.buttons)
                    if (b.answer == (key == 'Y' ? IDYES : IDNO)) {
                        key = 0;
                        Answer(b.answer);
                        return;
                    }
            }
        };
        // The caption strip moves the box: it follows the pointer, grabbed where it was pressed.
        OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
            if (b != mbLeft || y >= CaptionHeight) return;
            grab = Point(x, y);
            dragging = true;
        };
        OnMouseMove = [this](TObject*, TShiftState s, int, int) {
            // The left button is checked too, so a release that did not reach OnMouseUp does not
            // leave the box stuck to the pointer.
            if (!dragging || !(s & ssLeft)) return;
            TPoint at = Application->MousePos();
            // The handler's own coordinates are ignored because they move with the box. Pressed at
            // (30, 10) with the pointer now at (400, 300), the box goes to (370, 290).
            SetBounds(at.x - grab.x, at.y - grab.y, Width, Height);
            Application->SyncWindow(this);
        };
        OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { dragging = false; };
    }

    // 0 means that no button or key has answered yet; ShowSystemMessageBox tests for it.
    int answer = 0;

private:
    unsigned flags;
    TMessageBoxLayout layout;
    TPoint grab;
    bool dragging = false;

    void Answer(int a) {
        answer = a;
        // The same result for every button: it only ends ShowModal, and the real answer is in the
        // field.
        ModalResult = mrOk;
    }

    void PaintBox() {
        TCanvas* c = Canvas();
        c->Brush.Style = bsSolid;
        c->Brush.Color = BoxFace;
        c->FillRect(Rect(0, 0, Width, Height));
        c->Brush.Color = CaptionFace;
        c->FillRect(layout.caption);
        c->Brush.Color = BoxFrame;
        // Drawn after the face and the caption strip, which would otherwise cover the frame.
        c->FrameRect(Rect(0, 0, Width, Height));
        c->Brush.Style = bsClear;
        c->Font = MessageBoxCaptionFont();
        c->Font.Color = CaptionText;
        // 8 pixels on each side, matching the 16 that LayOutMessageBox adds to the caption's
        // width.
        int captionRoom = layout.caption.Right - layout.caption.Left - 16;
        c->TextOut(8, (CaptionHeight - c->TextHeight("Kg")) / 2, Fitted(c->Font, Caption, captionRoom));
        if (layout.icon.Right > layout.icon.Left) PaintIcon(c, layout.icon, flags);
        // Set again because the caption and the icon have changed the canvas font.
        c->Font = MessageBoxFont();
        c->Brush.Style = bsClear;
        int y = layout.text.Top;
        for (const TextLine& line : layout.lines) {
            c->TextOut(layout.text.Left, y, line.text);
            y += layout.lineHeight;
        }
    }
};

} // namespace

TFont MessageBoxFont() {
    TFont f;
    f.Name = "Arial";
    f.SetSize(10);
    f.Color = clBlack;
    return f;
}

TFont MessageBoxCaptionFont() {
    TFont f = MessageBoxFont();
    f.SetSize(9);
    f.Style = fsBold;
    return f;
}

// The box is in screen coordinates; the caption, icon, text and button rectangles count from the
// box's own top left corner.
TMessageBoxLayout LayOutMessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags, TRect screen,
                                   TRect owner) {
    TMessageBoxLayout l;
    TFont font = MessageBoxFont();
    const int screenW = std::max(0, screen.Right - screen.Left), screenH = std::max(0, screen.Bottom - screen.Top);
    const int maxBoxW = std::max(MinWidth, screenW - 2 * ScreenMargin);
    const int maxBoxH = std::max(CaptionHeight + 2 * Pad + ButtonHeight + 40, screenH - 2 * ScreenMargin);
    const bool icon = HasIcon(flags);
    const int textLeft = Pad + (icon ? IconSize + Pad : 0);
    // With an icon the text starts at 14 + 32 + 14 = 60. A screen 800 wide would leave 784 - 60 -
    // 14 = 710, so the limit of 520 applies; one 400 wide leaves 310.
    const int textRoom = std::max(40, std::min(MaxTextWidth, maxBoxW - textLeft - Pad));

    l.lineHeight = FontLineHeight(font);
    l.lines = WrapText(font, text, textRoom);
    AddButtons(l, flags);

    // As many lines as the screen's height leaves room for; the last one kept says that more was cut.
    const int fixedH = CaptionHeight + Pad + Pad + ButtonHeight + Pad;
    // The fixed parts take 88 pixels. On a screen 600 high, 584 - 88 = 496 remain, which is 31
    // lines of 16 pixels. At least one line is kept.
    size_t roomLines = static_cast<size_t>(std::max(1, (maxBoxH - fixedH) / std::max(1, l.lineHeight)));
    if (l.lines.size() > roomLines) {
        l.lines.resize(roomLines);
        TextLine& last = l.lines.back();
        // The dots are added before fitting, so a short line simply gains them and a full one
        // loses characters to make room.
        last.text = Fitted(font, last.text + " ...", textRoom);
        if (last.text.size() < 3 || last.text.compare(last.text.size() - 3, 3, "...") != 0) last.text += "...";
        last.width = FontTextWidth(font, last.text);
    }

    int textW = 0;
    for (const TextLine& line : l.lines) textW = std::max(textW, line.width);
    const int textH = static_cast<int>(l.lines.size()) * l.lineHeight;
    // The last button has no gap after it: three take 3 * 88 - 8 = 256 pixels.
    const int buttonsW = static_cast<int>(l.buttons.size()) * (ButtonWidth + ButtonGap) - ButtonGap;
    int captionW = FontTextWidth(MessageBoxCaptionFont(), caption) + 16;
    // A long caption widens the box only up to maxBoxW; PaintBox shortens what still does not fit.
    int w = std::max({MinWidth, textLeft + textW + Pad, buttonsW + 2 * Pad, std::min(captionW, maxBoxW)});
    w = std::min(w, std::max(MinWidth, screenW));
    const int bodyH = std::max(icon ? IconSize : 0, textH);
    const int h = CaptionHeight + Pad + bodyH + Pad + ButtonHeight + Pad;

    l.caption = Rect(0, 0, w, CaptionHeight);
    const int bodyTop = CaptionHeight + Pad;
    // Without an icon the rectangle stays empty, which is how PaintBox knows to skip it.
    if (icon) l.icon = Bounds(Pad, bodyTop + (bodyH - IconSize) / 2, IconSize, IconSize);
    l.text = Bounds(textLeft, bodyTop + (bodyH - textH) / 2, textW, textH);
    int bx = (w - buttonsW) / 2;
    for (TMessageBoxButton& b : l.buttons) {
        b.place = Bounds(bx, h - Pad - ButtonHeight, ButtonWidth, ButtonHeight);
        bx += ButtonWidth + ButtonGap;
    }

    // Over the owner's middle, or the screen's; then wholly on the screen.
    bool hasOwner = owner.Right > owner.Left && owner.Bottom > owner.Top;
    TRect over = hasOwner ? owner : screen;
    int x = (over.Left + over.Right - w) / 2, y = (over.Top + over.Bottom - h) / 2;
    // The left and top limits are applied last, so a box larger than the screen still shows its
    // caption and its start.
    x = std::max(screen.Left, std::min(x, screen.Right - w));
    y = std::max(screen.Top, std::min(y, screen.Bottom - h));
    l.box = Bounds(x, y, w, h);
    return l;
}

int ShowSystemMessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    TForm* owner = Application->TopModal() ? Application->TopModal() : Application->MainForm;
    TRect over{};
    // With no visible owner the rectangle stays empty, and the layout centres on the screen
    // instead.
    if (owner && owner->Visible) over = Bounds(owner->Left, owner->Top, owner->Width, owner->Height);
    TRect screen = Rect(0, 0, Screen->Width(), Screen->Height());
    TMessageBoxLayout layout = LayOutMessageBox(text, caption, flags, screen, over);
    auto box = std::make_unique<TSystemBox>(caption, flags, layout);
    TBackend* backend = Application->Backend();
    // Shown before ShowModal so that HasWindow can tell whether a window was really made.
    Application->ShowForm(box.get());
    if (backend && !backend->HasWindow(box.get())) {
        // No window can be made for it (the display is gone): the desktop's own box, or the standard error.
        box.reset();
        return backend->MessageBox(GbkToUtf8(text), GbkToUtf8(caption), flags);
    }
    // Noted beforehand, so that a change during ShowModal reveals a box that was given up
    // unanswered.
    int abandoned = Application->AbandonedModals;
    box->ShowModal();
    // The program is ending (a quit request closes the box as soon as it opens), or no one can answer (windows
    // kept unseen): the text still reaches the person running the program.
    if (box->answer == 0 &&
        (Application->Terminated || Application->QuitPending() || Application->AbandonedModals != abandoned))
        std::fprintf(stderr, "%s: %s\n", GbkToUtf8(caption).c_str(), GbkToUtf8(text).c_str());
    // Closed without a button (the window's close, the end of the program): as Esc would answer.
    return box->answer != 0 ? box->answer : layout.escapeAnswer;
}
