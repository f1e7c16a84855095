/*
 * Holds the control tree of the program's windows: ownership, layout, scrolling, mouse hits,
 * focus, closing and timers, and the painting of each form into a bitmap of its own. Components
 * are deleted by their owner, while controls also hang under a parent, and coordinates are
 * relative to that parent. Invalidate marks a form dirty, and PaintChanges later gathers the noted
 * damage, lets FindChanges compare each control's paint key with the last one, merges the places
 * and paints them through PaintRegion. A form without OnPaintAreas is painted whole each time. The
 * global Application must exist before a form or timer is made, since their constructors report to
 * it.
 */
#include "platform/Forms.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/Fonts.h"

namespace {

// The width is widened to 64 bits before the multiplication, so a large rectangle cannot overflow
// int.
int64_t Area(const TRect& r) { return r.Empty() ? 0 : static_cast<int64_t>(r.Width()) * r.Height(); }

// Few enough rectangles to paint one by one: one that lies within another goes, two become one where that
// paints little more than both, and a list still long after that becomes the one rectangle around it. A click's
// handlers ask for the same few places many times over, so the places within others go first.
std::vector<TRect> Merged(const std::vector<TRect>& rects, const TRect& client) {
    // Everything is cut to the client area first, so places wholly outside the form drop out here,
    // and so do the empty rectangles FindChanges may add for a missing tooltip.
    std::vector<TRect> out;
    for (const TRect& r : rects) {
        TRect c = OverlapRect(r, client);
        if (!c.Empty()) out.push_back(c);
    }
    // At most eight rectangles are returned. Above 512 entries the pairwise tests below would cost
    // more than they save, so the list becomes one rectangle at once.
    const size_t most = 8;
    if (out.size() > 64 * most) {
        TRect all;
        for (const TRect& r : out) all = UnionRect(all, r);
        return {all};
    }
    auto within = [](const TRect& a, const TRect& b) {
        return a.Left >= b.Left && a.Top >= b.Top && a.Right <= b.Right && a.Bottom <= b.Bottom;
    };
    std::vector<TRect> kept;
    for (size_t i = 0; i < out.size(); ++i) {
        bool covered = false;
        // Of two equal rectangles the first stays.
        for (size_t j = 0; j < out.size() && !covered; ++j)
            covered = j != i && within(out[i], out[j]) && (out[i] != out[j] || j < i);
        if (!covered) kept.push_back(out[i]);
    }
    out.swap(kept);
    // Each merge ends both loops and starts the search again, because the grown rectangle may now
    // suit one that was refused before. Every merge shortens the list by one, so this ends.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < out.size() && !again; ++i)
            for (size_t j = i + 1; j < out.size() && !again; ++j) {
                TRect u = UnionRect(out[i], out[j]);
                // Two rectangles join when their union is at most a quarter larger than the sum of
                // their areas. Two 10x10 squares side by side give 200*4 against 200*5 and join;
                // with a gap of 10 between them the union is 300, and 1200 against 1000 keeps them
                // apart.
                if (Area(u) * 4 > (Area(out[i]) + Area(out[j])) * 5) continue;
                out[i] = u;
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                again = true;
            }
    }
    if (out.size() > most) {
        TRect all;
        for (const TRect& r : out) all = UnionRect(all, r);
        return {all};
    }
    return out;
}

// Where a control shows in its form: its bounds, cut to every frame around it.
TRect ShownRect(const TControl* c) {
    TPoint o = c->FormOrigin();
    TRect r = Bounds(o.x, o.y, c->Width, c->Height);
    // The walk stops short of the topmost control, the form itself; Merged does the cut to the
    // form's client area.
    for (const TControl* p = c->Parent(); p && p->Parent(); p = p->Parent())
        if (p->ClipsChildren()) {
            TPoint po = p->FormOrigin();
            r = OverlapRect(r, Bounds(po.x, po.y, p->Width, p->Height));
        }
    return r;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Paint keys

void TPaintKey::Add(const AnsiString& s) {
    // An FNV-1a hash folds the text into 64 bits, and the length goes in beside it, so a collision
    // needs two texts of the same length.
    uint64_t v = 0xCBF29CE484222325ull;
    for (unsigned char ch : s) v = (v ^ ch) * 0x100000001B3ull;
    Add(v);
    Add(static_cast<uint64_t>(s.size()));
}

void TPaintKey::Add(const TRect& r) {
    // The casts through uint32_t keep a negative coordinate in its own half: a Top of -1 fills the
    // low 32 bits and leaves Left's bits above it untouched.
    Add(static_cast<uint64_t>(static_cast<uint32_t>(r.Left)) << 32 | static_cast<uint32_t>(r.Top));
    Add(static_cast<uint64_t>(static_cast<uint32_t>(r.Right)) << 32 | static_cast<uint32_t>(r.Bottom));
}

void TPaintKey::Add(const TFont& f) {
    Add(f.Name);
    Add(static_cast<uint64_t>(f.Color) << 32 | f.Style);
    Add(static_cast<uint64_t>(static_cast<uint32_t>(f.Height())));
}

void TPaintKey::Add(const TBitmap* b) {
    // The address alone would miss a bitmap redrawn in place, so its generation number goes in
    // too. A null bitmap adds just the zero address.
    Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(b)));
    if (b) Add(b->Generation());
}

