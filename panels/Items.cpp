/*
 * Draws the items of one object as 32-pixel slots into a TImage and turns mouse input into a
 * selection and a drag between that object's sections. Draw lists the slots with PlaceItems,
 * compares them with what was last drawn and paints the places that differ; HitTest lists them
 * anew to find the item under the pointer. A mouse press sets SelectedItem and may start a drag,
 * and the drag-over and drop handlers then act on that selection. The object and item pointers are
 * borrowed, so LetGoOf has to be called before one of them is freed.
 */
#include "panels/Items.h"

#include "foundation/Cursors.h"
#include "foundation/Drag.h"
#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "panels/ItemsRules.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/Sounds.h"

namespace {
const TColor MarkColour = 0x000E40;
const TColor SelectionColour = 0xC4F6FF;

// A slot's shades and marks are squares.
void Blend(TBitmap* target, int x, int y, int alpha, const TBitmap* mask, int size, TColor colour) {
    BlendInClip(target, x, y, alpha, mask, size, size, colour);
}

// Where a slot's drawing lands: its cell, the drag mark's ring around it, and a picture taller than the cell.
TRect SlotArea(int32_t x, int32_t y, const TBitmap* picture) {
    // The drag mark's ring is 36 pixels wide and high and starts at y - 2, so it ends at y + 34,
    // hence the least height of 34. A strip 48 pixels high extends the area to y + 48.
    const int height = picture != nullptr ? std::max(34, picture->Height()) : 34;
    return Rect(x - 2, y - 2, x + 34, y + height);
}
} // namespace

TfItems::TfItems(TComponent* AOwner) : TFrame(AOwner) {
    Width = ItemsFrameWidth;
    Height = ItemsFrameHeight;
    Color = WindowColour;
    Img = new TImage(this);
    Img->Name = "Img";
    Img->SetParent(this);
    Img->SetBounds(0, 0, ItemsFrameWidth, ItemsFrameHeight);
    Img->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ImgMouseDown(s, b, sh, x, y);
    };
    Img->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { ImgMouseMove(s, sh, x, y); };
    Img->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& a) {
        ImgDragOver(s, src, x, y, st, a);
    };
    Img->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { ImgDragDrop(s, src, x, y); };
    // Hooked to the frame and not to Img, because ImgMouseDown calls the frame's own BeginDrag.
    OnStartDrag = [this](TObject* s, TDragObject*& d) { FrameStartDrag(s, d); };
    Reset();
    Cursor = crMain;
    Img->Cursor = crMain;
    // The three masks are raw pointers owned by the frame: loaded once here, lent to Blend by
    // DrawSlot and deleted in the destructor.
    dragMark = new TBitmap;
    dropMark = new TBitmap;
    selectionMask = new TBitmap;
    LoadImage(dragMark, "dragobject_a");
    LoadImage(dropMark, "dropobject_a");
    LoadImage(selectionMask, "selobject_a");
}

TfItems::~TfItems() {
    delete dragMark;
    delete dropMark;
    delete selectionMask;
}

// Clears what is shown and selected but leaves the record of the last drawing and the hint alone;
// a caller that needs those gone does it itself, as LetGoOf does.
void TfItems::Reset() {
    Object = nullptr;
    HoverItem = nullptr;
    SelectedItem = nullptr;
    caption = "";
    Mode = ItemsShowNone;
}

void TfItems::LetGoOf(const GGameObject* object) {
    if (object == nullptr || object != Object) return;
    Reset();
    Img->Hint = "";
    // Another object could later get the same address and pass for drawnObject, so the next
    // DrawIfSelectionChanged is made to draw.
    drawn = false;
}

void TfItems::LetGoOf(const GBagItem* item) {
    if (item == nullptr) return;
    if (HoverItem == item) {
        HoverItem = nullptr;
        Img->Hint = "";
    }
    if (SelectedItem == item) SelectedItem = nullptr;
    // A record made anew in the same place must not pass for what was drawn.
    if (drawnItem == item) drawn = false;
}

// Does not draw, and leaves the selection and the hover as they were; Draw later drops a hover
// item the new object does not hold.
void TfItems::SetObject(GGameObject* object) {
    Object = object;
    FollowObject();
}

