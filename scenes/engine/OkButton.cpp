// The OK button: the stolen car's own tracker on the way out, the crew's moves into and out of its car, and
// the leader's check before a turn; the leaders' extra or lost moves; cars moved between the crew's panels.
#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Sounds.h"

namespace {

bool HasAble(const GGroup* group) { return group != nullptr && group->Derived.Able > 0; }

// The stolen car's tracker calls the police unless a fitted jammer blocks it; true when the screen may close.
bool TrackerEvent(GActionState& s) {
    GCar* car = s.TargetCar;
    // The event needs a stolen car with a built-in tracker and someone able in the crew, and a
    // race never triggers it. TrackerAlarmRaised limits it to one alarm, so the next OK on a
    // finished action closes the screen.
    if (car == nullptr || s.ActionCode == ActRace || AllCrewOut(s) || !HasAble(s.CrewGroup) ||
        car->Security.GpsTracker == 0 || s.TrackerAlarmRaised != 0 || !IsTargetTaken(s)) {
        return true;
    }
    const AnsiString name = car->GetName();
    GBagItem* jammer = car->FindItemByCategory(CatGpsJammer, true);
    // Stats[3] is the jammer's success rate in percent: 70 blocks the tracker with a chance of
    // 0.7. When it fails, the alarm below goes ahead with an extra line about the jammer.
    if (jammer != nullptr && Chance(jammer->Info.Stats[3] * 0.01)) {
        const AnsiString found = RandomOf4(
            "只用了几分钟时间，你的人就搜遍了" + name + "并发现了一台正在运转的GPS，立即就让它下岗了。",
            "虽然费了个把钟头，但经过缜密细致的搜查，你的人从" + name +
                "之内找到1个隐藏的GPS跟踪器，然后把它扔了出去。",
            "在一个小时之内，你的人发现有个隐蔽的GPS跟踪器安放在" + name + "里，很快把它砸烂了。",
            "由于时间相当充裕，在找了一遍又一遍之后，" + name + "里隐藏的GPS跟踪器被无情地揪出，随即英勇就义了。");
        const AnsiString works = RandomOf4("运转很正常。", "已开始工作。", "运作后,完全阻断了所有GPS信号。",
                                           "令得其他GPS设备全部工作失常。");
        AddNarrative(s, found + "这台" + jammer->GetName() + works + "\n", NarrGreen);
        return true;
    }
    const AnsiString trouble =
        RandomOf4("没过几个小时，坏消息就自己找上了门。", "一两个小时之后，后视镜中猛然闪现血红色的警灯。",
                  "还没高兴多久，你就发现，此事到此还不算完。", "只乐了一小会儿，新发现让车里每一个人如坠冰窟。");
    const AnsiString police =
        RandomOf4("警方通过GPS跟踪设备传回的数据，迅速定位并撒网，很快就发现了被偷的" + name + "!",
                  "警察获得了被盗车辆中GPS跟踪仪所发出的信号，开始追捕这辆" + name + "!",
                  "警方根据隐藏的GPS跟踪仪按图索骥，正在逼近被窃的" + name + "...你的人太大意了！",
                  "车里有隐藏的GPS！ 附近的警察都已获悉失窃的" + name + "……他们来了！");
    AddNarrative(s, trouble + police + "\n", NarrBlack);
    if (jammer != nullptr) AddNarrative(s, "那台" + jammer->GetName() + "没发挥应有的效用...\n", NarrMaroon);
    s.LeaveTurns = 0;
    // The full alarm and both calls for guards come before CheckFinished, so that it judges the
    // scene as it stands with the police there and not as the crew left it.
    s.AlarmLevel = FullAlarm;
    SpawnGuards(s, false);
    SpawnGuards(s, false);
    CheckFinished(s);
    s.TrackerAlarmRaised = 1;
    s.EpiloguePending = 1;
    RefreshScreen(s);
    // False keeps the screen open, as the action goes on against the police.
    return false;
}

// The crew's car the chosen turn action needs moved, and where to; false when none.
bool CarMoveNeeded(GActionState& s, GCar*& car, GGroup*& from, GGroup*& to) {
    GGroup* crew = s.CrewGroup;
    // Going for the target is done on foot: the crew's car, if it is still with the crew, is first
    // parked in the hidden group.
    if (s.TurnAction == TurnTarget && s.CrewCar != nullptr && s.CrewCar->GroupId == crew->Id &&
        s.HiddenCarsGroup != nullptr && s.HiddenCarsGroup->CanAdd(s.CrewCar, 0)) {
        car = s.CrewCar, from = crew, to = s.HiddenCarsGroup;
        return true;
    }
    // Leaving needs a car brought in only when the crew has none. The stolen car is tried first
    // and the crew's own hidden car second, so with both available the crew drives off in the
    // stolen one. CrewMoved blocks both choices, and CanAdd keeps out a car the group cannot take.
    if (s.TurnAction != TurnLeave || crew->GetCar() != nullptr) return false;
    GCar* target = s.TargetCar;
    if (target != nullptr && target->GangOwned != 0 && s.TargetGroup != nullptr &&
        target->GroupId == s.TargetGroup->Id && s.CrewMoved == 0 && crew->CanAdd(target, 0)) {
        car = target, from = s.TargetGroup, to = crew;
        return true;
    }
    if (s.CrewCar != nullptr && s.HiddenCarsGroup != nullptr && s.CrewCar->GroupId == s.HiddenCarsGroup->Id &&
        s.CrewMoved == 0 && crew->CanAdd(s.CrewCar, 0)) {
        car = s.CrewCar, from = s.HiddenCarsGroup, to = crew;
        return true;
    }
    return false;
}

} // namespace

