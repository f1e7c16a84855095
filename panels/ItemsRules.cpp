/*
 * Works out what the items frame shows for an object and which moves it accepts, without drawing
 * or keeping anything between calls. The mode from GetItemsCaptionAndMode filters the items that
 * PlaceItems lays out. Marking drop slots and finding the slot under a point both work on that
 * layout, so they agree with what is painted.
 */
#include "panels/ItemsRules.h"

#include "panels/Items.h"
#include "rules/Utilities.h"
#include "world/Items.h"
#include "world/Objects.h"

void GetItemsCaptionAndMode(const GGameObject* object, AnsiString& caption, uint8_t& mode) {
    // Both results are cleared first, so a kind or place type without a branch below ends with no
    // caption and no items. A person outside the crew gets a caption but keeps ItemsShowNone.
    caption = AnsiString();
    mode = ItemsShowNone;
    if (const GPerson* person = AsPerson(object)) {
        caption = person->GetName() + "的随身背囊:";
        if (person->Template.PersonType == PersonCrew) mode = ItemsShowAll;
    } else if (const GCar* car = AsCar(object)) {
        caption = car->GetName() + "的储物空间:";
        mode = car->GangOwned ? ItemsShowAll : ItemsShowTraceable;
    } else if (const GMiscPlace* place = AsMiscPlace(object)) {
        if (place->PlaceType == MiscHouse || place->PlaceType == MiscAtm) {
            caption = place->GetName() + "的收藏物品:";
            mode = ItemsShowTraceable;
        }
    } else if (const GServPlace* serv = AsServPlace(object)) {
        if (serv->PlaceType == ServStore) {
            caption = serv->GetName();
            mode = ItemsShowAll;
        }
    }
}

bool IsItemShownInMode(uint8_t mode, const GBagItem* item) {
    if (item == nullptr) return false;
    if (mode == ItemsShowAll) return true;
    if (mode != ItemsShowTraceable) return false;
    switch (item->Info.Category) {
    case CatGpsTracker:
    case CatSpyCamera:
    case CatGpsJammer:
    case CatQuestLoot: return true;
    default: return false;
    }
}

namespace {
// Keeps the stored capacity within the cell array, so a cell index below the result can be read.
// The section itself must be checked by the caller.
int32_t SectionCapacity(const GGameObject* object, int32_t section) {
    int32_t capacity = object->ItemSections[section].Capacity;
    return capacity < 0 ? 0 : capacity > MaxSectionCells ? MaxSectionCells : capacity;
}
} // namespace

std::vector<GItemSlot> PlaceItems(const GGameObject* object, uint8_t mode) {
    std::vector<GItemSlot> slots;
    if (object == nullptr) return slots;
    // Counts the cells taken in each section and so is also the index of the next one. With three
    // shown bag items and a capacity of 5, the items get cells 0 to 2 and the free slots cells 3
    // and 4.
    int32_t used[ItemSectionCount] = {};
    const int32_t count = object->ItemCount < 0 ? 0 : object->ItemCount > MaxItems ? MaxItems : object->ItemCount;
    for (int32_t i = 0; i < count; ++i) {
        GBagItem* item = object->Items[i];
        // A hidden item takes no cell, so the shown ones close up.
        if (!IsItemShownInMode(mode, item)) continue;
        const int32_t s = item->Section;
        if (s >= ItemSectionCount || used[s] >= SectionCapacity(object, s)) continue;
        const GCell& cell = object->ItemSections[s].Cells[used[s]++];
        slots.push_back({item, s, cell.X, cell.Y, false});
    }
    if (mode == ItemsShowAll)
        for (int32_t c = used[0]; c < SectionCapacity(object, 0); ++c) {
            // The literal 0 in this loop and SectionBag must be the same section.
            const GCell& cell = object->ItemSections[SectionBag].Cells[c];
            slots.push_back({nullptr, 0, cell.X, cell.Y, false});
        }
    return slots;
}

void MarkDropSlots(GGameObject* object, const GBagItem* selected, std::vector<GItemSlot>& slots) {
    if (object == nullptr || selected == nullptr) return;
    bool marked[ItemSectionCount] = {};
    for (GItemSlot& slot : slots) {
        // Placeholder items come before the free cells in the list, so a bag placeholder gets the
        // mark ahead of a free cell.
        const bool candidate = slot.Item == nullptr || slot.Item->Info.Placeholder != 0;
        if (!candidate || marked[slot.Section] || !object->CanTakeItem(slot.Section, object, selected)) continue;
        slot.DropMark = true;
        marked[slot.Section] = true;
    }
}

const GItemSlot* FindSlotAt(const std::vector<GItemSlot>& slots, int32_t x, int32_t y) {
    for (const GItemSlot& slot : slots)
        if (slot.Item != nullptr && PointInRect(slot.X, slot.Y, slot.X + 32, slot.Y + 32, x, y)) return &slot;
    return nullptr;
}

int32_t GetItemDropSection(const GBagItem* underPoint) { return underPoint != nullptr ? underPoint->Section : 0; }

bool AcceptsItemMove(GGameObject* object, const GBagItem* selected, int32_t section) {
    if (object == nullptr || selected == nullptr) return false;
    // The object is both giver and taker, as the move stays inside it.
    return object->CanTakeItem(section, object, selected);
}
