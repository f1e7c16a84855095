#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/StepScripts.h"
#include "scenes/engine/Steps.h"
#include "scenes/engine/TurnDriver.h"
#include "support/CrimeScene.h"
#include "support/RecordingActionView.h"
#include "support/ScriptedRandom.h"
#include "support/StepDraws.h"
#include "support/TextContains.h"
#include "support/WorldFixture.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// A crew of three specialists, every skill at its best, each with two tools in the tool section (it holds
// two): the hero picks locks (lock pick set 24, door wedge 25), a mate does the wiring (electrician's kit 55,
// code grabber 19), another breaks things (axe 22, wrench 32).
class StepsTest : public CrimeSceneTest {
public:
    GGroup* street = nullptr;
    GCar* car = nullptr;

    void SetUp() override {
        CrimeSceneTest::SetUp();
        RandSeed(11);
        crew = MakeGroup(GroupCrew);
        street = MakeGroup(GroupCarPark);
        hero = Specialist(1, {24, 25});
        hero->Hero = 1;
        Specialist(2, {55, 19});
        Specialist(3, {22, 32});
        crew->Update();
        car = MakeCar(street, 50, 4, 0, false);
        car->Name = "目标车";
        street->Update();
        s.ActionCode = ActStealParked;
        s.CrewGroup = crew;
        s.TargetCar = car;
        SetChoice(s, 1, 1001, "接近目标车辆");
    }
    // The same turn as the player plays it: a step whose skill or tool check failed is tried again (the
    // best chance is 90 in a hundred, and a tool may work less often still) until it goes through.
    int32_t Act(int32_t line = 1) {
        for (int32_t tries = 0; tries < 60; ++tries) {
            const size_t before = view.Lines.size();
            const int32_t increment = ActOnce(line);
            if (!CraftFailedSince(view, before)) return increment;
        }
        ADD_FAILURE() << "the step's checks never held";
        return 0;
    }
    static bool CraftFailedSince(const RecordingActionView& v, size_t before) {
        for (size_t i = before; i < v.Lines.size(); ++i) {
            if (Contains(v.Lines[i].Text, "尝试失败 (成功率") || Contains(v.Lines[i].Text, "无法正确使用工具 (成功率"))
                return true;
        }
        return false;
    }
    bool WitnessedSince(size_t before) const {
        for (size_t i = before; i < view.Lines.size(); ++i) {
            for (const char* noise : {"毛手毛脚的，动静非常大。", "的行动震天响。", "几乎惊动了整个街区。"})
                if (Contains(view.Lines[i].Text, noise)) return true;
        }
        return false;
    }
    GGroup* Civilians(int32_t able = 1) {
        GGroup* group = MakeGroup(GroupTarget);
        group->Derived.Civilians = 1;
        group->Derived.Able = able;
        s.EnemyGroups[0] = group;
        return group;
    }
};

// ---- The transition table ----

// The scenes an outcome's next steps depend on: the car, the house, the people on the scene, the alarm.
std::vector<std::pair<const char*, std::function<void(StepsTest&)>>> TransitionScenes() {
    return {
        {"a plain car", [](StepsTest&) {}},
        {"a two-wheeler", [](StepsTest& t) { t.car->Model.BodyStyle = 16; }},
        {"an open door", [](StepsTest& t) { t.car->Security.DoorOpen = 1; }},
        {"an open window", [](StepsTest& t) { t.car->Security.WindowOpen = 1; }},
        {"a grabbed code", [](StepsTest& t) { t.car->Security.CodeGrabbed = 1; }},
        {"a police car", [](StepsTest& t) { t.car->Model.SetType = SetPolice; }},
        {"the key in the ignition", [](StepsTest& t) { t.car->Security.KeyInIgnition = 1; }},
        {"sleeved wires", [](StepsTest& t) { t.car->Security.WiresSleeved = 1; }},
        {"an open house door",
         [](StepsTest& t) {
             t.s.TargetPlace = new GMiscPlace;
             t.s.TargetPlace->DoorOpen = 1;
         }},
        {"glass by the lock", [](StepsTest& t) { t.s.GlassByLock = 1; }},
        {"the alarm at 100", [](StepsTest& t) { t.s.AlarmLevel = 100; }},
        {"civilians", [](StepsTest& t) { t.Civilians(); }},
        {"civilians warned three times",
         [](StepsTest& t) {
             t.Civilians();
             t.s.VictimWarnings = 3;
         }},
        {"civilians who gave in",
         [](StepsTest& t) {
             t.Civilians();
             t.s.VictimSubmitted = 1;
         }},
        {"civilians knocked out", [](StepsTest& t) { t.Civilians(0); }},
        {"a driver on the scene", [](StepsTest& t) { t.s.Victim = MakePerson(t.street, 3, 1); }},
        {"a driver among civilians",
         [](StepsTest& t) {
             t.Civilians();
             t.s.Victim = MakePerson(t.street, 3, 1);
         }},
    };
}

