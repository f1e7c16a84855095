// A window's controls declared once, as a table with one row per control: the member it fills in (whose type
// is the control's kind), its name, place and size, its glyph, hint and handler, and its look. The constructor
// walks the table to make the controls and, at its skin step, walks it again to give the buttons their glyphs.
#pragma once

#include <optional>
#include <type_traits>
#include <variant>

#include "foundation/Skin.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

// Where a button's glyph comes from: a row of one of the four skin sheets (SetupButton to SetupButton4, which
// also give the hint and the Tag; row 0 hides the button) or a picture of its own.
enum class TGlyphSource : uint8_t { None, Sheet1, Sheet2, Sheet3, Sheet4, Picture };

struct TGlyph {
    TGlyphSource Source = TGlyphSource::None;
    int Row = 0;
    const char* Picture = nullptr;
    // Images side by side in the picture: 2 when the second is the disabled look; 0 leaves the button's own.
    int Images = 0;
};

constexpr TGlyph Sheet1(int row) { return {TGlyphSource::Sheet1, row, nullptr, 0}; }
constexpr TGlyph Sheet2(int row) { return {TGlyphSource::Sheet2, row, nullptr, 0}; }
constexpr TGlyph Sheet3(int row) { return {TGlyphSource::Sheet3, row, nullptr, 0}; }
constexpr TGlyph Sheet4(int row) { return {TGlyphSource::Sheet4, row, nullptr, 0}; }
constexpr TGlyph Picture(const char* name, int images = 0) { return {TGlyphSource::Picture, 0, name, images}; }

// What a control looks like beyond its place; a field left empty keeps what the control is made with. A look
// is declared once per window, by its setters, and shared by the rows that look alike:
//     const TControlLook Link = TControlLook().SetFont("Arial", -13).SetFontColour(clNavy).SetCursor(crHandPoint);
struct TControlLook {
    // The window's own font first (Font->Assign), then the single font fields.
    bool FormFont = false;
    const char* FontName = nullptr;
    std::optional<int> FontHeight;
    std::optional<TFontStyles> FontStyle;
    std::optional<TColor> FontColour;
    std::optional<TColor> Colour;
    std::optional<bool> Visible;
    std::optional<bool> Enabled;
    std::optional<TCursor> Cursor;
    // Labels and images.
    std::optional<bool> AutoSize;
    std::optional<bool> Transparent;
    // Labels.
    std::optional<bool> WordWrap;
    std::optional<TAlignment> Alignment;
    // Sized to its caption as soon as it is made, in its alignment.
    bool Fit = false;
    // Sized to its caption as made while still left-aligned, then right-aligned: its right edge stays there
    // whatever caption it shows later.
    bool RightEdgeAsMade = false;
    // Buttons are flat unless the look says otherwise.
    std::optional<bool> Flat;
    // Images.
    std::optional<bool> Stretch;
    // Bevels.
    std::optional<TBevelShape> Shape;
    // Shapes: a frame of this colour with a clear inside.
    std::optional<TColor> Pen;
    // Edits: no border of their own, and the longest text in bytes; lists: the rows a drop-down shows.
    bool Borderless = false;
    std::optional<int> MaxLength;
    std::optional<int> DropDownCount;

    TControlLook& SetFormFont() { return FormFont = true, *this; }
    TControlLook& SetFont(const char* name, int height) { return FontName = name, FontHeight = height, *this; }
    TControlLook& SetFontName(const char* name) { return FontName = name, *this; }
    TControlLook& SetFontStyle(TFontStyles style) { return FontStyle = style, *this; }
    TControlLook& SetFontColour(TColor colour) { return FontColour = colour, *this; }
    TControlLook& SetColour(TColor colour) { return Colour = colour, *this; }
    TControlLook& SetVisible(bool visible) { return Visible = visible, *this; }
    TControlLook& SetEnabled(bool enabled) { return Enabled = enabled, *this; }
    TControlLook& SetCursor(TCursor cursor) { return Cursor = cursor, *this; }
    TControlLook& SetAutoSize(bool autoSize) { return AutoSize = autoSize, *this; }
    TControlLook& SetTransparent(bool transparent) { return Transparent = transparent, *this; }
    TControlLook& SetWordWrap(bool wrap) { return WordWrap = wrap, *this; }
    TControlLook& SetAlignment(TAlignment alignment) { return Alignment = alignment, *this; }
    TControlLook& SetFit() { return Fit = true, *this; }
    TControlLook& SetRightEdgeAsMade() { return RightEdgeAsMade = true, *this; }
    TControlLook& SetFlat(bool flat) { return Flat = flat, *this; }
    TControlLook& SetStretch(bool stretch) { return Stretch = stretch, *this; }
    TControlLook& SetShape(TBevelShape shape) { return Shape = shape, *this; }
    TControlLook& SetPen(TColor colour) { return Pen = colour, *this; }
    TControlLook& SetBorderless() { return Borderless = true, *this; }
    TControlLook& SetMaxLength(int length) { return MaxLength = length, *this; }
    TControlLook& SetDropDownCount(int rows) { return DropDownCount = rows, *this; }
};

template <class F>
using TControlSlot = std::variant<TSpeedButton * F::*, TLabel * F::*, TImage * F::*, TBevel * F::*, TShape * F::*,
                                  TCheckBox * F::*, TEdit * F::*, TComboBox * F::*, TTrackBar * F::*>;

// One control of window F. The handler is the control's click (for edits, lists and bars: its change); the
// caption is an edit's first text.
template <class F> struct TControlRow {
    TControlSlot<F> Control;
    const char* Name;
    int Left, Top, Width, Height;
    TGlyph Glyph = {};
    const char* Hint = nullptr;
    void (F::*Handler)(TObject*) = nullptr;
    const char* Caption = nullptr;
    const TControlLook* Look = nullptr;
};

