/*
 * Runs crew actions through PerformAction and checks what they leave behind in the global world:
 * cars, people, places, cash, the event log and police readiness. ActionTest builds a small city,
 * a test puts a target on its street, and the scripted host takes the place of the action screen.
 * Its Play callback changes the scene's state where a player would act, and the test then reads
 * the host's recorded calls and the globals. Other tests call inner parts directly, such as
 * refusals, captions, scene closing, arrests and loot. The world lives in globals, so SetUp has to
 * reset what an earlier test may have changed.
 */
#include <gtest/gtest.h>
#include <optional>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/Outcome.h"
#include "scenes/engine/TurnDriver.h"
#include "support/CaseNames.h"
#include "support/RecordingActionView.h"
#include "support/ScriptedRandom.h"
#include "support/TextContains.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// Short names for the narrative colours, so that a check of a log line's colour stays readable.
const uint32_t Grey = NarrGrey, Green = NarrGreen, Maroon = NarrMaroon, Navy = NarrNavy;

// Clears the rivals out of the enemy panels so that a test can put in people it knows. Both loops
// run from the last index down, because a deletion then cannot disturb the indexes still to be
// visited.
void EmptyEnemyPanels(GActionState& s) {
    for (GGroup* group : s.EnemyGroups) {
        for (int32_t i = EnemyCount - 1; i >= 0; --i) {
            if (Enemies[i]->GroupId == group->Id) DeleteEnemy(i);
        }
        for (int32_t i = CarCount - 1; i >= 0; --i) {
            // The target car is spared even when it stands in an enemy panel, since the scene's
            // state still points to it.
            if (Cars[i]->GroupId == group->Id && Cars[i] != s.TargetCar) DeleteCar(i);
        }
        group->Update();
    }
}

// A city with its garage, a crew group with the hero, and a street where the targets stand.
class ActionTest : public WorldTest {
public:
    GGroup* crew = nullptr;
    GGroup* garage = nullptr;
    GGroup* street = nullptr;
    GPerson* hero = nullptr;
    // Made anew for each test, so the recorded calls, raises and counters start empty.
    std::unique_ptr<ScriptedActionHost> actions;

    void SetUp() override {
        WorldTest::SetUp();
        // Message boxes are counted exactly in the tests, so anything recorded before this point
        // must go.
        host.MsgBoxes.clear();
        actions = std::make_unique<ScriptedActionHost>();
        // A constant seed makes the draws that no test scripts come out the same on each run.
        RandSeed(7);
        CurrentCity = 1;
        // Day 10 matters to the races: 10 mod 4 is 2, which gives a bet of 1500. The 5000 in cash
        // covers it, so a race on the default day gets as far as its question.
        GameDay = 10;
        Cash = 5000;
        QuitRequested = ActionScreenOpen = false;
        // City numbers start at 1 while the table starts at 0, so CurrentCity 1 is Cities[0]. The
        // entry is rebuilt to drop values left by an earlier test.
        Cities[0] = GCityInfo{};
        Cities[0].PoliceReadiness = 40;
        Cities[0].MinPoliceReadiness = 10;
        crew = MakeGroup(GroupCrew);
        garage = MakeGroup(GroupGarage);
        street = MakeGroup(GroupCarPark);
        // PerformAction reaches the garage through this id. With 0 here the request ends without a
        // message, as InvalidRequestsEndSilently shows.
        Cities[0].GarageGroupId = garage->Id;
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        crew->Update();
    }
    void TearDown() override {
        // The random script and the two flags are global and would otherwise reach into the next
        // test.
        ClearRandomScript();
        QuitRequested = ActionScreenOpen = false;
        WorldTest::TearDown();
    }

    // Puts a car on the street as a target. The set type is written after the car is made, and the
    // name is the one the expected captions and log lines contain.
    GCar* StreetCar(uint32_t seats = 4, uint8_t body = 0, uint8_t setType = SetCivilian) {
        GCar* car = MakeCar(street, 50, seats, body, false);
        car->Model.SetType = setType;
        car->Name = "目标车";
        street->Update();
        return car;
    }
    // Puts a place on the street and enters it in MiscPlaces, which holds the pointer from then
    // on; an action that uses the place up removes it there. Item sections are set up before a
    // test adds a tool or a camera.
    GMiscPlace* StreetPlace(uint8_t placeType) {
        auto* place = new GMiscPlace;
        place->PlaceType = placeType;
        place->Name = "地点";
        place->SetupItemSections();
        place->GroupId = street->Id;
        MiscPlaces[MiscPlaceCount++] = place;
        street->Update();
        return place;
    }
    // Runs an action for the fixture's crew. Without endsDay the host gets a status update at the
    // end; with it the host is asked for the next day instead.
    void Perform(int32_t code, GGameObject* target, bool endsDay = false) {
        PerformAction(*actions, code, crew, endsDay, target);
    }
    // Finds a car whose group id no longer belongs to a group. Such a car would still be in Cars
    // but in no panel, which is what closing a scene must not leave behind.
    static bool AnyCarInDeletedGroup() {
        for (int32_t i = 0; i < CarCount; ++i) {
            if (FindGroup(Cars[i]->GroupId) == nullptr) return true;
        }
        return false;
    }
    // The newest entry is the last one. An empty log gives an empty text and colour 0, so a failed
    // check reports a difference and does not read before the table.
    AnsiString LastLog() const { return EventCount > 0 ? AnsiString(EventLog[EventCount - 1].Text) : AnsiString(); }
    uint32_t LastLogColour() const { return EventCount > 0 ? EventLog[EventCount - 1].Colour : 0; }
};

// ---- Refusals ----

