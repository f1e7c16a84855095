// A seeded soak of the world as both screens see it: random rests, dealings, moves between groups, items dragged
// between owners and sections on the main window and on the action screen, and actions played to their ends, each
// started as the game starts one. The host keeps every group, object and item it is shown (the map's selection,
// the panels, the frames, the contacts book's rows), and the action's view what its panels show, and each reads
// them all on every later call: a record the world frees without telling them first is read after its free, which
// the sanitizer reports. Each run has a seed written below; `bash build.sh soak-world [steps] [seed]` plays a long
// run with a random seed (the disabled test at the end, KESTRANE_FREE_SOAK_STEPS and KESTRANE_FREE_SOAK_SEED).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

// The steps of each seed's run in the tests; a long run names its own count.
const int64_t SeedSteps = 15000;
// The seeds every test run plays: 110 and 1931149526 once drew an attack on the crew's own car.
const uint64_t SoakSeeds[] = {110, 1931149526, 7, 424242};
const int32_t StepsPerWorld = 150;
const int32_t MaxTurns = 60;

struct FreeSoakCounts {
    int64_t Shown = 0, Drags = 0, Moved = 0, GroupMoves = 0, Dealings = 0, Rests = 0, Actions = 0, ScreenDrags = 0;
    int64_t Turns = 0, Worlds = 0, BookPages = 0;
    int64_t ByCode[ActAttacked + 1] = {}; // the actions the soak asked for, by code
};

