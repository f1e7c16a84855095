/*
 * Answers a group panel's questions as free functions that keep no state of their own: which
 * objects belong to a group, where its cells lie, which background suits it, and which drags,
 * picks and drops it allows. The answers come from the arguments, the world's object lists and
 * ActionScreenOpen. A drag is judged in two halves: IsObjectDraggable decides by the kind of
 * object at the start, and AcceptsObjectDrop looks at the target and the drop point without
 * testing the kind again.
 */
#include "panels/GroupRules.h"

#include "rules/Utilities.h"
#include "world/Crew.h"
#include "world/Objects.h"
#include "world/State.h"

std::vector<GGameObject*> GetGroupObjects(const GGroup* group) {
    std::vector<GGameObject*> objects;
    if (group == nullptr) return objects;
    // Membership is read from each object's GroupId, as the group keeps no list that is used here.
    // The generic parameter lets one lambda walk lists of different pointer types, and null
    // entries in a list are passed over.
    auto collect = [&](auto* const* list, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            if (list[i] != nullptr && list[i]->GroupId == group->Id) objects.push_back(list[i]);
    };
    collect(ServPlaces, ServPlaceCount);
    collect(MiscPlaces, MiscPlaceCount);
    collect(Cars, CarCount);
    // One of the two people lists is searched, so a person in the other list with the same GroupId
    // is not taken for a member.
    if (group->EnemyGroup)
        collect(Enemies, EnemyCount);
    else
        collect(Persons, PersonCount);
    return objects;
}

bool GetGroupCell(const GGroup* group, int32_t n, int32_t& x, int32_t& y) {
    // On false x and y stay as the caller left them.
    if (group == nullptr || n < 0 || n >= GroupPanelCells) return false;
    x = group->Derived.Cells[n].X;
    y = group->Derived.Cells[n].Y;
    return true;
}

int32_t GetGroupCellCount(const GGroup* group) {
    if (group == nullptr) return 0;
    int32_t capacity = group->Derived.Capacity;
    // With six cells a capacity of 9 gives 6, -1 gives 0 and 4 stays 4.
    return capacity < 0 ? 0 : capacity > GroupPanelCells ? GroupPanelCells : capacity;
}

AnsiString GetGroupBackground(const GGroup* group) {
    // Null is switched as kind 0. The crew case below reads through group, so GroupCrew must have
    // another value than 0.
    switch (group != nullptr ? group->Kind : 0) {
    case GroupTarget:
    case GroupCarStash:
    case GroupGarage:
    case GroupDowntown:
    case GroupLocalGang:
    case GroupMafiaBoss: return "group_ground";
    case GroupCrew:
        if (group->Derived.Where == CrewAtMiscPlace) return "group_house";
        if (group->Derived.Where == CrewInCar) return group->Derived.TwoWheeler ? "group_moto" : "group_car";
        return "group_ground";
    case GroupCarPark:
    case GroupMainRoad:
    case GroupRacePlace: return "group_road";
    case GroupBank:
    case GroupSupermarket:
    case GroupHospital:
    case GroupSchool:
    case GroupOfficer:
    case GroupAirport:
    case GroupInformer: return "group_office";
    default: return "group_house";
    }
}

bool GetObjectBarValue(const GGameObject* object, int32_t& value) {
    if (const GPerson* person = AsPerson(object)) {
        value = person->Health;
    } else if (const GCar* car = AsCar(object)) {
        // Capped before the cast, so a condition too large for int32_t is not converted.
        value = car->Condition > 100 ? 100 : static_cast<int32_t>(car->Condition);
    } else {
        return false;
    }
    // Bounds what the branches above let through: a health of 130 becomes 100, a negative health
    // or condition 0.
    value = value < 0 ? 0 : value > 100 ? 100 : value;
    return true;
}

namespace {
bool IsGangCar(const GGameObject* object) {
    const GCar* car = AsCar(object);
    return car != nullptr && car->GangOwned != 0;
}

bool IsCrewMember(const GGameObject* object) {
    const GPerson* person = AsPerson(object);
    return person != nullptr && person->Template.PersonType == PersonCrew;
}
} // namespace

bool IsObjectDraggable(const GGameObject* object) {
    if (object == nullptr) return false;
    if (AsPerson(object) != nullptr) return !ActionScreenOpen;
    return IsGangCar(object);
}

bool IsObjectPickable(uint8_t pickMode, const GGameObject* pickObject, const GGroup* group, const GGameObject* object) {
    const bool car = AsCar(object) != nullptr;
    const bool person = AsPerson(object) != nullptr;
    switch (pickMode) {
    // Compares identity, so two nulls match as well: the group itself being the thing to pick.
    case 1: return object == pickObject;
    case 2: return car;
    case 3: return person;
    case 4: return car || person;
    case 5: return group != nullptr && group->PriceBase < 1 && AsServPlace(object) != nullptr;
    // Mode 0 and modes above 5 put no limit on the pick, not even for null.
    default: return true;
    }
}

bool AcceptsObjectDrop(const GGroup* target, bool fromThisPanel, const GGameObject* dragged,
                       const GGameObject* underPoint) {
    if (target == nullptr || target->EnemyGroup || dragged == nullptr) return false;
    return underPoint == nullptr && !fromThisPanel && target->Derived.PlayerSide != 0;
}

bool AcceptsItemDrop(const GGroup* target, const GGameObject* owner, const GGameObject* underPoint) {
    if (target == nullptr || target->EnemyGroup || owner == nullptr || underPoint == nullptr) return false;
    // The item already lies in its owner, so letting it go there is no transfer.
    if (underPoint == owner) return false;
    if (IsCrewMember(underPoint)) return true;
    return !ActionScreenOpen && IsGangCar(underPoint);
}

bool ShowsMoveDropMark(const GGroup* group, uint8_t pickMode, const GGameObject* activeObject,
                       const GBagItem* activeItem, const GGameObject* selectedObject) {
    // Needs activeItem to be null where ShowsItemDropMark needs it set, so one drag cannot raise
    // both marks.
    if (group == nullptr || pickMode != 0 || activeItem != nullptr || activeObject == nullptr) return false;
    if (AsPerson(activeObject) == nullptr && !IsGangCar(activeObject)) return false;
    return activeObject != selectedObject && CanAddToGroup(group, activeObject);
}

bool ShowsItemDropMark(const GGameObject* object, uint8_t pickMode, GGameObject* activeObject,
                       const GBagItem* activeItem) {
    if (object == nullptr || pickMode != 0 || activeObject == nullptr || activeItem == nullptr) return false;
    if (object == activeObject) return false;
    // The item is tried in its own preferred section, with the active object as the giver.
    return object->CanTakeItem(activeItem->Info.PreferredSection, activeObject, activeItem);
}
