// Small worlds for tests: objects placed straight into the lists, without the set-up rules' random draws.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingHost.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

// Deletes every object of every world list and empties the events log.
void ClearTestWorld();

// A group of the kind, numbered and in Groups, updated.
GGroup* MakeGroup(uint8_t kind, uint32_t city = 1);
// A person of the type in Persons (or Enemies for an enemy group), with item sections, in the group.
GPerson* MakePerson(GGroup* group, uint32_t objectId, uint8_t personType = 0);
// A car in Cars with the seats and body style, with item sections, in the group.
GCar* MakeCar(GGroup* group, uint32_t objectId, uint32_t seats = 4, uint8_t bodyStyle = 0, bool gangOwned = true);

// Installs a recording host and starts and ends with an empty world.
class WorldTest : public ::testing::Test {
protected:
    RecordingHost host;
    void SetUp() override {
        ClearTestWorld();
        SetHost(&host);
    }
    void TearDown() override {
        ClearTestWorld();
        SetHost(nullptr);
    }
};

// A world test over every city set up, starting in city 1. The city table and the game state the tests change
// (cash, city, day, Respect, the mode, the action screen flag) are put back afterwards.
class CityWorldTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::copy(Cities, Cities + CityCount, savedCities);
        for (int32_t c = 1; c <= CityCount; ++c) SetupCity(c);
        CurrentCity = 1;
    }
    void TearDown() override {
        Cash = savedCash, CurrentCity = savedCity, GameDay = savedDay, Respect = savedRespect;
        AdvancedMode = savedAdvanced, ActionScreenOpen = savedActionScreen;
        std::copy(savedCities, savedCities + CityCount, Cities);
        WorldTest::TearDown();
    }

private:
    int32_t savedCash = Cash, savedCity = CurrentCity, savedDay = GameDay, savedRespect = Respect;
    bool savedAdvanced = AdvancedMode, savedActionScreen = ActionScreenOpen;
    GCityInfo savedCities[CityCount];
};