struct RefusalsAreTestedInTheirOrderCase {
    const char* name;
    int32_t code;
    // Receives the running fixture, so a row can rearrange the crew, the garage and the street
    // before it returns its target.
    std::function<GCar*(ActionTest&)> setup; // gives the target car, or null
    const char* refusal;                     // the beginning of the text; "" for none
};
// Some rows break more than one condition on purpose. The text that comes back then shows which
// check runs first, so the order of the checks is tested as well as their wording.
const RefusalsAreTestedInTheirOrderCase RefusalsAreTestedInTheirOrderCases[] = {
    {"an empty crew comes first, even for a tow with the wrong car", ActTowAway,
     [](ActionTest& t) {
         // Changing the hero's group id empties the crew, while the car made next stays in it.
         // That car could not tow either, yet the missing member has to be named first.
         t.hero->GroupId = t.street->Id;
         MakeCar(t.crew, 2, 4, 0);
         t.crew->Update();
         return t.StreetCar(4, 16);
     },
     "究竟是哪位成员执行此项行动"},
    {"towing with a car that is no tow truck", ActTowAway,
     [](ActionTest& t) {
         MakeCar(t.crew, 2, 4, 0);
         t.crew->Update();
         return t.StreetCar(4, 13);
     },
     "要牵引其他车辆，必须得靠牵引车才行"},
    {"racing in a car that is no racer names it", ActRace,
     [](ActionTest& t) {
         MakeCar(t.crew, 2, 4, 0)->Name = "老爷车";
         t.crew->Update();
         return nullptr;
     },
     "你不是在开玩笑吧？这儿的主都是玩赛车的，没人愿意跟一辆 老爷车同场竞技"},
    {"towing without a car", ActTowAway, [](ActionTest& t) { return t.StreetCar(); }, "几吨重的轿车"},
    {"racing without a car", ActRace, [](ActionTest&) { return nullptr; }, "我很欣赏你的斗士血性"},
    {"carjacking a two-wheeler", ActCarjack, [](ActionTest& t) { return t.StreetCar(2, 17); }, "这里不比其他地方"},
    {"grabbing a two-wheeler's key code", ActKeyCode, [](ActionTest& t) { return t.StreetCar(2, 16); },
     "这里不比其他地方"},
    {"towing a bus", ActTowAway,
     [](ActionTest& t) {
         // With a tow truck in the crew the check of the crew's own car passes, and the refusal
         // must come from the target, here one with 20 seats.
         MakeCar(t.crew, 2, 4, BodyTowTruck);
         t.crew->Update();
         return t.StreetCar(20, 13);
     },
     "这车太大，拖不动"},
    {"towing a two-wheeler", ActTowAway,
     [](ActionTest& t) {
         MakeCar(t.crew, 2, 4, BodyTowTruck);
         t.crew->Update();
         return t.StreetCar(2, 18);
     },
     "摩托车没处搭挂钩"},
    {"no room with the crew nor in the garage", ActStealParked,
     [](ActionTest& t) {
         // The crew has one car place and this car fills it. A price base of 1000 at level 0 then
         // leaves the garage without a place after its Update, so a stolen car could go nowhere.
         MakeCar(t.crew, 2, 4, 0);
         t.crew->Update();
         t.garage->PriceBase = 1000, t.garage->Level = 0;
         t.garage->Update();
         return t.StreetCar();
     },
     "要再弄辆车不难，难的是没地儿存车"},
    {"a police car needs no room", ActStealParked,
     [](ActionTest& t) {
         // The crew and the garage are as full as in the row above, but the target is a police
         // car. It is entered for its computer, so no place is asked for.
         MakeCar(t.crew, 2, 4, 0);
         t.crew->Update();
         t.garage->PriceBase = 1000, t.garage->Level = 0;
         t.garage->Update();
         return t.StreetCar(1, 0, SetPolice);
     },
     ""},
    {"a police two-wheeler keeps the room check", ActStealParked,
     [](ActionTest& t) {
         // The set type alone does not lift the room check: with two seats and body 16 the same
         // full crew and garage lead to a refusal again.
         MakeCar(t.crew, 2, 4, 0);
         t.crew->Update();
         t.garage->PriceBase = 1000, t.garage->Level = 0;
         t.garage->Update();
         return t.StreetCar(2, 16, SetPolice);
     },
     "要再弄辆车不难"},
    {"a police two-wheeler keeps the seat check", ActStealParked,
     [](ActionTest& t) {
         // Two more members make a crew of three for a car with two seats. The refusal must name
         // both numbers, 2 and 3.
         MakePerson(t.crew, 2);
         MakePerson(t.crew, 3);
         t.crew->Update();
         return t.StreetCar(2, 16, SetPolice);
     },
     "你的想法固然不错，但你打算弄的这辆车最多只能坐下2个人，而你派去的团伙成员却有 3个人"},
    {"a fitting car is not refused", ActStealParked, [](ActionTest& t) { return t.StreetCar(); }, ""},
};
class RefusalsAreTestedInTheirOrder : public ActionTest,
                                      public ::testing::WithParamInterface<RefusalsAreTestedInTheirOrderCase> {};

TEST_P(RefusalsAreTestedInTheirOrder, EachCase) {
    const RefusalsAreTestedInTheirOrderCase& c = GetParam();
    GCar* target = c.setup(*this);
    // Asked directly, without PerformAction, so the text is checked apart from the message box
    // that shows it.
    const AnsiString refusal = GetActionRefusal(c.code, crew, garage, target);
    if (*c.refusal == 0) {
        EXPECT_EQ(refusal, "") << c.name;
    } else {
        // A search backwards from position 0 can match only at the start, so this tests the
        // beginning of the text and leaves its end open.
        EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << c.name << ": " << refusal;
    }
}
INSTANTIATE_TEST_SUITE_P(ActionTest, RefusalsAreTestedInTheirOrder,
                         ::testing::ValuesIn(RefusalsAreTestedInTheirOrderCases), TCaseName());

// Three members and two seats lead to a refusal. It must come before the host is asked for
// anything, so even "create" is absent and the car has not left the street.
TEST_F(ActionTest, ARefusalShowsItsWarningAndBuildsNoScreen) {
    MakePerson(crew, 2);
    MakePerson(crew, 3);
    crew->Update();
    GCar* car = StreetCar(2);
    Perform(ActStealParked, car);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Caption, "Kestrane Ⅵ");
    EXPECT_EQ(host.MsgBoxes[0].Flags, MB_ICONWARNING);
    EXPECT_TRUE(actions->Calls.empty());
    EXPECT_EQ(car->GroupId, street->Id);
}

