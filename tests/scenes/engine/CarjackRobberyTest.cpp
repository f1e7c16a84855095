#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Outcome.h"
#include "scenes/engine/StepScripts.h"
#include "scenes/engine/Steps.h"
#include "scenes/engine/TurnDriver.h"
#include "support/RecordingActionView.h"
#include "support/SavedTables.h"
#include "support/ScriptedRandom.h"
#include "support/StepDraws.h"
#include "support/TextContains.h"
#include "support/WorldFixture.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

const int32_t Never = 10000; // a Chance draw that fails for every chance below 1
const int32_t Surely = 0;    // a Chance draw that succeeds for every chance above 0

bool Holds(const GGameObject* owner, uint32_t itemId) {
    for (int32_t i = 0; i < owner->ItemCount; ++i) {
        if (owner->Items[i]->ItemId == itemId) return true;
    }
    return false;
}

struct Line {
    uint32_t Step;
    const char* Label;
};

// One turn acting on the target: the choice line, the draws that force its chances (none: the seeded
// generator plays), and what it must bring: the turn's alarm increment, a narrative line holding the result
// text in its colour ("" for none), and the choice lines offered next.
struct Turn {
    int32_t ChoiceLine;
    std::optional<TDraws> Draws;
    int32_t Increment;
    const char* Result;
    uint32_t Colour;
    std::vector<Line> Next;
};

// A city with its garage, a street, a crew of the hero alone (every skill at its best, a firearm in hand)
// and person templates of the victims' types, so the action's start puts the driver or the clerk on the
// scene. The action runs through its real start and end; the test plays the crew's steps in between.
class CarjackRobberyTest : public WorldTest {
public:
    GGroup* crew = nullptr;
    GGroup* garage = nullptr;
    GGroup* street = nullptr;
    GPerson* hero = nullptr;
    GBagItem* gun = nullptr;
    ScriptedActionHost actions;
    GSavedTables saved;

    void SetUp() override {
        WorldTest::SetUp();
        RandSeed(29);
        Templates({PersonCarOwner, PersonClerk});
        CurrentCity = 1;
        GameDay = 10;
        QuitRequested = ActionScreenOpen = false;
        Cities[0] = GCityInfo{};
        Cities[0].PoliceReadiness = 20;
        Cities[0].MinPoliceReadiness = 10;
        crew = MakeGroup(GroupCrew);
        garage = MakeGroup(GroupGarage);
        street = MakeGroup(GroupCarPark);
        Cities[0].GarageGroupId = garage->Id;
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        for (int32_t& skill : hero->Skills) skill = 100;
        gun = hero->AddItem(ItemPistolBeretta, 1);
        EXPECT_TRUE(gun != nullptr && gun->Section == gun->Info.PreferredSection);
        crew->Update();
    }
    void TearDown() override {
        ClearRandomScript();
        QuitRequested = ActionScreenOpen = false;
        WorldTest::TearDown();
    }

    // Only persons of these types can be spawned; their sex as given.
    void Templates(std::initializer_list<uint8_t> types, bool male = true) {
        PersonTemplateCount = 0;
        for (uint8_t type : types) {
            GPersonTemplate& row = PersonTemplates[PersonTemplateCount++];
            row = GPersonTemplate{};
            StrCopyN(row.Name, "Victim" + IntToStr(type), sizeof(row.Name));
            row.PersonType = type;
            row.Male = male ? 1 : 0;
        }
    }
    GCar* StreetCar() {
        GCar* car = MakeCar(street, 50, 4, 0, false);
        car->Name = "目标车";
        street->Update();
        return car;
    }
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

    // Plays the action: its start sets the entry step and the victim, then `play` acts on the screen.
    void Perform(int32_t code, GGameObject* target, std::function<void(GActionState&, RecordingActionView&)> play) {
        actions.Play = std::move(play);
        PerformAction(actions, code, crew, false, target);
    }

