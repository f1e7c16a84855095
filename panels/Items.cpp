#include "panels/Items.h"

#include "foundation/Drag.h"
#include "foundation/Skin.h"
#include "world/Objects.h"

TfItems::TfItems(TComponent* AOwner) : TFrame(AOwner) {
    Width = ItemsFrameWidth;
    Height = ItemsFrameHeight;
    Color = 8698330;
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
    Cursor = 3;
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
    caption = "";
    Mode = ItemsShowNone;
}

void TfItems::Draw() {}

void TfItems::ClearSelection(bool notify) {
    SelectedItem = nullptr;
    if (notify && OnChange) OnChange(this);
}

void TfItems::HitTest(int, int) { HoverItem = nullptr; }
bool TfItems::IsItemShown(const GBagItem*) const { return Mode == ItemsShowAll; }
void TfItems::DrawSlot(TBitmap*, TBitmap*, bool, bool, bool, bool, int, int, int) {}
void TfItems::ImgMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfItems::ImgMouseMove(TObject*, TShiftState, int, int) {}
void TfItems::ImgDragOver(TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = false; }
void TfItems::ImgDragDrop(TObject*, TObject*, int, int) {}
void TfItems::FrameStartDrag(TObject*, TDragObject*& DragObject) {
    auto* drag = new GDragObject;
    drag->SourceFrame = this;
    DragObject = drag;
}
