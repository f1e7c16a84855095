/*
 * Draws one group as a small picture of icon cells and turns mouse clicks, pointer moves and drops
 * on that picture into selections and moves. Every mouse handler first runs HitTest, which sets
 * the hover fields that the selection, the hint and the drop checks then read. Redraw works in two
 * stages: it first describes what should be visible as a ShownGroup, then compares that with the
 * description of the last drawing and repaints either the changed cells or the whole panel. The
 * selection and mark fields are plain data, so changing them paints nothing until Redraw or
 * RedrawIfSelectionChanged is called. Pointers to groups, objects and items are borrowed, and the
 * LetGoOf overloads must run before the world frees what they point to.
 */
#include "panels/Group.h"

#include <algorithm>
#include <cstring>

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
// A TColor holds blue in its high byte and red in its low one, so 0x000E40 is a dark brown and
// 0xC4F6FF a pale yellow.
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

// A cell's shades and marks are squares.
void Blend(TBitmap* target, int x, int y, int alpha, const TBitmap* mask, int size, TColor colour) {
    BlendInClip(target, x, y, alpha, mask, size, size, colour);
}

// Where a cell's drawing lands: its place, and the drag mark's ring around it when it has one.
TRect CellArea(int32_t x, int32_t y, bool dragMark) {
    // The drag mark is 36 pixels square and drawn from x - 2, so it ends at x + 34. This must
    // match the offsets in DrawCell, or a partial redraw would leave bits of an old ring behind.
    return dragMark ? Rect(x - 2, y - 2, x + 34, y + 34) : Rect(x, y, x + 32, y + 32);
}

// Whether both pictures give a cell the same pixels: shared from one kept file, or cut alike from one (a person's
// picture is cut anew for every draw).
bool SameCellPicture(const TBitmap& a, const TBitmap& b, int32_t frame) {
    // Shared pixels settle the question without reading any of them; the row by row comparison
    // below is for pictures that were cut separately.
    if (a.SharesPixelsWith(b)) return true;
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat()) return false;
    // Only the 32 columns the cell shows are compared, cut to the picture's width: in a picture 64
    // wide, frame 1 gives columns 32 to 64, while frame 2 gives 64 to 64, which is nothing.
    const int left = std::clamp(32 * frame, 0, a.Width()), right = std::clamp(32 * frame + 32, 0, a.Width());
    const int rows = std::min(32, a.Height());
    // A frame outside the picture shows no pixels of either one, and the widths are equal by now,
    // so the two cells look the same.
    if (right <= left) return true;
    // Four bytes a pixel holds only for 32-bit pictures; Redraw converts each picture to pf32bit
    // before storing it in a cell.
    const size_t offset = static_cast<size_t>(left) * 4, bytes = static_cast<size_t>(right - left) * 4;
    for (int y = 0; y < rows; ++y)
        if (std::memcmp(a.ScanLine(y) + offset, b.ScanLine(y) + offset, bytes) != 0) return false;
    return true;
}
} // namespace

// The image is created with this frame as its owner, while the four mark bitmaps have no owner and
// are deleted in the destructor.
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
    // The start handler sits on the frame and not on the image, because ImgMouseDown calls the
    // frame's own BeginDrag.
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

// Setting the group already shown keeps the selection and the pick mode. A different group clears
// them all through Reset, so a caller must set PickMode, PickObject, ActiveObject and ActiveItem
// after this call, not before. Group is assigned last because Reset nulls it.
void TfGroup::SetGroup(GGroup* group) {
    if (group == Group) return;
    Reset();
    Group = group;
}

// Reads the Id of the group now shown, so that group must still be alive; LetGoOf clears the
// pointer when it is about to go.
void TfGroup::SetGroupById(uint32_t groupId) {
    if (Group != nullptr && Group->Id == groupId) return;
    SetGroup(FindGroup(groupId));
}

// Neither repaints nor raises OnSelect, and leaves ShowSelection as it was. The caller has to
// redraw and tell listeners itself.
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

void TfGroup::LetGoOf(const GGameObject* object) {
    if (object == nullptr) return;
    if (HoverObject == object) {
        HoverObject = nullptr;
        Img->Hint = "";
    }
    // The hover is not part of the picture, so an object that was only hovered needs no repaint
    // and the drawn flag stays.
    if (SelectedObject != object && ActiveObject != object && PickObject != object) return;
    if (SelectedObject == object) SelectedObject = nullptr;
    if (ActiveObject == object) ActiveObject = nullptr;
    if (PickObject == object) PickObject = nullptr;
    // A record made anew in the same place must not pass for what was drawn.
    drawn = false;
}

