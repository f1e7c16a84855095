// What a crime step's outcome changes in the scene, and the crime scripts' transitions: the next steps the
// three choice lines offer after each outcome.
#include <cstring>
#include <string_view>

#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/StepScripts.h"
#include "scenes/engine/Steps.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Objects.h"

namespace {

// Passed to AwardOutcome when a car is driven off, hijacked or lifted onto the tow truck. A tow
// gets it at the lift, which is why CarTaken returns early for tows instead of awarding it again.
const int32_t CarDonePoints = 10;
// Compared with VictimWarnings in Holds: at 2 warnings the driver can still be ordered out or
// shown a gun, at 3 the only line offered is pulling the driver out.
const int32_t WarningsBeforeForce = 3;

// What a transition row asks of the scene before it applies.
enum class When {
    // Each value needs its own case in Holds. One without a case falls through to false there, so
    // the rows that use it would silently never be offered.
    Always,
    TwoWheeler,
    DoorOrWindowOpen,
    CodeGrabbed,
    NotPolice,
    KeyInIgnition,
    WiresSleeved,
    AlarmBelow100,
    HouseDoorOpen,
    GlassByLock,
    CiviliansWarnedOut,  // civilians on the scene, victim not submitted, warned three times or more
    CiviliansToPersuade, // civilians on the scene, victim not submitted
    DriverPresent        // the carjacked car's driver is still on the scene
};

// Lines a row leaves out are zero-filled, giving step 0 and a null label. OfferNextChoices skips
// them by comparing with NoStep, so that constant has to stay 0.
struct Offer {
    uint32_t Step;
    const char* Label; // "" runs the step at once in the same turn
};

// The two longest kinds of row, after the locks and after the ignition guard, fill all six slots.
// A seventh outcome in a row will not compile until this is raised.
const int MaxTransitionOutcomes = 6;

// The outcomes of a row, when the condition holds, offer up to three lines; for each outcome the first row
// that lists it and whose condition holds wins, and an outcome no row takes leaves the lines empty.
struct Transition {
    uint32_t Outcomes[MaxTransitionOutcomes]; // the unused slots NoOutcome
    // Since the first match wins, a row with a narrow condition must stand above the Always row
    // for the same outcomes. Were the Always row for OutcomeAtParkedCar moved to the top, an open
    // door or a grabbed code would never change the offer.
    When Condition;
    Offer Lines[ChoiceCount];
};

// clang-format off
const Transition Transitions[] = {
    {{OutcomeAtParkedCar, OutcomeGlassHeld}, When::TwoWheeler,
        {{StepCheckBikeLock, ""}}},
    {{OutcomeAtParkedCar, OutcomeGlassHeld}, When::DoorOrWindowOpen,
        {{StepOpenCarDoor, "打开车门"}}},
    {{OutcomeAtParkedCar, OutcomeGlassHeld}, When::CodeGrabbed,
        {{StepSendGrabbedCode, "发送密码讯号"}}},
    {{OutcomeAtParkedCar, OutcomeGlassHeld}, When::Always,
        {{StepOpenCarDoor, "撬开车门"}, {StepOpenWithSpecialTool, "使用特殊开门工具"}, {StepBreakCarWindow, "砸碎车窗"}}},
    {{OutcomeCodeAccepted}, When::Always,
        {{StepOpenCarDoor, "稳妥地打开车门"}}},
    {{OutcomeDoorOpenedWithTool, OutcomeDoorOpened, OutcomeWindowBroken}, When::NotPolice,
        {{StepCheckCarAlarm, ""}}},
    {{OutcomeCarAlarmSounds}, When::Always,
        {{StepSilenceCarAlarm, "关掉警报器"}}},
    {{OutcomeNoCarAlarm, OutcomeCarAlarmSilenced}, When::Always,
        {{StepCheckSteelLocks, ""}}},
    {{OutcomeSteelLockFound}, When::Always,
        {{StepPickSteelLock, "撬锁"}, {StepBreakSteelLock, "破坏钢锁"}}},
    {{OutcomeNoSteelLock, OutcomeSteelLockBroken, OutcomeSteelLockPicked, OutcomeNoBikeLock, OutcomeBikeLockPicked,
      OutcomeBikeLockCut}, When::KeyInIgnition,
        {{StepStartIgnition, "发动引擎"}}},
    {{OutcomeNoSteelLock, OutcomeSteelLockBroken, OutcomeSteelLockPicked, OutcomeNoBikeLock, OutcomeBikeLockPicked,
      OutcomeBikeLockCut}, When::Always,
        {{StepBreakIgnitionGuard, "破坏点火开关保护系统"}, {StepStartIgnition, "短接点火开关"}}},
    {{OutcomeBikeLockFound}, When::Always,
        {{StepPickBikeLock, "撬锁"}, {StepCutBikeLock, "切断锁闩"}}},
    {{OutcomeIgnitionGuardBroken, OutcomeIgnitionOn}, When::Always,
        {{StepStartEngine, ""}}},
    {{OutcomeIgnitionGuardHolds, OutcomeWiringCleared, OutcomeWiringTooHard, OutcomeDashboardSplit,
      OutcomeDashboardHolds, OutcomeWiresSleeved}, When::WiresSleeved,
        {{StepBreakIgnitionGuard, "破坏点火开关保护系统"}, {StepSplitDashboard, "劈开仪表板"}, {StepRemoveDashboard, "仔细移开仪表板"}}},
    {{OutcomeIgnitionGuardHolds, OutcomeWiringCleared, OutcomeWiringTooHard, OutcomeDashboardSplit,
      OutcomeDashboardHolds, OutcomeWiresSleeved}, When::Always,
        {{StepBreakIgnitionGuard, "破坏点火开关保护系统"}, {StepStartIgnition, "短接点火开关"}}},
    {{OutcomeImmobiliserFound}, When::Always,
        {{StepBypassImmobiliser, "绕过引擎防盗锁止系统"}}},
    {{OutcomeEngineRunning, OutcomeImmobiliserBypassed, OutcomeCarLifted}, When::Always,
        {{StepCheckForTracker, "检查车内是否安装了GPS跟踪仪"}, {StepDriveAway, "驾车离开"}}},
    {{OutcomeVictimFound}, When::Always,
        {{StepApproachVictim, "接近目标"}, {StepLookForVictim, "寻找下一目标"}}},
    {{OutcomeCloseToVictim}, When::AlarmBelow100,
        {{StepPickPocket, "下手行窃"}}},
    {{OutcomeWaitingAtCar}, When::Always,
        {{StepWaitForOwner, "等待车主出现"}}},
    {{OutcomeOwnerTurnsUp}, When::Always,
        {{StepReadyGrabber, "准备截码"}}},
    {{OutcomeOwnerStaysAway}, When::Always,
        {{StepApproachParkedCar, "径直偷走车辆"}}},
    {{OutcomeOwnerReachesForRemote}, When::Always,
        {{StepRecordCode, "录制密码讯息"}}},
    {{OutcomeNoRemoteKey}, When::Always,
        {{StepWaitForCar, "径直偷走车辆"}}},
    {{OutcomeCodeRecorded}, When::Always,
        {{StepWaitForCar, "等待车辆出现"}}},
    {{OutcomeCarBack}, When::Always,
        {{StepApproachParkedCar, "动手偷车"}}},
    {{OutcomeHouseSeemsEmpty}, When::Always,
        {{StepApproachHouse, "趋近目标"}}},
    {{OutcomeAtFrontDoor}, When::HouseDoorOpen,
        {{StepOpenHouseDoor, "打开房门"}}},
    {{OutcomeAtFrontDoor}, When::Always,
        {{StepOpenHouseDoor, "撬开门锁"}, {StepCutGlass, "割开玻璃"}, {StepBreakGlass, "打碎门窗"}}},
    {{OutcomeHouseDoorOpened}, When::Always,
        {{StepEnterHouse, "入室"}}},
    {{OutcomeGlassCut, OutcomeGlassBroken}, When::GlassByLock,
        {{StepEnterHouse, "伸手入窗开锁"}}},
    {{OutcomeGlassCut, OutcomeGlassBroken}, When::Always,
        {{StepEnterHouse, "从窗口爬入"}}},
    {{OutcomeInsideHouse}, When::Always,
        {{StepCheckHouseAlarm, ""}}},
    {{OutcomeAtOccupiedCar, OutcomeDriversAlarmSilenced}, When::CiviliansWarnedOut,
        {{StepPullDriverOut, "用力拉拽"}}},
    {{OutcomeAtOccupiedCar, OutcomeDriversAlarmSilenced}, When::CiviliansToPersuade,
        {{StepOrderDriverOut, "令其出门"}, {StepShowDriverGun, "亮出枪械"}}},
    {{OutcomeAtOccupiedCar, OutcomeDriversAlarmSilenced}, When::DriverPresent,
        {{StepDriveHijackedCar, "驾车离开"}}},
    {{OutcomeDriverAlarmAtGun, OutcomeDriverAlarmOnOrder}, When::CiviliansToPersuade,
        {{StepSilenceDriversAlarm, "关掉警报器"}}},
    {{OutcomeDriverAlarmAtGun, OutcomeDriverAlarmOnOrder}, When::DriverPresent,
        {{StepDriveHijackedCar, "驾车离开"}}},
    {{OutcomeDriverObeysGun, OutcomeDriverObeysOrder, OutcomeDriverPulledOut}, When::DriverPresent,
        {{StepDriveHijackedCar, "驾车离开"}}},
    {{OutcomeInsideBank}, When::CiviliansToPersuade,
        {{StepHandTellerNote, "将打劫字样的纸条递给柜员"}, {StepShowBankGun, "亮出枪械"}}},
    {{OutcomeInsideBank}, When::Always,
        {{StepEmptyCounter, "将柜台一扫而空"}}},
    {{OutcomeTellerObeysNote, OutcomeBankObeysGun, OutcomeBankAlarmSilenced}, When::Always,
        {{StepEmptyCounter, "将柜台一扫而空"}}},
    {{OutcomeBankAlarmOnNote, OutcomeBankAlarmAtGun}, When::Always,
        {{StepSilenceBankAlarm, "关闭警铃"}}},
    {{OutcomeInsideVault}, When::Always,
        {{StepOpenDepositBox, "打开保管箱"}}},
    {{OutcomeInsideShop}, When::CiviliansToPersuade,
        {{StepAnnounceRobbery, "宣布打劫"}, {StepShowShopGun, "亮出枪械"}}},
    {{OutcomeInsideShop}, When::Always,
        {{StepOpenTill, "走向收银机"}}},
    {{OutcomeShopObeysThreat, OutcomeShopObeysGun, OutcomeShopAlarmSilenced}, When::Always,
        {{StepOpenTill, "走向收银机"}}},
    {{OutcomeShopAlarmOnThreat, OutcomeShopAlarmAtGun}, When::Always,
        {{StepSilenceShopAlarm, "关闭警铃"}}},
    {{OutcomeAtTowedCar}, When::Always,
        {{StepTestTowedCarAlarm, "检查是否安装了报警系统"}}},
    {{OutcomeNoTowedCarAlarm, OutcomeTowedCarAlarmSilenced}, When::Always,
        {{StepHookCar, "将车辆固定在拖钩上"}}},
    {{OutcomeTowedCarAlarmSounds}, When::Always,
        {{StepSilenceTowedCarAlarm, "关闭警报"}}},
    {{OutcomeCarHooked}, When::Always,
        {{StepLiftCar, "吊起车辆"}}},
    {{OutcomeTrackerFound}, When::Always,
        {{StepSwitchOffTracker, "关闭GPS跟踪仪"}, {StepDriveAway, "驾车离开"}}},
    {{OutcomeNoTracker}, When::Always,
        {{StepDriveAway, "驾车离开"}}},
};
// clang-format on

bool Lists(const Transition& row, uint32_t outcome) {
    // Unused slots hold NoOutcome, so they are passed over explicitly. Without that test, a call
    // with NoOutcome would match the first row that has a free slot.
    for (uint32_t listed : row.Outcomes) {
        if (listed != NoOutcome && listed == outcome) return true;
    }
    return false;
}

// Null when the action has no target car, as with a house or a bank; callers must test the result
// before reading a flag.
const GCarSecurity* TargetSecurity(const GActionState& s) {
    return s.TargetCar != nullptr ? &s.TargetCar->Security : nullptr;
}

// Reads the scene as it stands at the call and changes none of its fields. Conditions about the
// car or the house are false when that target is missing, so the search moves on to a later row,
// often the Always one.
bool Holds(const GActionState& s, When condition) {
    const GCarSecurity* car = TargetSecurity(s);
    // Shared by the two civilian conditions. Both fail once the victim has submitted, even if
    // civilians are still present, and the bank and shop rows then go straight to the counter or
    // the till.
    const bool civilians = CountCivilianGroups(s, false) >= 1 && !s.VictimSubmitted;
    switch (condition) {
    case When::Always: return true;
    case When::TwoWheeler: return IsTwoWheelerTarget(s);
    case When::DoorOrWindowOpen: return car != nullptr && (car->DoorOpen || car->WindowOpen);
    case When::CodeGrabbed: return car != nullptr && car->CodeGrabbed;
    case When::NotPolice: return !IsPoliceTarget(s);
    case When::KeyInIgnition: return car != nullptr && car->KeyInIgnition;
    case When::WiresSleeved: return car != nullptr && car->WiresSleeved;
    // OutcomeCloseToVictim has no fallback row, so once the alarm reaches FullAlarm the pickpocket
    // gets no choice line at all.
    case When::AlarmBelow100: return s.AlarmLevel < FullAlarm;
    case When::HouseDoorOpen: return s.TargetPlace != nullptr && s.TargetPlace->DoorOpen;
    case When::GlassByLock: return s.GlassByLock != 0;
    // Whenever this holds, CiviliansToPersuade holds too, so its row has to come first in the
    // table or force would never be offered.
    case When::CiviliansWarnedOut: return civilians && s.VictimWarnings >= WarningsBeforeForce;
    case When::CiviliansToPersuade: return civilians;
    // A carjacking without its driver (never there, or gone from the scene) is no carjacking: the car is
    // driven off only from a driver who got out, gave in or was dealt with.
    case When::DriverPresent: return s.Victim != nullptr;
    }
    return false;
}

AnsiString TargetName(const GActionState& s) { return s.TargetCar != nullptr ? s.TargetCar->GetName() : AnsiString(); }

// Tells the player what can be seen of the car on arrival. Sticker and warning light are described
// for parked, occupied and towed cars alike; the door, window and key only for a parked one.
void FirstLook(GActionState& s, uint32_t outcome) {
    GCarSecurity* car = s.TargetCar != nullptr ? &s.TargetCar->Security : nullptr;
    if (car == nullptr) return;
    // The text may fill its whole array without a closing zero, so strnlen limits the copy to the
    // field's size. The lead-in depends on CarAlarm: a sticker on the glass with an alarm, one on
    // the bumper without.
    if (car->StickerText[0] != 0) {
        AddNarrative(s,
                     AnsiString(car->CarAlarm ? "玻璃上的贴纸写着: " : "保险杠上贴着一张个性贴纸: ") +
                         AnsiString(car->StickerText, strnlen(car->StickerText, sizeof(car->StickerText))) + "\n",
                     NarrBlack);
    }
    if (car->AlarmLight) {
        AddNarrative(s,
                     RandomOf5("你看到里面有一盏闪着红光的小灯。\n", "在侧窗旁边有一顶闪灯。\n",
                               "你看到里面有一顶奇怪的红色小灯。\n", "在前车窗后面有一个警报指示器。\n",
                               "车内有一盏闪烁着红光的小灯。\n"),
                     NarrBlack);
    }
    // The hints below match later offers: an open door or window changes the first choices from
    // forcing the door to opening it, and a key in the ignition replaces breaking the guard with a
    // plain start.
    if (outcome != OutcomeAtParkedCar) return;
    if (car->DoorOpen) AddNarrative(s, RandomOf2("车门开了。\n", "驾驶座一侧的门微敞着。\n"), NarrGreen);
    if (car->WindowOpen)
        AddNarrative(s, RandomOf3("驾驶座一侧的车窗露出一条小缝。\n", "车窗没有关紧。\n", "侧窗未完全摇起。\n"),
                     NarrGreen);
    if (car->KeyInIgnition) AddNarrative(s, RandomOf2("车主忘记拔下车钥匙了！\n", "车钥匙还插在匙孔中！\n"), NarrGreen);
}

// Only switches flags on. Passing false for preferred leaves an earlier Preferred mark in place,
// and turnAction is used directly as the table index, so it must be a valid one.
void EnableTurnAction(GActionState& s, int32_t turnAction, bool preferred) {
    s.TurnActionTable[turnAction].Enabled = 1;
    if (preferred) s.TurnActionTable[turnAction].Preferred = 1;
}

// The end of every car theft: driving off, or switching off the tracker the crew found. A tow counted its
// car when the car was lifted, so here it only says so.
void CarTaken(GActionState& s, GGroup* crew) {
    const AnsiString name = TargetName(s);
    // OutcomeCarLifted has already counted the crime and awarded the points for a tow; going on
    // from here would do both a second time.
    if (s.ActionCode == ActTowAway) {
        AddNarrative(s,
                     RandomOf2("你的人已将" + name + "牢牢固定在牵引车尾部，开车走人吧。\n",
                               "你已经得到了" + name + "，赶快离开这儿!\n"),
                     NarrGreen);
        return;
    }
    AcquireTargetCar(s);
    CountCrime(s, crew, CrimeCarStolen);
    AwardOutcome(s, CarDonePoints);
    AddNarrative(s,
                 RandomOf4("一切就绪，就等你开动" + name + ".\n", "你的" + name + "已整装待发。\n",
                           "帅啊，你赚得了一辆" + name + "!\n", "干得漂亮，你偷得了一部" + name + "!\n"),
                 NarrGreen);
}

} // namespace