// Each click does one thing: it closes a finished action, moves a car or plays a turn. A car move
// uses up the click: the turn is played with AnswerToCarMove, and the leader's roll is skipped.
void btnOkClick(GActionState& s) {
    // Tested before the check for able members, since otherwise a crew with nobody left standing
    // could never close the screen.
    if (s.Finished) {
        if (TrackerEvent(s)) s.View->CloseScreen();
        return;
    }
    if (!HasAble(s.CrewGroup)) return;
    GCar* car = nullptr;
    GGroup* from = nullptr;
    GGroup* to = nullptr;
    if (CarMoveNeeded(s, car, from, to)) {
        MoveToGroup(to, from, car);
        ReportVehicleMove(s, to, car);
        s.View->UpdateGroups(GroupsDeselected);
        RefreshScreen(s);
        PlayTurn(s, AnswerToCarMove);
        return;
    }
    bool crewActs = true;
    bool enemiesAct = true;
    // No roll is made right after an extra turn, so the crew can neither win two in a row nor lose
    // the turn that follows one. That turn then clears ExtraTurnTaken.
    if (s.ExtraTurnTaken == 0 && IsNoticeableAction(s.TurnAction)) {
        const long double bonus = s.CrewGroup->GetLeaderBonus();
        // The size of the bonus is the chance and its sign the result: 0.2 gives an extra turn one
        // time in five, and -0.2 loses the turn as often.
        if (Chance(static_cast<double>(bonus < 0 ? -bonus : bonus))) {
            if (bonus > 0) {
                enemiesAct = false;
            } else {
                crewActs = false;
                // A lost turn is told before it is played, an extra one only after PlayTurn, so
                // the story keeps the order of events.
                ApplyLeaderEffect(s, s.CrewGroup, false);
            }
        }
    }
    PlayTurn(s, {.CrewActs = crewActs, .EnemiesAct = enemiesAct});
    if (!enemiesAct) {
        s.ExtraTurnTaken = 1;
        ApplyLeaderEffect(s, s.CrewGroup, true);
    } else {
        s.ExtraTurnTaken = 0;
    }
}

