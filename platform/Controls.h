// The controls the game's windows are made of, each named with its T prefix: speed buttons with skin
// glyphs, labels, images, edits, drop-down lists, check boxes, track bars, shapes, bevels and pop-up menus.
#pragma once

#include <string>
#include <vector>

#include "platform/Forms.h"

// A list of texts, as the lists and menus hold them.
class TStrings {
public:
    int Count() const { return static_cast<int>(items.size()); }
    void Add(const AnsiString& s) { items.push_back(s); }
    void Insert(int index, const AnsiString& s);
    void Delete(int index);
    void Clear() { items.clear(); }
    int IndexOf(const AnsiString& s) const;
    // The empty text for an index outside the list.
    const AnsiString& Strings(int index) const;
    const AnsiString& operator[](int index) const { return Strings(index); }

private:
    std::vector<AnsiString> items;
};

// A flat or raised button showing a glyph; with two glyph images the second is the disabled look.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    TBitmap* Glyph() { return glyph.get(); }
    int NumGlyphs = 1;
    bool Flat = false;
    bool Down = false;
    void Paint(TCanvas* canvas, int x, int y) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override { hot = true; }
    void MouseLeave() override { hot = false; }
    bool Hot() const { return hot; }
    bool Pressed() const { return pressed; }
    void AddPaintKey(TPaintKey& key) const override;

private:
    std::unique_ptr<TBitmap> glyph;
    bool hot = false;
    bool pressed = false;
};

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = false;
    bool Transparent = false;
    bool AutoSize = true;
    // Fits the bounds to the caption when AutoSize is set (done before every paint too).
    void AdjustBounds();
    void Paint(TCanvas* canvas, int x, int y) override;
    void AddPaintKey(TPaintKey& key) const override;
    void PreparePaint() override { AdjustBounds(); }
};

// A picture holder; Bitmap() is made empty on first use.
class TPicture {
public:
    TBitmap* Bitmap();
    bool Empty() const { return !bitmap || bitmap->Empty(); }
    // The bitmap, null while none was made.
    const TBitmap* Peek() const { return bitmap.get(); }
    // Takes the source's picture; null empties the picture. A source that shows just what the picture shows
    // leaves it as it is and gives false, so whoever shows it need not paint it again.
    bool Assign(const TBitmap* source);

private:
    std::unique_ptr<TBitmap> bitmap;
};

class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);
    std::unique_ptr<TPicture> Picture;
    bool Stretch = false;
    bool Transparent = false;
    bool AutoSize = false;
    bool Center = false;
    // The picture's canvas; an empty picture is first sized to the image.
    TCanvas* Canvas();
    // After its owner drew the picture again: shown again where it changed; drawn as it stood, its window is
    // only asked to look, as after any redraw, and a window that paints what changed finds nothing of it.
    void PictureDrawn(bool changed);
    void Paint(TCanvas* canvas, int x, int y) override;
    void AddPaintKey(TPaintKey& key) const override;
    void PreparePaint() override;
    bool PaintsOpaque() const override;
};

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* AOwner);
    AnsiString Text;
    // Longest text in bytes (GBK); 0: no limit.
    int MaxLength = 0;
    // Set by typing only; setting the text by program leaves it.
    bool Modified = false;
    TFormBorderStyle BorderStyle = bsSingle;
    bool ReadOnly = false;
    TNotifyEvent OnChange;
    // Sets the text as the program does: OnChange runs, Modified stays, the caret goes to the end.
    void SetText(const AnsiString& value);
    int SelStart() const;
    int SelLength() const;
    void SetSel(int start, int length);
    void SelectAll() { SetSel(0, static_cast<int>(Text.size())); }

    bool CanFocus() const override { return true; }
    void Paint(TCanvas* canvas, int x, int y) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void AddPaintKey(TPaintKey& key) const override;
    void TypeText(const AnsiString& text) override;
    void FocusChanged(bool focused) override;

private:
    // The selection runs from the anchor to the caret, which moves with the keys and the mouse.
    int caret = 0, anchor = 0, scroll = 0;
    int Limit(int offset) const;
    bool selecting = false;
    void Insert(const AnsiString& text);
    int OffsetAt(int x);
    void Changed();
};