    // One turn acting on the target with the turn's draws forced; checks what the turn must bring.
    static void Play(GActionState& s, RecordingActionView& view, const Turn& turn, const char* what) {
        SCOPED_TRACE(what);
        for (int32_t i = 0; i < ChoiceCount; ++i) s.Choices[i].Chosen = i == turn.ChoiceLine - 1 ? 1 : 0;
        const size_t before = view.Lines.size();
        int32_t increment = 5;
        if (turn.Draws) {
            ScriptedRandom draws(*turn.Draws);
            DoTargetAction(s, s.CrewGroup, &increment);
        } else {
            DoTargetAction(s, s.CrewGroup, &increment);
        }
        EXPECT_EQ(increment, turn.Increment);
        if (*turn.Result) {
            bool found = false;
            for (size_t i = before; i < view.Lines.size(); ++i)
                found = found || (Contains(view.Lines[i].Text, turn.Result) && view.Lines[i].Colour == turn.Colour);
            EXPECT_TRUE(found) << "no line in colour " << turn.Colour << " with " << turn.Result;
        }
        for (int32_t i = 0; i < ChoiceCount; ++i) {
            const Line want = i < static_cast<int32_t>(turn.Next.size()) ? turn.Next[i] : Line{0, ""};
            EXPECT_EQ(s.Choices[i].StepCode, want.Step) << "line " << i + 1;
            EXPECT_EQ(s.Choices[i].Label, AnsiString(want.Label)) << "line " << i + 1;
        }
    }
    static void PlayAll(GActionState& s, RecordingActionView& view, const std::vector<Turn>& turns) {
        for (size_t i = 0; i < turns.size(); ++i) Play(s, view, turns[i], ("turn " + std::to_string(i + 1)).c_str());
    }
    static bool Played(const std::vector<int32_t>& sounds, int32_t sound) {
        return std::count(sounds.begin(), sounds.end(), sound) > 0;
    }
    // The loot turn action, enabled and suggested by the step before it; checks the choice line it offers.
    static void Loot(GActionState& s, Line next) {
        EXPECT_TRUE(s.TurnActionTable[TurnLoot].Enabled && s.TurnActionTable[TurnLoot].Preferred);
        int32_t increment = 5;
        DoTurnAction(s, s.CrewGroup, TurnLoot, &increment);
        EXPECT_EQ(s.Choices[0].StepCode, next.Step);
        EXPECT_EQ(s.Choices[0].Label, AnsiString(next.Label));
    }
    // An events log line begins with the text.
    static bool Logged(const AnsiString& start) {
        for (int32_t i = 0; i < EventCount; ++i) {
            if (AnsiString(EventLog[i].Text).rfind(start, 0) == 0) return true;
        }
        return false;
    }
};

const std::vector<Line> Persuade = {{1403, "令其出门"}, {1402, "亮出枪械"}};
const std::vector<Line> DriveAway = {{1406, "驾车离开"}};
const std::vector<Line> BankThreats = {{1602, "将打劫字样的纸条递给柜员"}, {1604, "亮出枪械"}};
const std::vector<Line> Counter = {{1606, "将柜台一扫而空"}};
const std::vector<Line> ShopThreats = {{1702, "宣布打劫"}, {1703, "亮出枪械"}};
const std::vector<Line> Till = {{1705, "走向收银机"}};

// ---- Carjacking ----

TEST_F(CarjackRobberyTest, EachThreatSoundsTheAlarmAtItsOwnChance) {
    // The script alone: its phrase, the alarm roll just inside and just outside the chance, its result line.
    struct Case {
        uint32_t Step;
        int32_t Threshold; // the chance in ten thousandths
        uint32_t Alarm, Obeyed;
        int32_t Increment;               // when nobody raises the alarm; 25 when somebody does
        int32_t Wordings;                // the step's wordings
        int32_t AlarmLines, ObeyedLines; // the result's lines either way
    };
    const Case cases[] = {
        {1402, 1600, 2403, 2402, 15, 4, 4, 7}, {1403, 3300, 2407, 2406, 10, 4, 3, 7},
        {1602, 9000, 2603, 2602, 10, 2, 3, 3}, {1604, 4500, 2607, 2606, 15, 4, 3, 3},
        {1702, 5000, 2703, 2702, 10, 4, 3, 3}, {1703, 2500, 2705, 2704, 15, 4, 3, 3},
    };
    RecordingScreen screen;
    GActionState& s = screen.State;
    GGroup* victims = MakeGroup(GroupTarget);
    s.Victim = MakePerson(victims, 60, PersonCarOwner);
    s.Victim->Template.Male = 1;
    s.StepTool = gun;
    for (const Case& c : cases) {
        for (bool alarm : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.Step << (alarm ? " alarm" : " obeyed"));
            int32_t increment = 5;
            uint32_t colour = 0;
            AnsiString result, action;
            uint32_t outcome = 0;
            {
                ScriptedRandom draws({Wording(c.Wordings), RaisesAlarm(alarm ? c.Threshold - 1 : c.Threshold),
                                      Result(alarm ? c.AlarmLines : c.ObeyedLines)});
                outcome = ResolveActionStep(s, crew, c.Step, increment, colour, result, action);
            }
            EXPECT_EQ(outcome, alarm ? c.Alarm : c.Obeyed);
            EXPECT_EQ(increment, alarm ? 25 : c.Increment);
            EXPECT_EQ(colour, alarm ? NarrMaroon : NarrGreen);
            EXPECT_FALSE(action.empty() || result.empty());
        }
    }
}

