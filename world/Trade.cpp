/*
 * Carries out the player's dealings: loans, payments, purchases, sales, quest talks and the giving
 * up of items, cars and crew. A dealing checks its objects and the cash, talks to the player
 * through Host, and then changes the shared state: Cash, Debts, Quests and the goodwill of groups.
 * Sounds, flags and logged lines are gathered in a GObjectInfoOutcome for the caller, and an
 * outcome without Done means that the deal did not go through. Things given up leave through the
 * caller's TRemover before any money is paid for them. TalkToQuestGiver passes a target that is
 * ready for delivery on to HandOverForQuest.
 */
#include "world/Trade.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Rules.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// Days a new loan starts with, copied into the debt's DaysLeft by BorrowFromLender.
const int32_t LoanDays = 60;

// Shows the box and returns the chosen button; Tell and Warn drop that answer, AskYes compares it
// with IDYES.
int32_t Ask(const AnsiString& text, int32_t flags) { return Host().ShowMsgBox(text, GameCaption, flags); }
void Tell(const AnsiString& text) { Ask(text, MB_ICONINFORMATION); }
void Warn(const AnsiString& text) { Ask(text, MB_ICONWARNING); }
bool AskYes(const AnsiString& text) { return Ask(text, MB_YESNO | MB_ICONQUESTION) == IDYES; }

AnsiString Num(int64_t n) { return IntToStr(n); }

// Sums are made in 64 bits and brought back here, so 3000000000 becomes 2147483647 instead of
// wrapping to a negative amount.
int32_t Clamp32(int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }

// Money text for any typed amount: FormatMoney's separators, also past 32 bits. Such an amount has ten digits or
// more, and FormatMoney marks only the last two groups of three.
AnsiString MoneyText(int64_t amount) {
    if (amount >= INT32_MIN && amount <= INT32_MAX) return FormatMoney(static_cast<int32_t>(amount));
    // The negation is done unsigned because the lowest 64-bit value has no positive counterpart in
    // the signed type.
    const uint64_t magnitude = amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    const AnsiString digits = std::to_string(magnitude);
    const size_t n = digits.size();
    // For example, 2500000000 becomes $2500,000,000. The cuts at n - 6 and n - 3 rely on the ten
    // digits or more that the range check above guarantees.
    return AnsiString(amount < 0 ? "-$" : "$") + digits.substr(0, n - 6) + "," + digits.substr(n - 6, 3) + "," +
           digits.substr(n - 3);
}

// Writes the line to the event log and also hands it back in the outcome, so callers must not add
// it a second time.
void Log(GObjectInfoOutcome& o, const AnsiString& text, uint32_t colour) {
    AddEvent(text, colour, false);
    o.Logged.push_back(text);
}

GCityInfo* CurrentCityInfo() {
    // City numbers start at 1 and the array at 0. CurrentCity starts as 0, which gives null here,
    // so callers have to check.
    return CurrentCity >= 1 && CurrentCity <= CityCount ? &Cities[CurrentCity - 1] : nullptr;
}

// Compares pointers only, so it must run while the quest is still in the table; -1 means that it
// is not there.
int32_t QuestIndex(const GQuest* quest) {
    for (int32_t i = 0; i < QuestCount; ++i)
        if (Quests[i] == quest) return i;
    return -1;
}

bool IsCrewMember(const GPerson* person) { return person != nullptr && person->Template.PersonType == PersonCrew; }

// An item the gang may sell or throw away: not a placeholder, in a gang car or with a crew member.
bool IsGangItem(const GGameObject* owner, const GBagItem* item) {
    // A car decides by its ownership alone; an owner of another kind has to be a crew member.
    if (owner == nullptr || item == nullptr || item->Info.Placeholder) return false;
    if (const GCar* car = AsCar(owner)) return car->GangOwned != 0;
    return IsCrewMember(AsPerson(owner));
}

// What a dealing gives up leaves through the caller's remover: an object out of the world, an item out of its
// owner's bag.
bool Leaves(const TRemover& remove, GGameObject* object) { return remove.Object && remove.Object(object); }
// A remover that is not set counts as a refusal. On false, callers have to stop before they pay or
// count anything.
bool Leaves(const TRemover& remove, GGameObject* owner, GBagItem* item) {
    return remove.Item && remove.Item(owner, item, -1);
}

// Keeps the cash balance of one dealing.
struct CashWatch {
    // Taken when the watch is created, so a dealing must declare it before it touches Cash. Going
    // from 5000 to 4200 reports -800; returns that bypass Finish leave CashMoved untouched.
    int32_t before = Cash;
    GObjectInfoOutcome& Finish(GObjectInfoOutcome& o) const {
        o.CashMoved = Clamp32(int64_t(Cash) - before);
        return o;
    }
};

