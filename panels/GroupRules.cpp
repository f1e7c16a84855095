#include "panels/GroupRules.h"

#include "rules/Utilities.h"
#include "world/Objects.h"
#include "world/State.h"

std::vector<GGameObject*> GetGroupObjects(const GGroup* group) {
    std::vector<GGameObject*> objects;
    if (group == nullptr) return objects;
    auto collect = [&](auto* const* list, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            if (list[i] != nullptr && list[i]->GroupId == group->Id) objects.push_back(list[i]);
    };
    collect(ServPlaces, ServPlaceCount);
    collect(MiscPlaces, MiscPlaceCount);
    collect(Cars, CarCount);
    if (group->EnemyGroup)
        collect(Enemies, EnemyCount);
    else
        collect(Persons, PersonCount);
    return objects;
}

bool GetGroupCell(const GGroup* group, int32_t n, int32_t& x, int32_t& y) {
    if (group == nullptr || n < 0 || n >= GroupPanelCells) return false;
    x = group->Derived.Cells[n].X;
    y = group->Derived.Cells[n].Y;
    return true;
}

int32_t GetGroupCellCount(const GGroup* group) {
    if (group == nullptr) return 0;
    int32_t capacity = group->Derived.Capacity;
    return capacity < 0 ? 0 : capacity > GroupPanelCells ? GroupPanelCells : capacity;
}

AnsiString GetGroupBackground(const GGroup* group) {
    switch (group != nullptr ? group->Kind : 0) {
    case GroupTarget:
    case GroupCarStash:
    case GroupGarage:
    case GroupDowntown:
    case GroupLocalGang:
    case GroupMafiaBoss: return "group_ground";
    case GroupCrew:
        if (group->Derived.Where == 1) return "group_house";
        if (group->Derived.Where == 3) return group->Derived.TwoWheeler ? "group_moto" : "group_car";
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
        value = car->Condition > 100 ? 100 : static_cast<int32_t>(car->Condition);
    } else {
        return false;
    }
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
    case 1: return object == pickObject;
    case 2: return car;
    case 3: return person;
    case 4: return car || person;
    case 5: return group != nullptr && group->PriceBase < 1 && AsServPlace(object) != nullptr;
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
    if (underPoint == owner) return false;
    if (IsCrewMember(underPoint)) return true;
    return !ActionScreenOpen && IsGangCar(underPoint);
}

bool CanAddToGroup(const GGroup* group, const GGameObject* object) {
    if (group == nullptr || object == nullptr) return false;
    return group->CanAdd(AsCar(object), AsPerson(object) != nullptr ? 1 : 0);
}

AnsiString GetGroupRoomRefusal(const GGroup* group, const GGameObject* object) {
    if (group == nullptr || object == nullptr || CanAddToGroup(group, object)) return AnsiString();
    const bool car = AsCar(object) != nullptr;
    const bool person = AsPerson(object) != nullptr;
    switch (group->Kind) {
    case GroupCrew:
        if (group->GetCar() != nullptr) {
            if (car) return "一个团伙无法同时使用两辆车。";
            if (person) return "暂时无法添加成员。团伙所用车辆的座位已满。";
        }
        return "团伙成员数超过了车辆最大乘员数！";
    case GroupGarage:
        if (car) return "嗨朋友，你需要一个新车库！";
        if (person) return "你想让人睡车库里？创意不错，人家不许。";
        break;
    case GroupHideout:
        if (car) return "此处不准停车！";
        if (person) return "要想多张床，就得多间房。";
        break;
    default: break;
    }
    return "此项举措无法实行。";
}

AnsiString GetKeeperRefusal(const GGroup* group) {
    if (group == nullptr || group->PriceBase < 1 || !HasOverdueLoanInCity(static_cast<uint32_t>(CurrentCity)))
        return AnsiString();
    return "那" + group->GetTitle() + "说道：\n\n" +
           RandomOf6("我现在无法信任你。地下钱庄的事，我也听说了。", "让我怎么信得过你？向人借钱不还的家伙，扑街去吧！",
                     "钱庄老板说你这家伙，人品很差。", "先把钱还清，再来叙交情。",
                     "听说因为债款的事儿，你把钱庄老板给惹毛了。在此事搞定之前，我不认你这个朋友。",
                     "还清债款之前别让我再看到你，否则见一回就鄙视乃一回。");
}

bool ShowsMoveDropMark(const GGroup* group, uint8_t pickMode, const GGameObject* activeObject,
                       const GBagItem* activeItem, const GGameObject* selectedObject) {
    if (group == nullptr || pickMode != 0 || activeItem != nullptr || activeObject == nullptr) return false;
    if (AsPerson(activeObject) == nullptr && !IsGangCar(activeObject)) return false;
    return activeObject != selectedObject && CanAddToGroup(group, activeObject);
}

bool ShowsItemDropMark(const GGameObject* object, uint8_t pickMode, GGameObject* activeObject,
                       const GBagItem* activeItem) {
    if (object == nullptr || pickMode != 0 || activeObject == nullptr || activeItem == nullptr) return false;
    if (object == activeObject) return false;
    return object->CanTakeItem(activeItem->Info.PreferredSection, activeObject, activeItem);
}