TEST_F(CarjackRobberyTest, AGunGetsTheDriverOutAndTheCarDrivesIntoTheCrew) {
    GCar* car = StreetCar();
    car->AddItem(ItemPileOfDollars, 200);
    car->AddItem(ItemJewels1, 1);
    const int32_t cash = Cash;
    Perform(ActCarjack, car, [&](GActionState& s, RecordingActionView& view) {
        ASSERT_NE(s.Victim, nullptr);
        EXPECT_EQ(s.Choices[0].StepCode, 1401u);
        PlayAll(s, view,
                {
                    // The walk up costs nothing beyond the turn's default.
                    {1, {{Wording(2)}}, 5, "走向车辆...", NarrBlack, Persuade},
                    // Phrase; the alarm roll misses; the obeying line; the driver listens.
                    {2,
                     {{Wording(4), RaisesAlarm(Never), Result(7), Resists(Never)}},
                     15,
                     "表现得非常顺从。",
                     NarrGreen,
                     DriveAway},
                    {1, std::nullopt, 10, "目标车", NarrGreen, {}},
                });
        EXPECT_TRUE(Contains(view.AllText(), "突然抽出" + GetItemName(ItemPistolBeretta) + "，请他离开自己的车"));
        EXPECT_FALSE(s.FightStarted);
        EXPECT_TRUE(car->GangOwned);
        EXPECT_EQ(s.OutcomePoints, 10);
    });
    EXPECT_EQ(car->GroupId, crew->Id);
    EXPECT_TRUE(car->GangOwned);
    EXPECT_EQ(hero->CrimeCounters[CrimeCarjacked], 1u) << "one carjacking counted";
    EXPECT_EQ(CrimeCounts[CrimeCarjacked], saved.Crimes[CrimeCarjacked] + 1) << "and the gang's record";
    EXPECT_TRUE(Logged("你的人成功抢来了一辆目标车，在"));
    EXPECT_EQ(actions.Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, 12}}));
    EXPECT_EQ(Cash, cash + 200) << "the cash left in the car";
    EXPECT_TRUE(Holds(car, ItemJewels1)) << "the rest rides with the car";
}