struct InvalidRequestsEndSilentlyCase {
    const char* name;
    // Group, target and code are passed by reference, so a row can replace what the request is
    // made with as well as change globals.
    std::function<void(ActionTest&, GGroup*&, GGameObject*&, int32_t&)> setup;
};
const InvalidRequestsEndSilentlyCase InvalidRequestsEndSilentlyCases[] = {
    {"a quit was asked for", [](ActionTest&, GGroup*&, GGameObject*&, int32_t&) { QuitRequested = true; }},
    {"no crew group", [](ActionTest&, GGroup*& g, GGameObject*&, int32_t&) { g = nullptr; }},
    {"no garage in the city", [](ActionTest&, GGroup*&, GGameObject*&, int32_t&) { Cities[0].GarageGroupId = 0; }},
};
class InvalidRequestsEndSilently : public ActionTest,
                                   public ::testing::WithParamInterface<InvalidRequestsEndSilentlyCase> {};

// Starts from a request that would be accepted, a civilian car with room for the crew, and lets
// the row spoil one thing. An empty call list is then due to that one change.
TEST_P(InvalidRequestsEndSilently, EachCase) {
    const InvalidRequestsEndSilentlyCase& c = GetParam();
    GGroup* group = crew;
    GGameObject* target = StreetCar();
    int32_t code = ActStealParked;
    c.setup(*this, group, target, code);
    actions->Calls.clear();
    PerformAction(*actions, code, group, false, target);
    EXPECT_TRUE(actions->Calls.empty()) << c.name;
    EXPECT_TRUE(host.MsgBoxes.empty()) << c.name;
    // The first row sets this global, which would end later requests in the same silent way.
    QuitRequested = false;
}
INSTANTIATE_TEST_SUITE_P(ActionTest, InvalidRequestsEndSilently, ::testing::ValuesIn(InvalidRequestsEndSilentlyCases),
                         TCaseName());