// Only the item is dropped; ActiveObject stays, as its owner may live on.
void TfGroup::LetGoOf(const GBagItem* item) {
    if (item == nullptr || ActiveItem != item) return;
    ActiveItem = nullptr;
    drawn = false;
}

void TfGroup::LetGoOf(const GGroup* group) {
    if (group == nullptr) return;
    if (Group == group) {
        Reset();
        Img->Hint = "";
    }
    // These matter when the panel shows another group than the one being freed; after the Reset
    // above both are null already.
    if (HoverGroup == group) HoverGroup = nullptr;
    if (SelectedGroup == group) SelectedGroup = nullptr;
    drawn = false;
}

// With notify set, OnSelect is raised even when nothing was selected before.
void TfGroup::ClearSelection(bool notify) {
    SelectedObject = nullptr;
    SelectedGroup = nullptr;
    if (notify && OnSelect) OnSelect(this);
}

bool TfGroup::HasSelection() const { return SelectedObject != nullptr || SelectedGroup != nullptr; }

// A null object asks whether the group itself may be picked; SelectFirstPickable and ImgMouseDown
// both rely on that.
bool TfGroup::IsPickable(const GGameObject* object) const {
    return IsObjectPickable(PickMode, PickObject, Group, object);
}

bool TfGroup::IsDraggable(const GGameObject* object) const { return IsObjectDraggable(object); }

// Takes the first pickable object in the group's order and falls back to the group itself. When
// neither may be picked, the old selection is still gone and OnSelect is not raised.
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

