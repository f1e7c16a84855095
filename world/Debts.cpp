// Debts run down day by day: grace earned by Respect, interest, the penalty rate once overdue, the lender's
// reminders and threats, and mafia bosses who follow an unpaying gang and come to collect; and the amounts of
// the debts a new game starts with.
#include <algorithm>
#include <cmath>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/Debts.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/Rules.h"
#include "world/State.h"

namespace {

template <class T> bool IsListed(T* const* list, int32_t count, const void* entry) {
    for (int32_t i = 0; i < count; ++i)
        if (list[i] == entry) return true;
    return false;
}

// The boss's group pins itself on its new city's map; a selected group leaves the panels showing it.
void MoveBossGroup(GCityMap& map, GGroup* group, uint32_t city, int32_t x, int32_t y) {
    group->City = city;
    group->PinX = x;
    group->PinY = y;
    if (group == map.SelectedGroup || group == Host().GetMapSelectedGroup()) {
        map.ResetSelection();
        Host().RefreshPanels(PanelsAfterChange);
    }
}

AnsiString GraceNotice(int32_t g) {
    const AnsiString days = std::to_string(g);
    return RandomOf6("给你留了言: 考虑到你的名声还不错，我决定再多给你" + days + "天作为还钱的最后期限。\n",
                     "给你留了言: 考虑到你的口碑一向甚佳，还款期限延长" + days + "天，请珍惜机会。\n",
                     "给你发了条短信: 我不想找你的麻烦，但你欠我钱。" + days + "天后我再来找你谈债务问题。\n",
                     "给你发了条短信: 大伙都很尊敬您。所以我坚信，您这样的大佬决不会赖帐的。" + days +
                         "天之后我再来拜访，有话好说。\n",
                     "给你打了个电话：以您的声望，我那笔小债根本不成问题。如果您手头紧，没事儿，再缓" + days +
                         "天吧。\n",
                     "给你打了个电话：钱暂时凑不齐？别着急，就凭您的人品，再等几天也心甘。这么着，我再过" + days +
                         "天再来找您怎样？\n");
}

AnsiString Reminder() {
    return RandomOf6("发给你的留言: 还债的钱凑齐了么？\n", "发给你的留言: 提醒一下，还债的最后期限是明天。\n",
                     "给你发了条短信: 明天就该还钱了，你没忘了吧？\n",
                     "给你发了条短信: 明天就是我们见面的日子。如果你爽约，有你好瞧的。\n",
                     "给你打了个电话：你这家伙在哪儿？我想明天拿回我的钱。\n",
                     "给你打了个电话：你小子是不是想溜啊？哼哼，明天还不出，就等死吧！\n");
}

AnsiString DueToday() {
    return RandomOf7("发给你的留言: 今天该还我钱了，咱们一会儿见。\n", "发给你的留言: 嗨，我听人说你拿不出钱来还我？\n",
                     "给你发了条短信: 有人告诉我，你还债时从不拖延。他们不是在信口开河吧？\n",
                     "给你发了条短信: 今天我能见到你么？\n", "给你发了条短信: 如果我不在办公室，请把钱交给我的助理。\n",
                     "给你打了个电话：今早我将外出，午饭后把钱带来给我吧。\n",
                     "给你打了个电话：你还欠我的钱呢，我今天是来要帐的，现在就还。\n");
}

AnsiString Overdue() {
    return RandomOf6("发给你的留言: 好吧，既然你这么做，到时候记得把钱带来。\n",
                     "发给你的留言: 我们这儿的人将一起鄙视你，直到你把钱还清为止。\n",
                     "给你发了条短信: 我会把你的言而无信告诉所有人，让大家一同排斥你，除非你把该还的都还清。\n",
                     "给你发了条短信: 这儿没人会再相信你，我保证。\n",
                     "给你打了个电话：听着，我要加你的利息。另外，这里的所有人都知道了你小子胆敢耍我，你小心点！",
                     "给你打了个电话：不想还钱是不是？这下你的麻烦大了。\n");
}

AnsiString Complaint() {
    const AnsiString h = GetHeroName();
    return RandomOf6("发给你的留言: 我的钱在哪儿，" + h + "?", "发给你的留言: 我还能见到你么，" + h + "?",
                     "给你发了条短信: 我的肺都快气炸了！", "给你发了条短信: 你的表现让我非常失望。",
                     "给你打了个电话：你以为不付钱就能混过去么？", "给你打了个电话：难道你想赖帐不成？");
}

AnsiString Rumour(const AnsiString& t, const AnsiString& city) {
    return RandomOf5("你刚刚获悉" + t + "已经抵达了" + city + ".\n", "你得知" + t + "已经到达" + city + ".\n",
                     "有人告诉你" + t + "正在找你，那人正在" + city + ".\n",
                     "最近有传闻说" + t + "正在找你，他在" + city + ".\n",
                     "你从传言中得知，" + t + "现身处" + city + ".\n");
}

} // namespace