// A target the game never gives for the code is refused before anything is built, and a checked build names the
// rule it broke: an attack on the crew's own car, once drawn by a soak, would free the car the crew sits in.
TEST_F(ActionTest, ATargetTheGameNeverGivesIsRefusedNamingTheRule) {
    // Each row pairs an action code with a target and the rule it should break. The objects made
    // for one row stay in the world for the rows after it.
    struct Case {
        const char* name;
        int32_t code;
        std::function<GGameObject*(ActionTest&)> target;
        const char* rule; // null: the game gives this target
    };
    const Case cases[] = {
        {"an attack on the crew's own car", ActAttack,
         [](ActionTest& t) { return static_cast<GGameObject*>(MakeCar(t.crew, 2)); },
         "an attack's opponent is a gang's place"},
        {"an attack without an opponent", ActAttack, [](ActionTest&) { return nullptr; },
         "an attack's opponent is a gang's place"},
        {"an attack by the hero", ActAttacked, [](ActionTest& t) { return static_cast<GGameObject*>(t.hero); },
         "the crew is attacked only by a gang or a lender"},
        {"a key code grabbed from a house", ActKeyCode,
         [](ActionTest& t) { return static_cast<GGameObject*>(t.StreetPlace(MiscHouse)); },
         "a theft's target is a car of the street"},
        {"the gang's own car stolen", ActStealParked,
         [](ActionTest& t) { return static_cast<GGameObject*>(MakeCar(t.garage, 2)); },
         "a theft's target is a car of the street"},
        {"a bank robbed at a cash machine", ActBankRobbery,
         [](ActionTest& t) { return static_cast<GGameObject*>(t.StreetPlace(MiscAtm)); },
         "a bank robbery's target is a bank"},
        {"a police check with a target", ActPoliceCheck,
         [](ActionTest& t) { return static_cast<GGameObject*>(t.StreetCar()); }, "a police check has no target"},
        {"a race without a race", ActRace, [](ActionTest&) { return nullptr; },
         "a race is against a street car or at a race"},
        {"a gang's place attacked", ActAttack,
         [](ActionTest& t) { return static_cast<GGameObject*>(t.StreetPlace(MiscGang)); }, nullptr},
        {"a gang's attack", ActAttacked,
         [](ActionTest& t) { return static_cast<GGameObject*>(t.StreetPlace(MiscGang)); }, nullptr},
        {"a police car's computer", ActStealParked,
         [](ActionTest& t) { return static_cast<GGameObject*>(t.StreetCar(4, 0, SetPolice)); }, nullptr},
    };
    std::vector<std::string> reported;
    // The handler writes into a local vector through a reference, so it must be taken off again
    // before this test returns.
    SetActionRuleHandler([&reported](const std::string& rule) { reported.push_back(rule); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GGameObject* target = c.target(*this);
        // Null means that no rule is broken. EXPECT_STREQ accepts null on both sides, so the valid
        // rows pass through the same check.
        const char* rule = GetBrokenTargetRule(c.code, target);
        EXPECT_STREQ(rule, c.rule);
        if (c.rule == nullptr) continue;
        reported.clear();
        actions->Calls.clear();
        host.MsgBoxes.clear();
        // Counted after the row has made its target, because several rows add a car themselves.
        // Only a change made by the action would show.
        const int32_t cars = CarCount;
        Perform(c.code, target);
        EXPECT_TRUE(actions->Calls.empty()) << "no screen is built";
        // The target rule is tested before the refusals: a race without a racing car would
        // otherwise bring up a warning here.
        EXPECT_TRUE(host.MsgBoxes.empty());
        EXPECT_EQ(CarCount, cars);
#ifdef KESTRANE_CHECKED
        // Only a checked build reports the rule, once, with the action code in front of it.
        EXPECT_EQ(reported, (std::vector<std::string>{"action " + std::to_string(c.code) + ": " + c.rule}));
#endif
    }
    // Takes off the handler while the vector it refers to still exists. The loop uses no ASSERT,
    // so this line is reached even after a failed row.
    SetActionRuleHandler(nullptr);
}

// ---- Race bets ----

TEST(RaceBet, GrowsWithTheDayOfFour) {
    // The bet is 500 times the remainder of the day by four plus one. Day 7 leaves 3 and costs
    // 2000, day 8 leaves 0 and starts again at 500, and day 0 is treated like day 4.
    const std::pair<int32_t, int32_t> cases[] = {{4, 500}, {5, 1000}, {6, 1500}, {7, 2000}, {8, 500}, {0, 500}};
    for (auto [day, bet] : cases) EXPECT_EQ(GetRaceBet(day), bet) << "day " << day;
}

TEST_F(ActionTest, RaceBetAboveCashIsRefusedAndNothingChanges) {
    MakeCar(crew, 2, 2, 0)->Model.SetType = SetRacing;
    crew->Update();
    GameDay = 7; // 2000
    // One less than the bet of 2000, the nearest amount that must still be refused.
    Cash = 1999;
    Perform(ActRace, StreetPlace(MiscRaceArea));
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_TRUE(Contains(host.MsgBoxes[0].Text, "好好看告示牌！本日飚车比赛的赌注金额为："));
    EXPECT_EQ(host.MsgBoxes[0].Flags, MB_ICONWARNING);
    // The bet is looked at after the screen has been created, so the refusal has to destroy it. It
    // was never entered or shown.
    EXPECT_EQ(actions->Calls, (std::vector<AnsiString>{"create", "destroy"}));
    EXPECT_EQ(Cash, 1999);
    EXPECT_EQ(actions->ScreensAlive, 0);
}

TEST_F(ActionTest, RaceDeclinedOrDuelDeclinedDeletesTheScreen) {
    MakeCar(crew, 2, 2, 0)->Model.SetType = SetRacing;
    crew->Update();
    // Both refused races must give back the groups their scenes made, so the count has to be the
    // same at the end.
    const int32_t groups = GroupCount;
    host.Answer = IDNO;
    Perform(ActRace, StreetPlace(MiscRaceArea));
    // A car as target turns the race into a duel, which asks its own question. The answer is still
    // no.
    GCar* rival = StreetCar(2, 0, SetRacing);
    Perform(ActRace, rival);
    ASSERT_EQ(host.MsgBoxes.size(), 2u);
    EXPECT_EQ(host.MsgBoxes[0].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(Contains(host.MsgBoxes[1].Text, "单独对决"));
    EXPECT_EQ(actions->Calls, (std::vector<AnsiString>{"create", "destroy", "create", "destroy"}));
    EXPECT_EQ(GroupCount, groups);
    EXPECT_EQ(rival->GroupId, street->Id);
}

TEST_F(ActionTest, AcceptedRaceDrawsItsLapsAndStraights) {
    MakeCar(crew, 2, 2, 0)->Model.SetType = SetRacing;
    crew->Update();
    host.Answer = IDYES;
    // Held in an optional so that the script can be dropped in the middle of the action, as soon
    // as the race has made its draws.
    std::optional<ScriptedRandom> draws;
    // Each draw has a label, a range and the value to return. 4 + 0 gives four laps; the value 1
    // puts the first straight in lap 2 and the value 0 puts the second in lap 3, one in each half
    // of the race.
    draws.emplace(
        TDraws{{"the laps above 4", 5, 0}, {"the first straight's lap", 2, 1}, {"the second straight's lap", 2, 0}});
    // The values are copied out while the scene exists, because its state is gone by the time
    // Perform returns.
    struct Laps {
        int32_t laps, a, b, bet;
        AnsiString caption;
    } seen{};
    actions->OnEnter = [&](GActionState& s) {
        draws.reset(); // every draw of the race is made before the screen opens
        seen = {s.RaceLaps, s.StraightLapA, s.StraightLapB, s.Bet, s.Caption};
    };
    GameDay = 5;
    Perform(ActRace, StreetPlace(MiscRaceArea));
    EXPECT_EQ(seen.laps, 4);
    EXPECT_EQ(seen.a, 2);
    EXPECT_EQ(seen.b, 3);
    EXPECT_EQ(seen.bet, 1000);
    EXPECT_EQ(seen.caption, "...");
}

// Four races run one after another in the same world, so the cash carries over: 5000, then 6000
// after the win, and 5500 from the loss to the end.
TEST_F(ActionTest, RaceOutcomes) {
    GCar* own = MakeCar(crew, 2, 2, 0);
    own->Model.SetType = SetRacing;
    own->Name = "我的赛车";
    crew->Update();
    host.Answer = IDYES;
    GameDay = 4; // bet 500

    // Won against three rival panels of which one has no able member: twice the bet.
    actions->Play = [](GActionState& s, RecordingActionView&) {
        EmptyEnemyPanels(s); // whatever rivals the scene set up
        for (int k = 0; k < 3; ++k) {
            GGroup* g = s.EnemyGroups[k + 2];
            GPerson* racer = MakePerson(g, 90 + k, 9);
            // Health 1 makes this racer unable to drive. Two able rivals are left, so the win pays
            // 2 times 500.
            if (k == 2) racer->SetHealth(1);
            g->Update();
        }
        s.RaceWon = 1;
        // Below 100 the police have not arrived and the result of the race counts.
        s.AlarmLevel = 40;
    };
    Perform(ActRace, StreetPlace(MiscRaceArea));
    EXPECT_EQ(Cash, 6000);
    EXPECT_TRUE(Contains(LastLog(), "凭借飚车赛的优异表现，你赢得了 "));
    EXPECT_EQ(LastLogColour(), Navy);
    EXPECT_TRUE(actions->Raises.empty());

    // Lost: the bet is paid.
    actions->Play = [](GActionState& s, RecordingActionView&) { s.RaceWon = 0, s.AlarmLevel = 40; };
    Perform(ActRace, StreetPlace(MiscRaceArea));
    EXPECT_EQ(Cash, 5500);
    EXPECT_TRUE(Contains(LastLog(), "由于没能得第一，你输掉了"));
    EXPECT_EQ(LastLogColour(), Maroon);

    // Interrupted by the police: only the line.
    actions->Play = [](GActionState& s, RecordingActionView&) { s.RaceWon = 0, s.AlarmLevel = 100; };
    Perform(ActRace, StreetPlace(MiscRaceArea));
    // RaceWon is 0 here too, but an alarm of 100 ranks above the result, so no bet is taken.
    EXPECT_EQ(Cash, 5500);
    EXPECT_EQ(LastLog(), "飚车比赛因警察的突然到来而被迫中断了。\n");

    // A duel lost: the crew's car goes to the rival, the rival's car leaves.
    GCar* rival = StreetCar(2, 0, SetRacing);
    actions->Play = [](GActionState& s, RecordingActionView&) { s.RaceWon = 0, s.AlarmLevel = 40; };
    Perform(ActRace, rival);
    EXPECT_TRUE(Contains(LastLog(), "对决落败后，按赛前约定，你的 我的赛车已成为对手的财产了。"));
    // The car at stake leaves the crew and does not turn up elsewhere: the count of cars below is
    // 0, with the rival's gone as well.
    EXPECT_EQ(crew->GetCar(), nullptr);
    EXPECT_EQ(CarCount, 0);
    // In a duel the cars are the stake, so no cash moves.
    EXPECT_EQ(Cash, 5500);
}

// ---- Outcome by action code ----

struct OutcomeLogLineAndReadinessRaisePerActionCodeCase {
    int32_t code;
    bool car; // the target is a car, else a street place
    uint8_t placeType;
    const char* line; // "" for no line
    int32_t raise;    // 0 for none
};
// The car lines stop where the text goes on with the location, since only their beginning is
// compared. A row with neither a car nor a place type runs without a target.
const OutcomeLogLineAndReadinessRaisePerActionCodeCase OutcomeLogLineAndReadinessRaisePerActionCodeCases[] = {
    {ActStealParked, true, 0, "你的人成功窃得一辆目标车，在", 6},
    {ActKeyCode, true, 0, "你的人成功窃得一辆目标车，在", 6},
    {ActCarjack, true, 0, "你的人成功抢来了一辆目标车，在", 12},
    {ActTowAway, true, 0, "你的人用牵引车拖回一辆目标车，在", 6},
    {ActPickpocket, false, MiscAtm, "", 6},
    {ActBurglary, false, MiscHouse, "", 6},
    {ActBankRobbery, false, MiscBank, "", 60},
    {ActShopRobbery, false, MiscShop, "", 30},
    {ActPoliceCheck, false, 0, "你的人摆脱了警察的围捕。(地点: ", 0},
};
class OutcomeLogLineAndReadinessRaisePerActionCode
    : public ActionTest,
      public ::testing::WithParamInterface<OutcomeLogLineAndReadinessRaisePerActionCodeCase> {};

TEST_P(OutcomeLogLineAndReadinessRaisePerActionCode, EachCase) {
    const OutcomeLogLineAndReadinessRaisePerActionCodeCase& c = GetParam();
    // Without a tow truck in the crew the towing would be refused before it starts.
    if (c.code == ActTowAway) {
        MakeCar(crew, 2, 4, BodyTowTruck);
        crew->Update();
    }
    // Three kinds of target: a car, a place of the row's type, or null for the police check, which
    // must not have one.
    GGameObject* target = c.car         ? static_cast<GGameObject*>(StreetCar())
                          : c.placeType ? static_cast<GGameObject*>(StreetPlace(c.placeType))
                                        : nullptr;
    // Setting GangOwned stands for a successful theft. A car left without it would be removed
    // after the action and the group check below would have nothing to look at.
    actions->Play = [](GActionState& s, RecordingActionView&) {
        if (s.TargetCar != nullptr) s.TargetCar->GangOwned = 1;
    };
    const int32_t places = MiscPlaceCount;
    Perform(c.code, target);
    const AnsiString name = "code " + IntToStr(c.code);
    if (*c.line) {
        EXPECT_EQ(LastLog().rfind(c.line, 0), 0u) << name << ": " << LastLog();
        EXPECT_EQ(LastLog().back(), '\n') << name;
        EXPECT_EQ(LastLogColour(), c.code == ActPoliceCheck ? Green : Grey) << name;
    } else {
        EXPECT_EQ(EventCount, 0) << name;
    }
    if (c.raise) {
        // The pair is the city's number, counted from 1, and the amount. One entry in the list
        // means the readiness was raised once.
        EXPECT_EQ(actions->Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, c.raise}})) << name;
    } else {
        EXPECT_TRUE(actions->Raises.empty()) << name;
    }
    if (!c.car && c.placeType) {
        EXPECT_EQ(MiscPlaceCount, places - 1) << name << ": the place is used up";
    }
    if (c.car) {
        // A tow truck fills the crew's one car place: the towed car goes to the garage.
        EXPECT_EQ(AsCar(target)->GroupId, c.code == ActTowAway ? garage->Id : crew->Id) << name;
    }
    EXPECT_EQ(actions->GameOvers, 1) << name;
    // The day does not end in this call, so the status is refreshed instead of moving to the next
    // day.
    EXPECT_EQ(actions->StatusUpdates, 1) << name;
}
INSTANTIATE_TEST_SUITE_P(ActionTest, OutcomeLogLineAndReadinessRaisePerActionCode,
                         ::testing::ValuesIn(OutcomeLogLineAndReadinessRaisePerActionCodeCases));