// The reward of a completed quest, after the giver's thanks were shown. The text is built before the quest
// goes.
void PayReward(GObjectInfoOutcome& o, const GQuest* quest, const GServPlace* giver, GGroup* giverGroup) {
    int32_t reward = quest->Reward;
    AnsiString line = giver->GetTitle() + "给了你" + FormatMoney(reward) + "作为任务酬金（任务已完成）。";
    Log(o, ShareIncome(reward, line), LogNavy);
    o.Sounds.push_back(SndSuccess);
    giverGroup->AddGoodwill(reward);
    // Deletion comes last because the reward and the texts depend on the quest; callers must not
    // use their quest pointer after PayReward.
    DeleteQuest(QuestIndex(quest));
    o.StatusUpdate = true;
    o.Done = true;
}

} // namespace

// Reads leading spaces, one optional sign and then digits up to the first other character: "12abc"
// gives 12, "-50" gives -50, "1,500" gives 1, and empty text or plain letters give 0. Callers
// treat 0 and below as no amount.
int64_t ReadAmount(const AnsiString& text) {
    const int64_t limit = 1000000000000LL;
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    // Capping at every digit keeps the product below about ten trillion, so even a very long run
    // of digits cannot overflow 64 bits.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(limit, value * 10 + (text[i] - '0'));
    return negative ? -value : value;
}

// Null when no valid city is current or the city's crew group cannot be found.
GGroup* CurrentCrewGroup() {
    const GCityInfo* city = CurrentCityInfo();
    return city != nullptr ? FindGroup(city->CrewGroupId) : nullptr;
}

// A place in the group selected on the map has priority; without a selection, or when that group
// has no such place, the current city is searched.
GServPlace* FindServPlaceAtSelection(uint8_t placeType) {
    if (GGroup* selected = Host().GetMapSelectedGroup())
        if (GServPlace* place = FindServPlaceInGroup(placeType, selected->Id)) return place;
    return FindServPlaceInCity(placeType, static_cast<uint32_t>(CurrentCity));
}

// Adds three parts and limits the sum to 0 to 1. An amount of 5000 gives 0.25, goodwill 20 gives
// 0.05 and readiness 40 gives 0.15, together 0.45. Negative goodwill lowers the chance.
float BribeChance(int32_t amount, int32_t readiness, double goodwill) {
    long double p = amount * 0.5L * 0.0001L + 0.25L * goodwill * 0.01L + (100 - readiness) * 0.25L * 0.01L;
    return static_cast<float>(std::clamp<long double>(p, 0, 1));
}

// Money weighs ten times as much as in BribeChance and readiness plays no part: 500 with goodwill
// 20 gives 0.25 + 0.10 = 0.35, and 2000 is certain at goodwill 0.
float InformerChance(int32_t amount, double goodwill) {
    long double p = amount * 0.5L * 0.001L + 0.5L * goodwill * 0.01L;
    return static_cast<float>(std::clamp<long double>(p, 0, 1));
}

// ---- Loans and payments ----

GObjectInfoOutcome BorrowFromLender(GGameObject* lenderObject, const AnsiString& amountText) {
    GObjectInfoOutcome o;
    CashWatch cash;
    GServPlace* lender = AsServPlace(lenderObject);
    GGroup* group = lender != nullptr ? FindGroup(lender->GroupId) : nullptr;
    // The group is null as well when the object is no service place, so this test also protects
    // the read of lender.
    if (group == nullptr || lender->PlaceType != ServLender) return o;
    int64_t amount = ReadAmount(amountText);
    // Nothing, or less than nothing, is no amount at all: a negative loan would be money out of thin air.
    if (amount <= 0) {
        o.SetBorrowText = true;
        o.BorrowText = "0";
        AnsiString reply = RandomOf3("问道：\n\n你要什么？", "问道：\n\n说清楚点，你到底要多少？",
                                     "问道：\n\n多少钱？你自己拿到没有？");
        Tell(lender->GetTitle() + reply);
        return o;
    }
    // The second test keeps Cash within 32 bits after the loan; the sum is made in 64 bits so that
    // the test itself cannot overflow.
    if (amount > GetMaxLoan() || int64_t(Cash) + amount > INT32_MAX) {
        AnsiString reply = RandomOf3("说道:\n\n不行不行。少要点吧。", "说道：\n\n没门儿。但你可以少要一点。",
                                     "说道：\n\n我可给不了你那么多。");
        Tell(lender->GetTitle() + reply);
        return o;
    }
    int32_t a = static_cast<int32_t>(amount);
    o.SetBorrowText = true;
    // The field is rewritten with the number actually read, so "12abc" turns into 12.
    o.BorrowText = Num(a);
    GDebt* debt = AddDebt();
    // Without a debt record no cash is handed out, which is why the record is made before Cash
    // rises.
    if (debt == nullptr) return o;
    // Stored with the debt and also used for the first day's interest, which is cut to whole
    // money: 999 at a rate of 0.05 adds 49, so the debt opens at 1048.
    double rate = GetLenderDailyRate(group);
    debt->LenderId = lender->ObjectId;
    debt->LenderPlaceType = lender->PlaceType;
    debt->GroupId = group->Id;
    debt->DaysLeft = LoanDays;
    debt->DailyRate = rate;
    debt->Reason = "，只为了对付日常的开销";
    // One day's interest at once.
    debt->Amount = Clamp32(int64_t(a) + static_cast<int64_t>(std::trunc(a * rate)));
    Cash += a;
    o.Done = true;
    o.StatusUpdate = true;
    o.Sounds.push_back(SndCash);
    o.QuitCheck = true;
    return cash.Finish(o);
}