TEST_F(CarjackRobberyTest, WarningsAnAlarmAndForceStillEndInTheDriveAway) {
    GCar* car = StreetCar();
    Perform(ActCarjack, car, [&](GActionState& s, RecordingActionView& view) {
        ASSERT_NE(s.Victim, nullptr);
        // the script, then a warning
        const TDraws warned = {Wording(4),      RaisesAlarm(Never), Result(7),
                               Resists(Surely), StandsFirm(Never),  ResistLine()};
        PlayAll(s, view,
                {
                    {1, {{Wording(2)}}, 5, "", NarrBlack, Persuade},
                    // The driver warns three times; a refused step leaves the turn's default and the lines.
                    {1, warned, 5, ": 真见鬼，怎么回事？\n", NarrMaroon, Persuade},
                    {1, warned, 5, ": 真见鬼，怎么回事？\n", NarrMaroon, Persuade},
                    {1, warned, 5, ": 真见鬼，怎么回事？\n", NarrMaroon, Persuade},
                    // Told once more, the driver sounds the alarm: 25 and the car alarm loops.
                    {1,
                     {{Wording(4), RaisesAlarm(Surely), Result(3), Resists(Never)}},
                     25,
                     "毫无惧色，并立即按响了警铃。",
                     NarrMaroon,
                     {{1405, "关掉警报器"}}},
                    // Silenced; after three warnings only force is left.
                    {1, {{Wording(2), Resists(Never)}}, 10, "警报器已关闭。", NarrGreen, {{1404, "用力拉拽"}}},
                    {1, {{Wording(2), Result(2)}}, 25, "出来了。", NarrGreen, DriveAway},
                    {1, std::nullopt, 10, "目标车", NarrGreen, {}},
                });
        EXPECT_EQ(s.VictimWarnings, 3);
        EXPECT_TRUE(s.FightStarted) << "the force starts the fight";
        EXPECT_TRUE(Played(view.Sounds, 59));
        EXPECT_TRUE(Played(view.StoppedSounds, 59));
        EXPECT_TRUE(Contains(view.AllText(), "从男子手中拿走了遥控钥匙，把他踢出了"));
        EXPECT_TRUE(Contains(view.AllText(), "将他踢出"));
    });
    EXPECT_EQ(car->GroupId, crew->Id);
    EXPECT_EQ(hero->CrimeCounters[CrimeCarjacked], 1u);
}

TEST_F(CarjackRobberyTest, AGunTriggersTheAlarmAndAWomanIsAskedPolitely) {
    Templates({PersonCarOwner}, false);
    GCar* car = StreetCar();
    Perform(ActCarjack, car, [&](GActionState& s, RecordingActionView& view) {
        ASSERT_NE(s.Victim, nullptr);
        PlayAll(s, view,
                {
                    {1, {{Wording(2)}}, 5, "", NarrBlack, Persuade},
                    {2,
                     {{Wording(4), RaisesAlarm(Surely), Result(4, 1), Resists(Never)}},
                     25,
                     "鸣响了警报器。",
                     NarrMaroon,
                     {{1405, "关掉警报器"}}},
                    {1, {{Wording(2), Resists(Never)}}, 10, "警报器已关闭。", NarrGreen, Persuade},
                    {1,
                     {{Wording(3), RaisesAlarm(Never), Result(7, 1), Resists(Never)}},
                     10,
                     "没敢多问，就从车上下来了。",
                     NarrGreen,
                     DriveAway},
                });
        EXPECT_TRUE(s.FightStarted) << "the alarm from a gun starts the fight";
        EXPECT_TRUE(Contains(view.AllText(), "将" + GetItemName(ItemPistolBeretta) + "指着她的脑袋，命令她立即下车"));
        EXPECT_TRUE(Contains(view.AllText(), "从女子手中拿走了遥控钥匙，把她拉出了"));
        EXPECT_TRUE(Contains(view.AllText(), "请她下车"));
    });
    // The crew left before driving away: the car stays the owner's and leaves the world with the scene.
    EXPECT_EQ(hero->CrimeCounters[CrimeCarjacked], 0u);
    EXPECT_EQ(actions.Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, 12}}));
}

