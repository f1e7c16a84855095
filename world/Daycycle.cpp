/*
 * Runs the passing of days and the events that strike the gang. RestDays first runs RunGameDay for
 * each day, which pays wages and then service fees from the same Cash, then calls the contact
 * hook, and last lets the map simulate the whole span. The map in turn raises the raids, gang
 * attacks and lender visits handled at the end. A fee the cash cannot cover goes to BorrowToPay,
 * while an unpaid wage is lost. The handlers may switch CurrentCity and start an action through
 * the host.
 */
#include "world/Daycycle.h"

#include <algorithm>

#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/State.h"

// Optional: an unset hook is skipped. It is called once per rest with the number of days, not once
// a day.
std::function<void(int32_t days)> ReceiveContactCallsHook;

namespace {

// The level stops growing from here on; the last step may end slightly above it.
const int32_t WorldLevelCeiling = 600;

void Log(const AnsiString& text, uint32_t colour) { AddEvent(text, colour, false); }

AnsiString Num(int64_t n) { return IntToStr(n); }

GGroup* CityGroup(int32_t city, uint32_t GCityInfo::*which) {
    if (city < 1 || city > CityCount) return nullptr;
    return FindGroup(Cities[city - 1].*which);
}

// Pays a fee from the cash, or borrows it; counts it into the day's spending and the group's goodwill.
void ChargeFee(GGroup* group, int32_t fee, int64_t& spent) {
    // Counted before it is known how the fee is paid, so a borrowed fee also weighs in the warning
    // of RunGameDay.
    spent += fee;
    group->AddGoodwill(fee);
    if (static_cast<int64_t>(Cash) >= fee)
        Cash -= fee;
    else
        BorrowToPay(group, fee);
}

// A member whose wage the cash cannot pay quits with chance 0.2, else complains; the wage is lost.
void PayWageOrComplain(GPerson* person, int32_t& position) {
    const AnsiString name = person->GetWord(WordSubject) + "的留言:";
    if (Chance(0.2)) {
        Log(name + RandomOf6("我闪了。\n", "你没钱，我撂挑。凡事就这个理儿。\n",
                             "等你愿付钱给我的时候，恐怕黄花菜都凉了。\n",
                             "祝你好运" + GetHeroName() + "，我看我还是到别人那儿碰碰运气吧...\n",
                             "我走了。拜托以后别打我手机，打也没用！\n",
                             "我这般能耐的，世上能有几个？失去我，你总有一天会后悔的！\n"),
            LogMaroon);
        DeleteWorldObject(person, -1);
        // The walk goes on with the person that moved into the freed place.
        if (position < PersonCount && Persons[position] != person) --position;
        return;
    }
    Log(name + RandomOf6("真抠门，我知道你有很多私房钱，别掖着了!\n", "我的工钱在哪儿，当初我们俩曾经签过工作合同!\n",
                         "我上有老下有小，都指着我养活，你不给我钱，让俺们喝西北风去?\n",
                         "你再不付我钱，我就向窃贼工会投诉你剥削劳动人民！\n", "现在你欠我钱，别赖帐!\n",
                         "嘿，快把钱给我送来！\n"),
        LogBlack);
}

// Wages are paid in list order, whole or not at all: with cash 500 and two wages of 300, the first
// is paid and the second member, facing the 200 left, complains or quits. The index is passed by
// reference because a quitter's removal changes the list under the walk.
void RunPersons(int64_t& spent) {
    for (int32_t i = 0; i < PersonCount; ++i) {
        GPerson* p = Persons[i];
        p->DisguisedToday = 0;
        if (!p->IsDead()) p->SetHealth(p->Health + 2);
        if (DailyWage(p) <= 0) continue;
        if (static_cast<int64_t>(Cash) >= p->Wage) {
            Cash -= p->Wage;
            p->Money += static_cast<uint32_t>(p->Wage);
            spent += p->Wage;
        } else {
            PayWageOrComplain(p, i);
        }
    }
}

void Heal(GPerson* p) {
    // A dead member is past a doctor's help: the hospital would otherwise raise him from 0.
    if (p->IsDead()) return;
    // The daily gain shrinks as health rises and stops at 100: at 50 it is min(15, 50) = 15, at 95
    // min(6, 5) = 5, at 100 it is 0.
    int32_t h = std::min(25 - p->Health / 5, 100 - p->Health);
    if (h > 0) {
        p->SetHealth(p->Health + h);
        Log("经过医生治疗调理，" + p->GetName() + "恢复" + Num(h) + ".\n", LogNavy);
    }
    if (p->Health == 100) Log(p->GetName() + "现在感觉基本康复了，可以参加下一次行动了。\n", LogNavy);
}

void Teach(GPerson* p, const GGroup* school) {
    const GServPlace* trainer = FindServPlaceInGroup(ServTrainer, school->Id);
    if (trainer == nullptr) return;
    // The trainer's ObjectId doubles as the number of the skill he teaches; a number outside 1 to
    // SkillCount teaches nothing.
    const int32_t skill = static_cast<int32_t>(trainer->ObjectId);
    if (skill < 1 || skill > SkillCount) return;
    const int32_t level = p->GetSkill(skill);
    // Lessons slow down and end at 30: level 0 gains min(8, 30) = 8, level 29 gains min(2, 1) = 1.
    // From 30 on g is 0 or less, and the test below keeps a higher skill from being lowered.
    int32_t g = std::min((40 - level) / 5, 30 - level);
    if (g > 0) {
        p->ChangeSkill(skill, g);
        Log(p->GetName() + "通过学习，" + GetSkillName(skill) + "上升" + Num(g) + ".\n", LogNavy);
    }
    if (p->GetSkill(skill) >= 30)
        Log(p->GetName() + "习得全部的入门技巧，基本领会了 " + GetSkillName(skill) + ".\n", LogNavy);
}

void Repair(GCar* car) {
    // Condition is unsigned, and the subtractions below have to stay signed. The gain follows the
    // rule of Heal: condition 40 gains min(17, 60) = 17.
    const int32_t condition = static_cast<int32_t>(car->Condition);
    int32_t r = std::min(25 - condition / 5, 100 - condition);
    if (r > 0) {
        car->Condition = static_cast<uint32_t>(condition + r);
        Log("经过汽车技师的精心修理和保养，当初寄存的爱车" + car->GetName() + "复原" + Num(r) + ".\n", LogNavy);
    }
    if (car->Condition == 100) Log("这辆 " + car->GetName() + "又可以欢快的上路了。\n ", LogNavy);
}

// Charges each stay per person and per car, after the treatment. The fee does not depend on the
// result, so a car already at 100 still costs its day.
void RunPaidGroups(int64_t& spent) {
    for (int32_t g = 0; g < GroupCount; ++g) {
        GGroup* group = Groups[g];
        if (group->PriceBase <= 0) continue;
        const int32_t fee = group->GetServicePrice();
        for (int32_t i = 0; i < PersonCount; ++i) {
            GPerson* p = Persons[i];
            if (p->GroupId != group->Id) continue;
            if (group->Kind == GroupHospital) Heal(p);
            if (group->Kind == GroupSchool) Teach(p, group);
            ChargeFee(group, fee, spent);
        }
        for (int32_t i = 0; i < CarCount; ++i) {
            GCar* car = Cars[i];
            if (car->GroupId != group->Id) continue;
            if (group->Kind == GroupMechanic) Repair(car);
            ChargeFee(group, fee, spent);
        }
    }
}

} // namespace

