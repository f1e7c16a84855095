// What the items frame shows and allows, without painting: its caption and mode by object, which items a
// mode shows, where each item's slot lies, and which section a drop at a point targets.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/System.h"

class GBagItem;
class GGameObject;

// The caption above the frame and the frame's mode (ItemsShowNone, ItemsShowTraceable, ItemsShowAll) for
// the object; an empty caption and mode 0 for null or an object whose items the player never sees.
void GetItemsCaptionAndMode(const GGameObject* object, AnsiString& caption, uint8_t& mode);
bool IsItemShownInMode(uint8_t mode, const GBagItem* item);

// One slot of the frame: an item (null for a free bag cell) in its section's cell.
struct GItemSlot {
    GBagItem* Item;
    int32_t Section;
    int32_t X;
    int32_t Y;
    bool DropMark;
};
// The shown items in list order, each in the next cell of its section; items beyond their section's
// capacity (or in no section at all, from a damaged file) get no slot. In the mode that shows all items the
// bag's remaining cells follow as slots without an item.
std::vector<GItemSlot> PlaceItems(const GGameObject* object, uint8_t mode);
// While an item is selected, marks in each section the first placeholder or free bag cell that could take it.
void MarkDropSlots(GGameObject* object, const GBagItem* selected, std::vector<GItemSlot>& slots);
// The first slot holding the point (right edge inside, bottom edge outside); null when none.
const GItemSlot* FindSlotAt(const std::vector<GItemSlot>& slots, int32_t x, int32_t y);

// A drop on an item targets that item's section; anywhere else the bag.
int32_t GetItemDropSection(const GBagItem* underPoint);
// The items-frame drag-over test for a move within the shown object.
bool AcceptsItemMove(GGameObject* object, const GBagItem* selected, int32_t section);
