/*
 * Carries out the player's arrangements for the gang and reports each as an outcome. Appointing
 * stores an id in the group and updates it, then logs a line. Moves between groups run a chain of
 * checks in which an empty string means no objection; the first refusal is shown in a message box
 * and nothing moves. Done is set only when the arrangement went through, not on a refusal or a
 * missing argument.
 */
#include "world/Crew.h"

#include "rules/Utilities.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

GGroup* GroupOf(const GPerson* person) { return person != nullptr ? FindGroup(person->GroupId) : nullptr; }

// Takes the group that ChooseLeader or ChooseDriver returned; a null one means nothing was
// changed. The person is read only after that check, since a null person also gives a null group.
GObjectInfoOutcome Appointed(GPerson* person, GGroup* group, const char* line) {
    GObjectInfoOutcome o;
    if (group == nullptr) return o;
    AnsiString text = person->GetName() + line;
    AddEvent(text, LogGrey, false);
    o.Logged.push_back(text);
    o.Sounds.push_back(SndNextTurn);
    o.StatusUpdate = true;
    o.Done = true;
    return o;
}

} // namespace

GGroup* ChooseLeader(GPerson* person) {
    GGroup* group = GroupOf(person);
    if (group == nullptr) return nullptr;
    group->ChosenLeaderId = person->ObjectId;
    // The update must follow the new id, so that the group's figures take the new leader into
    // account.
    group->Update();
    return group;
}

GGroup* ChooseDriver(GPerson* person) {
    GGroup* group = GroupOf(person);
    if (group == nullptr) return nullptr;
    group->ChosenDriverId = person->ObjectId;
    group->Update();
    return group;
}

GObjectInfoOutcome AppointLeader(GPerson* person) {
    return Appointed(person, ChooseLeader(person), "被任命为团伙的行动组长。\n");
}

GObjectInfoOutcome AppointDriver(GPerson* person) {
    return Appointed(person, ChooseDriver(person), "被指派为团伙的正职司机。\n");
}

bool CanAddToGroup(const GGroup* group, const GGameObject* object) {
    if (group == nullptr || object == nullptr) return false;
    // An object that is neither car nor person is passed as no car and no people.
    return group->CanAdd(AsCar(object), AsPerson(object) != nullptr ? 1 : 0);
}

AnsiString GetGroupRoomRefusal(const GGroup* group, const GGameObject* object) {
    // A missing group or object also gives an empty text, so an empty answer alone does not prove
    // that the object fits; MoveObjectToGroup tests for null first.
    if (group == nullptr || object == nullptr || CanAddToGroup(group, object)) return AnsiString();
    const bool car = AsCar(object) != nullptr;
    const bool person = AsPerson(object) != nullptr;
    switch (group->Kind) {
    case GroupCrew:
        if (group->GetCar() != nullptr) {
            if (car) return "一个团伙无法同时使用两辆车。";
            if (person) return "暂时无法添加成员。团伙所用车辆的座位已满。";
        }
        return "团伙成员数超过了车辆最大乘员数！";
    case GroupGarage:
        if (car) return "嗨朋友，你需要一个新车库！";
        if (person) return "你想让人睡车库里？创意不错，人家不许。";
        break;
    case GroupHideout:
        if (car) return "此处不准停车！";
        if (person) return "要想多张床，就得多间房。";
        break;
    default: break;
    }
    return "此项举措无法实行。";
}

AnsiString GetKeeperRefusal(const GGroup* group) {
    // Groups with a base price below 1 never refuse. The overdue loan is looked for in
    // CurrentCity, not in the group's own city.
    if (group == nullptr || group->PriceBase < 1 || !HasOverdueLoanInCity(static_cast<uint32_t>(CurrentCity)))
        return AnsiString();
    return "那" + group->GetTitle() + "说道：\n\n" +
           RandomOf6("我现在无法信任你。地下钱庄的事，我也听说了。", "让我怎么信得过你？向人借钱不还的家伙，扑街去吧！",
                     "钱庄老板说你这家伙，人品很差。", "先把钱还清，再来叙交情。",
                     "听说因为债款的事儿，你把钱庄老板给惹毛了。在此事搞定之前，我不认你这个朋友。",
                     "还清债款之前别让我再看到你，否则见一回就鄙视乃一回。");
}

GObjectInfoOutcome MoveObjectToGroup(GGroup* to, GGroup* from, GGameObject* object) {
    GObjectInfoOutcome o;
    if (to == nullptr || object == nullptr) return o;
    AnsiString refusal = GetGroupRoomRefusal(to, object);
    if (refusal.empty()) refusal = GetKeeperRefusal(to);
    if (!refusal.empty()) {
        Host().ShowMsgBox(refusal, GameCaption, MB_ICONWARNING);
        return o;
    }
    MoveToGroup(to, from, object);
    o.Sounds.push_back(SndConfirm);
    o.Done = true;
    return o;
}

GObjectInfoOutcome HandItemTo(GGameObject* target, GGameObject* owner, GBagItem* item) {
    GObjectInfoOutcome o;
    if (target == nullptr || owner == nullptr || item == nullptr) return o;
    AnsiString message;
    if (!target->MoveItem(SectionBag, owner, owner->IndexOfItem(item), message)) {
        Host().ShowMsgBox(message, GameCaption, MB_ICONWARNING);
        return o;
    }
    o.Sounds.push_back(SndDrop);
    o.Done = true;
    return o;
}