// Only tells of the effect, by a line and a sound; who acts is decided by the flags btnOkClick
// gives PlayTurn. Nothing is written for a group without a leader.
void ApplyLeaderEffect(GActionState& s, GGroup* group, bool extra) {
    if (group == nullptr) return;
    GPerson* leader = group->FindMember(group->Derived.LeaderId);
    if (leader == nullptr) return;
    // The hero's name and the gang's own name are left empty, and the line is joined without them.
    const AnsiString l = leader->Hero != 0 ? AnsiString() : leader->GetName();
    AnsiString g = group->EnemyGroup != 0 ? group->GetName() : AnsiString();
    // Only ASCII letters are lowered: a GBK trail byte may look like an upper-case letter.
    for (size_t i = 0; i < g.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(g[i]);
        // A byte from 0x80 up starts a two-byte character, so its second byte is jumped over: 0x81
        // 0x41 stays as it is, while 0x41 alone becomes 0x61. A lead byte at the very end just
        // ends the loop.
        if (c >= 0x80) {
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            g[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    // A line is built as prefix, leader's name, joiner, group's name, suffix.
    struct Row {
        const char* Prefix;
        const char* Joiner;
        const char* Suffix;
    };
    static const Row extraRows[6] = {
        {"小组成员统一服从", "，", "为下一步行动赢回了额外的时间！"},
        {"各成员听从指挥，", "的", "决策为行动赢得了先机！"},
        {"额外的机会！ ", "为", "一方赢得了主动权！"},
        {"下回合行动将完全自由，多亏了组长", "的", "丰富经验！"},
        {"本回合行动悄无声息，完全取决于组长", "的", "非凡领导才能！"},
        {"本回合行动异常顺利，这要归功于组长", "的", "聪明头脑！"},
    };
    static const Row lostRows[6] = {
        {"由于众人不肯听从", "，", "本回合被迫待命。"},
        {"队友始终无法得到", "的", "指示，还是原地待命吧。"},
        {"由于临阵无方,", "让", "队友白白耗费了一回合。"},
        {"本回合错失良机!选帅失误啊，指派笨手笨脚的", "来", "指挥是众人的不幸…"},
        {"回合被浪费了!若能早些选出新组长，取代没经验的", "，", "也不会像现在这样。"},
        {"我方痛失一次机会！如果不是因为有个糊涂组长", "，", "也许不至于此。"},
    };
    const Row* rows = extra ? extraRows : lostRows;
    // The six values are row indices, so both tables must keep six rows.
    const int32_t pick = RandomIntOf6(0, 1, 2, 3, 4, 5);
    const Row& row = rows[pick];
    const AnsiString line = AnsiString(row.Prefix) + l + row.Joiner + g + row.Suffix + "\n";
    const bool gang = group->EnemyGroup == 0;
    // Green marks what is good for the crew: its own extra turn or an enemy's lost one. The two
    // mixed cases come out maroon.
    AddNarrative(s, line, extra == gang ? NarrGreen : NarrMaroon);
    if (gang) s.View->PlaySound(extra ? SndSuccess : SndFailure, 0);
}

// The destination alone picks the story: the crew's group means the crew got in and the engine
// starts, while any other group means the car was parked. An object that is not a car is ignored.
void ReportVehicleMove(GActionState& s, GGroup* group, GGameObject* object) {
    GCar* car = AsCar(object);
    if (group == nullptr || car == nullptr) return;
    int32_t sound = 0;
    if (group == s.CrewGroup) {
        AddNarrative(s,
                     RandomOf3("你的人已回到了", "你的人已就位，准备起动", "你的人已坐进了") + car->GetName() + ".\n",
                     NarrGrey);
        sound = GetVehicleStartSound(car->Model);
    } else {
        AddNarrative(s,
                     "你的人把" + car->GetName() +
                         RandomOf5("停在了小路上。", "停在了几步之外。", "停在了几米之外。", "停在附近。",
                                   "停在了附近的路上。") +
                         "\n",
                     NarrGrey);
        sound = GetVehicleParkSound(car->Model);
    }
    if (sound != 0) s.View->PlaySound(sound, 0);
}