// Sets each scene once and plays every outcome code in it, handing each offer to the check. Offering the
// next steps changes nothing of the scene.
void ForEveryOffer(StepsTest& t, const std::function<void(uint32_t outcome, const char* scene)>& check) {
    for (const auto& [scene, setup] : TransitionScenes()) {
        t.car->Model = GCarModel{};
        t.car->Security = GCarSecurity{};
        t.s.EnemyGroups[0] = nullptr;
        t.s.Victim = nullptr;
        t.s.VictimWarnings = 0;
        t.s.VictimSubmitted = t.s.GlassByLock = 0;
        t.s.AlarmLevel = 0;
        delete t.s.TargetPlace;
        t.s.TargetPlace = nullptr;
        setup(t);
        for (uint32_t outcome = 2000; outcome <= 2999; ++outcome) {
            SetChoice(t.s, 1, 1999, "旧的一行");
            OfferNextChoices(t.s, outcome == 2000 ? NoOutcome : outcome);
            check(outcome, scene);
        }
    }
    delete t.s.TargetPlace;
    t.s.TargetPlace = nullptr;
}

// An outcome offers steps of its own crime (outcome 2h.. offers steps 1h..), or of the crime it goes on as:
// a grabbed key code goes on as a parked-car theft, and the car thefts and the tow end with the drive away.
// Each offer replaces the lines before it, fills them from the first, names every step a script plays, and
// keeps a line without a label (run at once in the same turn) alone on the first line. The choices draw
// nothing.
TEST_F(StepsTest, EveryOutcomeOffersStepsOfItsOwnCrimeOrTheDriveAway) {
    const std::map<uint32_t, std::set<uint32_t>> goesOnAs = {
        {0, {0, 9}}, {1, {1}}, {2, {2, 0}}, {3, {3}}, {4, {4}}, {6, {6}}, {7, {7}}, {8, {8, 9}}, {9, {9}},
    };
    auto scripted = [](uint32_t step) {
        for (const GStepFamily* f = StepFamilies; f->Script != nullptr; ++f)
            if (step >= f->First && step <= f->Last) return true;
        return false;
    };
    std::set<uint32_t> offering;
    ScriptedRandom noDraws(TDraws{});
    ForEveryOffer(*this, [&](uint32_t outcome, const char* scene) {
        SCOPED_TRACE(testing::Message() << "outcome " << outcome << " with " << scene);
        const uint32_t crime = outcome / 100 % 10;
        bool gap = false;
        for (int32_t i = 0; i < ChoiceCount; ++i) {
            const GNextWorkAction& line = s.Choices[i];
            if (line.StepCode == 0) {
                gap = true;
                EXPECT_TRUE(line.Label.empty()) << "line " << i + 1;
                continue;
            }
            offering.insert(outcome);
            EXPECT_FALSE(gap) << "line " << i + 1 << " follows an empty line";
            EXPECT_NE(line.StepCode, 1999u) << "the old line stayed";
            EXPECT_TRUE(scripted(line.StepCode)) << "step " << line.StepCode;
            EXPECT_EQ(line.StepCode / 1000, 1u) << "step " << line.StepCode;
            ASSERT_TRUE(goesOnAs.count(crime)) << "an outcome of no crime offers a step";
            EXPECT_TRUE(goesOnAs.at(crime).count(line.StepCode / 100 % 10))
                << "step " << line.StepCode << " of another crime";
            if (line.Label.empty()) {
                EXPECT_EQ(i, 0) << "an unlabelled step off the first line";
                EXPECT_EQ(s.Choices[1].StepCode, 0u) << "an unlabelled step with others";
            }
        }
    });
    // Every crime offers its next steps somewhere; the outcomes that end a crime, or leave it to the loot and
    // leave turn actions, offer none in any scene.
    for (uint32_t crime : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u}) {
        EXPECT_TRUE(
            std::any_of(offering.begin(), offering.end(), [crime](uint32_t o) { return o / 100 % 10 == crime; }))
            << "crime " << crime;
    }
    for (uint32_t over : {2103u, 2209u, 2302u, 2308u, 2309u, 2410u, 2609u, 2612u, 2707u, 2900u, 2903u})
        EXPECT_EQ(offering.count(over), 0u) << over;
    EXPECT_EQ(offering.count(2000u), 0u) << "no outcome";
}

// A police car taken through its door stops there (the police database takes over); any other car runs on
// to its alarm check. The next steps of the choices that hang on the scene follow it.
TEST_F(StepsTest, TheNextStepsFollowTheScene) {
    struct Case {
        uint32_t Outcome;
        const char* Scene;
        std::vector<Line> Lines;
    };
    const Case cases[] = {
        {2004, "a police car", {}},
        {2004, "a plain car", {{1010, ""}}},
        {2001, "a two-wheeler", {{1020, ""}}},
        {2001, "an open door", {{1004, "打开车门"}}},
        {2006, "a grabbed code", {{1002, "发送密码讯号"}}},
        {2034, "the key in the ignition", {{1033, "发动引擎"}}},
        {2061, "sleeved wires", {{1030, "破坏点火开关保护系统"}, {1032, "劈开仪表板"}, {1031, "仔细移开仪表板"}}},
        {2102, "the alarm at 100", {}},
        {2303, "an open house door", {{1303, "打开房门"}}},
        {2305, "glass by the lock", {{1306, "伸手入窗开锁"}}},
        {2401, "civilians warned three times", {{1404, "用力拉拽"}}},
        {2401, "civilians knocked out", {}},
        {2409, "a driver among civilians", {{1403, "令其出门"}, {1402, "亮出枪械"}}},
        {2403, "a driver on the scene", {{1406, "驾车离开"}}},
        {2601, "civilians who gave in", {{1606, "将柜台一扫而空"}}},
        {2701, "civilians", {{1702, "宣布打劫"}, {1703, "亮出枪械"}}},
    };
    ForEveryOffer(*this, [&](uint32_t outcome, const char* scene) {
        for (const Case& c : cases) {
            if (c.Outcome == outcome && std::string(c.Scene) == scene)
                ExpectLines(c.Lines, (std::to_string(outcome) + " with " + scene).c_str());
        }
    });
}

