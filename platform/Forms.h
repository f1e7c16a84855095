// The window framework: forms and frames, components with owners and names, controls
// with parents, bounds and events, top-level forms with their own windows, modal loops, timers, hints, cursors,
// mouse capture, keys and drag and drop, and the Application, Screen and Mouse objects that run them.
// Everything runs on one thread; a back end (real SDL windows or headless bitmaps) feeds the same events in.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Graphics.h"
#include "platform/core/System.h"

class TBackend;
class TObject;
class TControl;
class TDragObject;
class TForm;
class TFrame;
class TTimer;

using WORD = uint16_t;

// The system colours the plain windows use.
constexpr TColor clBtnFace = 0xF0F0F0;
constexpr TColor clWindow = 0xFFFFFF;
constexpr TColor clWindowText = 0x000000;
constexpr TColor clHighlight = 0xD77800;
constexpr TColor clHighlightText = 0xFFFFFF;
constexpr TColor clBtnShadow = 0xA0A0A0;
constexpr TColor clBtnHighlight = 0xFFFFFF;
constexpr TColor clGrayText = 0x6D6D6D;
constexpr TColor clInfoBk = 0xE1FFFF;

// ---- Enumerations and constants of the framework ----

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A set of shift-state flags, as mouse and key events receive it.
using TShiftState = uint32_t;
const TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsDialog, bsToolWindow };
enum TPosition { poDesigned, poScreenCenter };

using TModalResult = int;
const TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7;

// Cursor numbers: 0 and the negative ones are built in; the program puts its own at 1 and above.
using TCursor = int;
const TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNS = -7, crSizeWE = -9,
              crHourGlass = -11, crDrag = -12, crNoDrop = -13, crNo = -18, crHandPoint = -21;

// Virtual key codes.
const WORD VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_ESCAPE = 27,
           VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38,
           VK_RIGHT = 39, VK_DOWN = 40, VK_DELETE = 46, VK_F1 = 112, VK_F2 = 113, VK_F3 = 114, VK_F4 = 115, VK_F5 = 116,
           VK_F6 = 117, VK_F7 = 118, VK_F8 = 119, VK_F9 = 120, VK_F10 = 121, VK_F11 = 122, VK_F12 = 123;

// ---- Events ----
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

// ---- Objects and components ----

class TObject {
public:
    virtual ~TObject() = default;
};

// A component belongs to its owner, which deletes it; its Name is unique among its owner's components.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    AnsiString Name;
    int Tag = 0;

    TComponent* Owner() const { return owner; }
    const std::vector<TComponent*>& Components() const { return components; }
    // The owned component of that name, searched through the owned components' own components too.
    TComponent* FindComponent(const AnsiString& name) const;

private:
    TComponent* owner;
    std::vector<TComponent*> components;
};

// The object that travels with a drag; a program derives its own and hands it over in OnStartDrag.
class TDragObject : public TObject {
public:
    // The cursor shown while the mouse is over a target that accepts (or refuses) the drop.
    virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
    virtual void Finished(TObject* Target, int X, int Y, bool Accepted);
};

// The drag object made when a control starts a drag and supplies none of its own.
class TDragControlObject : public TDragObject {
public:
    explicit TDragControlObject(TControl* control) : Control(control) {}
    TControl* Control;
};

// Vertical scrolling of a frame; Position moves the frame's children up by that many pixels.
class TControlScrollBar {
public:
    explicit TControlScrollBar(TFrame* frame) : frame(frame) {}
    int Position() const { return position; }
    void SetPosition(int value);
    // The scrolled extent; follows the children while Range was never set.
    int Range() const;
    void SetRange(int value);
    bool Visible = true;
    int Increment = 8;
    // The largest position: the last page shows.
    int MaxPosition() const;
    bool IsShown() const;

private:
    TFrame* frame;
    int position = 0;
    int range = -1;
};

// ---- Painting only what changed ----

