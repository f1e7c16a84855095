// The items frame: the items of one person, car or place laid out in their item sections, 32 x 32 pixels a
// slot, with the selection, the drag of an item to another section of the same object, drop marks and hints.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Controls.h"
#include "platform/Forms.h"

class GBagItem;
class GGameObject;

// Which items the frame shows.
const uint8_t ItemsShowNone = 0;
const uint8_t ItemsShowTraceable = 1; // trackers, spy cameras, jammers and quest goods
const uint8_t ItemsShowAll = 2;       // every item and the free cells of the bag

const int ItemsFrameWidth = 198;
const int ItemsFrameHeight = 110;

using TItemMovedEvent = std::function<void(GBagItem* Item)>;

class TfItems : public TFrame {
public:
    explicit TfItems(TComponent* AOwner);
    ~TfItems() override;

    TImage* Img;

    GGameObject* Object = nullptr;
    GBagItem* HoverItem = nullptr;
    uint8_t Mode = ItemsShowNone;
    GBagItem* SelectedItem = nullptr;
    // Raised after a drop moved the selected item.
    TItemMovedEvent OnItemMoved;
    // Raised when the selection changes or a drop succeeded.
    TNotifyEvent OnChange;
    // When set, raised on a click instead of OnChange: the click changed the selection and nothing in the world.
    TNotifyEvent OnSelectionClick;

    void Reset();
    // An object or an item the world is about to free: the frame lets go of its hover, its selection (and so
    // the drag that would move it), and of the object it shows, which leaves it empty.
    void LetGoOf(const GGameObject* object);
    void LetGoOf(const GBagItem* item);
    // The caption and the mode follow the object as it is whenever the frame draws: a car stolen while shown
    // shows all its items from the next Draw on, as if the host had shown it afresh. A click hits what was drawn.
    void SetObject(GGameObject* object);
    void GetCaption(AnsiString& text) const { text = caption; }
    AnsiString GetCaption() const { return caption; }
    void Draw();
    // Draws only when the object, the mode or the selection changed since the last Draw: for a change of the
    // selection alone, the object's items being as they were drawn.
    void DrawIfSelectionChanged();
    void ClearSelection(bool notify);
    void HitTest(int x, int y);
    bool IsItemShown(const GBagItem* item) const;
    void DrawSlot(TBitmap* target, TBitmap* picture, bool dropMark, bool dragMark, bool selected, bool placeholder,
                  int frame, int y, int x);

    void ImgMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImgMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ImgDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void ImgDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void FrameStartDrag(TObject* Sender, TDragObject*& DragObject);

private:
    // Takes the caption and the mode from the object as it now is.
    void FollowObject();
    TBitmap* dragMark;
    TBitmap* dropMark;
    TBitmap* selectionMask;
    AnsiString caption;
    // What the picture shows, so a Draw that would paint it over the same changes nothing, and the window does
    // not show it again.
    struct ShownSlot {
        int32_t x = 0, y = 0, frame = -1;
        bool dropMark = false, dragMark = false, selected = false, placeholder = false;
        std::unique_ptr<TBitmap> picture; // the slot's strip, null for a free cell
        bool operator==(const ShownSlot& o) const;
    };
    struct ShownItems {
        TBitmap background;
        std::vector<ShownSlot> slots;
        bool operator==(const ShownItems& o) const;
    };
    std::unique_ptr<ShownItems> lastShown;
    // Draws what is shown onto the target, or only the part of it within the area.
    void DrawShown(TBitmap* target, const ShownItems& shown, const TRect* area);
    // The picture's generation once drawn: anything else drawing on it is a change as well.
    uint64_t shownGeneration = 0;
    // What the last Draw was asked to show.
    const GGameObject* drawnObject = nullptr;
    const GBagItem* drawnItem = nullptr;
    uint8_t drawnMode = ItemsShowNone;
    bool drawn = false;
};
