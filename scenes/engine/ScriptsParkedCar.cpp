// The parked-car theft step by step: the first look, the way in (pick, special tool, broken glass, a grabbed
// code, or a bike's lock), the alarm, the steering locks, the ignition, the immobiliser, and the GPS check
// and the drive away that end every car theft.
#include <stdexcept>

#include "rules/Utilities.h"
#include "scenes/engine/StepScripts.h"
#include "world/Items.h"
#include "world/Objects.h"

namespace {

// Green goes with a step that succeeded, black with neutral news or a setback, and maroon in this
// table with the car alarm alone.
const uint32_t Black = NarrBlack;
const uint32_t Green = NarrGreen;
const uint32_t Maroon = NarrMaroon;
// The turn's alarm when the door's lock is picked or the ignition's wires are joined; the door that just opens
// and the key in the ignition set none.
const int32_t ForcedAlarm = 10;

// A missing actor gives an empty word, which would leave a sentence without its subject.
// BreakWindow therefore also tests for the actor before it sets a line.
AnsiString ActorWord(const GActionState& s, GWordForm form) {
    return s.StepActor != nullptr ? s.StepActor->GetWord(form) : AnsiString();
}

// Zero stands for no tool, so callers can compare the id with item ids without a null test of
// their own.
uint32_t ToolId(const GActionState& s) { return s.StepTool != nullptr ? s.StepTool->ItemId : 0; }

// The test for both locks must come first, since either single test would match that case too and
// name half of what is there. With neither lock the name is empty.
AnsiString SteelLockName(const GCarSecurity& car) {
    if (car.PedalLock && car.SteeringLock) return "方向盘和刹车踏板上的钢锁";
    if (car.PedalLock) return "刹车踏板上的钢锁";
    if (car.SteeringLock) return "方向盘上的钢锁";
    return AnsiString();
}

// Follows TargetCar without a test. ResolveParkedCarStep throws on a null target before any
// handler of the table runs, so a new caller must make the same check first.
GCarSecurity& Car(const GActionState& s) { return s.TargetCar->Security; }

// With the door or a window open, or the code grabbed, the door just opens; else the lock is picked.
void OpenDoor(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    const GCarSecurity& car = Car(s);
    // NeedsNoActor in the spawners tests the same three flags to leave this step without actor and
    // tool. Change both together, or a door that just opens would get a crew member and a tool
    // picked for it.
    if (car.DoorOpen || car.WindowOpen || car.CodeGrabbed) {
        r.ActionText = "打开车门";
    } else {
        // The table row holds 0 for this step, so the amount has to be set here, in the branch
        // that uses force.
        r.Increment = ForcedAlarm;
        r.ActionText = "撬开门锁";
        r.SetResult(RandomOf3("好，锁开了。", "车门打开了。", "门锁被打开了。"), Green);
    }
    // Both ways end in the same outcome, so nothing that goes by the outcome can tell a picked
    // lock from an open door.
    r.Outcome = row.Outcome;
}

// Tough glass holds three tries in four.
void BreakWindow(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    // The chance is rolled for tough glass only; ordinary glass breaks at the first try.
    if (Car(s).ToughGlass && Chance(0.75)) {
        r.Outcome = OutcomeGlassHeld;
        // Without an actor the outcome still stands but no line is set, as two of the three
        // sentences begin with the actor's pronoun.
        if (s.StepActor != nullptr)
            r.SetResult(RandomOf3(ActorWord(s, WordPronounSubject) + "无法打破窗玻璃。",
                                  ActorWord(s, WordPronounSubject) + "无法砸开车窗。", "这玻璃贼结实。"),
                        Black);
    } else {
        r.Outcome = row.Outcome;
        if (s.StepActor != nullptr)
            r.SetResult(RandomOf2(ActorWord(s, WordPronounSubject) + "砸裂玻璃后，将车门打了开来。",
                                  ActorWord(s, WordPronounSubject) + "打破了玻璃并开了门……你的人上了车。"),
                        Green);
    }
}

void CheckAlarm(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    // Here the row's outcome is the bad news, the alarm going off, and the quiet car gets the
    // outcome set by hand. CheckForTracker is built the other way round: its row holds the good
    // news.
    if (Car(s).CarAlarm)
        ReachRowOutcome(row, r);
    else
        r.Outcome = OutcomeNoCarAlarm;
}

// Looks without changing the car. The three locked cases differ in their wording alone and share
// one outcome, so the removal step must read the two flags again to learn which locks it faces.
void CheckSteelLocks(GActionState& s, GGroup*, const GStepRow&, GStepRecord& r) {
    const GCarSecurity& car = Car(s);
    if (car.PedalLock && car.SteeringLock) {
        r.Outcome = OutcomeSteelLockFound;
        r.SetResult(RandomOf2("一个坏消息。方向盘和刹车踏板之间挂着一把钢锁，得先破坏它。",
                              "方向盘和刹车踏板被一把钢锁连在了一起，不拆掉它可开不走。"),
                    Black);
    } else if (car.PedalLock) {
        r.Outcome = OutcomeSteelLockFound;
        r.SetResult(RandomOf2("刹车踏板上挂着一把钢锁。", "踏板被一把钢锁牢牢锁住了，得先对付它。"), Black);
    } else if (car.SteeringLock) {
        r.Outcome = OutcomeSteelLockFound;
        r.SetResult(RandomOf2("方向盘上套着一把钢锁。", "方向盘被一把钢锁卡死了，得先拆掉它。"), Black);
    } else {
        r.Outcome = OutcomeNoSteelLock;
    }
}

// The phrase names the tool's way with the locks that are there.
void RemoveSteelLock(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    // This verb stays for every tool but the three below, and for no tool at all. With a wrench
    // and a lock on the pedal alone, the phrase becomes "破坏" followed by "刹车踏板上的钢锁".
    AnsiString verb = "解决";
    const uint32_t tool = ToolId(s);
    if (tool == ItemWrench) verb = "破坏";
    if (tool == ItemCuttingTorch) verb = "切割";
    if (tool == ItemLiquidNitrogen) verb = "用超低温摧毁";
    r.ActionText = verb + SteelLockName(Car(s));
    ReachRowOutcome(row, r);
}

void CheckBikeLock(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    if (Car(s).BikeLock)
        ReachRowOutcome(row, r);
    else
        r.Outcome = OutcomeNoBikeLock;
}

void RemoveBikeLock(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    const uint32_t tool = ToolId(s);
    // Just the torch and the liquid nitrogen have a phrase of their own; with another tool
    // ActionText keeps what it held on entry.
    if (tool == ItemCuttingTorch) r.ActionText = "把链条割断";
    if (tool == ItemLiquidNitrogen) r.ActionText = "用超低温使金属部分脆化";
    ReachRowOutcome(row, r);
}

// A hardened device holds: the step's one failure line in black.
void HardDevice(GStepRecord& r, bool hard, const GStepRow& row, uint32_t held, const char* line) {
    // No chance is rolled here: the car's flag decides, so trying again gives the same held
    // outcome for as long as the flag is set. The caller chooses the flag, the outcome and the
    // line, which keeps the three devices below alike.
    if (hard) {
        r.Outcome = held;
        r.SetResult(line, Black);
    } else {
        ReachRowOutcome(row, r);
    }
}

void BreakIgnitionGuard(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    HardDevice(r, Car(s).IgnitionGuardHard, row, OutcomeIgnitionGuardHolds, "无论如何努力，也无法解除保护。");
}

// The flag that counts here is WiringHard; DashboardHard is read by SplitDashboard, so the two
// steps can end differently on the same car.
void RemoveDashboard(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    HardDevice(r, Car(s).WiringHard, row, OutcomeWiringTooHard, "费了好大的劲，还是毫无头绪。");
}

void SplitDashboard(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    HardDevice(r, Car(s).DashboardHard, row, OutcomeDashboardHolds, "仪表板太硬，经刀劈斧砍仍旧岿然不动。");
}

// With the key in the ignition the car starts at once; else the wires are tried, unless they are sleeved.
void StartIgnition(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    const GCarSecurity& car = Car(s);
    // The key is tested before the sleeves, so sleeved wires don't matter to a car with its key
    // in. NeedsNoActor reads the same flag, which is why this way needs no skilled hand.
    if (car.KeyInIgnition) {
        r.ActionText = "启动点火开关";
        r.Outcome = row.Outcome;
        return;
    }
    r.ActionText = "电阻丝点火发动";
    if (car.WiresSleeved) {
        // No wires were joined, so this branch leaves Increment alone and the forced alarm is not
        // added.
        r.Outcome = OutcomeWiresSleeved;
        r.SetResult(RandomOf2("电线外包裹着保护套管。", "仪表板后密布着交错纵横的线路。"), Black);
    } else {
        r.Increment = ForcedAlarm;
        r.Outcome = row.Outcome;
    }
}

void StartEngine(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    const GCarSecurity& car = Car(s);
    // One immobiliser of either kind is enough to stop the engine, and both kinds lead to the same
    // outcome and the same lines.
    if (car.ImmobiliserA || car.ImmobiliserB) {
        r.Outcome = OutcomeImmobiliserFound;
        r.SetResult(RandomOf4("该死的，这车安装了引擎防盗锁止系统，咋处置呢？", "可能是油泵或点火开关不听使唤。",
                              "引擎依然无法发动，一定有原因。", "尚无法发动引擎。"),
                    Black);
    } else {
        ReachRowOutcome(row, r);
    }
}

// A found tracker is told where it sits, on a two-wheeler or in a car.
void CheckForTracker(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    if (!Car(s).GpsTracker) {
        ReachRowOutcome(row, r);
        return;
    }
    r.Outcome = OutcomeTrackerFound;
    // The kind of vehicle changes the hiding place in the text and nothing else; the outcome was
    // settled above.
    if (IsTwoWheelerTarget(s))
        r.SetResult(RandomOf4("底盘上固定着一个GPS跟踪仪。", "座垫下面藏着一个GPS跟踪仪。",
                              "车灯后面塞着一个GPS跟踪仪。", "油箱下方绑着一个GPS跟踪仪。"),
                    Black);
    else
        r.SetResult(RandomOf7("在座椅下发现了跟踪仪。", "后备箱的衬板后面藏着一个跟踪仪。",
                              "仪表板下面粘着一个跟踪仪。", "后保险杠里装着一个跟踪仪。", "车顶内衬里藏着一个跟踪仪。",
                              "备胎旁边放着一个跟踪仪。", "手套箱后面找到了一个跟踪仪。"),
                    Black);
}

// clang-format off
const GStepRow ParkedCarSteps[] = {
    {StepApproachParkedCar, 0, {"走向车辆", "接近车辆"}, OutcomeAtParkedCar, {}, Black, nullptr},
    {StepSendGrabbedCode, 0, {"发送解锁密码"}, OutcomeCodeAccepted, {"密码有效！", "密码已通过认证！"}, Green, nullptr},
    {StepOpenWithSpecialTool, 10, {"打开车门"}, OutcomeDoorOpenedWithTool, {"耶，车门开了。", "车门开了。"}, Green,
     nullptr},
    {StepOpenCarDoor, 0, {}, OutcomeDoorOpened, {}, Green, OpenDoor},
    {StepBreakCarWindow, 25, {"打破车窗", "砸碎车窗"}, OutcomeWindowBroken, {}, Green, BreakWindow},
    {StepCheckCarAlarm, 0, {}, OutcomeCarAlarmSounds, {"突然间警铃大作！", "警报器忽然响了！"}, Maroon, CheckAlarm},
    {StepSilenceCarAlarm, 15, {"关闭警铃", "打开车盖，关闭警报器"}, OutcomeCarAlarmSilenced,
     {"警报器已经失效。", "连接警报器的电线被割断了。", "连接蜂鸣器的电线被割断了。"}, Green, nullptr},
    {StepCheckSteelLocks, 0, {}, OutcomeSteelLockFound, {}, Black, CheckSteelLocks},
    {StepBreakSteelLock, 10, {}, OutcomeSteelLockBroken,
     {"终于解决了钢锁。", "钢锁已顺利取下。", "钢锁被打开了。", "钢锁被移走了。"}, Green, RemoveSteelLock},
    {StepPickSteelLock, 10, {}, OutcomeSteelLockPicked,
     {"终于解决了钢锁。", "钢锁已顺利取下。", "钢锁被打开了。", "钢锁被移走了。"}, Green, RemoveSteelLock},
    {StepCheckBikeLock, 0, {}, OutcomeBikeLockFound,
     {"一把U形锁将摩托锁在了灯柱之上，得想想办法。", "一根粗铁链把车拴在了路边的栏杆上。",
      "车轮被一把链条锁锁在了长椅腿上。", "一把U形锁穿过前轮，把车固定在了铁栅栏上。",
      "后轮上缠着一根铁链，另一头锁在了路灯杆上。"}, Black, CheckBikeLock},
    {StepCutBikeLock, 10, {"解开链条锁"}, OutcomeBikeLockCut,
     {"链条锁被打开了。", "链条锁被移走了。", "终于解决了链条锁。", "链条锁已解下。"}, Green, RemoveBikeLock},
    {StepPickBikeLock, 10, {"解开链条锁"}, OutcomeBikeLockPicked,
     {"链条锁被打开了。", "链条锁被移走了。", "终于解决了链条锁。", "链条锁已解下。"}, Green, RemoveBikeLock},
    {StepBreakIgnitionGuard, 10, {"解除点火开关保护系统"}, OutcomeIgnitionGuardBroken,
     {"点火开关开始工作！", "点火开关保护系统已经解除。"}, Green, BreakIgnitionGuard},
    {StepRemoveDashboard, 10, {"清理汽缸周围的排线"}, OutcomeWiringCleared,
     {"现在可以畅通无阻了。", "保护线路的套管已被剥开。"}, Green, RemoveDashboard},
    {StepSplitDashboard, 25, {"切开仪表板"}, OutcomeDashboardSplit,
     {"仪表板上出现了一道裂口。", "在点火开关旁劈开了一道口子。"}, Green, SplitDashboard},
    {StepStartIgnition, 0, {}, OutcomeIgnitionOn, {}, Black, StartIgnition},
    {StepStartEngine, 0, {}, OutcomeEngineRunning, {"引擎运转良好。", "引擎已经发动。"}, Green, StartEngine},
    {StepBypassImmobiliser, 10, {"着手破解引擎防盗锁止系统"}, OutcomeImmobiliserBypassed,
     {"在座椅下找到了防盗系统的开关，把它关掉了。", "仪表板后藏着防盗系统的开关，现在它失效了。",
      "油泵重新开始供油了。", "车辆锁定装置线路被短路后，锁定已经解除。", "防盗控制盒的电源被切断了。",
      "点火电路绕过了防盗锁止器，引擎可以发动了。"}, Green, nullptr},
    {StepDriveAway, 0, {}, OutcomeCarDrivenAway, {}, Black, nullptr},
    {StepCheckForTracker, 0,
     {"寻找GPS/GSM外置天线", "找出是否安装了GPS/GSM外置天线", "搜寻车主是否安装了GPS跟踪设施",
      "寻找车内是否安装了GPS防盗设施"},
     OutcomeNoTracker, {"似乎没有安装跟踪仪。", "没发现任何可疑设备。", "该车未安装GPS跟踪仪。",
      "大致翻了翻，没发现类似跟踪仪的设备。"}, Black, CheckForTracker},
    {StepSwitchOffTracker, 10, {"关闭GPS跟踪仪", "禁用GPS跟踪仪", "破坏GPS跟踪仪"}, OutcomeTrackerSwitchedOff,
     {"GPS跟踪仪已关闭。", "GPS跟踪仪已关闭。", "GPS信号传送单元已设为禁止工作。", "GPS跟踪仪已完全破坏。"}, Green,
     nullptr},
};
// clang-format on

} // namespace

// The target is checked before the table is searched, so a scene without a car throws even for a
// step code that is not in the table.
bool ResolveParkedCarStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    // Every step of this family works on the target car; a scene without one is an error in the script.
    if (s.TargetCar == nullptr) throw std::logic_error("no target car");
    return PlayStepRow(ParkedCarSteps, s, group, stepCode, r);
}

// Tells a step's alarm without playing it and without looking at a car. Breaking the window gives
// its row's 25; the door's row holds 0, so it gives 10, the forced amount, even where the actual
// door might just open.
int32_t GetCarTheftStepAlarm(uint32_t stepCode) {
    for (const GStepRow& row : ParkedCarSteps) {
        if (row.Step != stepCode) continue;
        if (row.Increment != 0) return row.Increment;
        // These two steps set their amount in the handler instead of the row. A handler that
        // starts to set Increment itself must be added here too, or this answer will differ from
        // what the step does.
        return stepCode == StepOpenCarDoor || stepCode == StepStartIgnition ? ForcedAlarm : 0;
    }
    // An unknown code gives 0, the same answer as a quiet step, so callers can't tell the two
    // apart.
    return 0;
}