// What a picture is made of, boiled down to one number: a control (or a place on a form) whose key is the same
// as at the last paint looks as it did then.
class TPaintKey {
public:
    void Add(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0x100000001B3ull;
    }
    void Add(const AnsiString& s);
    void Add(const TRect& r);
    void Add(const TFont& f);
    // The bitmap itself and its generation: drawing on it changes the key.
    void Add(const TBitmap* b);
    uint64_t Value() const { return h; }

private:
    uint64_t h = 0xCBF29CE484222325ull;
};

// A place where a form's own OnPaint draws something that changes, with the key of what it draws there.
struct TPaintArea {
    TRect Bounds;
    uint64_t Key = 0;
};

inline TPaintArea PaintArea(const TRect& bounds, const TPaintKey& key) { return TPaintArea{bounds, key.Value()}; }

// Where a text drawn at (x, y) in the canvas's font lands, with a few pixels to spare for the glyphs that reach
// past their advance; nothing for an empty text.
TRect TextPaintBounds(TCanvas* measure, int x, int y, const AnsiString& text);

// ---- Controls ----

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    AnsiString Caption;
    AnsiString Hint;
    bool ShowHint = true;
    TCursor Cursor = crDefault;
    TColor Color = clBtnFace;
    // Takes the parent's colour when put into it (labels, check boxes, frames and the like).
    bool ParentColor = false;
    std::unique_ptr<TFont> Font;

    TNotifyEvent OnClick, OnDblClick;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;
    // Keys reach a focused control, and a form (first, with KeyPreview, or when nothing has the focus).
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;

    TControl* Parent() const { return parent; }
    // Puts the control into a container (form or frame); the last one put in lies on top.
    void SetParent(TControl* AParent);
    const std::vector<TControl*>& Controls() const { return children; }

    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void Show() {
        Visible = true;
        Invalidate();
    }
    void Hide() {
        Visible = false;
        Invalidate();
    }
    // Visible and every parent visible.
    bool IsShowing() const;
    bool IsEnabled() const;
    // Asks for the control's form to be painted again from the next loop round.
    void Invalidate();
    void Repaint() { Invalidate(); }
    void Refresh() { Invalidate(); }
    TForm* GetParentForm() const;
    // Position of the control's top left in its form's client area.
    TPoint FormOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    TRect BoundsRect() const { return Rect(Left, Top, Left + Width, Top + Height); }
    int ClientWidth() const { return Width; }
    int ClientHeight() const { return Height; }
    virtual TRect ClientRect() const { return Rect(0, 0, Width, Height); }

    // Focus: the control that gets the keys of its form.
    virtual bool CanFocus() const { return false; }
    void SetFocus();
    bool Focused() const;

    // Drag and drop: starts a drag from this control at once, or once the mouse has moved Threshold pixels
    // with the button held (-1: the default threshold).
    void BeginDrag(bool Immediate, int Threshold = -1);
    bool Dragging() const;
    void EndDrag(bool Drop);

    // ---- Hooks for the controls' own behaviour; each calls the matching event ----
    virtual void Paint(TCanvas* canvas, int x, int y);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    virtual bool MouseWheel(int delta, int x, int y);
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // Each calls its event first; a key the event clears goes no further.
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(char& key);
    // A typed text (GBK), after the form has seen its single-byte characters.
    virtual void TypeText(const AnsiString&) {}
    virtual void FocusChanged(bool) {}
    // The deepest visible child under a point given in this control's coordinates; null when none.
    virtual TControl* ChildAt(int x, int y, bool enabledOnly);
    // True for the controls that paint their children themselves in a scrolled, clipped area.
    virtual bool ClipsChildren() const { return false; }
    // True when its painting sets every pixel of its bounds, whatever lay below: what is painted under it never
    // shows.
    virtual bool PaintsOpaque() const { return false; }
    // The parts of a rectangle, in this control's coordinates, that no visible child painting opaquely covers:
    // where what this control paints under its children can show.
    std::vector<TRect> UncoveredParts(const TRect& r) const;
    // Adds to the key everything the control's own picture is drawn from: a control that draws from more than
    // its place, caption, colours and font adds the rest. Its children have keys of their own.
    virtual void AddPaintKey(TPaintKey& key) const;
    // Settles what painting would settle in the control's place (an auto-sized label's bounds), before its
    // form works out what changed.
    virtual void PreparePaint() {}