// The place type decides what the money does: it reduces a debt, bribes an official or buys a tip
// from an informer. The caller's GPaymentState receives the result, and fields that a branch does
// not set keep their earlier values.
GObjectInfoOutcome PayPlace(GGameObject* placeObject, GPaymentState& paid, const AnsiString& amountText) {
    GObjectInfoOutcome o;
    CashWatch cash;
    GServPlace* place = AsServPlace(placeObject);
    GGroup* group = place != nullptr ? FindGroup(place->GroupId) : nullptr;
    if (group == nullptr) return o;
    int64_t amount = ReadAmount(amountText);
    if (amount <= 0) {
        o.SetPayText = true;
        o.PayText = "0";
        AnsiString reply = RandomOf3("说道：\n\n你说大声点，我听不清。", "说道：\n\n你说明白些，准备付我多少？",
                                     "说：\n\n我没明白你的意思。");
        Tell(place->GetTitle() + reply);
        return o;
    }
    // Compared in 64 bits before narrowing. The typed amount may exceed 32 bits, hence MoneyText
    // in the reply below.
    if (amount > Cash) {
        AnsiString where = "你上哪儿去找" + MoneyText(amount) + "?";
        Warn(RandomOf5("你可没那么多钱。", "别开玩笑了！你又没那么多钱。", where, "老实说，你付不起这笔帐。",
                       "喂喂，先算算你的兜里还剩多少钱吧。"));
        return o;
    }
    int32_t a = static_cast<int32_t>(amount);
    o.SetPayText = true;
    o.PayText = Num(a);
    o.StatusUpdate = true;
    o.QuitCheck = true;
    GCityInfo* city = CurrentCityInfo();
    switch (place->PlaceType) {
    case ServBoss:
    case ServLender: {
        paid.PaySucceeded = true;
        // Where nothing is owed any more (the debt was settled elsewhere) the creditor is paid nothing: the
        // payment sounds as usual but no money moves.
        int32_t i = FindDebt(place->PlaceType, place->ObjectId);
        if (i < 0) {
            o.Sounds.push_back(SndCash);
            return cash.Finish(o);
        }
        GDebt* debt = Debts[i];
        // No more than the debt is taken: 500 typed against a debt of 300 moves 300, although the
        // field still shows 500.
        int32_t pay = std::max(0, std::min(a, debt->Amount));
        Cash -= pay;
        debt->Amount -= pay;
        // A settled debt is removed by the index found above, so nothing may come between FindDebt
        // and this line that reorders Debts.
        if (debt->Amount <= 0) DeleteDebt(i);
        break;
    }
    case ServOfficial: {
        paid.PaySucceeded = true;
        // Without a valid city the readiness counts as 0, which gives the best odds.
        int32_t readiness = city != nullptr ? city->PoliceReadiness : 0;
        if (Chance(BribeChance(a, readiness, group->Goodwill))) {
            paid.BribeFailed = false;
            // Halved, but not below the city's minimum: with a minimum of 30, 80 falls to 40 and
            // 50 falls to 30.
            if (city != nullptr) city->PoliceReadiness = std::max(readiness / 2, city->MinPoliceReadiness);
        } else {
            paid.BribeFailed = true;
        }
        // The official keeps the money and his group gains goodwill whether or not the bribe
        // worked.
        Cash -= a;
        group->AddGoodwill(a);
        break;
    }
    case ServInformer: {
        paid.PaySucceeded = true;
        if (Chance(InformerChance(a, group->Goodwill))) {
            paid.InformerFailed = false;
            // Assumed until the loop finds a hidden group; it stays true only if there was nothing
            // left to reveal.
            paid.AllContactsKnown = true;
            for (int32_t i = 0; i < GroupCount && city != nullptr; ++i) {
                GGroup* g = Groups[i];
                if (g == nullptr || g->City != static_cast<uint32_t>(CurrentCity) || !g->Hidden) continue;
                // The gang's own crew, garage and hideout groups are passed over, as they are no
                // contacts to report.
                if (g->Id == city->CrewGroupId || g->Id == city->GarageGroupId || g->Id == city->HideoutGroupId)
                    continue;
                g->Hidden = 0;
                paid.AllContactsKnown = false;
                Log(o, "你的线人向你透露，" + g->GetName() + "正在" + GetCityName(CurrentCity) + ".\n", LogBlack);
                // One payment reveals one group at most, the first match in table order.
                break;
            }
        } else {
            paid.InformerFailed = true;
        }
        // Paid even when nobody was left to reveal: the informer keeps the money.
        Cash -= a;
        group->AddGoodwill(a);
        break;
    }
    // Places of other types take no money, and the outcome goes back without Done, though the text
    // field and status flags are already set.
    default: return o;
    }
    o.Done = true;
    o.Sounds.push_back(SndCash);
    return cash.Finish(o);
}