// The obeying lines that go straight on from the order leave the driver unnamed; the others name the driver.
TEST_F(CarjackRobberyTest, TheDriversObeyingLinesNameTheDriverOnlyWhereTheyDoNotFollowOnFromTheOrder) {
    struct Case {
        const char* name;
        int32_t choiceLine; // 1 told to get out, 2 shown a gun
        int32_t wordings, line;
        const char* text;
        bool named;
    } cases[] = {
        {"shown a gun, very obedient", 2, 4, 0, "表现得非常顺从。", true},
        {"shown a gun, like a lamb", 2, 4, 1, "像听话的羔羊一般，乖乖听从你的指令。", false},
        {"shown a gun, hands up", 2, 4, 2, "举起双手，一声不吭地下了车。", true},
        {"told, obeys", 1, 4, 0, "乖乖服从了命令。", false},
        {"told, asks nothing", 1, 4, 1, "没敢多问，就从车上下来了。", false},
        {"told, hesitates", 1, 4, 2, "犹豫了一下，还是下了车。", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCar* car = StreetCar();
        Perform(ActCarjack, car, [&](GActionState& s, RecordingActionView& view) {
            ASSERT_NE(s.Victim, nullptr);
            Play(s, view, {1, {{Wording(2)}}, 5, "", NarrBlack, Persuade}, "walk up");
            const AnsiString line = (c.named ? s.Victim->GetWord(WordSubject) : AnsiString()) + c.text;
            Play(s, view,
                 {c.choiceLine,
                  {{Wording(c.wordings), RaisesAlarm(Never), Result(7, c.line), Resists(Never)}},
                  c.choiceLine == 2 ? 15 : 10,
                  line.c_str(),
                  NarrGreen,
                  DriveAway},
                 "obeys");
            bool exact = false;
            for (const auto& l : view.Lines) exact = exact || l.Text == line;
            EXPECT_TRUE(exact) << "no line that is exactly the obeying line";
        });
    }
}

TEST_F(CarjackRobberyTest, ASubmittedDriverNeverSoundsTheAlarmAndNoGunStopsTheThreat) {
    GCar* car = StreetCar();
    Perform(ActCarjack, car, [&](GActionState& s, RecordingActionView& view) {
        Play(s, view, {1, {{Wording(2)}}, 5, "", NarrBlack, Persuade}, "walk up");
        // Without a firearm the engine stops the threat with the tool it asks for; nothing is drawn.
        for (int32_t k = hero->ItemCount - 1; k >= 0; --k) {
            if (hero->Items[k]->ItemId == ItemPistolBeretta) hero->RemoveItem(k);
        }
        Play(s, view,
             {2,
              {{}},
              5,
              ("你的人口袋里没有对应的工具，如 " + GetItemName(ItemPistolBeretta) + ".\n").c_str(),
              NarrBlack,
              Persuade},
             "no gun");
        // Given in: no alarm roll and no reaction.
        s.VictimSubmitted = 1;
        Play(s, view, {1, {{Wording(4), Result(7)}}, 10, "乖乖服从了命令。", NarrGreen, DriveAway}, "submitted");
    });
}

TEST_F(CarjackRobberyTest, ACarWithoutItsDriverIsNeverOfferedForTheDriveAway) {
    // No car owner can be spawned: the carjacking finds an empty car and the crew can only leave.
    Templates({PersonClerk});
    GCar* car = StreetCar();
    Perform(ActCarjack, car, [&](GActionState& s, RecordingActionView& view) {
        EXPECT_EQ(s.Victim, nullptr);
        Play(s, view, {1, {{Wording(2)}}, 5, "走向车辆", NarrBlack, {}}, "empty car");
        EXPECT_FALSE(car->GangOwned);
    });
    EXPECT_EQ(hero->CrimeCounters[CrimeCarjacked], 0u);

    // Every outcome that would hand over the car: with the driver gone (never there, or removed from the
    // scene with its group) nothing is on offer; with a driver who gave in, the drive away is.
    RecordingScreen screen;
    GActionState& s = screen.State;
    s.ActionCode = ActCarjack;
    s.CrewGroup = crew;
    GGroup* victims = MakeGroup(GroupTarget);
    GPerson* driver = MakePerson(victims, 60, PersonCarOwner);
    victims->Update();
    for (uint32_t outcome : {2401u, 2402u, 2403u, 2406u, 2407u, 2408u, 2409u}) {
        s.Victim = nullptr;
        s.VictimSubmitted = 1;
        OfferNextChoices(s, outcome);
        EXPECT_EQ(s.Choices[0].StepCode, 0u) << "no driver, outcome " << outcome;
        s.Victim = driver;
        OfferNextChoices(s, outcome);
        EXPECT_EQ(s.Choices[0].StepCode, 1406u) << "driver gave in, outcome " << outcome;
    }
}

// ---- Bank robbery ----

TEST_F(CarjackRobberyTest, AGunInTheBankOpensTheCountersAndTheVaultForTheLoot) {
    GMiscPlace* bank = StreetPlace(MiscBank);
    bank->AddItem(ItemPileOfDollars, 1000);
    bank->AddItem(ItemBundleOfDollars, 500);
    bank->AddItem(ItemJewels1, 1);
    const int32_t places = MiscPlaceCount;
    const int32_t cash = Cash;
    Perform(ActBankRobbery, bank, [&](GActionState& s, RecordingActionView& view) {
        ASSERT_NE(s.Victim, nullptr);
        EXPECT_EQ(s.Choices[0].StepCode, 1601u);
        const Turn counter = {1, {{Wording(2), Resists(Never)}}, 10, "命令柜员打开放钱的抽屉", NarrBlack, {}};
        PlayAll(s, view,
                {
                    {1, {{Wording(3)}}, 10, "走进...", NarrBlack, BankThreats},
                    {2,
                     {{Wording(4), RaisesAlarm(Never), Result(3), Resists(Never)}},
                     15,
                     "你没有遇到抵抗。",
                     NarrGreen,
                     Counter},
                    counter,
                });
        EXPECT_TRUE(Contains(view.AllText(), "迅速拔出" + GetItemName(ItemPistolBeretta) + "后喊道："));
        EXPECT_TRUE(s.FightStarted) << "threatened staff bring guards and police into the fight";
        // The loot takes one bundle of cash a turn and sends the crew to the next counter, then, with the
        // counters empty, into the vault, whose boxes open one by one.
        Loot(s, {1606, "走向下一个柜台"});
        Play(s, view, counter, "second counter");
        Loot(s, {1606, "走向下一个柜台"});
        Play(s, view, counter, "third counter");
        Loot(s, {1608, "进入金库"});
        PlayAll(s, view,
                {
                    {1, {{Wording(2), Result(2)}}, 10, "你终于进去了。", NarrGreen, {{1609, "打开保管箱"}}},
                    {1, {{Wording(3), Result(2), Resists(Never)}}, 10, "锁已打开。", NarrGreen, {}},
                });
        Loot(s, {1609, "打开新的保管箱"});
    });
    EXPECT_EQ(Cash, cash + 1500) << "the counters' cash is the gang's";
    EXPECT_TRUE(Holds(hero, ItemJewels1)) << "the box's jewels";
    EXPECT_EQ(hero->CrimeCounters[CrimeBankRobbery], 1u);
    EXPECT_EQ(MiscPlaceCount, places - 1) << "a robbed bank is used up";
    EXPECT_EQ(actions.Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, 60}}));
}