protected:
    void PaintChildren(TCanvas* canvas, int x, int y);
    void UseParentColor() {
        ParentColor = true;
        if (parent) Color = parent->Color;
    }

private:
    TControl* parent = nullptr;
    std::vector<TControl*> children;
    // The control as its form last painted it: its key, where it showed in the form, and whether it showed.
    uint64_t paintedKey = 0;
    TRect paintedRect;
    bool paintedShowing = false;
    friend class TFrame;
    friend class TForm;
};

// A child container with its own children and events; the game's panels derive from it.
class TFrame : public TControl {
public:
    explicit TFrame(TComponent* AOwner);
    std::unique_ptr<TControlScrollBar> VertScrollBar;

    void Paint(TCanvas* canvas, int x, int y) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool MouseWheel(int delta, int x, int y) override;
    TControl* ChildAt(int x, int y, bool enabledOnly) override;
    bool ClipsChildren() const override { return true; }
    // A frame fills its place with its colour, or its scrolled picture does, before its children paint.
    bool PaintsOpaque() const override { return Width > 0 && Height > 0; }
    void AddPaintKey(TPaintKey& key) const override;
    TRect ClientRect() const override;
    // The scroll bar's place in the frame, and its thumb; empty while no bar shows.
    TRect ScrollBarRect() const;
    TRect ThumbRect() const;

private:
    bool draggingThumb = false;
    int thumbGrab = 0;
    void PaintInPlace(TCanvas* canvas, int x, int y);
    // What the children of a frame with a scroll bar paint into, kept from one paint to the next so a repaint allocates
    // nothing.
    std::unique_ptr<TBitmap> picture;
};

// A top-level window of its own on the desktop.
class TForm : public TControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    TFormBorderStyle BorderStyle = bsNone;
    TPosition Position = poDesigned;
    bool KeyPreview = false;
    TModalResult ModalResult = mrNone;
    // The background brush: a clear one keeps the form from erasing its background before OnPaint.
    TBrush Brush;
    // A borderless pop-up (menu, drop-down list) that closes when the mouse is pressed outside it.
    bool IsPopup = false;

    TNotifyEvent OnCreate, OnShow, OnHide, OnDestroy, OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // The form's own surface: what OnPaint draws on, then its controls in z-order.
    TCanvas* Canvas();
    TBitmap* Surface() { return surface.get(); }

    void SetClientSize(int w, int h) { SetBounds(Left, Top, w, h); }
    void Show();
    void Hide();
    // Closing: a modal form ends its loop with mrCancel; another asks OnCloseQuery,
    // then OnClose, whose action hides it (caHide), minimises it, keeps it (caNone) or deletes it from the
    // next loop round (caFree); closing the main form ends the run.
    void Close();
    bool CloseQuery();
    TModalResult ShowModal();
    bool Modal() const { return modal; }
    void BringToFront();
    void CenterOnScreen();
    void Minimize();
    TControl* ActiveControl() const { return active; }
    void SetActiveControl(TControl* control);

    // A form whose OnPaint draws from state of its own lists here each place it draws something that changes,
    // with a key of what it draws there (its background being one of them). Such a form is painted only where
    // something changed since its last paint; a form without the list is painted whole whenever asked.
    std::function<void(std::vector<TPaintArea>& areas)> OnPaintAreas;

    // Paints the whole form into its surface now.
    void PaintSurface();
    // Paints what changed since the last paint into the surface (the whole form when it cannot tell) and hands
    // back the places it painted, in form coordinates.
    void PaintChanges(std::vector<TRect>& painted);
    // Asks for the whole form to be painted again.
    void InvalidateWhole() {
        dirty = true;
        wholeDamage = true;
    }
    // Asks for the whole form to be shown again (its window lost its picture): its surface still holds it, so
    // only what changed is painted, and then all of it is shown.
    void ShowWholeAgain() {
        dirty = true;
        showWhole = true;
    }
    bool NeedsPaint() const { return dirty; }
    // How often the form was painted into its surface, for those who count the paints an action costs.
    int PaintSurfaceCount() const { return surfacePaints; }

    TRect ClientRect() const override { return Rect(0, 0, Width, Height); }