// Object n of the group sits in cell n, so the index of the cell that was hit is the index of the
// object. A point in a gap or a free cell means the group, and without a group both hover fields
// end up null.
void TfGroup::HitTest(int x, int y) {
    HoverObject = nullptr;
    HoverGroup = nullptr;
    if (Group == nullptr) return;
    std::vector<GGameObject*> objects = GetGroupObjects(Group);
    for (int32_t n = 0; n < static_cast<int32_t>(objects.size()); ++n) {
        int32_t cx = 0, cy = 0;
        // Objects beyond the last cell have no place on the panel and cannot be hit.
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
    // Without an active item, switching ActiveObject from one object to another leaves this null
    // both times, so it forces a redraw only if the move's drop mark changes too.
    const GGameObject* itemMarksFor = ActiveItem != nullptr ? ActiveObject : nullptr;
    return Marks{Group,        SelectedObject, SelectedGroup, ShowSelection, ActiveItem,
                 itemMarksFor, moveDropMark,   PickMode,      PickObject};
}

// The marks compare addresses and flags, not the state of the objects, so a changed health value
// can go unnoticed here; such changes need Redraw.
void TfGroup::RedrawIfSelectionChanged() {
    if (!drawn || drawnMarks != CurrentMarks()) Redraw();
}

void TfGroup::Redraw() {
    // The pointer resting on an object that has left the group, or on a hidden panel, names it no more.
    if (HoverObject != nullptr) {
        const std::vector<GGameObject*> objects = GetGroupObjects(Group);
        if (!Visible || std::find(objects.begin(), objects.end(), HoverObject) == objects.end()) {
            HoverObject = nullptr;
            Img->Hint = "";
        }
    }
    // Recorded before the branch for no group, so that an emptied panel counts as drawn as well.
    drawnMarks = CurrentMarks();
    drawn = true;
    if (Group == nullptr) {
        // Forgetting the last description makes the next group draw the whole panel, since its
        // cells cannot be patched onto this blank one.
        lastShown.reset();
        TBitmap* own = Img->Picture->Bitmap();
        own->SetSize(GroupPanelWidth, GroupPanelHeight);
        Fill(own, Rect(0, 0, GroupPanelWidth, GroupPanelHeight), WindowColour);
        Frame(own, Rect(0, 0, GroupPanelWidth, GroupPanelHeight));
        Img->Invalidate();
        return;
    }
    // What the picture shows: the background, the group's selection and each cell with its picture, bar and
    // marks, the pictures shared with the kept files rather than copied, so a file that changed on disk counts as
    // a change.
    auto shown = std::make_unique<ShownGroup>();
    // Kept only to be compared with the next group's address; the drawing does not read the group
    // through it.
    shown->group = Group;
    LoadImage(&shown->background, GetGroupBackground(Group));
    shown->groupSelected = SelectedGroup == Group;
    std::vector<GGameObject*> objects = GetGroupObjects(Group);
    const int32_t count = static_cast<int32_t>(objects.size());
    // One picture serves every object in turn, so one that cannot be read leaves its cell with the picture the
    // object before it was drawn from.
    TBitmap picture;
    for (int32_t n = 0; n < count && n < GroupPanelCells; ++n) {
        const GGameObject* object = objects[n];
        int32_t f = 0;
        DrawPicture(object, true, &picture, f);
        // SameCellPicture compares four bytes a pixel and depends on this format.
        picture.SetPixelFormat(pf32bit);
        int32_t x = 0, y = 0;
        if (!GetGroupCell(Group, n, x, y)) continue;
        ShownCell& cell = shown->cells.emplace_back();
        cell.x = x;
        cell.y = y;
        cell.frame = f;
        cell.picture = std::make_unique<TBitmap>();
        // The cell needs a bitmap of its own, because the next object is loaded into the same
        // local picture.
        cell.picture->Assign(picture);
        int32_t v = 0;
        if (GetObjectBarValue(object, v)) {
            cell.bar = true;
            // The value counts in hundredths of the cell's width and the result is cut down to
            // whole pixels: 100 gives 32, 50 gives 16, 99 gives 31 and 3 gives 0.
            cell.barWidth = static_cast<int32_t>(v * 32 * 0.01);
            cell.personBar = AsPerson(object) != nullptr;
        }
        if (const GPerson* person = AsPerson(object)) {
            cell.dead = person->IsDead();
            // Death takes precedence, so a cell carries at most one of the two shades.
            cell.unconscious = !cell.dead && person->IsUnconscious();
        }
        cell.selected = object == SelectedObject && ShowSelection;
        cell.dropMark = ShowsItemDropMark(object, PickMode, ActiveObject, ActiveItem);
        cell.dragMark = cell.selected && IsDraggable(object);
        // The same test decides in ImgMouseDown whether a click counts, so the greyed cells are
        // the ones that refuse it.
        cell.greyed = PickMode != PickAny && !IsPickable(object);
    }
    if (Group->Derived.PlayerSide) {
        bool marked = false;
        // Free cells follow the occupied ones, and only the first can carry the move's drop mark.
        // With 4 objects and 6 cells, cells 4 and 5 are free and cell 4 gets the mark; a full
        // group has no place to show it.
        for (int32_t c = count; c < GetGroupCellCount(Group); ++c) {
            int32_t x = 0, y = 0;
            if (!GetGroupCell(Group, c, x, y)) break;
            ShownCell& cell = shown->cells.emplace_back();
            cell.x = x;
            cell.y = y;
            cell.free = true;
            if (!marked && ShowsMoveDropMark(Group, PickMode, ActiveObject, ActiveItem, SelectedObject)) {
                cell.dropMark = true;
                marked = true;
            }
        }
    }
    TBitmap* own = Img->Picture->Bitmap();
    const TBitmap& background = shown->background;
    // The picture as last drawn, nothing else having drawn on it, of the same group over the same background with
    // the same cells in the same places: only the cells that changed are drawn again, each with whatever overlaps
    // its place.
    bool sameCells = lastShown != nullptr && lastShown->group == Group && own->Generation() == shownGeneration &&
                     background.Width() == GroupPanelWidth && background.Height() == GroupPanelHeight &&
                     background.SharesPixelsWith(lastShown->background) && own->Width() == GroupPanelWidth &&
                     own->Height() == GroupPanelHeight && own->PixelFormat() == pf32bit &&
                     shown->groupSelected == lastShown->groupSelected && shown->cells.size() == lastShown->cells.size();
    // sameCells is tested before the index because lastShown may be null, or hold another number
    // of cells, once it is false.
    for (size_t i = 0; sameCells && i < shown->cells.size(); ++i)
        sameCells = shown->cells[i].x == lastShown->cells[i].x && shown->cells[i].y == lastShown->cells[i].y;
    if (sameCells) {
        std::vector<TRect> changed;
        for (size_t i = 0; i < shown->cells.size(); ++i) {
            const ShownCell &now = shown->cells[i], &before = lastShown->cells[i];
            if (now == before) continue;
            // The ring counts if it is there now or was there before: a cell that just lost its
            // drag mark must have the wider area repainted to erase it.
            changed.push_back(CellArea(now.x, now.y, now.dragMark || before.dragMark));
        }
        // Drawn as it stood, the picture stays.
        if (changed.empty()) {
            Img->PictureDrawn(false);
            return;
        }
        // Areas may overlap, but each one starts again from the background inside its own clip, so
        // no blend is laid twice over the same pixels.
        for (const TRect& area : changed) DrawShown(own, *shown, &area);
        Img->PictureDrawn(true);
    } else {
        TBitmap panel;
        panel.SharePixels(background);
        // The cells are laid out for the fixed panel size. A background of another size is fitted
        // here and takes this full path each time, since the partial one copies areas from it one
        // to one.
        if (panel.Width() != GroupPanelWidth || panel.Height() != GroupPanelHeight) {
            panel.SetSize(GroupPanelWidth, GroupPanelHeight);
            if (panel.Empty()) Fill(&panel, Rect(0, 0, GroupPanelWidth, GroupPanelHeight), WindowColour);
        }
        // The partial path above requires a 32-bit picture, so the format set here is what lets
        // later redraws patch it.
        panel.SetPixelFormat(pf32bit);
        DrawShown(&panel, *shown, nullptr);
        Img->PictureDrawn(Img->Picture->Assign(&panel));
    }
    // Read only after all drawing is done; an earlier value would not match at the next Redraw and
    // would force the whole panel to be drawn again.
    shownGeneration = Img->Picture->Bitmap()->Generation();
    lastShown = std::move(shown);
}

// Paints from back to front: background, panel frame, group selection, then the cells in their
// stored order. A null area means the background is already on the panel and everything is drawn.
void TfGroup::DrawShown(TBitmap* panel, const ShownGroup& shown, const TRect* area) {
    TCanvas* canvas = panel->Canvas();
    if (area != nullptr) {
        canvas->SetClip(*area);
        // The background must be restored before anything is blended, or the translucent shades
        // would build up on those of the previous drawing.
        canvas->CopyRect(*area, shown.background.Canvas(), *area);
    }
    Frame(panel, Rect(0, 0, GroupPanelWidth, GroupPanelHeight));
    // 104 by 70 at (1, 1) fills the 106 by 72 panel inside its one-pixel frame.
    if (shown.groupSelected) BlendInClip(panel, 1, 1, 204, groupSelectionMask, 104, 70, SelectionColour);
    for (const ShownCell& cell : shown.cells)
        if (area == nullptr || area->Overlaps(CellArea(cell.x, cell.y, cell.dragMark))) DrawCell(panel, cell);
    // The canvas belongs to the bitmap and outlives this call, so a clip left set would cut off
    // later drawing on it.
    canvas->ClearClip();
}

// Compares the plain fields first and the pixels last, as the pixels cost the most. The frames are
// known to be equal by then, so one frame number serves both pictures.
bool TfGroup::ShownCell::operator==(const ShownCell& o) const {
    if (x != o.x || y != o.y || free != o.free || frame != o.frame || bar != o.bar || personBar != o.personBar ||
        barWidth != o.barWidth || unconscious != o.unconscious || dead != o.dead || selected != o.selected ||
        dropMark != o.dropMark || dragMark != o.dragMark || greyed != o.greyed)
        return false;
    // Two free cells have no picture and are equal; a missing picture against a present one is a
    // change.
    if (picture == nullptr || o.picture == nullptr) return picture == o.picture;
    return SameCellPicture(*picture, *o.picture, frame);
}

// The order of the layers matters: the bar lies on the picture, the shades and the selection cover
// both, the frame is drawn over their edges, and the grey veil comes last so that it dulls all of
// the cell.
void TfGroup::DrawCell(TBitmap* panel, const ShownCell& cell) {
    const int32_t x = cell.x, y = cell.y;
    if (cell.free) {
        Blend(panel, x + 1, y + 1, 38, nullptr, 30, clBlack);
        if (cell.dropMark) Blend(panel, x, y, 127, dropMark, 32, MarkColour);
        Frame(panel, Rect(x, y, x + 32, y + 32));
        return;
    }
    const TBitmap* picture = cell.picture.get();
    if (picture != nullptr && !picture->Empty())
        panel->Canvas()->CopyRect(Rect(x, y, x + 32, y + 32), picture->Canvas(),
                                  Rect(32 * cell.frame, 0, 32 * cell.frame + 32, 32));
    if (cell.bar) {
        const int32_t w = cell.barWidth;
        // The bar takes rows y + 27 to y + 30, which leaves row y + 31 to the cell's frame.
        Fill(panel, Rect(x, y + 27, x + 32, y + 31), cell.personBar ? 0x10191F : WindowColour);
        Fill(panel, Rect(x, y + 27, x + w, y + 31), 0x00C31C);
        Frame(panel, Rect(x, y + 27, x + 32, y + 31));
        // The dividing line stands on the last filled column: a width of 16 puts it at x + 15. An
        // empty bar puts it at x, where x - 1 would fall outside the cell.
        const int32_t end = w > 0 ? w - 1 : 0;
        panel->Canvas()->Pen.Color = FrameColour;
        panel->Canvas()->Pen.Style = psSolid;
        panel->Canvas()->MoveTo(x + end, y + 27);
        panel->Canvas()->LineTo(x + end, y + 31);
    }
    if (cell.dead)
        Blend(panel, x + 1, y + 1, 102, nullptr, 30, 0x000080);
    else if (cell.unconscious)
        Blend(panel, x + 1, y + 1, 63, nullptr, 30, 0x0000FF);
    if (cell.selected) Blend(panel, x + 1, y + 1, 229, selectionMask, 30, SelectionColour);
    if (cell.dropMark) Blend(panel, x, y, 127, dropMark, 32, MarkColour);
    Frame(panel, Rect(x, y, x + 32, y + 32));
    if (cell.dragMark) Blend(panel, x - 2, y - 2, 127, dragMark, 36, MarkColour);
    if (cell.greyed) Blend(panel, x, y, 178, nullptr, 32, clGray);
}

void TfGroup::ImgMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Group == nullptr) return;
    HitTest(X, Y);
    // A click on something that may not be picked leaves the earlier selection untouched and
    // raises no event.
    if (PickMode != PickAny && !IsPickable(HoverObject)) return;
    SelectedObject = HoverObject;
    SelectedGroup = HoverGroup;
    if (OnSelectionClick)
        OnSelectionClick(this);
    else if (OnSelect)
        OnSelect(this);
    // Comes after the events and reads SelectedObject afresh, because a handler may have changed
    // the selection. Other buttons select without dragging, and no drag starts while a pick is
    // under way.
    if (Button == mbLeft && PickMode == PickAny && IsDraggable(SelectedObject)) BeginDrag(false);
    if (HasSelection()) Host().PlaySound(SndSelect, 0);
}

