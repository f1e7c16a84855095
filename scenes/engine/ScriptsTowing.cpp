// Towing a car away step by step: walking up to the car, testing it for an alarm (and silencing one), hooking
// it to the tow truck and lifting it. The drive away is the car thefts' shared last steps.
#include <stdexcept>

#include "rules/Utilities.h"
#include "scenes/engine/StepScripts.h"
#include "world/Objects.h"

namespace {

// Every towing step is noisy work in the street; a car alarm going off is more.
const int32_t TowAlarm = 10;
const int32_t CarAlarmGoesOff = 25;

// Tests the car for an alarm by pushing it.
void PushCar(const GActionState& s, GStepRecord& r) {
    if (s.TargetCar == nullptr) throw std::logic_error("no target car");
    const AnsiString he = s.StepActor->GetWord(WordPronounSubject);
    const AnsiString him = s.StepActor->GetWord(WordPronounObject);
    if (s.TargetCar->Security.CarAlarm) {
        r.Increment = CarAlarmGoesOff;
        r.Outcome = OutcomeTowedCarAlarmSounds;
        r.SetResult(RandomOf3(he + "触发了警报器！", "刺耳的警报遽然拉响，就在" + him + "触及车身的那一刻！",
                              "当" + him + "伸手触及车身时，警报即刻响起！"),
                    NarrMaroon);
    } else {
        r.Outcome = OutcomeNoTowedCarAlarm;
        r.SetResult(RandomOf3(he + "推了推车，没什么异常。", he + "伸手推动了车身，一切如常。",
                              he + "用力晃了几下车身，什么也没发生。"),
                    NarrBlack);
    }
}

void TestForAlarm(GActionState& s, GGroup*, const GStepRow&, GStepRecord& r) {
    if (s.StepActor != nullptr) PushCar(s, r);
}

// clang-format off
const GStepRow TowingSteps[] = {
    {StepApproachTowedCar, TowAlarm, {"走向车辆", "接近车辆"}, OutcomeAtTowedCar, {}, NarrBlack, nullptr},
    {StepTestTowedCarAlarm, TowAlarm, {"检查拖动该车时是否会发出报警", "检查警报器", "检查是否安装了警报器"},
     NoOutcome, {}, NarrBlack, TestForAlarm},
    {StepSilenceTowedCarAlarm, TowAlarm, {"关闭警报器", "打开车盖，关闭警报器"}, OutcomeTowedCarAlarmSilenced,
     {"警报已解除。", "连接警报器的电线被剪断了。", "连接警笛喇叭的电线被剪断了。"}, NarrGreen, nullptr},
    {StepHookCar, TowAlarm, {"钩起前车轮", "吊起车辆的前轮", "悬起车辆的后轮"}, OutcomeCarHooked, {}, NarrBlack, nullptr},
    {StepLiftCar, TowAlarm, {"抬起车辆", "升起悬臂", "转动绞盘", "悬吊"}, OutcomeCarLifted, {}, NarrBlack, nullptr},
};
// clang-format on

} // namespace

bool ResolveTowingStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    return PlayStepRow(TowingSteps, s, group, stepCode, r);
}
