/*
 * Covers how a group gets its place on a city's grid: which pins overlap, which cells are blocked
 * from the start, how the random search settles on a cell and how a new group is set up there. The
 * tests put other groups into the global list, script the column and row of each try, and check
 * the cell that comes out. Where the number of draws matters, they seed the generator and count.
 */
#include <gtest/gtest.h>

#include "rules/Utilities.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/CityMap.h"
#include "world/State.h"

namespace {

// The draws of a search for a free cell: a column and a row for each try.
TDraws Tries(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    TDraws draws;
    for (auto [x, y] : cells) {
        draws.push_back({"the tried cell's column", MapCells, x});
        draws.push_back({"the tried cell's row", MapCells, y});
    }
    return draws;
}

TEST(Pins, RectsTouchingAtAnEdgeOverlap) {
    // Edges that meet count as overlap. The pin cases are in pixels: two cells apart is 3 to 35,
    // so pins 32 wide just touch, while three cells apart is 3 to 51 and leaves 16 pixels between
    // them.
    struct Case {
        const char* what;
        int32_t x1, y1, w1, h1, x2, y2, w2, h2;
        bool overlap;
    } cases[] = {
        {"same square", 0, 0, 32, 32, 0, 0, 32, 32, true},
        {"shared right edge", 0, 0, 32, 32, 32, 0, 32, 32, true},
        {"one pixel apart in x", 0, 0, 32, 32, 33, 0, 32, 32, false},
        {"shared bottom edge", 0, 0, 32, 32, 10, 32, 32, 32, true},
        {"apart in y only", 0, 0, 32, 32, 0, 40, 32, 32, false},
        {"corner to corner", 0, 0, 32, 32, 32, 32, 32, 32, true},
        {"other on the left", 50, 50, 10, 10, 30, 50, 20, 5, true},
        {"pins two cells apart", 3, 3, 32, 32, 35, 3, 32, 32, true},
        {"pins three cells apart", 3, 3, 32, 32, 51, 3, 32, 32, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectsOverlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.overlap) << c.what;
        EXPECT_EQ(RectsOverlap(c.x2, c.y2, c.w2, c.h2, c.x1, c.y1, c.w1, c.h1), c.overlap) << c.what;
    }
}

TEST(PlacementGrid, OnlyTheFixedCellsAreBlocked) {
    GCityMap map;
    const int blockedPerCity[7] = {0, 0, 10, 3, 20, 0, 0};
    for (int32_t city = 1; city <= 7; ++city) {
        int blocked = 0;
        for (int32_t x = 0; x < MapCells; ++x)
            for (int32_t y = 0; y < MapCells; ++y) blocked += map.IsCellFree(city, x, y) ? 0 : 1;
        EXPECT_EQ(blocked, blockedPerCity[city - 1]) << city;
    }
    // For city 3 the samples and the count of 10 agree with columns 3 to 7 in rows 0 and 1: 7,1 is
    // blocked, 8,0 and 3,2 are free.
    struct Cell {
        int32_t city, x, y;
        bool free;
    } cells[] = {
        {3, 3, 0, false},  {3, 7, 1, false},   {3, 8, 0, true},   {3, 3, 2, true},   {4, 19, 19, false},
        {4, 18, 18, true}, {5, 15, 16, false}, {5, 19, 8, false}, {5, 14, 9, false}, {5, 16, 7, true},
        {5, 17, 7, false}, {5, 19, 6, false},  {5, 16, 6, true},  {5, 14, 14, true},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(map.IsCellFree(c.city, c.x, c.y), c.free) << c.city << " " << c.x << "," << c.y;
    EXPECT_EQ(map.SelectedGroup, nullptr);
}

TEST(PlacementGrid, CitiesOutsideOneToSevenAreRefused) {
    GCityMap map;
    map.BlockCell(0, 5, 5);
    map.BlockCell(8, 5, 5);
    map.BlockCell(1, 20, 5);
    map.BlockCell(1, -1, 5);
    for (int32_t city = 1; city <= 7; ++city) EXPECT_TRUE(map.IsCellFree(city, 5, 5));
    EXPECT_FALSE(map.IsCellFree(0, 5, 5));
    EXPECT_FALSE(map.IsCellFree(8, 5, 5));
    // Seeding sets the draw count back to zero, so the count below proves that a bad city is
    // refused before a cell is drawn, even for a forced placement.
    RandSeed(1);
    int32_t x = -1, y = -1;
    EXPECT_FALSE(map.FindFreeCell(0, true, x, y));
    EXPECT_FALSE(map.FindFreeCell(8, false, x, y));
    EXPECT_EQ(map.CreateMapGroup(8, true, 7), nullptr);
    EXPECT_EQ(RandomDrawCount(), 0u);
    EXPECT_EQ(GroupCount, 0);
}

class PlacementTest : public WorldTest {
protected:
    GCityMap map;
    int32_t x = -1, y = -1;
};

TEST_F(PlacementTest, BlockedCellsAreNeverReturned) {
    ScriptedRandom draws(Tries({{15, 16}, {19, 8}, {14, 11}, {10, 10}}));
    EXPECT_TRUE(map.FindFreeCell(5, true, x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
}

TEST_F(PlacementTest, UnforcedGivesUpAfterFourDrawsKeepingTheLast) {
    ScriptedRandom draws(Tries({{15, 16}, {19, 8}, {14, 11}, {15, 15}}));
    EXPECT_FALSE(map.FindFreeCell(5, false, x, y));
    // The last tried cell, blocked as it is, stays in x and y after a failure, so only the return
    // value tells whether the cell can be used.
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 15);
}

TEST_F(PlacementTest, PinsStayThreeCellsApart) {
    GGroup* other = MakeGroup(7, 1);
    other->PinX = 10;
    other->PinY = 10;
    GGroup* elsewhere = MakeGroup(7, 2);
    // This pin stands on the very cell that the search ends up with, so the test fails if pins of
    // other cities are compared.
    elsewhere->PinX = 13;
    elsewhere->PinY = 10;
    // Two apart touches; a group in another city does not count; three apart is clear.
    ScriptedRandom draws(Tries({{12, 10}, {8, 12}, {13, 10}}));
    EXPECT_TRUE(map.FindFreeCell(1, false, x, y));
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 10);
}

TEST_F(PlacementTest, FixedGroupsAtTheCornerKeepItTaken) {
    GGroup* crew = MakeGroup(2, 1);
    crew->Fixed = 1;
    GGroup* hidden = MakeGroup(16, 1);
    hidden->Hidden = 1;
    hidden->PinX = 10;
    hidden->PinY = 0;
    // 2,2 touches the fixed crew's pin at the corner, and 11,1 touches the other group, which
    // holds its cell though it is hidden. 3,0 is three columns from one and seven from the other.
    ScriptedRandom draws(Tries({{2, 2}, {11, 1}, {3, 0}}));
    EXPECT_TRUE(map.FindFreeCell(1, false, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 0);
}

TEST_F(PlacementTest, ACrowdedWorldRefusesOrdinaryPlacementsWithoutDrawing) {
    // The limit counts groups of all cities: these stand in city 2 and still stop an ordinary
    // placement in city 1. A forced one passes the limit.
    for (int i = 0; i < 162; ++i) MakeGroup(7, 2);
    RandSeed(3);
    EXPECT_FALSE(map.FindFreeCell(1, false, x, y));
    EXPECT_EQ(RandomDrawCount(), 0u);
    EXPECT_EQ(map.CreateMapGroup(1, false, 7), nullptr);
    EXPECT_EQ(GroupCount, 162);
    {
        ScriptedRandom draws(Tries({{10, 10}}));
        EXPECT_TRUE(map.FindFreeCell(1, true, x, y));
    }
    // At 161 groups an ordinary placement still tries.
    DeleteGroup(0);
    ScriptedRandom draws(Tries({{10, 10}}));
    EXPECT_TRUE(map.FindFreeCell(1, false, x, y));
}

TEST_F(PlacementTest, AFullCityFailsAfterTheAttemptsAndMakesNoGroup) {
    for (int32_t cx = 0; cx < MapCells; ++cx)
        for (int32_t cy = 0; cy < MapCells; ++cy) map.BlockCell(2, cx, cy);
    RandSeed(9);
    EXPECT_EQ(map.CreateMapGroup(2, true, 7), nullptr);
    // Each try costs two draws. A forced search makes 199 tries, 398 draws, and can still fail; an
    // ordinary one makes 4 tries, 8 draws.
    EXPECT_EQ(RandomDrawCount(), 2u * 199);
    EXPECT_EQ(GroupCount, 0);
    RandSeed(9);
    EXPECT_FALSE(map.FindFreeCell(2, false, x, y));
    EXPECT_EQ(RandomDrawCount(), 2u * 4);
}

TEST_F(PlacementTest, NewGroupsStandOnTheirCellAndSomeStartHidden) {
    const int32_t savedCity = CurrentCity;
    CurrentCity = 1;
    // With city 1 current, kind 15 draws for hiding in city 2 but not in city 1, while kinds 16
    // and 19 draw in city 1 as well. Kinds 7 and 22 make no such draw in the cities tried.
    struct Case {
        uint8_t kind;
        int32_t city;
        bool draws;
    } cases[] = {
        {15, 1, false}, {15, 2, true}, {17, 3, true}, {18, 1, false},
        {16, 1, true},  {19, 1, true}, {7, 2, false}, {22, 1, false},
    };
    int32_t column = 0;
    for (const Case& c : cases) {
        for (int32_t chance : {0, 10000}) {
            TDraws script = Tries({{column, 19}});
            // The draw for hiding comes after the cell is found; 0 hides the group and 10000
            // leaves it visible.
            if (c.draws) script.push_back({"the group starts hidden", ChanceRange, chance});
            GGroup* g = nullptr;
            {
                ScriptedRandom draws(script);
                g = map.CreateMapGroup(c.city, false, c.kind);
            }
            ASSERT_NE(g, nullptr) << int(c.kind);
            EXPECT_EQ(g->Kind, c.kind);
            EXPECT_EQ(g->City, uint32_t(c.city));
            EXPECT_EQ(g->PinX, column);
            EXPECT_EQ(g->PinY, 19);
            EXPECT_EQ(g->Hidden, c.draws && chance == 0 ? 1 : 0) << int(c.kind) << " in " << c.city;
            EXPECT_EQ(g->Fixed, 0);
            column += 3;
            if (column >= MapCells) {
                column = 0;
                // Next row of pins, well clear of the last.
                for (int32_t i = 0; i < GroupCount; ++i) Groups[i]->PinY = -10;
            }
        }
    }
    CurrentCity = savedCity;
}

TEST_F(PlacementTest, GroupWithRoomIsTheFirstOfItsKindAndCityNotFull) {
    GGroup* full = MakeGroup(15, 1);
    GGroup* otherCity = MakeGroup(15, 2);
    GGroup* open = MakeGroup(15, 1);
    GGroup* second = MakeGroup(15, 1);
    full->Derived.Objects = full->Derived.Capacity;
    // With a capacity of zero the empty group would count as full, and the search below would
    // prove nothing.
    ASSERT_GT(open->Derived.Capacity, 0);
    EXPECT_EQ(map.FindGroupWithRoom(1, 15), open);
    EXPECT_EQ(map.FindGroupWithRoom(2, 15), otherCity);
    EXPECT_EQ(map.FindGroupWithRoom(1, 16), nullptr);
    open->Derived.Objects = open->Derived.Capacity;
    EXPECT_EQ(map.FindGroupWithRoom(1, 15), second);
    map.SelectedGroup = second;
    map.ResetSelection();
    EXPECT_EQ(map.SelectedGroup, nullptr);
}

} // namespace