// Only the hint follows the pointer; hovering is not drawn, so no redraw is needed.
void TfGroup::ImgMouseMove(TObject*, TShiftState, int X, int Y) {
    HitTest(X, Y);
    if (HoverObject != nullptr)
        Img->Hint = HoverObject->GetName();
    else if (HoverGroup != nullptr)
        Img->Hint = HoverGroup->GetName();
    else
        Img->Hint = "";
}

// The drag carries just its source panel. What is dragged is looked up there as SelectedObject at
// each drag-over and at the drop, so that selection must last as long as the drag.
void TfGroup::FrameStartDrag(TObject*, TDragObject*& DragObject) {
    auto* drag = new GDragObject;
    drag->SourceFrame = this;
    DragObject = drag;
}

void TfGroup::ImgDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    // Refusal is the starting answer, so each early return below turns the drop down.
    Accept = false;
    auto* drag = dynamic_cast<GDragObject*>(Source);
    if (Group == nullptr || Group->EnemyGroup || drag == nullptr || drag->SourceFrame == nullptr) return;
    HitTest(X, Y);
    // The kind of source frame tells what is dragged: another group panel, or this one, offers its
    // selected object, and an items frame offers an item of the object it shows.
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
        // Held in a local because the move and the OnMoved handler may change the source panel's
        // selection before the object is selected here.
        GGameObject* object = panel->SelectedObject;
        // The drop stands on its own: the world or the panels may have changed since the last drag-over.
        if (!AcceptsObjectDrop(Group, panel == this, object, HoverObject)) return;
        GObjectInfoOutcome moved = MoveObjectToGroup(Group, panel->Group, object);
        // A move that was not done changes no selection, raises no event and plays no sound.
        if (!moved.Done) return;
        // OnMoved comes before OnSelect, so listeners learn of the change in the world before the
        // new selection.
        if (OnMoved) OnMoved(Group, object);
        SelectedObject = object;
        SelectedGroup = nullptr;
        if (OnSelect) OnSelect(this);
        for (int32_t sound : moved.Sounds) Host().PlaySound(sound, 0);
    } else if (auto* items = dynamic_cast<TfItems*>(drag->SourceFrame)) {
        GGameObject* owner = items->Object;
        GBagItem* item = items->SelectedItem;
        if (item == nullptr || !AcceptsItemDrop(Group, owner, HoverObject)) return;
        // Kept apart from HoverObject, which may be cleared or moved on while the item is handed
        // over.
        GGameObject* target = HoverObject;
        GObjectInfoOutcome handed = HandItemTo(target, owner, item);
        if (!handed.Done) return;
        // The receiver becomes the selection. OnMoved is not raised, as no object changed its
        // group.
        SelectedObject = target;
        SelectedGroup = nullptr;
        if (OnSelect) OnSelect(this);
        for (int32_t sound : handed.Sounds) Host().PlaySound(sound, 0);
    }
}
