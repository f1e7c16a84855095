// Small worlds for tests: objects placed straight into the lists, without the set-up rules' random draws.
#pragma once

#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "world/EventLog.h"
#include "world/Objects.h"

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