int32_t DailyWage(const GPerson* p) {
    return p->Template.PersonType == PersonCrew && !p->Hero && p->Wage > 0 ? p->Wage : 0;
}

// Forecasts a day's bill without charging it. A group with price 200 that holds two people and a
// car adds 600. The sum runs in 64 bits and is held to the int32 range at the end.
int32_t ComputeDailyCosts() {
    int64_t total = 0;
    for (int32_t i = 0; i < PersonCount; ++i) total += DailyWage(Persons[i]);
    for (int32_t g = 0; g < GroupCount; ++g) {
        int32_t price = Groups[g]->GetServicePrice();
        if (price <= 0) continue;
        for (int32_t i = 0; i < PersonCount; ++i)
            if (Persons[i]->GroupId == Groups[g]->Id) total += price;
        for (int32_t i = 0; i < CarCount; ++i)
            if (Cars[i]->GroupId == Groups[g]->Id) total += price;
    }
    return SaturatedInt32(total);
}

int32_t ComputeTotalDebt() {
    int64_t total = 0;
    for (int32_t i = 0; i < DebtCount; ++i) total += Debts[i]->Amount;
    return SaturatedInt32(total);
}

// Growth slows as the level rises: at level 0 and f = 0 the step is 100 * 0.009723 + 0.0277 = 1,
// with f = 1 it is 4; at level 300 and f = 0 it is about 0.51.
float NextWorldLevel(float level, double f) {
    if (level >= WorldLevelCeiling) return level;
    return static_cast<float>(level + (3 * f + 1) * ((100 - level / 6) * 0.9723 * 0.01 + 0.0277));
}