TEST_F(StepsTest, OutcomeOfAnAtmVictimTakesTheApproachStepInPassing) {
    s.StepCode = 1101;
    OfferNextChoices(s, 2101);
    EXPECT_EQ(s.StepCode, 1102u);
}

// ---- The engine ----

TEST_F(StepsTest, UnlabelledStepsRunOnToTheFirstLabelledLine) {
    // In through the special tool: the alarm check and the steering-lock check run in the same turn.
    SetChoice(s, 1, 1003, "使用特殊开门工具");
    EXPECT_EQ(Act(), 10);
    ExpectLines({{1030, "破坏点火开关保护系统"}, {1033, "短接点火开关"}}, "after the door");
    EXPECT_EQ(s.StepCode, 1012u);
    EXPECT_TRUE(s.TurnActionTable[TurnLoot].Enabled);
    EXPECT_TRUE(Contains(view.AllText(), "车门开了。"));
}

TEST_F(StepsTest, APoliceCarOpenedAtTheDoorStopsTheChainAtThePoliceDatabase) {
    car->Model.SetType = SetPolice;
    SetChoice(s, 1, 1003, "使用特殊开门工具");
    Act();
    ExpectLines({}, "police car");
    EXPECT_EQ(s.StepCode, 1003u);
    EXPECT_TRUE(s.TurnActionTable[TurnPoliceDatabase].Enabled && s.TurnActionTable[TurnPoliceDatabase].Preferred);
    EXPECT_FALSE(s.TurnActionTable[TurnLoot].Enabled);
}

TEST_F(StepsTest, NothingHappensWithoutAChosenLineOrAnAbleCrew) {
    s.Choices[0].Chosen = 0;
    int32_t increment = 5;
    DoTargetAction(s, crew, &increment);
    EXPECT_TRUE(view.Lines.empty());
    crew->Derived.Able = 0;
    s.Choices[0].Chosen = 1;
    DoTargetAction(s, crew, &increment);
    EXPECT_TRUE(view.Lines.empty());
    EXPECT_EQ(s.Choices[0].StepCode, 1001u);
}

TEST_F(StepsTest, AHostileSceneWithoutAVictimBlocksNoStep) {
    s.VictimHostile = 1; // the victim turned hostile and has gone since
    {
        // A check on a victim who is not there would draw.
        ScriptedRandom draws({Wording(2), OwnerReturns(10000)});
        ActOnce();
    }
    ExpectLines({{1004, "撬开车门"}, {1003, "使用特殊开门工具"}, {1005, "砸碎车窗"}}, "the way in");
    for (const auto& line : view.Lines) EXPECT_NE(line.Colour, NarrMaroon) << line.Text;
}

TEST_F(StepsTest, AMissingToolStopsTheStepAndKeepsTheTurnsIncrement) {
    Drop(24);
    SetChoice(s, 1, 1004, "撬开车门");
    EXPECT_EQ(ActOnce(), 5);
    ASSERT_EQ(view.Lines.size(), 2u);
    EXPECT_TRUE(Contains(view.Lines[0].Text, "撬开门锁"));
    EXPECT_EQ(view.Lines[1].Text, "你的人口袋里没有对应的工具，如 " + GetItemName(ItemUltimatePickSet) + ".\n");
    EXPECT_EQ(view.Sounds, std::vector<int32_t>{SndConfirm});
    ExpectLines({{1004, "撬开车门"}}, "unchanged");
}

TEST_F(StepsTest, CraftChecksShowTheTruncatedPercent) {
    SetChoice(s, 1, 1004, "撬开车门");
    // Skill 44 gives 45.2 in a hundred; 75 and 100 give 70 and 90, a hair below them as floats.
    for (const auto& [skill, percent] : {std::pair{44, 45}, std::pair{75, 70}, std::pair{100, 90}}) {
        for (int32_t i = 0; i < PersonCount; ++i) Persons[i]->Skills[SkillLockPicking - 1] = skill;
        {
            ScriptedRandom draws({Wording(3), SkillFails(0)});
            ActOnce();
        }
        EXPECT_TRUE(
            Contains(view.Lines.back().Text, "不够出色，尝试失败 (成功率" + IntToStr(percent) + "% ～ 当前技能值)。\n"))
            << "skill " << skill;
        EXPECT_TRUE(Contains(view.Lines.back().Text, GetSkillName(SkillLockPicking)));
    }
    for (int32_t i = 0; i < PersonCount; ++i) Persons[i]->Skills[SkillLockPicking - 1] = 100;
    {
        // The lock pick set, good for 40 in a hundred, fails.
        ScriptedRandom draws({Wording(3), SkillFails(10000), ToolFails(0)});
        ActOnce();
    }
    EXPECT_TRUE(Contains(view.Lines.back().Text, "无法正确使用工具 (成功率40% ～ 当前技能值)。\n"));
    ExpectLines({{1004, "撬开车门"}}, "unchanged");
}