// Worked in extended precision from the double constants, so the product lands a hair above a whole number and
// the ceiling adds one hundred.
int32_t StartingDebtAmount(double factor, int32_t i) {
    long double x = (static_cast<long double>(factor) * 0.8 + static_cast<long double>(0.2)) * 80000.0L * (i + 1) *
                    static_cast<long double>(0.01);
    return static_cast<int32_t>(std::ceil(x)) * 100;
}

void GCityMap::ProcessDebts(int32_t n) {
    for (int32_t d = 0; d < n; ++d) {
        const bool lastDay = d == n - 1;
        WalkList(Debts, DebtCount, [this, lastDay](GDebt* debt, int32_t) {
            GServPlace* lender = FindServPlace(debt->LenderPlaceType, debt->LenderId);
            GGroup* group = lender != nullptr ? FindGroup(lender->GroupId) : nullptr;
            if (group == nullptr) return;
            if (debt->DaysLeft > INT32_MIN) --debt->DaysLeft;
            const int32_t grace = GetRespectGraceDays();
            const int64_t g = int64_t(debt->DaysLeft) + grace;
            const AnsiString t = lender->GetTitle();
            const AnsiString c = GetCityName(static_cast<int32_t>(group->City));
            // Texts are written after the debt's own figures, and the debt is not touched after an event: the
            // log's and the visit's handlers may pay it off or remove the lender.
            if (debt->DaysLeft == 0 && grace != 0) AddEvent(t + "刚从" + c + GraceNotice(grace), LogBlack, false);
            if (!IsListed(Debts, DebtCount, debt)) return;
            if (g < 0) {
                debt->DailyRate = OverdueDailyRate;
                group->Goodwill = std::max(group->Goodwill - OverdueGoodwillLoss, 0.0);
            }
            // A debt that has run long saturates instead of wrapping.
            const int32_t interest = TruncatedInt32(static_cast<long double>(debt->Amount) * debt->DailyRate);
            debt->Amount = SaturatedInt32(int64_t(debt->Amount) + interest);
            if (debt->Amount > 1000) debt->Amount = debt->Amount / 10 * 10;
            if (g > 0) group->AddGoodwill(interest);
            const uint8_t lenderKind = group->Kind;
            const uint32_t lenderCity = group->City;
            if (g == 1) AddEvent(t + "从" + c + Reminder(), LogBlack, false);
            if (lenderKind == GroupLoanShark) {
                if (g == 0) AddEvent(t + "从" + c + DueToday(), LogBlack, false);
                if (g == -1) AddEvent(t + "从" + c + Overdue(), LogMaroon, false);
            }
            if (g < -1 && Chance(OverdueComplaintChance)) {
                AnsiString text = t + "从" + c + Complaint();
                AnsiString respect;
                if (AdvancedMode && AddRespect(OverdueComplaintRespect, respect)) text += " (" + respect + ")";
                AddEvent(text + "\n", LogMaroon, false);
            }
            if (lenderKind != GroupMafiaBoss) return;
            // The log's handlers may have taken the boss or his group away meanwhile.
            if (!IsListed(ServPlaces, ServPlaceCount, lender) || !IsListed(Groups, GroupCount, group)) return;
            if (g < 0) {
                if (Chance(BossFollowChance)) {
                    const GPerson* hero = PersonCount > 0 ? Persons[0] : nullptr;
                    const uint32_t heroCity = hero != nullptr ? GetGroupCity(hero->GroupId) : 0;
                    int32_t x = 0, y = 0;
                    if (heroCity >= 1 && heroCity <= CityCount && heroCity != lenderCity &&
                        FindFreeCell(static_cast<int32_t>(heroCity), false, x, y)) {
                        MoveBossGroup(*this, group, heroCity, x, y);
                        AddEvent(Rumour(t, GetCityName(static_cast<int32_t>(heroCity))), LogGrey, false);
                    }
                }
                if (lastDay && Chance(CollectorVisitChance) && IsListed(ServPlaces, ServPlaceCount, lender) &&
                    IsListed(Groups, GroupCount, group) && !QuitRequested)
                    LenderVisit(static_cast<int32_t>(group->City), lender);
            } else if (Chance(BossWanderChance)) {
                const int32_t city = Random(7) + 1;
                int32_t x = 0, y = 0;
                if (FindFreeCell(city, false, x, y)) MoveBossGroup(*this, group, static_cast<uint32_t>(city), x, y);
            }
        });
    }
}