GObjectInfoOutcome BuySlot(GGroup* group) {
    GObjectInfoOutcome o;
    CashWatch cash;
    if (group == nullptr || (group->Kind != GroupGarage && group->Kind != GroupHideout)) return o;
    // Read once before Level changes, so the sum that is checked, paid and credited as goodwill is
    // the same.
    int32_t price = group->GetExpandPrice();
    if (price > Cash) {
        Warn("你手头的现金不足。");
        return o;
    }
    // Six is the highest level. The test stands before any change, so a full group costs nothing.
    if (group->Level >= 6) return o;
    ++group->Level;
    // Must follow the change of Level so that the group is brought up to date with its new size.
    group->Update();
    Cash -= price;
    group->AddGoodwill(price);
    o.Done = true;
    o.StatusUpdate = true;
    o.Sounds.push_back(SndCash);
    o.QuitCheck = true;
    return cash.Finish(o);
}

// ---- Buying and selling ----

GObjectInfoOutcome BuyItemFromStore(GGameObject* owner, GBagItem* item, const TPickReceiver& pick) {
    GObjectInfoOutcome o;
    CashWatch cash;
    GGroup* crew = CurrentCrewGroup();
    GServPlace* store = AsServPlace(owner);
    GGroup* storeGroup = store != nullptr ? FindGroup(store->GroupId) : nullptr;
    if (crew == nullptr || storeGroup == nullptr || item == nullptr) return o;
    // The item must really lie in this store's bag; placeholders are not for sale.
    if (store->PlaceType != ServStore || item->Info.Placeholder || store->IndexOfItem(item) < 0) return o;
    if (crew->Derived.Objects == 0) {
        Tell("请在团伙中选择成员，接受该项物品。");
        return o;
    }
    // One overdue loan in the current city closes the store to the player, whatever cash is at
    // hand.
    if (HasOverdueLoanInCity(static_cast<uint32_t>(CurrentCity))) {
        Warn(RandomOf3("黑店老板：\n\n我听说你还欠人钱？给我滚远点，穷鬼！",
                       "黑店老板：\n\n你这赖帐鬼，我不相信你，不想和你做生意！",
                       "黑店老板：\n\n劝您先去把债还了，再来小店购物吧……恕暂不接待。"));
        return o;
    }
    int32_t price = item->GetBuyPrice(GetGroupGoodwill(store));
    // The name is taken before the move, since the log line needs it after the item has changed
    // hands.
    AnsiString name = item->GetName();
    if (price > Cash) {
        Warn("黑店老板开价" + FormatMoney(price) + "出售" + name + "。你没那么多钱。");
        return o;
    }
    TPickItemRequest request;
    request.Caption = "把东西放在哪儿？";
    request.Prompt =
        "店主开价为" + FormatMoney(price) + "。请先选定欲接受此项物品的团伙成员或车辆，然后单击“确定”按钮购买。";
    request.ItemName = name;
    request.Giver = store;
    request.Item = item;
    request.Receivers = crew;
    // An unset picker and a cancelled choice both give null, and the purchase ends without a
    // trace.
    GGameObject* receiver = pick ? pick(request) : nullptr;
    if (receiver == nullptr) return o;
    // Looked up again after the choice, because MoveItem works by index and an index from before
    // the dialog might no longer fit.
    int32_t index = store->IndexOfItem(item);
    AnsiString message;
    // The cash is checked again: nothing may leave the store unpaid for.
    if (index < 0 || price > Cash) return o;
    // A refused move costs nothing; the message it filled in explains the reason in the log.
    if (!receiver->MoveItem(SectionBag, store, index, message)) {
        Log(o, message + "\n", LogBlack);
        return o;
    }
    Cash -= price;
    storeGroup->AddGoodwill(price);
    Log(o, "你购买了" + name + ",花费" + FormatMoney(price) + ".\n", LogNavy);
    o.ItemBought = true;
    o.Done = true;
    o.Sounds.push_back(SndPayShop);
    return cash.Finish(o);
}

