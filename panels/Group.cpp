#include "panels/Group.h"

#include "foundation/Drag.h"
#include "foundation/Skin.h"
#include "world/Objects.h"

TfGroup::TfGroup(TComponent* AOwner) : TFrame(AOwner) {
    Width = GroupPanelWidth;
    Height = GroupPanelHeight;
    Color = 8698330;
    Cursor = 3;
    Img = new TImage(this);
    Img->Name = "Img";
    Img->SetParent(this);
    Img->SetBounds(0, 0, GroupPanelWidth, GroupPanelHeight);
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
    dragMark = new TBitmap;
    dropMark = new TBitmap;
    selectionMask = new TBitmap;
    groupSelectionMask = new TBitmap;
    LoadImage(dragMark, "dragobject_a");
    LoadImage(dropMark, "dropobject_a");
    LoadImage(selectionMask, "selobject_a");
    LoadImage(groupSelectionMask, "selgroup_a");
}

TfGroup::~TfGroup() {
    delete dragMark;
    delete dropMark;
    delete selectionMask;
    delete groupSelectionMask;
}

void TfGroup::SetGroup(GGroup* group) {
    if (group == Group) return;
    Reset();
    Group = group;
}

void TfGroup::SetGroupById(uint32_t groupId) {
    if (Group != nullptr && Group->Id == groupId) return;
    SetGroup(FindGroup(groupId));
}

void TfGroup::Reset() {
    HoverObject = nullptr;
    HoverGroup = nullptr;
    SelectedObject = nullptr;
    SelectedGroup = nullptr;
    ActiveObject = nullptr;
    ActiveItem = nullptr;
    PickMode = PickAny;
    PickObject = nullptr;
    Group = nullptr;
}

void TfGroup::ClearSelection(bool notify) {
    SelectedObject = nullptr;
    SelectedGroup = nullptr;
    if (notify && OnSelect) OnSelect(this);
}

bool TfGroup::HasSelection() const { return SelectedObject != nullptr || SelectedGroup != nullptr; }

void TfGroup::SelectFirstPickable() {}
void TfGroup::Redraw() {}
bool TfGroup::IsPickable(const GGameObject*) const { return true; }
bool TfGroup::IsDraggable(const GGameObject*) const { return false; }
void TfGroup::HitTest(int, int) {}
void TfGroup::DrawObject(TBitmap*, TBitmap*, const GGameObject*, int, int) {}
void TfGroup::ImgMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfGroup::ImgMouseMove(TObject*, TShiftState, int, int) {}
void TfGroup::ImgDragOver(TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = false; }
void TfGroup::ImgDragDrop(TObject*, TObject*, int, int) {}
void TfGroup::FrameStartDrag(TObject*, TDragObject*& DragObject) {
    auto* drag = new GDragObject;
    drag->SourceFrame = this;
    DragObject = drag;
}
