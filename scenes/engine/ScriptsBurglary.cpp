// A house burglary step by step: watching the house until it seems empty, walking up to the front door, the
// way in (the open door, a picked lock, a cut or broken pane) and the house alarm on entering. What is
// inside is taken by the loot turn action.
#include <stdexcept>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/StepScripts.h"
#include "world/Objects.h"

namespace {

const int32_t PickAlarm = 10;
const int32_t CutAlarm = 10;
const int32_t BreakAlarm = 25;
const int32_t EnterAlarm = 10;
const int32_t HouseAlarm = 25;

const char TwentySpaces[] = "                    ";

const GMiscPlace& House(const GActionState& s) {
    if (s.TargetPlace == nullptr) throw std::logic_error("no target house");
    return *s.TargetPlace;
}

// The watch on the house: the occupants stay in all day, or after some hours the moment comes.
void Watch(GActionState& s, GStepRecord& r) {
    const AnsiString he = s.StepActor->GetWord(WordPronounSubject);
    if (s.OccupantsStay) {
        r.Outcome = OutcomeOccupantsStay;
        r.SetResult(RandomOf4("屋内灯光终夜彻亮，看来里面也有人一晚没睡。",
                              "24小时过去了，也没见屋内的居民有出门的迹象。" + he + "不能再傻等下去了。",
                              he + "几乎花了整整一天等屋内人离开，但房主始终守在屋内，不曾迈出半步。",
                              he + "花了一整天，未能发现丝毫破绽。防护措施太严密了。"),
                    NarrBlack);
        return;
    }
    r.Outcome = OutcomeHouseSeemsEmpty;
    const int32_t hours = Random(10) + 2;
    const AnsiString moment = RandomOf5("现在该你下手了。", "现在似乎屋内没人。", "是时候进去了。",
                                        "现在入室比较安全。", "似乎屋内的人都已就寝。");
    r.SetResult(he + "守候了" + IntToStr(hours) + "个小时，等待机会。" + moment, NarrBlack);
}

void WatchFor(GActionState& s, GGroup*, const GStepRow&, GStepRecord& r) {
    if (s.StepActor != nullptr) Watch(s, r);
}

// An open door just opens; a locked one is picked.
void OpenDoor(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    if (House(s).DoorOpen) {
        r.ActionText = "打开房门";
    } else {
        r.Increment = PickAlarm;
        r.ActionText = "撬动门锁";
        r.SetResult("门已打开。", NarrGreen);
    }
    r.Outcome = row.Outcome;
}

// The pane is the door's, by the lock, or a window's.
void CutGlass(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    if (s.GlassByLock)
        r.ActionText = RandomOf3("在玻璃上切割圆孔", "在门玻璃上割出一个圆孔", "在门玻璃上切割孔洞");
    else
        r.ActionText =
            RandomOf3("在窗格玻璃上切割孔洞", "在玻璃上割出一个圆孔", AnsiString("在窗上切割圆孔") + TwentySpaces);
    ReachRowOutcome(row, r);
}

void BreakGlass(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    if (s.GlassByLock)
        r.ActionText = RandomOf3("将紧贴正门的窗玻璃震碎", "敲击正门上的窗玻璃", "打碎门锁上方的玻璃");
    else
        r.ActionText =
            RandomOf4("敲击厨房外窗的玻璃", "敲击卧室外窗的玻璃", "敲击大厅外窗的玻璃", "将面前的窗玻璃震碎");
    r.Outcome = row.Outcome;
    if (s.StepActor != nullptr)
        r.SetResult(s.StepActor->GetWord(WordPronounSubject) + RandomOf2("用卵石打碎了玻璃。", "用石头击碎了玻璃。"),
                    NarrGreen);
}

void CheckAlarm(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    if (House(s).Alarm) {
        r.Increment = HouseAlarm;
        ReachRowOutcome(row, r);
    } else {
        r.Outcome = OutcomeNoHouseAlarm;
    }
}

// clang-format off
const GStepRow BurglarySteps[] = {
    {StepWatchHouse, 0, {"守候在房屋附近", "观察房屋的动静"}, NoOutcome, {}, NarrBlack, WatchFor},
    {StepApproachHouse, 0, {"走近房子", "慢慢接近"}, OutcomeAtFrontDoor, {"你已来到正门前。"}, NarrBlack, nullptr},
    {StepOpenHouseDoor, 0, {}, OutcomeHouseDoorOpened, {}, NarrGreen, OpenDoor},
    {StepCutGlass, CutAlarm, {}, OutcomeGlassCut, {"成功!"}, NarrGreen, CutGlass},
    {StepBreakGlass, BreakAlarm, {}, OutcomeGlassBroken, {}, NarrGreen, BreakGlass},
    {StepEnterHouse, EnterAlarm, {"进入房间"}, OutcomeInsideHouse, {}, NarrBlack, nullptr},
    {StepCheckHouseAlarm, 0, {}, OutcomeHouseAlarmSounds, {"警铃大作！", "警报器拉响了！"}, NarrMaroon, CheckAlarm},
};
// clang-format on

} // namespace

bool ResolveBurglaryStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    return PlayStepRow(BurglarySteps, s, group, stepCode, r);
}