void TfItems::FollowObject() { GetItemsCaptionAndMode(Object, caption, Mode); }

bool TfItems::IsItemShown(const GBagItem* item) const { return IsItemShownInMode(Mode, item); }

// Raises OnChange on request but does not draw in either case.
void TfItems::ClearSelection(bool notify) {
    SelectedItem = nullptr;
    if (notify && OnChange) OnChange(this);
}

// Uses Mode as last set and does not follow the object first, so the hit agrees with the layout on
// screen. A free bag cell leaves HoverItem null.
void TfItems::HitTest(int x, int y) {
    HoverItem = nullptr;
    if (Object == nullptr) return;
    std::vector<GItemSlot> slots = PlaceItems(Object, Mode);
    if (const GItemSlot* slot = FindSlotAt(slots, x, y)) HoverItem = slot->Item;
}

void TfItems::DrawIfSelectionChanged() {
    // Comes before the comparison, as the mode may have changed while the object stayed the same.
    FollowObject();
    if (!drawn || drawnObject != Object || drawnItem != SelectedItem || drawnMode != Mode) Draw();
}

void TfItems::Draw() {
    FollowObject();
    // The pointer resting on an item that has left the object names it no more.
    if (HoverItem != nullptr && (Object == nullptr || Object->IndexOfItem(HoverItem) < 0)) {
        HoverItem = nullptr;
        Img->Hint = "";
    }
    // Recorded before the painting, so they are up to date even when Draw returns early because
    // the picture did not change.
    drawnObject = Object;
    drawnItem = SelectedItem;
    drawnMode = Mode;
    drawn = true;
    // What the picture shows: the background and each slot with its picture and marks, the pictures shared with
    // the kept files rather than copied, so a file that changed on disk counts as a change.
    auto shown = std::make_unique<ShownItems>();
    const bool carried = Object != nullptr && (Object->Kind == KindCar || Object->Kind == KindPerson);
    LoadImage(&shown->background, carried ? "items_bgcar" : "items_bgservplace");
    if (Object != nullptr) {
        std::vector<GItemSlot> slots = PlaceItems(Object, Mode);
        MarkDropSlots(Object, SelectedItem, slots);
        const TBitmap* lastPicture = nullptr;
        for (const GItemSlot& slot : slots) {
            // The reference s holds until the next emplace_back, which may move the slots; it is
            // not used past its own round of the loop.
            ShownSlot& s = shown->slots.emplace_back();
            s.x = slot.X;
            s.y = slot.Y;
            s.dropMark = slot.DropMark;
            if (slot.Item == nullptr) {
                // A free cell keeps frame -1 and no picture, so DrawSlot gives it the darker
                // shade.
                s.placeholder = true;
                continue;
            }
            s.picture = std::make_unique<TBitmap>();
            LoadPicture(slot.Item, true, s.picture.get(), s.frame);
            // A strip that cannot be read leaves the slot with the picture the slot before it was drawn from.
            if (s.picture->Empty() && lastPicture != nullptr) s.picture->SharePixels(*lastPicture);
            s.picture->SetPixelFormat(pf32bit);
            // Points at the bitmap on the heap, not into the vector, so it stays valid when the
            // slots move as the vector grows.
            lastPicture = s.picture.get();
            s.selected = slot.Item == SelectedItem;
            // The same test by which ImgMouseDown begins a drag, so the ring appears on a selected
            // item that can be dragged.
            s.dragMark = s.selected && Object->CanReleaseItem(slot.Item);
            s.placeholder = slot.Item->Info.Placeholder != 0;
        }
    }
    TBitmap* own = Img->Picture->Bitmap();
    const TBitmap& background = shown->background;
    // The picture as last drawn, nothing else having drawn on it, over the same background and with the same
    // cells: only the slots that changed are drawn again, each with whatever overlaps its place.
    bool sameCells = lastShown != nullptr && own->Generation() == shownGeneration &&
                     background.SharesPixelsWith(lastShown->background) && background.Width() >= ItemsFrameWidth &&
                     background.Height() >= ItemsFrameHeight && own->Width() == background.Width() &&
                     own->Height() == background.Height() && own->PixelFormat() == pf32bit &&
                     shown->slots.size() == lastShown->slots.size();
    // Positions must agree index by index, because the comparison below pairs the old and new
    // slots by index.
    for (size_t i = 0; sameCells && i < shown->slots.size(); ++i)
        sameCells = shown->slots[i].x == lastShown->slots[i].x && shown->slots[i].y == lastShown->slots[i].y;
    if (sameCells) {
        std::vector<TRect> changed;
        for (size_t i = 0; i < shown->slots.size(); ++i) {
            const ShownSlot &now = shown->slots[i], &before = lastShown->slots[i];
            if (now == before) continue;
            // Both the old and the new area are redrawn. If a strip 48 pixels high gives way to
            // one of 32, the new area ends at y + 34 and would leave the old picture's lower part
            // standing.
            changed.push_back(SlotArea(before.x, before.y, before.picture.get()));
            changed.push_back(SlotArea(now.x, now.y, now.picture.get()));
        }
        // Drawn as it stood, the picture stays.
        if (changed.empty()) {
            // lastShown and shownGeneration are kept, as both still describe the picture; the new
            // record is thrown away.
            Img->PictureDrawn(false);
            return;
        }
        for (const TRect& area : changed) DrawShown(own, *shown, &area);
        Img->PictureDrawn(true);
    } else {
        // The whole picture is built aside, starting from the background's pixels and enlarged if
        // the background is smaller than the frame.
        TBitmap canvas;
        canvas.SharePixels(background);
        if (canvas.Width() < ItemsFrameWidth || canvas.Height() < ItemsFrameHeight)
            canvas.SetSize(std::max(canvas.Width(), ItemsFrameWidth), std::max(canvas.Height(), ItemsFrameHeight));
        canvas.SetPixelFormat(pf32bit);
        DrawShown(&canvas, *shown, nullptr);
        Img->PictureDrawn(Img->Picture->Assign(&canvas));
    }
    // Read after the drawing is finished, so this Draw's own work does not count as foreign
    // drawing next time.
    shownGeneration = Img->Picture->Bitmap()->Generation();
    lastShown = std::move(shown);
}