// The measured text box with a margin of 3 pixels at the sides and 2 above and below. Text 50 wide
// and 12 high at (10, 20) gives left 7, top 18, right 63, bottom 34.
TRect TextPaintBounds(TCanvas* measure, int x, int y, const AnsiString& text) {
    if (text.empty()) return TRect{};
    return Rect(x - 3, y - 2, x + measure->TextWidth(text) + 3, y + measure->TextHeight(text) + 2);
}

// ---------------------------------------------------------------------------------------------------------------
// Components

TComponent::TComponent(TComponent* AOwner) : owner(AOwner) {
    // Being on the owner's list means being deleted by the owner, so an owned component has to
    // live on the heap.
    if (owner) owner->components.push_back(this);
}

// Deletes the owned components, newest first. Each is taken off the list and loses its owner
// before the delete, so its destructor does not search the list being emptied; the list is read
// anew each round because one deletion may take further components with it.
TComponent::~TComponent() {
    while (!components.empty()) {
        TComponent* c = components.back();
        components.pop_back();
        c->owner = nullptr;
        delete c;
    }
    if (owner) {
        auto& list = owner->components;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// Looks through the direct components before going deeper, so a near match wins over a nested one,
// and among equals the first made wins. Null when nothing matches.
TComponent* TComponent::FindComponent(const AnsiString& name) const {
    for (TComponent* c : components)
        if (c->Name == name) return c;
    for (TComponent* c : components)
        if (TComponent* found = c->FindComponent(name)) return found;
    return nullptr;
}

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }

void TDragObject::Finished(TObject*, int, int, bool) {}

// ---------------------------------------------------------------------------------------------------------------
// Scrolling

int TControlScrollBar::Range() const {
    // A range set by SetRange wins; otherwise it is the lowest edge of the visible children. The
    // position is added back because scrolling has already moved their Top: a child made at 500,
    // 40 high, stands at 400 after scrolling by 100, and 400 + 40 + 100 gives 540 again.
    if (range >= 0) return range;
    int extent = 0;
    for (TControl* c : frame->Controls())
        if (c->Visible) extent = std::max(extent, c->Top + c->Height + position);
    return extent;
}

// A negative value is stored as 0, so this method cannot bring back the range computed from the
// children. Setting the position again pulls it inside the new limit.
void TControlScrollBar::SetRange(int value) {
    range = std::max(0, value);
    SetPosition(position);
}

int TControlScrollBar::MaxPosition() const { return std::max(0, Range() - frame->Height); }

bool TControlScrollBar::IsShown() const { return Visible && Range() > frame->Height; }

// Scrolling moves the children themselves, so Top is a child's place on view and not its place in
// the scrolled content. Going from 100 to 130 gives a delta of -30 and lifts each child by 30.
// Position and Top must change together, or a computed Range would drift; code that places a child
// in a scrolled frame has to allow for the position.
void TControlScrollBar::SetPosition(int value) {
    int limited = std::clamp(value, 0, MaxPosition());
    if (limited == position) return;
    int delta = position - limited;
    position = limited;
    for (TControl* c : frame->Controls()) c->Top += delta;
    frame->Invalidate();
}

// ---------------------------------------------------------------------------------------------------------------
// Controls

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), Font(std::make_unique<TFont>()) {
    // A control made by a form or frame sits in it; the caller may move it elsewhere.
    if (auto* container = dynamic_cast<TControl*>(AOwner))
        if (dynamic_cast<TForm*>(container) || dynamic_cast<TFrame*>(container)) SetParent(container);
}

// Each child's destructor takes it off this list through SetParent(nullptr), which is what ends
// the loop. It also leaves its owner's list, so the base destructor does not delete it a second
// time.
TControl::~TControl() {
    while (!children.empty()) delete children.back();
    SetParent(nullptr);
    if (Application) Application->ControlDestroyed(this);
}