GObjectInfoOutcome SellItemToStore(GGameObject* owner, GBagItem* item, const TRemover& remove) {
    GObjectInfoOutcome o;
    CashWatch cash;
    // Placeholders and items outside the gang's hands end here without a message.
    if (!IsGangItem(owner, item)) return o;
    GServPlace* buyer = FindServPlaceAtSelection(ServStore);
    if (buyer == nullptr) {
        Tell("在此城市没有认识的黑店老板，无法交易。");
        return o;
    }
    GGroup* buyerGroup = FindGroup(buyer->GroupId);
    if (buyerGroup == nullptr) return o;
    // The price depends on the goodwill before the sale, which AddGoodwill raises only afterwards.
    int32_t price = item->GetSellPrice(buyerGroup->Goodwill);
    if (price == 0) {
        Tell("这种破玩意儿还有谁要啊？不如趁早扔了吧。");
        return o;
    }
    AnsiString name = item->GetName();
    AnsiString title = buyer->GetTitle();
    if (!AskYes("你打算将你的" + name + "卖给" + title + "换取 " + FormatMoney(price) + "。是否确认交易？")) return o;
    if (!remove.Item) return o;
    // Composed before the removal, after which the item must not be read.
    AnsiString line = "你把" + name + "卖给" + title + ",换得" + FormatMoney(price) + ".";
    // The item leaves first (the owner's bag lets go of it); only what has left is paid for.
    if (!remove.Item(owner, item, -1)) return o;
    ++o.ObjectsRemoved;
    buyerGroup->AddGoodwill(price);
    Log(o, ShareIncome(price, line), LogNavy);
    o.Sounds.push_back(SndCash);
    o.Done = true;
    return cash.Finish(o);
}

GObjectInfoOutcome SellCarToDealer(GGameObject* object, const TRemover& remove) {
    GObjectInfoOutcome o;
    CashWatch cash;
    GCar* car = AsCar(object);
    if (car == nullptr || !car->GangOwned) return o;
    GServPlace* buyer = FindServPlaceAtSelection(ServDealer);
    if (buyer == nullptr) {
        Tell("在此城市尚未发现愿意收购赃车的黑店老板。");
        return o;
    }
    GGroup* buyerGroup = FindGroup(buyer->GroupId);
    if (buyerGroup == nullptr) return o;
    // Read once, so the car and everything in it are valued at the same goodwill.
    double goodwill = buyerGroup->Goodwill;
    int64_t carPrice = car->GetPrice(goodwill);
    // Summed in 64 bits, as many item prices together could pass the 32-bit range.
    int64_t load = 0;
    for (int32_t i = 0; i < car->ItemCount; ++i)
        if (car->Items[i] != nullptr) load += car->Items[i]->GetSellPrice(goodwill);
    AnsiString name = car->GetName();
    AnsiString title = buyer->GetTitle();
    AnsiString question = "你打算将这辆" + name + "卖给" + title + "换取 " + MoneyText(carPrice);
    if (load > 0) question += "；另计车内财物总价为" + MoneyText(load);
    if (!AskYes(question + "。是否确认交易？")) return o;
    // The question names both parts, the payment joins them: a car at 8000 with things worth 1500
    // inside brings 9500.
    int32_t total = Clamp32(carPrice + load);
    AnsiString line = "你把" + name + "卖给" + title + ",换得" + FormatMoney(total) + ".";
    // The car is removed with its load still inside; that is why the load is part of the price.
    if (!Leaves(remove, car)) return o;
    ++o.ObjectsRemoved;
    buyerGroup->AddGoodwill(total);
    Log(o, ShareIncome(total, line), LogNavy);
    o.Sounds.push_back(SndCash);
    o.Done = true;
    return cash.Finish(o);
}