TEST_F(StepsTest, PersuasionBringsRefusalsWarningsAttacksOrSubmission) {
    s.Victim = MakePerson(street, 2, 1);
    for (int32_t i = 0; i < PersonCount; ++i) Persons[i]->Skills[SkillActing - 1] = 0; // acting at 10 in a hundred
    auto persuade = [&](uint32_t step, const TDraws& draws) {
        SetChoice(s, 1, step, "令其出门");
        view.Lines.clear();
        // The script's own draws come first: 1403 its phrase, the alarm roll (missed) and its result line;
        // 1605 its phrase and its result line.
        const TDraws own =
            step == 1403 ? TDraws{Wording(4), RaisesAlarm(10000), Result(7)} : TDraws{Wording(2), Result(2)};
        ScriptedRandom scripted(own + draws);
        ActOnce();
        return view.Lines.empty() ? AnsiString() : view.Lines.back().Text;
    };
    const AnsiString who = s.Victim->GetWord(WordSubject);
    // Reacts; no attack: 1403 counts a warning, another step gets a refusal.
    EXPECT_EQ(persuade(1403, {Resists(0), StandsFirm(10000), ResistLine(0)}), who + ": 真见鬼，怎么回事？\n");
    EXPECT_EQ(s.VictimWarnings, 1);
    EXPECT_EQ(persuade(1605, {Resists(0), StandsFirm(10000), ResistLine(1)}), who + "对你视而不见.\n");
    EXPECT_EQ(s.VictimWarnings, 1);
    // Reacts, moved to act: attack or submission.
    EXPECT_EQ(persuade(1605, {Resists(0), StandsFirm(0), Attacks(0), ResistLine(2)}), who + "开始抵抗。\n");
    EXPECT_TRUE(s.VictimHostile);
    // Hostile: blocks one step in three, and its reaction is only ever a refusal.
    EXPECT_EQ(persuade(1605, {Blocks(0), BlockLine(1)}), who + "出手阻挠你的行动。\n");
    EXPECT_EQ(persuade(1605, {Blocks(10000), Resists(0), StandsFirm(0), ResistLine(0)}), who + "不肯遵从你的命令。\n");
    s.VictimHostile = 0;
    EXPECT_EQ(persuade(1605, {Resists(0), StandsFirm(0), Attacks(9999), ResistLine(3)}),
              who + ": 我不想和你吵，你明白么？\n");
    EXPECT_TRUE(s.VictimSubmitted);
    EXPECT_EQ(view.Lines.back().Colour, NarrMaroon);
    // Submitted: no more reactions.
    view.Lines.clear();
    ActOnce();
    for (const auto& line : view.Lines) EXPECT_FALSE(Contains(line.Text, who)) << line.Text;
}

TEST_F(StepsTest, TheScriptErrorReportQuotesTheStepAndTheOutcomeReached) {
    GStepRecord r;
    RunStepScript(
        [](GActionState&, GGroup*, uint32_t, GStepRecord& rec) -> bool {
            rec.Outcome = 2033;
            rec.ActionText = "破坏";
            throw std::runtime_error("broken");
        },
        s, crew, 1013, r);
    ASSERT_EQ(view.SystemMessages.size(), 1u);
    EXPECT_EQ(view.SystemMessages[0], AnsiString("发生未知错误。如果您打算向开发商发送错误报告， 以下为出错信息：") +
                                          "Action ID = 1013, Event ID = 2033.");
    EXPECT_EQ(r.Outcome, 2033u);
    EXPECT_EQ(r.ActionText, AnsiString("破坏"));

    // The parked-car scripts need a target car; without one nothing was reached yet.
    s.TargetCar = nullptr;
    int32_t increment = 5;
    uint32_t colour = 0;
    AnsiString result, action;
    EXPECT_EQ(ResolveActionStep(s, crew, 1001, increment, colour, result, action), 0u);
    EXPECT_EQ(view.SystemMessages.back(),
              AnsiString("发生未知错误。如果您打算向开发商发送错误报告， 以下为出错信息：") +
                  "Action ID = 1001, Event ID = 0.");
    // A code no family knows passes without a word.
    s.TargetCar = car;
    EXPECT_EQ(ResolveActionStep(s, crew, 1006, increment, colour, result, action), 0u);
    EXPECT_EQ(ResolveActionStep(s, crew, 1150, increment, colour, result, action), 0u);
    EXPECT_EQ(view.SystemMessages.size(), 2u);
    EXPECT_TRUE(action.empty() && result.empty());
}

