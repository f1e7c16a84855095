// A seeded soak of the world as both screens see it: random rests, dealings, moves between groups, items dragged
// between owners and sections on the main window and on the action screen, and actions played to their ends. The
// host keeps every object and item it is shown, and the action's view what its panels show, and each reads them
// all on every later call: a record the world frees without telling them first is read after its free, which the
// sanitizer reports. KESTRANE_FREE_SOAK_STEPS=n plays n steps, KESTRANE_FREE_SOAK_SEED=s repeats a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "rules/Random.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Outcome.h"
#include "scenes/engine/Screen.h"
#include "support/RecordingActionView.h"
#include "support/RecordingHost.h"
#include "support/WorldFixture.h"
#include "world/Career.h"
#include "world/CityMap.h"
#include "world/Crew.h"
#include "world/Daycycle.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/Setup.h"
#include "world/State.h"
#include "world/Trade.h"

namespace {

const int64_t DefaultSteps = 40000;
const int32_t StepsPerWorld = 150;
const int32_t MaxTurns = 60;

int64_t EnvNumber(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == 0) return fallback;
    return std::strtoll(text, nullptr, 10);
}

struct FreeSoakCounts {
    int64_t Shown = 0, Drags = 0, Moved = 0, GroupMoves = 0, Dealings = 0, Rests = 0, Actions = 0, ScreenDrags = 0;
    int64_t Turns = 0, Worlds = 0;
};

template <class T> void Collect(std::vector<GGameObject*>& into, T* const* list, int32_t count, uint32_t groupId) {
    for (int32_t i = 0; i < count; ++i)
        if (list[i] != nullptr && (groupId == 0 || list[i]->GroupId == groupId)) into.push_back(list[i]);
}

std::vector<GGameObject*> ObjectsOf(const GGroup* group) {
    std::vector<GGameObject*> objects;
    if (group == nullptr) return objects;
    Collect(objects, Persons, PersonCount, group->Id);
    Collect(objects, Enemies, EnemyCount, group->Id);
    Collect(objects, Cars, CarCount, group->Id);
    Collect(objects, MiscPlaces, MiscPlaceCount, group->Id);
    Collect(objects, ServPlaces, ServPlaceCount, group->Id);
    return objects;
}

template <class T> T* OneOf(const std::vector<T*>& list) {
    return list.empty() ? nullptr : list[static_cast<size_t>(Random(static_cast<int32_t>(list.size())))];
}

// An item of the owner's, an empty slot as often as not.
GBagItem* SomeItem(const GGameObject* owner) {
    if (owner == nullptr || owner->ItemCount == 0) return nullptr;
    return owner->Items[Random(owner->ItemCount)];
}

// A drag of an item between sections of one owner or between two owners, as an items frame and a group panel
// let it: refused where the frames would refuse it.
bool DragItem(const std::vector<GGameObject*>& owners, FreeSoakCounts& counts) {
    GGameObject* from = OneOf(owners);
    GGameObject* to = Random(2) == 0 ? from : OneOf(owners);
    GBagItem* item = SomeItem(from);
    if (from == nullptr || to == nullptr || item == nullptr) return false;
    ++counts.Drags;
    if (to != from) {
        if (!HandItemTo(to, from, item).Done) return false;
        ++counts.Moved;
        return true;
    }
    const int32_t section = Random(ItemSectionCount);
    if (!to->CanTakeItem(section, from, item)) return false;
    AnsiString message;
    if (!to->MoveItem(section, from, from->IndexOfItem(item), message)) return false;
    ++counts.Moved;
    return true;
}

// The main window's host, as the soak plays it: it answers yes, keeps what it is shown, and plays the actions a
// day's events start.
class SoakHost : public RecordingHost {
public:
    GActionHost* Actions = nullptr;
    FreeSoakCounts* Counts = nullptr;
    void StartAction(int32_t action, GGroup* crew, GGameObject* target) override {
        RecordingHost::StartAction(action, crew, target);
        if (Actions == nullptr || ActionScreenOpen) return;
        ++Counts->Actions;
        PerformAction(*Actions, action, crew, false, target);
    }
    bool ShowDebtCollector(GServPlace* lender) override {
        RecordingHost::ShowDebtCollector(lender);
        return Random(2) == 0;
    }
};

class FreeSoak : public ::testing::Test {
protected:
    GCityInfo savedCities[CityCount];
    FreeSoakCounts counts;
    GCityMap map;
    SoakHost host;
    ScriptedActionHost actions;

