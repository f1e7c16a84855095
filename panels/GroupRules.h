// What a group panel shows and allows, without painting: the order of a group's objects and their cells,
// what may be dragged or picked, which drops a panel accepts, and the texts a refused move shows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/System.h"
#include "world/Crew.h"

class GBagItem;
class GGameObject;
class GGroup;

// The group's objects in the panel's order: its service places, misc places, cars, then persons (of Enemies
// for an enemy group), each list in list order. Only the first six get a cell.
std::vector<GGameObject*> GetGroupObjects(const GGroup* group);

// Cell n of the group's panel; false for n outside the six cells.
bool GetGroupCell(const GGroup* group, int32_t n, int32_t& x, int32_t& y);
// How many cells the panel marks as room: the group's capacity, bounded by the six cells (a saved group's
// capacity is whatever the file says, and a crew in a big car has more seats than cells).
int32_t GetGroupCellCount(const GGroup* group);

// The panel background's picture by group kind.
AnsiString GetGroupBackground(const GGroup* group);

// A person's health or a car's condition (0 to 100) for the icon's bar; false for places.
bool GetObjectBarValue(const GGameObject* object, int32_t& value);

// A person while no action screen is open, or a gang-owned car at any time.
bool IsObjectDraggable(const GGameObject* object);
// The pick-mode test; the object may be null (the group itself).
bool IsObjectPickable(uint8_t pickMode, const GGameObject* pickObject, const GGroup* group, const GGameObject* object);

// A person or a gang car dragged from another panel, let go over the empty area of a player-side group
// that is not an enemy group.
bool AcceptsObjectDrop(const GGroup* target, bool fromThisPanel, const GGameObject* dragged,
                       const GGameObject* underPoint);
// An item from an items frame let go over another object of a group that is not an enemy group: any crew
// member, or a gang car while no action screen is open.
bool AcceptsItemDrop(const GGroup* target, const GGameObject* owner, const GGameObject* underPoint);

// The move drop mark on the panel's first room cell while the host's active object could be dropped here.
bool ShowsMoveDropMark(const GGroup* group, uint8_t pickMode, const GGameObject* activeObject,
                       const GBagItem* activeItem, const GGameObject* selectedObject);
// The item drop mark on an icon that could take the host's active item.
bool ShowsItemDropMark(const GGameObject* object, uint8_t pickMode, GGameObject* activeObject,
                       const GBagItem* activeItem);