// ---- Quest talks ----

GObjectInfoOutcome TalkToQuestGiver(int32_t q, bool withText, const TRemover& remove) {
    // The order of the cases matters. Skill jobs are settled first, as they have no object to look
    // for. Tracker quests come next, then a target the gang holds in the giver's city, then one it
    // holds elsewhere, and last a hint about where the target was seen. Each earlier case returns,
    // so the hint is given only when nothing can be delivered.
    GObjectInfoOutcome o;
    CashWatch cash;
    if (q < 0 || q >= QuestCount || Quests[q] == nullptr) return o;
    GQuest* quest = Quests[q];
    GServPlace* giver = FindServPlace(quest->GiverPlaceType, quest->GiverId);
    GGroup* giverGroup = giver != nullptr ? FindGroup(giver->GroupId) : nullptr;
    if (giverGroup == nullptr) return o;
    AnsiString reply = giver->GetTitle() + "说道：\n\n";
    AnsiString giverCity = GetCityName(static_cast<int32_t>(giverGroup->City));
    GGameObject* object = nullptr;
    GBagItem* item = nullptr;

    if (quest->Kind == QuestSkillJob) {
        GPerson* hero = PersonCount > 0 ? Persons[0] : nullptr;
        if (hero == nullptr) return o;
        int32_t skill = hero->GetSkill(quest->Skill);
        // Reaching the required level exactly is enough: with a level of 40, 39 is turned down and
        // 40 passes.
        if (skill < quest->SkillLevel) {
            if (withText) reply += quest->Text;
            AnsiString opening = RandomOf3("要坚持锻炼，因为目前你刚刚掌握了", "你的技能还不够格，现在只有",
                                           "你显然尚未准备充分，仅仅具备了");
            Tell(reply + opening + Num(skill) + "点" + GetSkillName(quest->Skill) + ".");
        } else if (GetGroupCity(hero->GroupId) == giverGroup->City) {
            // Shown before PayReward, which deletes the quest that this text reads.
            Tell(reply + "就是这个！你帮了我大忙，我得好好谢谢你。这是你的酬金，一共" + FormatMoney(quest->Reward) +
                 "，别客气，拿着吧。");
            PayReward(o, quest, giver, giverGroup);
        } else {
            Tell(reply + "听说你经过勤学苦练，已将自己的技能提升到较高的层次。请速至" + giverCity +
                 "，履行我们当初的约定。快来吧！");
        }
        return cash.Finish(o);
    }

    if (quest->Kind == QuestTracker) {
        if (FindQuestTarget(quest, false, 0, &object, &item) && item != nullptr) {
            // The tracked car goes to the giver's people first; the reward follows only once it has gone.
            AnsiString thanks = reply + "干的好！这就是那台配套的GPS跟踪显示器吧……嗯，这一回跟定不会丢了，这是" +
                                FormatMoney(quest->Reward) + "，作为你的酬金，收下吧。";
            // If the car stays, the function ends before the thanks and the reward, and the quest
            // remains open.
            if (object != nullptr && !Leaves(remove, object)) return o;
            ++o.ObjectsRemoved;
            Tell(thanks);
            PayReward(o, quest, giver, giverGroup);
            return cash.Finish(o);
        }
        // The search above may have set object without an item, so both are cleared before they
        // serve as results again.
        object = nullptr;
        item = nullptr;
        if (FindQuestTarget(quest, true, 0, &object, &item)) {
            Tell(reply + "我听说你把" + (object != nullptr ? object->GetName() : AnsiString()) +
                 "给偷来了...可我要你做的是安装GPS跟踪器，把车给我有什么用？很遗憾，我们先前的协议就此失效。");
            return o;
        }
    }

    object = nullptr;
    item = nullptr;
    if (FindQuestTarget(quest, true, giverGroup->City, &object, &item)) {
        // A range test on the kinds: it relies on the order of the enum, so a new kind placed
        // between these two would be handed over as well. The called function keeps its own cash
        // balance, so its outcome is returned unchanged.
        if (quest->Kind >= QuestCarOrder && quest->Kind <= QuestPhoto) return HandOverForQuest(object, item, remove);
        return o;
    }
    object = nullptr;
    item = nullptr;
    // City 0 searches without regard to the city; the giver's own was ruled out just above, so the
    // target found here has yet to be brought over.
    if (FindQuestTarget(quest, true, 0, &object, &item)) {
        // With an item set, object is merely its holder, so the item's name goes first.
        AnsiString what = item != nullptr ? item->GetName() : object != nullptr ? object->GetName() : AnsiString();
        Tell(reply + "我听说你偷到了" + what + "。为什么不把它带来，带到" + giverCity + "?");
        return o;
    }

    // The quest's own text is put in front only on request; the hint follows in either case.
    if (withText) reply += quest->Text;
    object = nullptr;
    item = nullptr;
    bool found = FindQuestTarget(quest, false, 0, &object, &item);
    if (!found) {
        if (quest->Kind == QuestKilling)
            reply += RandomOf4("他不在那儿？也许他躲起来了？这么说你没能完成任务咯。",
                               "他失踪了？既然我无法得知他是死是活，怎么把酬金付给你？",
                               "你没带回他死亡的证据，我怎么能知道他是不是真的下了地狱？所以么……你从我这儿一个子也甭"
                               "想拿走。",
                               "既然你说你杀了他，证据何在？没见到证据，我不会拿钱的。");
        else
            reply += RandomOf6("很遗憾，我无从得知你是否真下了手。", "很遗憾，目前很难再找到机会下手了。",
                               "再等几天，也许我能发现那东西的下落。", "我不知道到哪儿能找到这个。",
                               "它看来不在原处了。先暂搁几天，过些日子再来找我，也许会有新发现。",
                               "如果你过几天再来的话，也许到时我会有确切的新线索。");
        Tell(reply);
        return o;
    }
    GGroup* where = object != nullptr ? FindGroup(object->GroupId) : nullptr;
    if (where == nullptr) return o;
    AnsiString whereCity = GetCityName(static_cast<int32_t>(where->City));
    // For a killing the reply names the city alone and asks for a photograph; other quests also
    // name the group.
    if (quest->Kind == QuestKilling) {
        reply += "最后有人见到他，是在" + whereCity + "。";
        reply +=
            RandomOf4("带架照相机去，拍下他的尸体作为完事的证据。", "干掉他之后，用照相机留下现场的照片，带来给我。",
                      "去买架照相机，到时候给尸体留个念，回来换酬金。", "我要看到他横尸街头的样子，给我寄张照片吧。");
    } else {
        reply += quest->Count != 1 ? "你要的目标最后一次出现的地点是" : "最近出现的地点是";
        reply += where->GetName() + "，" + whereCity;
        // object is not null here, since a null one leaves where null and has already returned.
        if (quest->Kind == QuestTheft) reply += "，在" + object->GetName();
        reply += "。";
        reply += RandomOf5("下手要快。", "我要的很急。", "快去取来吧。", "你去那儿找找吧。", "你会在那儿找到它的。");
    }
    Tell(reply);
    return o;
}