TEST_F(CarjackRobberyTest, TheTellersAlarmIsSilencedBeforeTheCounter) {
    GMiscPlace* bank = StreetPlace(MiscBank);
    Perform(ActBankRobbery, bank, [&](GActionState& s, RecordingActionView& view) {
        PlayAll(s, view,
                {
                    {1, {{Wording(3)}}, 10, "", NarrBlack, BankThreats},
                    // The note: the teller raises the alarm nine times in ten.
                    {1,
                     {{Wording(2), RaisesAlarm(Surely), Result(3, 1), Resists(Never)}},
                     25,
                     "柜员拉响了警报！",
                     NarrMaroon,
                     {{1605, "关闭警铃"}}},
                    {1, {{Wording(2), Result(2), Resists(Never)}}, 10, "警铃已关闭。", NarrGreen, Counter},
                });
        EXPECT_TRUE(Contains(view.AllText(), "将写有现金数目的纸条交给柜员"));
        EXPECT_TRUE(Played(view.Sounds, 60));
        EXPECT_TRUE(Played(view.StoppedSounds, 60));
        EXPECT_TRUE(s.FightStarted);
        // A teller who gave in hands over what the note asks.
        SetChoice(s, 1, 1602, "将打劫字样的纸条递给柜员");
        s.VictimSubmitted = 1;
        Play(s, view, {1, {{Wording(2), Result(3, 2)}}, 10, "柜员按你说的做了。", NarrGreen, Counter},
             "submitted teller");
    });
}

// ---- Shop robbery ----

