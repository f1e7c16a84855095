#include <gtest/gtest.h>

#include "rules/Random.h"
#include "scenes/engine/StepScripts.h"
#include "scenes/engine/Steps.h"
#include "scenes/engine/TurnDriver.h"
#include "support/RecordingActionView.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Objects.h"

namespace {

class CarjackRobberyTest : public WorldTest {
public:
    RecordingScreen screen;
    GActionState& s = screen.State;
    RecordingActionView& view = screen.View;
    GGroup* crew = nullptr;
    GGroup* street = nullptr;
    GGroup* victims = nullptr;
    GPerson* hero = nullptr;
    GCar* car = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        RandSeed(29);
        crew = MakeGroup(GroupCrew);
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        crew->Update();
        street = MakeGroup(GroupCarPark);
        car = MakeCar(street, 50, 4, 0, false);
        car->Name = "目标车";
        street->Update();
        s.ActionCode = ActCarjack;
        s.CrewGroup = crew;
        s.TargetCar = car;
    }
    void TearDown() override {
        ClearRandomScript();
        WorldTest::TearDown();
    }
    // The driver in a civilian group on the first enemy panel.
    GPerson* Driver(bool male) {
        victims = MakeGroup(GroupTarget);
        GPerson* driver = MakePerson(victims, 60, 2);
        driver->Template.Male = male ? 1 : 0;
        victims->Derived.Civilians = 1;
        victims->Derived.Able = 1;
        s.EnemyGroups[0] = victims;
        s.Victim = driver;
        return driver;
    }
};

// ---- The carjacking's choices ----

TEST_F(CarjackRobberyTest, ACarWithoutItsDriverIsNeverOfferedForTheDriveAway) {
    // Every outcome that would hand over the car: with the driver gone (never spawned, or removed from the
    // scene with the group) nothing is on offer; with a driver who gave in, the drive away is.
    for (uint32_t outcome : {2401u, 2402u, 2403u, 2406u, 2407u, 2408u, 2409u}) {
        s.Victim = nullptr;
        s.EnemyGroups[0] = nullptr;
        s.VictimSubmitted = 0;
        SetChoice(s, 1, 1403, "令其出门");
        OfferNextChoices(s, outcome);
        EXPECT_EQ(s.Choices[0].StepCode, 0u) << "no driver, outcome " << outcome;

        Driver(true);
        s.VictimSubmitted = 1;
        OfferNextChoices(s, outcome);
        EXPECT_EQ(s.Choices[0].StepCode, 1406u) << "driver gave in, outcome " << outcome;
        EXPECT_EQ(s.Choices[0].Label, AnsiString("驾车离开"));
    }
}

} // namespace