// The actions the object frame offers for an object: a street car's theft (a police car's computer only) and
// the second button its street gives, a place's crime, a gang's place attacked; nothing for the gang's own.
std::vector<int32_t> OfferedActions(const GGameObject* object) {
    std::vector<int32_t> codes;
    const GGroup* group = object != nullptr ? FindGroup(object->GroupId) : nullptr;
    if (group == nullptr) return codes;
    if (const GCar* car = AsCar(object)) {
        if (car->GangOwned) return codes;
        codes.push_back(ActStealParked);
        if (car->Model.SetType == SetPolice) return codes;
        switch (group->Kind) {
        case GroupCarPark: codes.push_back(ActKeyCode); break;
        case GroupMainRoad: codes.push_back(ActCarjack); break;
        case GroupRacePlace: codes.push_back(ActRace); break;
        case GroupDowntown: codes.push_back(ActTowAway); break;
        default: break;
        }
    } else if (const GMiscPlace* place = AsMiscPlace(object)) {
        switch (place->PlaceType) {
        case MiscAtm: codes.push_back(ActPickpocket); break;
        case MiscRaceArea: codes.push_back(ActRace); break;
        case MiscHouse: codes.push_back(ActBurglary); break;
        case MiscBank: codes.push_back(ActBankRobbery); break;
        case MiscShop: codes.push_back(ActShopRobbery); break;
        case MiscGang: codes.push_back(ActAttack); break;
        default: break;
        }
    }
    return codes;
}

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

    // The main window shows an object and one of its items (an empty slot too) in its frames, and its group on
    // the map's selection and a panel.
    void Show() {
        GGameObject* object = Random(2) == 0 ? OneOf(GangOwners()) : SomeObjectOfTheCity();
        if (object == nullptr) return;
        host.Kept.Show(FindGroup(object->GroupId));
        host.Kept.Show(object);
        host.Kept.Show(SomeItem(object));
        ++counts.Shown;
    }

    // The contacts book opened on one of its pages: each row shows the picture of its lender, quest giver,
    // contact or liked service place.
    void ShowBook() {
        ++counts.BookPages;
        switch (Random(3)) {
        case 0:
            for (int32_t i = 0; i < DebtCount; ++i)
                host.Kept.Show(FindServPlace(Debts[i]->LenderPlaceType, Debts[i]->LenderId));
            break;
        case 1:
            for (int32_t i = 0; i < QuestCount; ++i)
                host.Kept.Show(FindServPlace(Quests[i]->GiverPlaceType, Quests[i]->GiverId));
            break;
        default:
            for (int32_t i = 0; i < ContactCount; ++i) host.Kept.Show(Contacts[i]);
            for (int32_t g = 0; g < GroupCount; ++g)
                if (!Groups[g]->Hidden && Groups[g]->Goodwill >= 25.0)
                    host.Kept.Show(FindServPlaceInGroup(0, Groups[g]->Id));
            break;
        }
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

    // An action as the game starts one: a button of the object frame for an object of the city, or a day's
    // event (a raid's police check, an attack by a gang of the city or by a lender of the city the gang owes).
    void Act() {
        GGroup* crew = Crew();
        if (crew == nullptr) return;
        int32_t code = ActPoliceCheck;
        GGameObject* target = nullptr;
        bool endsDay = false;
        switch (Random(4)) {
        case 0: break;
        case 1: {
            std::vector<GGameObject*> attackers;
            for (int32_t i = 0; i < MiscPlaceCount; ++i)
                if (MiscPlaces[i]->PlaceType == MiscGang &&
                    GetGroupCity(MiscPlaces[i]->GroupId) == static_cast<uint32_t>(CurrentCity))
                    attackers.push_back(MiscPlaces[i]);
            for (int32_t i = 0; i < DebtCount; ++i) {
                GServPlace* lender = FindServPlace(Debts[i]->LenderPlaceType, Debts[i]->LenderId);
                if (lender != nullptr && GetGroupCity(lender->GroupId) == static_cast<uint32_t>(CurrentCity))
                    attackers.push_back(lender);
            }
            code = ActAttacked;
            target = OneOf(attackers);
            if (target == nullptr) return;
            break;
        }
        default: {
            target = SomeObjectOfTheCity();
            const std::vector<int32_t> offered = OfferedActions(target);
            if (offered.empty()) return;
            code = offered[static_cast<size_t>(Random(static_cast<int32_t>(offered.size())))];
            // The object frame's actions end the day.
            endsDay = true;
            break;
        }
        }
        if (target != nullptr) host.Kept.Show(target);
        ++counts.Actions;
        ++counts.ByCode[code];
        PerformAction(actions, code, crew, endsDay, target);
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
        case 1: Show(); break;
        case 2:
            if (Random(4) == 0)
                ShowBook();
            else
                Show();
            break;
        case 3:
        case 4: DragItem(GangOwners(), counts); break;
        case 5: Deal(); break;
        case 6: MoveBetweenGroups(); break;
        case 7:
            ++counts.Rests;
            RestDays(map, 1);
            break;
        case 8:
            if (Random(2) == 0) Act();
            break;
        default: host.UpdateStatus(); break;
        }
        // The main window paints what it shows after every step.
        host.Kept.ReadAll();
    }

    void Soak(uint64_t seed, int64_t steps) {
        std::printf("free soak: seed %llu, %lld steps\n", static_cast<unsigned long long>(seed),
                    static_cast<long long>(steps));
        std::fflush(stdout);
        RandSeed(seed);
        for (int64_t i = 0; i < steps && !HasFatalFailure(); ++i) Step(i);
        std::string codes;
        for (int32_t c = ActStealParked; c <= ActAttacked; ++c)
            codes += " " + std::to_string(c) + ":" + std::to_string(counts.ByCode[c]);
        std::printf("  %lld worlds, %lld shown, %lld book pages, %lld drags (%lld moved, %lld on the action screen), "
                    "%lld group moves, %lld dealings, %lld rests, %lld actions (code:asked%s), %lld turns; the host "
                    "let go of %d groups, %d objects and %d items\n",
                    static_cast<long long>(counts.Worlds), static_cast<long long>(counts.Shown),
                    static_cast<long long>(counts.BookPages), static_cast<long long>(counts.Drags),
                    static_cast<long long>(counts.Moved), static_cast<long long>(counts.ScreenDrags),
                    static_cast<long long>(counts.GroupMoves), static_cast<long long>(counts.Dealings),
                    static_cast<long long>(counts.Rests), static_cast<long long>(counts.Actions), codes.c_str(),
                    static_cast<long long>(counts.Turns), host.GroupsLetGo, host.ObjectsLetGo, host.ItemsLetGo);
        EXPECT_GT(counts.ScreenDrags, 0) << "seed " << seed;
        EXPECT_GT(counts.Actions, 0) << "seed " << seed;
        EXPECT_GT(host.GroupsLetGo, 0) << "seed " << seed;
    }
};

class FreeSoakSeed : public FreeSoak, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(FreeSoakSeed, WhatTheWorldFreesNoScreenReadsAfter) { Soak(GetParam(), SeedSteps); }

INSTANTIATE_TEST_SUITE_P(Seeds, FreeSoakSeed, ::testing::ValuesIn(SoakSeeds),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// The long run of `bash build.sh soak-world`, never part of a test run: its steps and seed come from the command.
TEST_F(FreeSoak, DISABLED_LongRun) {
    const char* steps = std::getenv("KESTRANE_FREE_SOAK_STEPS");
    const char* seed = std::getenv("KESTRANE_FREE_SOAK_SEED");
    ASSERT_TRUE(steps != nullptr && seed != nullptr) << "run it with bash build.sh soak-world [steps] [seed]";
    Soak(std::strtoull(seed, nullptr, 10), std::strtoll(steps, nullptr, 10));
}

} // namespace