TEST_F(CarjackRobberyTest, ABombThreatRaisesTheShopsAlarmAndAGunDoesNot) {
    GMiscPlace* shop = StreetPlace(MiscShop);
    shop->AddItem(ItemPileOfDollars, 300);
    const int32_t places = MiscPlaceCount;
    const int32_t cash = Cash;
    Perform(ActShopRobbery, shop, [&](GActionState& s, RecordingActionView& view) {
        ASSERT_NE(s.Victim, nullptr);
        EXPECT_EQ(s.Choices[0].StepCode, 1701u);
        PlayAll(s, view,
                {
                    {1, {{Wording(2, 1)}}, 10, "进入超市...", NarrBlack, ShopThreats},
                    {1,
                     {{Wording(4), RaisesAlarm(Surely), Result(3, 1), Resists(Never)}},
                     25,
                     "店主拉响了警报！",
                     NarrMaroon,
                     {{1704, "关闭警铃"}}},
                    {1, {{Wording(2, 1), Result(2, 1), Resists(Never)}}, 10, "警报器已关闭。", NarrGreen, Till},
                    {1, {{Wording(3), Resists(Never)}}, 10, "吩咐店员打开收银机", NarrBlack, {}},
                });
        EXPECT_TRUE(Played(view.Sounds, 60));
        EXPECT_TRUE(Played(view.StoppedSounds, 60));
        Loot(s, {1705, "打开其他收银机"});
        // The gun, had the crew drawn it: nobody resists and the till is next.
        SetChoice(s, 1, 1703, "亮出枪械");
        Play(s, view,
             {1,
              {{Wording(4, 3), RaisesAlarm(Never), Result(3, 2), Resists(Never)}},
              15,
              "所有人都趴在了地上。",
              NarrGreen,
              Till},
             "gun");
        EXPECT_TRUE(Contains(view.AllText(), "猛然抽出枪支并喊道：“打劫！”"));
    });
    EXPECT_EQ(Cash, cash + 300);
    EXPECT_EQ(hero->CrimeCounters[CrimeShopRobbery], 1u);
    EXPECT_EQ(MiscPlaceCount, places - 1);
    EXPECT_EQ(actions.Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, 30}}));
}

TEST_F(CarjackRobberyTest, WithoutStaffOnTheSceneTheThreatsAreSkipped) {
    Templates({PersonCarOwner});
    for (int32_t code : {ActBankRobbery, ActShopRobbery}) {
        SCOPED_TRACE(code);
        GMiscPlace* place = StreetPlace(code == ActBankRobbery ? MiscBank : MiscShop);
        Perform(code, place, [&](GActionState& s, RecordingActionView& view) {
            EXPECT_EQ(s.Victim, nullptr);
            Play(s, view,
                 {1,
                  {{Wording(code == ActBankRobbery ? 3 : 2)}},
                  10,
                  "",
                  NarrBlack,
                  code == ActBankRobbery ? Counter : Till},
                 "entry");
        });
    }
}

TEST_F(CarjackRobberyTest, RobberyTurnsRaiseTheAlarmUntilTheGuardsCome) {
    // Played with the OK button, the enemies answering: each robbery step adds its 10 to the alarm, and the
    // turn that takes it to the top brings the guards or the police, three groups for a bank, two for a shop.
    Templates({PersonClerk, 4, 5, 6});
    Cities[0].PoliceReadiness = 80;
    struct Case {
        int32_t Code;
        uint8_t Place;
        int32_t LawGroups;
    };
    for (const Case& c : {Case{ActBankRobbery, MiscBank, 3}, Case{ActShopRobbery, MiscShop, 2}}) {
        SCOPED_TRACE(c.Code);
        GMiscPlace* place = StreetPlace(c.Place);
        Perform(c.Code, place, [&](GActionState& s, RecordingActionView& view) {
            ASSERT_NE(s.Victim, nullptr);
            s.VictimSubmitted = 1; // the staff give in at once: the counter or the till is next
            PlayTurns(s, view, {{TurnTarget, 1}});
            EXPECT_EQ(s.AlarmLevel, 90);
            EXPECT_EQ(CountLawGroups(s, true), 0);
            PlayTurns(s, view, {{TurnTarget, 1}});
            EXPECT_EQ(s.AlarmLevel, 100);
            EXPECT_EQ(CountLawGroups(s, true), c.LawGroups);
            EXPECT_TRUE(s.FightStarted);
            EXPECT_TRUE(s.TurnActionTable[TurnLoot].Enabled);
        });
    }
}

} // namespace