// Writes flags that Holds reads, so for one outcome it has to run before OfferNextChoices. After
// OutcomeDashboardSplit, for example, the reverse order would still see WiresSleeved set and offer
// to split the dashboard again.
void ApplyOutcome(GActionState& s, uint32_t outcomeCode) {
    GGroup* crew = s.CrewGroup;
    GCarSecurity* car = s.TargetCar != nullptr ? &s.TargetCar->Security : nullptr;
    switch (outcomeCode) {
    case OutcomeAtParkedCar:
    case OutcomeAtOccupiedCar:
    case OutcomeAtTowedCar: FirstLook(s, outcomeCode); break;
    case OutcomeDoorOpenedWithTool:
    case OutcomeDoorOpened:
    case OutcomeWindowBroken:
    case OutcomeBikeLockFound:
    case OutcomeNoBikeLock:
        // A police car opens up its database instead of the loot. The NotPolice condition also
        // ends the car script there: an opened door or broken window leaves its choice lines
        // empty.
        if (IsPoliceTarget(s))
            EnableTurnAction(s, TurnPoliceDatabase, true);
        else
            EnableTurnAction(s, TurnLoot, false);
        if (outcomeCode == OutcomeWindowBroken && s.TargetCar != nullptr)
            s.TargetCar->EvidenceSlots[EvidenceSideWindow].Changed = 0;
        break;
    case OutcomeWiringCleared:
    case OutcomeDashboardSplit:
        // With the sleeve gone, the next offer drops from three lines, two of them about the
        // dashboard, to breaking the guard or shorting the ignition.
        if (car != nullptr) car->WiresSleeved = 0;
        break;
    case OutcomeVictimFound:
    case OutcomeOwnerTurnsUp: SpawnVictim(s); break;
    case OutcomePocketPicked:
    case OutcomeHouseAlarmSounds:
    case OutcomeNoHouseAlarm:
    case OutcomeCounterOpen:
    case OutcomeDepositBoxOpen:
    // None of these outcomes has a row in the transition table, so the choice lines stay empty and
    // looting is marked as the preferred turn action. Both results of the house alarm check lead
    // here.
    case OutcomeTillOpen: EnableTurnAction(s, TurnLoot, true); break;
    case OutcomeCodeRecorded:
        if (car != nullptr) {
            // CodeGrabbed is what later makes OutcomeAtParkedCar offer sending the code rather
            // than forcing the door.
            car->CodeGrabbed = 1;
            car->CarAlarm = 0;
        }
        break;
    case OutcomeCarBack:
        // The sentence takes its subject from s.Victim, so it is written before the owner's group
        // is removed.
        if (s.Victim != nullptr)
            AddNarrative(s,
                         s.Victim->GetWord(WordSubject) +
                             RandomOf3("下了车。\n", "将车停放妥当后，离开了此地。\n", "停车后离开了。\n"),
                         NarrBlack);
        RemoveOwnerGroup(s);
        break;
    case OutcomeCarGone:
    case OutcomeOccupantsStay:
        // Both outcomes share the bad-luck line, but only a car that has gone takes its owner's
        // group with it; occupants who stay remain on the scene.
        if (outcomeCode == OutcomeCarGone) RemoveOwnerGroup(s);
        AddNarrative(s, RandomOf3("真倒霉，忙得一场空。\n", "这回真不走运。\n", "下次也许运气会更好些。\n"), NarrBlack);
        break;
    case OutcomeAtFrontDoor:
        if (s.TargetPlace != nullptr && s.TargetPlace->DoorOpen)
            AddNarrative(s, RandomOf3("门是敞开的。\n", "门没关严实。\n", "门开了一道微缝。\n"), NarrGreen);
        break;
    case OutcomeDriverAlarmAtGun:
    case OutcomeDriverPulledOut:
    case OutcomeTellerObeysNote:
    case OutcomeBankAlarmOnNote:
    case OutcomeBankObeysGun:
    case OutcomeBankAlarmAtGun:
    case OutcomeShopObeysThreat:
    case OutcomeShopAlarmOnThreat:
    case OutcomeShopObeysGun:
    case OutcomeShopAlarmAtGun: s.FightStarted = 1; break;
    // A hijacking does not pass through CarTaken, so it acquires the car, counts its own kind of
    // crime and awards the points here.
    case OutcomeCarHijacked: {
        AcquireTargetCar(s);
        CountCrime(s, crew, CrimeCarjacked);
        AwardOutcome(s, CarDonePoints);
        const AnsiString name = TargetName(s);
        AddNarrative(s, RandomOf2("你的人已准备发动" + name + ".\n", "现在" + name + "属于你了，见好就收吧！\n"),
                     NarrGreen);
        break;
    }
    case OutcomeCarLifted:
        // The car hangs on the tow truck: it is the gang's when the crew leaves, so the tow counts now.
        if (s.CrewCar != nullptr) s.CrewCar->ActionFlags[0] = 1;
        CountCrime(s, crew, CrimeCarTowed);
        AwardOutcome(s, CarDonePoints);
        break;
    case OutcomeCarDrivenAway:
    case OutcomeTrackerSwitchedOff:
        // Switching the tracker off also completes the theft. No transition row follows either
        // outcome, so the table does not lead from here to a second CarTaken.
        if (outcomeCode == OutcomeTrackerSwitchedOff && car != nullptr) car->GpsTracker = 0;
        CarTaken(s, crew);
        break;
    default: break;
    }

    // Now and then the owner of a parked or towed car comes back while nobody else is about.
    if ((s.ActionCode == ActStealParked || s.ActionCode == ActTowAway) && Chance(0.01) && s.TargetCar != nullptr &&
        !IsPoliceTarget(s) && !s.VictimHostile && !s.VictimSubmitted && CountLawGroups(s, true) == 0 &&
        CountCivilianGroups(s, true) == 0) {
        // Setting VictimHostile also closes the condition above, so the owner is not brought back
        // again while the flag stays set.
        s.VictimHostile = 1;
        SpawnVictim(s);
    }
}

