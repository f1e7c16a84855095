// The carjacking step by step: the walk up to the occupied car, the driver ordered out at gunpoint or by
// word, the car alarm the driver may set off, the driver pulled out by force, and the drive away. The driver
// is the scene's victim; the engine's persuasion decides first whether the driver listens at all.
#include "rules/Utilities.h"
#include "scenes/engine/StepScripts.h"
#include "world/Objects.h"

namespace {

const uint32_t Green = NarrGreen;
const uint32_t Maroon = NarrMaroon;

const double WeaponAlarmChance = 0.16;
const double OrderAlarmChance = 0.33;

bool IsMale(const GPerson* person) { return person->Template.Male != 0; }

// The actor as the object of a sentence; the crew as a whole when nobody in particular acts.
AnsiString ActorObject(const GActionState& s) {
    return s.StepActor != nullptr ? s.StepActor->GetWord(WordObject) : "你";
}

// The driver does as told and gets out: the seven ways it is told. The lines that follow straight on from the
// order leave the driver unnamed; the others name who gets out.
AnsiString ObeysGun(const GActionState& s) {
    const AnsiString who = s.Victim->GetWord(WordSubject);
    return RandomOf7(who + "表现得非常顺从。", "像听话的羔羊一般，乖乖听从" + ActorObject(s) + "的指令。",
                     who + "举起双手，一声不吭地下了车。", who + "脸色煞白，哆哆嗦嗦地爬出了车门。",
                     who + "连连点头，乖乖交出了车钥匙。", who + "不敢轻举妄动，老老实实地下了车。",
                     who + "盯着枪口，慢慢地离开了驾驶座。");
}

AnsiString ObeysOrder(const GActionState& s) {
    const AnsiString who = s.Victim->GetWord(WordSubject);
    return RandomOf7("乖乖服从了命令。", "没敢多问，就从车上下来了。", who + "犹豫了一下，还是下了车。",
                     who + "把钥匙留在车上，悄悄地走开了。", who + "嘟囔了几句，不情愿地离开了驾驶座。",
                     who + "吓得一句话也说不出来，赶紧下了车。", who + "二话没说，推开车门走了出去。");
}

// Shown a gun: the driver may hit the car alarm, or gives in. Nothing happens without a driver or a gun.
void ShowGun(GActionState& s, GGroup*, const GStepRow&, GStepRecord& r) {
    const GPerson* driver = s.Victim;
    if (driver == nullptr || s.StepTool == nullptr) return;
    r.Increment = 15;
    const AnsiString weapon = s.StepTool->GetName();
    if (IsMale(driver))
        r.ActionText = RandomOf4("突然抽出" + weapon + "，请他离开自己的车", "猛然抽出" + weapon + "，枪口指向他的脑门",
                                 "喊道：“马上下车，快！” 并拔出了" + weapon,
                                 "喊道：“给我从车上下来！” 与此同时，他的脑袋上方多了一把" + weapon);
    else
        r.ActionText = RandomOf4("将" + weapon + "指着她的脑袋，命令她立即下车",
                                 "利落地拔出" + weapon + "后， 彬彬有礼的对她说：“女士，您能不能从车上下来？”",
                                 "亮出外衣下的" + weapon + "：“看见枪没，赶快给我下来！”",
                                 "亮出腰间的" + weapon + "后说道： “女士，请你把车钥匙给我，然后下车！”");
    if (!s.VictimSubmitted && Chance(WeaponAlarmChance)) {
        r.Increment = 25;
        r.Outcome = OutcomeDriverAlarmAtGun;
        const AnsiString who = driver->GetWord(WordSubject);
        r.SetResult(RandomOf4(who + "开启了车内警报器。", who + "鸣响了警报器。", who + "按下了紧急按钮。",
                              who + "按下按钮，开启了" + driver->GetWord(WordPossessive) + "的遥控。"),
                    Maroon);
    } else {
        r.Outcome = OutcomeDriverObeysGun;
        r.SetResult(ObeysGun(s), Green);
    }
}

// Told to get out: a driver who is not afraid sounds the alarm.
void OrderOut(GActionState& s, GGroup*, const GStepRow&, GStepRecord& r) {
    const GPerson* driver = s.Victim;
    if (driver == nullptr) return;
    r.Increment = 10;
    if (IsMale(driver))
        r.ActionText = RandomOf4("礼貌地请他下车", "建议他立即离开", "的高声叫喊：“马上下车！”", "的喊声:“给我下车！”");
    else
        r.ActionText = RandomOf3("请她下车", "彬彬有礼的对她说： “女士，您能不能从车上下来？”",
                                 "对她说：“女士，请你把车钥匙给我，然后下车！”");
    if (!s.VictimSubmitted && Chance(OrderAlarmChance)) {
        r.Increment = 25;
        r.Outcome = OutcomeDriverAlarmOnOrder;
        const AnsiString who = driver->GetWord(WordSubject);
        r.SetResult(
            RandomOf3(who + "毫无惧色，并立即按响了警铃。", who + "不仅无视你的要求，还鸣响了车内的报警器。",
                      who + "摁下按钮，拉响了" + driver->GetWord(WordPossessive) + "上的报警系统，发出刺耳的鸣笛声。"),
            Maroon);
    } else {
        r.Outcome = OutcomeDriverObeysOrder;
        r.SetResult(ObeysOrder(s), Green);
    }
}

// Pulled out by force: the fight starts whether or not anybody sits in the car.
void PullOut(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    r.Outcome = row.Outcome;
    const GPerson* driver = s.Victim;
    if (driver == nullptr) return;
    r.ActionText = IsMale(driver) ? RandomOf2("将他踢出", "将他拽出") : RandomOf2("将她拉出", "将她拽出");
    r.SetResult(driver->GetWord(WordSubject) + RandomOf2("出来了。", "屈从了。"), Green);
}

void TakeRemote(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    const GPerson* driver = s.Victim;
    if (driver != nullptr)
        r.ActionText = IsMale(driver)
                           ? RandomOf2("从男子手中拿走了遥控钥匙，把他踢出了", "从男子手中夺走了遥控钥匙，把他拽出了")
                           : RandomOf2("从女子手中拿走了遥控钥匙，把她拉出了", "从女子手中夺走了遥控钥匙，把她拽出了");
    ReachRowOutcome(row, r);
}

// clang-format off
const GStepRow CarjackSteps[] = {
    {StepApproachOccupiedCar, 0, {"走向车辆", "接近车辆"}, OutcomeAtOccupiedCar, {}, Green, nullptr},
    {StepShowDriverGun, 0, {}, NoOutcome, {}, Green, ShowGun},
    {StepOrderDriverOut, 0, {}, NoOutcome, {}, Green, OrderOut},
    {StepPullDriverOut, 25, {}, OutcomeDriverPulledOut, {}, Green, PullOut},
    {StepSilenceDriversAlarm, 10, {}, OutcomeDriversAlarmSilenced, {"警报器已关闭。"}, Green, TakeRemote},
    {StepDriveHijackedCar, 10, {"跃入", "跳入", "进入"}, OutcomeCarHijacked, {}, Green, nullptr},
};
// clang-format on

} // namespace

bool ResolveCarjackStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    return PlayStepRow(CarjackSteps, s, group, stepCode, r);
}
