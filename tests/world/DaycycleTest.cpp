/*
 * Runs whole game days and map events against the global world state and checks cash, people,
 * debts and the event log afterwards. The day tests set up groups, members and cars, script random
 * draws in the order the day makes them, and call RunGameDay. The map event tests add a host
 * window that records started actions and answers for the debt collector's dialog. The fixtures
 * save the globals they change and put them back after the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "rules/Utilities.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Daycycle.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

// Chance(p) succeeds when trunc(p x 10000) exceeds random(10001).
const int32_t Succeeds = 0;
// A draw of 10000 fails even a certain chance, since 10000 does not exceed 10000, and a draw of 0
// passes any chance of 0.0001 or more.
const int32_t Fails = 10000;

class DayCycleTest : public WorldTest {
protected:
    // Taken when the fixture is constructed, before SetUp runs, so these are the values from
    // before the test.
    int32_t savedCash = Cash, savedDay = GameDay, savedCity = CurrentCity, savedDifficulty = Difficulty;
    float savedLevel = WorldLevel;

    void SetUp() override {
        WorldTest::SetUp();
        Cash = 0, GameDay = 10, CurrentCity = 1, Difficulty = 1, WorldLevel = 700; // the level stays put
        QuitRequested = false;
    }
    void TearDown() override {
        Cash = savedCash, GameDay = savedDay, CurrentCity = savedCity, Difficulty = savedDifficulty;
        WorldLevel = savedLevel;
        QuitRequested = false;
        WorldTest::TearDown();
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < EventCount; ++i) out.push_back(EventLog[i].Text);
        return out;
    }
    bool Logged(const AnsiString& part) const {
        for (const std::string& l : Lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    GPerson* Hero(GGroup* group) {
        GPerson* hero = MakePerson(group, 1);
        hero->Hero = 1;
        hero->Name = "Ostrel";
        return hero;
    }
    GServPlace* Place(GGroup* group, uint8_t type, uint32_t objectId) {
        auto* place = new GServPlace;
        place->PlaceType = type;
        place->ObjectId = objectId;
        place->GroupId = group->Id;
        place->SetupItemSections();
        ServPlaces[ServPlaceCount++] = place;
        group->Update();
        return place;
    }
    GGroup* PaidGroup(uint8_t kind, int32_t priceBase = 20) {
        GGroup* g = MakeGroup(kind);
        g->PriceBase = priceBase;
        g->Update();
        return g;
    }
};

TEST_F(DayCycleTest, WorldLevelStepsByDifficultyAndStopsAtTheCeiling) {
    struct Case {
        const char* name;
        float level;
        double factor;
        float after;
    } cases[] = {
        {"easy from zero is exactly one", 0, 0, 1.0f},
        {"miracle from zero is four", 0, 1, 4.0f},
        {"at the ceiling it stays", 600, 1, 600},
        {"above the ceiling it stays", 650, 0, 650},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(NextWorldLevel(c.level, c.factor), c.after) << c.name;
    float level = 0;
    for (int day = 0; day < 5000; ++day) level = NextWorldLevel(level, 1);
    EXPECT_GE(level, 600);
    // A level of 600 or more no longer moves, but the step that reaches it may go past; the bound
    // allows for that, 600 + 0.1108 + 0.1, about 600.21.
    EXPECT_LT(level, 600 + 4 * 0.0277 + 0.1);
}

TEST_F(DayCycleTest, AnUnpaidMemberQuitsOrComplainsAndNoWarningShows) {
    GGroup* crew = MakeGroup(GroupCrew);
    Hero(crew);
    GPerson* member = MakePerson(crew, 2);
    member->Name = "Dace";
    member->Wage = 100;
    {
        // The chance comes first and decides which text is drawn next: a failed one leads to a
        // complaint, a passed one to a farewell and the member's removal.
        ScriptedRandom draws({{"the member quits", ChanceRange, Fails}, {"which complaint", 6, 0}});
        RunGameDay();
    }
    EXPECT_EQ(PersonCount, 2);
    ASSERT_EQ(EventCount, 1);
    EXPECT_EQ(EventLog[0].Colour, uint32_t(clBlack));
    EXPECT_EQ(std::string(EventLog[0].Text), "Dace的留言:真抠门，我知道你有很多私房钱，别掖着了!\n");
    {
        ScriptedRandom draws({{"the member quits", ChanceRange, Succeeds}, {"which farewell", 6, 0}});
        RunGameDay();
    }
    EXPECT_EQ(PersonCount, 1);
    ASSERT_EQ(EventCount, 2);
    EXPECT_EQ(EventLog[1].Colour, uint32_t(clMaroon));
    EXPECT_EQ(std::string(EventLog[1].Text), "Dace的留言:我闪了。\n");
    EXPECT_EQ(Cash, 0);
    EXPECT_EQ(GameDay, 12);
}

TEST_F(DayCycleTest, WagesArePaidWhileCashLastsAndTheWalkGoesOnAfterAQuit) {
    GGroup* crew = MakeGroup(GroupCrew);
    Hero(crew);
    GPerson* a = MakePerson(crew, 2);
    GPerson* b = MakePerson(crew, 3);
    GPerson* c = MakePerson(crew, 4);
    a->Wage = 50, b->Wage = 80, c->Wage = 40;
    a->Health = 50;
    Cash = 70;
    {
        // a is paid (cash 20); b cannot be and quits; c moves into b's place and cannot be paid either.
        ScriptedRandom draws({{"b quits", ChanceRange, Succeeds},
                              {"b's farewell", 6, 1},
                              {"c quits", ChanceRange, Fails},
                              {"c's complaint", 6, 5},
                              {"the warning of no cash for tomorrow", 5, 0}});
        RunGameDay();
    }
    EXPECT_EQ(Cash, 20);
    EXPECT_EQ(a->Money, 50u);
    EXPECT_EQ(a->Health, 52);
    EXPECT_EQ(PersonCount, 3);
    // Removing b moves c to index 2. A walk that stepped on after the quit would miss c, and the
    // two draws scripted for c would not be made.
    EXPECT_EQ(Persons[2], c);
    EXPECT_TRUE(Logged("嘿，快把钱给我送来！"));
    // 50 spent today and 20 left: the warning shows in grey.
    EXPECT_EQ(EventLog[EventCount - 1].Colour, uint32_t(clGray));
    EXPECT_EQ(std::string(EventLog[EventCount - 1].Text), "明天你的现金帐户会出现赤字的，请做好心理准备。\n");
}

TEST_F(DayCycleTest, HospitalSchoolAndMechanicSequences) {
    Cash = 1000000;
    GGroup* hospital = PaidGroup(GroupHospital);
    GGroup* school = PaidGroup(GroupSchool);
    Place(school, ServTrainer, 2);
    GGroup* mechanic = PaidGroup(GroupMechanic);
    GPerson* patient = MakePerson(hospital, 2);
    patient->Name = "Pell";
    patient->Health = 60;
    GPerson* pupil = MakePerson(school, 3);
    pupil->Name = "Tamsin";
    pupil->Skills[SkillShooting - 1] = 0;
    GCar* car = MakeCar(mechanic, 1);
    car->Name = "Nano";
    car->Condition = 0;

    // Values after each day, with smaller gains near the top. The pupil starts at 0 and gains 8,
    // 6, 5, 4, 3, 2 and 2, then stays at 30, the limit of this training; the patient and the car
    // stop at 100.
    const int health[] = {75, 87, 97, 100, 100};
    const int skill[] = {8, 14, 19, 23, 26, 28, 30, 30};
    const unsigned condition[] = {25, 45, 61, 74, 85, 93, 100, 100};
    for (int day = 0; day < 8; ++day) {
        // Emptied each day so that Logged sees only today's lines; otherwise one finished message
        // would satisfy the checks of later days. The message is expected again on each day that
        // the value is full.
        EventCount = 0;
        RunGameDay();
        // The health table holds five days, the other two eight.
        if (day < 5) {
            EXPECT_EQ(patient->Health, health[day]) << "day " << day + 1;
        }
        EXPECT_EQ(pupil->GetSkill(SkillShooting), skill[day]) << "day " << day + 1;
        EXPECT_EQ(car->Condition, condition[day]) << "day " << day + 1;
        EXPECT_EQ(Logged("Pell现在感觉基本康复了"), day >= 3) << "day " << day + 1;
        EXPECT_EQ(Logged("Tamsin习得全部的入门技巧"), day >= 6) << "day " << day + 1;
        EXPECT_EQ(Logged("这辆 Nano又可以欢快的上路了。\n "), day >= 6) << "day " << day + 1;
    }
}

TEST_F(DayCycleTest, ADeadMemberInAHospitalStaysDead) {
    Cash = 1000;
    GPerson* dead = MakePerson(PaidGroup(GroupHospital), 2);
    // Health 0 means dead. The treatment that lifts a living patient from 60 to 75 must not bring
    // this one back.
    dead->Health = 0;
    RunGameDay();
    EXPECT_EQ(dead->Health, 0);
}

TEST_F(DayCycleTest, ThreePatientsShareOneHospitalDebt) {
    GGroup* hospital = PaidGroup(GroupHospital, 60);
    GGroup* sharks = MakeGroup(GroupLoanShark);
    GServPlace* shark = Place(sharks, ServLender, 7);
    for (uint32_t id = 2; id <= 4; ++id) MakePerson(hospital, id)->Health = 100;
    const int32_t fee = hospital->GetServicePrice();
    ASSERT_GT(fee, 0);
    // Enough for one patient. If the fee were 100, the cash would be 150: the first patient leaves
    // 50, and the other two owe 100 each, 200 in all. The second sum is added to the first debt,
    // which is why the script draws a reason only once.
    Cash = fee + fee / 2;
    {
        ScriptedRandom draws({{"the new debt's reason", 2, 0},
                              {"the new debt's line", 3, 0},
                              {"the line of the sum added to it", 5, 1},
                              {"the warning of no cash for tomorrow", 5, 0}});
        RunGameDay();
    }
    EXPECT_EQ(Cash, fee / 2);
    ASSERT_EQ(DebtCount, 1);
    EXPECT_EQ(Debts[0]->GroupId, hospital->Id);
    EXPECT_EQ(Debts[0]->Amount, 2 * fee);
    EXPECT_EQ(Debts[0]->DaysLeft, 7);
    EXPECT_EQ(Debts[0]->LenderId, shark->ObjectId);
    EXPECT_EQ(Debts[0]->LenderPlaceType, ServLender);
    EXPECT_EQ(Debts[0]->Reason, "来支付给" + hospital->GetTitle() + "，因为你帮了我");
    EXPECT_TRUE(Logged("你的债务本上又多添了一笔债:"));
}

TEST_F(DayCycleTest, AFeeWithoutALoanSharkIsNotCharged) {
    GGroup* garage = PaidGroup(GroupGarage);
    MakeCar(garage, 1);
    Cash = 0;
    RunGameDay();
    // Without a lender there is nobody to owe the fee to, so it is skipped: cash does not go below
    // zero and no debt appears.
    EXPECT_EQ(Cash, 0);
    EXPECT_EQ(DebtCount, 0);
    EXPECT_EQ(EventCount, 1); // only the cash warning
}

// ---- Map events ----

// What a main window does for the map's events: the actions started and the debt collector's dialog.
class MapEventHost : public RecordingHost {
public:
    std::function<void(int32_t action, GGroup* crew, GGameObject* target)> OnStartAction;
    std::function<bool(GServPlace* lender)> OnShowDebtCollector;
    void StartAction(int32_t action, GGroup* crew, GGameObject* target) override {
        if (OnStartAction) OnStartAction(action, crew, target);
    }
    // With no hook set the answer is false, which means the visit ends without a fight.
    bool ShowDebtCollector(GServPlace* lender) override { return OnShowDebtCollector && OnShowDebtCollector(lender); }
};

// Sets up city 3, entry 2 of the table, with a crew, a garage and a hideout. What the handlers ask
// of the window is recorded in actions, targets and collectorShown; actions and targets grow
// together, so equal indexes belong to the same call.
class MapEventTest : public DayCycleTest {
protected:
    GGroup *crew = nullptr, *garage = nullptr, *hideout = nullptr;
    std::vector<int32_t> actions;
    std::vector<GGameObject*> targets;
    int collectorShown = 0;
    bool collectorTurnsViolent = false;
    GCityInfo savedCity{};
    MapEventHost window;

    void SetUp() override {
        DayCycleTest::SetUp();
        // Comes after the base SetUp, so that a host installed there cannot take the place of this
        // window.
        SetHost(&window);
        savedCity = Cities[2];
        crew = MakeGroup(GroupCrew, 3);
        garage = MakeGroup(GroupGarage, 3);
        hideout = MakeGroup(GroupHideout, 3);
        Cities[2].CrewGroupId = crew->Id;
        Cities[2].GarageGroupId = garage->Id;
        Cities[2].HideoutGroupId = hideout->Id;
        window.OnStartAction = [this](int32_t action, GGroup*, GGameObject* target) {
            actions.push_back(action);
            targets.push_back(target);
        };
        window.OnShowDebtCollector = [this](GServPlace*) {
            ++collectorShown;
            return collectorTurnsViolent;
        };
    }
    void TearDown() override {
        Cities[2] = savedCity;
        DayCycleTest::TearDown();
    }
};

TEST_F(MapEventTest, RaidFindingMembersStartsAPoliceCheckInThatCity) {
    MakePerson(crew, 2);
    {
        ScriptedRandom draws({{"the raid's line", 8, 0}, {"the raid finds the crew", ChanceRange, Succeeds}});
        HandleRaid(3);
    }
    EXPECT_EQ(CurrentCity, 3);
    EXPECT_EQ(actions, std::vector<int32_t>{ActPoliceCheck});
    ASSERT_EQ(window.MsgBoxes.size(), 1u);
    EXPECT_EQ(window.MsgBoxes[0].Flags, MB_ICONINFORMATION);
    EXPECT_TRUE(Logged("突袭中，我们的同伴被警方逮个正着。"));
}

TEST_F(MapEventTest, RaidFindingOnlyCarsConfiscatesThemAndKeepsTheCity) {
    MakeCar(crew, 1)->Name = "A";
    // Made between the two crew cars and belonging to another group, so it must survive while the
    // walk goes on to B.
    MakeCar(MakeGroup(GroupCarPark, 3), 2, 4, 0, false);
    MakeCar(crew, 3)->Name = "B";
    MakeCar(garage, 4);
    {
        ScriptedRandom draws({{"the raid's line", 8, 0},
                              {"the raid finds the crew", ChanceRange, Succeeds},
                              {"A's confiscation line", 3, 0},
                              {"B's confiscation line", 3, 2}});
        HandleRaid(3);
    }
    EXPECT_EQ(CurrentCity, 1);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(CarCount, 2);
    EXPECT_TRUE(Logged("你的 A被警方没收了。\n"));
    EXPECT_TRUE(Logged("你的 B被拿去充公了。\n"));
    EXPECT_TRUE(Logged("我方在车库中的部分车辆顺利躲过了警方排查的视线。"));
}

TEST_F(MapEventTest, RaidOnAnEmptyCrewLogsOnlyItsFirstLines) {
    MakePerson(hideout, 2);
    {
        // The chance is drawn even with nobody in the crew, and the member in the hideout is
        // reported though it fails.
        ScriptedRandom draws({{"the raid's line", 8, 5}, {"the raid finds the crew", ChanceRange, Fails}});
        HandleRaid(3);
    }
    ASSERT_EQ(EventCount, 2);
    EXPECT_NE(std::string(EventLog[0].Text).find(GetCityName(3)), std::string::npos);
    EXPECT_TRUE(Logged("我方的一些同伴在藏身点幸运躲过了警方排查的视线。"));
    EXPECT_TRUE(actions.empty());
}

TEST_F(MapEventTest, GangAttackFightsOnlyWithCrewMembers) {
    auto* gang = new GMiscPlace;
    MiscPlaces[MiscPlaceCount++] = gang;
    MakePerson(hideout, 2);
    // A member in the hideout alone is not enough for a fight: the attack ends in a log line, and
    // the same call starts a fight once the crew has a member.
    HandleGangAttack(3, gang);
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(Logged("在当地黑帮的扫荡中，我方成员在藏身处深居简出"));
    MakePerson(crew, 3);
    HandleGangAttack(3, gang);
    EXPECT_EQ(actions, std::vector<int32_t>{ActAttacked});
    EXPECT_EQ(targets[0], gang);
    EXPECT_EQ(CurrentCity, 3);
}

TEST_F(MapEventTest, LenderVisitShowsTheCollectorAndAViolentRefusalStartsAFight) {
    GServPlace* lender = Place(MakeGroup(GroupMafiaBoss, 3), ServBoss, 4);
    MakePerson(crew, 2);
    HandleLenderVisit(3, lender);
    EXPECT_EQ(collectorShown, 0) << "no debt, no collector";
    GDebt* debt = AddDebt();
    // These repeat the id and type of the place made above, so the debt is owed to this lender.
    debt->LenderId = 4, debt->LenderPlaceType = ServBoss, debt->Amount = 500;
    HandleLenderVisit(3, lender);
    EXPECT_EQ(collectorShown, 1);
    EXPECT_TRUE(actions.empty());
    collectorTurnsViolent = true;
    // Only the dialog's answer has changed since the last visit, from false to true, and that
    // starts the fight with the lender as target.
    HandleLenderVisit(3, lender);
    EXPECT_EQ(actions, std::vector<int32_t>{ActAttacked});
    EXPECT_EQ(targets[0], lender);
    EXPECT_EQ(CurrentCity, 3);
}

TEST_F(MapEventTest, NothingOpensOnceAQuitWasAskedFor) {
    MakePerson(crew, 2);
    GServPlace* lender = Place(MakeGroup(GroupMafiaBoss, 3), ServBoss, 4);
    GDebt* debt = AddDebt();
    debt->LenderId = 4, debt->LenderPlaceType = ServBoss, debt->Amount = 500;
    // Each handler has something to do here, with a crew member present and a debt to this lender,
    // so the empty log and the unchanged city show that the quit flag stops them at the start.
    QuitRequested = true;
    HandleRaid(3);
    HandleGangAttack(3, nullptr);
    HandleLenderVisit(3, lender);
    EXPECT_EQ(EventCount, 0);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(collectorShown, 0);
    EXPECT_EQ(CurrentCity, 1);
}

} // namespace