GObjectInfoOutcome HandOverForQuest(GGameObject* object, GBagItem* item, const TRemover& remove) {
    GObjectInfoOutcome o;
    CashWatch cash;
    // With an item set, object is its holder and not the goods, so car stays null and later tests
    // on car tell the two cases apart.
    GCar* car = item == nullptr ? AsCar(object) : nullptr;
    if (object == nullptr || (item == nullptr && car == nullptr)) return o;
    int32_t q = FindQuestFor(object, item);
    GQuest* quest = q >= 0 && q < QuestCount ? Quests[q] : nullptr;
    GServPlace* giver = quest != nullptr ? FindServPlace(quest->GiverPlaceType, quest->GiverId) : nullptr;
    GGroup* giverGroup = giver != nullptr ? FindGroup(giver->GroupId) : nullptr;
    GGroup* objectGroup = FindGroup(object->GroupId);
    if (giverGroup == nullptr || objectGroup == nullptr) return o;
    // Goods and giver must be in the same city; the test also covers calls that do not come from
    // TalkToQuestGiver.
    if (giverGroup->City != objectGroup->City) {
        Tell("交待任务的联络人住在" + GetCityName(static_cast<int32_t>(giverGroup->City)) +
             "，如果要和他详谈，或是任务交差，请先抵达其所在的城市。");
        return o;
    }
    double goodwill = giverGroup->Goodwill;
    int64_t value = car != nullptr ? car->GetPrice(goodwill) : item->GetSellPrice(goodwill);
    // The fixed reward counts as the bonus unless the multiplier exceeds 1, which replaces it.
    // With a multiplier of 3 and a value of 2000, the bonus is 4000 and the total 6000.
    int64_t bonus = quest->Reward > 0 ? quest->Reward : 0;
    if (quest->PriceMultiplier > 1) bonus = int64_t(quest->PriceMultiplier - 1) * value;
    int32_t total = Clamp32(value + bonus);
    AnsiString title = giver->GetTitle();
    AnsiString name = car != nullptr ? car->GetName() : item->GetName();

    AnsiString praise =
        RandomOf7("干得不赖，我已经找它很久了！", "你拿到了！我的老天！", "你一直是最棒的，" + GetHeroName() + "! ",
                  "你真是个专家，" + GetHeroName() + ". ", "做得好，我找的就是这个。", "对，是这个没错。",
                  "好耶！我朝思暮想的东东就是这个，没错啦！");
    AnsiString offer = title + "说道：\n\n" + praise + "我愿付";
    if (value > 0) offer += MoneyText(value) + "，外加";
    offer += "额外奖金" + MoneyText(bonus) + "，交换这辆" + name + ". ";
    // Delivered does not yet include this piece, so with a Count of 3 the closing words appear
    // when Delivered is 2.
    if (quest->Count > 1)
        offer +=
            quest->Delivered == quest->Count - 1 ? "加上这辆就齐了……" : "光这辆还不够，下次弄到别的车，记得联系我！";
    offer += RandomOf4("怎样，舍得把它让给我么？", "让给我吧，怎样？", "卖给我吧，怎样？", "决定把它让给我了么？");
    if (!AskYes(offer)) return o;

    // Every text is ready before the car or item is freed; it leaves first, and only then is it paid for.
    AnsiString line = "你用自己名下的" + name + "和" + title + "换了" + FormatMoney(total);
    bool left = car != nullptr ? Leaves(remove, car) : Leaves(remove, object, item);
    if (!left) return o;
    ++o.ObjectsRemoved;
    // Counted only after the goods have left. With a Count of 3, the second delivery logs 2/3 and
    // keeps the quest, the third completes it.
    int32_t delivered = ++quest->Delivered;
    if (delivered < quest->Count) {
        line += " (任务进度: " + Num(delivered) + "/" + Num(quest->Count) + ").";
    } else {
        line += " (任务完成).";
        // Count and Delivered are read before this point; the quest must not be used below.
        DeleteQuest(QuestIndex(quest));
        o.Sounds.push_back(SndSuccess);
    }
    Log(o, ShareIncome(total, line), LogNavy);
    giverGroup->AddGoodwill(total);
    o.StatusUpdate = true;
    o.Done = true;
    return cash.Finish(o);
}

