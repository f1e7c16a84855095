/*
 * Loads the built user data file and checks that its person and car tables are rich enough for the
 * game to draw from. The fixture fills the shared tables before a test and empties them after it.
 * The tests then walk each table once, checking every entry on its own and gathering tallies and
 * sets, and judge the coverage after the loop.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "support/MessageRecorder.h"
#include "world/Persist.h"

namespace {

// The build makes the game's own user data beside the tests, which run from the game folder.
class DefaultUserData : public ::testing::Test {
protected:
    // A failed load is fatal here, so gtest skips the test body instead of running its loops over
    // tables that were not filled.
    void SetUp() override { ASSERT_TRUE(LoadUserData("UserData/userdata.dat")) << Recorder.Take(); }
    // The counts outlive the fixture, so they go back to zero lest a later test in the same
    // program find these entries.
    void TearDown() override { PersonTemplateCount = CarModelCount = 0; }
    MessageRecorder Recorder;
};

TEST_F(DefaultUserData, EveryPersonTypeHasSeveralTemplatesAndCrewOfBothSexes) {
    int byType[10] = {};
    int crewBySex[2] = {};
    std::set<std::string> names;
    for (int i = 0; i < PersonTemplateCount; ++i) {
        const GPersonTemplate& t = PersonTemplates[i];
        // Fatal, because the type is the index into the ten counters on the next line.
        ASSERT_LT(t.PersonType, 10) << i;
        ++byType[t.PersonType];
        if (t.PersonType == 0) ++crewBySex[t.Male != 0];
        EXPECT_EQ(t.PictureId, 0u) << t.Name;
        EXPECT_NE(std::string(t.Name), "") << i;
        EXPECT_TRUE(names.insert(t.Name).second) << "twice: " << t.Name;
    }
    for (int type = 0; type < 10; ++type) EXPECT_GE(byType[type], 2) << "person type " << type;
    EXPECT_GE(crewBySex[0], 4);
    EXPECT_GE(crewBySex[1], 4);
}

TEST_F(DefaultUserData, CarModelsCoverEverySetTypeBodyStyleSeatCountAndPriceRange) {
    std::set<int> civilianStyles;
    std::multiset<uint32_t> civilianPrices;
    std::set<uint32_t> seats;
    int carsBySet[4] = {}; // not two-wheelers: police cars and street cars are picked among these
    bool towTruck = false, cheap = false, racingBike = false;
    for (int i = 0; i < CarModelCount; ++i) {
        const GCarModel& m = CarModels[i];
        ASSERT_LT(m.SetType, 4) << m.Name;
        ASSERT_LT(m.BodyStyle, 20) << m.Name;
        EXPECT_GE(m.Seats, 1u) << m.Name;
        EXPECT_LE(m.Seats, 5u) << m.Name;
        EXPECT_LE(m.Speed, 100u) << m.Name;
        EXPECT_EQ(m.PictureId, 0u) << m.Name;
        EXPECT_NE(std::string(m.Engine), "") << m.Name;
        // Styles 16 to 19 count as two-wheelers here, the upper end coming from the check below 20
        // above.
        bool twoWheeler = m.BodyStyle >= 16;
        if (!twoWheeler) ++carsBySet[m.SetType];
        if (m.SetType == 0) {
            civilianStyles.insert(m.BodyStyle);
            civilianPrices.insert(m.PrimeCost);
        }
        if (m.SetType == 1 && twoWheeler) racingBike = true;
        towTruck = towTruck || (m.SetType == 0 && m.BodyStyle == 12);
        cheap = cheap || m.PrimeCost < 1000;
        seats.insert(m.Seats);
    }
    for (int set = 0; set < 4; ++set) EXPECT_GE(carsBySet[set], 2) << "set type " << set;
    EXPECT_EQ(civilianStyles.size(), 20u);
    EXPECT_EQ(seats, (std::set<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(towTruck);
    EXPECT_TRUE(racingBike);
    EXPECT_TRUE(cheap);
    // The street draws every civilian model alike: its dearest car pays about the best bank robbery, never a
    // jackpot far above the rest of the set.
    ASSERT_GE(civilianPrices.size(), 2u);
    // Equal prices stay separate in a multiset, so two models sharing the top price give the same
    // value for both variables. With 150000 and 80000 the last check passes, as 150000 is at most
    // 160000; with 70000 it would fail.
    uint32_t dearest = *civilianPrices.rbegin(), next = *std::next(civilianPrices.rbegin());
    EXPECT_LE(dearest, 200000u);
    EXPECT_GE(dearest, 100000u);
    EXPECT_LE(dearest, 2 * next);
}

} // namespace
