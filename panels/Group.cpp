#include "panels/Group.h"

#include "foundation/Cursors.h"
#include "foundation/Drag.h"
#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "panels/GroupRules.h"
#include "panels/Items.h"
#include "rules/Utilities.h"
#include "world/Crew.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/Sounds.h"

namespace {
const TColor MarkColour = 0x000E40;
const TColor SelectionColour = 0xC4F6FF;

void Frame(TBitmap* bitmap, const TRect& r) {
    bitmap->Canvas()->Brush.Style = bsSolid;
    bitmap->Canvas()->Brush.Color = FrameColour;
    bitmap->Canvas()->FrameRect(r);
}

void Fill(TBitmap* bitmap, const TRect& r, TColor colour) {
    bitmap->Canvas()->Brush.Style = bsSolid;
    bitmap->Canvas()->Brush.Color = colour;
    bitmap->Canvas()->FillRect(r);
}

void Blend(TBitmap* target, int x, int y, int alpha, const TBitmap* mask, int size, TColor colour) {
    AlphaBlendBitmap(target, x, y, alpha, mask != nullptr && !mask->Empty() ? mask : nullptr, size, size, 0, 0, colour,
                     nullptr);
}
} // namespace

TfGroup::TfGroup(TComponent* AOwner) : TFrame(AOwner) {
    Width = GroupPanelWidth;
    Height = GroupPanelHeight;
    Color = WindowColour;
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
    Cursor = crMain;
    Img->Cursor = crMain;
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

bool TfGroup::IsPickable(const GGameObject* object) const {
    return IsObjectPickable(PickMode, PickObject, Group, object);
}

bool TfGroup::IsDraggable(const GGameObject* object) const { return IsObjectDraggable(object); }

void TfGroup::SelectFirstPickable() {
    if (Group == nullptr) return;
    SelectedObject = nullptr;
    SelectedGroup = nullptr;
    for (GGameObject* object : GetGroupObjects(Group)) {
        if (!IsPickable(object)) continue;
        SelectedObject = object;
        if (OnSelect) OnSelect(this);
        return;
    }
    if (IsPickable(nullptr)) {
        SelectedGroup = Group;
        if (OnSelect) OnSelect(this);
    }
}

void TfGroup::HitTest(int x, int y) {
    HoverObject = nullptr;
    HoverGroup = nullptr;
    if (Group == nullptr) return;
    std::vector<GGameObject*> objects = GetGroupObjects(Group);
    for (int32_t n = 0; n < static_cast<int32_t>(objects.size()); ++n) {
        int32_t cx = 0, cy = 0;
        if (!GetGroupCell(Group, n, cx, cy)) break;
        if (PointInRect(cx, cy, cx + 32, cy + 32, x, y)) {
            HoverObject = objects[n];
            return;
        }
    }
    HoverGroup = Group;
}

TfGroup::Marks TfGroup::CurrentMarks() const {
    const bool moveDropMark = Group != nullptr && Group->Derived.PlayerSide &&
                              ShowsMoveDropMark(Group, PickMode, ActiveObject, ActiveItem, SelectedObject);
    const GGameObject* itemMarksFor = ActiveItem != nullptr ? ActiveObject : nullptr;
    return Marks{Group,        SelectedObject, SelectedGroup, ShowSelection, ActiveItem,
                 itemMarksFor, moveDropMark,   PickMode,      PickObject};
}

void TfGroup::RedrawIfSelectionChanged() {
    if (!drawn || drawnMarks != CurrentMarks()) Redraw();
}

void TfGroup::Redraw() {
    drawnMarks = CurrentMarks();
    drawn = true;
    if (Group == nullptr) {
        TBitmap* own = Img->Picture->Bitmap();
        own->SetSize(GroupPanelWidth, GroupPanelHeight);
        Fill(own, Rect(0, 0, GroupPanelWidth, GroupPanelHeight), WindowColour);
        Frame(own, Rect(0, 0, GroupPanelWidth, GroupPanelHeight));
        Img->Invalidate();
        return;
    }
    TBitmap panel;
    TBitmap picture;
    LoadImage(&panel, GetGroupBackground(Group));
    if (panel.Width() != GroupPanelWidth || panel.Height() != GroupPanelHeight) {
        panel.SetSize(GroupPanelWidth, GroupPanelHeight);
        if (panel.Empty()) Fill(&panel, Rect(0, 0, GroupPanelWidth, GroupPanelHeight), WindowColour);
    }
    panel.SetPixelFormat(pf32bit);
    Frame(&panel, Rect(0, 0, GroupPanelWidth, GroupPanelHeight));
    if (SelectedGroup == Group)
        AlphaBlendBitmap(&panel, 1, 1, 204, groupSelectionMask->Empty() ? nullptr : groupSelectionMask, 70, 104, 0, 0,
                         SelectionColour, nullptr);
    std::vector<GGameObject*> objects = GetGroupObjects(Group);
    const int32_t shown = static_cast<int32_t>(objects.size());
    for (int32_t n = 0; n < shown && n < GroupPanelCells; ++n) {
        int32_t f = 0;
        DrawPicture(objects[n], true, &picture, f);
        picture.SetPixelFormat(pf32bit);
        DrawObject(&panel, &picture, objects[n], n, f);
    }
    if (Group->Derived.PlayerSide) {
        bool marked = false;
        for (int32_t c = shown; c < GetGroupCellCount(Group); ++c) {
            int32_t x = 0, y = 0;
            if (!GetGroupCell(Group, c, x, y)) break;
            Blend(&panel, x + 1, y + 1, 38, nullptr, 30, clBlack);
            if (!marked && ShowsMoveDropMark(Group, PickMode, ActiveObject, ActiveItem, SelectedObject)) {
                Blend(&panel, x, y, 127, dropMark, 32, MarkColour);
                marked = true;
            }
            Frame(&panel, Rect(x, y, x + 32, y + 32));
        }
    }
    // Drawn as it stood, the picture stays: its window is asked to paint as after any redraw, but a window that
    // paints only what changed finds nothing of it to paint again.
    if (Img->Picture->Assign(&panel))
        Img->Invalidate();
    else if (TForm* window = GetParentForm())
        window->Invalidate();
}

void TfGroup::DrawObject(TBitmap* panel, TBitmap* picture, const GGameObject* object, int n, int f) {
    int32_t x = 0, y = 0;
    if (panel == nullptr || object == nullptr || !GetGroupCell(Group, n, x, y)) return;
    if (picture != nullptr && !picture->Empty())
        panel->Canvas()->CopyRect(Rect(x, y, x + 32, y + 32), picture->Canvas(), Rect(32 * f, 0, 32 * f + 32, 32));
    int32_t v = 0;
    if (GetObjectBarValue(object, v)) {
        const int32_t w = static_cast<int32_t>(v * 32 * 0.01);
        Fill(panel, Rect(x, y + 27, x + 32, y + 31), AsPerson(object) != nullptr ? 0x10191F : WindowColour);
        Fill(panel, Rect(x, y + 27, x + w, y + 31), 0x00C31C);
        Frame(panel, Rect(x, y + 27, x + 32, y + 31));
        const int32_t end = w > 0 ? w - 1 : 0;
        panel->Canvas()->Pen.Color = FrameColour;
        panel->Canvas()->Pen.Style = psSolid;
        panel->Canvas()->MoveTo(x + end, y + 27);
        panel->Canvas()->LineTo(x + end, y + 31);
    }
    if (const GPerson* person = AsPerson(object)) {
        if (person->IsDead())
            Blend(panel, x + 1, y + 1, 102, nullptr, 30, 0x000080);
        else if (person->IsUnconscious())
            Blend(panel, x + 1, y + 1, 63, nullptr, 30, 0x0000FF);
    }
    const bool selected = object == SelectedObject && ShowSelection;
    if (selected) Blend(panel, x + 1, y + 1, 229, selectionMask, 30, SelectionColour);
    if (ShowsItemDropMark(object, PickMode, ActiveObject, ActiveItem))
        Blend(panel, x, y, 127, dropMark, 32, MarkColour);
    Frame(panel, Rect(x, y, x + 32, y + 32));
    if (selected && IsDraggable(object)) Blend(panel, x - 2, y - 2, 127, dragMark, 36, MarkColour);
    if (PickMode != PickAny && !IsPickable(object)) Blend(panel, x, y, 178, nullptr, 32, clGray);
}

void TfGroup::ImgMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Group == nullptr) return;
    HitTest(X, Y);
    if (PickMode != PickAny && !IsPickable(HoverObject)) return;
    SelectedObject = HoverObject;
    SelectedGroup = HoverGroup;
    if (OnSelectionClick)
        OnSelectionClick(this);
    else if (OnSelect)
        OnSelect(this);
    if (Button == mbLeft && PickMode == PickAny && IsDraggable(SelectedObject)) BeginDrag(false);
    if (HasSelection()) Host().PlaySound(SndSelect, 0);
}

