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

void Blend(TBitmap* target, int x, int y, int alpha, const TBitmap* mask, int size, TColor colour) {
    AlphaBlendBitmap(target, x, y, alpha, mask != nullptr && !mask->Empty() ? mask : nullptr, size, size, 0, 0, colour,
                     nullptr);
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
    OnStartDrag = [this](TObject* s, TDragObject*& d) { FrameStartDrag(s, d); };
    Reset();
    Cursor = crMain;
    Img->Cursor = crMain;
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

void TfItems::Reset() {
    Object = nullptr;
    HoverItem = nullptr;
    SelectedItem = nullptr;
    caption = "";
    Mode = ItemsShowNone;
}

void TfItems::SetObject(GGameObject* object) {
    Object = object;
    GetItemsCaptionAndMode(object, caption, Mode);
}

bool TfItems::IsItemShown(const GBagItem* item) const { return IsItemShownInMode(Mode, item); }

void TfItems::ClearSelection(bool notify) {
    SelectedItem = nullptr;
    if (notify && OnChange) OnChange(this);
}

void TfItems::HitTest(int x, int y) {
    HoverItem = nullptr;
    if (Object == nullptr) return;
    std::vector<GItemSlot> slots = PlaceItems(Object, Mode);
    if (const GItemSlot* slot = FindSlotAt(slots, x, y)) HoverItem = slot->Item;
}

void TfItems::DrawIfSelectionChanged() {
    if (!drawn || drawnObject != Object || drawnItem != SelectedItem || drawnMode != Mode) Draw();
}

void TfItems::Draw() {
    drawnObject = Object;
    drawnItem = SelectedItem;
    drawnMode = Mode;
    drawn = true;
    TBitmap canvas;
    TBitmap picture;
    const bool carried = Object != nullptr && (Object->Kind == KindCar || Object->Kind == KindPerson);
    LoadImage(&canvas, carried ? "items_bgcar" : "items_bgservplace");
    if (canvas.Width() < ItemsFrameWidth || canvas.Height() < ItemsFrameHeight)
        canvas.SetSize(std::max(canvas.Width(), ItemsFrameWidth), std::max(canvas.Height(), ItemsFrameHeight));
    canvas.SetPixelFormat(pf32bit);
    canvas.Canvas()->Brush.Style = bsSolid;
    canvas.Canvas()->Brush.Color = FrameColour;
    canvas.Canvas()->FrameRect(Rect(0, 0, ItemsFrameWidth, ItemsFrameHeight));
    if (Object != nullptr) {
        std::vector<GItemSlot> slots = PlaceItems(Object, Mode);
        MarkDropSlots(Object, SelectedItem, slots);
        for (const GItemSlot& slot : slots) {
            if (slot.Item == nullptr) {
                DrawSlot(&canvas, nullptr, slot.DropMark, false, false, true, -1, slot.Y, slot.X);
                continue;
            }
            int32_t f = -1;
            LoadPicture(slot.Item, true, &picture, f);
            picture.SetPixelFormat(pf32bit);
            const bool selected = slot.Item == SelectedItem;
            DrawSlot(&canvas, &picture, slot.DropMark, selected && Object->CanReleaseItem(slot.Item), selected,
                     slot.Item->Info.Placeholder != 0, f, slot.Y, slot.X);
        }
    }
    // Drawn as it stood, the picture stays: its window is asked to paint as after any redraw, but a window that
    // paints only what changed finds nothing of it to paint again.
    if (Img->Picture->Assign(&canvas))
        Img->Invalidate();
    else if (TForm* window = GetParentForm())
        window->Invalidate();
}

void TfItems::DrawSlot(TBitmap* target, TBitmap* picture, bool dropMarked, bool dragMarked, bool selected,
                       bool placeholder, int frame, int y, int x) {
    if (frame != -1 && picture != nullptr && !picture->Empty()) {
        const int h = picture->Height();
        target->Canvas()->CopyRect(Rect(x, y, x + 32, y + h), picture->Canvas(),
                                   Rect(32 * frame, 0, 32 * frame + 32, h));
    }
    if (placeholder) Blend(target, x + 1, y + 1, frame != -1 ? 22 : 38, nullptr, 30, clBlack);
    if (selected) Blend(target, x + 1, y + 1, 229, selectionMask, 30, SelectionColour);
    if (dropMarked) Blend(target, x, y, 127, dropMark, 32, MarkColour);
    target->Canvas()->Brush.Style = bsSolid;
    target->Canvas()->Brush.Color = FrameColour;
    target->Canvas()->FrameRect(Rect(x, y, x + 32, y + 32));
    if (dragMarked) Blend(target, x - 2, y - 2, 127, dragMark, 36, MarkColour);
}

void TfItems::ImgMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    HitTest(X, Y);
    SelectedItem = HoverItem;
    if (OnSelectionClick)
        OnSelectionClick(this);
    else if (OnChange)
        OnChange(this);
    if (Button != mbLeft || Object == nullptr || SelectedItem == nullptr) return;
    if (Object->CanReleaseItem(SelectedItem)) BeginDrag(false);
    Host().PlaySound(SndSelect, 0);
}

void TfItems::ImgMouseMove(TObject*, TShiftState, int X, int Y) {
    HitTest(X, Y);
    Img->Hint = HoverItem != nullptr ? HoverItem->GetName() : AnsiString();
}

void TfItems::FrameStartDrag(TObject*, TDragObject*& DragObject) {
    auto* drag = new GDragObject;
    drag->SourceFrame = this;
    DragObject = drag;
}

namespace {
// The move takes this frame's own selected item, so only a drag that this frame started may drop here.
bool FromFrame(TObject* source, const TfItems* frame) {
    auto* drag = dynamic_cast<GDragObject*>(source);
    return drag != nullptr && drag->SourceFrame == frame;
}
} // namespace

void TfItems::ImgDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    Accept = false;
    if (SelectedItem == nullptr || Object == nullptr || !FromFrame(Source, this)) return;
    HitTest(X, Y);
    if (AcceptsItemMove(Object, SelectedItem, GetItemDropSection(HoverItem))) {
        static_cast<GDragObject*>(Source)->Cursor = crDragOne;
        Accept = true;
    }
}

void TfItems::ImgDragDrop(TObject*, TObject* Source, int X, int Y) {
    if (SelectedItem == nullptr || Object == nullptr || !FromFrame(Source, this)) return;
    HitTest(X, Y);
    const int32_t section = GetItemDropSection(HoverItem);
    if (!AcceptsItemMove(Object, SelectedItem, section)) return;
    AnsiString message;
    if (Object->MoveItem(section, Object, Object->IndexOfItem(SelectedItem), message)) {
        if (OnItemMoved) OnItemMoved(SelectedItem);
        if (OnChange) OnChange(this);
        Host().PlaySound(SndDrop, 0);
    } else {
        Host().ShowMsgBox(message, GameCaption, MB_ICONWARNING);
    }
}