// Moves the control to another parent, or to none with null. Ownership does not change: the owner
// still deletes it.
void TControl::SetParent(TControl* AParent) {
    if (parent == AParent) return;
    if (parent) {
        // The old place must be marked while the parent link still stands; after it is cut,
        // GetParentForm no longer reaches the old form.
        Invalidate();
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent = AParent;
    if (parent) {
        // The end of the list is the top of the stack: PaintChildren draws it last and ChildAt
        // asks it first. The parent's font is copied at this moment, so a later change to it does
        // not reach this control, and a font set before the move is lost.
        parent->children.push_back(this);
        *Font = *parent->Font;
        if (ParentColor) Color = parent->Color;
        Invalidate();
    }
}

// Marks just the new place. The old one needs no mark, since FindChanges still holds the rectangle
// last painted and adds it when the two differ.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Left = ALeft;
    Top = ATop;
    Width = AWidth;
    Height = AHeight;
    Invalidate();
}

bool TControl::IsShowing() const {
    for (const TControl* c = this; c; c = c->parent)
        if (!c->Visible) return false;
    return true;
}

bool TControl::IsEnabled() const {
    for (const TControl* c = this; c; c = c->parent)
        if (!c->Enabled) return false;
    return true;
}

// Climbs to the topmost control; null when that is not a form, as for a control without a parent.
TForm* TControl::GetParentForm() const {
    const TControl* c = this;
    while (c->parent) c = c->parent;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

// Requests made while the form paints or looks for changes are dropped; otherwise a control that
// sets its own state while painting would keep the form dirty for good. A form that invalidates
// itself marks no area, and only what its paint keys show as changed is then painted.
void TControl::Invalidate() {
    TForm* f = GetParentForm();
    if (!f || f->painting) return;
    f->dirty = true;
    // A form painted only where something changed finds its own changes; a control marks its place too.
    if (f->OnPaintAreas && f != this) f->Damage(ShownRect(this));
}

// Whatever alters a control's look has to go into its key, or a form with OnPaintAreas will miss
// the change. IsEnabled takes in the ancestors, so disabling a panel changes the keys of all
// controls inside it.
void TControl::AddPaintKey(TPaintKey& key) const {
    key.Add(BoundsRect());
    key.Add(static_cast<uint64_t>(IsEnabled()) << 32 | Color);
    key.Add(Caption);
    key.Add(*Font);
}

// Adds up the offsets below the topmost control and leaves out that control's own Left and Top,
// which are screen coordinates for a form. A button at (10, 5) in a panel at (100, 50) gives (110,
// 55).
TPoint TControl::FormOrigin() const {
    TPoint p = Point(0, 0);
    for (const TControl* c = this; c->parent; c = c->parent) {
        p.x += c->Left;
        p.y += c->Top;
    }
    return p;
}

TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = FormOrigin();
    TForm* f = GetParentForm();
    int fx = f ? f->Left : 0, fy = f ? f->Top : 0;
    return Point(p.x + o.x + fx, p.y + o.y + fy);
}

// The mapping is a plain shift, so subtracting the screen position of the control's own origin
// undoes ClientToScreen.
TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint zero = ClientToScreen(Point(0, 0));
    return Point(p.x - zero.x, p.y - zero.y);
}

void TControl::SetFocus() {
    if (TForm* f = GetParentForm()) f->SetActiveControl(this);
}

bool TControl::Focused() const {
    TForm* f = GetParentForm();
    return f && f->active == this;
}

void TControl::BeginDrag(bool Immediate, int Threshold) { Application->BeginDrag(this, Immediate, Threshold); }

// With a TDragControlObject only the control it carries answers true; with another kind of drag
// object every control does while the drag lasts.
bool TControl::Dragging() const {
    return Application->DragActive() && Application->DragObject() &&
           (dynamic_cast<TDragControlObject*>(Application->DragObject()) == nullptr ||
            static_cast<TDragControlObject*>(Application->DragObject())->Control == this);
}

void TControl::EndDrag(bool Drop) { Application->EndDrag(Drop); }

void TControl::Paint(TCanvas* canvas, int x, int y) { PaintChildren(canvas, x, y); }

