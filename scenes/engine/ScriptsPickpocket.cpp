// Pickpocketing at an ATM step by step: looking for a victim among the passers-by, closing in on them (alone,
// with a partner's trick, or behind a staged crowd) and the hand in the pocket. The wallet itself is taken
// by the loot turn action; the engine decides whether the victim notices.
#include "rules/Utilities.h"
#include "scenes/engine/StepScripts.h"
#include "world/Objects.h"

namespace {

AnsiString Word(const GPerson* person, GWordForm form) {
    return person != nullptr ? person->GetWord(form) : AnsiString();
}

int32_t CrewSize(const GGroup* group) { return group != nullptr ? group->Derived.Members : 0; }

// How the crew closes in on the victim; each later pick, when it comes, replaces the earlier one.
AnsiString ApproachText(const GActionState& s, const GGroup* group) {
    const GPerson* v = s.Victim;
    AnsiString text = RandomOf5("假装走路不小心，故意撞上" + Word(v, WordObject),
                                "装作无意间撞上" + Word(v, WordPossessive) + "的身体", "接近", "趁势出击", "等待机会");
    if (Chance(0.25))
        text = RandomOf2("监视ATM周围，留意" + Word(v, WordObject) + "将钱放入皮夹后的动作",
                         "等候在ATM旁，观察" + Word(v, WordObject) + "放钱的位置");
    // A partner plays a trick on the victim.
    if (CrewSize(group) > 1 && Chance(0.85))
        text = RandomOf8("转移" + Word(v, WordObject) + "的注意力，将鸟粪洒落在对象背上，然后主动帮其清理",
                         "突然停下脚步，从正面拦住" + Word(v, WordObject),
                         "大声叫喊“我的钱包被偷了！”趁乱观察慌张的路人，看他们将财物藏于何处。",
                         "将零钱掉落在地上。" + Word(v, WordSubject) + "想帮你把钱捡起来",
                         "将购物袋掉落在地上。" + Word(v, WordSubject) + "想帮你把散落一地的物品捡起来",
                         "偷偷接近" + Word(v, WordObject), "将双人包夹战术应用于" + Word(v, WordObject),
                         "跻身上前，贴近" + Word(v, WordObject));
    // Two partners stage a scene that draws a crowd.
    if (CrewSize(group) > 2 && Chance(0.2))
        text = RandomOf2("故意在街心激烈争吵，招致众人围观", "假意扭打，引得众人围观");
    return text;
}

AnsiString PocketText(const GActionState& s) {
    const GPerson* v = s.Victim;
    const GPerson* a = s.StepActor;
    const AnsiString victim = Word(v, WordObject);
    const AnsiString grab = v->Template.Male ? "夹取" + victim + "的钱包" : "钳走" + victim + "的钱包";
    return RandomOf5("从后方碰撞" + victim + "并趁机将手伸入" + Word(v, WordPossessive) + "的口袋", grab,
                     "伸手偷摸" + victim + "的手提袋",
                     "用外衣做掩护，方便" + Word(a, WordObject) + "伸手窃取目标的钱包",
                     "用报纸做掩护，让" + Word(a, WordObject) + "趁机将手伸进目标的口袋");
}

void Approach(GActionState& s, GGroup* group, const GStepRow& row, GStepRecord& r) {
    if (s.Victim != nullptr) r.ActionText = ApproachText(s, group);
    ReachRowOutcome(row, r);
}

void Pocket(GActionState& s, GGroup*, const GStepRow& row, GStepRecord& r) {
    r.ActionText = s.StepActor != nullptr && s.Victim != nullptr ? PocketText(s) : AnsiString("伸手入袋窃财");
    ReachRowOutcome(row, r);
}

// clang-format off
const GStepRow PickpocketSteps[] = {
    {StepLookForVictim, 0, {"寻找下手对象", "寻找目标", "搜寻目标"}, OutcomeVictimFound, {}, NarrBlack, nullptr},
    {StepApproachVictim, 0, {}, OutcomeCloseToVictim, {"上！", "是时候下手了。", "现在正是时候！", "时机已到！"},
     NarrBlack, Approach},
    {StepPickPocket, 0, {}, OutcomePocketPicked, {"到手!"}, NarrGreen, Pocket},
};
// clang-format on

} // namespace

bool ResolvePickpocketStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    return PlayStepRow(PickpocketSteps, s, group, stepCode, r);
}
