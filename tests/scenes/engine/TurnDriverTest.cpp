/*
 * Plays crime scenes through the turn engine and checks what is left in the action state, in the
 * global world tables and in the lines a recording view collects. One fixture supplies a crew with
 * a single hero, five enemy panels and a few car models; a test then shapes the state directly and
 * calls either one engine function or a whole turn. Where chance matters, a script lists the
 * expected draws in order with their ranges, so the draws are pinned down along with the outcome.
 * Totals under Derived come from a group's Update, which therefore follows changes to its members.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/TurnDriver.h"
#include "support/CaseNames.h"
#include "support/CrimeScene.h"
#include "support/RecordingActionView.h"
#include "support/SavedTables.h"
#include "support/ScriptedRandom.h"
#include "support/TextContains.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Persist.h"
#include "world/Setup.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// Person types as plain numbers: Fill hands them to MakePerson, and the spawner tests compare them
// with Template.PersonType.
const uint8_t Guard = 4, Police = 5, SeniorPolice = 6, Gangster = 7, GangBoss = 8, Racer = 9;
const uint8_t PasserBy = 1, CarOwner = 2, Clerk = 3;

// A scene with its five enemy panels, a crew of the hero alone, and person templates of every type.
class TurnTest : public CrimeSceneTest {
public:
    // Builds the scene from the bottom up: the world tables first, then the crew, then OpenScene,
    // and last the fields of s that point into that world. A test that needs another action than
    // the theft of a parked car overwrites ActionCode itself.
    void SetUp() override {
        CrimeSceneTest::SetUp();
        // A fixed seed keeps the tests that draw without a script repeatable, such as those that
        // loop until police shout or panels fill.
        RandSeed(11);
        AdvancedMode = false;
        EveryPersonTemplate();
        CarModelCount = 0;
        // One model for each of the racing, police and gang sets, so that a group coming with a
        // car finds one. CarModelCount serves as the next free index here, which is why it is set
        // to 0 first; the race without rivals sets it back to 0 to take the cars away.
        for (uint8_t set : {SetRacing, SetPolice, SetGang}) {
            GCarModel& model = CarModels[CarModelCount++];
            model = GCarModel{};
            StrCopyN(model.Name, "Car" + IntToStr(set), sizeof(model.Name));
            model.SetType = set;
            model.Seats = 4;
        }
        CurrentCity = 1;
        // City numbers count from one and the array from zero, so CurrentCity 1 is Cities[0]. Its
        // readiness of 30 is the level at which StartAction puts the alarm.
        Cities[0] = GCityInfo{};
        Cities[0].PoliceReadiness = 30;
        crew = MakeGroup(GroupCrew);
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        hero->Name = "Hero";
        crew->Update();
        OpenScene();
        s.CrewGroup = crew;
        s.ActionCode = ActStealParked;
    }

    // Puts persons of the type into enemy panel `panel` at the distance.
    GGroup* Fill(int32_t panel, uint8_t type, int32_t distance, int32_t persons = 1, int32_t health = 100) {
        GGroup* group = s.EnemyGroups[panel];
        for (int32_t i = 0; i < persons; ++i) {
            GPerson* person = MakePerson(group, 100 + panel, type);
            person->Health = health;
            person->Name = "Enemy" + IntToStr(panel);
        }
        group->SceneDistance = distance;
        group->Name = "Group" + IntToStr(panel);
        group->Update();
        return group;
    }
    // Reads the derived totals, not the member lists, so it is only right for groups updated since
    // their last change.
    int32_t OccupiedPanels() const {
        int32_t n = 0;
        for (const GGroup* group : s.EnemyGroups) n += group->Derived.Objects > 0 ? 1 : 0;
        return n;
    }
    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    int32_t LinesWith(const AnsiString& part) const {
        int32_t n = 0;
        for (const auto& line : view.Lines) n += Contains(line.Text, part) ? 1 : 0;
        return n;
    }
    // Lists the indexes on offer in ascending order, for example "0,10" for waiting and leaving.
    // It only reads the table, so UpdateTurnActions or a played turn has to come first.
    AnsiString Available() const {
        AnsiString list;
        for (int32_t t = 0; t < TurnActionCount; ++t) {
            if (s.TurnActionTable[t].Available) list += (list.empty() ? "" : ",") + IntToStr(t);
        }
        return list;
    }
};

// ---- The end of an action ----

struct CheckFinishedDecidesByTheFirstRuleThatAppliesCase {
    const char* name;
    std::function<void(TurnTest&)> setup;
    bool finished;
};
// The fixture's plain theft has no step on offer, no police and no target car, which is enough to
// end it. A row expecting false therefore adds the thing that holds the scene open, and its
// neighbours show what lifts that hold: leaving overrides a step on offer, but not police who are
// still on their feet.
const CheckFinishedDecidesByTheFirstRuleThatAppliesCase CheckFinishedDecidesByTheFirstRuleThatAppliesCases[] = {
    {"a crew that is all caught", [](TurnTest& t) { t.hero->Caught = 1; }, true},
    {"a crew without able members, even with police on the scene",
     [](TurnTest& t) {
         // Health 1 stands for knocked out throughout these tests: the member is still in the
         // group but no longer able.
         t.hero->Health = 1;
         t.Fill(0, Police, 50);
     },
     true},
    {"a race before its last lap", [](TurnTest& t) { t.s.ActionCode = ActRace, t.s.RaceLaps = 4, t.s.RaceLap = 3; },
     false},
    {"a race after its last lap", [](TurnTest& t) { t.s.ActionCode = ActRace, t.s.RaceLaps = 4, t.s.RaceLap = 4; },
     true},
    {"a race the police stopped", [](TurnTest& t) { t.s.ActionCode = ActRace, t.s.RaceLaps = 4, t.s.AlarmLevel = 100; },
     true},
    {"a theft with a step on offer", [](TurnTest& t) { t.s.TurnActionTable[TurnTarget].Available = 1; }, false},
    {"a crew that leaves with a step on offer",
     [](TurnTest& t) { t.s.TurnActionTable[TurnTarget].Available = 1, t.s.CrewLeaving = 1; }, true},
    {"a crew that leaves with police on the scene", [](TurnTest& t) { t.s.CrewLeaving = 1, t.Fill(2, Police, 90); },
     false},
    {"knocked-out police hold nobody", [](TurnTest& t) { t.Fill(2, Police, 5, 1, 1); }, true},
    {"a hostile victim holds the crew", [](TurnTest& t) { t.Fill(0, CarOwner, 5), t.s.VictimHostile = 1; }, false},
    {"a victim who gave in does not",
     [](TurnTest& t) { t.Fill(0, CarOwner, 5), t.s.VictimHostile = 1, t.s.VictimSubmitted = 1; }, true},
    {"a taken car the crew has still to get into",
     [](TurnTest& t) {
         // A target car with CrewMoved still 0 keeps the scene open; the next row differs only in
         // setting CrewMoved to 1, and that scene ends.
         GCar* car = MakeCar(t.s.TargetGroup, 7);
         t.s.TargetCar = car;
     },
     false},
    {"a taken car the crew already moved",
     [](TurnTest& t) {
         t.s.TargetCar = MakeCar(t.s.TargetGroup, 7);
         t.s.CrewMoved = 1;
     },
     true},
};
class CheckFinishedDecidesByTheFirstRuleThatApplies
    : public TurnTest,
      public ::testing::WithParamInterface<CheckFinishedDecidesByTheFirstRuleThatAppliesCase> {};

TEST_P(CheckFinishedDecidesByTheFirstRuleThatApplies, EachCase) {
    const CheckFinishedDecidesByTheFirstRuleThatAppliesCase& c = GetParam();
    SCOPED_TRACE(c.name);
    c.setup(*this);
    // The setup may have changed the hero's health or arrest, and the crew's totals have to show
    // it before the rules are asked.
    crew->Update();
    CheckFinished(s);
    EXPECT_EQ(s.Finished != 0, c.finished);
}
INSTANTIATE_TEST_SUITE_P(TurnTest, CheckFinishedDecidesByTheFirstRuleThatApplies,
                         ::testing::ValuesIn(CheckFinishedDecidesByTheFirstRuleThatAppliesCases), TCaseName());

// What the view and OutcomePoints show when an action with this code ends without further success.
struct ClosingLinesAndPointsByActionCodeCase {
    int32_t code;
    bool targetCar;
    // Needs targetCar as well, because the test puts the tracker into that car.
    bool trackerFitted;
    const char* line; // "" for none
    // Compared only when a line is expected; rows with an empty line carry 0 as a filler.
    uint32_t colour;
    int32_t points;
};
// A failed theft or robbery costs 5 points and a failed attack on a gang boss 10. The tracker row
// costs nothing, since its line reports a success; the word Target in it is the name the test
// gives the car.
const ClosingLinesAndPointsByActionCodeCase ClosingLinesAndPointsByActionCodeCases[] = {
    {ActStealParked, true, false, "你没能偷到那辆车。\n", NarrMaroon, -5},
    {ActKeyCode, true, true, "安装上GPS跟踪器之后，你再也不会失去Target的消息了，至少将来30天不会\n", NarrGreen, 0},
    {ActTowAway, false, false, "", 0, 0},
    {ActPickpocket, false, false, "你今天一无所获。\n", NarrMaroon, -5},
    {ActShopRobbery, false, false, "你今天一无所获。\n", NarrMaroon, -5},
    {ActAttack, false, false, "你没能成功杀死与你为敌的黑帮头目。\n", NarrMaroon, -10},
    {ActAttacked, false, false, "你没能成功杀死与你为敌的黑帮头目。\n", NarrMaroon, -10},
    {ActRace, false, false, "", 0, 0},
    {ActPoliceCheck, false, false, "", 0, 0},
};
class ClosingLinesAndPointsByActionCode : public TurnTest,
                                          public ::testing::WithParamInterface<ClosingLinesAndPointsByActionCodeCase> {
};

// Ends the action by knocking out the only crew member, then plays one turn. The departure line
// comes last, so a line of the action itself, if there is one, stands at index 0 and makes the
// count 2.
TEST_P(ClosingLinesAndPointsByActionCode, EachCase) {
    const ClosingLinesAndPointsByActionCodeCase& c = GetParam();
    SCOPED_TRACE(c.code);
    s.ActionCode = c.code;
    if (c.targetCar) {
        s.TargetCar = MakeCar(s.TargetGroup, 7, 4, 0, false);
        s.TargetCar->Name = "Target";
    }
    if (c.trackerFitted) {
        GBagItem* tracker = s.TargetCar->AddItem(ItemPocketTracker, 1);
        // GetItemInfo fills the whole Info, so the category is written after it, and the section
        // is taken from it last. TrackerInstaller completes the picture of a tracker fitted by the
        // hero.
        GetItemInfo(ItemPocketTracker, &tracker->Info);
        tracker->Info.Category = CatGpsTracker;
        tracker->Section = tracker->Info.PreferredSection;
        s.TrackerInstaller = hero;
    }
    hero->Health = 1; // the crew is out: the action ends this turn
    crew->Update();
    PlayTurn(s, {});
    ASSERT_TRUE(s.Finished);
    ASSERT_GE(view.Lines.size(), 1u);
    EXPECT_EQ(view.Lines.back().Text, "[你的人离开了作案现场]\n");
    const size_t count = view.Lines.size();
    if (*c.line != 0) {
        ASSERT_EQ(count, 2u);
        EXPECT_EQ(view.Lines[0].Text, c.line);
        EXPECT_EQ(view.Lines[0].Colour, c.colour);
    } else {
        EXPECT_EQ(count, 1u);
    }
    EXPECT_EQ(s.OutcomePoints, c.points);
    // A second turn on the finished scene checks that neither the action's line nor the departure
    // line is repeated.
    PlayTurn(s, {});
    EXPECT_EQ(view.Lines.size(), count) << "the closing lines come once";
}
// Without a name generator these tests are numbered by row, so the SCOPED_TRACE in the body is
// what tells the action code of a failure.
INSTANTIATE_TEST_SUITE_P(TurnTest, ClosingLinesAndPointsByActionCode,
                         ::testing::ValuesIn(ClosingLinesAndPointsByActionCodeCases));

TEST_F(TurnTest, PointsAreAwardedOnceAndReachLeaderAndRespectOnlyInTheAdvancedMode) {
    // A second member with more leadership makes the leader someone other than the hero, so the
    // checks on the leader cannot pass by way of the hero.
    GPerson* leader = MakePerson(crew, 2);
    leader->Leadership = 40;
    crew->Update();
    ASSERT_EQ(crew->Derived.LeaderId, leader->ObjectId);

    // An award of 0 must not use up the single award: the 20 that follows still counts. After that
    // OutcomePoints is taken, and the -5 leaves 20 rather than 15.
    AwardOutcome(s, 0);
    EXPECT_EQ(s.OutcomePoints, 0) << "no points award nothing";
    AwardOutcome(s, 20);
    AwardOutcome(s, -5);
    EXPECT_EQ(s.OutcomePoints, 20);
    EXPECT_TRUE(view.Lines.empty()) << "the simplified mode keeps leadership and Respect as they are";
    EXPECT_EQ(leader->Leadership, 40);

    // Setting the points back to 0 opens the award again, so the same scene can be used for the
    // advanced mode.
    s.OutcomePoints = 0;
    AdvancedMode = true;
    // Respect and its progress are globals that outlive the fixture's scene, so they are kept here
    // and put back at the end.
    const int32_t respect = Respect;
    const float progress = RespectProgress;
    AwardOutcome(s, -10);
    AwardOutcome(s, 10);
    EXPECT_EQ(s.OutcomePoints, -10);
    // The loss may show as a lower leadership, as negative progress towards the next point or as a
    // line in the view. The test accepts any of them and leaves the split open.
    EXPECT_TRUE(leader->Leadership < 40 || leader->LeadershipProgress < 0 || !view.Lines.empty());
    for (const auto& line : view.Lines) {
        EXPECT_EQ(line.Colour, NarrMaroon);
        EXPECT_EQ(line.Text.substr(line.Text.size() - 2), ".\n");
    }
    Respect = respect;
    RespectProgress = progress;
}

// ---- The scene, set and written back ----

TEST_F(TurnTest, FinishActionPutsBackWhatTheActionChangedOnlyWhileItRan) {
    GMiscPlace place;
    place.Name = "Bank";
    place.Wealth = 900, place.Security = 40, place.DoorOpen = 0, place.Alarm = 1;
    GCar* target = MakeCar(s.TargetGroup, 7, 4, 0, false);
    target->Security.DoorOpen = 0;
    target->Security.KeyInIgnition = 0;
    // Set beforehand on purpose, here and on the tow truck, to prove that StartAction clears flags
    // left from an earlier action.
    target->ActionFlags[1] = 1;
    s.TargetCar = target;
    s.TargetPlace = &place;
    GCar* tow = MakeCar(crew, 8, 2, BodyTowTruck);
    tow->ActionFlags[0] = 1;
    s.CrewCar = tow;
    s.ActionCode = ActTowAway;
    StartAction(s);
    EXPECT_EQ(s.AlarmLevel, 30) << "the alarm starts at the city's police readiness";
    EXPECT_EQ(view.Lines.front().Text, "[你的人来到了作案现场]\n");
    EXPECT_EQ(s.Choices[0].StepCode, 1801u);
    EXPECT_EQ(tow->ActionFlags[0] + target->ActionFlags[1], 0) << "the action flags start clear";
    EXPECT_EQ(s.TargetGroup->Name, "Bank");

    // Stands in for a played scene by changing each noted value: door and key of the car, then
    // wealth, security, door and alarm of the place.
    target->Security.DoorOpen = 1;
    target->Security.KeyInIgnition = 1;
    place.Wealth = 0, place.Security = 0, place.DoorOpen = 1, place.Alarm = 0;
    tow->ActionFlags[0] = 1; // the car hangs on the hook at the end
    FinishAction(s);
    EXPECT_EQ(target->Security.DoorOpen, 0);
    EXPECT_EQ(target->Security.KeyInIgnition, 0);
    EXPECT_EQ(place.Wealth, 900);
    EXPECT_EQ(place.Security, 40);
    EXPECT_EQ(place.DoorOpen, 0);
    EXPECT_EQ(place.Alarm, 1);
    // The target was made outside the gang. Flag 0 on the tow truck at the end is what makes
    // FinishAction hand it over, while its door and ignition still go back to how they were.
    EXPECT_TRUE(target->GangOwned) << "a car on the hook is the gang's";
    EXPECT_EQ(tow->ActionFlags[0], 0);
    // The place is a local and s belongs to the fixture, so the pointer is dropped before the
    // place goes out of scope.
    s.TargetPlace = nullptr;
}

TEST_F(TurnTest, ADuelPutsTheTargetCarBackAndGivesTheCrewItsNameAgain) {
    const AnsiString crewName = "Crew";
    // Lets the game name the crew by its kind and remembers that name, then overwrites it. At the
    // end the crew has to carry the name by kind and not "Crew", which shows that FinishAction
    // names it anew instead of restoring a saved text.
    SetupGroupKind(crew);
    const AnsiString byKind = crew->Name;
    crew->Name = crewName;
    GCar* target = MakeCar(s.TargetGroup, 7, 2, 0, false);
    s.TargetCar = target;
    s.ActionCode = ActRace;
    s.RaceLaps = 4;
    StartAction(s);
    EXPECT_EQ(target->GroupId, s.EnemyGroups[0]->Id) << "the duel's rival drives the target car";
    EXPECT_EQ(s.EnemyGroups[0]->Derived.Racers, 1);
    // Searching backwards from position 0 finds the text only at the very start, so this is a
    // prefix test.
    EXPECT_EQ(crew->Name.rfind("选手 ", 0), 0u);
    EXPECT_NE(s.EnemyGroups[0]->Name, crew->Name);
    FinishAction(s);
    EXPECT_EQ(target->GroupId, s.TargetGroup->Id);
    EXPECT_EQ(crew->Name, byKind);
}

// The duel's car is the world's: a rival's group leaving the scene hands it back to the target's side instead
// of deleting it under the scene's pointer.
TEST_F(TurnTest, ARemovedDuelRivalLeavesTheTargetCarInTheWorld) {
    GCar* target = MakeCar(s.TargetGroup, 7, 2, 0, false);
    s.TargetCar = target;
    s.ActionCode = ActRace;
    s.RaceLaps = 4;
    StartAction(s);
    ASSERT_EQ(target->GroupId, s.EnemyGroups[0]->Id);
    // An unchanged count after the removal shows that the car was moved to the target's side, not
    // deleted and replaced.
    const int32_t cars = CarCount;
    RemoveEnemyGroup(s, 0);
    EXPECT_EQ(s.EnemyGroups[0]->Derived.Objects, 0);
    EXPECT_EQ(CarCount, cars);
    ASSERT_EQ(s.TargetCar, target);
    EXPECT_EQ(target->GroupId, s.TargetGroup->Id);
    // The rival who held the car is already gone, so finishing must cope with a car that is back
    // in the target's group and leave it there.
    FinishAction(s);
    EXPECT_EQ(target->GroupId, s.TargetGroup->Id);
}

TEST_F(TurnTest, ARaceWithoutRivalsDrawsNoStartNumberAndRunsItsLaps) {
    CarModelCount = 0; // no racing car: no rival can come
    s.ActionCode = ActRace;
    s.RaceLaps = 4, s.StraightLapA = 1, s.StraightLapB = 3;
    {
        // Three chances for a further rival fail, and the script ends there. A draw for a start
        // number would go beyond the script; with nobody to share the numbers the crew is simply
        // number 1.
        ScriptedRandom draws(Repeat("a further rival joins", ChanceRange, Never, 3)); // no start number
        StartAction(s);
    }
    EXPECT_EQ(crew->Name, "选手 1");
    EXPECT_EQ(OccupiedPanels(), 0);
    EXPECT_EQ(s.TurnAction, TurnRace);
    // Four laps need fewer than six turns; the limit only keeps a race that fails to end from
    // looping for good.
    for (int32_t turn = 0; turn < 6 && !s.Finished; ++turn) btnOkClick(s);
    EXPECT_TRUE(s.Finished) << "the race ends at its finish line";
    EXPECT_EQ(s.RaceLap, 4);
    EXPECT_TRUE(s.RaceWon);
    EXPECT_EQ(LinesWith("终点线："), 1);
}

TEST_F(TurnTest, RaceLapsNameTheirStretchesAndTheCrewsStanding) {
    // StartAction is not called here, so laps, straights and the chosen turn action are set by
    // hand to keep the rivals exactly as placed.
    s.ActionCode = ActRace;
    s.RaceLaps = 4, s.StraightLapA = 2, s.StraightLapB = 3;
    s.TurnAction = TurnRace;
    // One rival ahead at 5, one behind at -3 and one level at 0, so the standing depends only on
    // how the level one is moved.
    Fill(0, Racer, 5);
    Fill(1, Racer, -3);
    GGroup* level = Fill(2, Racer, 0);
    for (int32_t side : {0, 1}) {
        SCOPED_TRACE(side);
        // Both sides replay the start: the lines are dropped, the lap goes back to 0 and the third
        // rival is level again.
        view.Lines.clear();
        s.RaceLap = 0;
        level->SceneDistance = 0;
        {
            // The rival level with the crew put behind (-1) or ahead (1).
            ScriptedRandom draws({{"the countdown's line", 4, 0},
                                  {"the start's line", 7, 0},
                                  {"the crew behind or ahead", 2, side},
                                  {"the first bend's line", 6, 0}});
            PlayTurn(s, {});
        }
        EXPECT_EQ(level->SceneDistance, side == 0 ? -1 : 1);
        EXPECT_EQ(LinesWith("三……"), 1);
        // With draw 0 the third rival lands at -1, only the one at 5 is ahead, and the crew is
        // second. With draw 1 it lands at 1, two are ahead, and the crew is third.
        EXPECT_EQ(LinesWith("计时点 1/4, 向左急弯: 你目前排名" + GetOrdinalName(side == 0 ? 2 : 3) + "."), 1);
    }
    // The race goes on from the second side of the loop above. Laps 2 and 3 are the ones set as
    // StraightLapA and StraightLapB, so the straight's line is drawn instead of a bend's.
    for (int32_t lap = 2; lap <= 3; ++lap) {
        ScriptedRandom draws({{"the straight's line", 4, 0}});
        PlayTurn(s, {});
        EXPECT_EQ(LinesWith("计时点 " + IntToStr(lap) + "/4, 平地长直道: "), 1) << "lap " << lap << " is a straight";
    }
    {
        ScriptedRandom draws({{"the finish's line", 3, 1}});
        PlayTurn(s, {});
    }
    // Two rivals are still ahead, which makes the crew third, and Group0 wins as the one farthest
    // in front.
    EXPECT_EQ(LinesWith("终点线：你的车在对手身后," + GetOrdinalName(3) +
                        "个冲过终点，遗憾的输掉了比赛。Group0成为了比赛的冠军！"),
              1);
    EXPECT_FALSE(s.RaceWon);
    EXPECT_TRUE(s.Finished);
    EXPECT_EQ(LinesWith("三……"), 1) << "the countdown plays at the start only";
}

// ---- One turn ----

TEST_F(TurnTest, TheAlarmRisesByWhoActedInTheTurn) {
    struct Case {
        bool crewActs, enemiesAct, afterMove;
        int32_t rise;
    };
    // From an alarm of 20, a turn in which both sides act gives 25, and the crew acting alone
    // leaves 20. Enemies acting alone give 30, but only 25 when afterMove is set.
    const Case cases[] = {
        {true, true, false, 5}, {true, false, false, 0}, {false, true, false, 10}, {false, true, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crewActs << c.enemiesAct << c.afterMove);
        s.AlarmLevel = 20;
        // A step on offer also keeps the theft running; without one the scene would end after the
        // first turn.
        SetChoice(s, 1, 1001, "接近目标车辆");
        s.TurnAction = TurnWait; // the default after a turn is the step on offer
        // A crew that acts waits, and its wait line is the turn's one draw.
        ScriptedRandom draws(c.crewActs ? TDraws{{"the crew's wait line", 3, 0}} : TDraws{});
        PlayTurn(s, {c.crewActs, c.enemiesAct, c.afterMove});
        EXPECT_EQ(s.AlarmLevel, 20 + c.rise);
        EXPECT_FALSE(s.Busy);
    }
    // Counted over the turns of the whole loop, not per case.
    EXPECT_EQ(std::count(view.Sounds.begin(), view.Sounds.end(), SndMusic), 1) << "the music starts once";
}

TEST_F(TurnTest, EnemiesCloseInAndTheCrewBreaksOut) {
    // Police at 5 and -8 are both within 10 of the crew, close enough for an encirclement, which
    // still has to win its chance.
    Fill(0, Police, 5);
    Fill(1, Police, -8);
    crew->Update();
    {
        ScriptedRandom draws(TDraws{{"the crew is surrounded", ChanceRange, Never}} +
                             Repeat("a witness reports a feature of the hero", ChanceRange, Never, 5) +
                             TDraws{{"the police shout", ChanceRange, Never}});
        PlayTurn(s, AnswerToCarMove);
    }
    EXPECT_FALSE(s.Surrounded) << "the encirclement failed its chance";
    {
        // A draw of 999 wins the chance, and index 2 of seven picks the line checked below. No
        // shout is scripted this time: the encirclement itself starts the fight, and the turn ends
        // after the witness draws.
        ScriptedRandom draws(TDraws{{"the crew is surrounded", ChanceRange, 999}, {"the siege's line", 7, 2}} +
                             Repeat("a witness reports a feature of the hero", ChanceRange, Never, 5));
        PlayTurn(s, AnswerToCarMove);
    }
    EXPECT_TRUE(s.Surrounded);
    EXPECT_TRUE(s.FightStarted);
    EXPECT_EQ(LinesWith("敌人从四面形成了包围圈。\n"), 1);
    // The numbers are wait, attack and surrender; leave (10) and approach (11) have dropped out.
    EXPECT_EQ(Available(), "0,12,13") << "surrounded: neither leaving nor approaching";

    s.EnemyGroups[1]->SceneDistance = 40; // one hostile group near is no siege
    {
        // The wait line comes before the breakout's line because the crew acts first and the
        // encirclement is judged afterwards.
        ScriptedRandom draws({{"the crew's wait line", 3, 0}, {"the breakout's line", 3, 1}});
        PlayTurn(s, {.CrewActs = true});
    }
    EXPECT_FALSE(s.Surrounded);
    EXPECT_EQ(LinesWith("你突破了对方的包围。\n"), 1);
}

TEST_F(TurnTest, PoliceCatchAKnockedOutMemberOfACrewWithoutACarAndShout) {
    GPerson* mate = MakePerson(crew, 2);
    // The mate is knocked out but still a member, and the crew has no car to take him away in. The
    // hero stays able, so the scene does not end for want of a crew.
    mate->Health = 1;
    mate->Name = "Mate";
    crew->Update();
    Fill(0, Police, 30);
    // The shout depends on chance and starts the fight, which ends the loop. Sixty turns bound the
    // wait, and the assertion below fails if none of them brought it.
    for (int32_t turn = 0; turn < 60 && !s.FightStarted; ++turn) PlayTurn(s, AnswerToCarMove);
    EXPECT_TRUE(mate->Caught);
    EXPECT_FALSE(hero->Caught);
    EXPECT_EQ(LinesWith("被逮捕了！\n"), 1) << "caught once";
    ASSERT_TRUE(s.FightStarted) << "the police shout sooner or later";
    int32_t shouts = 0;
    for (const auto& line : view.Lines) {
        // Two openings are possible for a shout; either counts, and the total must be one.
        if (line.Text.rfind("近处传来叫喊：\"", 0) == 0 || line.Text.rfind("喊声传来，\"", 0) == 0) {
            ++shouts;
            EXPECT_EQ(line.Text.substr(line.Text.size() - 2), "\"\n");
            EXPECT_EQ(line.Colour, NarrMaroon);
        }
    }
    EXPECT_EQ(shouts, 1);
    EXPECT_TRUE(mate->FeatureSlots[0].Witnessed && hero->FeatureSlots[4].Witnessed);
}

TEST_F(TurnTest, GroupsThatReachTheEdgeLeaveOnceEachAndTheWalkGoesOn) {
    // MakePerson appends to Enemies, so right after the fill the last entry is the new car owner.
    // Distance 100 in front is the edge of the scene, as is -100 behind.
    GPerson* victim = Fill(1, CarOwner, 100)->Derived.Members > 0 ? Enemies[EnemyCount - 1] : nullptr;
    s.Victim = victim;
    Fill(2, Police, -100);
    GGroup* stays = Fill(3, Police, 60);
    GGroup* racers = Fill(4, Racer, 100);
    // The target car is put into a group about to leave, the one place where removing the group
    // could take the car with it.
    GCar* target = MakeCar(s.EnemyGroups[1], 7, 4, 0, false);
    s.TargetCar = target;
    {
        // Two draws for two departures, in panel order: panel 1 takes the first line and panel 2
        // the second. The police at 60 and the racers at 100 take no draw.
        ScriptedRandom draws({{"a group's leaving line", 3, 0}, {"a group's leaving line", 3, 1}});
        PlayTurn(s, {.AfterMove = true});
    }
    EXPECT_EQ(LinesWith("Group1消失无踪了。\n"), 1);
    EXPECT_EQ(LinesWith("Group2被你越甩越远。\n"), 1);
    EXPECT_EQ(s.EnemyGroups[1]->Derived.Objects + s.EnemyGroups[2]->Derived.Objects, 0);
    EXPECT_EQ(stays->Derived.Members, 1);
    EXPECT_EQ(racers->Derived.Members, 1) << "racers never leave the scene";
    // The victim left with the group, so the pointer to that person has to be cleared too.
    EXPECT_EQ(s.Victim, nullptr);
    EXPECT_EQ(target->GroupId, s.TargetGroup->Id) << "the target car is not the scene's to delete";
}

TEST_F(TurnTest, ASecondOkWhileATurnRunsIsDropped) {
    // Plays a user who presses OK again while the engine is pumping messages in the middle of a
    // turn.
    class PressingView : public RecordingActionView {
    public:
        GActionState* State = nullptr;
        void ProcessMessages() override {
            RecordingActionView::ProcessMessages();
            // The base class has already counted this pump. Pressing only on the first one keeps a
            // wrongly accepted press from calling itself without end.
            if (Pumps == 1) btnOkClick(*State);
        }
    } pressing;
    pressing.State = &s;
    s.View = &pressing;
    SetChoice(s, 1, 1001, "接近目标车辆");
    btnOkClick(s);
    // One turn waits 200 ms and pumps twice; a nested turn would raise both numbers.
    EXPECT_EQ(pressing.WaitedMs, 200u) << "one turn was played";
    EXPECT_EQ(pressing.Pumps, 2);
    EXPECT_FALSE(s.Busy);
    // The pressing view is a local, so the fixture's own view is put back before it is destroyed.
    s.View = &view;
}

// ---- Turn choices ----

struct TurnActionsOnOfferAndTheDefaultCase {
    const char* name;
    std::function<void(TurnTest&)> setup;
    const char* available;
    int32_t chosen;
};
// The indexes are 0 wait, 1 act on the target, 7 cash out, 9 race, 10 leave, 11 approach, 12
// attack and 13 surrender. Approaching needs a distance above 10, so police at 10 give no 11 and
// police at 11 do. Surrender appears only with police, not with a gang or a hostile victim.
const TurnActionsOnOfferAndTheDefaultCase TurnActionsOnOfferAndTheDefaultCases[] = {
    {"a crew without able members may only wait",
     [](TurnTest& t) {
         t.hero->Health = 1;
         t.s.TurnAction = TurnAttack;
         t.Fill(0, Police, 50);
     },
     "0", TurnWait},
    {"police near: no approach", [](TurnTest& t) { t.Fill(0, Police, 10); }, "0,10,12,13", TurnLeave},
    {"police far: approach too", [](TurnTest& t) { t.Fill(0, Police, 11); }, "0,10,11,12,13", TurnLeave},
    {"a step on offer is the default over a wait", [](TurnTest& t) { SetChoice(t.s, 1, 1001, "接近目标车辆"); },
     "0,1,10", TurnTarget},
    {"a leaving crew acts no more on the target",
     [](TurnTest& t) { SetChoice(t.s, 1, 1001, "x"), t.s.CrewLeaving = 1; }, "0,10", TurnLeave},
    {"the lowest preferred turn action wins",
     [](TurnTest& t) {
         // Index 1 is on offer but not preferred. Of the two preferred ones, cash-out at 7 comes
         // before leaving at 10 and is chosen.
         SetChoice(t.s, 1, 1001, "x");
         t.s.TurnActionTable[TurnCashOut].Enabled = 1;
         t.s.TurnActionTable[TurnCashOut].Preferred = 1;
         t.s.TurnActionTable[TurnLeave].Preferred = 1;
     },
     "0,1,7,10", TurnCashOut},
    {"a preferred turn action not on offer is passed over",
     [](TurnTest& t) { t.s.TurnActionTable[TurnAttack].Preferred = 1, t.s.TurnAction = TurnWait; }, "0,10", TurnLeave},
    {"a race without police", [](TurnTest& t) { t.s.ActionCode = ActRace, t.Fill(0, Racer, 0); }, "0,9", TurnRace},
    {"a race with police", [](TurnTest& t) { t.s.ActionCode = ActRace, t.Fill(0, Police, 40); }, "0,10,11,12,13",
     TurnLeave},
    {"an attack on a gang approaches by default",
     [](TurnTest& t) { t.s.ActionCode = ActAttack, t.Fill(0, Gangster, 40); }, "0,10,11,12", TurnApproach},
    {"a hostile victim can be attacked", [](TurnTest& t) { t.Fill(0, PasserBy, 3), t.s.VictimHostile = 1; },
     "0,10,11,12", TurnLeave},
    {"a victim who gave in cannot",
     [](TurnTest& t) { t.Fill(0, PasserBy, 3), t.s.VictimHostile = 1, t.s.VictimSubmitted = 1; }, "0,10", TurnLeave},
    {"a kept choice stays", [](TurnTest& t) { t.Fill(0, Police, 40), t.s.TurnAction = TurnSurrender; }, "0,10,11,12,13",
     TurnSurrender},
};
class TurnActionsOnOfferAndTheDefault : public TurnTest,
                                        public ::testing::WithParamInterface<TurnActionsOnOfferAndTheDefaultCase> {};

TEST_P(TurnActionsOnOfferAndTheDefault, EachCase) {
    const TurnActionsOnOfferAndTheDefaultCase& c = GetParam();
    SCOPED_TRACE(c.name);
    c.setup(*this);
    crew->Update();
    // With false as the second argument the flags a row has set by hand survive the update; the
    // cash-out row relies on that.
    UpdateTurnActions(s, false);
    EXPECT_EQ(Available(), c.available);
    EXPECT_EQ(s.TurnAction, c.chosen);
}
INSTANTIATE_TEST_SUITE_P(TurnTest, TurnActionsOnOfferAndTheDefault,
                         ::testing::ValuesIn(TurnActionsOnOfferAndTheDefaultCases), TCaseName());

TEST_F(TurnTest, TheCrewsItemsUnlockTheirTurnActions) {
    const struct {
        uint32_t item;
        int32_t turnAction;
    } rows[] = {{0, -1},
                {CatGpsTracker, TurnFitTracker},
                {CatGpsJammer, TurnFitJammer},
                {CatSpyCamera, TurnSpyCamera},
                {CatInstantCamera, TurnPhoto}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        // Removing from the last item down keeps the remaining indexes valid.
        for (int32_t i = hero->ItemCount - 1; i >= 0; --i) hero->RemoveItem(i);
        if (row.item != 0) {
            // A pistol with its category overwritten serves as the item: what unlocks the action
            // is the category, not the item's id.
            GBagItem* item = hero->AddItem(ItemPistolBeretta, 1);
            ASSERT_NE(item, nullptr);
            item->Info.Category = static_cast<uint8_t>(row.item);
            item->Section = 0; // anywhere on the person counts
        }
        UpdateTurnActions(s, true);
        for (int32_t t = TurnFitTracker; t <= TurnPhoto; ++t)
            EXPECT_EQ(s.TurnActionTable[t].Enabled != 0, t == row.turnAction) << t;
    }
}

// For rows whose type, distance and health say everything.
const auto none = [](TurnTest&) {};
// A fight goes on: an attack rather than the group's other choice, on a chance of one in two.
TDraw FightsOn(int32_t draw) { return {"the group fights on", ChanceRange, draw}; }
// A single enemy group in panel 0 and what it decides. The draws are the complete script for that
// decision; an empty list means it is made without chance.
struct EnemyChoicesAtTheirBoundariesCase {
    const char* name;
    uint8_t type;
    int32_t distance;
    int32_t health;
    std::function<void(TurnTest&)> setup;
    TDraws draws;
    int32_t choice;
};
// Rows come in pairs on either side of a limit: mean health 32 and 33, distance -11 and -10, 11
// and 10, and 19 and 20 turns of leaving. In a fight the chance only matters if there is another
// choice: police at 0 attack even when it fails, while gangsters at 30 approach instead. Racers
// ignore distance and health; the one at -50 with health 10 still races.
const EnemyChoicesAtTheirBoundariesCase EnemyChoicesAtTheirBoundariesCases[] = {
    {"mean health 32 flees", Police, 0, 32, none, {}, TurnLeave},
    {"mean health 33 stays", Police, 0, 33, none, {}, TurnWait},
    {"behind the crew beyond 10 leaves", Police, -11, 100, none, {}, TurnLeave},
    {"at -10 waits", Police, -10, 100, none, {}, TurnWait},
    {"at 11 approaches", Police, 11, 100, [](TurnTest& t) { t.s.LeaveTurns = 19; }, {}, TurnApproach},
    {"not after 20 turns of leaving", Police, 11, 100, [](TurnTest& t) { t.s.LeaveTurns = 20; }, {}, TurnWait},
    {"at 10 waits", Police, 10, 100, none, {}, TurnWait},
    {"a fight with nothing else to do attacks",
     Police,
     0,
     100,
     [](TurnTest& t) { t.s.FightStarted = 1; },
     {FightsOn(Never)},
     TurnAttack},
    {"a fight: an approach on a failed chance",
     Gangster,
     30,
     100,
     [](TurnTest& t) { t.s.FightStarted = 1; },
     {FightsOn(Never)},
     TurnApproach},
    {"a fight: an attack on a won chance",
     Gangster,
     30,
     100,
     [](TurnTest& t) { t.s.FightStarted = 1; },
     {FightsOn(Surely)},
     TurnAttack},
    {"a hostile victim attacks",
     CarOwner,
     3,
     100,
     [](TurnTest& t) { t.s.VictimHostile = 1; },
     {FightsOn(Never)},
     TurnAttack},
    {"a victim who gave in waits",
     CarOwner,
     3,
     100,
     [](TurnTest& t) { t.s.VictimHostile = 1, t.s.VictimSubmitted = 1; },
     {},
     TurnWait},
    {"racers race", Racer, -50, 10, [](TurnTest& t) { t.s.RaceLaps = 5, t.s.RaceLap = 4; }, {}, TurnRace},
    {"racers stop at the finish", Racer, 0, 100, [](TurnTest& t) { t.s.RaceLaps = 5, t.s.RaceLap = 5; }, {}, TurnWait},
    {"racers stop for the police",
     Racer,
     0,
     100,
     [](TurnTest& t) { t.s.RaceLaps = 5, t.s.AlarmLevel = 100; },
     {},
     TurnWait},
};
class EnemyChoicesAtTheirBoundaries : public TurnTest,
                                      public ::testing::WithParamInterface<EnemyChoicesAtTheirBoundariesCase> {};

TEST_P(EnemyChoicesAtTheirBoundaries, EachCase) {
    const EnemyChoicesAtTheirBoundariesCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Fill(0, c.type, c.distance, 1, c.health);
    c.setup(*this);
    // Scripted only after the group and the scene are built, so the list covers the decision
    // alone.
    ScriptedRandom draws(c.draws);
    EXPECT_EQ(ChooseEnemyAction(s, 0), c.choice);
}
INSTANTIATE_TEST_SUITE_P(TurnTest, EnemyChoicesAtTheirBoundaries,
                         ::testing::ValuesIn(EnemyChoicesAtTheirBoundariesCases), TCaseName());

TEST_F(TurnTest, AnEmptyPanelWaits) {
    Fill(0, Police, 3);
    EXPECT_EQ(ChooseEnemyAction(s, 1), TurnWait);
    // Index 7 lies beyond the five panels; the answer has to be a wait, not a read past the table.
    EXPECT_EQ(ChooseEnemyAction(s, 7), TurnWait);
}

// ---- Scene questions ----

TEST_F(TurnTest, TheNearestAndTheFarthestGroups) {
    Fill(0, Police, 30);
    Fill(1, PasserBy, 4);
    Fill(2, Gangster, -35);
    int32_t distance = 0;
    {
        // Distances count without their sign, so police at 30 beat the gangsters at -35. The range
        // of 1 shows that a single group was left to pick from: the passer-by at 4 is skipped
        // while not hostile.
        ScriptedRandom draws({{"which of the nearest groups", 1, 0}});
        EXPECT_EQ(PickNearestEnemyGroup(s, distance), 0) << "civilians are no target while others are";
    }
    EXPECT_EQ(distance, 30);
    s.VictimHostile = 1;
    {
        ScriptedRandom draws({{"which of the nearest groups", 1, 0}});
        EXPECT_EQ(PickNearestEnemyGroup(s, distance), 1);
    }
    EXPECT_EQ(distance, 10) << "close range counts as 10";
    s.EnemyGroups[0]->SceneDistance = -9;
    {
        // The police at -9 and the victim at 4 both count as 10 now. That ties them, the range
        // grows to 2, and draw 1 picks the later panel.
        ScriptedRandom draws({{"which of the nearest groups", 2, 1}});
        EXPECT_EQ(PickNearestEnemyGroup(s, distance), 1) << "one of the two within close range";
    }

    Fill(3, Racer, 12);
    Fill(4, Racer, 12);
    int32_t ahead = 0;
    EXPECT_EQ(FindFarthestEnemyGroup(s, ahead), 4) << "a tie goes to the later panel";
    EXPECT_EQ(ahead, 2);
    // The police at -9 are the one group counted. The gangsters at -35 and the racers at 12 are
    // out of range, and the victim at 4 does not count here although hostile.
    EXPECT_EQ(CountHostileGroupsInRange(s), 1);
}

// Follows one search from bare skill to tools and then to steps that need nobody.
// ChooseCrewForStep returns the person and leaves skill, chance, tool and tool list in s, so the
// fields are checked right after the call they belong to.
TEST_F(TurnTest, ChooseCrewForStepTakesTheBestChanceAndTool) {
    GPerson* mate = MakePerson(crew, 2);
    // Skill numbers count from one, so the array index is one lower.
    hero->Skills[SkillLockPicking - 1] = 50;
    mate->Skills[SkillLockPicking - 1] = 50;
    crew->Update();
    // Writes Stats[3] as the tool's effect and puts the tool in its preferred section, since a
    // tool carried elsewhere is not considered.
    auto giveTool = [](GPerson* person, uint32_t id, int32_t effect) {
        GBagItem* item = person->AddItem(id, 1);
        item->Info.Stats[0] = 0;
        item->Info.Stats[3] = effect;
        item->Section = item->Info.PreferredSection;
        return item;
    };

    hero->Skills[SkillStealth - 1] = 30;
    mate->Skills[SkillStealth - 1] = 30;
    EXPECT_EQ(ChooseCrewForStep(s, crew, 1950), mate) << "a tie goes to the later person";
    EXPECT_EQ(s.StepSkill, 3);
    EXPECT_FLOAT_EQ(s.StepChance, static_cast<float>(SkillToChance(30)));
    EXPECT_EQ(s.StepTool, nullptr);
    EXPECT_EQ(s.StepToolCount, 0);
    // One point more, 31 against 30, outweighs the tie rule that favoured the later person.
    hero->Skills[SkillStealth - 1] = 31;
    EXPECT_EQ(ChooseCrewForStep(s, crew, 1950), hero);
    // This step cannot be done bare-handed: two tools would serve, nobody has either, and the
    // skill left by the previous search is reset to 0.
    EXPECT_EQ(ChooseCrewForStep(s, crew, 1003), nullptr) << "nobody carries a door wedge or reed hook";
    EXPECT_EQ(s.StepToolCount, 2);
    EXPECT_EQ(s.StepSkill, 0);

    // The hero is now the weaker hand at 40 against 50, so choosing him can only be due to the
    // tool.
    hero->Skills[SkillLockPicking - 1] = 40;
    GBagItem* pick = giveTool(hero, ItemUltimatePickSet, 80);
    EXPECT_EQ(ChooseCrewForStep(s, crew, 1004), hero) << "a tool beats a better hand without one";
    EXPECT_EQ(s.StepTool, pick);
    EXPECT_FLOAT_EQ(s.StepChance, static_cast<float>(SkillToChance(40))) << "the chance, not the score";
    GBagItem* gun = giveTool(mate, ItemPickGun, 80);
    // People with a tool are ranked by effect times chance. With 80 for both tools the mate's
    // higher skill decides, although StepChance itself holds the plain chance without the factor.
    const auto heroScore = 80 * SkillToChance(40), mateScore = 80 * SkillToChance(50);
    ASSERT_GT(mateScore, heroScore);
    EXPECT_EQ(ChooseCrewForStep(s, crew, 1004), mate);
    EXPECT_EQ(s.StepTool, gun);
    GBagItem* held = giveTool(hero, ItemLockPickSet, 80);
    // Picks a section that is certain to differ from the preferred one: 1 if that is 0, otherwise
    // 0.
    held->Section = held->Info.PreferredSection == 0 ? 1 : 0;
    EXPECT_EQ(ChooseCrewForStep(s, crew, 1004), mate) << "a tool out of its place counts nothing";

    GCar car;
    s.TargetCar = &car;
    car.Security.WindowOpen = 1;
    EXPECT_EQ(ChooseCrewForStep(s, crew, 1004), nullptr) << "an ajar window needs nobody";
    EXPECT_EQ(s.StepSkill, 0);
    car.Security.RollingCode = 1;
    EXPECT_EQ(ChooseCrewForStep(s, crew, 1204), nullptr) << "nobody carries the best grabber";
    ASSERT_EQ(s.StepToolCount, 1);
    EXPECT_EQ(s.StepToolIds[0], 10u) << "a rolling code leaves only the best grabber";
    EXPECT_EQ(ChooseCrewForStep(s, crew, 1999), nullptr) << "an unknown step";
    // Health 1 and health 0 both rule a person out, even for a step that needs no tool.
    mate->Health = 1;
    hero->Health = 0;
    EXPECT_EQ(ChooseCrewForStep(s, crew, 1950), nullptr) << "nobody able";
    EXPECT_EQ(ChooseCrewForStep(s, nullptr, 1950), nullptr);
    // The car is a local, so the state must not keep its address.
    s.TargetCar = nullptr;
}

// ---- Alarm and spawners ----

struct AlarmGuardsCase {
    int32_t code;
    int32_t groups;
    bool fight;
};
const AlarmGuardsCase AlarmGuardsCases[] = {
    {ActBankRobbery, 3, true}, {ActShopRobbery, 2, true}, {ActBurglary, 1, false}, {ActStealParked, 1, false}};
class AnAlarmReachingTheTopBringsGuardsByAction : public TurnTest,
                                                  public ::testing::WithParamInterface<AlarmGuardsCase> {};

TEST_P(AnAlarmReachingTheTopBringsGuardsByAction, EachCase) {
    const AlarmGuardsCase& row = GetParam();
    SCOPED_TRACE(row.code);
    s.ActionCode = row.code;
    s.AlarmLevel = 90;
    // From 90 the first rise reaches 95 and brings nobody. The second would make 120, is held at
    // 100, and it is this arrival at the top that brings the guards.
    RaiseAlarm(s, 5);
    EXPECT_EQ(OccupiedPanels(), 0);
    RaiseAlarm(s, 25);
    EXPECT_EQ(s.AlarmLevel, 100);
    EXPECT_EQ(OccupiedPanels(), row.groups);
    EXPECT_EQ(CountLawGroups(s, true), row.groups);
    EXPECT_EQ(LinesWith("你面前出现了"), 1) << "only the first group is announced";
    EXPECT_EQ(view.Lines[0].Colour, NarrMaroon);
    EXPECT_EQ(s.FightStarted != 0, row.fight);
}
INSTANTIATE_TEST_SUITE_P(TurnTest, AnAlarmReachingTheTopBringsGuardsByAction, ::testing::ValuesIn(AlarmGuardsCases));

TEST_F(TurnTest, AGangFightHasNoAlarm) {
    s.ActionCode = ActAttack;
    s.AlarmLevel = 10;
    RaiseAlarm(s, 50);
    EXPECT_EQ(s.AlarmLevel, 10);
}

TEST_F(TurnTest, AtTheTopEachRiseBringsAnotherGroupOnlyByChance) {
    s.AlarmLevel = 100;
    {
        ScriptedRandom draws({{"another group comes", ChanceRange, Never}});
        RaiseAlarm(s, 5);
    }
    EXPECT_EQ(OccupiedPanels(), 0);
    {
        // A rise of 0 must not even roll for a group. The name hides the setup lambda of the same
        // name; here it is a script without draws.
        ScriptedRandom none({});
        RaiseAlarm(s, 0);
    }
    int32_t spawned = 0;
    // With the alarm already at 100 a rise of 5 only rolls the chance of another group. The loop
    // stops once the five panels are full, and 400 tries bound it.
    for (int32_t i = 0; i < 400 && OccupiedPanels() < 5; ++i) {
        const int32_t before = OccupiedPanels();
        RaiseAlarm(s, 5);
        // Counts the panels gained by each rise, to compare the sum with the announcements.
        spawned += OccupiedPanels() - before;
    }
    EXPECT_EQ(OccupiedPanels(), 5);
    EXPECT_EQ(LinesWith("你面前出现了"), spawned) << "each one announced";
    EXPECT_EQ(s.AlarmLevel, 100);
}

TEST_F(TurnTest, FullPanelsLeaveNoRoomForAnySpawner) {
    for (int32_t k = 0; k < EnemyPanelCount; ++k) Fill(k, Police, 50);
    const int32_t enemies = EnemyCount, cars = CarCount;
    // Gives SpawnGang an opponent, so that the lack of a free panel is the only thing in its way.
    s.Opponent = hero;
    // The empty script demands that the spawners look for a free panel before they draw.
    ScriptedRandom none({});
    SpawnGuards(s, true);
    SpawnVictim(s);
    SpawnDriver(s);
    SpawnGang(s);
    EXPECT_EQ(EnemyCount, enemies);
    EXPECT_EQ(CarCount, cars);
    EXPECT_TRUE(view.Lines.empty());
    s.Opponent = nullptr;
}

// The draws are left to the seed, and twenty rounds per kind check that results stay within their
// ranges. The gang is removed after a round, while a new victim has to replace the old one by
// itself.
TEST_F(TurnTest, SpawnedGroupsByKind) {
    GMiscPlace gangPlace;
    gangPlace.Name = "Gang";
    s.Opponent = &gangPlace;
    for (int32_t round = 0; round < 20; ++round) {
        SpawnGang(s);
        GGroup* gang = s.EnemyGroups[0];
        ASSERT_NE(s.GangBoss, nullptr);
        EXPECT_EQ(s.GangBoss->Link, &gangPlace);
        EXPECT_EQ(s.GangBoss->Template.PersonType, GangBoss);
        // The boss's leadership lies within 25 of 50, as does the gang's distance; his men's lies
        // within 25 of 0, which is why he is skipped in the loop.
        EXPECT_TRUE(s.GangBoss->Leadership >= 25 && s.GangBoss->Leadership <= 75);
        EXPECT_TRUE(gang->SceneDistance >= 25 && gang->SceneDistance <= 75);
        for (int32_t i = 0; i < EnemyCount; ++i) {
            if (Enemies[i] == s.GangBoss) continue;
            EXPECT_EQ(Enemies[i]->Template.PersonType, Gangster);
            EXPECT_TRUE(Enemies[i]->Leadership >= -25 && Enemies[i]->Leadership <= 25);
        }
        EXPECT_EQ(gang->Name, gang->Derived.Members == 1 ? "匪徒" : "匪帮");
        // Removing the group deletes its persons and cars, so GangBoss must be cleared with it.
        // Panel 0 is free again for the next round.
        RemoveEnemyGroup(s, 0);
        EXPECT_EQ(s.GangBoss, nullptr);
        EXPECT_EQ(EnemyCount, 0);
        EXPECT_EQ(CarCount, 0);
    }

    s.ActionCode = ActPickpocket;
    for (int32_t round = 0; round < 20; ++round) {
        view.Lines.clear();
        SpawnVictim(s);
        ASSERT_NE(s.Victim, nullptr);
        EXPECT_EQ(EnemyCount, 1) << "a new victim replaces the last one";
        const uint8_t type = s.Victim->Template.PersonType;
        EXPECT_TRUE(type == PasserBy || type == CarOwner);
        EXPECT_EQ(s.Victim->GroupId, s.EnemyGroups[0]->Id);
        EXPECT_EQ(s.EnemyGroups[0]->Name, "受害目标");
        EXPECT_LT(s.EnemyGroups[0]->SceneDistance, 10);
        for (int32_t i = 0; i < s.Victim->ItemCount; ++i) {
            const GBagItem* item = s.Victim->Items[i];
            const uint8_t category = item->Info.Category;
            if (category == CatCash || category == CatWallet || category == CatBankCard) {
                EXPECT_EQ(item->Count % 10, 0) << "money comes in tens: item " << item->ItemId;
            }
        }
        ASSERT_EQ(view.Lines.size(), 1u);
        EXPECT_EQ(view.Lines[0].Text.rfind("你看见一名person", 0), 0u) << "the name in small letters";
    }

    s.ActionCode = ActBankRobbery;
    // The last victim still holds panel 0, so the guards take the next free one, panel 1.
    SpawnGuards(s, false);
    GGroup* guards = s.EnemyGroups[1];
    EXPECT_GT(guards->Derived.Lawmen, 0);
    EXPECT_TRUE(guards->SceneDistance >= 25 && guards->SceneDistance <= 75);
    s.Opponent = nullptr;
}

// ---- Witnesses and crimes ----

TEST_F(TurnTest, AWitnessReportIsRecordedAtOnceOnlyInTheSimplifiedModeOrWithAScanner) {
    GCar* car = MakeCar(crew, 5);
    car->Name = "Van";
    // The flags describe both slots after the report: unchanged means that Changed was reset,
    // onRecord that the police have the feature. The last field counts the lines shown.
    struct Case {
        const char* name;
        bool advanced;
        bool scanner;
        int32_t draw;
        bool unchanged, onRecord;
        size_t lines;
    };
    // A won chance resets Changed in both modes. The record and the police line come at once in
    // the simplified mode; in the advanced mode they need the scanner, which adds a line of its
    // own in front.
    const Case cases[] = {
        {"the chance fails", false, false, Never, false, false, 0},
        {"simplified mode", false, false, Surely, true, true, 1},
        {"advanced mode without a scanner", true, false, Surely, true, false, 0},
        {"advanced mode with a scanner", true, true, Surely, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.Lines.clear();
        AdvancedMode = c.advanced;
        for (int32_t i = hero->ItemCount - 1; i >= 0; --i) hero->RemoveItem(i);
        if (c.scanner) {
            GBagItem* scanner = hero->AddItem(ItemPistolBeretta, 1);
            scanner->Info.Category = CatPoliceScanner;
            scanner->Section = scanner->Info.PreferredSection;
            scanner->Name = "Scanner";
        }
        // Both slots start fresh but marked as changed, so no result carries over from the row
        // before.
        hero->FeatureSlots[2] = GTraceSlot{};
        hero->FeatureSlots[2].Changed = 1;
        car->EvidenceSlots[9] = GTraceSlot{};
        car->EvidenceSlots[9].Changed = 1;
        {
            ScriptedRandom draws({{"the witness reports", ChanceRange, c.draw}});
            // The 9 after the hero is the car's evidence slot and the 2 after the car is the
            // hero's feature slot. One draw decides for both.
            ReportSuspect(s, crew, hero, 9, car, 2, 0.5f);
        }
        for (const GTraceSlot* slot : {&hero->FeatureSlots[2], &car->EvidenceSlots[9]}) {
            // Expected in each row, the failed chance included: being seen does not depend on
            // whether the witness reports it.
            EXPECT_TRUE(slot->Witnessed);
            EXPECT_EQ(slot->Changed == 0, c.unchanged);
            EXPECT_EQ(slot->OnRecord != 0, c.onRecord);
            if (c.onRecord) {
                EXPECT_EQ(slot->DayRecorded, GameDay);
            }
        }
        ASSERT_EQ(view.Lines.size(), c.lines);
        if (c.lines > 0) {
            EXPECT_EQ(view.Lines.back().Text,
                      "警方已得知目标的" + GetPersonFeatureText(2) + "疑犯Hero" + GetCarEvidenceText(9) + "疑车Van.\n");
            EXPECT_EQ(view.Lines.back().Colour, NarrNavy);
        }
        if (c.lines > 1) {
            EXPECT_EQ(view.Lines[0].Text, "Hero听得一则疑犯信息，接收自Scanner:\n");
        }
    }
}

TEST_F(TurnTest, CrimesCountForTheAbleCrewAndTheHerosForTheGang) {
    GPerson* mate = MakePerson(crew, 2);
    GPerson* out = MakePerson(crew, 3);
    out->Health = 1;
    // The gang's counters are global, so only the difference counts. It grows by 1 although two
    // able members took part, because the hero's share alone goes into it.
    const uint32_t before = CrimeCounts[6];
    CountCrime(s, crew, 6);
    // Kind 0 and CrimeKindCount probe the two ends just outside the kinds that are counted.
    CountCrime(s, crew, 0);
    CountCrime(s, crew, CrimeKindCount);
    EXPECT_EQ(hero->CrimeCounters[6], 1u);
    EXPECT_EQ(mate->CrimeCounters[6], 1u);
    EXPECT_EQ(out->CrimeCounters[6], 0u);
    EXPECT_EQ(CrimeCounts[6], before + 1);
    EXPECT_EQ(hero->CrimeCounters[0], 0u);
}

TEST_F(TurnTest, ATakenCarLeavesEvidenceExceptInARace) {
    GCar* car = MakeCar(s.TargetGroup, 7, 4, 0, false);
    s.TargetCar = car;
    // Marks each slot as changed, so a slot found at 0 afterwards was put back by
    // AcquireTargetCar.
    for (GTraceSlot& slot : car->EvidenceSlots) slot.Changed = 1;
    {
        ScriptedRandom draws({{"slot 8 is changed back", ChanceRange, Surely},
                              {"slot 9 is changed back", ChanceRange, Never},
                              {"slot 10 is changed back", ChanceRange, Surely},
                              {"slot 11 is changed back", ChanceRange, Never},
                              {"slot 12 is changed back", ChanceRange, Surely}});
        AcquireTargetCar(s);
    }
    EXPECT_TRUE(car->GangOwned);
    for (int32_t slot = 8; slot <= 12; ++slot) EXPECT_TRUE(car->EvidenceSlots[slot].Witnessed) << slot;
    // Slots 8 and 10 won their draws and went to 0 while slot 9 failed and kept its 1, so the sum
    // is 1. Slots 2, 6 and 7 are reset without a draw.
    EXPECT_EQ(car->EvidenceSlots[8].Changed + car->EvidenceSlots[9].Changed + car->EvidenceSlots[10].Changed, 1);
    EXPECT_EQ(car->EvidenceSlots[2].Changed + car->EvidenceSlots[6].Changed + car->EvidenceSlots[7].Changed, 0);
    {
        // The car is the gang's by now, so taking it again must make no draw.
        ScriptedRandom none({});
        AcquireTargetCar(s);
    }

    // Undoes the first part, ownership and slots, so that the race starts from a car not yet
    // taken. The comma joins two assignments, and both run for each slot.
    car->GangOwned = 0;
    for (GTraceSlot& slot : car->EvidenceSlots) slot = GTraceSlot{}, slot.Changed = 1;
    s.ActionCode = ActRace;
    {
        ScriptedRandom none({});
        AcquireTargetCar(s);
    }
    EXPECT_TRUE(car->GangOwned);
    EXPECT_EQ(car->EvidenceSlots[7].Changed, 0);
    EXPECT_EQ(car->EvidenceSlots[8].Witnessed + car->EvidenceSlots[2].Changed * 0, 0);
    // A car won in a race keeps a changed slot 2, which a stolen one loses; slot 7 is reset either
    // way.
    EXPECT_EQ(car->EvidenceSlots[2].Changed, 1);
}

// The duel's last turn with the alarm low, and with the turn's rise taking it to the top.
class ADuelsLastTurn : public TurnTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ADuelsLastTurn, HasNoWinnerIfThePoliceBreakItUp) {
    const int32_t alarm = GetParam();
    s.ActionCode = ActRace;
    s.TurnAction = TurnRace;
    // Lap 3 of 4 makes this turn the one that reaches the finish, and the rival 20 behind leaves
    // the crew as the winner if the race counts.
    s.RaceLaps = 4, s.RaceLap = 3;
    s.AlarmLevel = alarm;
    Fill(0, Racer, -20);
    // Passing false keeps the car out of the gang's hands, so GangOwned can only become 1 by
    // winning it.
    GCar* duel = MakeCar(s.TargetGroup, 7, 4, 0, false);
    s.TargetCar = duel;
    PlayTurn(s, {}); // the turn's alarm rises by 5
    // Starting at 95 the rise reaches 100, which stops a race; starting at 0 it reaches 5 and the
    // finish is run.
    const bool interrupted = alarm == 95;
    EXPECT_EQ(s.AlarmLevel, interrupted ? 100 : 5);
    EXPECT_EQ(s.RaceWon, interrupted ? 0 : 1);
    EXPECT_EQ(duel->GangOwned, interrupted ? 0 : 1) << "the rival's car is won only at a finish";
    EXPECT_EQ(LinesWith("终点线："), interrupted ? 0 : 1);
}
INSTANTIATE_TEST_SUITE_P(TurnTest, ADuelsLastTurn, ::testing::Values(0, 95),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the number gets a word in front and no separator, as in
                             // Alarm95.
                             return "Alarm" + std::to_string(info.param);
                         });

} // namespace
