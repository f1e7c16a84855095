#include "world/Objects.h"

#include "world/Host.h"

const char FullListCaption[] = "Error";

GGroup* Groups[MaxGroups] = {};
int32_t GroupCount = 0;
GPerson* Persons[MaxPersons] = {};
int32_t PersonCount = 0;
GPerson* Enemies[MaxEnemies] = {};
int32_t EnemyCount = 0;
GContact* Contacts[MaxContacts] = {};
int32_t ContactCount = 0;
GCar* Cars[MaxCars] = {};
int32_t CarCount = 0;
GMiscPlace* MiscPlaces[MaxMiscPlaces] = {};
int32_t MiscPlaceCount = 0;
GServPlace* ServPlaces[MaxServPlaces] = {};
int32_t ServPlaceCount = 0;
GQuest* Quests[MaxQuests] = {};
int32_t QuestCount = 0;
GDebt* Debts[MaxDebts] = {};
int32_t DebtCount = 0;

GGameObject::~GGameObject() {
    for (int32_t i = 0; i < ItemCount; ++i) delete Items[i];
}

AnsiString GGameObject::GetName() const { return Link != nullptr ? Link->GetName() : Name; }

int32_t GGameObject::IndexOfItem(const GBagItem* item) const {
    for (int32_t i = 0; i < ItemCount; ++i)
        if (Items[i] == item) return i;
    return -1;
}

bool GGameObject::RemoveItem(int32_t position) {
    if (position < 0 || position >= ItemCount) return false;
    delete Items[position];
    for (int32_t i = position; i + 1 < ItemCount; ++i) Items[i] = Items[i + 1];
    Items[--ItemCount] = nullptr;
    return true;
}

bool DeleteWorldObject(GGameObject*, int32_t) { return false; }

AnsiString GetHeroName() {
    if (PersonCount < 1 || Persons[0] == nullptr) return AnsiString();
    return Persons[0]->GetName();
}