// Draws from the bottom of the stack to the top. A control that does not clip its children is
// never passed by, since they may reach into the clip from outside its bounds.
void TControl::PaintChildren(TCanvas* canvas, int x, int y) {
    const bool clipped = canvas->Clipped();
    const TRect clip = canvas->ClipRect();
    for (size_t i = 0; i < children.size(); ++i) {
        TControl* c = children[i];
        if (!c->Visible) continue;
        // A frame paints nothing outside its bounds: one that lies outside a clipped paint is passed by.
        if (clipped && c->ClipsChildren() &&
            OverlapRect(clip, Bounds(x + c->Left, y + c->Top, c->Width, c->Height)).Empty())
            continue;
        c->Paint(canvas, x + c->Left, y + c->Top);
    }
}

// The parts of r, in this control's own coordinates, that no visible opaque direct child paints
// over. A result too large costs time, while one too small would leave stale pixels, so doubtful
// cases stay in.
std::vector<TRect> TControl::UncoveredParts(const TRect& r) const {
    std::vector<TRect> parts;
    if (!r.Empty()) parts.push_back(r);
    // Each cover cuts a part into at most four: the bands above and below it and the two beside it. Past a
    // handful of parts the rest is left whole, which only paints more than needed.
    const size_t mostParts = 16;
    for (const TControl* c : children) {
        if (!c->Visible || !c->PaintsOpaque()) continue;
        const TRect cover = Bounds(c->Left, c->Top, c->Width, c->Height);
        std::vector<TRect> cut;
        for (const TRect& p : parts) {
            const TRect o = OverlapRect(p, cover);
            // Cutting one part into four adds three to the count, hence the 3. The part is kept
            // whole once the limit could be passed.
            if (o.Empty() || parts.size() + cut.size() + 3 > mostParts) {
                cut.push_back(p);
                continue;
            }
            // The bands above and below take the part's full width and the side ones just the
            // height of the overlap, so none of them overlap. A part from (0, 0) to (100, 100)
            // with a cover from (20, 20) to (60, 60) leaves rows 0-20 and 60-100 in full, and
            // columns 0-20 and 60-100 of rows 20-60.
            const TRect bands[] = {Rect(p.Left, p.Top, p.Right, o.Top), Rect(p.Left, o.Bottom, p.Right, p.Bottom),
                                   Rect(p.Left, o.Top, o.Left, o.Bottom), Rect(o.Right, o.Top, p.Right, o.Bottom)};
            for (const TRect& b : bands)
                if (!b.Empty()) cut.push_back(b);
        }
        parts.swap(cut);
    }
    return parts;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

// False tells that the wheel was not used here.
bool TControl::MouseWheel(int, int, int) { return false; }

void TControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

// Finds the deepest child under a point, topmost first. Right and bottom edges are outside, so
// neighbours never both match. With enabledOnly a disabled child is passed over together with its
// contents, and the point falls to whatever lies behind it. A child reaching beyond its parent's
// bounds is not found there.
TControl* TControl::ChildAt(int x, int y, bool enabledOnly) {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible || (enabledOnly && !c->Enabled)) continue;
        if (x >= c->Left && y >= c->Top && x < c->Left + c->Width && y < c->Top + c->Height) {
            TControl* inner = c->ChildAt(x - c->Left, y - c->Top, enabledOnly);
            return inner ? inner : c;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Frames

TFrame::TFrame(TComponent* AOwner) : TControl(AOwner), VertScrollBar(std::make_unique<TControlScrollBar>(this)) {
    UseParentColor();
    Width = 320;
    Height = 240;
}

TRect TFrame::ClientRect() const {
    return Rect(0, 0, Width - (VertScrollBar->IsShown() ? ScrollBarRect().Right - ScrollBarRect().Left : 0), Height);
}

// The bar takes a quarter of the frame's width, between 1 and 16 pixels: 16 for a frame 320 wide,
// 10 for one 40 wide.
TRect TFrame::ScrollBarRect() const {
    if (!VertScrollBar->IsShown()) return TRect{};
    int w = std::min(16, std::max(1, Width / 4));
    return Rect(Width - w, 0, Width, Height);
}

// The thumb is to the frame as the frame is to the range, but at least 8 pixels high. With a
// height of 240 and a range of 960 it is 60 high; at position 360 of 720 its top lies at 180 * 360
// / 720 = 90.
TRect TFrame::ThumbRect() const {
    TRect bar = ScrollBarRect();
    int range = VertScrollBar->Range();
    if (bar.Right <= bar.Left || range <= 0) return TRect{};
    int h = std::max(8, Height * Height / range);
    int maxPos = VertScrollBar->MaxPosition();
    int top = maxPos > 0 ? (Height - h) * VertScrollBar->Position() / maxPos : 0;
    return Rect(bar.Left, top, bar.Right, top + h);
}

// Null over the bar makes the parent's ChildAt return the frame itself, so presses there reach
// TFrame::MouseDown even where a child lies beneath the bar.
TControl* TFrame::ChildAt(int x, int y, bool enabledOnly) {
    TRect bar = ScrollBarRect();
    if (x >= bar.Left && x < bar.Right && y >= bar.Top && y < bar.Bottom) return nullptr;
    return TControl::ChildAt(x, y, enabledOnly);
}

void TFrame::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TRect bar = ScrollBarRect();
    if (button == mbLeft && x >= bar.Left && x < bar.Right && y >= bar.Top && y < bar.Bottom) {
        TRect thumb = ThumbRect();
        if (y >= thumb.Top && y < thumb.Bottom) {
            draggingThumb = true;
            // Remembers where in the thumb the press fell, so the thumb does not jump to the mouse
            // on the first move.
            thumbGrab = y - thumb.Top;
        } else {
            // A press beside the thumb pages towards it.
            int page = std::max(1, Height - VertScrollBar->Increment);
            VertScrollBar->SetPosition(VertScrollBar->Position() + (y < thumb.Top ? -page : page));
        }
        return;
    }
    TControl::MouseDown(button, shift, x, y);
}

void TFrame::MouseMove(TShiftState shift, int x, int y) {
    if (draggingThumb) {
        TRect thumb = ThumbRect();
        int travel = Height - (thumb.Bottom - thumb.Top);
        // Reverses ThumbRect: with 180 pixels of travel and a largest position of 720, a thumb top
        // of 45 gives 180. A mouse beyond the bar's ends gives values out of range, which
        // SetPosition limits.
        if (travel > 0) VertScrollBar->SetPosition((y - thumbGrab) * VertScrollBar->MaxPosition() / travel);
        return;
    }
    TControl::MouseMove(shift, x, y);
}

// The release of any button ends a thumb drag, and OnMouseUp is not called for it.
void TFrame::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (draggingThumb) {
        draggingThumb = false;
        return;
    }
    TControl::MouseUp(button, shift, x, y);
}

