/*
 * Pins down three rules that turn global game state into numbers: the crew size limit, the respect
 * grace days and the difficulty factor. Each test walks a table, writes the globals directly and
 * compares the result exactly. The fixture zeroes the globals around each test, so no test depends
 * on what another left.
 */
#include <gtest/gtest.h>

#include "world/State.h"

namespace {

class GameState : public testing::Test {
protected:
    void SetUp() override {
        AdvancedMode = false;
        Respect = 0;
        Difficulty = 0;
    }
    void TearDown() override { SetUp(); }
};

// Respect counts in tens: 9 gives 1, 10 and 19 give 2, and from 50 the limit stays at 6.
TEST_F(GameState, CrewSizeLimitFollowsRespectInTheAdvancedMode) {
    struct Case {
        bool advanced;
        int32_t respect;
        int limit;
    } cases[] = {{true, -100, 1}, {true, 9, 1},   {true, 10, 2},  {true, 19, 2},  {true, 29, 3},
                 {true, 39, 4},   {true, 49, 5},  {true, 50, 6},  {true, 100, 6}, {false, -100, 2},
                 {false, 9, 2},   {false, 50, 2}, {false, 100, 2}};
    for (const Case& c : cases) {
        AdvancedMode = c.advanced;
        Respect = c.respect;
        EXPECT_EQ(GetCrewSizeLimit(), c.limit) << "advanced " << c.advanced << " respect " << c.respect;
    }
}

// Steps of twenty: 19 gives 0, 20 and 39 give 10, 80 gives 40.
TEST_F(GameState, GraceDaysFollowRespectInTheAdvancedMode) {
    struct Case {
        bool advanced;
        int32_t respect;
        int days;
    } cases[] = {{true, -5, 0},  {true, 19, 0},  {true, 20, 10}, {true, 39, 10}, {true, 40, 20},
                 {true, 60, 30}, {true, 79, 30}, {true, 80, 40}, {false, 80, 0}, {false, 19, 0}};
    for (const Case& c : cases) {
        AdvancedMode = c.advanced;
        Respect = c.respect;
        EXPECT_EQ(GetRespectGraceDays(), c.days) << "advanced " << c.advanced << " respect " << c.respect;
    }
}

TEST_F(GameState, DifficultyFactorUsesTheDecimalConstants) {
    struct Case {
        int32_t difficulty;
        double factor;
    } cases[] = {{1, 0.0}, {2, 0.3333}, {3, 0.6667}, {4, 1.0}, {0, 1.0}, {5, 1.0}, {-1, 1.0}};
    // Values outside 1 to 4 give 1.0, like the hardest setting.
    for (const Case& c : cases) {
        Difficulty = c.difficulty;
        EXPECT_EQ(GetDifficultyFactor(), c.factor) << "difficulty " << c.difficulty;
    }
}

} // namespace