// With an area, the background is first restored inside it and the clip keeps the rest untouched.
// Without one, the target must already hold the background, since it is not copied here.
void TfItems::DrawShown(TBitmap* target, const ShownItems& shown, const TRect* area) {
    TCanvas* canvas = target->Canvas();
    if (area != nullptr) {
        canvas->SetClip(*area);
        canvas->CopyRect(*area, shown.background.Canvas(), *area);
    }
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = FrameColour;
    canvas->FrameRect(Rect(0, 0, ItemsFrameWidth, ItemsFrameHeight));
    for (const ShownSlot& s : shown.slots) {
        // Unchanged slots that reach into the area are drawn too, because restoring the background
        // has wiped their part of it.
        if (area != nullptr && !area->Overlaps(SlotArea(s.x, s.y, s.picture.get()))) continue;
        DrawSlot(target, s.picture.get(), s.dropMark, s.dragMark, s.selected, s.placeholder, s.picture ? s.frame : -1,
                 s.y, s.x);
    }
    canvas->ClearClip();
}

// Two slots without a picture match; a slot with a picture does not match one without.
bool TfItems::ShownSlot::operator==(const ShownSlot& o) const {
    const bool samePicture =
        picture == nullptr ? o.picture == nullptr : o.picture != nullptr && picture->SharesPixelsWith(*o.picture);
    return x == o.x && y == o.y && frame == o.frame && dropMark == o.dropMark && dragMark == o.dragMark &&
           selected == o.selected && placeholder == o.placeholder && samePicture;
}

bool TfItems::ShownItems::operator==(const ShownItems& o) const {
    return background.SharesPixelsWith(o.background) && slots == o.slots;
}