// Replaces the choice lines with those of the first row that lists the outcome and whose condition
// holds. Inside a bank with civilians who have not submitted, that is the note and the gun;
// otherwise the next row offers the counter.
void OfferNextChoices(GActionState& s, uint32_t outcomeCode) {
    ClearChoices(s);
    for (const Transition& row : Transitions) {
        if (!Lists(row, outcomeCode) || !Holds(s, row.Condition)) continue;
        for (int32_t line = 0; line < ChoiceCount; ++line) {
            if (row.Lines[line].Step != NoStep) SetChoice(s, line + 1, row.Lines[line].Step, row.Lines[line].Label);
        }
        // Stopping at the first match matters: a later Always row for the same outcome would
        // overwrite the lines just set.
        break;
    }
    if (outcomeCode == OutcomeVictimFound) s.StepCode = StepApproachVictim;
}

// Collects the different texts under which a step can be offered, in table order. StepOpenCarDoor
// gives three, while StepCheckCarAlarm, which runs at once without a label, gives none. The
// pointers refer to string literals, so the caller must not free them.
std::vector<const char*> GetStepChoiceLabels(uint32_t stepCode) {
    std::vector<const char*> labels;
    for (const Transition& row : Transitions) {
        for (const Offer& line : row.Lines) {
            if (line.Step != stepCode || line.Label == nullptr || line.Label[0] == 0) continue;
            bool seen = false;
            // Compares the text rather than the pointers, because equal literals need not share an
            // address. StepDriveAway stands in three rows with the same words and is returned
            // once.
            for (const char* label : labels) seen = seen || std::string_view(label) == line.Label;
            if (!seen) labels.push_back(line.Label);
        }
    }
    return labels;
}
