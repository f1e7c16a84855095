// The group panel: one group shown as up to six object icons with health bars and marks, the selection of
// the group or one of its objects, pick modes that restrict what may be chosen, and the drags that move
// persons and gang cars between groups and items onto persons and cars.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Controls.h"
#include "platform/Forms.h"

class GBagItem;
class GGameObject;
class GGroup;

// Pick modes: what a pick dialog (or the main window for a moment) lets the player choose.
const uint8_t PickAny = 0;
const uint8_t PickOnlyObject = 1;
const uint8_t PickCar = 2;
const uint8_t PickPerson = 3;
const uint8_t PickCarOrPerson = 4;
const uint8_t PickServPlace = 5;

const int GroupPanelWidth = 106;
const int GroupPanelHeight = 72;

using TGroupMovedEvent = std::function<void(GGroup* Group, GGameObject* Object)>;

class TfGroup : public TFrame {
public:
    explicit TfGroup(TComponent* AOwner);
    ~TfGroup() override;

    TImage* Img;

    GGameObject* HoverObject = nullptr;
    GGroup* HoverGroup = nullptr;
    GGroup* Group = nullptr;
    GGameObject* SelectedObject = nullptr;
    GGroup* SelectedGroup = nullptr;
    // Raised on a click, after a successful drop, and when ClearSelection or SelectFirstPickable ask.
    TNotifyEvent OnSelect;
    // When set, raised on a click instead of OnSelect: the click changed the selection and nothing in the world.
    TNotifyEvent OnSelectionClick;
    // Raised after a dropped person or car moved into this panel's group.
    TGroupMovedEvent OnMoved;
    uint8_t ShowSelection = 1;
    // Set by the host: the object whose items its items frame shows, and the item selected there.
    GGameObject* ActiveObject = nullptr;
    GBagItem* ActiveItem = nullptr;
    uint8_t PickMode = PickAny;
    GGameObject* PickObject = nullptr;

    void SetGroup(GGroup* group);
    void SetGroupById(uint32_t groupId);
    void Reset();
    // An object or an item the world is about to free: the panel lets go of its hover, its selection (and so
    // the drag that would move it) and its marks.
    void LetGoOf(const GGameObject* object);
    void LetGoOf(const GBagItem* item);
    // A group the world is about to free: the panel that shows it shows nothing, and none keeps it selected.
    void LetGoOf(const GGroup* group);
    void ClearSelection(bool notify);
    bool HasSelection() const;
    void SelectFirstPickable();
    void Redraw();
    // Redraws only when the group, the selection or what the marks depend on changed since the last Redraw: for
    // a change of the selection alone, the group's objects being as they were drawn.
    void RedrawIfSelectionChanged();
    bool IsPickable(const GGameObject* object) const;
    bool IsDraggable(const GGameObject* object) const;
    void HitTest(int x, int y);

    void ImgMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImgMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ImgDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void ImgDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void FrameStartDrag(TObject* Sender, TDragObject*& DragObject);

private:
    // What the picture shows besides the group's objects themselves. The object whose items the items frame
    // shows counts only through the marks it sets: an item's drop marks, or the move's drop mark in a free cell.
    struct Marks {
        const GGroup* group;
        const GGameObject* selectedObject;
        const GGroup* selectedGroup;
        uint8_t showSelection;
        const GBagItem* activeItem;
        const GGameObject* itemMarksFor;
        bool moveDropMark;
        uint8_t pickMode;
        const GGameObject* pickObject;
        bool operator==(const Marks&) const = default;
    };
    Marks CurrentMarks() const;
    Marks drawnMarks{};
    bool drawn = false;

    // What the picture shows, cell by cell, so a Redraw over the same background with the same cells draws
    // again only the cells that changed, and nothing when none did.
    struct ShownCell {
        int32_t x = 0, y = 0;
        bool free = false; // a free cell of a player's group, darkened
        // The object's picture as it was drawn from, shared with the kept file where it is one; null for a free cell.
        std::unique_ptr<TBitmap> picture;
        int32_t frame = 0;
        bool bar = false, personBar = false;
        int32_t barWidth = 0;
        bool unconscious = false, dead = false;
        bool selected = false, dropMark = false, dragMark = false, greyed = false;
        bool operator==(const ShownCell& o) const;
    };
    struct ShownGroup {
        const GGroup* group = nullptr;
        TBitmap background;
        bool groupSelected = false;
        std::vector<ShownCell> cells;
    };
    std::unique_ptr<ShownGroup> lastShown;
    // The picture's generation once drawn: anything else drawing on it is a change as well.
    uint64_t shownGeneration = 0;
    // Draws what is shown onto the panel, or only the part of it within the area.
    void DrawShown(TBitmap* panel, const ShownGroup& shown, const TRect* area);
    void DrawCell(TBitmap* panel, const ShownCell& cell);

    TBitmap* dragMark;
    TBitmap* dropMark;
    TBitmap* selectionMask;
    TBitmap* groupSelectionMask;
};
