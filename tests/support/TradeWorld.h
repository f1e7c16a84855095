// A small world for the tests of the gang's dealings and of the object frame that offers them: two cities, the
// crew, and helpers that put places, cars, items, quests and debts straight into the lists.
#pragma once

#include <gtest/gtest.h>

#include "rules/Utilities.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/State.h"

// Starts each test with fixed money, mode and police values and a crew in city 1, then lets the
// test add what it needs. The helpers fill in records and put them straight into the world lists,
// where they stay until the base fixture's TearDown deletes them. That TearDown also puts back the
// globals and the city table changed here, so this class needs none of its own.
class TradeWorld : public CityWorldTest {
public:
    GGroup* crew = nullptr;

    void SetUp() override {
        // Must run first: it empties the world, which would delete a crew made before it.
        CityWorldTest::SetUp();
        Cash = 100000;
        Respect = 0;
        AdvancedMode = true;
        ActionScreenOpen = false;
        crew = MakeGroup(GroupCrew, 1);
        crew->Name = "行动组";
        Cities[0].CrewGroupId = crew->Id;
        Cities[0].PoliceReadiness = 50;
        Cities[0].MinPoliceReadiness = 20;
    }

    // The group must not be null. Places of one type need different object ids if a quest is to
    // tell them apart, as it keeps only the giver's type and id.
    GServPlace* MakeServPlace(GGroup* group, uint8_t type, uint32_t objectId = 1, const char* name = "某人") {
        auto* place = new GServPlace;
        place->PlaceType = type;
        place->ObjectId = objectId;
        place->Name = name;
        place->SetupItemSections();
        place->GroupId = group->Id;
        ServPlaces[ServPlaceCount++] = place;
        // Comes last, when the place is listed under its group id, so an update that reads the
        // lists can find it.
        group->Update();
        return place;
    }
    GMiscPlace* MakeMiscPlace(GGroup* group, uint8_t type, const char* name = "地点") {
        auto* place = new GMiscPlace;
        place->PlaceType = type;
        place->ObjectId = 1;
        place->Name = name;
        place->SetupItemSections();
        place->GroupId = group->Id;
        MiscPlaces[MiscPlaceCount++] = place;
        group->Update();
        return place;
    }
    // Make the hero before other members if CheckWorldInvariants will run, since it expects the
    // hero at Persons[0].
    GPerson* MakeHero() {
        GPerson* hero = MakePerson(crew, 1);
        hero->Hero = 1;
        hero->Name = "老大";
        return hero;
    }
    GCar* MakeNamedCar(GGroup* group, const char* name, bool gang, uint8_t setType = 0, uint32_t primeCost = 10000) {
        GCar* car = MakeCar(group, 1, 4, 0, gang);
        car->Name = name;
        car->Model.SetType = setType;
        car->Model.PrimeCost = primeCost;
        car->Model.Speed = 60;
        car->Condition = 80;
        return car;
    }
    // The creditor must already be in its group, because the group id is copied now.
    GDebt* MakeDebt(const GServPlace* creditor, int32_t amount, int32_t daysLeft, double rate = 0.003) {
        GDebt* debt = AddDebt();
        debt->LenderId = creditor->ObjectId;
        debt->LenderPlaceType = creditor->PlaceType;
        debt->GroupId = creditor->GroupId;
        debt->Amount = amount;
        debt->DaysLeft = daysLeft;
        debt->DailyRate = rate;
        debt->Reason = "，只为了对付日常的开销";
        return debt;
    }
    GQuest* MakeQuest(uint8_t kind, const GServPlace* giver, int32_t reward, int32_t count = 1) {
        GQuest* quest = AddQuest(kind);
        quest->GiverId = giver->ObjectId;
        quest->GiverPlaceType = giver->PlaceType;
        quest->Reward = reward;
        quest->Count = count;
        quest->DaysLeft = 10;
        quest->Text = "任务内容。";
        return quest;
    }
};
