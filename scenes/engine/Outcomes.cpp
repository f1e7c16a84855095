// What a crime step's outcome changes in the scene, and the crime scripts' transitions: the next steps the
// three choice lines offer after each outcome.
#include <cstring>

#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/StepScripts.h"
#include "scenes/engine/Steps.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Objects.h"

namespace {

const int32_t CrimeCarStolen = 1;
const int32_t CrimeCarjacked = 2;
const int32_t CrimeCarTowed = 3;
const int32_t CarDonePoints = 10;
const int32_t SideWindowSlot = 0;
const int32_t WarningsBeforeForce = 3;

// What a transition row asks of the scene before it applies.
enum class When {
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

struct Offer {
    uint32_t Step;
    const char* Label; // "" runs the step at once in the same turn
};

// Outcomes First to Last, when the condition holds, offer up to three lines; the first matching row wins,
// and an outcome no row takes leaves the lines empty.
struct Transition {
    uint32_t First;
    uint32_t Last;
    When Condition;
    Offer Lines[ChoiceCount];
};

// clang-format off
const Transition Transitions[] = {
    {2001, 2001, When::TwoWheeler,          {{1020, ""}}},
    {2006, 2006, When::TwoWheeler,          {{1020, ""}}},
    {2001, 2001, When::DoorOrWindowOpen,    {{1004, "打开车门"}}},
    {2006, 2006, When::DoorOrWindowOpen,    {{1004, "打开车门"}}},
    {2001, 2001, When::CodeGrabbed,         {{1002, "发送密码讯号"}}},
    {2006, 2006, When::CodeGrabbed,         {{1002, "发送密码讯号"}}},
    {2001, 2001, When::Always,              {{1004, "撬开车门"}, {1003, "使用特殊开门工具"}, {1005, "砸碎车窗"}}},
    {2006, 2006, When::Always,              {{1004, "撬开车门"}, {1003, "使用特殊开门工具"}, {1005, "砸碎车窗"}}},
    {2002, 2002, When::Always,              {{1004, "稳妥地打开车门"}}},
    {2003, 2005, When::NotPolice,           {{1010, ""}}},
    {2030, 2030, When::Always,              {{1011, "关掉警报器"}}},
    {2031, 2032, When::Always,              {{1012, ""}}},
    {2033, 2033, When::Always,              {{1014, "撬锁"}, {1013, "破坏钢锁"}}},
    {2034, 2036, When::KeyInIgnition,       {{1033, "发动引擎"}}},
    {2051, 2053, When::KeyInIgnition,       {{1033, "发动引擎"}}},
    {2034, 2036, When::Always,              {{1030, "破坏点火开关保护系统"}, {1033, "短接点火开关"}}},
    {2051, 2053, When::Always,              {{1030, "破坏点火开关保护系统"}, {1033, "短接点火开关"}}},
    {2050, 2050, When::Always,              {{1022, "撬锁"}, {1021, "切断锁闩"}}},
    {2060, 2060, When::Always,              {{1034, ""}}},
    {2066, 2066, When::Always,              {{1034, ""}}},
    {2061, 2065, When::WiresSleeved,        {{1030, "破坏点火开关保护系统"}, {1032, "劈开仪表板"}, {1031, "仔细移开仪表板"}}},
    {2067, 2067, When::WiresSleeved,        {{1030, "破坏点火开关保护系统"}, {1032, "劈开仪表板"}, {1031, "仔细移开仪表板"}}},
    {2061, 2065, When::Always,              {{1030, "破坏点火开关保护系统"}, {1033, "短接点火开关"}}},
    {2067, 2067, When::Always,              {{1030, "破坏点火开关保护系统"}, {1033, "短接点火开关"}}},
    {2068, 2068, When::Always,              {{1035, "绕过引擎防盗锁止系统"}}},
    {2069, 2070, When::Always,              {{1901, "检查车内是否安装了GPS跟踪仪"}, {1900, "驾车离开"}}},
    {2806, 2806, When::Always,              {{1901, "检查车内是否安装了GPS跟踪仪"}, {1900, "驾车离开"}}},
    {2101, 2101, When::Always,              {{1102, "接近目标"}, {1101, "寻找下一目标"}}},
    {2102, 2102, When::AlarmBelow100,       {{1103, "下手行窃"}}},
    {2201, 2201, When::Always,              {{1202, "等待车主出现"}}},
    {2202, 2202, When::Always,              {{1203, "准备截码"}}},
    {2203, 2203, When::Always,              {{1001, "径直偷走车辆"}}},
    {2204, 2204, When::Always,              {{1204, "录制密码讯息"}}},
    {2205, 2205, When::Always,              {{1205, "径直偷走车辆"}}},
    {2206, 2206, When::Always,              {{1205, "等待车辆出现"}}},
    {2208, 2208, When::Always,              {{1001, "动手偷车"}}},
    {2301, 2301, When::Always,              {{1302, "趋近目标"}}},
    {2303, 2303, When::HouseDoorOpen,       {{1303, "打开房门"}}},
    {2303, 2303, When::Always,              {{1303, "撬开门锁"}, {1304, "割开玻璃"}, {1305, "打碎门窗"}}},
    {2304, 2304, When::Always,              {{1306, "入室"}}},
    {2305, 2306, When::GlassByLock,         {{1306, "伸手入窗开锁"}}},
    {2305, 2306, When::Always,              {{1306, "从窗口爬入"}}},
    {2307, 2307, When::Always,              {{1307, ""}}},
    {2401, 2401, When::CiviliansWarnedOut,  {{1404, "用力拉拽"}}},
    {2409, 2409, When::CiviliansWarnedOut,  {{1404, "用力拉拽"}}},
    {2401, 2401, When::CiviliansToPersuade, {{1403, "令其出门"}, {1402, "亮出枪械"}}},
    {2409, 2409, When::CiviliansToPersuade, {{1403, "令其出门"}, {1402, "亮出枪械"}}},
    {2401, 2401, When::DriverPresent,       {{1406, "驾车离开"}}},
    {2409, 2409, When::DriverPresent,       {{1406, "驾车离开"}}},
    {2403, 2403, When::CiviliansToPersuade, {{1405, "关掉警报器"}}},
    {2407, 2407, When::CiviliansToPersuade, {{1405, "关掉警报器"}}},
    {2403, 2403, When::DriverPresent,       {{1406, "驾车离开"}}},
    {2407, 2407, When::DriverPresent,       {{1406, "驾车离开"}}},
    {2402, 2402, When::DriverPresent,       {{1406, "驾车离开"}}},
    {2406, 2406, When::DriverPresent,       {{1406, "驾车离开"}}},
    {2408, 2408, When::DriverPresent,       {{1406, "驾车离开"}}},
    {2601, 2601, When::CiviliansToPersuade, {{1602, "将打劫字样的纸条递给柜员"}, {1604, "亮出枪械"}}},
    {2601, 2601, When::Always,              {{1606, "将柜台一扫而空"}}},
    {2602, 2602, When::Always,              {{1606, "将柜台一扫而空"}}},
    {2606, 2606, When::Always,              {{1606, "将柜台一扫而空"}}},
    {2608, 2608, When::Always,              {{1606, "将柜台一扫而空"}}},
    {2603, 2603, When::Always,              {{1605, "关闭警铃"}}},
    {2607, 2607, When::Always,              {{1605, "关闭警铃"}}},
    {2611, 2611, When::Always,              {{1609, "打开保管箱"}}},
    {2701, 2701, When::CiviliansToPersuade, {{1702, "宣布打劫"}, {1703, "亮出枪械"}}},
    {2701, 2701, When::Always,              {{1705, "走向收银机"}}},
    {2702, 2702, When::Always,              {{1705, "走向收银机"}}},
    {2704, 2704, When::Always,              {{1705, "走向收银机"}}},
    {2706, 2706, When::Always,              {{1705, "走向收银机"}}},
    {2703, 2703, When::Always,              {{1704, "关闭警铃"}}},
    {2705, 2705, When::Always,              {{1704, "关闭警铃"}}},
    {2801, 2801, When::Always,              {{1802, "检查是否安装了报警系统"}}},
    {2802, 2802, When::Always,              {{1804, "将车辆固定在拖钩上"}}},
    {2804, 2804, When::Always,              {{1804, "将车辆固定在拖钩上"}}},
    {2803, 2803, When::Always,              {{1803, "关闭警报"}}},
    {2805, 2805, When::Always,              {{1805, "吊起车辆"}}},
    {2901, 2901, When::Always,              {{1902, "关闭GPS跟踪仪"}, {1900, "驾车离开"}}},
    {2902, 2902, When::Always,              {{1900, "驾车离开"}}},
};
// clang-format on

const GCarSecurity* TargetSecurity(const GActionState& s) {
    return s.TargetCar != nullptr ? &s.TargetCar->Security : nullptr;
}

bool Holds(const GActionState& s, When condition) {
    const GCarSecurity* car = TargetSecurity(s);
    const bool civilians = CountCivilianGroups(s, false) >= 1 && !s.VictimSubmitted;
    switch (condition) {
    case When::Always: return true;
    case When::TwoWheeler: return IsTwoWheelerTarget(s);
    case When::DoorOrWindowOpen: return car != nullptr && (car->DoorOpen || car->WindowOpen);
    case When::CodeGrabbed: return car != nullptr && car->CodeGrabbed;
    case When::NotPolice: return !IsPoliceTarget(s);
    case When::KeyInIgnition: return car != nullptr && car->KeyInIgnition;
    case When::WiresSleeved: return car != nullptr && car->WiresSleeved;
    case When::AlarmBelow100: return s.AlarmLevel < 100;
    case When::HouseDoorOpen: return s.TargetPlace != nullptr && s.TargetPlace->DoorOpen;
    case When::GlassByLock: return s.GlassByLock != 0;
    case When::CiviliansWarnedOut: return civilians && s.VictimWarnings >= WarningsBeforeForce;
    case When::CiviliansToPersuade: return civilians;
    // A carjacking without its driver (never there, or gone from the scene) is no carjacking: the car is
    // driven off only from a driver who got out, gave in or was dealt with.
    case When::DriverPresent: return s.Victim != nullptr;
    }
    return false;
}

AnsiString TargetName(const GActionState& s) { return s.TargetCar != nullptr ? s.TargetCar->GetName() : AnsiString(); }

void FirstLook(GActionState& s, uint32_t outcome) {
    GCarSecurity* car = s.TargetCar != nullptr ? &s.TargetCar->Security : nullptr;
    if (car == nullptr) return;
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
    if (outcome != 2001) return;
    if (car->DoorOpen) AddNarrative(s, RandomOf2("车门开了。\n", "驾驶座一侧的门微敞着。\n"), NarrGreen);
    if (car->WindowOpen)
        AddNarrative(s, RandomOf3("驾驶座一侧的车窗露出一条小缝。\n", "车窗没有关紧。\n", "侧窗未完全摇起。\n"),
                     NarrGreen);
    if (car->KeyInIgnition) AddNarrative(s, RandomOf2("车主忘记拔下车钥匙了！\n", "车钥匙还插在匙孔中！\n"), NarrGreen);
}

void EnableTurnAction(GActionState& s, int32_t turnAction, bool preferred) {
    s.TurnActionTable[turnAction].Enabled = 1;
    if (preferred) s.TurnActionTable[turnAction].Preferred = 1;
}

// The end of every car theft: driving off, or switching off the tracker the crew found. A tow counted its
// car when the car was lifted, so here it only says so.
void CarTaken(GActionState& s, GGroup* crew) {
    const AnsiString name = TargetName(s);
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

void ApplyOutcome(GActionState& s, uint32_t outcomeCode) {
    GGroup* crew = s.CrewGroup;
    GCarSecurity* car = s.TargetCar != nullptr ? &s.TargetCar->Security : nullptr;
    switch (outcomeCode) {
    case 2001:
    case 2401:
    case 2801: FirstLook(s, outcomeCode); break;
    case 2003:
    case 2004:
    case 2005:
    case 2050:
    case 2051:
        if (IsPoliceTarget(s))
            EnableTurnAction(s, TurnPoliceDatabase, true);
        else
            EnableTurnAction(s, TurnLoot, false);
        if (outcomeCode == 2005 && s.TargetCar != nullptr) s.TargetCar->EvidenceSlots[SideWindowSlot].Changed = 0;
        break;
    case 2062:
    case 2064:
        if (car != nullptr) car->WiresSleeved = 0;
        break;
    case 2101:
    case 2202: SpawnVictim(s); break;
    case 2103:
    case 2308:
    case 2309:
    case 2609:
    case 2612:
    case 2707: EnableTurnAction(s, TurnLoot, true); break;
    case 2206:
        if (car != nullptr) {
            car->CodeGrabbed = 1;
            car->CarAlarm = 0;
        }
        break;
    case 2208:
        if (s.Victim != nullptr)
            AddNarrative(
                s, s.Victim->GetWord(1) + RandomOf3("下了车。\n", "将车停放妥当后，离开了此地。\n", "停车后离开了。\n"),
                NarrBlack);
        RemoveOwnerGroup(s);
        break;
    case 2209:
    case 2302:
        if (outcomeCode == 2209) RemoveOwnerGroup(s);
        AddNarrative(s, RandomOf3("真倒霉，忙得一场空。\n", "这回真不走运。\n", "下次也许运气会更好些。\n"), NarrBlack);
        break;
    case 2303:
        if (s.TargetPlace != nullptr && s.TargetPlace->DoorOpen)
            AddNarrative(s, RandomOf3("门是敞开的。\n", "门没关严实。\n", "门开了一道微缝。\n"), NarrGreen);
        break;
    case 2403:
    case 2408:
    case 2602:
    case 2603:
    case 2606:
    case 2607:
    case 2702:
    case 2703:
    case 2704:
    case 2705: s.FightStarted = 1; break;
    case 2410: {
        AcquireTargetCar(s);
        CountCrime(s, crew, CrimeCarjacked);
        AwardOutcome(s, CarDonePoints);
        const AnsiString name = TargetName(s);
        AddNarrative(s, RandomOf2("你的人已准备发动" + name + ".\n", "现在" + name + "属于你了，见好就收吧！\n"),
                     NarrGreen);
        break;
    }
    case 2806:
        // The car hangs on the tow truck: it is the gang's when the crew leaves, so the tow counts now.
        if (s.CrewCar != nullptr) s.CrewCar->ActionFlags[0] = 1;
        CountCrime(s, crew, CrimeCarTowed);
        AwardOutcome(s, CarDonePoints);
        break;
    case 2900:
    case 2903:
        if (outcomeCode == 2903 && car != nullptr) car->GpsTracker = 0;
        CarTaken(s, crew);
        break;
    default: break;
    }

    // Now and then the owner of a parked or towed car comes back while nobody else is about.
    if ((s.ActionCode == ActStealParked || s.ActionCode == ActTowAway) && Chance(0.01) && s.TargetCar != nullptr &&
        !IsPoliceTarget(s) && !s.VictimHostile && !s.VictimSubmitted && CountLawGroups(s, true) == 0 &&
        CountCivilianGroups(s, true) == 0) {
        s.VictimHostile = 1;
        SpawnVictim(s);
    }
}

void OfferNextChoices(GActionState& s, uint32_t outcomeCode) {
    ClearChoices(s);
    for (const Transition& row : Transitions) {
        if (outcomeCode < row.First || outcomeCode > row.Last || !Holds(s, row.Condition)) continue;
        for (int32_t line = 0; line < ChoiceCount; ++line) {
            if (row.Lines[line].Step != 0) SetChoice(s, line + 1, row.Lines[line].Step, row.Lines[line].Label);
        }
        break;
    }
    if (outcomeCode == 2101) s.StepCode = 1102;
}