void RunGameDay() {
    GameDay += 1;
    WorldLevel = NextWorldLevel(WorldLevel, GetDifficultyFactor());
    int64_t spent = 0;
    RunPersons(spent);
    RunPaidGroups(spent);
    // Compares what is left with what today cost, as a guess at tomorrow: 800 spent and 700 left
    // gives the warning. Unpaid wages are not in spent.
    if (spent > 0 && Cash < spent)
        Log(RandomOf5("明天你的现金帐户会出现赤字的，请做好心理准备。\n", "你的现金已近枯竭了，请速决断!\n",
                      "明天早上你会对着一堆帐单和空空的口袋发愁的...\n",
                      "注意！现有资金严重不足，甚至连支付下一日的帐单都不够！\n",
                      "现有资金严重短缺，甚至不够抵偿明日的计划开销，快想想办法吧!\n"),
            LogGrey);
}

void RestDays(GCityMap& map, int32_t days) {
    for (int32_t d = 0; d < days; ++d) RunGameDay();
    if (ReceiveContactCallsHook) ReceiveContactCallsHook(days);
    map.AdvanceDays(days);
}

// Books the amount as debt without touching Cash. A debt already found for the creditor's group is
// raised, up to INT32_MAX, and keeps its days and rate. A first debt needs a lender in the
// creditor's city; without one nothing is booked.
void BorrowToPay(GGroup* creditor, int32_t amount) {
    if (creditor == nullptr || amount <= 0) return;
    const AnsiString money = FormatMoney(amount);
    const AnsiString title = creditor->GetTitle();
    const int32_t booked = FindDebtForGroup(creditor->Id);
    if (booked >= 0) {
        GDebt* debt = Debts[booked];
        debt->Amount = static_cast<int32_t>(std::min<int64_t>(int64_t(debt->Amount) + amount, INT32_MAX));
        Log(RandomOf5("你只得从他处又借了" + money + " ，用来偿还前日积攒下的老帐。\n",
                      "你的债务本上又多添了一笔债:" + money + ".\n",
                      "你设法借来了 " + money + "，点清后偿还给 " + title + ".\n",
                      "你签下了 " + money + "的欠条，债主是高利贷商人。\n", "你又借了现金 " + money + "急用。\n"),
            LogBlack);
        return;
    }
    GServPlace* shark = FindServPlaceInCity(ServLender, creditor->City);
    if (shark == nullptr) return;
    GDebt* debt = AddDebt();
    if (debt == nullptr) return;
    // Place type and id together identify the lender, and HandleLenderVisit searches by them;
    // GroupId lets the next fee of the same creditor find this debt.
    debt->LenderId = shark->ObjectId;
    debt->LenderPlaceType = shark->PlaceType;
    debt->GroupId = creditor->Id;
    debt->Amount = amount;
    debt->DaysLeft = 7;
    debt->DailyRate = GetLenderDailyRate(FindGroup(shark->GroupId));
    debt->Reason = "来支付给" + title + RandomOf2("，因为你帮了我", "以表谢意");
    Log(RandomOf3("现在的你无力凑出现金" + money + " 来还给 " + title + "，你情急之下只能转而求助当地的地下钱庄.\n",
                  "你临时借贷了 " + money + "现款，这笔钱来自地下钱庄，遂被拿去支付给 " + title + ".\n",
                  "由于现金不足，你从当地的地下钱庄借了" + money + "现款应急，并转手将刚借来的钱支付给了 " + title +
                      ".\n"),
        LogBlack);
}

