// The shop robbery step by step: in through the door, the robbery announced with a bomb threat or a gun,
// the alarm the shopkeeper may raise and its silencing, then a till opened. The steps only open the tills;
// the money is carried off by the loot turn action, which offers the next till.
#include "rules/Utilities.h"
#include "scenes/engine/StepScripts.h"
#include "world/Objects.h"

namespace {

const uint32_t Black = NarrBlack;
const uint32_t Green = NarrGreen;
const uint32_t Maroon = NarrMaroon;

const double BombAlarmChance = 0.5;
const double WeaponAlarmChance = 0.25;

// The threat either brings the alarm (never once the shop gave in; the turn costs 25) or nobody resists,
// the row's outcome.
void Threat(GActionState& s, const GStepRow& row, GStepRecord& r, double chance, uint32_t alarm,
            const char* heardAlarm) {
    if (!s.VictimSubmitted && Chance(chance)) {
        r.Increment = 25;
        r.Outcome = alarm;
        r.SetResult(RandomOf3(heardAlarm, "店主拉响了警报！", "有人拉响了警报！"), Maroon);
        return;
    }
    ReachRowOutcome(row, r);
}

void BombThreat(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    Threat(s, row, r, BombAlarmChance, OutcomeShopAlarmOnThreat, "你听见了警报声！");
}

void GunThreat(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    Threat(s, row, r, WeaponAlarmChance, OutcomeShopAlarmAtGun, "你听到了警报声！");
}

// clang-format off
const GStepRow ShopSteps[] = {
    {StepEnterShop, 10, {"走进", "进入超市"}, OutcomeInsideShop, {}, Black, nullptr},
    {StepAnnounceRobbery, 10,
     {"并大声喊道：“所有人速速趴到地上！ 我的包里有炸弹，谁敢靠近就让谁一块儿上天！”",
      "后喊道：“打劫了打劫了！ 所有人全部趴下！”", "后喊道：“现在打劫，所有人趴到地上！”", "大喊：“打劫！”"},
     OutcomeShopObeysThreat, {"你没有遇到抵抗。", "所有人都面朝地板。", "所有人都趴在了地上。"}, Green, BombThreat},
    {StepShowShopGun, 15,
     {"迅速拔出武器后喊道：“打劫了打劫了！ 所有人趴下，否则等着挨枪子儿！”",
      "利落地拔出武器后喊道：“现在打劫，所有人趴到地上！”", "突然抽出枪支并喊道：“持枪打劫！ 把钱给我，不然就开枪！”",
      "猛然抽出枪支并喊道：“打劫！”"},
     OutcomeShopObeysGun, {"你没有遇到抵抗。", "所有人都面朝地板。", "所有人都趴在了地上。"}, Green, GunThreat},
    {StepSilenceShopAlarm, 10, {"命令道：“把警报关掉！”", "命令店员关闭警报"}, OutcomeShopAlarmSilenced,
     {"警铃已关闭。", "警报器已关闭。"}, Green, nullptr},
    {StepOpenTill, 10, {"吩咐店员打开收银机", "命令店员打开收银机", "命令店员打开钱柜"}, OutcomeTillOpen, {}, Black,
     nullptr},
};
// clang-format on

} // namespace

bool ResolveShopStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    return PlayStepRow(ShopSteps, s, group, stepCode, r);
}