    void SetUp() override {
        std::copy(Cities, Cities + CityCount, savedCities);
        host.KeepShown = true;
        host.Answer = IDYES;
        host.Actions = &actions;
        host.Counts = &counts;
        actions.Play = [this](GActionState& s, RecordingActionView& view) { PlayScreen(s, view); };
        SetHost(&host);
        ASSERT_TRUE(LoadUserData(GetUserDataFileName()));
    }
    void TearDown() override {
        host.Kept.Clear();
        ClearTestWorld();
        FreeWorld();
        ClearWorld();
        SetHost(nullptr);
        QuitRequested = ActionScreenOpen = false;
        std::copy(savedCities, savedCities + CityCount, Cities);
    }

    GGroup* CityGroup(uint32_t GCityInfo::*id) const { return FindGroup(Cities[CurrentCity - 1].*id); }
    GGroup* Crew() const { return CityGroup(&GCityInfo::CrewGroupId); }

    void NewWorld() {
        host.Kept.Clear();
        ClearTestWorld();
        FreeWorld();
        ClearWorld();
        ++counts.Worlds;
        QuitRequested = false;
        Difficulty = Random(4) + 1;
        AdvancedMode = Random(2) == 0;
        CurrentCity = Random(CityCount) + 1;
        GameDay = Random(100) + 1;
        uint32_t row = 1;
        PickPersonTemplate(PersonCrew, row);
        GPerson* hero = AddPerson(nullptr, row, static_cast<uint8_t>(Random(SkillCount) + 1), true);
        ASSERT_NE(hero, nullptr);
        hero->GiveStartingItems();
        map = GCityMap();
        map.GenerateWorld(hero);
        ApplyDifficulty();
        Cash += 20000;
        // A gang to drag between: a few members and a car or two, each with things in its bags.
        for (int k = 0; k < 3; ++k) {
            uint32_t person = 1;
            if (PickPersonTemplate(PersonCrew, person))
                AddPerson(Crew(), person, static_cast<uint8_t>(Random(6) + 1), false);
        }
        for (int k = 0; k < 2; ++k) {
            if (GCar* car = AddCar(Random(2) == 0 ? Crew() : CityGroup(&GCityInfo::GarageGroupId), Random(20) + 1))
                car->GangOwned = 1;
        }
        for (GGameObject* o : GangOwners())
            for (int k = 0; k < 4; ++k) o->AddItem(static_cast<uint32_t>(Random(62) + 1), 1);
    }

    // The gang's persons and cars in the current city: what the frames let the player drag between.
    std::vector<GGameObject*> GangOwners() const {
        std::vector<GGameObject*> owners;
        for (uint32_t GCityInfo::*id : {&GCityInfo::CrewGroupId, &GCityInfo::HideoutGroupId, &GCityInfo::GarageGroupId})
            for (GGameObject* o : ObjectsOf(CityGroup(id)))
                if (AsPerson(o) != nullptr || AsCar(o) != nullptr) owners.push_back(o);
        return owners;
    }

    // Any object of any group of the city, as the map and a panel would show it.
    GGameObject* SomeObjectOfTheCity() const {
        std::vector<GGroup*> groups;
        for (int32_t i = 0; i < GroupCount; ++i)
            if (Groups[i]->City == static_cast<uint32_t>(CurrentCity)) groups.push_back(Groups[i]);
        return OneOf(ObjectsOf(OneOf(groups)));
    }

    // The main window shows an object and one of its items (an empty slot too) in its frames.
    void Show() {
        GGameObject* object = Random(2) == 0 ? OneOf(GangOwners()) : SomeObjectOfTheCity();
        if (object == nullptr) return;
        host.Kept.Show(object);
        host.Kept.Show(SomeItem(object));
        ++counts.Shown;
    }

    TRemover Remover() const {
        return {.Item = [](GGameObject* owner, GBagItem* item,
                           int32_t index) { return RemoveOwnedItem(owner, item, index); },
                .Object = [](GGameObject* object) { return DeleteWorldObject(object, -1); }};
    }

    void Deal() {
        ++counts.Dealings;
        GGameObject* owner = OneOf(GangOwners());
        if (owner == nullptr) return;
        switch (Random(5)) {
        case 0: ThrowAwayItem(owner, SomeItem(owner), Remover()); break;
        case 1: SellItemToStore(owner, SomeItem(owner), Remover()); break;
        case 2:
            if (Random(4) == 0) AbandonCar(owner, Remover());
            break;
        case 3:
            if (Random(4) == 0) FireCrewMember(owner, Remover());
            break;
        default: SellCarToDealer(owner, Remover()); break;
        }
    }