// Garage and hideout are spared; the crew group faces one draw of its exposure chance. Members
// found there lead to a police check, and cars are confiscated here only when no member is with
// them.
void HandleRaid(int32_t city) {
    if (QuitRequested) return;
    const AnsiString n = GetCityName(city);
    Log(RandomOf8("警车在我方住所周围布下铁网……(地点： " + n + ")\n", "在我方住所附近有警探活动。(地点: " + n + ")\n",
                  "警方在我方所在的街区开展了搜查行动。(地点: " + n + ")\n",
                  "警方调查小组今日拜访了我方藏身所在的街区。(地点： " + n + ")\n",
                  " 当局出动警力，检查了大半个" + n + ".\n", "警笛惊动了整个" + n + "!\n",
                  "近期警方在巡逻时搜查了部分街区。(地点: " + n + ")\n",
                  "近期警方行动时详细排查了某些地区。(地点： " + n + ")\n"),
        LogBlack);
    GGroup* crew = CityGroup(city, &GCityInfo::CrewGroupId);
    GGroup* garage = CityGroup(city, &GCityInfo::GarageGroupId);
    GGroup* hideout = CityGroup(city, &GCityInfo::HideoutGroupId);
    if (crew == nullptr || garage == nullptr || hideout == nullptr) return;
    if (garage->Derived.Cars > 0)
        Log("我方在车库中的部分车辆顺利躲过了警方排查的视线。(地点： " + n + ")\n ", LogGreen);
    if (hideout->Derived.Members > 0)
        Log("我方的一些同伴在藏身点幸运躲过了警方排查的视线。(地点： " + n + ")\n", LogGreen);
    if (Chance(crew->GetExposureChance())) {
        if (crew->Derived.Members > 0) {
            CurrentCity = city;
            const AnsiString caught = "突袭中，我们的同伴被警方逮个正着。(地点： " + n + ")\n";
            Log(caught, LogBlack);
            Host().ShowMsgBox(caught, GameCaption, MB_ICONINFORMATION);
            Host().StartAction(ActPoliceCheck, crew, nullptr);
        } else if (crew->Derived.Cars > 0) {
            // Copied so that the loop does not read crew again once cars are being deleted.
            const uint32_t crewId = crew->Id;
            for (int32_t i = 0; i < CarCount; ++i) {
                GCar* car = Cars[i];
                if (car->GroupId != crewId) continue;
                Log("你的 " + car->GetName() + RandomOf3("被警方没收了。\n", "被警方带走了。\n", "被拿去充公了。\n"),
                    LogMaroon);
                DeleteWorldObject(car, i);
                // Another car may have moved into the freed place, so the index steps back to
                // visit it too.
                if (i < CarCount && Cars[i] != car) --i;
            }
        }
        return;
    }
    if (crew->Derived.Objects > 0)
        Log(RandomOf8("警车从我们的人跟前呼啸而过，丝毫不觉半点可疑。夜色未深，善恶难分...\n",
                      "我们顺利通过了身份鉴查。\n", "我们顺利通过了警方的排查。\n",
                      "他们没有发现有关我们的任何疑点。\n", "所幸我们没有引起任何怀疑。\n",
                      "我们的人非常低调，那些警察压根就没注意到他们的存在。\n",
                      "我们隐藏的非常巧妙，没露出一点蛛丝马迹。\n", "很幸运，我们从警察的眼皮子底下溜了过去。\n"),
            LogGreen);
}

void HandleGangAttack(int32_t city, GMiscPlace* gang) {
    if (QuitRequested) return;
    GGroup* crew = CityGroup(city, &GCityInfo::CrewGroupId);
    GGroup* hideout = CityGroup(city, &GCityInfo::HideoutGroupId);
    if (crew == nullptr || hideout == nullptr) return;
    if (hideout->Derived.Members > 0)
        Log("在当地黑帮的扫荡中，我方成员在藏身处深居简出，毫发无伤(地点: " + GetCityName(city) + ")\n", LogGreen);
    if (crew->Derived.Members > 0) {
        CurrentCity = city;
        Host().StartAction(ActAttacked, crew, gang);
    }
}

void HandleLenderVisit(int32_t city, GServPlace* lender) {
    if (QuitRequested || lender == nullptr) return;
    GGroup* crew = CityGroup(city, &GCityInfo::CrewGroupId);
    GGroup* hideout = CityGroup(city, &GCityInfo::HideoutGroupId);
    if (crew == nullptr || hideout == nullptr) return;
    if (hideout->Derived.Members > 0)
        Log("我方同伴借助藏身地躲过一劫， 摆脱了" + lender->GetTitle() + "，上帝保佑。(地点： " + GetCityName(city) +
                ")\n",
            LogGreen);
    if (crew->Derived.Members <= 0) return;
    // A debt paid off earlier in the same walk leaves the collector nothing to collect.
    if (FindDebt(lender->PlaceType, lender->ObjectId) < 0) return;
    CurrentCity = city;
    // The answer decides whether the visit turns into a fight; the status is refreshed either way,
    // before the fight starts.
    const bool attack = Host().ShowDebtCollector(lender);
    Host().UpdateStatus();
    if (attack) Host().StartAction(ActAttacked, crew, lender);
}