void TFrame::Paint(TCanvas* canvas, int x, int y) {
    if (Width <= 0 || Height <= 0) return;
    if (ScrollBarRect().Width() <= 0) {
        PaintInPlace(canvas, x, y);
        return;
    }
    // Children paint into a picture of the frame's size, which keeps scrolled-out parts inside the frame.
    if (!picture) picture = std::make_unique<TBitmap>();
    picture->SetSize(Width, Height);
    picture->SetPixelFormat(pfDevice);
    picture->SetTransparent(false);
    TCanvas* c = picture->Canvas();
    // A paint held to part of the window paints that part of the picture; the rest of it is not shown.
    if (canvas->Clipped()) {
        // The clip is in the coordinates of the canvas, where the frame lies at (x, y); the
        // picture starts at (0, 0), so it is shifted back.
        TRect outer = canvas->ClipRect();
        c->SetClip(OverlapRect(Rect(outer.Left - x, outer.Top - y, outer.Right - x, outer.Bottom - y),
                               Rect(0, 0, Width, Height)));
    } else {
        c->ClearClip();
    }
    // Every paint starts from a fresh canvas, whatever the last one left in it.
    c->Pen = TPen();
    c->Brush = TBrush();
    c->PenPos = TPoint();
    c->Brush.Style = bsSolid;
    c->Brush.Color = Color;
    c->FillRect(Rect(0, 0, Width, Height));
    c->Font = *Font;
    PaintChildren(c, 0, 0);
    // The bar is painted after the children, which may reach underneath it.
    TRect bar = ScrollBarRect();
    if (bar.Width() > 0) {
        c->Brush.Color = Color;
        c->FillRect(bar);
        TRect thumb = ThumbRect();
        // The thumb is the frame's colour at three quarters of its brightness: a channel of 200
        // becomes 150.
        c->Brush.Color = RGB(GetRValue(Color) * 3 / 4, GetGValue(Color) * 3 / 4, GetBValue(Color) * 3 / 4);
        c->FillRect(Rect(thumb.Left + 2, thumb.Top + 1, thumb.Right - 2, thumb.Bottom - 1));
    }
    canvas->Draw(x, y, picture.get());
}

