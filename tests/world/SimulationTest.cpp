/*
 * Google Test cases that drive the map's day step (debts, readiness, raids, group clean-up and
 * quests) against the global world tables and check what is left afterwards. Simulation resets
 * those globals around a test, so a test builds just the few objects it needs and then calls a
 * step such as ProcessDebts or AdvanceDays on map. EventMap and MapHost receive the calls that
 * come back, count them and let a test delete objects in the middle of a walk. LivingWorld
 * generates whole worlds on the same fixture and runs them for hundreds of days. Results rest on
 * seeded or scripted draws, so the order of calls that draw random numbers matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/CityMap.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

// The map's event handlers, as hooks the tests set in place of the day's rules: they may change the world while
// it is walked.
class EventMap : public GCityMap {
public:
    // An unset hook is valid: the event is then just counted. A hook that captures a test's locals
    // by reference must be cleared or replaced before those locals go out of scope.
    std::function<void(int32_t)> OnRaid;
    std::function<void(int32_t, GMiscPlace*)> OnGangAttack;
    std::function<void(int32_t, GServPlace*)> OnLenderVisit;
    // Totals since the fixture was made. NewWorld resets the base part of the map but leaves these
    // running on.
    int Raids = 0, Attacks = 0, Visits = 0;

    // The three overrides do not call the base class, so its own handling of these events does not
    // run here. The count goes up before the hook, so a hook sees its own event already counted.
    void Raid(int32_t city) override {
        ++Raids;
        if (OnRaid) OnRaid(city);
    }
    void GangAttack(int32_t city, GMiscPlace* gang) override {
        ++Attacks;
        if (OnGangAttack) OnGangAttack(city, gang);
    }
    void LenderVisit(int32_t city, GServPlace* lender) override {
        ++Visits;
        if (OnLenderVisit) OnLenderVisit(city, lender);
    }
};

// A main window's map selection, let go of when the world frees the group.
class MapHost : public RecordingHost {
public:
    // Borrowed from the world's group table, not owned; LetGoOf clears it so that it does not
    // outlive the group.
    GGroup* Selected = nullptr;
    int SelectionsLetGo = 0;

    GGroup* GetMapSelectedGroup() override { return Selected; }
    // The base call comes first so that groups other than the selection are recorded too. Clearing
    // Selected after a match means that a second call for the same group is not counted again.
    void LetGoOf(const GGroup* group) override {
        RecordingHost::LetGoOf(group);
        if (group != Selected) return;
        ++SelectionsLetGo;
        Selected = nullptr;
    }
};

// The world lives in globals shared by the whole test program, so the fixture resets it both
// before and after a test.
class Simulation : public ::testing::Test {
protected:
    MapHost host;
    EventMap map;
    void SetUp() override {
        // The same draws whatever ran before; a test that needs others seeds or scripts its own.
        RandSeed(12345);
        // The world is emptied before this test's host is installed, so nothing left from earlier
        // is reported to it.
        FreeWorld();
        ClearWorld();
        SetHost(&host);
        AdvancedMode = false;
        Respect = 0;
        RespectProgress = 0;
        QuitRequested = false;
        GameDay = 1;
        for (int32_t c = 1; c <= CityCount; ++c) {
            // City numbers start at 1 and the array at 0, so city 4 is Cities[3]. The readiness
            // values are set after SetupCity so that they hold whatever it puts there.
            SetupCity(c);
            Cities[c - 1].PoliceReadiness = 25;
            Cities[c - 1].MinPoliceReadiness = 25;
            Cities[c - 1].RaidDue = 0;
        }
    }
    // The world is emptied while the host is still installed. The global host is cleared after
    // that, because the host member dies with the fixture.
    void TearDown() override {
        FreeWorld();
        ClearWorld();
        SetHost(nullptr);
        QuitRequested = false;
        AdvancedMode = false;
    }

    // A lender of the place type in a group of the kind, with one debt.
    GDebt* Lend(uint8_t groupKind, uint8_t placeType, int32_t amount, int32_t daysLeft, double rate) {
        GGroup* group = MakeGroup(groupKind, 2);
        group->Goodwill = 50;
        GServPlace* lender = new GServPlace;
        lender->PlaceType = placeType;
        lender->ObjectId = 1;
        lender->Name = "Lender";
        lender->GroupId = group->Id;
        ServPlaces[ServPlaceCount++] = lender;
        group->Update();
        GDebt* debt = AddDebt();
        debt->LenderPlaceType = placeType;
        debt->LenderId = 1;
        debt->Amount = amount;
        debt->DaysLeft = daysLeft;
        debt->DailyRate = rate;
        return debt;
    }
    // An empty log gives an empty text instead of reading index -1.
    AnsiString LastEvent() const { return EventCount > 0 ? AnsiString(EventLog[EventCount - 1].Text) : ""; }
    // 999 matches neither colour that the tests expect, 0 or 128, so an empty log fails the
    // comparison.
    uint32_t LastColour() const { return EventCount > 0 ? EventLog[EventCount - 1].Colour : 999; }
};

// A text shorter than the head compares unequal, so it needs no length check of its own.
bool StartsWith(const AnsiString& text, const AnsiString& head) { return text.compare(0, head.size(), head) == 0; }

TEST_F(Simulation, LoanSharkTimelineInTheSimplifiedMode) {
    RandSeed(3);
    GDebt* debt = Lend(22, 11, 500, 2, 0.01);
    const AnsiString from = ServPlaces[0]->GetTitle() + "从" + GetCityName(2);
    // One row for each daily call. 500 at 1% gives 505, and 505 gives 510.05, kept as 510. On the
    // third day the rate doubles before interest is added, so 510 grows by 2% to 520.2, kept as
    // 520.
    struct Day {
        int32_t daysLeft;
        double rate;
        double goodwill;
        int32_t amount;
        uint32_t colour;
    } days[] = {
        {1, 0.01, 50, 505, 0},    // reminder: due tomorrow
        {0, 0.01, 50, 510, 0},    // due today
        {-1, 0.02, 48, 520, 128}, // overdue: penalty rate and lost goodwill
    };
    for (const Day& d : days) {
        const int32_t before = EventCount;
        map.ProcessDebts(1);
        EXPECT_EQ(debt->DaysLeft, d.daysLeft);
        EXPECT_EQ(debt->DailyRate, d.rate) << d.daysLeft;
        EXPECT_EQ(FindGroup(ServPlaces[0]->GroupId)->Goodwill, d.goodwill) << d.daysLeft;
        EXPECT_EQ(debt->Amount, d.amount) << d.daysLeft;
        // Exactly one new event a day is what makes LastEvent and LastColour belong to the day
        // being checked.
        ASSERT_EQ(EventCount, before + 1) << d.daysLeft;
        EXPECT_TRUE(StartsWith(LastEvent(), from)) << d.daysLeft;
        EXPECT_EQ(LastColour(), d.colour) << d.daysLeft;
        EXPECT_EQ(LastEvent().find("刚从"), AnsiString::npos) << "no grace notice without grace";
    }
    EXPECT_EQ(map.Visits, 0) << "a loan shark never visits";
}

TEST_F(Simulation, GraceNoticeInTheAdvancedModeDelaysThePenalty) {
    RandSeed(4);
    AdvancedMode = true;
    Respect = 45; // 20 grace days
    GDebt* debt = Lend(22, 11, 500, 1, 0.01);
    map.ProcessDebts(1);
    ASSERT_GE(EventCount, 1);
    // The first event is taken, not the last, because the day may log more than one. It is copied,
    // so later events do not affect it.
    const AnsiString notice = EventLog[0].Text;
    EXPECT_TRUE(StartsWith(notice, ServPlaces[0]->GetTitle() + "刚从" + GetCityName(2))) << notice;
    EXPECT_NE(notice.find("20"), AnsiString::npos) << notice;
    // The first call brought DaysLeft from 1 to 0. These 20 take it to -20 with the rate
    // unchanged, and the call after them reaches -21 and the penalty.
    for (int day = 1; day <= 20; ++day) {
        map.ProcessDebts(1);
        EXPECT_EQ(debt->DailyRate, 0.01) << "day " << day << " after the due day";
    }
    map.ProcessDebts(1);
    EXPECT_EQ(debt->DailyRate, 0.02) << "penalties start 21 days after the due day";
    EXPECT_EQ(debt->DaysLeft, -21);
}

TEST_F(Simulation, InterestRoundsLargeDebtsToTensAndSaturates) {
    // 999 at 2% is 1018.98 and drops to 1010, while 990 grows to 993.3 and keeps its single units
    // as 993. 1000 at 0.1% is 1001, which falls back to 1000, so such a debt stands still.
    // 2147483640 is the largest multiple of ten that fits in an int32_t, and both huge debts end
    // there instead of wrapping round.
    struct Case {
        int32_t amount;
        double rate;
        int32_t after;
    } cases[] = {
        {999, 0.02, 1010},
        {990, 0.003333, 993},
        {1000, 0.001, 1000},
        {2000000000, 0.5, 2147483640},
        {2147483640, 0.02, 2147483640},
    };
    for (const Case& c : cases) {
        ClearWorld();
        // With 100 days left the debt is far from overdue, so the rate of the case is the one
        // applied.
        GDebt* debt = Lend(22, 11, c.amount, 100, c.rate);
        map.ProcessDebts(1);
        EXPECT_EQ(debt->Amount, c.after) << c.amount;
        FreeWorld();
    }
}

TEST_F(Simulation, BossVisitsOnlyOnTheLastDayOfARest) {
    int visits = 0;
    // A visit is a matter of chance, so many seeds are tried and the total is held between loose
    // bounds instead of to an exact number.
    for (uint64_t seed = 1; seed <= 120; ++seed) {
        FreeWorld();
        ClearWorld();
        RandSeed(seed);
        GDebt* debt = Lend(14, 8, 100, -5, 0.02);
        map.OnLenderVisit = [&](int32_t city, GServPlace* boss) {
            // The rest starts at -5 and lasts three days, so -8 is its last day. A visit at -6 or
            // -7 would fail here.
            EXPECT_EQ(debt->DaysLeft, -8) << "seed " << seed;
            EXPECT_EQ(city, 2);
            EXPECT_EQ(boss, ServPlaces[0]);
            ++visits;
        };
        map.ProcessDebts(3);
    }
    // The hook refers to locals of this test, so it is dropped before they go.
    map.OnLenderVisit = nullptr;
    EXPECT_GT(visits, 10);
    EXPECT_LT(visits, 60);
}

TEST_F(Simulation, PaidDebtAndBeatenBossLeaveTheWalkWhole) {
    RandSeed(8);
    // The boss's debt takes index 0 and the shark's index 1, so deleting the first one during the
    // walk moves the second into the slot just visited.
    GDebt* first = Lend(14, 8, 100, -5, 0.02);
    GDebt* second = AddDebt(); // a loan shark's debt after the boss's
    *second = *first;
    // The copy keeps LenderId 1, which together with place type 11 names the shark made below.
    second->LenderPlaceType = 11;
    second->DaysLeft = 50;
    GGroup* sharkGroup = MakeGroup(22, 3);
    GServPlace* shark = new GServPlace;
    shark->PlaceType = 11;
    shark->ObjectId = 1;
    shark->GroupId = sharkGroup->Id;
    ServPlaces[ServPlaceCount++] = shark;
    sharkGroup->Update();
    map.OnLenderVisit = [&](int32_t, GServPlace* boss) {
        DeleteDebt(0);               // paid
        DeleteWorldObject(boss, -1); // and beaten
    };
    int visited = 0;
    // Rests are repeated until the boss comes, at most 100 times. The loop ends on the first visit
    // because the hook deletes by fixed index and must not run twice.
    for (int rest = 0; rest < 100 && visited == 0; ++rest) {
        const int32_t before = second->DaysLeft;
        map.ProcessDebts(1);
        // Skipping the moved debt would leave DaysLeft unchanged, and walking it twice would take
        // off two days. Either mistake shows on the day of the visit.
        EXPECT_EQ(second->DaysLeft, before - 1) << "the later debt runs on every day, once";
        visited = map.Visits;
    }
    ASSERT_EQ(visited, 1);
    EXPECT_EQ(DebtCount, 1);
    EXPECT_EQ(Debts[0], second);
    map.OnLenderVisit = nullptr;
}

TEST_F(Simulation, ReadinessEasesToTheMinimumInTheDaysItTakes) {
    RandSeed(11);
    for (GCityInfo& city : Cities) city.PoliceReadiness = 100;
    // The drop from 100 to 25 is 75. Twelve days at 6 or less take off at most 72, leaving 28 or
    // more.
    for (int day = 1; day <= 12; ++day) map.AdvanceDays(1);
    for (const GCityInfo& city : Cities) EXPECT_GT(city.PoliceReadiness, 25) << "at most 6 a day";
    // This makes 25 days in all, and 25 days at 3 or more cover the whole 75.
    map.AdvanceDays(13);
    for (const GCityInfo& city : Cities)
        EXPECT_EQ(city.PoliceReadiness, 25) << "at least 3 a day, never below the minimum";
    map.AdvanceDays(30);
    for (const GCityInfo& city : Cities) EXPECT_EQ(city.PoliceReadiness, 25);
    // The factor is a long double, as an exact comparison with the same product needs the same
    // precision. City 0 stands for no city and has no chance of a raid.
    EXPECT_EQ(map.RaidChance(1), 25 * 0.005L);
    EXPECT_EQ(map.RaidChance(0), 0);
}

TEST_F(Simulation, RaidIsSetOnlyWhereTheGangIsAndFiresOnTheNextCall) {
    RandSeed(12);
    GGroup* crew = MakeGroup(2, 4);
    crew->Fixed = 1;
    GPerson* hero = MakePerson(crew, 1);
    hero->Hero = 1;
    // Readiness is the same everywhere, so the absence of raids in other cities comes from the
    // gang not being there and not from calmer police.
    for (GCityInfo& city : Cities) city.PoliceReadiness = 100;
    int calls = 0;
    // Setting a raid is random, so the call is repeated. The limit of 200 turns a raid that never
    // comes into a failure at the ASSERT below instead of an endless loop.
    while (Cities[3].RaidDue == 0 && calls < 200) {
        map.GeneratePoliceNews();
        ++calls;
        for (int32_t c = 1; c <= CityCount; ++c)
            if (c != 4) {
                EXPECT_EQ(Cities[c - 1].RaidDue, 0) << "no gang in city " << c;
            }
    }
    ASSERT_EQ(Cities[3].RaidDue, 1);
    // The call that sets the raid must not also run it; the player gets one call's delay.
    EXPECT_EQ(map.Raids, 0);
    int32_t raided = 0;
    map.OnRaid = [&](int32_t city) { raided = city; };
    map.GeneratePoliceNews();
    EXPECT_EQ(raided, 4);
    EXPECT_EQ(Cities[3].RaidDue, 0);

    // Once a quit has been asked for, a due raid is dropped without an event.
    Cities[3].RaidDue = 1;
    QuitRequested = true;
    map.GeneratePoliceNews();
    EXPECT_EQ(map.Raids, 1);
    map.OnRaid = nullptr;
}

TEST_F(Simulation, EmptyGroupsGoButACitysOwnStayAndTheScreensHearOfEachAsItGoes) {
    GGroup* fixedCrew = MakeGroup(2, 1);
    fixedCrew->Fixed = 1;
    // Ids are kept for the groups that are about to go, because their pointers may no longer be
    // used after AdvanceDays.
    const uint32_t emptyId = MakeGroup(6, 1)->Id;
    const uint32_t selectedId = MakeGroup(7, 1)->Id;
    GGroup* selected = FindGroup(selectedId);
    GGroup* full = MakeGroup(6, 1);
    // A long stay keeps the car, and with it the group's only object, through the day that
    // follows.
    MakeCar(full, 1, 4, 0, true)->StayDays = 999;
    // A city's own hideout whose fixed mark a hand-edited file cleared: the panels show it, so it stays.
    GGroup* hideout = MakeGroup(GroupHideout, 1);
    Cities[0].HideoutGroupId = hideout->Id;
    // The map and the host each hold the selection on their own, so both are set here and both
    // must be cleared by the clean-up.
    map.SelectedGroup = selected;
    host.Selected = selected;
    host.Kept.Show(FindGroup(emptyId));
    host.Kept.Show(selected);
    host.Kept.Show(full);
    map.AdvanceDays(1);
    EXPECT_EQ(FindGroup(Cities[0].HideoutGroupId), hideout) << "a city's own group stays without its fixed mark";
    EXPECT_EQ(host.SelectionsLetGo, 1) << "the map's selection is let go of as its group goes";
    EXPECT_EQ(host.Kept.Groups(), 1u) << "the empty group and the selected one were let go of, the full one kept";
    host.Kept.ReadAll();
    host.Kept.Clear();
    EXPECT_EQ(map.SelectedGroup, nullptr);
    EXPECT_EQ(FindGroup(emptyId), nullptr);
    EXPECT_EQ(FindGroup(selectedId), nullptr);
    EXPECT_EQ(Groups[0], fixedCrew) << "a fixed group stays, empty or not";
    // The empty groups between the two are gone, so this one has moved up from index 3 to index 1
    // and the order is kept.
    EXPECT_EQ(Groups[1], full);
}

TEST_F(Simulation, QuestExpiresOnItsLastDay) {
    RandSeed(21);
    GQuest* quest = AddQuest(QuestSkillJob);
    quest->DaysLeft = 10;
    // Nine calls take the quest from 10 days to 1, and the tenth removes it. The exact count also
    // needs these calls to add no new quest.
    for (int day = 1; day < 10; ++day) {
        map.GenerateQuests(1);
        ASSERT_EQ(QuestCount, 1) << day;
    }
    map.GenerateQuests(1);
    EXPECT_EQ(QuestCount, 0);
}

// A dealer's order for a batch of cars, of each kind: its reward, then one comma before the price paid apart.
TEST_F(Simulation, BatchOrdersReadWithOneCommaBeforeThePricePaidApart) {
    // The four rows cover the four kinds of order and, between them, the four endings. The kinds
    // with a double or triple reward draw no amount, so their reward script is empty.
    struct Case {
        int32_t kind;
        TDraws reward;
        int32_t ending;
        const char* text;
    } cases[] = {
        {0,
         {{"the reward", 5000, 500}},
         0,
         "我要一批车，赏金为$1,500，车价另付，车的成色不能低于80。如果你能弄到的话，请想法搞3辆来给我。"},
        {1,
         {{"the reward", 7000, 0}},
         3,
         "我要一批车，赏金为$2,000，车价另付，车的成色不能低于85。你能帮我弄上3辆这样的车么？"},
        {2, {}, 1, "要一批车，赏金双倍，车价另付，车的成色不能低于90。我打算收进这样的3辆车。"},
        {3, {}, 2, "要一批车，赏金三倍，车价另付，车的成色不能低于95。交易车辆的数量定为3。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FreeWorld();
        ClearWorld();
        GServPlace* dealer = new GServPlace;
        dealer->PlaceType = ServDealer;
        dealer->ObjectId = 1;
        dealer->GroupId = MakeGroup(20, 1)->Id;
        ServPlaces[ServPlaceCount++] = dealer;
        // An entry holds a label, the range of the draw and the value it yields, in the order in
        // which the quest code draws. A 1 for the number of cars means 3, and a reward draw of 500
        // gives $1,500, so both are added to a base. A draw added, removed or moved in that code
        // has to be matched here.
        ScriptedRandom draws(TDraws{{"an offer today", ChanceRange, 0},
                                    {"which offer: a batch", 10, 2},
                                    {"the dealer", 1, 0},
                                    {"three cars", 4, 1},
                                    {"the kind of order", 4, c.kind}} +
                             c.reward +
                             TDraws{{"the days", 11, 0}, {"the ending", 4, c.ending}, {"the announcement", 3, 0}});
        map.GenerateQuests(1);
        ASSERT_EQ(QuestCount, 1);
        EXPECT_EQ(Quests[0]->Text, c.text);
    }
}

TEST_F(Simulation, TheftQuestThatCannotBeListedLeavesNoItemBehind) {
    GGroup* street = MakeGroup(6, 1);
    GCar* car = MakeCar(street, 1, 4, 0, false);
    car->StayDays = 999;
    GGroup* houses = MakeGroup(10, 1);
    GMiscPlace* house = new GMiscPlace;
    house->PlaceType = 3;
    house->StayDays = 999;
    house->GroupId = houses->Id;
    house->SetupItemSections();
    MiscPlaces[MiscPlaceCount++] = house;
    GGroup* den = MakeGroup(20, 1);
    for (uint32_t id = 1; id <= 3; ++id) {
        GServPlace* informer = new GServPlace;
        informer->PlaceType = 12;
        informer->ObjectId = id;
        informer->GroupId = den->Id;
        ServPlaces[ServPlaceCount++] = informer;
    }
    // The list is filled with quests that outlast the 400 days below, so no place comes free and
    // new offers keep being refused.
    while (QuestCount < MaxQuests) {
        GQuest* q = AddQuest(QuestSkillJob);
        q->DaysLeft = 100000;
    }
    RandSeed(22);
    for (int day = 0; day < 400; ++day) map.GenerateQuests(1);
    // Without this the test could pass simply because no offer was ever made.
    EXPECT_FALSE(host.MsgBoxes.empty()) << "offers were tried and refused by the full list";
    // The casts give both pointers one type, which the braced list needs.
    for (const GGameObject* holder : {static_cast<GGameObject*>(car), static_cast<GGameObject*>(house)})
        for (int32_t i = 0; i < holder->ItemCount; ++i)
            EXPECT_NE(holder->Items[i]->Info.Category, 26) << "an orphan quest item";
}

// ---- Whole worlds ----

class LivingWorld : public Simulation {
protected:
    // The hooks draw from their own generator, so their choices take no numbers out of the game's
    // random sequence.
    std::mt19937 handlerRandom;

    void SetUp() override {
        Simulation::SetUp();
        // A fatal failure here makes the framework skip the test body, so no world is generated
        // without its data.
        ASSERT_TRUE(LoadUserData(GetUserDataFileName()));
    }

    // Both generators start from the seed, so a failing seed can be replayed. The starting city is
    // drawn after seeding and before generation, so moving that line changes the whole world that
    // follows.
    GPerson* NewWorld(uint64_t seed, bool advanced) {
        FreeWorld();
        ClearWorld();
        RandSeed(seed);
        handlerRandom.seed(static_cast<uint32_t>(seed));
        Difficulty = 2;
        AdvancedMode = advanced;
        CurrentCity = Random(7) + 1;
        GameDay = 1;
        GPerson* hero = AddPerson(nullptr, 1, 1, true);
        // Assigning through the base reference resets just the GCityMap part; the hooks and the
        // counters of EventMap survive from one world to the next.
        static_cast<GCityMap&>(map) = GCityMap();
        map.GenerateWorld(hero);
        return hero;
    }

    // The number drawn lies in [0, 1), so p = 0 never succeeds and p = 1 always does.
    bool Roll(double p) { return std::uniform_real_distribution<double>(0, 1)(handlerRandom) < p; }

    // Handlers that change the world inside the walks, as the main window's do.
    void DeletingHandlers() {
        host.OnEventAdded = [this] {
            // The count is tested first because the modulo below must not divide by zero.
            if (CarCount > 0 && Roll(0.05)) {
                GCar* car = Cars[handlerRandom() % CarCount];
                // Cars that belong to a gang or to a quest are spared. The index is not looked up,
                // so -1 is passed.
                if (!car->GangOwned && FindQuestFor(car, nullptr) == -1) DeleteWorldObject(car, -1);
            }
        };
        map.OnGangAttack = [this](int32_t, GMiscPlace* gang) {
            if (Roll(0.5)) DeleteWorldObject(gang, -1); // the gang lost its fight
        };
        map.OnLenderVisit = [this](int32_t, GServPlace* boss) {
            // With a debt found, it is paid half the time, the boss is beaten a quarter of the
            // time, and otherwise nothing happens. Without one, the boss is beaten half the time.
            int32_t i = FindDebt(boss->PlaceType, boss->ObjectId);
            if (i >= 0 && Roll(0.5))
                DeleteDebt(i); // paid
            else if (Roll(0.5))
                DeleteWorldObject(boss, -1); // beaten
        };
        map.OnRaid = [this](int32_t city) {
            for (int32_t i = 0; i < CarCount; ++i) {
                if (Cars[i]->GangOwned || GetGroupCity(Cars[i]->GroupId) != static_cast<uint32_t>(city) || !Roll(0.3))
                    continue;
                DeleteWorldObject(Cars[i], i);
                // Another car now stands at this index, so it is looked at again.
                --i;
            }
        };
    }

    // Items carry their section number, so a section's stored Used must equal the real items
    // counted for it. Where a section uses placeholders, they fill the rest: with a capacity of 4
    // and one real item there must be 3.
    static void ExpectSectionsConsistent(const GGameObject* o, const std::string& where) {
        for (int s = 0; s < ItemSectionCount; ++s) {
            const GItemSection& section = o->ItemSections[s];
            int real = 0, placeholders = 0;
            for (int32_t i = 0; i < o->ItemCount; ++i) {
                if (o->Items[i]->Section != s) continue;
                (o->Items[i]->Info.Placeholder ? placeholders : real)++;
            }
            EXPECT_EQ(real, section.Used) << where << ", section " << s;
            EXPECT_LE(real, section.Capacity) << where << ", section " << s;
            if (section.Placeholder != 0) {
                EXPECT_EQ(placeholders, section.Capacity - real) << where << ", section " << s;
            }
        }
    }

    // Meant to be called between day steps, when the clean-up is done; the text in where names the
    // seed and day in a failure.
    void ExpectInvariants(const std::string& where) {
        for (int32_t i = 0; i < GroupCount; ++i) {
            const GGroup* g = Groups[i];
            // Fixed groups may be empty. Other groups must hold at least one car, place or person.
            if (g->Fixed) continue;
            int32_t objects = 0;
            for (int32_t k = 0; k < CarCount; ++k) objects += Cars[k]->GroupId == g->Id;
            for (int32_t k = 0; k < MiscPlaceCount; ++k) objects += MiscPlaces[k]->GroupId == g->Id;
            for (int32_t k = 0; k < ServPlaceCount; ++k) objects += ServPlaces[k]->GroupId == g->Id;
            for (int32_t k = 0; k < PersonCount; ++k) objects += Persons[k]->GroupId == g->Id;
            EXPECT_GT(objects, 0) << where << ": empty group of kind " << int(g->Kind);
        }
        EXPECT_LE(GroupCount, 300) << where;
        for (int32_t i = 0; i < CarCount; ++i) {
            EXPECT_TRUE(Cars[i]->GangOwned || Cars[i]->StayDays > 0) << where;
            ExpectSectionsConsistent(Cars[i], where + ", car");
        }
        for (int32_t i = 0; i < MiscPlaceCount; ++i) {
            EXPECT_GT(MiscPlaces[i]->StayDays, 0) << where;
            EXPECT_GE(MiscPlaces[i]->GangThreat, 0) << where;
            ExpectSectionsConsistent(MiscPlaces[i], where + ", place");
        }
        for (int32_t i = 0; i < ServPlaceCount; ++i) ExpectSectionsConsistent(ServPlaces[i], where + ", service place");
        for (int32_t i = 0; i < QuestCount; ++i) {
            const GQuest* q = Quests[i];
            EXPECT_NE(FindServPlace(q->GiverPlaceType, q->GiverId), nullptr) << where << ": quest without giver";
            EXPECT_GT(q->DaysLeft, 0) << where;
            // Starting at i + 1 compares each pair of quests once and no quest with itself.
            for (int32_t k = i + 1; k < QuestCount; ++k)
                EXPECT_FALSE(Quests[k]->GiverId == q->GiverId && Quests[k]->GiverPlaceType == q->GiverPlaceType)
                    << where << ": a giver with two quests";
        }
        for (const GCityInfo& city : Cities) EXPECT_GE(city.PoliceReadiness, city.MinPoliceReadiness) << where;
        if (map.SelectedGroup != nullptr) {
            EXPECT_NE(FindGroup(map.SelectedGroup->Id), nullptr) << where;
        }
    }
};

TEST_F(LivingWorld, InvariantsHoldOverManySeedsWithHandlersThatDelete) {
    int attacks = 0, visits = 0, quests = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Odd seeds run the simplified mode and even ones the advanced mode, so both get six
        // worlds.
        NewWorld(seed * 104729, seed % 2 == 0);
        DeletingHandlers();
        // Steps of one to three days are taken, so a world may run up to two days past 300.
        for (int day = 0; day < 300;) {
            const int32_t n = Random(3) + 1;
            // Now and then a street group is selected on the map, as the player would.
            if (GroupCount > 0 && Roll(0.3)) {
                GGroup* g = Groups[handlerRandom() % GroupCount];
                // The map and the host get the same selection, as either may be told when the
                // group goes.
                if (!g->Fixed) map.SelectedGroup = host.Selected = g;
            }
            // Crimes stir the police and the gangs.
            if (Roll(0.3)) map.RaisePoliceReadiness(static_cast<int32_t>(handlerRandom() % 7) + 1, 15);
            map.AdvanceDays(n);
            day += n;
            GameDay += n;
            // This adds up the open quests after each step, so a quest that lasts several steps
            // counts several times. It serves only to show that there were some.
            quests += QuestCount;
            ExpectInvariants("seed " + std::to_string(seed) + ", day " + std::to_string(day));
            // The first broken rule ends the test, as later days would only repeat the damage.
            if (::testing::Test::HasFailure()) return;
        }
        attacks += map.Attacks;
        visits += map.Visits;
    }
    EXPECT_GT(attacks, 0) << "the handlers were exercised";
    EXPECT_GT(quests, 0);
}

TEST_F(LivingWorld, SimplifiedModeHasNoPoliceCarsScannersTrackableSlotsOrGrace) {
    int policeInAdvanced = 0;
    // The advanced worlds run for comparison: they take part only in the count of police cars.
    for (bool advanced : {false, true}) {
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            NewWorld(seed * 7 + (advanced ? 1000 : 0), advanced);
            Respect = 60; // grace days would be due in the advanced mode
            for (int day = 0; day < 200; day += 5) {
                map.AdvanceDays(5);
                for (int32_t i = 0; i < CarCount; ++i) {
                    const GCar* car = Cars[i];
                    if (car->Model.SetType == 2 && !car->GangOwned) ++policeInAdvanced;
                    if (advanced) continue;
                    EXPECT_NE(car->Model.SetType, 2) << "a police car on the street";
                    for (const GTraceSlot& slot : car->EvidenceSlots) EXPECT_EQ(slot.Trackable, 0);
                }
                if (advanced) continue;
                auto noScanner = [](const GGameObject* o) {
                    for (int32_t k = 0; k < o->ItemCount; ++k) EXPECT_NE(o->Items[k]->Info.Category, 6);
                };
                for (int32_t i = 0; i < CarCount; ++i) noScanner(Cars[i]);
                for (int32_t i = 0; i < ServPlaceCount; ++i) noScanner(ServPlaces[i]);
                for (int32_t i = 0; i < MiscPlaceCount; ++i) noScanner(MiscPlaces[i]);
                for (int32_t i = 0; i < PersonCount; ++i)
                    for (const GTraceSlot& slot : Persons[i]->FeatureSlots) EXPECT_EQ(slot.Trackable, 0);
                // The whole log is searched for the words that open a grace notice.
                for (int32_t e = 0; e < EventCount; ++e)
                    EXPECT_EQ(AnsiString(EventLog[e].Text).find("刚从"), AnsiString::npos) << EventLog[e].Text;
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
    // If neither mode produced such cars, the check on the simplified mode would prove nothing.
    EXPECT_GT(policeInAdvanced, 0) << "the advanced mode does bring police cars";
}

} // namespace
