// The world check used by the played stretches: a whole small world passes, and each kind of damage it is
// there to catch is named.
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "support/CaseNames.h"
#include "support/WorldFixture.h"
#include "support/WorldInvariants.h"
#include "world/Game.h"
#include "world/State.h"

namespace {

// Builds a small world that breaks no rule, so that a test can spoil one thing and look for the
// matching problem. The members are public because the damage functions in the table are not
// members of the class, yet reach hero and crew through it.
class WorldInvariantsTest : public WorldTest {
public:
    GCityInfo savedCities[CityCount];
    // These initialisers run when the fixture is constructed, before SetUp sets cash to 100 and
    // the day to 10, so they hold the values TearDown must put back.
    int32_t savedCash = Cash, savedDay = GameDay;
    GPerson* hero = nullptr;
    GGroup* crew = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        // Has to come before the loop below, which overwrites the group ids of each city.
        std::copy(std::begin(Cities), std::end(Cities), savedCities);
        for (uint32_t c = 1; c <= CityCount; ++c) {
            GGroup* groups[3] = {MakeGroup(GroupCrew, c), MakeGroup(GroupGarage, c), MakeGroup(GroupHideout, c)};
            for (GGroup* g : groups) g->Fixed = 1;
            Cities[c - 1].CrewGroupId = groups[0]->Id;
            Cities[c - 1].GarageGroupId = groups[1]->Id;
            Cities[c - 1].HideoutGroupId = groups[2]->Id;
        }
        crew = FindGroup(Cities[0].CrewGroupId);
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        auto* lender = new GServPlace;
        lender->PlaceType = ServBoss;
        lender->ObjectId = 5;
        lender->GroupId = MakeGroup(GroupMafiaBoss, 2)->Id;
        ServPlaces[ServPlaceCount++] = lender;
        GDebt* debt = AddDebt();
        // The debt agrees with the lender in id, place type and group. Changing the id to 99 is
        // enough to leave it without a lender.
        debt->LenderId = 5, debt->LenderPlaceType = ServBoss, debt->GroupId = lender->GroupId, debt->Amount = 900;
        Cash = 100;
        GameDay = 10;
        AddEvent("第一行\n", 0, false);
    }
    void TearDown() override {
        std::copy(std::begin(savedCities), std::end(savedCities), Cities);
        Cash = savedCash, GameDay = savedDay;
        WorldTest::TearDown();
    }
};

// Looks for a part of the text in any of the problems, so a case still passes when its damage
// brings further problems along.
bool Names(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

// Comparing with an empty list, rather than asking for empty(), prints the problems found when the
// test fails.
TEST_F(WorldInvariantsTest, AWholeWorldPasses) { EXPECT_EQ(CheckWorldInvariants(), std::vector<std::string>{}); }

// A plain function pointer takes only lambdas without captures, so damage is done through the
// globals or the fixture passed in.
struct DamageCase {
    const char* name; // the words the check's problem must hold
    void (*apply)(WorldInvariantsTest&);
};
const DamageCase DamageCases[] = {
    {"cash below zero", [](WorldInvariantsTest&) { Cash = -1; }},
    {"debt 0: amount", [](WorldInvariantsTest&) { Debts[0]->Amount = -5; }},
    {"its lender is gone", [](WorldInvariantsTest&) { Debts[0]->LenderId = 99; }},
    {"a second debt booked", [](WorldInvariantsTest&) { *AddDebt() = *Debts[0]; }},
    {"which is gone", [](WorldInvariantsTest& t) { t.hero->GroupId = 9999; }},
    {"a crew with 2 cars",
     [](WorldInvariantsTest& t) {
         MakeCar(t.crew, 1);
         MakeCar(t.crew, 2);
     }},
    {"members for",
     [](WorldInvariantsTest& t) {
         // Ids start at 2 because the hero has 1, and a repeated id would be a different damage.
         // Seven more people make a crew of eight.
         for (uint32_t id = 2; id <= 8; ++id) MakePerson(t.crew, id);
     }},
    {"an empty street group", [](WorldInvariantsTest&) { MakeGroup(GroupBank, 3); }},
    {"the first person is not the hero", [](WorldInvariantsTest& t) { t.hero->Hero = 0; }},
    {"in the gang twice", [](WorldInvariantsTest&) { MakePerson(FindGroup(Cities[1].CrewGroupId), 1); }},
    {"its group of kind", [](WorldInvariantsTest&) { Cities[4].HideoutGroupId = 0; }},
    {"broken GBK", [](WorldInvariantsTest&) { AddEvent(AnsiString("\xB0\x0A", 2), 0, false); }},
    {"dated day",
     [](WorldInvariantsTest&) {
         AddEvent("明天之后\n", 0, false);
         // The newest line is the last one, at EventCount - 1. The world stands at day 10, so day
         // 12 lies in the future.
         EventLog[EventCount - 1].Day = 12;
     }},
};

// Each damage on a whole world of its own, so one case's damage cannot hide or cause another's.
class EachDamageIsNamed : public WorldInvariantsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(EachDamageIsNamed, InTheProblems) {
    const DamageCase& c = GetParam();
    // SetUp has already built the whole world, so the damage is the only thing wrong when the
    // check runs.
    c.apply(*this);
    EXPECT_TRUE(Names(CheckWorldInvariants(), c.name)) << c.name;
}
INSTANTIATE_TEST_SUITE_P(WorldInvariantsTest, EachDamageIsNamed, ::testing::ValuesIn(DamageCases), TCaseName());

TEST_F(WorldInvariantsTest, ALogThatLosesOrRewritesOldLinesBeforeItIsFullIsNamed) {
    // Taken at day 10 with one line in the log; the later snapshots are measured against it.
    const GWorldSnapshot before = TakeWorldSnapshot();
    AddEvent("第二行\n", 0, false);
    GameDay += 1;
    EXPECT_EQ(CheckWorldChange(before, TakeWorldSnapshot(), 1), std::vector<std::string>{});
    // Only day 10 to day 11 has passed, so claiming 2 days must be reported.
    EXPECT_TRUE(Names(CheckWorldChange(before, TakeWorldSnapshot(), 2), "after 2 days"));
    // Overwrites the oldest line in place. The new text is shorter than the one it replaces, so it
    // fits.
    std::strcpy(EventLog[0].Text, "改写\n");
    EXPECT_TRUE(Names(CheckWorldChange(before, TakeWorldSnapshot(), 1), "old lines"));
}

} // namespace