void TFrame::PaintInPlace(TCanvas* canvas, int x, int y) {
    // Without a scroll bar the children paint straight onto the canvas, held to the frame's bounds, from the fresh
    // state a picture of the frame's own would give them: the pixels are those the picture would carry over.
    const TRect frame = Bounds(x, y, Width, Height);
    // Clip, drawing tools and bitmap settings are all read before anything is changed, to be put
    // back at the end. Whether a clip was set is kept apart from its rectangle, so that an
    // unclipped canvas ends up unclipped again.
    const bool wasClipped = canvas->Clipped();
    const TRect outer = canvas->ClipRect();
    const TRect inside = OverlapRect(outer, frame);
    if (inside.Empty()) return;
    const TPen pen = canvas->Pen;
    const TBrush brush = canvas->Brush;
    const TFont font = canvas->Font;
    const TPoint penPos = canvas->PenPos;
    TBitmap* target = canvas->Bitmap();
    const TPixelFormat format = target->PixelFormat();
    const bool transparent = target->Transparent();
    canvas->SetClip(inside);
    canvas->Pen = TPen();
    canvas->Brush = TBrush();
    // The pen starts at the frame's corner, which matches (0, 0) in a picture of its own.
    canvas->PenPos = Point(x, y);
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = Color;
    // A child that paints the whole frame over leaves nothing of the frame's colour to show.
    bool covered = false;
    // Looks for one child that covers the frame alone. Several that cover it together do not
    // count, which costs one needless fill and changes no pixel.
    for (const TControl* k : Controls())
        covered = covered || (k->Visible && k->Left <= 0 && k->Top <= 0 && k->Left + k->Width >= Width &&
                              k->Top + k->Height >= Height && k->PaintsOpaque());
    if (!covered) canvas->FillRect(frame);
    canvas->Font = *Font;
    PaintChildren(canvas, x, y);
    // Whatever the children set on the canvas or its bitmap goes no further than the frame's own paint.
    target->SetPixelFormat(format);
    target->SetTransparent(transparent);
    canvas->Pen = pen;
    canvas->Brush = brush;
    canvas->Font = font;
    canvas->PenPos = penPos;
    if (wasClipped)
        canvas->SetClip(outer);
    else
        canvas->ClearClip();
}

void TFrame::AddPaintKey(TPaintKey& key) const {
    TControl::AddPaintKey(key);
    const TControlScrollBar& bar = *VertScrollBar;
    // The rectangle here is no place, just a way to add three numbers: a change of scroll position
    // or range must repaint the bar.
    key.Add(Rect(bar.IsShown(), bar.Position(), bar.Range(), 0));
}