namespace FormTable {

template <class C> void ApplyLook(C* c, const TControlLook& look, const TFont* formFont) {
    if (look.FormFont && formFont) c->Font->Assign(*formFont);
    if (look.FontName) c->Font->Name = look.FontName;
    if (look.FontHeight) c->Font->SetHeight(*look.FontHeight);
    if (look.FontStyle) c->Font->Style = *look.FontStyle;
    if (look.FontColour) c->Font->Color = *look.FontColour;
    if (look.Colour) c->Color = *look.Colour;
    if (look.Visible) c->Visible = *look.Visible;
    if (look.Enabled) c->Enabled = *look.Enabled;
    if (look.Cursor) c->Cursor = *look.Cursor;
    if constexpr (std::is_same_v<C, TLabel> || std::is_same_v<C, TImage>) {
        if (look.AutoSize) c->AutoSize = *look.AutoSize;
        if (look.Transparent) c->Transparent = *look.Transparent;
    }
    if constexpr (std::is_same_v<C, TLabel>) {
        if (look.WordWrap) c->WordWrap = *look.WordWrap;
        if (look.Alignment) c->Alignment = *look.Alignment;
    }
    if constexpr (std::is_same_v<C, TSpeedButton>)
        if (look.Flat) c->Flat = *look.Flat;
    if constexpr (std::is_same_v<C, TImage>)
        if (look.Stretch) c->Stretch = *look.Stretch;
    if constexpr (std::is_same_v<C, TBevel>)
        if (look.Shape) c->Shape = *look.Shape;
    if constexpr (std::is_same_v<C, TShape>)
        if (look.Pen) {
            c->Pen.Color = *look.Pen;
            c->Brush.Style = bsClear;
        }
    if constexpr (std::is_same_v<C, TEdit>) {
        if (look.Borderless) c->BorderStyle = bsNone;
        if (look.MaxLength) c->MaxLength = *look.MaxLength;
    }
    if constexpr (std::is_same_v<C, TComboBox>)
        if (look.DropDownCount) c->DropDownCount = *look.DropDownCount;
}

template <class F> const TFont* FontOf(F* form) {
    if constexpr (std::is_base_of_v<TControl, F>)
        return form->Font.get();
    else
        return nullptr;
}

} // namespace FormTable

// Makes the rows' controls in table order, which is their z-order and their tab order, each owned by the
// window and put into it, and fills in the members.
template <class F, size_t N> void MakeControls(F* form, const TControlRow<F> (&rows)[N]) {
    for (const TControlRow<F>& row : rows) {
        std::visit(
            [&](auto member) {
                using C = std::remove_pointer_t<std::remove_reference_t<decltype(form->*member)>>;
                auto* c = new C(form);
                form->*member = c;
                c->Name = row.Name;
                if constexpr (std::is_same_v<C, TSpeedButton>) c->Flat = true;
                if (row.Look) FormTable::ApplyLook(c, *row.Look, FormTable::FontOf(form));
                c->SetBounds(row.Left, row.Top, row.Width, row.Height);
                if constexpr (std::is_same_v<C, TEdit>) {
                    if (row.Caption) c->Text = row.Caption;
                } else if (row.Caption) {
                    c->Caption = row.Caption;
                }
                if constexpr (std::is_same_v<C, TLabel>)
                    if (row.Look && (row.Look->Fit || row.Look->RightEdgeAsMade)) {
                        if (row.Look->RightEdgeAsMade) c->AutoSize = true;
                        c->AdjustBounds();
                        if (row.Look->RightEdgeAsMade) c->Alignment = taRightJustify;
                    }
                if (row.Hint) c->Hint = row.Hint;
                if (row.Handler) {
                    auto handler = row.Handler;
                    TNotifyEvent event = [form, handler](TObject* s) { (form->*handler)(s); };
                    if constexpr (std::is_same_v<C, TEdit> || std::is_same_v<C, TComboBox> ||
                                  std::is_same_v<C, TTrackBar>)
                        c->OnChange = event;
                    else
                        c->OnClick = event;
                }
            },
            row.Control);
    }
}

// Gives the rows' buttons their glyphs (and the sheet rows their hint and Tag), in table order. A window calls
// it at its skin step, once the program folder is known.
template <class F, size_t N> void SkinControls(F* form, const TControlRow<F> (&rows)[N]) {
    for (const TControlRow<F>& row : rows) {
        if (row.Glyph.Source == TGlyphSource::None) continue;
        TSpeedButton* F::*const* slot = std::get_if<TSpeedButton * F::*>(&row.Control);
        if (slot == nullptr) continue;
        TSpeedButton* button = form->*(*slot);
        const AnsiString hint = row.Hint ? row.Hint : "";
        switch (row.Glyph.Source) {
        case TGlyphSource::Sheet1: SetupButton(button, row.Glyph.Row, hint); break;
        case TGlyphSource::Sheet2: SetupButton2(button, row.Glyph.Row, hint); break;
        case TGlyphSource::Sheet3: SetupButton3(button, row.Glyph.Row, hint); break;
        case TGlyphSource::Sheet4: SetupButton4(button, row.Glyph.Row, hint); break;
        case TGlyphSource::Picture:
            LoadImage(button->Glyph(), row.Glyph.Picture);
            if (row.Glyph.Images > 0) button->NumGlyphs = row.Glyph.Images;
            break;
        case TGlyphSource::None: break;
        }
    }
}
