// The bank robbery step by step: in through the door, the staff threatened by a note or a gun, the alarm
// they may raise and its silencing, then a counter, the vault and its safe-deposit boxes opened one by one.
// The steps only open them; the money is carried off by the loot turn action, which offers the next one.
#include "rules/Utilities.h"
#include "scenes/engine/StepScripts.h"
#include "world/Objects.h"

namespace {

const uint32_t Black = NarrBlack;
const uint32_t Green = NarrGreen;
const uint32_t Maroon = NarrMaroon;

const double NoteAlarmChance = 0.9;
const double WeaponAlarmChance = 0.45;

// A threat: the staff raise the alarm (never once they gave in) and the turn costs 25; false when they
// do as told.
bool StaffRaiseAlarm(GActionState& s, GStepRecord& r, double chance, uint32_t alarm) {
    if (s.VictimSubmitted || !Chance(chance)) return false;
    r.Increment = 25;
    r.Outcome = alarm;
    r.SetResult(RandomOf3("你听到了警报声！", "柜员拉响了警报！", "有人拉响了警报！"), Maroon);
    return true;
}

void HandNote(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    if (!StaffRaiseAlarm(s, r, NoteAlarmChance, OutcomeBankAlarmOnNote)) ReachRowOutcome(row, r);
}

// The phrase names the gun drawn.
void ShowGun(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    if (s.StepTool != nullptr) {
        const AnsiString weapon = s.StepTool->GetName();
        r.ActionText = RandomOf4("迅速拔出" + weapon + "后喊道：“打劫了打劫了！ 所有人趴下，否则等着挨枪子儿！”",
                                 "利落地拔出" + weapon + "后喊道：“现在打劫，所有人趴到地上！”",
                                 "突然抽出" + weapon + "喊道：“持枪打劫！ 把钱给我，不然就开枪！”",
                                 "猛然抽出" + weapon + "喊道：“打劫！”");
    }
    if (!StaffRaiseAlarm(s, r, WeaponAlarmChance, OutcomeBankAlarmAtGun)) ReachRowOutcome(row, r);
}

// clang-format off
const GStepRow BankSteps[] = {
    {StepEnterBank, 10, {"走进", "进入银行", "靠近柜台"}, OutcomeInsideBank, {}, Black, nullptr},
    {StepHandTellerNote, 10, {"将写有现金数目的纸条交给柜员", "将写有索款数目的纸条交给柜员"},
     OutcomeTellerObeysNote, {"柜员屈从了。", "柜员服从了你的命令。", "柜员按你说的做了。"}, Green, HandNote},
    {StepShowBankGun, 15, {}, OutcomeBankObeysGun, {"你没有遇到抵抗。", "所有人都面朝地板。", "所有人都趴在了地上。"},
     Green, ShowGun},
    {StepSilenceBankAlarm, 10, {"命令道：“把警报关掉！”", "命令职员关闭警报"}, OutcomeBankAlarmSilenced,
     {"警铃已关闭。", "警报器已关闭。"}, Green, nullptr},
    {StepEmptyCounter, 10, {"命令柜员打开放钱的抽屉", "命令柜员打开钱柜"}, OutcomeCounterOpen, {}, Black, nullptr},
    {StepOpenVault, 10, {"命令行长打开金库", "吩咐经理开启金库大门"}, OutcomeInsideVault,
     {"你终于进去了。", "你进入了金库。"}, Green, nullptr},
    {StepOpenDepositBox, 10, {"吩咐职员开启银行保管箱", "吩咐职员打开银行保管箱", "命令职员打开银行保管箱"},
     OutcomeDepositBoxOpen, {"锁已打开。", "箱子开了。"}, Green, nullptr},
};
// clang-format on

} // namespace

bool ResolveBankStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    return PlayStepRow(BankSteps, s, group, stepCode, r);
}
