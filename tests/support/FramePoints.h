// Where a test's pointer goes on a frame: the middle of a group's pin on the city map, of an object's icon in
// a group panel, and of an item's slot in an items frame that shows every item of its object.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "panels/Group.h"
#include "panels/GroupRules.h"
#include "platform/Graphics.h"
#include "world/Objects.h"

// The middle of a group's pin in the map picture.
inline TPoint PinCentre(const GGroup* g) { return Point(16 * g->PinX + 19, 16 * g->PinY + 19); }

// The middle of the object's icon in a panel showing its group.
inline TPoint IconCentre(const TfGroup* panel, const GGameObject* object) {
    std::vector<GGameObject*> objects = GetGroupObjects(panel->Group);
    for (int32_t n = 0; n < static_cast<int32_t>(objects.size()); ++n) {
        int32_t x = 0, y = 0;
        if (objects[n] == object && GetGroupCell(panel->Group, n, x, y)) return Point(x + 16, y + 16);
    }
    ADD_FAILURE() << "the object is not in the panel";
    return Point(-100, -100);
}

// The middle of the item's slot in an items frame that shows every item of its object.
inline TPoint SlotCentre(const GGameObject* owner, const GBagItem* item) {
    int32_t counter[ItemSectionCount] = {};
    for (int32_t i = 0; i < owner->ItemCount; ++i) {
        const GBagItem* it = owner->Items[i];
        const GItemSection& section = owner->ItemSections[it->Section];
        int32_t& n = counter[it->Section];
        if (n >= section.Capacity) continue;
        if (it == item) return Point(section.Cells[n].X + 16, section.Cells[n].Y + 16);
        ++n;
    }
    ADD_FAILURE() << "the item has no slot";
    return Point(-100, -100);
}