// The order of the layers matters: the picture, the shade, the selection and the drop mark, then
// the border over their edges, and last the ring, which lies partly outside the cell. Frame 2 of a
// strip is its columns 64 to 95.
void TfItems::DrawSlot(TBitmap* target, TBitmap* picture, bool dropMarked, bool dragMarked, bool selected,
                       bool placeholder, int frame, int y, int x) {
    if (frame != -1 && picture != nullptr && !picture->Empty()) {
        const int h = picture->Height();
        target->Canvas()->CopyRect(Rect(x, y, x + 32, y + h), picture->Canvas(),
                                   Rect(32 * frame, 0, 32 * frame + 32, h));
    }
    // Alpha 22 over a picture and 38 over a cell that has none; the shade covers the 30 pixels
    // inside the border.
    if (placeholder) Blend(target, x + 1, y + 1, frame != -1 ? 22 : 38, nullptr, 30, clBlack);
    if (selected) Blend(target, x + 1, y + 1, 229, selectionMask, 30, SelectionColour);
    if (dropMarked) Blend(target, x, y, 127, dropMark, 32, MarkColour);
    target->Canvas()->Brush.Style = bsSolid;
    target->Canvas()->Brush.Color = FrameColour;
    target->Canvas()->FrameRect(Rect(x, y, x + 32, y + 32));
    if (dragMarked) Blend(target, x - 2, y - 2, 127, dragMark, 36, MarkColour);
}

// Any button selects, and a press beside the items clears the selection. The left button goes on
// to the drag and the sound.
void TfItems::ImgMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    HitTest(X, Y);
    SelectedItem = HoverItem;
    if (OnSelectionClick)
        OnSelectionClick(this);
    else if (OnChange)
        OnChange(this);
    // Tested after the events, whose handlers may have made the frame let go of the object or the
    // item.
    if (Button != mbLeft || Object == nullptr || SelectedItem == nullptr) return;
    if (Object->CanReleaseItem(SelectedItem)) BeginDrag(false);
    Host().PlaySound(SndSelect, 0);
}

void TfItems::ImgMouseMove(TObject*, TShiftState, int X, int Y) {
    HitTest(X, Y);
    Img->Hint = HoverItem != nullptr ? HoverItem->GetName() : AnsiString();
}

// The new drag object is handed over through the reference and not kept here; SourceFrame is how
// FromFrame knows it again at the drop.
void TfItems::FrameStartDrag(TObject*, TDragObject*& DragObject) {
    auto* drag = new GDragObject;
    drag->SourceFrame = this;
    DragObject = drag;
}

namespace {
// The move takes this frame's own selected item, so only a drag that this frame started may drop here.
bool FromFrame(TObject* source, const TfItems* frame) {
    // The cast gives null for a source of another type, which is refused like a drag from another
    // frame.
    auto* drag = dynamic_cast<GDragObject*>(source);
    return drag != nullptr && drag->SourceFrame == frame;
}
} // namespace

void TfItems::ImgDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    // Refused first, so the early return needs no answer of its own.
    Accept = false;
    if (SelectedItem == nullptr || Object == nullptr || !FromFrame(Source, this)) return;
    HitTest(X, Y);
    if (AcceptsItemMove(Object, SelectedItem, GetItemDropSection(HoverItem))) {
        // FromFrame has already proved the source's type, so a static cast is enough.
        static_cast<GDragObject*>(Source)->Cursor = crDragOne;
        Accept = true;
    }
}

// Repeats the drag-over tests at the drop point, which decides the section, instead of relying on
// the last Accept.
void TfItems::ImgDragDrop(TObject*, TObject* Source, int X, int Y) {
    if (SelectedItem == nullptr || Object == nullptr || !FromFrame(Source, this)) return;
    HitTest(X, Y);
    const int32_t section = GetItemDropSection(HoverItem);
    if (!AcceptsItemMove(Object, SelectedItem, section)) return;
    AnsiString message;
    // MoveItem wants an index, so the selected item is looked up at this moment. On success
    // OnItemMoved comes before OnChange, and redrawing is left to their handlers; on failure the
    // message is shown.
    if (Object->MoveItem(section, Object, Object->IndexOfItem(SelectedItem), message)) {
        if (OnItemMoved) OnItemMoved(SelectedItem);
        if (OnChange) OnChange(this);
        Host().PlaySound(SndDrop, 0);
    } else {
        Host().ShowMsgBox(message, GameCaption, MB_ICONWARNING);
    }
}