TEST_F(ActionTest, TheActionRunsInTheMainWindowsPlaceWithTheScreenFlagSet) {
    GCar* car = StreetCar();
    // Noted while the scene plays. The car is not marked as taken here, so it leaves the world
    // with the action and must not be read afterwards.
    bool inTargetGroup = false;
    actions->Play = [&](GActionState& s, RecordingActionView&) {
        inTargetGroup = car->GroupId == s.TargetGroup->Id;
        EXPECT_EQ(s.Caption, "偷车中(目标: 目标车)…");
        EXPECT_EQ(s.CrewGroup, crew);
        EXPECT_EQ(s.TargetCar, car);
    };
    Perform(ActStealParked, car, true);
    // The screen is entered before it is shown, and the main window comes back before the screen
    // is destroyed.
    EXPECT_EQ(actions->Calls, (std::vector<AnsiString>{"create", "enter", "show", "leave", "main", "destroy"}));
    EXPECT_TRUE(actions->ScreenOpenWhileShown);
    EXPECT_FALSE(ActionScreenOpen);
    EXPECT_TRUE(inTargetGroup);
    EXPECT_EQ(actions->NextDays, 1);
    EXPECT_EQ(actions->StatusUpdates, 0);
    // The host keeps the view, so its sounds can still be read after the screen has gone.
    EXPECT_EQ(actions->Kept->View.Sounds.front(), SndNextTurn);
}