// ---- Throwing away, abandoning, firing ----

GObjectInfoOutcome ThrowAwayItem(GGameObject* owner, GBagItem* item, const TRemover& remove) {
    // No money moves in this or the two functions after it, so they keep no cash balance and leave
    // CashMoved alone.
    GObjectInfoOutcome o;
    if (!IsGangItem(owner, item)) return o;
    if (!AskYes("你决定丢弃" + item->GetName() + "。是否想好了？")) return o;
    // If the remover refuses, the outcome stays empty and the caller sees no Done.
    if (Leaves(remove, owner, item)) {
        ++o.ObjectsRemoved;
        o.Done = true;
        o.Sounds.push_back(SndDrop);
    }
    return o;
}

GObjectInfoOutcome AbandonCar(GGameObject* object, const TRemover& remove) {
    GObjectInfoOutcome o;
    GCar* car = AsCar(object);
    // Besides ownership, the action screen must be closed; ThrowAwayItem has no such limit.
    if (car == nullptr || !car->GangOwned || ActionScreenOpen) return o;
    if (!AskYes("你决定遗弃这辆" + car->GetName() + "。确定不反悔么?")) return o;
    if (Leaves(remove, car)) {
        ++o.ObjectsRemoved;
        o.Done = true;
    }
    return o;
}

GObjectInfoOutcome FireCrewMember(GGameObject* object, const TRemover& remove) {
    GObjectInfoOutcome o;
    GPerson* person = AsPerson(object);
    // Only a crew member other than the hero, outside the action screen.
    if (!IsCrewMember(person) || person->Hero || ActionScreenOpen) return o;
    // The title is read for the question, before the person can be removed.
    if (!AskYes("当真要解雇此人么？成员解雇后，无法再次起用。确定解雇" + person->GetTitle() + "?")) return o;
    // Done follows the remover's answer, not the player's yes, so a refused removal reports no
    // change.
    if (Leaves(remove, person)) {
        ++o.ObjectsRemoved;
        o.Done = true;
    }
    return o;
}
