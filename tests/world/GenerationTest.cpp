/*
 * Generates whole game worlds from fixed seeds and checks rules that must hold whatever the draws
 * give, rather than comparing against one exact world. The fixture supplies two person templates,
 * and NewGame empties the global lists, seeds the generator, sets difficulty and city, makes the
 * hero and passes the hero to a new map. The checks then read the globals that generation filled,
 * together with the fixture's own Map, which can still be asked about its cells. The last test
 * calls the map's group maker directly to see what happens when its variants run out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

// Serves both axes, since a pin is inset by the same 3 pixels from the left and from the top of
// its cell.
int32_t PinLeft(int32_t cell) { return MapCellPixels * cell + 3; }

class Generation : public ::testing::Test {
protected:
    void SetUp() override {
        FreeWorld();
        ClearWorld();
        // Zeroing the table first leaves Male at 0 in the second row, which makes that row the
        // female hero.
        std::memset(PersonTemplates, 0, sizeof(PersonTemplates));
        StrCopyN(PersonTemplates[0].Name, "托尼", sizeof(PersonTemplates[0].Name));
        PersonTemplates[0].Male = 1;
        StrCopyN(PersonTemplates[1].Name, "丽莎", sizeof(PersonTemplates[1].Name));
        PersonTemplateCount = 2;
    }
    void TearDown() override {
        FreeWorld();
        ClearWorld();
        PersonTemplateCount = 0;
    }

    // Rows count from 1, so heroRow 1 is the male template at index 0 and 2 the female one at
    // index 1. The returned hero belongs to the global person list and lives until the next
    // NewGame or TearDown.
    GPerson* NewGame(uint64_t seed, int32_t difficulty, uint32_t heroRow) {
        FreeWorld();
        ClearWorld();
        // Must come before the first draw: the start city, the hero and the map all follow from
        // this seed, so a failing seed can be replayed.
        RandSeed(seed);
        Difficulty = difficulty;
        AdvancedMode = true;
        WorldLevel = 0;
        CurrentCity = Random(7) + 1;
        // The hero starts without a group; GenerateWorld is expected to put the hero into the
        // start city's crew group.
        GPerson* hero = AddPerson(nullptr, heroRow, 1, true);
        // A fresh map for each world keeps anything the previous generation recorded in it out of
        // this one.
        Map = GCityMap();
        Map.GenerateWorld(hero);
        return hero;
    }

    GCityMap Map;
};

// The length of this list, 7, and that of the female one, 4, are written out again where OneOf is
// called, so a reason added here needs the count changed there.
const char* const MaleReasons[] = {"，因为我心爱的妻子看上了一枚硕大的钻石戒指",
                                   "，因为我的心肝儿想买一款首饰",
                                   "，因为法庭判决我向前妻支付一笔我根本拿不出的钱",
                                   "，因为我的前任女友怀了我的孩子",
                                   "，因为我在一间酒吧闹事砸东西，最后还被逮了起来",
                                   "，因为我的老婆要做丰胸手术",
                                   "，因为我的新欢看上了一辆新车"};
const char* const FemaleReasons[] = {"，因为我的新戒指", "，因为我的VISA金卡在一次上街血拼之后已严重透支了",
                                     "，因为...我的爱好是逛精品店", "，因为我在橱窗内看见一条美得令人窒息的项链"};

// Compares whole texts, and the length has to be passed because the array arrives as a bare
// pointer.
bool OneOf(const AnsiString& text, const char* const* texts, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (text == texts[i]) return true;
    return false;
}

TEST_F(Generation, InvariantsHoldOverManySeedsAndEveryDifficulty) {
    struct Case {
        int32_t difficulty;
        // Exact amounts, because they depend on the difficulty alone and not on the seed. Each
        // later debt adds about half of the first: at difficulty 1 the step is 16000, from 32100
        // up to 96100.
        int32_t debts[5];
        // The bound itself is excluded: 1 admits only 0, while 34 admits 0 to 30.
        int32_t readinessBelow; // the minimum lies under this, in steps of 5
    };
    const Case cases[] = {
        {1, {32100, 48100, 64100, 80100, 96100}, 1},
        {2, {74700, 112000, 149400, 186700, 224000}, 16},
        {3, {117400, 176100, 234700, 293400, 352100}, 34},
        {4, {160100, 240100, 320100, 400100, 480100}, 51},
    };
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 25; ++seed) {
            const std::string where = "difficulty " + std::to_string(c.difficulty) + ", seed " + std::to_string(seed);
            // The difficulty is smaller than the factor 7919, so none of the 100 runs shares a
            // generator seed with another. Odd seeds play the male hero and even ones the female,
            // so both lists of debt reasons get tested.
            GPerson* hero = NewGame(seed * 7919 + c.difficulty, c.difficulty, seed % 2 ? 1 : 2);

            for (uint32_t city = 1; city <= 7; ++city) {
                const GCityInfo& info = Cities[city - 1];
                const bool start = city == static_cast<uint32_t>(CurrentCity);
                EXPECT_NE(std::string(info.Name), "") << where;
                EXPECT_EQ(info.PoliceReadiness, info.MinPoliceReadiness) << where;
                EXPECT_EQ(info.MinPoliceReadiness % 5, 0) << where;
                EXPECT_GE(info.MinPoliceReadiness, 0) << where;
                EXPECT_LT(info.MinPoliceReadiness, c.readinessBelow) << where;
                EXPECT_EQ(info.RaidDue, 0) << where;
                const struct {
                    uint32_t id;
                    uint8_t kind;
                } fixed[] = {{info.CrewGroupId, 2}, {info.GarageGroupId, 4}, {info.HideoutGroupId, 5}};
                for (const auto& f : fixed) {
                    GGroup* g = FindGroup(f.id);
                    // Stops the whole test, because the next lines read through the pointer.
                    ASSERT_NE(g, nullptr) << where;
                    EXPECT_EQ(g->Kind, f.kind) << where;
                    EXPECT_EQ(g->City, city) << where;
                    EXPECT_EQ(g->Fixed, 1) << where;
                    EXPECT_EQ(g->PinX, 0) << where;
                    EXPECT_EQ(g->PinY, 0) << where;
                    // Only the garage and the hideout of the start city begin at level 1; the crew
                    // group is at 0 even there. The kind is cast to int because a uint8_t would be
                    // printed as a character.
                    EXPECT_EQ(g->Level, start && f.kind != 2 ? 1 : 0) << where << ", kind " << int(f.kind);
                }
                if (start) {
                    EXPECT_EQ(hero->GroupId, info.CrewGroupId) << where;
                }
                EXPECT_NE(FindServPlaceInCity(10, city), nullptr) << where << ": airport in city " << city;
                EXPECT_NE(FindServPlaceInCity(11, city), nullptr) << where << ": lender in city " << city;
            }

            // Pins stand on free cells and apart from each other, the fixed groups' cell (0, 0) included.
            int shopsInStartCity = 0;
            for (int32_t i = 0; i < GroupCount; ++i) {
                const GGroup* a = Groups[i];
                if (a->Kind == 17 && a->City == static_cast<uint32_t>(CurrentCity)) {
                    ++shopsInStartCity;
                    EXPECT_EQ(a->Hidden, 0) << where;
                }
                // Fixed groups all share cell (0, 0) and would overlap one another, so they are
                // not checked as the first of a pair. They still take part as the second, which
                // keeps the other pins off that cell.
                if (a->Fixed) continue;
                // Holds although the pin already stands there, so IsCellFree does not report pins,
                // and the distance between them needs the pairwise check below.
                EXPECT_TRUE(Map.IsCellFree(static_cast<int32_t>(a->City), a->PinX, a->PinY)) << where;
                for (int32_t j = 0; j < GroupCount; ++j) {
                    const GGroup* b = Groups[j];
                    // Pins matter to each other only within one city, since each city has cells of
                    // its own.
                    if (j == i || b->City != a->City) continue;
                    EXPECT_FALSE(RectsOverlap(PinLeft(a->PinX), PinLeft(a->PinY), PinPixels, PinPixels,
                                              PinLeft(b->PinX), PinLeft(b->PinY), PinPixels, PinPixels))
                        << where << ": groups " << a->Id << " and " << b->Id;
                }
            }
            EXPECT_LE(shopsInStartCity, 1) << where;

            // Five debts, each on a boss place of its own.
            ASSERT_EQ(DebtCount, 5) << where;
            for (int i = 0; i < 5; ++i) {
                const GDebt& d = *Debts[i];
                EXPECT_EQ(d.Amount, c.debts[i]) << where << ", debt " << i + 1;
                // Due after 120, 180, 240, 300 and 360 days.
                EXPECT_EQ(d.DaysLeft, 60 * (i + 1) + 60) << where;
                EXPECT_EQ(d.LenderPlaceType, 8) << where;
                GGroup* g = FindGroup(d.GroupId);
                ASSERT_NE(g, nullptr) << where;
                EXPECT_EQ(g->Kind, 14) << where;
                GServPlace* boss = FindServPlaceInGroup(8, d.GroupId);
                ASSERT_NE(boss, nullptr) << where;
                EXPECT_EQ(boss->ObjectId, d.LenderId) << where;
                // The rate stored in the debt has to be the one its lender group still yields once
                // generation has finished.
                EXPECT_EQ(d.DailyRate, GetLenderDailyRate(g)) << where;
                // Searching backwards from position 0 can match only at the start, so this is a
                // starts-with test.
                EXPECT_EQ(d.Reason.rfind("，因为", 0), 0u) << where;
                // Looks in the other sex's list instead of the hero's own, so a reason meant for
                // both sexes would pass.
                EXPECT_FALSE(
                    OneOf(d.Reason, hero->Template.Male ? FemaleReasons : MaleReasons, hero->Template.Male ? 4 : 7))
                    << where << ": a reason of the other sex";
                // Comparing each debt with those before it covers every pair once.
                for (int j = 0; j < i; ++j) EXPECT_NE(Debts[j]->GroupId, d.GroupId) << where;
            }

            // The goodwill head start goes to one visible group of each kind that has one.
            for (uint8_t kind : {17, 18, 15}) {
                // Hidden groups are left out of the first count, so a kind that has only hidden
                // groups must have no head start at all.
                int visible = 0, started = 0;
                for (int32_t i = 0; i < GroupCount; ++i) {
                    const GGroup* g = Groups[i];
                    if (g->Kind != kind) continue;
                    visible += g->Hidden == 0;
                    if (g->Goodwill == 0) continue;
                    ++started;
                    EXPECT_EQ(g->Hidden, 0) << where;
                    EXPECT_GE(g->Goodwill, 25.0) << where;
                    EXPECT_LE(g->Goodwill, 75.0) << where;
                    EXPECT_EQ(static_cast<int>(g->Goodwill) % 5, 0) << where;
                }
                EXPECT_EQ(started, visible > 0 ? 1 : 0) << where << ", kind " << int(kind);
            }

            // Schools are named after their training; pinned street places stay for good, the arrivals of the
            // first ten days of street life for their limited stays.
            for (int32_t i = 0; i < GroupCount; ++i) {
                const GGroup* g = Groups[i];
                if (g->Kind != 16) continue;
                GServPlace* trainer = FindServPlaceInGroup(5, g->Id);
                ASSERT_NE(trainer, nullptr) << where;
                EXPECT_EQ(g->Name, GetTrainingName(static_cast<int32_t>(trainer->ObjectId))) << where;
            }
            for (int32_t i = 0; i < MiscPlaceCount; ++i) {
                const int32_t stay = MiscPlaces[i]->StayDays;
                // 999 marks a place that stays for good; the limited stays run from 1 to 108 days.
                EXPECT_TRUE(stay == 999 || (stay >= 1 && stay <= 108)) << where << ", stay " << stay;
            }
        }
    }
}

TEST_F(Generation, ServiceGroupTakesItsSecondPlaceAndAMissingVariantMakesNoGroup) {
    RandSeed(5);
    CurrentCity = 1;
    int32_t groupsBefore = GroupCount;
    // The call returns the place of the first type, 6. The one of type 7 is reachable only through
    // the group they share.
    GServPlace* shop = Map.CreateServPlaceGroup(1, true, 17, 6, 7);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(GroupCount, groupsBefore + 1);
    EXPECT_EQ(shop->PlaceType, 6);
    EXPECT_NE(FindServPlaceInGroup(7, shop->GroupId), nullptr);

    // Once every boss variant is in use the picker finds none, and no pin is placed for nothing.
    while (Map.CreateServPlaceGroup(2, true, 14, 8, 0) != nullptr) {
    }
    groupsBefore = GroupCount;
    // City 3 has had no boss group in this test, yet the request fails: a variant is used up for
    // the whole world and not per city. The unchanged group count shows that the refusal leaves
    // nothing behind.
    EXPECT_EQ(Map.CreateServPlaceGroup(3, true, 14, 8, 0), nullptr);
    EXPECT_EQ(GroupCount, groupsBefore);
}

} // namespace