TEST_F(ActionTest, AFinishedActionClosesOnOk) {
    GCar* car = StreetCar();
    actions->Play = [](GActionState& s, RecordingActionView& view) {
        s.Finished = 1;
        // Two presses are scripted. The first one closes the finished screen, so a second close
        // would show that turns are still being played.
        PlayTurns(s, view, {{TurnWait}, {TurnWait}});
    };
    Perform(ActStealParked, car);
    EXPECT_EQ(actions->Kept->View.Closes, 1) << "the second OK is never pressed";
}

TEST_F(ActionTest, AGameOverSkipsTheDaysEnd) {
    GCar* car = StreetCar();
    // The quit flag is set while the host handles the end of the game, and the action must look at
    // it again before it lets the day end.
    actions->OnGameOver = [] { QuitRequested = true; };
    Perform(ActStealParked, car, true);
    EXPECT_EQ(actions->GameOvers, 1);
    EXPECT_EQ(actions->NextDays, 0);
}

TEST_F(ActionTest, CaptionsByActionCode) {
    GCar* police = StreetCar(4, 0, SetPolice);
    // Both cars have the same name and four seats, so only the set type can account for the
    // different captions.
    GCar* other = StreetCar();
    // Never entered in MiscPlaces, because the captions need only its type and name. The test
    // therefore deletes it itself.
    auto* gang = new GMiscPlace;
    gang->PlaceType = MiscGang;
    gang->Name = "老大";
    EXPECT_EQ(GetActionCaption(ActStealParked, police, nullptr), "尝试利用警车电脑，登入数据库调阅档案(目标: 目标车)…");
    EXPECT_EQ(GetActionCaption(ActStealParked, other, nullptr), "偷车中(目标: 目标车)…");
    EXPECT_EQ(GetActionCaption(ActCarjack, other, nullptr), "拦车打劫(目标:目标车)…");
    EXPECT_EQ(GetActionCaption(ActAttack, nullptr, gang), "袭击对象：老大，黑帮老大   ");
    EXPECT_EQ(GetActionCaption(ActAttacked, nullptr, gang), "老大，黑帮老大出手攻击我方成员！");
    EXPECT_EQ(GetActionCaption(ActPoliceCheck, nullptr, nullptr), "警方发现了你的可疑身份。 ");
    delete gang;
}

TEST_F(ActionTest, BeingAttackedIsAnnouncedAtOnce) {
    GMiscPlace* gang = StreetPlace(MiscGang);
    Perform(ActAttacked, gang);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Text, "地点，黑帮老大出手攻击我方成员！");
    EXPECT_EQ(host.MsgBoxes[0].Flags, MB_ICONINFORMATION);
    // An attacker stays on the street, unlike a theft's target, which is moved into the scene's
    // target group.
    EXPECT_EQ(gang->GroupId, street->Id) << "the opponent is not moved into the target panel";
}

TEST_F(ActionTest, AFightWonRemovesTheOpponentAndSurvivingItOnlyLogs) {
    GMiscPlace* gang = StreetPlace(MiscGang);
    // The sign of the points decides the outcome. With -10 the gang's place stays, and so the same
    // place can be attacked again below; with 10 it is removed.
    actions->Play = [](GActionState& s, RecordingActionView&) { s.OutcomePoints = -10; };
    Perform(ActAttack, gang);
    EXPECT_TRUE(Contains(LastLog(), "你的人在帮派争斗中幸存，争斗另一方是地点，黑帮老大，在"));
    EXPECT_EQ(MiscPlaceCount, 1);
    actions->Play = [](GActionState& s, RecordingActionView&) { s.OutcomePoints = 10; };
    Perform(ActAttack, gang);
    EXPECT_TRUE(Contains(LastLog(), "你的人用武力剿灭了地点，黑帮老大，在"));
    EXPECT_EQ(LastLogColour(), Green);
    EXPECT_EQ(MiscPlaceCount, 0);
}

TEST_F(ActionTest, ATargetLeftBehindStaysOnlyWithATrackerOrASpyCamera) {
    GCar* tracked = StreetCar();
    ASSERT_NE(tracked->AddItem(ItemPocketTracker, 1), nullptr);
    ASSERT_NE(tracked->FindItemByCategory(CatGpsTracker, true), nullptr) << "the tracker lies where it works";
    // Three days is below the minimum for a target that can be followed, so the stay rises to 30.
    // The cash machine further down starts at 50 and keeps it.
    tracked->StayDays = 3;
    Perform(ActStealParked, tracked);
    ASSERT_EQ(CarCount, 1);
    EXPECT_EQ(tracked->StayDays, 30);
    EXPECT_EQ(tracked->GroupId, street->Id);

    GCar* plain = StreetCar();
    // Neither taken nor tracked, so this car is deleted and the count goes back to the one tracked
    // car.
    Perform(ActStealParked, plain);
    EXPECT_EQ(CarCount, 1) << "a car not taken and not tracked leaves the world";

    GMiscPlace* atm = StreetPlace(MiscAtm);
    ASSERT_NE(atm->AddItem(ItemHighFrequencySpyCamera, 1), nullptr);
    ASSERT_NE(atm->FindItemByCategory(CatSpyCamera, true), nullptr);
    atm->StayDays = 50;
    Perform(ActPickpocket, atm);
    EXPECT_EQ(MiscPlaceCount, 1);
    EXPECT_EQ(atm->StayDays, 50) << "at least 30: a longer stay is kept";
}