void TfGroup::ImgMouseMove(TObject*, TShiftState, int X, int Y) {
    HitTest(X, Y);
    if (HoverObject != nullptr)
        Img->Hint = HoverObject->GetName();
    else if (HoverGroup != nullptr)
        Img->Hint = HoverGroup->GetName();
    else
        Img->Hint = "";
}

void TfGroup::FrameStartDrag(TObject*, TDragObject*& DragObject) {
    auto* drag = new GDragObject;
    drag->SourceFrame = this;
    DragObject = drag;
}

void TfGroup::ImgDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    Accept = false;
    auto* drag = dynamic_cast<GDragObject*>(Source);
    if (Group == nullptr || Group->EnemyGroup || drag == nullptr || drag->SourceFrame == nullptr) return;
    HitTest(X, Y);
    if (auto* panel = dynamic_cast<TfGroup*>(drag->SourceFrame)) {
        Accept = AcceptsObjectDrop(Group, panel == this, panel->SelectedObject, HoverObject);
    } else if (auto* items = dynamic_cast<TfItems*>(drag->SourceFrame)) {
        Accept = AcceptsItemDrop(Group, items->Object, HoverObject);
    }
    if (Accept) drag->Cursor = crDragOne;
}

void TfGroup::ImgDragDrop(TObject*, TObject* Source, int X, int Y) {
    auto* drag = dynamic_cast<GDragObject*>(Source);
    if (Group == nullptr || drag == nullptr || drag->SourceFrame == nullptr) return;
    HitTest(X, Y);
    if (auto* panel = dynamic_cast<TfGroup*>(drag->SourceFrame)) {
        GGameObject* object = panel->SelectedObject;
        // The drop stands on its own: the world or the panels may have changed since the last drag-over.
        if (!AcceptsObjectDrop(Group, panel == this, object, HoverObject)) return;
        GObjectInfoOutcome moved = MoveObjectToGroup(Group, panel->Group, object);
        if (!moved.Done) return;
        if (OnMoved) OnMoved(Group, object);
        SelectedObject = object;
        SelectedGroup = nullptr;
        if (OnSelect) OnSelect(this);
        for (int32_t sound : moved.Sounds) Host().PlaySound(sound, 0);
    } else if (auto* items = dynamic_cast<TfItems*>(drag->SourceFrame)) {
        GGameObject* owner = items->Object;
        GBagItem* item = items->SelectedItem;
        if (item == nullptr || !AcceptsItemDrop(Group, owner, HoverObject)) return;
        GGameObject* target = HoverObject;
        GObjectInfoOutcome handed = HandItemTo(target, owner, item);
        if (!handed.Done) return;
        SelectedObject = target;
        SelectedGroup = nullptr;
        if (OnSelect) OnSelect(this);
        for (int32_t sound : handed.Sounds) Host().PlaySound(sound, 0);
    }
}