TEST_F(StepsTest, ActorSentencesLowerOnlyAnAsciiFirstLetter) {
    s.StepActor = hero;
    const AnsiString who = hero->GetWord(WordSubject) + hero->GetWord(WordProgress) + " ";
    EXPECT_EQ(ComposeActorSentence(s, "Open the door"), who + "open the door...");
    // "打" in GBK starts with a lead byte that is no letter; nothing of the phrase changes.
    EXPECT_EQ(ComposeActorSentence(s, "打开车门"), who + "打开车门...");
    GBagItem tool;
    tool.Name = "撬棍";
    tool.Info.Category = 5;
    s.StepTool = &tool;
    EXPECT_EQ(ComposeActorSentence(s, "打开车门"), who + "打开车门，并拿出了撬棍...");
    tool.Info.Category = 1;
    EXPECT_EQ(ComposeActorSentence(s, "打开车门"), who + "打开车门...");
    s.StepActor = nullptr;
    EXPECT_EQ(ComposeActorSentence(s, "打开车门"), AnsiString("打开车门..."));
    EXPECT_EQ(ComposeActorSentence(s, ""), AnsiString());
}

// ---- Whole thefts ----

TEST_F(StepsTest, AnOpenDoorAndTheKeyTakeTheCarInFourTurns) {
    car->Security.DoorOpen = 1;
    car->Security.KeyInIgnition = 1;
    Act();
    ExpectLines({{1004, "打开车门"}}, "first look");
    EXPECT_EQ(Act(), 5); // an open door costs nothing and says nothing
    ExpectLines({{1033, "发动引擎"}}, "inside");
    Act();
    ExpectLines({{1901, "检查车内是否安装了GPS跟踪仪"}, {1900, "驾车离开"}}, "engine running");
    EXPECT_TRUE(Played(GetVehicleStartSound(car->Model)));
    Act(2);
    ExpectLines({}, "gone");
    EXPECT_TRUE(car->GangOwned);
    EXPECT_EQ(hero->CrimeCounters[1], 1u) << "a car stolen";
    EXPECT_EQ(s.OutcomePoints, 10);
    EXPECT_EQ(view.Lines.back().Colour, NarrGreen);
    EXPECT_TRUE(Contains(view.Lines.back().Text, "目标车"));
}

TEST_F(StepsTest, AnAlarmAnImmobiliserAndATrackerEachTakeTheirStep) {
    car->Security.CarAlarm = 1;
    car->Security.ImmobiliserA = 1;
    car->Security.GpsTracker = 1;
    car->Security.SteeringLock = 1;
    Act();
    Act(2); // the special tool
    ExpectLines({{1011, "关掉警报器"}}, "alarm");
    EXPECT_TRUE(Played(59));
    EXPECT_TRUE(std::any_of(view.Lines.begin(), view.Lines.end(),
                            [](const auto& line) { return line.Colour == NarrMaroon && Contains(line.Text, "警"); }));
    EXPECT_EQ(Act(), 15);
    EXPECT_EQ(view.StoppedSounds, std::vector<int32_t>{59});
    ExpectLines({{1014, "撬锁"}, {1013, "破坏钢锁"}}, "steering lock");
    Act(2);
    ExpectLines({{1030, "破坏点火开关保护系统"}, {1033, "短接点火开关"}}, "ignition");
    Act(2);
    ExpectLines({{1035, "绕过引擎防盗锁止系统"}}, "immobiliser");
    Act();
    ExpectLines({{1901, "检查车内是否安装了GPS跟踪仪"}, {1900, "驾车离开"}}, "running");
    Act();
    ExpectLines({{1902, "关闭GPS跟踪仪"}, {1900, "驾车离开"}}, "tracker found");
    EXPECT_EQ(Act(), 10);
    EXPECT_FALSE(car->Security.GpsTracker);
    EXPECT_TRUE(car->GangOwned);
}

TEST_F(StepsTest, ToughGlassHoldsUntilItBreaks) {
    car->Security.ToughGlass = 1;
    Act();
    int tries = 0, held = 0;
    while (s.Choices[2].StepCode == 1005 && tries < 50) {
        ++tries;
        const size_t before = view.Lines.size();
        const int32_t increment = Act(3);
        EXPECT_EQ(increment, WitnessedSince(before) ? 35 : 25) << "breaking glass is loud; a witness adds 10";
        if (s.Choices[0].StepCode == 1004) ++held;
    }
    EXPECT_GT(held, 0);
    EXPECT_EQ(s.StepCode, 1012u); // broken in: the alarm and lock checks ran on
    EXPECT_FALSE(car->EvidenceSlots[0].Changed);
}

TEST_F(StepsTest, AGrabbedCodeOpensTheDoorQuietly) {
    car->Security.CodeGrabbed = 1;
    car->Security.RollingCode = 1;
    Act();
    ExpectLines({{1002, "发送密码讯号"}}, "code");
    Act();
    EXPECT_TRUE(Played(61));
    ExpectLines({{1004, "稳妥地打开车门"}}, "code accepted");
    EXPECT_EQ(Act(), 5);
    EXPECT_EQ(s.StepCode, 1012u);
}

TEST_F(StepsTest, ALiftedTowCountsWhenTheCarIsLifted) {
    s.ActionCode = ActTowAway;
    GCar* truck = MakeCar(crew, 2, 2, 12);
    s.CrewCar = truck;
    ApplyOutcome(s, 2806);
    EXPECT_TRUE(truck->ActionFlags[0]);
    EXPECT_EQ(hero->CrimeCounters[3], 1u) << "a car towed";
    EXPECT_EQ(s.OutcomePoints, 10);
    ApplyOutcome(s, 2900); // driving off says so and counts nothing more
    EXPECT_EQ(hero->CrimeCounters[3], 1u);
    EXPECT_FALSE(car->GangOwned);
    EXPECT_EQ(view.Lines.back().Colour, NarrGreen);
}