    void MoveBetweenGroups() {
        std::vector<GGroup*> own;
        for (uint32_t GCityInfo::*id : {&GCityInfo::CrewGroupId, &GCityInfo::HideoutGroupId, &GCityInfo::GarageGroupId})
            if (GGroup* g = CityGroup(id)) own.push_back(g);
        GGroup* from = OneOf(own);
        GGroup* to = OneOf(own);
        GGameObject* object = OneOf(ObjectsOf(from));
        if (from == nullptr || to == nullptr || object == nullptr || from == to) return;
        ++counts.GroupMoves;
        MoveObjectToGroup(to, from, object);
    }

    void Act() {
        GGroup* crew = Crew();
        if (crew == nullptr) return;
        const int32_t code = Random(ActAttacked - ActStealParked + 1) + ActStealParked;
        GGameObject* target = code == ActPoliceCheck ? nullptr : SomeObjectOfTheCity();
        if (target != nullptr) host.Kept.Show(target);
        ++counts.Actions;
        PerformAction(actions, code, crew, Random(3) == 0, target);
    }

    // The action screen: items dragged between the crew's owners and sections, then random turns to the end.
    void PlayScreen(GActionState& s, RecordingActionView& view) {
        view.KeepShown = true;
        view.KeepPanels();
        for (int32_t turn = 0; turn < MaxTurns && view.Closes == 0; ++turn) {
            std::vector<GGameObject*> owners;
            for (GGameObject* o : ObjectsOf(s.CrewGroup))
                if (AsPerson(o) != nullptr || AsCar(o) != nullptr) owners.push_back(o);
            for (int k = Random(3); k > 0; --k)
                if (DragItem(owners, counts)) {
                    ++counts.ScreenDrags;
                    view.RedrawFrames();
                }
            int32_t list[TurnActionCount];
            const int32_t n = GetAvailableTurnActions(s, list);
            if (n > 0) s.TurnAction = static_cast<uint8_t>(list[Random(n)]);
            UpdateChoices(s);
            if (s.TurnAction == TurnTarget) SelectChoice(s, Random(3) + 1);
            if (turn == MaxTurns - 1) s.Finished = 1;
            btnOkClick(s);
            ++counts.Turns;
        }
        if (view.Closes == 0) {
            s.Finished = 1;
            btnOkClick(s);
        }
    }

    void Step(int64_t index) {
        if (index % StepsPerWorld == 0 || QuitRequested || PersonCount == 0 || Persons[0]->IsDead() ||
            Crew() == nullptr)
            NewWorld();
        switch (Random(10)) {
        case 0:
        case 1:
        case 2: Show(); break;
        case 3:
        case 4: DragItem(GangOwners(), counts); break;
        case 5: Deal(); break;
        case 6: MoveBetweenGroups(); break;
        case 7:
            ++counts.Rests;
            RestDays(map, 1);
            break;
        case 8:
            if (Random(3) == 0) Act();
            break;
        default: host.UpdateStatus(); break;
        }
        // The main window paints what it shows after every step.
        host.Kept.ReadAll();
    }
};

TEST_F(FreeSoak, WhatTheWorldFreesNoScreenReadsAfter) {
    const int64_t total = EnvNumber("KESTRANE_FREE_SOAK_STEPS", DefaultSteps);
    const uint64_t seed =
        static_cast<uint64_t>(EnvNumber("KESTRANE_FREE_SOAK_SEED", std::random_device{}() & 0x7fffffff));
    std::printf("free soak: seed %llu, %lld steps (KESTRANE_FREE_SOAK_SEED repeats it)\n",
                static_cast<unsigned long long>(seed), static_cast<long long>(total));
    std::fflush(stdout);
    RandSeed(seed);
    for (int64_t i = 0; i < total && !HasFatalFailure(); ++i) Step(i);
    std::printf("  %lld worlds, %lld shown, %lld drags (%lld moved, %lld on the action screen), %lld group moves, "
                "%lld dealings, %lld rests, %lld actions, %lld turns; the host let go of %d objects and %d items\n",
                static_cast<long long>(counts.Worlds), static_cast<long long>(counts.Shown),
                static_cast<long long>(counts.Drags), static_cast<long long>(counts.Moved),
                static_cast<long long>(counts.ScreenDrags), static_cast<long long>(counts.GroupMoves),
                static_cast<long long>(counts.Dealings), static_cast<long long>(counts.Rests),
                static_cast<long long>(counts.Actions), static_cast<long long>(counts.Turns), host.ObjectsLetGo,
                host.ItemsLetGo);
    EXPECT_GT(counts.ScreenDrags, 0);
    EXPECT_GT(counts.Actions, 0);
}

} // namespace
