#include <gtest/gtest.h>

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
        int from, to, fare, days;
    } cases[] = {{1, 3, 120, 1}, {3, 6, 350, 4}, {5, 6, 120, 1}, {2, 4, 200, 2}};
    for (const Case& c : cases) {
        int32_t d = GetCityDistance(c.from, c.to);
        EXPECT_EQ(FarePerTraveller(d), c.fare) << c.from << "-" << c.to;
        EXPECT_EQ(DriveDays(d), c.days) << c.from << "-" << c.to;
    }
    EXPECT_EQ(DriveDays(2400), 2);
}

} // namespace