// ---- Sounds and witnesses ----

// Every sound row of the steps and the outcomes, with the scene that decides what it plays; a code in no row
// plays the next-turn sound (a step) or nothing (an outcome).
TEST_F(StepsTest, EveryStepAndOutcomePlaysItsSounds) {
    // A sound that plays half the time: 0 plays it, 10000 does not.
    auto halfTheTime = [](int32_t draw) { return TDraw{"the half-the-time sound plays", ChanceRange, draw}; };
    struct Case {
        const char* Name;
        bool Step;
        uint32_t Code;
        std::function<void(StepsTest&)> Setup;
        TDraws Draws;
        std::vector<int32_t> Played;
        std::vector<int32_t> Stopped;
    };
    auto none = [](StepsTest&) {};
    auto open = [](StepsTest& t) { t.car->Security.WindowOpen = 1; };
    auto key = [](StepsTest& t) { t.car->Security.KeyInIgnition = 1; };
    GBagItem held;
    auto tool = [&held](uint32_t id) {
        return [&held, id](StepsTest& t) {
            held.ItemId = id;
            t.s.StepTool = &held;
        };
    };
    auto actor = [](uint8_t male) {
        return [male](StepsTest& t) {
            t.s.StepActor = t.hero;
            t.hero->Template.Male = male;
        };
    };
    auto noCar = [](StepsTest& t) { t.s.TargetCar = nullptr; };
    auto bike = [](StepsTest& t) { t.car->Model.BodyStyle = 16; };
    auto submitted = [](StepsTest& t) { t.s.VictimSubmitted = 1; };
    auto speedup = [](StepsTest&) { Speedup = true; };
    const std::vector<Case> cases = {
        {"walking up to a bank", true, StepEnterBank, none, {}, {19}, {}},
        {"walking up to a towed car", true, StepApproachTowedCar, none, {}, {19}, {}},
        {"a shut car door", true, StepOpenCarDoor, none, {}, {63}, {}},
        {"an open car window", true, StepOpenCarDoor, open, {}, {}, {}},
        {"an alarm cut once", true, StepSilenceCarAlarm, none, {halfTheTime(10000)}, {68}, {}},
        {"a tow alarm cut twice", true, StepSilenceTowedCarAlarm, none, {halfTheTime(0)}, {68, 68}, {}},
        {"a steel lock under the torch", true, StepBreakSteelLock, tool(57), {}, {67}, {}},
        {"a chain lock under nitrogen", true, StepCutBikeLock, tool(59), {}, {66}, {}},
        {"a steel lock under a wrench", true, StepBreakSteelLock, tool(32), {}, {}, {}},
        {"the ignition guard", true, StepBreakIgnitionGuard, none, {}, {63}, {}},
        {"a man at the dashboard", true, StepRemoveDashboard, actor(1), {}, {64}, {}},
        {"a woman at the dashboard", true, StepRemoveDashboard, actor(0), {}, {65}, {}},
        {"nobody at the dashboard", true, StepRemoveDashboard, none, {}, {}, {}},
        {"a dashboard split", true, StepSplitDashboard, none, {}, {70}, {}},
        {"the key turned", true, StepStartIgnition, key, {}, {63, 71}, {}},
        {"a hot-wired ignition", true, StepStartIgnition, none, {}, {68}, {}},
        {"an ignition without a car", true, StepStartIgnition, noCar, {}, {68}, {}},
        {"the tracker switched off", true, StepSwitchOffTracker, none, {}, {68}, {}},
        {"a code recorded", true, StepRecordCode, none, {}, {62}, {}},
        {"a shut house door without a house", true, StepOpenHouseDoor, none, {}, {63}, {}},
        {"any other step", true, StepCheckCarAlarm, none, {}, {SndNextTurn}, {}},
        {"a code accepted", false, OutcomeCodeAccepted, none, {}, {61}, {}},
        {"a car door opened", false, OutcomeDoorOpened, none, {}, {37, 38}, {}},
        {"a bike opened", false, OutcomeDoorOpenedWithTool, bike, {}, {}, {}},
        {"a window broken", false, OutcomeWindowBroken, none, {}, {36, 37, 38}, {}},
        {"the driver's alarm", false, OutcomeDriverAlarmOnOrder, none, {}, {59}, {}},
        {"the tow alarm silenced", false, OutcomeTowedCarAlarmSilenced, none, {}, {}, {59}},
        {"the wiring cleared", false, OutcomeWiringCleared, none, {}, {SndDrop}, {}},
        {"an immobiliser", false, OutcomeImmobiliserFound, none, {}, {71, 45}, {}},
        {"a hijacked car starts", false, OutcomeCarHijacked, none, {}, {GetVehicleStartSound(car->Model)}, {}},
        {"a running engine without a car", false, OutcomeEngineRunning, noCar, {}, {}, {}},
        {"a pane broken", false, OutcomeGlassBroken, none, {}, {36, 39}, {}},
        {"the shop's alarm", false, OutcomeShopAlarmAtGun, none, {}, {60}, {}},
        {"the bank's alarm silenced", false, OutcomeBankAlarmSilenced, none, {}, {}, {60}},
        {"a driver pulled out", false, OutcomeDriverPulledOut, none, {}, {37, 54, 38}, {}},
        {"a driver who gave in pulled out", false, OutcomeDriverPulledOut, submitted, {}, {37, 38}, {}},
        {"a driver pulled out in a hurry", false, OutcomeDriverPulledOut, speedup, {}, {37}, {}},
        {"a car lifted", false, OutcomeCarLifted, none, {}, {69}, {}},
        {"an outcome without sounds", false, OutcomeNoCarAlarm, none, {}, {}, {}},
        {"no outcome", false, NoOutcome, none, {}, {}, {}},
    };
    const GCarSecurity security = car->Security;
    const GCarModel model = car->Model;
    for (const Case& c : cases) {
        s.TargetCar = car;
        car->Security = security;
        car->Model = model;
        s.StepTool = nullptr;
        s.StepActor = nullptr;
        s.VictimSubmitted = 0;
        hero->Template.Male = 1;
        view.Sounds.clear();
        view.StoppedSounds.clear();
        c.Setup(*this);
        {
            ScriptedRandom draws(c.Draws);
            if (c.Step)
                PlayStepSound(s, crew, c.Code);
            else
                PlayOutcomeSound(s, crew, c.Code);
        }
        EXPECT_EQ(view.Sounds, c.Played) << c.Name;
        EXPECT_EQ(view.StoppedSounds, c.Stopped) << c.Name;
        Speedup = false;
    }
}

