/*
 * Checks that the steps of four crimes write the right narrative, charge the right alarm increment
 * and offer the right next steps. The step tests use a scene opened by the fixture: SetChoice puts
 * a step code on a menu line, ActOnce plays it, and the narrative, the increment and the new menu
 * are compared with a table row. The later tests hand their turns to PerformAction and look at the
 * world once the scene is gone. Where chance decides, a row scripts the draws in the order the
 * rules make them; elsewhere a seeded generator runs and failed turns are played again.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/StepScripts.h"
#include "scenes/engine/Steps.h"
#include "scenes/engine/TurnDriver.h"
#include "support/CrimeScene.h"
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
#include "world/Setup.h"
#include "world/State.h"

// Pickpocketing at an ATM, the key-code theft, the burglary and the towing, played step by step on the
// scene's own rules. Draws the engine makes that a case does not care about are scripted to fail
// ("Never": a chance check that does not come off) so that each case reads as the player sees it.
namespace {

// The approach's draws: the bump, the watch at the ATM, a partner's trick and a staged brawl, each chance with
// its line; then the line of the moment.
TDraw Bump(int32_t pick) { return {"the bump's line", 5, pick}; }
// The four chance checks of the approach take Never or Surely, so a row states whether the event
// happens and not a bare number.
TDraw AtTheAtm(int32_t draw) { return {"the watch at the ATM", ChanceRange, draw}; }
TDraw PartnersTrick(int32_t draw) { return {"a partner's trick", ChanceRange, draw}; }
TDraw Brawl(int32_t draw) { return {"a staged brawl", ChanceRange, draw}; }
// The pick chooses one of four closing lines, from 0 for "上！" to 3 for "时机已到！", and so tells a row
// which result to expect.
TDraw Moment(int32_t pick) { return {"the moment's line", 4, pick}; }
// The pick alone does not settle the wording, since the victim's sex matters too: 1 gives one verb
// for a man's wallet and another for a woman's.
TDraw Pocket(int32_t pick) { return {"the hand in the pocket's line", 5, pick}; }
// The burglar's watch: its wording, the hours watched and the line of the moment.
TDraw Hours(int32_t hours) { return {"the hours watched above two", 10, hours}; }
// Five closing lines for the watch at the house; the cases below use 0 and 2.
TDraw WatchMoment(int32_t pick) { return {"the watch's line", 5, pick}; }
// A push at the towed car and its line.
TDraw Push(int32_t pick) { return {"the push's line", 3, pick}; }
// Person types that SetUp makes templates for. A spawned victim's type shows whether the scene
// sent a passer-by or the owner of the car.
const uint8_t PasserBy = 1, CarOwner = 2;

// Item ids of the tools. The mate carries the plain grabber only; the better one is what the scene
// asks for when the car uses a rolling code.
const uint32_t LockPicks = 24, GlassCutter = 62, CodeGrabber = 19, BestCodeGrabber = 10, WireCutters = 34;

// A crew of two specialists: the hero, at his best in every skill, picks locks, cuts glass and sneaks (lock
// picks, glass cutter); the mate, at his best but for stealth, does the wiring (code grabber, wire cutters). Person
// templates of a passer-by and a car owner let the scene spawn its victims.
class CrimeStepsTest : public CrimeSceneTest {
public:
    GGroup* street = nullptr;
    GPerson* mate = nullptr;
    GCar* car = nullptr;
    // Held by value and never entered in MiscPlaces, so it lives as long as the fixture. The step
    // tests point TargetPlace at it, while the whole crimes use a place from StreetPlace.
    GMiscPlace house;

    void SetUp() override {
        CrimeSceneTest::SetUp();
        // Turns that run without a script depend on this seed, so the retries in Act come out the
        // same each time.
        RandSeed(29);
        AdvancedMode = false;
        // The templates have to exist before a step looks for a victim, and their names come back
        // in the narrative.
        PersonTemplatesOf({PasserBy, CarOwner}, [](uint8_t type) { return type == PasserBy ? "Walker" : "Owner"; });
        OpenScene();
        crew = MakeGroup(GroupCrew);
        street = MakeGroup(GroupCarPark);
        hero = Specialist(1, {LockPicks, GlassCutter});
        hero->Hero = 1;
        mate = Specialist(2, {CodeGrabber, WireCutters});
        mate->Skills[SkillStealth - 1] = 50; // the hero is the stealthier
        crew->Update();
        car = MakeCar(street, 50, 4, 0, false);
        car->Name = "目标车";
        street->Update();
        house.Name = "住宅";
        // The scene was opened without PerformAction, so the crew has to be entered by hand before
        // a step can pick an actor.
        s.CrewGroup = crew;
    }
    // A specialist named by his id.
    GPerson* Specialist(uint32_t id, std::initializer_list<uint32_t> tools) {
        // The qualified name calls the base version; without it this method would call itself.
        GPerson* person = CrimeSceneTest::Specialist(id, tools);
        person->Name = "成员" + IntToStr(static_cast<int32_t>(id));
        return person;
    }
    // A victim of the scene in the first enemy panel, as the spawner would leave it.
    GPerson* Victim(bool male, uint8_t type = PasserBy) {
        // Builds by hand what the search step would spawn, so a case can start in the middle of
        // the crime. The sex is set on the template because the narrative picks its wording by it,
        // and s.Victim is what the steps read.
        GPerson* victim = MakePerson(s.EnemyGroups[0], 90, type);
        victim->Name = "Walker";
        victim->Template.Male = male ? 1 : 0;
        s.EnemyGroups[0]->Update();
        s.Victim = victim;
        return victim;
    }
    // The scene as the action's start leaves it; the flags the start draws are then set by the test.
    void Start(int32_t actionCode) {
        // The code comes first because the start chooses the opening menu by it. The lines and
        // sounds of the start are then cleared, so a test sees only what its own steps add.
        s.ActionCode = actionCode;
        StartAction(s);
        view.Lines.clear();
        view.Sounds.clear();
    }

    // The turn as the player plays it on a seeded generator: a step that the actor's skill or tool let down,
    // or a pocket the victim felt, is tried again until it goes through.
    int32_t Act(int32_t line = 1) {
        // Up to 60 tries, each judged only by the lines it added. The increment of the try that
        // went through is returned, so the cost of failed tries is not seen. Running out is
        // reported as a failure and gives 0.
        for (int32_t tries = 0; tries < 60; ++tries) {
            const size_t before = view.Lines.size();
            const int32_t increment = ActOnce(line);
            if (!StoppedSince(before)) return increment;
        }
        ADD_FAILURE() << "the step never went through";
        return 0;
    }
    // Two texts mark a failed skill or tool check. At step 1103 a maroon line counts as well,
    // because the victim's noticing has several wordings but one colour; at other steps maroon may
    // just be an alarm going off.
    bool StoppedSince(size_t before) const {
        for (size_t i = before; i < view.Lines.size(); ++i) {
            const AnsiString& text = view.Lines[i].Text;
            if (Contains(text, "尝试失败 (成功率") || Contains(text, "无法正确使用工具 (成功率") ||
                (view.Lines[i].Colour == NarrMaroon && s.StepCode == 1103))
                return true;
        }
        return false;
    }
    // The colour of the narrative line that reads exactly so, or -1 when there is none.
    int64_t ColourOf(const AnsiString& text) const {
        // The first exact match wins. The result is wider than a colour, so -1 for no match cannot
        // be mistaken for one.
        for (const auto& line : view.Lines) {
            if (line.Text == text) return line.Colour;
        }
        return -1;
    }
    // Reads the table of turn buttons, which a step switches on besides the menu lines of the
    // crime itself.
    bool Enabled(int32_t turnAction) const { return s.TurnActionTable[turnAction].Enabled != 0; }
    bool Preferred(int32_t turnAction) const { return s.TurnActionTable[turnAction].Preferred != 0; }
    // The hero's narrative prefix of an action phrase.
    AnsiString HeroDoes(const AnsiString& phrase) const { return "你开始 " + phrase + "..."; }
};

// ---- Pickpocketing at an ATM ----

TEST_F(CrimeStepsTest, APickpocketLooksForAVictimClosesInAndTakesTheWallet) {
    Start(ActPickpocket);
    // Compares the menu, step code and label, with the lines offered now.
    ExpectLines({{1101, "寻找下手目标"}}, "entry");
    EXPECT_TRUE(Enabled(TurnCashOut));

    EXPECT_EQ(Act(), 5) << "no pickpocketing step sets an alarm increment";
    ASSERT_NE(s.Victim, nullptr);
    GPerson* first = s.Victim;
    EXPECT_EQ(first->GroupId, s.EnemyGroups[0]->Id);
    EXPECT_EQ(s.StepCode, 1102u);
    ExpectLines({{1102, "接近目标"}, {1101, "寻找下一目标"}}, "a victim in sight");
    EXPECT_TRUE(Contains(view.AllText(), "你看见一名"));

    // Looking again puts a new victim in the old one's place.
    Act(2);
    ASSERT_NE(s.Victim, nullptr);
    // One enemy after a second search means that the first victim was removed and not just joined
    // by another.
    EXPECT_EQ(EnemyCount, 1);
    ExpectLines({{1102, "接近目标"}, {1101, "寻找下一目标"}}, "another victim");

    EXPECT_EQ(Act(), 5);
    ExpectLines({{1103, "下手行窃"}}, "close to the victim");
    EXPECT_EQ(Act(), 5);
    EXPECT_EQ(ColourOf("到手!"), NarrGreen);
    // The menu is empty after the theft: the crime goes on through the loot button, not through a
    // further step.
    ExpectLines({}, "the hand in the pocket");
    EXPECT_TRUE(Enabled(TurnLoot) && Preferred(TurnLoot)) << "the wallet is taken by the loot turn action";
}

TEST_F(CrimeStepsTest, TheApproachTextDependsOnTheCrewsSize) {
    struct Case {
        const char* Name;
        int32_t Members;
        bool WithVictim;
        TDraws Draws;
        AnsiString Phrase; // "" for no action line
        AnsiString Result;
    };
    // The template's name has a capital, but the narrative writes it in small letters.
    const AnsiString him = "那个walker";
    const Case cases[] = {
        {"alone, a plain bump",
         1,
         true,
         {Bump(0), AtTheAtm(Never), Moment(0)},
         "假装走路不小心，故意撞上" + him,
         "上！"},
        {"alone, watching the ATM",
         1,
         true,
         {Bump(4), AtTheAtm(Surely), {"the ATM watch's line", 2, 1}, Moment(1)},
         "等候在ATM旁，观察" + him + "放钱的位置",
         "是时候下手了。"},
        {"a partner drops change",
         2,
         true,
         {Bump(2), AtTheAtm(Never), PartnersTrick(Surely), {"the partner's trick", 8, 3}, Moment(2)},
         "将零钱掉落在地上。" + him + "想帮你把钱捡起来",
         "现在正是时候！"},
        {"a partner's trick fails to come",
         2,
         true,
         {Bump(3), AtTheAtm(Never), PartnersTrick(Never), Moment(3)},
         "趁势出击",
         "时机已到！"},
        {"two partners stage a brawl",
         3,
         true,
         {Bump(0),
          AtTheAtm(Never),
          PartnersTrick(Surely),
          {"the partner's trick", 8, 0},
          Brawl(Surely),
          {"the brawl's line", 2, 1},
          Moment(0)},
         "假意扭打，引得众人围观",
         "上！"},
        {"two partners, no crowd",
         3,
         true,
         {Bump(0), AtTheAtm(Never), PartnersTrick(Surely), {"the partner's trick", 8, 7}, Brawl(Never), Moment(0)},
         "跻身上前，贴近" + him,
         "上！"},
        {"nobody to approach", 3, false, {Moment(1)}, "", "是时候下手了。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every row gets a crew of its own size, so the fixture's crew is swapped out here and put
        // back after the loop.
        GGroup* group = MakeGroup(GroupCrew);
        for (int32_t i = 0; i < c.Members; ++i) MakePerson(group, 200 + i);
        group->Update();
        s.ActionCode = ActPickpocket;
        s.CrewGroup = group;
        if (c.WithVictim) Victim(true);
        view.Lines.clear();
        SetChoice(s, 1, 1102, "接近目标");
        {
            // The script lives only inside this block, so the checks after it are not part of the
            // scripted draws.
            ScriptedRandom draws(c.Draws);
            for (int32_t i = 0; i < ChoiceCount; ++i) s.Choices[i].Chosen = i == 0 ? 1 : 0;
            // Starts at the ordinary cost of a turn. The step changes it through the pointer only
            // when it costs something else, which the approach does not.
            int32_t increment = 5;
            DoTargetAction(s, group, &increment);
            EXPECT_EQ(increment, 5) << c.Name;
        }
        if (c.Phrase.empty()) {
            // Without a victim there is no line about an action, so the closing line moves up to
            // the first place.
            ASSERT_GE(view.Lines.size(), 1u) << c.Name;
            EXPECT_EQ(view.Lines[0].Text, c.Result) << c.Name;
        } else {
            ASSERT_GE(view.Lines.size(), 2u) << c.Name;
            EXPECT_EQ(view.Lines[0].Text, c.Phrase + "...") << c.Name << ": no actor names himself";
            EXPECT_EQ(view.Lines[1].Text, c.Result) << c.Name;
        }
        EXPECT_EQ(ColourOf(c.Result), NarrBlack) << c.Name;
        ExpectLines({{1103, "下手行窃"}}, c.Name);
        // Takes the victim away again. The last row depends on it, since it needs a scene without
        // one.
        RemoveOwnerGroup(s);
    }
    s.CrewGroup = crew;

    // With the police on their way (the alarm at 100) the approach leads nowhere.
    s.AlarmLevel = 100;
    SetChoice(s, 1, 1102, "接近目标");
    ActOnce();
    // An alarm of 100 closes the crime: the step is played but no line is offered after it.
    ExpectLines({}, "alarm at 100");
}

// The cost is 5 when nobody sees it and 15 when a passer-by does. A victim who notices also costs
// 15, but the step stops there: no witness is drawn, no loot is offered, and the same step stays
// on the menu.
TEST_F(CrimeStepsTest, TheHandInThePocketByTheVictimsSexAndWhenTheVictimNotices) {
    s.ActionCode = ActPickpocket;
    struct Case {
        const char* Name;
        bool Male;
        TDraws Draws;
        AnsiString Phrase;
        int32_t Increment;
        bool Taken;
    };
    const AnsiString victim = "那个walker";
    const Case cases[] = {
        {"a man's pocket",
         true,
         {Pocket(0), VictimNotices(Never), Witnessed(Never)},
         "从后方碰撞" + victim + "并趁机将手伸入他的口袋",
         5,
         true},
        {"a man's wallet",
         true,
         {Pocket(1), VictimNotices(Never), Witnessed(Never)},
         "夹取" + victim + "的钱包",
         5,
         true},
        {"a woman's wallet",
         false,
         {Pocket(1), VictimNotices(Never), Witnessed(Never)},
         "钳走" + victim + "的钱包",
         5,
         true},
        {"under a newspaper",
         false,
         {Pocket(4), VictimNotices(Never), Witnessed(Never)},
         "用报纸做掩护，让你趁机将手伸进目标的口袋",
         5,
         true},
        {"seen by a passer-by",
         true,
         {Pocket(2), VictimNotices(Never), Witnessed(Surely)},
         "伸手偷摸" + victim + "的手提袋",
         15,
         true},
        {"felt by the victim",
         false,
         {Pocket(3), VictimNotices(Surely), {"the noticing line", 6, 4}},
         "用外衣做掩护，方便你伸手窃取目标的钱包",
         15,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Victim(c.Male);
        // The row before may have left the loot button on, which would hide a theft that failed.
        s.TurnActionTable[TurnLoot] = GTurnActionFlags{};
        SetChoice(s, 1, 1103, "下手行窃");
        view.Lines.clear();
        int32_t increment = 0;
        {
            ScriptedRandom draws(c.Draws);
            increment = ActOnce();
        }
        ASSERT_GE(view.Lines.size(), 2u) << c.Name;
        EXPECT_EQ(view.Lines[0].Text, HeroDoes(c.Phrase)) << c.Name;
        EXPECT_EQ(increment, c.Increment) << c.Name;
        EXPECT_EQ(Enabled(TurnLoot), c.Taken) << c.Name;
        if (c.Taken) {
            EXPECT_EQ(ColourOf("到手!"), NarrGreen) << c.Name;
            ExpectLines({}, c.Name);
        } else {
            // The pronoun in the line is the female one, which follows from Male being false in
            // this row.
            EXPECT_EQ(view.Lines[1].Text, "那个walker发觉她钱好像丢了。\n") << c.Name;
            EXPECT_EQ(view.Lines[1].Colour, NarrMaroon) << c.Name;
            EXPECT_EQ(view.Lines.size(), 2u) << c.Name << ": the step ends with the victim's line";
            // The same step is offered again, and this is why the helpers repeat it instead of
            // giving up.
            ExpectLines({{1103, "下手行窃"}}, c.Name);
        }
        RemoveOwnerGroup(s);
    }
    // Without a victim to name, the hand goes in all the same.
    SetChoice(s, 1, 1103, "下手行窃");
    view.Lines.clear();
    {
        ScriptedRandom draws({VictimNotices(Never), Witnessed(Never)}); // the checks come all the same
        ActOnce();
    }
    // With nobody to describe there is one set phrase, so the draw for the pocket's line is
    // missing from the script while the two checks remain.
    EXPECT_EQ(view.Lines[0].Text, HeroDoes("伸手入袋窃财"));
}

// ---- Key-code theft ----

TEST_F(CrimeStepsTest, AGrabbedKeyCodeOpensTheCarWithoutTheAlarm) {
    car->Security.RemoteKey = 1;
    // The alarm is switched on so that the later checks can show that recording the code clears
    // it.
    car->Security.CarAlarm = 1;
    s.TargetCar = car;
    Start(ActKeyCode);
    // Both are cleared so that the owner comes and the car returns. Either one at 1 would lead to
    // a dead end, as the next test shows.
    s.OwnerStaysAway = s.CarStaysAway = 0;
    ExpectLines({{1201, "接近目标车辆"}}, "entry");

    EXPECT_EQ(Act(), 5);
    EXPECT_EQ(view.Lines[0].Text, AnsiString("准备录制密码讯息..."));
    ExpectLines({{1202, "等待车主出现"}}, "by the car");
    // No cost is checked here, because waiting can be seen by a passer-by and its increment then
    // varies.
    Act();
    ASSERT_NE(s.Victim, nullptr);
    EXPECT_EQ(s.Victim->Template.PersonType, CarOwner);
    ExpectLines({{1203, "准备截码"}}, "the owner comes");
    view.Lines.clear();
    EXPECT_EQ(Act(), 5);
    EXPECT_TRUE(Contains(view.Lines[1].Text, "他")) << "the owner about to press the remote: " << view.Lines[1].Text;
    EXPECT_EQ(view.Lines[1].Colour, NarrBlack);
    ExpectLines({{1204, "录制密码讯息"}}, "the remote");

    view.Lines.clear();
    EXPECT_EQ(Act(), 5);
    EXPECT_TRUE(Contains(view.Lines[0].Text, "成员2")) << "the mate with the grabber records";
    EXPECT_TRUE(Played(62) && Played(31));
    // Recording the code does two things to the car: it marks the code as known and takes the
    // alarm out of play for the rest of the theft.
    EXPECT_TRUE(car->Security.CodeGrabbed);
    EXPECT_FALSE(car->Security.CarAlarm);
    ExpectLines({{1205, "等待车辆出现"}}, "code recorded");

    EXPECT_EQ(Act(), 5);
    EXPECT_EQ(s.Victim, nullptr) << "the owner parked and left";
    EXPECT_EQ(EnemyCount, 0);
    // The step codes change from the 1200s to the 1000s here: from this point the crime runs on as
    // the theft of a parked car.
    ExpectLines({{1001, "动手偷车"}}, "the car is back");

    Act();
    ExpectLines({{1002, "发送密码讯号"}}, "the parked-car theft with the code");
    Act();
    ExpectLines({{1004, "稳妥地打开车门"}}, "code accepted");
    view.Sounds.clear();
    EXPECT_EQ(Act(), 5) << "the door opens for free";
    EXPECT_FALSE(Played(59)) << "the cleared alarm stays silent";
    // One turn was played at 1004, but the step ran straight through the checks behind the door,
    // so the last code reached is 1012.
    EXPECT_EQ(s.StepCode, 1012u) << "the alarm and the lock checks ran on";
}

// Each row changes one thing that stops the plain course. Apart from a car that never returns,
// none of them ends the crime: the crew can still go for the car directly or try the recording
// again.
TEST_F(CrimeStepsTest, TheKeyCodeTheftsDeadEndsAndShortCuts) {
    struct Case {
        const char* Name;
        std::function<void(CrimeStepsTest&)> Setup;
        uint32_t Step;
        TDraws Draws;
        AnsiString Result; // the line the step ends with
        std::vector<Line> Next;
    };
    const Case cases[] = {
        {"the owner never comes",
         [](CrimeStepsTest& t) { t.s.OwnerStaysAway = 1; },
         1202,
         {Wording(2), Witnessed(Never)},
         "一整天过去了，始终没见任何人靠近车辆。",
         {{1001, "径直偷走车辆"}}},
        {"no remote to catch",
         [](CrimeStepsTest&) {},
         1203,
         {Wording(2, 1), Result(2, 1)},
         "根本没配遥控钥匙。",
         {{1205, "径直偷走车辆"}}},
        {"the car never comes back",
         [](CrimeStepsTest& t) {
             // Needs an owner on the scene as well, so the check after the step can show that he
             // is removed although the car stays away.
             t.s.CarStaysAway = 1;
             t.Victim(true, CarOwner);
         },
         1205,
         {Wording(2), OutcomeLine(3, 2)},
         "下次也许运气会更好些。\n",
         {}},
        {"a rolling code and no grabber that beats it",
         [](CrimeStepsTest& t) { t.car->Security.RollingCode = 1; },
         1204,
         {Wording(3, 2), Result(3)}, // the texts are written before the tools are looked for
         "你的人口袋里没有对应的工具，如 " + GetItemName(BestCodeGrabber) + ".\n",
         {{1204, "录制密码讯息"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh security record has no remote key, which is all that the second row needs. It
        // also stops one row's settings from reaching the next.
        car->Security = GCarSecurity{};
        s.OwnerStaysAway = s.CarStaysAway = 0;
        s.ActionCode = ActKeyCode;
        s.TargetCar = car;
        // Runs after the resets above, which would otherwise wipe out what the row sets.
        c.Setup(*this);
        SetChoice(s, 1, c.Step, "这一步");
        view.Lines.clear();
        int32_t increment = 0;
        {
            ScriptedRandom draws(c.Draws);
            increment = ActOnce();
        }
        ASSERT_FALSE(view.Lines.empty()) << c.Name;
        bool found = false;
        // Any line may hold the result, but it has to be black: a dead end is told in the ordinary
        // colour.
        for (const auto& line : view.Lines) found = found || (line.Text == c.Result && line.Colour == NarrBlack);
        EXPECT_TRUE(found) << c.Name << ": " << view.AllText();
        EXPECT_EQ(increment, 5) << c.Name;
        // The refused step leaves the menu alone, so its label is still the one written by
        // SetChoice and not the label in the row. Only its code is compared, after the loop.
        if (c.Step != 1204) ExpectLines(c.Next, c.Name);
        EXPECT_EQ(s.Victim, nullptr) << c.Name;
    }
    EXPECT_EQ(s.Choices[0].StepCode, 1204u) << "the missing grabber leaves the line as it was";
    EXPECT_FALSE(car->Security.CodeGrabbed);
}

// ---- Burglary ----

TEST_F(CrimeStepsTest, ABurglarWatchesPicksTheLockAndSetsOffTheHouseAlarm) {
    house.Alarm = 1;
    s.TargetPlace = &house;
    Start(ActBurglary);
    // An empty house, with the glass away from the lock. Left to the start's draws, either value
    // could change the steps below.
    s.OccupantsStay = s.GlassByLock = 0;
    ExpectLines({{1301, "观察住宅动静"}}, "entry");

    {
        ScriptedRandom draws({Wording(2, 1), Hours(9), WatchMoment(2), Witnessed(Never)}); // eleven hours
        EXPECT_EQ(ActOnce(), 5);
    }
    EXPECT_EQ(view.Lines[0].Text, HeroDoes("观察房屋的动静"));
    EXPECT_EQ(ColourOf("你守候了11个小时，等待机会。是时候进去了。"), NarrBlack);
    ExpectLines({{1302, "趋近目标"}}, "the moment comes");

    EXPECT_EQ(Act(), 5);
    EXPECT_EQ(ColourOf("你已来到正门前。"), NarrBlack);
    // Three ways in are offered together; each one leads on to step 1306.
    ExpectLines({{1303, "撬开门锁"}, {1304, "割开玻璃"}, {1305, "打碎门窗"}}, "at the front door");

    view.Sounds.clear();
    EXPECT_EQ(Act(), 10);
    EXPECT_EQ(ColourOf("门已打开。"), NarrGreen);
    EXPECT_TRUE(Played(63) && Played(39));
    ExpectLines({{1306, "入室"}}, "the lock picked");

    view.Sounds.clear();
    // Entering costs 10 in a quiet house. With the alarm going off 25 is charged instead, not 35.
    EXPECT_EQ(Act(), 25) << "the house alarm's cost replaces the entry's";
    EXPECT_EQ(s.StepCode, 1307u) << "the house alarm is checked on entering";
    bool alarmLine = false;
    for (const auto& line : view.Lines)
        alarmLine = alarmLine || (Contains(line.Text, "警") && line.Colour == NarrMaroon);
    EXPECT_TRUE(alarmLine);
    EXPECT_TRUE(Played(60)) << "the building alarm loops";
    EXPECT_TRUE(Enabled(TurnLoot) && Preferred(TurnLoot));
    ExpectLines({}, "inside");
}

// Picking and cutting cost 10, breaking the glass 25, and an open door 5. A witness adds 10, so
// the window broken loudly comes to 35. GlassByLock changes the wording, the number of wordings
// drawn from and the label of the next step.
TEST_F(CrimeStepsTest, EachWayIntoTheHouseHasItsCostItsTextAndItsNextStep) {
    struct Case {
        const char* Name;
        bool DoorOpen;
        bool GlassByLock;
        uint32_t Step;
        TDraws Draws;
        AnsiString Phrase; // "" when nobody acts by name
        AnsiString Result;
        uint32_t ResultColour;
        int32_t Increment;
        std::vector<Line> Next;
    };
    // After the glass is gone the next step has the same code either way. Its label tells whether
    // the crew climbs through a window or reaches in to the lock.
    const std::vector<Line> climb = {{1306, "从窗口爬入"}};
    const std::vector<Line> reach = {{1306, "伸手入窗开锁"}};
    const Case cases[] = {
        {"the lock picked",
         false,
         false,
         1303,
         {SkillFails(Never), ToolFails(Never)},
         "撬动门锁",
         "门已打开。",
         NarrGreen,
         10,
         {{1306, "入室"}}},
        {"a hole cut by the lock",
         false,
         true,
         1304,
         {Wording(3, 1), SkillFails(Never), ToolFails(Never)},
         "在门玻璃上割出一个圆孔",
         "成功!",
         NarrGreen,
         10,
         reach},
        {"a hole cut in a window",
         false,
         false,
         1304,
         {Wording(3, 2), SkillFails(Never), ToolFails(Never)},
         "在窗上切割圆孔                    ",
         "成功!",
         NarrGreen,
         10,
         climb},
        {"the pane by the lock broken",
         false,
         true,
         1305,
         {Wording(3, 2), Result(2), Witnessed(Never)},
         "打碎门锁上方的玻璃",
         "你用卵石打碎了玻璃。",
         NarrGreen,
         25,
         reach},
        {"a window broken loudly",
         false,
         false,
         1305,
         {Wording(4, 1), Result(2, 1), Witnessed(Surely), WitnessLine(3)},
         "敲击卧室外窗的玻璃",
         "你用石头击碎了玻璃。",
         NarrGreen,
         35,
         climb},
        {"the open door", true, false, 1303, {}, "", "", NarrBlack, 5, {{1306, "入室"}}},
    };
    s.ActionCode = ActBurglary;
    s.TargetPlace = &house;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        house.DoorOpen = c.DoorOpen ? 1 : 0;
        s.GlassByLock = c.GlassByLock ? 1 : 0;
        // The tools are not given back, so the row with the open door has to stay the last one.
        if (c.DoorOpen) Drop(LockPicks); // an open door asks for no tools
        SetChoice(s, 1, c.Step, "这一步");
        view.Lines.clear();
        view.Sounds.clear();
        int32_t increment = 0;
        {
            ScriptedRandom draws(c.Draws);
            // The script covers the whole step. The open door has an empty one, because neither
            // skill nor tool is tested there.
            increment = ActOnce();
        }
        EXPECT_EQ(increment, c.Increment) << c.Name;
        if (c.Phrase.empty()) {
            ASSERT_FALSE(view.Lines.empty()) << c.Name;
            EXPECT_EQ(view.Lines[0].Text, AnsiString("打开房门...")) << c.Name;
            EXPECT_EQ(view.Lines.size(), 2u) << c.Name << ": no result line, only the break";
            EXPECT_FALSE(Played(63)) << c.Name << ": an open door makes no lock noise";
        } else {
            // Compared as a part of the line, since the narrative adds its own ending after the
            // phrase.
            EXPECT_TRUE(Contains(view.Lines[0].Text, "你开始 " + c.Phrase)) << c.Name << ": " << view.Lines[0].Text;
            EXPECT_EQ(ColourOf(c.Result), c.ResultColour) << c.Name;
        }
        ExpectLines(c.Next, c.Name);
        if (c.Step == 1305) {
            EXPECT_TRUE(Played(36) && Played(39)) << c.Name;
        }
    }
}

TEST_F(CrimeStepsTest, OccupantsWhoStayInEndTheBurglaryAtTheWatch) {
    s.ActionCode = ActBurglary;
    s.TargetPlace = &house;
    // The watch then draws from other lines, four instead of five, and no hours are drawn, because
    // the whole day is spent waiting.
    s.OccupantsStay = 1;
    SetChoice(s, 1, 1301, "观察住宅动静");
    {
        ScriptedRandom draws({Wording(2), {"the watch's line", 4, 3}, Witnessed(Never), OutcomeLine(3)}); // bad luck
        EXPECT_EQ(ActOnce(), 5);
    }
    EXPECT_EQ(ColourOf("你花了一整天，未能发现丝毫破绽。防护措施太严密了。"), NarrBlack);
    EXPECT_EQ(ColourOf("真倒霉，忙得一场空。\n"), NarrBlack);
    ExpectLines({}, "the house stays occupied");

    // The wait of an empty-looking house is two to eleven hours.
    s.OccupantsStay = 0;
    // The two ends of the draw: 0 gives two hours and 9 gives eleven.
    for (int32_t hours : {0, 9}) {
        SetChoice(s, 1, 1301, "观察住宅动静");
        view.Lines.clear();
        {
            ScriptedRandom draws({Wording(2), Hours(hours), WatchMoment(0), Witnessed(Never)});
            ActOnce();
        }
        EXPECT_EQ(ColourOf("你守候了" + IntToStr(hours + 2) + "个小时，等待机会。现在该你下手了。"), NarrBlack);
    }
}

TEST_F(CrimeStepsTest, AHouseWithoutAnAlarmIsEnteredQuietly) {
    s.ActionCode = ActBurglary;
    s.TargetPlace = &house;
    // Starts at the entry itself, so the watch and the lock need no draws. The house has no alarm
    // by default.
    SetChoice(s, 1, 1306, "入室");
    {
        ScriptedRandom draws({Witnessed(Never)});
        // The plain cost of entering, to be compared with the 25 charged when the house alarm goes
        // off.
        EXPECT_EQ(ActOnce(), 10);
    }
    EXPECT_EQ(view.Lines[0].Text, HeroDoes("进入房间"));
    EXPECT_FALSE(Played(60));
    EXPECT_TRUE(Enabled(TurnLoot) && Preferred(TurnLoot));
    ExpectLines({}, "inside");
}

TEST_F(CrimeStepsTest, AHouseStepWithoutAHouseIsReportedAndReachesNothing) {
    s.ActionCode = ActBurglary;
    // TargetPlace was never set in this test, so the step finds no house. It must report the step
    // code in a system message and offer nothing, instead of reading through a null pointer.
    SetChoice(s, 1, 1303, "撬开门锁");
    ActOnce();
    ASSERT_EQ(view.SystemMessages.size(), 1u);
    EXPECT_TRUE(Contains(view.SystemMessages[0], "Action ID = 1303, Event ID = 0."));
    ExpectLines({}, "nothing reached");
}

// ---- Whole crimes through the action's start, the OK button and the action's end ----

// The city and its garage, the closing look at the screen, and the player's turns: each one is played with
// the OK button; a step that a failed skill or tool check stopped, or a pocket the victim felt, is played
// again. The police readiness starts at 0, so no police come while the crew tries.
class WholeCrimeTest : public CrimeStepsTest {
public:
    GGroup* garage = nullptr;
    ScriptedActionHost actions;
    // These hold what a test wants to know about the scene after it has been destroyed.
    int32_t points = 0, closes = 0;
    AnsiString narrative;
    std::array<uint32_t, CrimeKindCount> gangCrimes{};

    void SetUp() override {
        CrimeStepsTest::SetUp();
        CurrentCity = 1;
        GameDay = 10;
        Cash = 1000;
        QuitRequested = ActionScreenOpen = false;
        Cities[0] = GCityInfo{};
        Cities[0].PoliceReadiness = 0;
        garage = MakeGroup(GroupGarage);
        // PerformAction ends without a word when the city has no garage, so this link has to be
        // made before a crime is played.
        Cities[0].GarageGroupId = garage->Id;
    }
    void TearDown() override {
        QuitRequested = ActionScreenOpen = false;
        CrimeStepsTest::TearDown();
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
    // Plays the action; `play` takes the turns. Once the crew has the car it is dragged into the crew's
    // panel; then the crew leaves and OK closes the finished screen.
    void Perform(int32_t code, GGameObject* target, std::function<void(GActionState&, RecordingActionView&)> play) {
        // The turns are copied into the callback, which is run later by the host and not here.
        actions.Play = [play](GActionState& st, RecordingActionView& v) {
            play(st, v);
            // Only a car that was taken and still stands in the target group is moved. GroupMoved
            // then tells the scene about it, as it would after the player had dragged the car.
            if (IsTargetTaken(st) && st.TargetCar->GroupId == st.TargetGroup->Id) {
                MoveToGroup(st.CrewGroup, st.TargetGroup, st.TargetCar);
                GroupMoved(st, st.CrewGroup, st.TargetCar);
            }
            // Leaving finishes the action, and the OK after it closes the screen; this accounts
            // for the single close that the tests expect.
            PlayTurns(st, v, {{TurnLeave}, {TurnWait}});
        };
        // The last moment at which the scene's state and view can be read, so the points, the
        // closes and the text are copied out here.
        actions.BeforeDestroy = [this](GActionState& st, RecordingActionView& v) {
            points = st.OutcomePoints;
            closes = v.Closes;
            narrative = v.AllText();
        };
        PerformAction(actions, code, crew, false, target);
    }
    // Plays a turn again until it goes through, at most 60 times. Only the lines added by the
    // latest try are searched, because an old failure would otherwise count forever.
    static void Turn(GActionState& st, RecordingActionView& v, TurnChoice turn) {
        for (int32_t tries = 0; tries < 60; ++tries) {
            const size_t before = v.Lines.size();
            PlayTurns(st, v, {turn});
            // After a theft that worked the menu is empty. If 1103 is both the step just played
            // and the first line offered, the victim felt the hand and the turn has to be
            // repeated.
            bool stopped = turn.TurnAction == TurnTarget && st.StepCode == 1103 && st.Choices[0].StepCode == 1103;
            for (size_t i = before; i < v.Lines.size(); ++i)
                stopped = stopped || Contains(v.Lines[i].Text, "尝试失败 (成功率") ||
                          Contains(v.Lines[i].Text, "无法正确使用工具 (成功率");
            if (!stopped) return;
        }
        ADD_FAILURE() << "the turn never went through";
    }
    // Takes menu lines counted from 1 and plays each as a turn on the target. {1, 1} therefore
    // takes the first line twice, whatever it offers by then.
    static void Steps(GActionState& st, RecordingActionView& v, std::initializer_list<int32_t> lines) {
        for (int32_t line : lines) Turn(st, v, {TurnTarget, line});
    }
    bool CarExists() const {
        // Compares the pointers only, so it can be asked even after the car was deleted.
        for (int32_t i = 0; i < CarCount; ++i) {
            if (Cars[i] == car) return true;
        }
        return false;
    }
    bool Logged(const AnsiString& part) const {
        for (int32_t i = 0; i < EventCount; ++i) {
            if (Contains(EventLog[i].Text, part)) return true;
        }
        return false;
    }
    bool Carries(uint32_t itemId) const {
        for (int32_t i = 0; i < PersonCount; ++i) {
            // Only members of the crew count; the item may well be carried by somebody else in the
            // world.
            if (Persons[i]->GroupId != crew->Id) continue;
            for (int32_t k = 0; k < Persons[i]->ItemCount; ++k) {
                if (Persons[i]->Items[k]->ItemId == itemId) return true;
            }
        }
        return false;
    }
};

// Item ids used as known loot. The two kinds of cash turn into the gang's money after the action,
// while the phone stays in a pocket.
const uint32_t Phone = 119, ExtraCash = 103, HouseCash = 102;

TEST_F(WholeCrimeTest, APickedPocketEndsAsTheGangsCash) {
    GMiscPlace* atm = StreetPlace(MiscAtm);
    const int32_t places = MiscPlaceCount;
    Perform(ActPickpocket, atm, [&](GActionState& st, RecordingActionView& v) {
        Steps(st, v, {1});
        // An ASSERT inside the callback returns from the callback only; the leaving and the OK are
        // still played after it.
        ASSERT_NE(st.Victim, nullptr);
        // The spawned victim's own belongings depend on the draws, so a known sum is added to be
        // looked for later.
        st.Victim->AddItem(ExtraCash, 300);
        Steps(st, v, {1, 1});
        EXPECT_TRUE(st.TurnActionTable[TurnLoot].Enabled);
        Turn(st, v, {TurnLoot});
        EXPECT_TRUE(Carries(ExtraCash)) << "the cash is in a crew member's pocket";
        EXPECT_EQ(st.Choices[0].StepCode, 1101u) << "the next victim may be looked for";
    });
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(points, 10);
    EXPECT_FALSE(Contains(narrative, "你今天一无所获。"));
    EXPECT_EQ(hero->CrimeCounters[5], 1u) << "a wallet stolen";
    EXPECT_FALSE(Carries(ExtraCash)) << "cash taken is shared out after the action";
    EXPECT_TRUE(Logged("事后你得到了 "));
    // At least 1300, not exactly, because the victim may have carried money besides the 300.
    EXPECT_GE(Cash, 1000 + 300);
    EXPECT_EQ(MiscPlaceCount, places - 1) << "an ATM without a spy camera is used up";
    EXPECT_EQ(actions.Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}}));
}

TEST_F(WholeCrimeTest, AQuietBurglaryCarriesTheHousesGoodsHome) {
    GMiscPlace* home = StreetPlace(MiscHouse);
    home->AddItem(Phone, 1);
    home->AddItem(HouseCash, 500);
    const int32_t places = MiscPlaceCount;
    Perform(ActBurglary, home, [&](GActionState& st, RecordingActionView& v) {
        // Set inside the callback, when the start has already drawn them; values set before
        // Perform would not last.
        st.OccupantsStay = st.GlassByLock = 0;
        Steps(st, v, {1, 1, 1, 1}); // watch, approach, pick the lock, enter
        EXPECT_EQ(st.StepCode, 1307u);
        EXPECT_TRUE(st.TurnActionTable[TurnLoot].Enabled && st.TurnActionTable[TurnLoot].Preferred);
        Turn(st, v, {TurnLoot});
        // With the house emptied the game recommends leaving, which the helper does next.
        EXPECT_TRUE(st.TurnActionTable[TurnLeave].Preferred);
    });
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(points, 10);
    EXPECT_TRUE(Carries(Phone));
    EXPECT_FALSE(Carries(HouseCash));
    // Exact here, because the house held nothing but the phone and the 500.
    EXPECT_EQ(Cash, 1000 + 500);
    EXPECT_EQ(hero->CrimeCounters[6], 1u) << "a burglary";
    EXPECT_EQ(MiscPlaceCount, places - 1) << "a burgled house is used up";
    EXPECT_EQ(actions.Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}}));
}

TEST_F(WholeCrimeTest, AnOccupiedHouseSendsTheCrewHomeEmptyHanded) {
    GMiscPlace* home = StreetPlace(MiscHouse);
    home->AddItem(Phone, 1);
    Perform(ActBurglary, home, [&](GActionState& st, RecordingActionView& v) {
        st.OccupantsStay = 1;
        Steps(st, v, {1});
        // Code 0 marks an empty menu line: after the wasted watch the crew can only go home.
        EXPECT_EQ(st.Choices[0].StepCode, 0u);
    });
    EXPECT_EQ(closes, 1);
    // A crime that brings nothing ends below zero, while the successful ones here end with 10.
    EXPECT_EQ(points, -5);
    EXPECT_TRUE(Contains(narrative, "你今天一无所获。"));
    EXPECT_FALSE(Carries(Phone));
    EXPECT_EQ(hero->CrimeCounters[6], 0u);
}

TEST_F(WholeCrimeTest, AKeyCodeTheftDrivesTheCarIntoTheCrew) {
    car->Security.RemoteKey = 1;
    Perform(ActKeyCode, car, [&](GActionState& st, RecordingActionView& v) {
        // The owner has to come and the car has to return, or the list of ten steps below would
        // not fit the menus.
        st.OwnerStaysAway = st.CarStaysAway = 0;
        // By the car, the owner, the remote, the code, the car back; the parked-car theft with the code:
        // the approach, the code sent, the door; the ignition shorted, the drive away.
        Steps(st, v, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2});
        EXPECT_TRUE(IsTargetTaken(st));
    });
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(points, 10);
    ASSERT_TRUE(CarExists());
    EXPECT_TRUE(car->GangOwned);
    // The crew came without a car, so its one car place is free and the stolen car need not go to
    // the garage.
    EXPECT_EQ(car->GroupId, crew->Id);
    EXPECT_FALSE(car->Security.CodeGrabbed) << "the grabbed code lasted only while the action ran";
    EXPECT_EQ(hero->CrimeCounters[1], 1u) << "a car stolen";
    EXPECT_TRUE(Logged("你的人成功窃得一辆目标车"));
    EXPECT_EQ(actions.Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}}));
}

// ---- Towing ----

class TowingTest : public WholeCrimeTest {
public:
    GCar* truck = nullptr;

    void SetUp() override {
        WholeCrimeTest::SetUp();
        // Two seats are enough for the hero and the mate. The truck takes the crew's only car
        // place, so a towed car has to end up elsewhere.
        truck = MakeCar(crew, 60, 2, BodyTowTruck);
        truck->Name = "牵引车";
        crew->Update();
    }
};

TEST_F(TowingTest, AnAlarmedCarIsSilencedHookedLiftedAndTowedHome) {
    car->Security.CarAlarm = 1;
    // Filled during the scene and compared after it, one entry for each step that went through.
    std::vector<int32_t> increments;
    std::vector<std::vector<uint32_t>> offered;
    actions.Play = [&](GActionState& st, RecordingActionView& v) {
        EXPECT_EQ(st.Choices[0].StepCode, 1801u);
        EXPECT_EQ(st.Choices[0].Label, AnsiString("接近目标车辆"));
        for (int32_t line : {1, 1, 1, 1, 1, 2}) {
            for (int32_t tries = 0; tries < 60; ++tries) {
                const size_t before = v.Lines.size();
                for (int32_t i = 0; i < ChoiceCount; ++i) st.Choices[i].Chosen = i == line - 1 ? 1 : 0;
                // Set anew for every try, so a failed one cannot add to the cost that is recorded.
                int32_t increment = 5;
                DoTargetAction(st, st.CrewGroup, &increment);
                bool failed = false;
                for (size_t i = before; i < v.Lines.size(); ++i)
                    failed = failed || Contains(v.Lines[i].Text, "尝试失败") ||
                             Contains(v.Lines[i].Text, "无法正确使用工具");
                // A failed skill or tool check is tried again without being recorded, and so each
                // list gets exactly one entry per step.
                if (failed) continue;
                increments.push_back(increment);
                offered.push_back({st.Choices[0].StepCode, st.Choices[1].StepCode});
                break;
            }
        }
        EXPECT_TRUE(std::count(v.Sounds.begin(), v.Sounds.end(), 59) > 0) << "the car alarm went off";
        // Silencing the car has to stop the looping sound once, not merely start another.
        EXPECT_EQ(std::count(v.StoppedSounds.begin(), v.StoppedSounds.end(), 59), 1) << "and was silenced";
        EXPECT_TRUE(std::count(v.Sounds.begin(), v.Sounds.end(), 69) > 0) << "the winch";
        EXPECT_TRUE(st.CrewCar->ActionFlags[0]) << "the car hangs on the tow truck";
    };
    PerformAction(actions, ActTowAway, crew, false, car);

    // Fatal on purpose: the loop below takes the index for the table of costs from this list.
    ASSERT_EQ(increments.size(), 6u);
    // Every towing step costs 10; the alarm going off 25; a passer-by seeing a stealthy step adds 10.
    const std::vector<std::vector<int32_t>> allowed = {{10}, {25, 35}, {10}, {10, 20}, {10}, {5}};
    // Steps two and four may be seen by a passer-by, so they allow a second value that is 10
    // higher. The drive away at the end costs only 5.
    for (size_t i = 0; i < increments.size(); ++i)
        EXPECT_NE(std::count(allowed[i].begin(), allowed[i].end(), increments[i]), 0) << "turn " << i + 1;
    const std::vector<std::vector<uint32_t>> wanted = {{1802, 0}, {1803, 0},    {1804, 0},
                                                       {1805, 0}, {1901, 1900}, {0, 0}};
    EXPECT_EQ(offered, wanted);

    ASSERT_TRUE(CarExists());
    EXPECT_TRUE(car->GangOwned);
    // Just not the street: with the truck in the crew's place, the test leaves open which group
    // receives the car.
    EXPECT_NE(car->GroupId, street->Id);
    EXPECT_EQ(hero->CrimeCounters[3], 1u) << "a car towed";
    EXPECT_EQ(hero->CrimeCounters[1], 0u) << "not a car stolen";
    ASSERT_GT(EventCount, 0);
    EXPECT_TRUE(Contains(EventLog[EventCount - 1].Text, "你的人用牵引车拖回一辆目标车"));
    EXPECT_EQ(actions.Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}}));
}

// Plays each step alone with scripted draws. A push costs 10 when nothing happens, 25 when the
// alarm goes off and 35 when somebody also sees it; only a car with an alarm is sent through the
// silencing step before the hook.
TEST_F(TowingTest, EachTowingStepByItsDraws) {
    struct Case {
        const char* Name;
        bool Alarm;
        uint32_t Step;
        TDraws Draws;
        AnsiString Result;
        uint32_t ResultColour;
        int32_t Increment;
        std::vector<Line> Next;
    };
    // The towing scene's every outcome ends with a draw for the owner's surprise return (Never here).
    const Case cases[] = {
        {"the first look",
         false,
         1801,
         {Wording(2, 1), OwnerReturns(Never)},
         "",
         NarrBlack,
         10,
         {{1802, "检查是否安装了报警系统"}}},
        {"a push, nothing happens",
         false,
         1802,
         {Wording(3), Push(2), Witnessed(Never), OwnerReturns(Never)},
         "你用力晃了几下车身，什么也没发生。",
         NarrBlack,
         10,
         {{1804, "将车辆固定在拖钩上"}}},
        {"a push sets off the alarm",
         true,
         1802,
         {Wording(3, 2), Push(1), Witnessed(Never), OwnerReturns(Never)},
         "刺耳的警报遽然拉响，就在你触及车身的那一刻！",
         NarrMaroon,
         25,
         {{1803, "关闭警报"}}},
        {"seen pushing the car",
         true,
         1802,
         {Wording(3, 1), Push(0), Witnessed(Surely), WitnessLine(3, 2), OwnerReturns(Never)},
         "你触发了警报器！",
         NarrMaroon,
         35,
         {{1803, "关闭警报"}}},
        {"the alarm silenced",
         true,
         1803,
         {Wording(2),
          Result(3, 1),
          {"the half-the-time sound plays", ChanceRange, Never},
          SkillFails(Never),
          ToolFails(Never),
          OwnerReturns(Never)},
         "连接警报器的电线被剪断了。",
         NarrGreen,
         10,
         {{1804, "将车辆固定在拖钩上"}}},
        {"hooked",
         false,
         1804,
         {Wording(3, 2), Witnessed(Never), OwnerReturns(Never)},
         "",
         NarrBlack,
         10,
         {{1805, "吊起车辆"}}},
        {"lifted",
         false,
         1805,
         {Wording(4, 3), OwnerReturns(Never)},
         "",
         NarrBlack,
         10,
         {{1901, "检查车内是否安装了GPS跟踪仪"}, {1900, "驾车离开"}}},
    };
    // The steps are entered without StartAction, so the code, the car and the truck that lifts it
    // are set by hand.
    s.ActionCode = ActTowAway;
    s.TargetCar = car;
    s.CrewCar = truck;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written for every row, because the silencing step and the rows before it leave their own
        // value on the same car.
        car->Security.CarAlarm = c.Alarm ? 1 : 0;
        SetChoice(s, 1, c.Step, "这一步");
        view.Lines.clear();
        int32_t increment = 0;
        {
            ScriptedRandom draws(c.Draws);
            increment = ActOnce();
        }
        EXPECT_EQ(increment, c.Increment) << c.Name;
        // Looking, hooking and lifting have no result line, so for those rows only the cost and
        // the next menu are checked.
        if (!c.Result.empty()) {
            EXPECT_EQ(ColourOf(c.Result), c.ResultColour) << c.Name << ": " << view.AllText();
        }
        ExpectLines(c.Next, c.Name);
    }
    EXPECT_TRUE(truck->ActionFlags[0]);
    // One crime is counted although seven steps were played and the crew never drove away.
    EXPECT_EQ(hero->CrimeCounters[3], 1u);
}

} // namespace