TEST_F(ActionTest, CarsNeverStayInTheScenesGroups) {
    // The crew drives off in the stolen car and parks its own nearby.
    GCar* own = MakeCar(crew, 2, 4, 0);
    crew->Update();
    GCar* target = StreetCar();
    actions->Play = [&](GActionState& s, RecordingActionView&) {
        target->GangOwned = 1;
        // The arguments are the destination, the group left and the car. The crew's car moves out
        // first, which frees the crew's one car place for the stolen car.
        MoveToGroup(s.HiddenCarsGroup, crew, own);
        MoveToGroup(crew, s.TargetGroup, target);
    };
    Perform(ActStealParked, target);
    EXPECT_FALSE(AnyCarInDeletedGroup());
    EXPECT_EQ(own->GroupId, crew->Id) << "the crew's car comes back first";
    EXPECT_EQ(target->GroupId, garage->Id) << "the stolen car finds the garage";
}

TEST_F(ActionTest, ClosingTheSceneLeavesNoCarInItsGroups) {
    RecordingScreen screen;
    OpenActionScene(screen.State);
    // Opening a scene directly sets no crew, yet closing it needs one to return the hidden car to.
    screen.State.CrewGroup = crew;
    GCar* parked = MakeCar(screen.State.HiddenCarsGroup, 5);
    // This car and the enemy's must disappear with the scene, while the one in the hidden group
    // goes back to the crew. The car count of 1 below separates the two outcomes.
    GCar* stray = MakeCar(screen.State.TargetGroup, 6, 4, 0, false);
    GCar* enemyCar = MakeCar(screen.State.EnemyGroups[0], 7, 4, 0, false);
    MakePerson(screen.State.EnemyGroups[0], 8, 5);
    (void)stray, (void)enemyCar;
    // Counted with the scene already open, so the drop of seven afterwards is exactly the scene's
    // own groups.
    const int32_t groups = GroupCount;
    CloseActionScene(screen.State);
    EXPECT_EQ(GroupCount, groups - 7);
    EXPECT_EQ(EnemyCount, 0);
    ASSERT_EQ(CarCount, 1);
    EXPECT_EQ(Cars[0], parked);
    EXPECT_EQ(parked->GroupId, crew->Id);
    EXPECT_FALSE(AnyCarInDeletedGroup());
    EXPECT_EQ(FindGroup(crew->Id), crew) << "the crew group is never deleted";
}

TEST_F(ActionTest, TheDeadLeaveAndTheUnconsciousWakeUp) {
    GPerson* fallen = MakePerson(crew, 2);
    fallen->Name = "老三";
    GPerson* dazed = MakePerson(crew, 3);
    // The contact is tied to the member by the number 2, the same number the fallen member was
    // made with. His death must be marked there as well.
    GContact* contact = AddContact(2, 0);
    ASSERT_NE(contact, nullptr);
    GCar* car = StreetCar();
    actions->Play = [&](GActionState&, RecordingActionView&) {
        // Health 0 is dead and 1 is unconscious. After the action the first is removed from
        // Persons and the second stands at 2, so the fallen pointer must not be used again.
        fallen->SetHealth(0);
        dazed->SetHealth(1);
    };
    Perform(ActStealParked, car);
    EXPECT_EQ(PersonCount, 2);
    EXPECT_EQ(dazed->Health, 2);
    EXPECT_EQ(contact->Dead, 1);
    bool logged = false;
    // The whole log is searched, because the line about the dead member need not be the last one.
    for (int i = 0; i < EventCount; ++i) logged = logged || AnsiString(EventLog[i].Text) == "老三不幸身亡.\n";
    EXPECT_TRUE(logged);
}

TEST_F(ActionTest, TheJammerGoesBackToWhoFittedIt) {
    GPerson* fitter = MakePerson(crew, 2);
    fitter->Name = "小五";
    GCar* target = StreetCar();
    actions->Play = [&](GActionState& s, RecordingActionView&) {
        target->GangOwned = 1;
        // The jammer starts in the stolen car and not in a pocket. Only JammerInstaller tells the
        // action who should get it back.
        target->AddItem(ItemGpsJammer, 1);
        s.JammerInstaller = fitter;
    };
    Perform(ActStealParked, target);
    EXPECT_EQ(target->FindItemByCategory(CatGpsJammer, false), nullptr);
    GBagItem* jammer = fitter->FindItemByCategory(CatGpsJammer, false);
    ASSERT_NE(jammer, nullptr);
    EXPECT_EQ(jammer->Section, 0);
    EXPECT_TRUE(Contains(LastLog(), "被同伴取回后，被交到了 小五的手中保管。"));
}

// ---- Arrests ----