// A witness tells one of its step's lines about the person, naming them as the subject or the object.
TEST_F(StepsTest, AWitnessTellsOneLineOfItsStep) {
    GPerson* mate = MakePerson(crew, 9);
    const AnsiString who = mate->GetWord(WordSubject);
    const AnsiString whom = mate->GetWord(WordObject);
    struct Case {
        uint32_t Step;
        int32_t Lines; // the step's witness lines
        int32_t Pick;
        AnsiString Line; // "" for none
    };
    const Case cases[] = {
        {StepBreakCarWindow, 3, 2, who + "几乎惊动了整个街区。\n"},
        {StepWaitForOwner, 3, 0, who + "的举动非常不自然。\n"},
        {StepWatchHouse, 4, 0, "有人注意到" + whom + "正在监视这间屋子。\n"},
        {StepWatchHouse, 4, 2, "隔壁的邻居盯上了" + whom + "。\n"},
        {StepWatchHouse, 4, 3, who + "在屋前徘徊太久，引起了邻居的怀疑。\n"},
        {StepBreakGlass, 3, 1, who + "打碎玻璃的声音传遍了整条街。\n"},
        {StepEnterHouse, 4, 3, who + "进门时撞倒了一把椅子，声音响彻四邻。\n"},
        {StepTestTowedCarAlarm, 3, 2, who + "没注意到街对面有人正盯着自己。\n"},
        {StepHookCar, 4, 1, who + "的举动简直像自杀。\n"},
        {StepOpenCarDoor, 0, -1, ""},
    };
    for (const Case& c : cases) {
        const size_t before = view.Lines.size();
        {
            ScriptedRandom draws(c.Pick >= 0 ? TDraws{WitnessLine(c.Lines, c.Pick)} : TDraws{});
            NarrateWitnesses(s, mate, c.Step);
        }
        if (c.Line.empty()) {
            EXPECT_EQ(view.Lines.size(), before) << c.Step;
            continue;
        }
        ASSERT_EQ(view.Lines.size(), before + 1) << c.Step;
        EXPECT_EQ(view.Lines.back().Text, c.Line) << c.Step;
        EXPECT_EQ(view.Lines.back().Colour, NarrMaroon) << c.Step;
    }
    NarrateWitnesses(s, nullptr, StepWatchHouse);
    EXPECT_EQ(view.Lines.size(), 9u) << "nobody to tell of";
}

// ---- Whole thefts through the action's start and end ----

class StealingTest : public StepsTest {
public:
    GGroup* garage = nullptr;
    ScriptedActionHost actions;
    // The screen's end as the player saw it.
    int32_t points = 0, alarm = 0, closes = 0;
    std::vector<RecordingActionView::Line> narrative;
    std::array<uint32_t, CrimeKindCount> gangCrimes{};

