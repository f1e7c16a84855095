// A small world for the tests of the tuning and disguise services and of the contacts book pages that sell
// them: a crew with a member and a car in city 1 beside a repair shop, and helpers for trace slots and debts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/Utilities.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

class ServiceWorld : public CityWorldTest {
protected:
    GGroup* crew = nullptr;
    GGroup* workshop = nullptr;
    GCar* car = nullptr;
    GPerson* member = nullptr;
    GServPlace* mechanic = nullptr;
    void SetUp() override {
        CityWorldTest::SetUp();
        Build();
    }
    // A crew with a member and a car in city 1 beside a repair shop; 10000 in cash on day 30.
    void Build() {
        CurrentCity = 1;
        AdvancedMode = true;
        Respect = 0;
        Cash = 10000;
        GameDay = 30;
        crew = MakeGroup(GroupCrew, 1);
        Cities[0].CrewGroupId = crew->Id;
        MakePerson(crew, 1)->Hero = 1;
        member = MakePerson(crew, 2);
        member->Name = "阿健";
        car = MakeCar(crew, 1);
        car->Name = "蓝鸟";
        for (int k = 0; k < TuningSlotCount; ++k) car->TuningSlots[k] = GTuningSlot{0, {}, k + 1, 100 * (k + 1)};
        workshop = MakeGroup(GroupMechanic, 1);
        workshop->GoodwillScale = 1000;
        mechanic = AddServPlace(workshop, ServRepairShop, 1);
        mechanic->Name = "老王修车铺";
    }
    static GTraceSlot Trace(bool trackable, bool witnessed, bool changed, bool onRecord, bool ofChange,
                            int32_t price = 200) {
        GTraceSlot s{};
        s.Trackable = trackable, s.Witnessed = witnessed, s.Changed = changed;
        s.OnRecord = onRecord, s.RecordIsOfChange = ofChange;
        s.Weight = 10, s.Price = price, s.DayRecorded = 26;
        return s;
    }
    void OverdueLoanHere() {
        GServPlace* lender = AddServPlace(MakeGroup(GroupLoanShark, 1), ServLender, 1);
        lender->ObjectId = 4;
        GDebt* d = AddDebt();
        d->LenderPlaceType = ServLender;
        d->LenderId = 4;
        d->Amount = 1000;
        d->DaysLeft = -1;
    }
};
