/*
 * Checks the travel rules at two levels. The plain tests feed city pairs to the distance function
 * and pass the result on to the fare and driving-day functions. The fixture test takes one crew
 * through a refusal, a police check and an arrival, with the random draw scripted so that each
 * outcome is certain.
 */
#include <gtest/gtest.h>

#include "support/ScriptedRandom.h"
#include "support/TradeWorld.h"
#include "world/Travel.h"

namespace {

TEST(TravelRules, DistancesAreSymmetricAndZeroOutsideTheMap) {
    for (int a = 1; a <= 7; ++a) {
        EXPECT_EQ(GetCityDistance(a, a), 0);
        for (int b = 1; b <= 7; ++b) {
            EXPECT_EQ(GetCityDistance(a, b), GetCityDistance(b, a));
            if (a != b) {
                EXPECT_GT(GetCityDistance(a, b), 0);
            }
        }
    }
    EXPECT_EQ(GetCityDistance(1, 3), 698);
    EXPECT_EQ(GetCityDistance(6, 3), 7743);
    for (int bad : {0, 8, -1}) {
        EXPECT_EQ(GetCityDistance(bad, 1), 0);
        EXPECT_EQ(GetCityDistance(1, bad), 0);
    }
}

TEST(TravelRules, FaresAndDriveDays) {
    struct Case {
        // Pair 1-3 is 698 apart, giving fare 120 and one day; pair 3-6 is 7743 apart, giving fare
        // 350 and four days.
        int from, to, fare, days;
    } cases[] = {{1, 3, 120, 1}, {3, 6, 350, 4}, {5, 6, 120, 1}, {2, 4, 200, 2}};
    for (const Case& c : cases) {
        int32_t d = GetCityDistance(c.from, c.to);
        EXPECT_EQ(FarePerTraveller(d), c.fare) << c.from << "-" << c.to;
        EXPECT_EQ(DriveDays(d), c.days) << c.from << "-" << c.to;
    }
    EXPECT_EQ(DriveDays(2400), 2);
}

// The flight on the recording host: a crew with a car is refused before anything is drawn; a crew the police
// see at the airport pays and is sent to a police check where it stands; else it pays, moves and rests a day.
class Trips : public TradeWorld {};

TEST_F(Trips, AFlightIsRefusedWithACarPaysAtTheAirportAndArrivesAfterItsDay) {
    GPerson* hero = MakeHero();
    GGroup* there = MakeGroup(GroupCrew, 3);
    // City numbers start at 1 and the array at 0, so this is city 3, where the hero must end up.
    Cities[2].CrewGroupId = there->Id;
    GCar* car = MakeNamedCar(crew, "破车", true);
    EXPECT_EQ(CheckFlight(), nullptr);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    DeleteWorldObject(car, -1);
    ASSERT_EQ(CheckFlight(), crew);

    // The crew is the hero alone, so the cash moved equals one fare: 120 for the 698 from city 1
    // to city 3.
    const int32_t fare = FarePerTraveller(GetCityDistance(1, 3));
    {
        // The inner scope ends this script before the next one is made.
        ScriptedRandom draws({{"the police see the crew at the airport", 10001, 0}});
        GObjectInfoOutcome seen = Fly(crew, 3);
        EXPECT_EQ(seen.Ask, GObjectInfoOutcome::PerformAction);
        EXPECT_EQ(seen.Action, ActPoliceCheck);
        EXPECT_EQ(seen.Crew, crew);
        EXPECT_EQ(seen.CashMoved, -fare) << "the tickets were bought";
        EXPECT_EQ(CurrentCity, 1);
        EXPECT_TRUE(host.Rests.empty());
    }
    ScriptedRandom draws({{"the police see the crew at the airport", 10001, 10000}});
    GObjectInfoOutcome flown = Fly(crew, 3);
    EXPECT_TRUE(flown.Done);
    EXPECT_EQ(flown.CashMoved, -fare);
    EXPECT_EQ(CurrentCity, 3);
    EXPECT_EQ(hero->GroupId, there->Id);
    EXPECT_EQ(host.Rests, std::vector<int32_t>{1});
    // Stops here on an empty log, since back() needs an element.
    ASSERT_FALSE(flown.Logged.empty());
    EXPECT_EQ(flown.Logged.back(), "一行人经长途跋涉之后抵达 " + GetCityName(3) + ".\n");
}

} // namespace