    void SetUp() override {
        StepsTest::SetUp();
        CurrentCity = 1;
        GameDay = 10;
        QuitRequested = ActionScreenOpen = false;
        Cities[0] = GCityInfo{};
        Cities[0].PoliceReadiness = 40;
        Cities[0].MinPoliceReadiness = 10;
        garage = MakeGroup(GroupGarage);
        Cities[0].GarageGroupId = garage->Id;
        std::copy(std::begin(CrimeCounts), std::end(CrimeCounts), gangCrimes.begin());
    }
    void TearDown() override {
        QuitRequested = ActionScreenOpen = false;
        std::copy(gangCrimes.begin(), gangCrimes.end(), std::begin(CrimeCounts));
        StepsTest::TearDown();
    }
    // Steals the street car through the action's start, its turns and its end, as the player plays it with
    // the OK button: a turn acting on the target with each of these choice lines (a line whose skill or tool
    // check failed is tried again); then, once the crew has the car, it is dragged into the crew's panel;
    // then the crew leaves, and OK closes the finished screen.
    void Steal(std::vector<int32_t> lines) {
        actions.Play = [lines](GActionState& st, RecordingActionView& v) {
            for (int32_t line : lines) {
                for (int32_t tries = 0; tries < 60; ++tries) {
                    const size_t before = v.Lines.size();
                    PlayTurns(st, v, {{TurnTarget, line}});
                    if (!CraftFailedSince(v, before)) break;
                }
            }
            if (IsTargetTaken(st) && st.TargetCar->GroupId == st.TargetGroup->Id) {
                MoveToGroup(st.CrewGroup, st.TargetGroup, st.TargetCar);
                GroupMoved(st, st.CrewGroup, st.TargetCar);
            }
            PlayTurns(st, v, {{TurnLeave}, {TurnWait}});
        };
        actions.BeforeDestroy = [this](GActionState& st, RecordingActionView& v) {
            points = st.OutcomePoints;
            alarm = st.AlarmLevel;
            closes = v.Closes;
            narrative = v.Lines;
        };
        PerformAction(actions, ActStealParked, crew, false, car);
    }
    int32_t LinesWith(const AnsiString& part) const {
        return static_cast<int32_t>(std::count_if(narrative.begin(), narrative.end(),
                                                  [&](const auto& line) { return Contains(line.Text, part); }));
    }
    bool CarExists() const {
        for (int32_t i = 0; i < CarCount; ++i) {
            if (Cars[i] == car) return true;
        }
        return false;
    }
};

TEST_F(StealingTest, TheOpenDoorAndTheKeyDriveTheCarIntoTheCrew) {
    car->Security.DoorOpen = 1;
    car->Security.KeyInIgnition = 1;
    Steal({1, 1, 1, 2}); // approach, open the door, start the engine, drive away
    EXPECT_EQ(closes, 1) << "the action finished and OK closed it";
    EXPECT_EQ(points, 10) << "the theft's points, and not the closing lines' -5";
    EXPECT_EQ(LinesWith("你没能偷到那辆车。"), 0);
    EXPECT_EQ(LinesWith("[你的人离开了作案现场]"), 1);
    EXPECT_EQ(alarm, 40 + 5 * 6) << "six turns: four steps, the drag's enemy turn, the leave";
    ASSERT_TRUE(CarExists());
    EXPECT_TRUE(car->GangOwned);
    EXPECT_EQ(car->GroupId, crew->Id);
    EXPECT_TRUE(car->Security.DoorOpen && car->Security.KeyInIgnition) << "the car as the action found it";
    for (int32_t i = 0; i < PersonCount; ++i) EXPECT_EQ(Persons[i]->CrimeCounters[1], 1u) << "a car stolen";
    EXPECT_EQ(CrimeCounts[1], gangCrimes[1] + 1) << "the hero's theft is the gang's";
    ASSERT_GT(EventCount, 0);
    EXPECT_EQ(EventLog[EventCount - 1].Colour, NarrGrey);
    EXPECT_TRUE(Contains(EventLog[EventCount - 1].Text, "你的人成功窃得一辆目标车"));
    EXPECT_EQ(actions.Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}}));
}

TEST_F(StealingTest, APickedLockAndAShortedIgnitionTakeTheCarTurnByTurn) {
    Cities[0].PoliceReadiness = 10; // retried steps take turns: no police before the car is taken
    // Approach, pick the lock, short the ignition (the engine starts), drive away.
    Steal({1, 1, 2, 2});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(points, 10);
    EXPECT_GE(LinesWith("车门打开了。") + LinesWith("好，锁开了。") + LinesWith("门锁被打开了。"), 1);
    EXPECT_EQ(LinesWith("你面前出现了"), 0) << "no police came";
    ASSERT_TRUE(CarExists());
    EXPECT_EQ(car->GroupId, crew->Id);
    EXPECT_EQ(hero->CrimeCounters[1], 1u);
}

TEST_F(StealingTest, ACrewThatLeavesAtOnceLosesTheCarAndRaisesReadiness) {
    Steal({});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(points, -5);
    EXPECT_EQ(LinesWith("你没能偷到那辆车。"), 1);
    EXPECT_EQ(LinesWith("[你的人离开了作案现场]"), 1);
    EXPECT_FALSE(CarExists());
    EXPECT_EQ(hero->CrimeCounters[1], 0u);
    EXPECT_EQ(CrimeCounts[1], gangCrimes[1]);
    EXPECT_EQ(actions.Raises, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}}));
}

TEST_F(StealingTest, ACrewThatGivesUpAtTheAlarmLosesTheCarOnce) {
    car->Security.CarAlarm = 1;
    Steal({1, 2}); // approach, the special tool: the alarm goes off
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(points, -5);
    EXPECT_EQ(LinesWith("你没能偷到那辆车。"), 1);
    EXPECT_TRUE(actions.LastView != nullptr &&
                std::count(actions.LastView->Sounds.begin(), actions.LastView->Sounds.end(), 59) == 1);
    EXPECT_FALSE(CarExists());
    EXPECT_EQ(hero->CrimeCounters[1], 0u);
}

} // namespace
