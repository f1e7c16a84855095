// Stealing a car through its remote key: waiting by the car for its owner, catching the moment the owner
// presses the remote, recording the code and waiting for the car to come back. The theft itself then goes
// on as a parked-car theft, with the grabbed code opening the door.
#include <stdexcept>

#include "rules/Utilities.h"
#include "scenes/engine/StepScripts.h"
#include "world/Objects.h"

namespace {

void WaitForOwner(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    if (s.OwnerStaysAway) {
        r.Outcome = OutcomeOwnerStaysAway;
        r.SetResult("一整天过去了，始终没见任何人靠近车辆。", NarrBlack);
    } else {
        ReachRowOutcome(row, r);
    }
}

// Whether there is a remote to catch is the target car's; a scene without one is an error, found before
// anything is done.
void ReadyGrabber(GActionState& s, GGroup*, const GStepRow&, GStepRecord& r) {
    if (s.TargetCar == nullptr) throw std::logic_error("no target car");
    r.ActionText = RandomOf2("准备", "准备好");
    if (s.TargetCar->Security.RemoteKey) {
        r.Outcome = OutcomeOwnerReachesForRemote;
        if (s.Victim != nullptr) {
            const AnsiString he = s.Victim->GetWord(WordPronounSubject);
            const AnsiString now = s.Victim->GetWord(WordProgress);
            r.SetResult(
                RandomOf3(he + "即将按下遥控按钮。", he + now + "拿出了遥控钥匙。", he + now + "就要使用遥控钥匙了。"),
                NarrBlack);
        }
    } else {
        r.Outcome = OutcomeNoRemoteKey;
        r.SetResult(RandomOf2("这辆车没装遥控对码设备。", "根本没配遥控钥匙。"), NarrBlack);
    }
}

void WaitForCar(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    if (s.CarStaysAway) {
        r.Outcome = OutcomeCarGone;
        r.SetResult("目标车辆已失去踪迹。", NarrBlack);
    } else {
        ReachRowOutcome(row, r);
    }
}

// clang-format off
const GStepRow KeyCodeSteps[] = {
    {StepApproachKeyCodeCar, 0, {"准备录制密码讯息"}, OutcomeWaitingAtCar, {}, NarrBlack, nullptr},
    {StepWaitForOwner, 0, {"等待车主出现", "等待车主出现"}, OutcomeOwnerTurnsUp, {}, NarrBlack, WaitForOwner},
    {StepReadyGrabber, 0, {}, NoOutcome, {}, NarrBlack, ReadyGrabber},
    {StepRecordCode, 0, {"正在录制遥控密码", "正在录制密码", "开始录制密码      "}, OutcomeCodeRecorded,
     {"顺利获取密码！", "密码录制成功！", "拿到遥控密码了！"}, NarrGreen, nullptr},
    {StepWaitForCar, 0, {"等待车辆再次出现", "等待车辆返回"}, OutcomeCarBack,
     {"车又回来了。", "车在老地方。", "目标车辆已回到停车场。"}, NarrBlack, WaitForCar},
};
// clang-format on

} // namespace

bool ResolveKeyCodeStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    return PlayStepRow(KeyCodeSteps, s, group, stepCode, r);
}