TEST_F(ActionTest, ArrestsReleaseJailOrLetTheHeroGo) {
    RecordingActionView view;
    GPerson* clean = MakePerson(crew, 2);
    clean->Name = "清白";
    // Caught but with no crimes on his counters: he has to be let go, and his count of arrests
    // stays at 0.
    clean->Caught = 1;
    GPerson* thief = MakePerson(crew, 3);
    GPerson* thief2 = MakePerson(crew, 4); // right behind the first one jailed
    // Two neighbours in Persons are both jailed. If the walk moved on after removing the first, it
    // would step over the second.
    for (GPerson* p : {thief, thief2}) {
        p->Caught = 1;
        p->CrimeCounters[1] = 3;
        p->Arrests = 1;
    }
    // Makes sure the chosen counters really lead to a sentence; otherwise both would be released
    // and the checks below would mean nothing.
    ASSERT_GT(GetSentenceMonths(thief->CrimeCounters), 0u);
    GContact* contact = AddContact(3, 0);
    hero->Caught = 1;
    hero->CrimeCounters[2] = 1;
    // One slot is marked as witnessed so that the reset of the hero's features can be seen:
    // afterwards every slot counts as changed and none as witnessed.
    hero->FeatureSlots[1].Witnessed = 1;
    Cities[0].PoliceReadiness = 70;

    ProcessArrests(view, crew, true);

    // Falls from 70 to 10, the minimum the fixture gives the city.
    EXPECT_EQ(Cities[0].PoliceReadiness, 10);
    EXPECT_EQ(clean->Caught, 0);
    EXPECT_EQ(clean->Arrests, 0u) << "released without a record keeps his count";
    EXPECT_EQ(PersonCount, 2) << "both members with a record are jailed";
    EXPECT_EQ(contact->Jailed, 1);
    EXPECT_EQ(hero->Arrests, 1u);
    EXPECT_EQ(view.ArrestDialogs, (std::vector<GPerson*>{hero}));
    EXPECT_EQ(view.Sounds, (std::vector<int32_t>{20}));
    EXPECT_EQ(hero->CrimeCounters[2], 0u);
    for (const GTraceSlot& slot : hero->FeatureSlots) {
        EXPECT_EQ(slot.Changed, 1);
        EXPECT_EQ(slot.Witnessed, 0);
    }
    ASSERT_EQ(EventCount, 4); // in the order of Persons: the hero first
    EXPECT_TRUE(Contains(EventLog[0].Text, "你的人因逃脱不及而被警方抓获"));
    EXPECT_EQ(EventLog[0].Day, 11u) << "dated tomorrow";
    EXPECT_EQ(AnsiString(EventLog[1].Text).rfind("清白 经过短暂拘禁后", 0), 0u);
    EXPECT_EQ(EventLog[1].Colour, Green);
    EXPECT_TRUE(Contains(EventLog[2].Text, "被警方拘捕，后被囚禁入狱，地点在 "));
    EXPECT_EQ(EventLog[3].Colour, Maroon);
}

TEST_F(ActionTest, TheHerosThirdArrestShowsNoDialog) {
    RecordingActionView view;
    hero->Caught = 1;
    // With two arrests behind him this one is the third. It is counted, but there is no dialog, no
    // log line and no clearing of his crimes.
    hero->Arrests = 2;
    hero->CrimeCounters[1] = 2;
    ProcessArrests(view, crew, false);
    EXPECT_EQ(hero->Arrests, 3u);
    EXPECT_TRUE(view.ArrestDialogs.empty());
    EXPECT_EQ(hero->CrimeCounters[1], 2u);
    EXPECT_EQ(EventCount, 0);
}

TEST_F(ActionTest, ACaughtCrewIsHandedToTheArrestsAfterTheAction) {
    GCar* car = StreetCar();
    // Caught during the scene, so the arrests that follow the action must deal with him and clear
    // the mark. The line about shaking off the police must not appear.
    actions->Play = [&](GActionState&, RecordingActionView&) { hero->Caught = 1; };
    Perform(ActPoliceCheck, nullptr);
    (void)car;
    EXPECT_EQ(hero->Caught, 0);
    EXPECT_FALSE(Contains(LastLog(), "你的人摆脱了警察的围捕"));
}

// ---- Loot ----

TEST_F(ActionTest, LootWalksTheListItDeletesFrom) {
    GPerson* member = MakePerson(crew, 2);
    // A tenth of the money goes to this member: of 1500 he gets 150 and the gang keeps 1350.
    member->Share = 10;
    const int32_t before = hero->ItemCount; // the sections' placeholders
    // Three entries are money, 1000 + 200 + 300, with the other loot between and around them.
    // Items that go stand next to each other, so a walk that skips after a deletion would leave
    // one behind.
    const std::pair<uint32_t, int32_t> loot[] = {{101, 1000}, {105, 200}, {148, 1}, {126, 1}, {115, 1}, {102, 300}};
    for (auto [id, count] : loot) ASSERT_NE(hero->AddItem(id, count), nullptr);
    Cash = 0;
    ProcessLoot(hero, false);
    // Consecutive money items, a bank card and unwanted quest loot all go; the jewellery stays.
    ASSERT_EQ(hero->ItemCount, before + 1);
    // The placeholders come first, so index before is the first real item, and it must be the only
    // one left.
    EXPECT_EQ(hero->Items[before]->ItemId, 115u);
    EXPECT_EQ(Cash, 1500 - 150);
    EXPECT_EQ(member->Money, 150u);
    // Three lines for the money, one for the card and one for the quest loot. The item that stays
    // writes none.
    ASSERT_EQ(EventCount, 5);
    EXPECT_TRUE(Contains(EventLog[0].Text, "事后你得到了 "));
    EXPECT_TRUE(Contains(EventLog[2].Text, "已经完全报废了，你将其扔进了路边垃圾箱。"));
    EXPECT_TRUE(Contains(EventLog[3].Text, "已经没用了，被废品回收的大爷拿走了。"));
    for (int i = 0; i < EventCount; ++i) EXPECT_EQ(EventLog[i].Colour, Grey);
    // No owner is a permitted input; the call has to return without touching anything.
    ProcessLoot(nullptr, false);
}

TEST_F(ActionTest, QuestLootWantedByAQuestIsKept) {
    GBagItem* item = hero->AddItem(ItemBriefcase, 1);
    ASSERT_NE(item, nullptr);
    GQuest* quest = AddQuest(QuestTheft);
    // The quest is matched through the item's display name, so the name is taken from the item
    // itself.
    quest->ItemName = item->GetName();
    quest->DaysLeft = 5;
    // A result below 0 would mean that no quest wants the item, and keeping it would then prove
    // nothing.
    ASSERT_GE(FindQuestFor(hero, item), 0);
    const int32_t before = hero->ItemCount;
    ProcessLoot(hero, false);
    EXPECT_EQ(hero->ItemCount, before);
}

} // namespace
