/*
 * Builds test objects on the heap and puts them straight into the world lists, which hold them
 * until ClearTestWorld deletes them. Each maker lists its object before it updates the group.
 */
#include "WorldFixture.h"

namespace {
template <class T> void Empty(T** list, int32_t& count) {
    for (int32_t i = 0; i < count; ++i) {
        // The slot is cleared too, so no pointer to a deleted object stays beyond the reset count.
        delete list[i];
        list[i] = nullptr;
    }
    count = 0;
}
} // namespace

void ClearTestWorld() {
    Empty(Persons, PersonCount);
    Empty(Enemies, EnemyCount);
    Empty(Contacts, ContactCount);
    Empty(Cars, CarCount);
    Empty(MiscPlaces, MiscPlaceCount);
    Empty(ServPlaces, ServPlaceCount);
    Empty(Quests, QuestCount);
    Empty(Debts, DebtCount);
    Empty(Groups, GroupCount);
    // Events are records held in the log itself, not pointers, so there is nothing to delete.
    EventCount = 0;
}

GGroup* MakeGroup(uint8_t kind, uint32_t city) {
    GGroup* group = new GGroup;
    group->Kind = kind;
    group->City = city;
    group->AssignId();
    Groups[GroupCount++] = group;
    group->Update();
    return group;
}

GPerson* MakePerson(GGroup* group, uint32_t objectId, uint8_t personType) {
    GPerson* person = new GPerson;
    person->ObjectId = objectId;
    person->Template.PersonType = personType;
    person->Template.Male = 1;
    person->SetupItemSections();
    // A person without a group goes to Persons and is given no group id here.
    if (group != nullptr && group->EnemyGroup)
        Enemies[EnemyCount++] = person;
    else
        Persons[PersonCount++] = person;
    if (group != nullptr) {
        person->GroupId = group->Id;
        group->Update();
    }
    return person;
}

GCar* MakeCar(GGroup* group, uint32_t objectId, uint32_t seats, uint8_t bodyStyle, bool gangOwned) {
    GCar* car = new GCar;
    car->ObjectId = objectId;
    car->Model.Seats = seats;
    car->Model.BodyStyle = bodyStyle;
    car->GangOwned = gangOwned ? 1 : 0;
    car->SetupItemSections();
    Cars[CarCount++] = car;
    if (group != nullptr) {
        car->GroupId = group->Id;
        group->Update();
    }
    return car;
}