bool TFrame::MouseWheel(int delta, int, int) {
    if (!VertScrollBar->IsShown()) return false;
    // One wheel step moves three increments, and a positive delta scrolls towards the top: with an
    // increment of 8, a delta of 1 takes 24 off the position.
    VertScrollBar->SetPosition(VertScrollBar->Position() - delta * 3 * VertScrollBar->Increment);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Forms

TForm::TForm(TComponent* AOwner) : TControl(AOwner) {
    // The TControl constructor puts a control inside an owner that is a form or frame. A form
    // stands alone, so that link is undone while the ownership stays.
    SetParent(nullptr);
    Visible = false;
    ShowHint = false;
    Width = 320;
    Height = 240;
    Application->FormCreated(this);
}

TForm::~TForm() {
    // The handler runs first, while all the controls still exist.
    if (OnDestroy) OnDestroy(this);
    // The controls go first, while the form can still forget them.
    while (!Controls().empty()) delete Controls().back();
    Application->FormDestroyed(this);
}

// Makes the form's bitmap on first use and fits it to the form's size. After a resize the earlier
// pixels cannot be built upon, so the next paint must be a whole one.
TCanvas* TForm::Canvas() {
    if (!surface) surface = std::make_unique<TBitmap>();
    if (surface->Width() != Width || surface->Height() != Height) {
        surface->SetSize(std::max(0, Width), std::max(0, Height));
        wholeDamage = true;
    }
    return surface->Canvas();
}

void TForm::Damage(const TRect& r) {
    // With a whole paint already due, single places add nothing.
    if (r.Empty() || wholeDamage) return;
    // Past a few dozen places the one rectangle around them serves.
    if (damage.size() >= 64) {
        TRect all = r;
        for (const TRect& d : damage) all = UnionRect(all, d);
        damage.assign(1, all);
        return;
    }
    damage.push_back(r);
}

TRect TForm::TooltipRect() {
    if (Application->TooltipForm() != this || Application->TooltipText().empty()) return TRect{};
    // The tooltip sits below the mouse, or above it where the window ends below; it keeps two pixels clear of
    // the window's edges, so its frame never merges into a skinned window's own outline.
    const AnsiString& text = Application->TooltipText();
    TFont font;
    // The 8 and 4 extra pixels match PaintRegion, which sets the text 4 pixels in from the left
    // and 2 down.
    int w = FontTextWidth(font, text) + 8, h = FontLineHeight(font) + 4;
    TPoint m = Application->MousePos();
    const int margin = 2;
    // The inner max keeps the upper limit from falling below the lower one when the tooltip is
    // wider than the form; std::clamp is undefined for such limits.
    int tx = std::clamp(m.x - Left, margin, std::max(margin, Width - w - margin));
    int ty = m.y - Top + 20;
    // In a form 240 high with the mouse at 230 and a tooltip 16 high, 250 + 16 passes 238, so the
    // top becomes 230 - 16 - 2 = 212.
    if (ty + h > Height - margin) ty = std::max(margin, m.y - Top - h - 2);
    return Bounds(tx, ty, w, h);
}

// Adds to the list the places that look different from the last paint, and stores the new state at
// once. A second call would therefore report nothing, so the caller has to paint what it gets.
void TForm::FindChanges(std::vector<TRect>& changed) {
    std::function<void(TControl*, int, int, const TRect&, bool)> walk = [&](TControl* parent, int ox, int oy,
                                                                            const TRect& inside, bool shown) {
        for (TControl* k : parent->Controls()) {
            // Hidden controls and their children are walked too; that is how the children of a
            // panel just hidden are noted as no longer painted.
            const bool showing = shown && k->Visible;
            if (showing) k->PreparePaint();
            TRect r = OverlapRect(Bounds(ox + k->Left, oy + k->Top, k->Width, k->Height), inside);
            TPaintKey key;
            key.Add(static_cast<uint64_t>(showing));
            k->AddPaintKey(key);
            const uint64_t v = key.Value();
            if (showing != k->paintedShowing || (showing && (v != k->paintedKey || r != k->paintedRect))) {
                // Both places count: the old one must be painted over and the new one drawn. A
                // control just shown has no old place, and one just hidden has no new one.
                if (k->paintedShowing) changed.push_back(k->paintedRect);
                if (showing) changed.push_back(r);
            }
            k->paintedKey = v;
            k->paintedRect = r;
            k->paintedShowing = showing;
            // A control that does not clip hands down the limit it was given, since its children
            // may show outside its own rectangle.
            walk(k, ox + k->Left, oy + k->Top, k->ClipsChildren() ? r : inside, showing);
        }
    };
    const TRect client = Rect(0, 0, Width, Height);
    // What settling a control asks for is found by this very look.
    const bool wasPainting = painting;
    painting = true;
    // The form settles its own first: a control it sets from a state (a button that follows a turn) is then
    // compared as it will be painted.
    PreparePaint();
    walk(this, 0, 0, client, true);
    painting = wasPainting;
    if (OnPaintAreas) {
        std::vector<TPaintArea> areas;
        OnPaintAreas(areas);
        // Areas are paired by their index, so a different number leaves nothing to compare and the
        // whole client area is painted.
        if (areas.size() != paintedAreas.size()) {
            changed.push_back(client);
        } else {
            for (size_t i = 0; i < areas.size(); ++i)
                if (areas[i].Key != paintedAreas[i].Key || areas[i].Bounds != paintedAreas[i].Bounds) {
                    changed.push_back(paintedAreas[i].Bounds);
                    changed.push_back(areas[i].Bounds);
                }
        }
        paintedAreas = std::move(areas);
    }
    TRect tip = TooltipRect();
    const AnsiString tipText = tip.Empty() ? AnsiString() : Application->TooltipText();
    if (tip != paintedTooltip || tipText != paintedTooltipText) {
        changed.push_back(paintedTooltip);
        changed.push_back(tip);
    }
    paintedTooltip = tip;
    paintedTooltipText = tipText;
}

void TForm::PaintSurface() {
    ++surfacePaints;
    PaintWhole();
}

void TForm::PaintWhole() {
    // Canvas comes first because a resize in it sets wholeDamage, which is cleared further down.
    Canvas();
    dirty = false;
    damage.clear();
    if (OnPaintAreas) {
        // The list is thrown away. The call is made for the state it stores, so that the next
        // PaintChanges compares with what is painted now.
        std::vector<TRect> all;
        FindChanges(all);
    }
    wholeDamage = false;
    PaintRegion(nullptr);
}

// Brings the bitmap up to date and returns in painted the rectangles that were redrawn, in form
// coordinates; the list is empty when nothing changed.
void TForm::PaintChanges(std::vector<TRect>& painted) {
    painted.clear();
    Canvas();
    if (!OnPaintAreas || wholeDamage) {
        PaintWhole();
        painted.push_back(Rect(0, 0, Width, Height));
        return;
    }
    dirty = false;
    std::vector<TRect> changed;
    // The damage is taken out before the look for changes, so places that an OnPaintAreas handler
    // marks stay noted for the next paint.
    changed.swap(damage);
    FindChanges(changed);
    painted = Merged(changed, Rect(0, 0, Width, Height));
    // The whole painting runs once for each rectangle, up to eight times, so an OnPaint handler
    // must not count on being called once per frame.
    for (const TRect& r : painted) PaintRegion(&r);
}

// Draws the form in layers: background, OnPaint, controls, then the tooltip above all. With a
// rectangle the same drawing runs, held to it by the clip; null paints everything.
void TForm::PaintRegion(const TRect* r) {
    TCanvas* c = Canvas();
    if (r)
        c->SetClip(*r);
    else
        c->ClearClip();
    painting = true;
    // A clear brush leaves the earlier pixels standing, so OnPaint has to cover them.
    if (Brush.Style != bsClear) {
        c->Brush.Style = bsSolid;
        c->Brush.Color = Color;
        c->FillRect(Rect(0, 0, Width, Height));
    }
    c->Font = *Font;
    if (OnPaint) OnPaint(this);
    PaintChildren(c, 0, 0);
    TRect tip = TooltipRect();
    if (!tip.Empty()) {
        c->Font = TFont();
        c->Font.Color = clBlack;
        c->Brush.Style = bsSolid;
        c->Brush.Color = clInfoBk;
        c->FillRect(tip);
        c->Brush.Color = clBlack;
        c->FrameRect(tip);
        c->Brush.Style = bsClear;
        c->TextOut(tip.Left + 4, tip.Top + 2, Application->TooltipText());
    }
    // The canvas is shared with other callers of Canvas(), whose drawing would otherwise stay held
    // to the last region.
    c->ClearClip();
    painting = false;
}

void TForm::Show() { Application->ShowForm(this); }

void TForm::Hide() { Application->HideForm(this); }

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    // A modal form is not hidden here: only its result is set, and neither OnCloseQuery nor
    // OnClose is asked.
    if (modal) {
        ModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    // For the main form any action but caNone ends the program, even caMinimize.
    if (Application->MainForm == this) {
        Hide();
        Application->Terminate();
    } else if (action == caMinimize) {
        Minimize();
    } else {
        Hide();
        // The form is handed to the application instead of being deleted here, where one of its
        // own methods is still running.
        if (action == caFree) Application->Release(this);
    }
}

TModalResult TForm::ShowModal() {
    Application->RunModal(this);
    return ModalResult;
}

void TForm::BringToFront() {
    if (Application->Backend()) Application->Backend()->RaiseWindow(this);
    Screen->ActiveForm = this;
}

// On a screen of 1024x768 a form of 320x240 goes to (352, 264).
void TForm::CenterOnScreen() {
    Left = (Screen->Width() - Width) / 2;
    Top = (Screen->Height() - Height) / 2;
}

void TForm::Minimize() {
    if (Application->Backend()) Application->Backend()->MinimizeWindow(this);
}

void TForm::SetActiveControl(TControl* control) {
    if (active == control) return;
    TControl* old = active;
    // The new control is stored before either one is told, so Focused() already gives the new
    // answer inside FocusChanged. Null takes the focus from all controls.
    active = control;
    if (old) old->FocusChanged(false);
    if (active) active->FocusChanged(true);
    dirty = true;
}

void TForm::DoShow() {
    if (!created) {
        // Set before the handler runs, so showing the form from inside OnCreate does not call it
        // again.
        created = true;
        if (OnCreate) OnCreate(this);
    }
    // Centring follows OnCreate, which may still change the size, and happens on the first showing
    // alone, so a form the user has moved keeps its place.
    if (!shownOnce && Position == poScreenCenter) CenterOnScreen();
    shownOnce = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Timers

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    // The first tick is one full interval away.
    due = Application->Now() + interval;
    Application->TimerCreated(this);
}

TTimer::~TTimer() {
    // A timer may be destroyed after the application object is gone.
    if (Application) Application->TimerDestroyed(this);
}

// Starts the interval afresh on each call, even when the value stays the same, so enabling a
// running timer again puts off its next tick.
void TTimer::SetEnabled(bool value) {
    enabled = value;
    due = Application->Now() + interval;
}

void TTimer::SetInterval(unsigned value) {
    interval = value;
    // Time already waited is dropped: the new interval counts from now.
    due = Application->Now() + interval;
}
