// The shop robbery step by step: in through the door, the robbery announced with a bomb threat or a gun,
// the alarm the shopkeeper may raise and its silencing, then a till opened. The steps only open the tills;
// the money is carried off by the loot turn action, which offers the next till.
#include "rules/Utilities.h"
#include "scenes/engine/StepScripts.h"
#include "world/Objects.h"

namespace {

const uint32_t Green = NarrGreen;
const uint32_t Maroon = NarrMaroon;

const double BombAlarmChance = 0.5;
const double WeaponAlarmChance = 0.25;

// The threat either brings the alarm (never once the shop gave in; the turn costs 25) or nobody resists.
void Threat(GActionState& s, GStepRecord& r, double chance, uint32_t alarm, uint32_t obeyed, const char* heardAlarm) {
    if (!s.VictimSubmitted && Chance(chance)) {
        r.Increment = 25;
        r.Outcome = alarm;
        r.SetResult(RandomOf3(heardAlarm, "店主拉响了警报！", "有人拉响了警报！"), Maroon);
        return;
    }
    r.Outcome = obeyed;
    r.SetResult(RandomOf3("你没有遇到抵抗。", "所有人都面朝地板。", "所有人都趴在了地上。"), Green);
}

} // namespace

bool ResolveShopStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    (void)group;
    switch (stepCode) {
    case StepEnterShop:
        r.Increment = 10;
        r.ActionText = RandomOf2("走进", "进入超市");
        r.Outcome = OutcomeInsideShop;
        break;
    case StepAnnounceRobbery:
        r.Increment = 10;
        r.ActionText = RandomOf4("并大声喊道：“所有人速速趴到地上！ 我的包里有炸弹，谁敢靠近就让谁一块儿上天！”",
                                 "后喊道：“打劫了打劫了！ 所有人全部趴下！”", "后喊道：“现在打劫，所有人趴到地上！”",
                                 "大喊：“打劫！”");
        Threat(s, r, BombAlarmChance, OutcomeShopAlarmOnThreat, OutcomeShopObeysThreat, "你听见了警报声！");
        break;
    case StepShowShopGun:
        r.Increment = 15;
        r.ActionText =
            RandomOf4("迅速拔出武器后喊道：“打劫了打劫了！ 所有人趴下，否则等着挨枪子儿！”",
                      "利落地拔出武器后喊道：“现在打劫，所有人趴到地上！”",
                      "突然抽出枪支并喊道：“持枪打劫！ 把钱给我，不然就开枪！”", "猛然抽出枪支并喊道：“打劫！”");
        Threat(s, r, WeaponAlarmChance, OutcomeShopAlarmAtGun, OutcomeShopObeysGun, "你听到了警报声！");
        break;
    case StepSilenceShopAlarm:
        r.Increment = 10;
        r.ActionText = RandomOf2("命令道：“把警报关掉！”", "命令店员关闭警报");
        r.Outcome = OutcomeShopAlarmSilenced;
        r.SetResult(RandomOf2("警铃已关闭。", "警报器已关闭。"), Green);
        break;
    case StepOpenTill:
        r.Increment = 10;
        r.ActionText = RandomOf3("吩咐店员打开收银机", "命令店员打开收银机", "命令店员打开钱柜");
        r.Outcome = OutcomeTillOpen;
        break;
    default: return false;
    }
    return true;
}