// A drop-down list (the list-only style): the closed box shows the chosen item.
class TComboBox : public TControl {
public:
    explicit TComboBox(TComponent* AOwner);
    TStrings Items;
    int ItemIndex = -1;
    int DropDownCount = 8;
    TNotifyEvent OnChange;
    AnsiString Text() const { return Items.Strings(ItemIndex); }
    // Opens the list below the box and waits for a choice, Esc or a press outside.
    void DropDown();
    bool DroppedDown() const { return list != nullptr; }
    // While the list is open: its window and the place of an item in that window.
    TForm* DropDownWindow() const { return list; }
    TRect ItemBounds(int index) const;

    bool CanFocus() const override { return true; }
    void Paint(TCanvas* canvas, int x, int y) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;

private:
    TForm* list = nullptr;
    void AddPaintKey(TPaintKey& key) const override;
    int itemHeight = 16;
    friend class TComboList;
    void Choose(int index);
};

class TCheckBox : public TControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    bool Checked = false;
    bool CanFocus() const override { return true; }
    void Click() override;
    void Paint(TCanvas* canvas, int x, int y) override;
    void AddPaintKey(TPaintKey& key) const override;
    void KeyDown(WORD& key, TShiftState shift) override;
};

class TTrackBar : public TControl {
public:
    explicit TTrackBar(TComponent* AOwner);
    int Min = 0, Max = 10;
    int Frequency = 1;
    int PageSize = 2;
    int LineSize = 1;
    TNotifyEvent OnChange;
    int Position() const { return position; }
    // Sets the position as the program does (kept in Min..Max); OnChange is for the player's moves.
    void SetPosition(int value);
    // The thumb's place in the control, and the position a point on the channel stands for.
    TRect ThumbRect() const;
    int PositionAt(int x) const;

    bool CanFocus() const override { return true; }
    void Paint(TCanvas* canvas, int x, int y) override;
    void AddPaintKey(TPaintKey& key) const override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;

private:
    int position = 0;
    bool dragging = false;
    void Move(int value);
    int ChannelLeft() const { return 12; }
    int ChannelRight() const { return Width - 12; }
};

enum TShapeType { stRectangle };

class TShape : public TControl {
public:
    explicit TShape(TComponent* AOwner);
    TShapeType Shape = stRectangle;
    TPen Pen;
    TBrush Brush;
    void Paint(TCanvas* canvas, int x, int y) override;
    void AddPaintKey(TPaintKey& key) const override;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TControl {
public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;
    void Paint(TCanvas* canvas, int x, int y) override;
    void AddPaintKey(TPaintKey& key) const override;
};

// A key with its shift keys, as menus show their short cuts.
using TShortCut = WORD;
const TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
TShortCut ShortCut(WORD key, TShiftState shift);
AnsiString ShortCutToText(TShortCut shortCut);

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}
    // "&" marks the accelerator letter; "-" alone makes a separator.
    AnsiString Caption;
    TShortCut ShortCut = 0;
    bool Enabled = true;
    bool Visible = true;
    AnsiString Hint;
    TNotifyEvent OnClick;
    bool IsLine() const { return Caption == "-"; }
    // The accelerator letter in upper case, 0 when none.
    char Accelerator() const;
    void Click() {
        if (OnClick) OnClick(this);
    }
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}
    // The items in order; each is owned by the menu.
    std::vector<TMenuItem*> Items;
    TMenuItem* Add(const AnsiString& name, const AnsiString& caption, TShortCut shortCut = 0);
    TPopupAlignment Alignment = paLeft;
    // Shows the menu at a screen point and waits until an item is chosen (its OnClick then runs) or the menu
    // is closed by Esc or a press outside.
    void Popup(int x, int y);
    // While the menu shows: its window and an item's place in it.
    TForm* Window() const { return window; }
    TRect ItemBounds(const TMenuItem* item) const;

private:
    TForm* window = nullptr;
    friend class TMenuWindow;
};