private:
    friend class TApplication;
    friend class TControl;
    std::unique_ptr<TBitmap> surface;
    bool dirty = true;
    // The places asked to be painted again, besides what the form finds changed; all of it when wholeDamage.
    std::vector<TRect> damage;
    bool wholeDamage = true;
    bool showWhole = false;
    std::vector<TPaintArea> paintedAreas;
    TRect paintedTooltip;
    AnsiString paintedTooltipText;
    void Damage(const TRect& r);
    void PaintWhole();
    // Paints the form held to the rectangle; null: unclipped.
    void PaintRegion(const TRect* r);
    // Compares every control and area with its last paint, adding the places that changed, and remembers them.
    void FindChanges(std::vector<TRect>& changed);
    TRect TooltipRect();
    bool modal = false;
    bool created = false;
    bool shownOnce = false;
    TControl* active = nullptr;
    bool windowShown = false;
    bool painting = false;
    int surfacePaints = 0;
    void DoShow();
};

// A dialog owned for the length of a scope: made from the arguments (its owner first), set up, shown and read
// through ->, and freed when the scope ends however it ends, an exception thrown while it is shown included.
//     ModalDialog<TfrmLocation> dialog(this);
//     dialog->SetMode(LocationSwitch, nullptr);
//     dialog->ShowModal();
//     if (!dialog->Cancelled) ...
// A program-wide pointer that other code reads while the dialog exists (frmDebts and its like) is named first,
// `ModalDialog<TfrmDebts> sheet(&frmDebts, this)`: it points at the dialog once made and is cleared when the
// dialog is freed.
template <class T> class ModalDialog {
public:
    template <class... A> explicit ModalDialog(A&&... args) : form(std::make_unique<T>(std::forward<A>(args)...)) {}
    template <class... A>
    explicit ModalDialog(T** shownAs, A&&... args)
        : form(std::make_unique<T>(std::forward<A>(args)...)), shownAs(shownAs) {
        *shownAs = form.get();
    }
    ~ModalDialog() { Free(); }
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    T* operator->() const { return form.get(); }
    T* Get() const { return form.get(); }
    // Frees the dialog before the end of the scope, for a caller whose next steps must not find it.
    void Free() {
        if (!form) return;
        const bool shown = shownAs != nullptr && *shownAs == form.get();
        form.reset();
        if (shown) *shownAs = nullptr;
    }

private:
    std::unique_ptr<T> form;
    T** shownAs = nullptr;
};

// A timer fired from the loop while Enabled and Interval > 0.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    void SetEnabled(bool value);
    bool Enabled() const { return enabled; }
    void SetInterval(unsigned value);
    unsigned Interval() const { return interval; }
    TNotifyEvent OnTimer;

private:
    friend class TApplication;
    bool enabled = true;
    unsigned interval = 1000;
    uint32_t due = 0;
};

// ---- Cursors ----

// A cursor picture with its hot spot (RGBA pixels, top row first).
struct TCursorImage {
    int Width = 0, Height = 0, HotX = 0, HotY = 0;
    std::vector<uint32_t> Pixels; // 0xAARRGGBB
};
using HCURSOR = TCursorImage*;

// Reads a Windows .cur file (its largest image) with its hot spot; null for a missing or bad file.
HCURSOR LoadCursorFromFile(const AnsiString& path);
// The same from bytes in memory.
HCURSOR LoadCursorFromBytes(const std::string& bytes);
// Reads the picture and hot spot of cursor file bytes without keeping them; false for a bad file. A picture
// is at most MaxCursorSide pixels each way, whether a bitmap or a PNG.
bool ReadCursor(const std::string& bytes, TCursorImage& out);
constexpr int MaxCursorSide = 256;

// ---- Application, Screen and Mouse: their own unit, which every caller of the forms gets from here ----

#include "platform/Application.h"
