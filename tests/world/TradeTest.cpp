/*
 * Plays the deals a player can make with people and places: loans, repayments, bribes, informers,
 * slots, buying, selling, dismissals and quests. Each test builds a small world, sets the cash,
 * scripts the random draws and the answer to yes/no questions, makes one call and then checks the
 * outcome record, the globals and the message boxes. Functions that take something away get a
 * remover from the caller, and payment has to depend on what that remover reports. Quest tests add
 * a giver and a hero on top of the same fixture.
 */
#include <gtest/gtest.h>

#include "support/ScriptedRandom.h"
#include "support/TradeWorld.h"
#include "world/EventLog.h"
#include "world/Items.h"
#include "world/Trade.h"

namespace {

class Trade : public TradeWorld {
public:
    AnsiString LastLog() const { return EventCount > 0 ? AnsiString(EventLog[EventCount - 1].Text) : AnsiString(); }
    // Takes the item from its owner, as the main window's handler does, and the object through the host.
    TRemover Remover() {
        return {.Item =
                    [this](GGameObject* owner, GBagItem* item, int32_t index) {
                        // Counted before the attempt, so a refused removal would count too. A
                        // negative index means the position is unknown and the item is looked up
                        // by pointer. Objects removed through the other callback are not counted.
                        ++removals;
                        return owner->RemoveItem(index >= 0 ? index : owner->IndexOfItem(item));
                    },
                .Object = [](GGameObject* object) { return DeleteWorldObject(object, -1); }};
    }
    int removals = 0;
};

// Typed amounts that are no amount, too much, or fine; a refused one leaves the cash and the debts alone.
TEST_F(Trade, BorrowingUpToTheLimit) {
    GGroup* sharks = MakeGroup(GroupLoanShark);
    GServPlace* lender = MakeServPlace(sharks, ServLender, 3, "放贷人");
    // The lender's limit is 150000, and one more is refused. "  +2000x" reads as 2000: leading
    // blanks and a plus sign are accepted and the rest is dropped. 4294967296 is 2 to the 32nd and
    // would become 0 if cut to 32 bits, so the row expects the answer for too much, not the one
    // for no amount. The twenty nines do not fit 64 bits either.
    struct Case {
        const char* typed;
        bool lent;
        const char* boxText; // the box's text after the lender's title
        const char* edit;    // what the box shows afterwards, "" when untouched
    } cases[] = {
        {"150000", true, nullptr, "150000"},
        {"150001", false, "说道:\n\n不行不行。少要点吧。", ""},
        {"  +2000x", true, nullptr, "2000"},
        {"0", false, "问道：\n\n你要什么？", "0"},
        {"-5000", false, "问道：\n\n你要什么？", "0"},
        {"", false, "问道：\n\n你要什么？", "0"},
        {"钱", false, "问道：\n\n你要什么？", "0"},
        {"99999999999999999999", false, "说道:\n\n不行不行。少要点吧。", ""},
        {"4294967296", false, "说道:\n\n不行不行。少要点吧。", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        while (DebtCount > 0) DeleteDebt(0);
        host.MsgBoxes.clear();
        Cash = 1000;
        // Each scripted draw has a label, a range and the value to return. Only the refusal of too
        // large a sum is scripted, and an accepted loan gets an empty script.
        ScriptedRandom draws(c.lent ? TDraws{} : TDraws{{"the lender's refusal", 3, 0}});
        GObjectInfoOutcome o = BorrowFromLender(lender, c.typed);
        EXPECT_EQ(o.Done, c.lent);
        EXPECT_EQ(o.BorrowText, c.edit);
        if (c.lent) {
            // The expected sum comes from the same parser, so the row with stray characters needs
            // no special case.
            int32_t amount = static_cast<int32_t>(ReadAmount(c.typed));
            EXPECT_EQ(Cash, 1000 + amount);
            EXPECT_EQ(o.CashMoved, amount);
            ASSERT_EQ(DebtCount, 1);
            // The first day's interest is added at once and cut to a whole number, so the debt
            // starts at the loan or above it.
            EXPECT_EQ(Debts[0]->Amount, amount + static_cast<int32_t>(amount * Debts[0]->DailyRate));
            EXPECT_EQ(Debts[0]->DaysLeft, 60);
            EXPECT_EQ(Debts[0]->GroupId, sharks->Id);
            EXPECT_EQ(o.Sounds, std::vector<int32_t>{4});
            EXPECT_TRUE(host.MsgBoxes.empty());
        } else {
            EXPECT_EQ(Cash, 1000);
            EXPECT_EQ(DebtCount, 0);
            ASSERT_EQ(host.MsgBoxes.size(), 1u);
            EXPECT_EQ(host.MsgBoxes[0].Text, lender->GetTitle() + c.boxText);
            EXPECT_EQ(host.MsgBoxes[0].Flags, MB_ICONINFORMATION);
        }
    }
}

TEST_F(Trade, FirstDayInterestOfASmallLoanTruncates) {
    GGroup* sharks = MakeGroup(GroupLoanShark);
    // This works out to a goodwill of about -50. At that rate 100 earns about 0.5 on the first
    // day, which truncates to 0, so the debt below must be exactly 100; rounding upwards would
    // make it 101.
    sharks->Goodwill = 100 - 0.005 / 0.003333 * 100; // a daily rate of about 0.005
    GServPlace* lender = MakeServPlace(sharks, ServLender);
    sharks->Goodwill = 0;
    Cash = 0;
    ASSERT_TRUE(BorrowFromLender(lender, "100").Done);
    EXPECT_EQ(Debts[0]->Amount, 100);
    EXPECT_EQ(Cash, 100);
}

TEST_F(Trade, RepayingTakesNoMoreThanTheDebt) {
    GServPlace* lender = MakeServPlace(MakeGroup(GroupLoanShark), ServLender, 3);
    // Against a debt of 1000, paying 400 leaves 600, while 5000 takes just 1000 and deletes the
    // debt, the same as paying the exact sum.
    struct Case {
        const char* typed;
        int32_t cashAfter;
        int32_t debtAfter; // -1: deleted
    } cases[] = {{"400", 9600, 600}, {"1000", 9000, -1}, {"5000", 9000, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        while (DebtCount > 0) DeleteDebt(0);
        MakeDebt(lender, 1000, 5);
        // Enough to cover the typed 5000, so what limits the payment is the debt and not the cash.
        Cash = 10000;
        GPaymentState state;
        GObjectInfoOutcome o = PayPlace(lender, state, c.typed);
        EXPECT_TRUE(o.Done);
        EXPECT_TRUE(state.PaySucceeded);
        EXPECT_EQ(Cash, c.cashAfter);
        // CashMoved is signed from the player's side: paying 400 gives -400, while a loan gives a
        // positive figure.
        EXPECT_EQ(o.CashMoved, c.cashAfter - 10000);
        if (c.debtAfter < 0) {
            EXPECT_EQ(DebtCount, 0);
        } else {
            ASSERT_EQ(DebtCount, 1);
            EXPECT_EQ(Debts[0]->Amount, c.debtAfter);
        }
        EXPECT_EQ(o.Sounds, std::vector<int32_t>{4});
    }
}

// A creditor owed nothing any more (paid elsewhere) counts as paid and the payment sounds, but no money moves.
TEST_F(Trade, PayingWhereNothingIsOwedSoundsPaidAndMovesNoMoney) {
    // No debt is made for either creditor, so both kinds must cope with finding none.
    for (uint8_t type : {ServBoss, ServLender}) {
        SCOPED_TRACE(static_cast<int>(type));
        GServPlace* creditor = MakeServPlace(MakeGroup(type == ServBoss ? GroupMafiaBoss : GroupLoanShark), type, 3);
        Cash = 5000;
        GPaymentState state;
        GObjectInfoOutcome o = PayPlace(creditor, state, "1000");
        // Done and PaySucceeded part here: no payment was carried out, yet the creditor counts as
        // satisfied. Callers must not take one flag for the other.
        EXPECT_FALSE(o.Done);
        EXPECT_TRUE(state.PaySucceeded);
        EXPECT_EQ(o.Sounds, std::vector<int32_t>{4});
        EXPECT_EQ(Cash, 5000);
        EXPECT_EQ(o.CashMoved, 0);
        // The typed amount stays in the box because nothing was taken from it.
        EXPECT_EQ(o.PayText, "1000");
        EXPECT_TRUE(o.StatusUpdate); // the frame shows that nothing is owed
        EXPECT_TRUE(o.QuitCheck);
    }
}

TEST_F(Trade, PaymentsRefusedWithCashUnchanged) {
    GServPlace* official = MakeServPlace(MakeGroup(GroupOfficer), ServOfficial, 2, "Officer");
    // Two refusals are covered. Text that gives no positive sum draws one of 3 answers from the
    // official, and a sum above the 2000 in cash draws one of 5 warnings under a different icon.
    // The last amount is larger than 32 bits hold, and its digits must still appear in full.
    struct Case {
        const char* typed;
        TDraws draws;
        AnsiString box;
        int32_t flags;
    } cases[] = {
        {"-100",
         {{"the answer to no sum", 3, 0}},
         official->GetTitle() + "说道：\n\n你说大声点，我听不清。",
         MB_ICONINFORMATION},
        {"",
         {{"the answer to no sum", 3, 1}},
         official->GetTitle() + "说道：\n\n你说明白些，准备付我多少？",
         MB_ICONINFORMATION},
        {"abc",
         {{"the answer to no sum", 3, 2}},
         official->GetTitle() + "说：\n\n我没明白你的意思。",
         MB_ICONINFORMATION},
        {"2001", {{"the warning of too little cash", 5, 0}}, "你可没那么多钱。", MB_ICONWARNING},
        {"2001", {{"the warning of too little cash", 5, 2}}, "你上哪儿去找$2,001?", MB_ICONWARNING},
        {"12345678901", {{"the warning of too little cash", 5, 2}}, "你上哪儿去找$12345,678,901?", MB_ICONWARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.MsgBoxes.clear();
        Cash = 2000;
        // Taken anew for each row, to prove that a refused bribe leaves the police as they were.
        int32_t readiness = Cities[0].PoliceReadiness;
        ScriptedRandom draws(c.draws);
        GPaymentState state;
        GObjectInfoOutcome o = PayPlace(official, state, c.typed);
        EXPECT_FALSE(o.Done);
        EXPECT_FALSE(state.PaySucceeded);
        EXPECT_EQ(Cash, 2000);
        EXPECT_EQ(Cities[0].PoliceReadiness, readiness);
        ASSERT_EQ(host.MsgBoxes.size(), 1u);
        EXPECT_EQ(host.MsgBoxes[0].Text, c.box);
        EXPECT_EQ(host.MsgBoxes[0].Flags, c.flags);
    }
}

TEST_F(Trade, BribeHalvesReadinessDownToTheMinimum) {
    // The chances are checked on their own first, so a wrong formula shows up here and not as a
    // puzzling failure in the payments below.
    EXPECT_FLOAT_EQ(BribeChance(5000, 50, 0), 0.375f);
    EXPECT_FLOAT_EQ(BribeChance(20000, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(InformerChance(500, 10), 0.3f);
    GGroup* office = MakeGroup(GroupOfficer);
    office->GoodwillScale = 100000;
    GServPlace* official = MakeServPlace(office, ServOfficial);
    // 37 halves to 18 and is lifted to the minimum of 20; 41 halves to 20 with the remainder
    // dropped; 60 becomes 30. In the last row the draw of 10000 makes the bribe fail, and
    // readiness stays at 60.
    struct Case {
        int32_t readiness;
        int32_t draw;
        int32_t after;
        bool failed;
    } cases[] = {{37, 0, 20, false}, {41, 0, 20, false}, {60, 0, 30, false}, {60, 10000, 60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readiness);
        Cities[0].PoliceReadiness = c.readiness;
        Cash = 8000;
        // Goodwill grows with each payment, so without this reset the second row would start from
        // 5.
        office->Goodwill = 0;
        ScriptedRandom draws({{"the bribe works", ChanceRange, c.draw}});
        GPaymentState state;
        GObjectInfoOutcome o = PayPlace(official, state, "5000");
        EXPECT_TRUE(o.Done);
        // Success here means that the money was accepted. Whether the bribe had its effect is told
        // by BribeFailed alone.
        EXPECT_TRUE(state.PaySucceeded);
        EXPECT_EQ(state.BribeFailed, c.failed);
        EXPECT_EQ(Cities[0].PoliceReadiness, c.after);
        EXPECT_EQ(Cash, 3000); // paid either way
        // 5000 against a scale of 100000 is 5 percent, hence a gain of 5 points, which a failed
        // bribe earns as well.
        EXPECT_DOUBLE_EQ(office->Goodwill, 5.0);
    }
}

TEST_F(Trade, InformerRevealsTheFirstHiddenStreetGroup) {
    GGroup* den = MakeGroup(GroupInformer);
    GServPlace* informer = MakeServPlace(den, ServInformer);
    GGroup* garage = MakeGroup(GroupGarage);
    garage->Hidden = 1;
    // The garage is hidden, in the informer's city and made before the bank, yet it must be passed
    // over because it is registered as the city's own garage.
    Cities[0].GarageGroupId = garage->Id;
    // A hidden group in city 2 is no candidate for an informer in city 1, so the bank made after
    // it is the first that qualifies.
    GGroup* elsewhere = MakeGroup(GroupBank, 2);
    elsewhere->Hidden = 1;
    GGroup* bank = MakeGroup(GroupBank);
    bank->Hidden = 1;
    bank->Name = "银行区";
    Cash = 1000;
    {
        ScriptedRandom draws({{"the informer talks", ChanceRange, 0}});
        GPaymentState state;
        GObjectInfoOutcome o = PayPlace(informer, state, "500");
        EXPECT_FALSE(state.AllContactsKnown);
        EXPECT_FALSE(state.InformerFailed);
        EXPECT_EQ(bank->Hidden, 0);
        EXPECT_EQ(garage->Hidden, 1);
        EXPECT_EQ(elsewhere->Hidden, 1);
        ASSERT_EQ(o.Logged.size(), 1u);
        EXPECT_EQ(o.Logged[0], "你的线人向你透露，银行区正在" + GetCityName(1) + ".\n");
        EXPECT_EQ(Cash, 500);
    }
    {
        // Nobody is left to reveal: the informer still keeps the money.
        ScriptedRandom draws({{"the informer talks", ChanceRange, 0}});
        GPaymentState state;
        GObjectInfoOutcome o = PayPlace(informer, state, "500");
        // The garage and the group in city 2 are still hidden, but neither counts as something
        // left to reveal.
        EXPECT_TRUE(state.AllContactsKnown);
        EXPECT_TRUE(o.Logged.empty());
        EXPECT_EQ(Cash, 0);
    }
}

TEST_F(Trade, SlotPurchase) {
    GGroup* garage = MakeGroup(GroupGarage);
    garage->PriceBase = 100;
    garage->GoodwillScale = 100000;
    garage->Level = 2;
    // Level was written by hand, so the derived values have to be refreshed before the purchase
    // reads them.
    garage->Update();
    // Exactly the price of the third slot here, which shows that cash equal to the price is
    // enough.
    Cash = 25000;
    GObjectInfoOutcome o = BuySlot(garage);
    EXPECT_TRUE(o.Done);
    EXPECT_EQ(garage->Level, 3);
    // The purchase refreshes the derived capacity itself; the test makes no Update call in
    // between.
    EXPECT_EQ(garage->Derived.Capacity, 3);
    EXPECT_EQ(Cash, 0);
    EXPECT_EQ(BuySlot(garage).Done, false);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Text, "你手头的现金不足。");
    // Six is the highest level. The large sum of cash rules out poverty as the reason for the
    // refusal, and this refusal shows no box, unlike the one for lack of money.
    garage->Level = 6;
    garage->Update();
    Cash = 10000000;
    host.MsgBoxes.clear();
    EXPECT_FALSE(BuySlot(garage).Done);
    EXPECT_EQ(garage->Level, 6);
    EXPECT_EQ(Cash, 10000000);
    EXPECT_TRUE(host.MsgBoxes.empty());
}

TEST_F(Trade, BuyingFromAStore) {
    GGroup* shop = MakeGroup(GroupBlackShop);
    shop->Goodwill = 40;
    GServPlace* store = MakeServPlace(shop, ServStore, 1, "店主");
    GBagItem* ware = store->AddItem(ItemPistolBeretta, 1);
    ware->Info.Price = 1000;
    // Worked out once for the whole table. That holds because each replacement ware below gets the
    // same base price of 1000 and the shop's goodwill of 40 is what the price follows.
    int32_t price = ware->GetBuyPrice(40);
    EXPECT_LT(price, ware->GetBuyPrice(0));
    GPerson* buyer = MakePerson(crew, 2);
    // The debt is owed to a loan shark and not to the shop, yet the store still turns an overdue
    // debtor away.
    GServPlace* lender = MakeServPlace(MakeGroup(GroupLoanShark), ServLender, 8);
    struct Case {
        const char* name;
        int32_t cash;
        bool overdue, pick, full;
        bool bought;
        const char* box;
    } cases[] = {
        {"bought", 5000, false, true, false, true, nullptr},
        {"too dear", 100, false, true, false, false, nullptr},
        {"overdue loan", 5000, true, true, false, false, "黑店老板：\n\n我听说你还欠人钱？给我滚远点，穷鬼！"},
        {"pick cancelled", 5000, false, false, false, false, nullptr},
        {"full bag", 5000, false, true, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.MsgBoxes.clear();
        while (DebtCount > 0) DeleteDebt(0);
        // A bought ware now belongs to the buyer, so the shelf is filled again before the next
        // row. The null test comes first to keep a null pointer out of the lookup.
        if (ware == nullptr || store->IndexOfItem(ware) < 0) {
            ware = store->AddItem(ItemPistolBeretta, 1);
            ware->Info.Price = 1000;
        }
        while (buyer->ItemCount > 0) buyer->RemoveItem(0);
        // Fills the bag until AddItem refuses or MaxItems is reached; the loop body is empty
        // because the condition does the adding.
        if (c.full)
            for (int k = 0; k < MaxItems && buyer->AddItem(ItemPileOfDollars, 1) != nullptr; ++k) {
            }
        // Thirty days past due: a negative number of days left makes the debt overdue.
        if (c.overdue) MakeDebt(lender, 100, -30);
        Cash = c.cash;
        int picks = 0;
        ScriptedRandom draws(c.overdue ? TDraws{{"the store's refusal of a debtor", 3, 0}} : TDraws{});
        // Stands in for the dialog that asks who receives the ware. Its checks run just when the
        // purchase gets that far, and a null answer means the player cancelled.
        GObjectInfoOutcome o = BuyItemFromStore(store, ware, [&](const TPickItemRequest& r) -> GGameObject* {
            ++picks;
            EXPECT_EQ(r.Caption, "把东西放在哪儿？");
            EXPECT_EQ(r.Receivers, crew);
            EXPECT_EQ(r.Prompt, "店主开价为" + FormatMoney(price) +
                                    "。请先选定欲接受此项物品的团伙成员或车辆，然后单击“确定”按钮购买。");
            return c.pick ? buyer : nullptr;
        });
        EXPECT_EQ(o.Done, c.bought);
        EXPECT_EQ(Cash, c.bought ? c.cash - price : c.cash);
        if (c.bought) {
            EXPECT_EQ(store->IndexOfItem(ware), -1);
            // The same pointer turns up in the buyer's bag, so the item itself changes hands and
            // no copy is made. That is also why its name can still be read for the log check
            // below.
            EXPECT_GE(buyer->IndexOfItem(ware), 0);
            EXPECT_EQ(o.Logged.back(), "你购买了" + ware->GetName() + ",花费" + FormatMoney(price) + ".\n");
            EXPECT_TRUE(o.ItemBought);
            EXPECT_EQ(o.Sounds, std::vector<int32_t>{3});
            // Makes the next row stock a new ware instead of following this one into a bag that is
            // about to be emptied.
            ware = nullptr;
        }
        // The picker was answered, but the bag had no room. The one logged line is the refusal,
        // and the cash check above shows that nothing was charged.
        if (c.full) {
            EXPECT_EQ(o.Logged.size(), 1u); // the bag's refusal
        }
        if (c.box) {
            ASSERT_EQ(host.MsgBoxes.size(), 1u);
            EXPECT_EQ(host.MsgBoxes[0].Text, c.box);
        }
        // Cash is compared with the price before the player is asked where to put the ware.
        if (c.cash < price) {
            EXPECT_EQ(picks, 0);
        }
    }
}

TEST_F(Trade, SellingItemsAndCars) {
    GGroup* shop = MakeGroup(GroupBlackShop);
    shop->Goodwill = 100;
    GServPlace* store = MakeServPlace(shop, ServStore, 1, "店主");
    // The sale call is not given a dealer. The log line checked further down carries this one's
    // title, so the buyer is found in the world.
    GServPlace* dealer = MakeServPlace(shop, ServDealer, 1, "车贩");
    (void)store;
    GPerson* member = MakePerson(crew, 2);
    GBagItem* loot = member->AddItem(ItemPistolBeretta, 1);
    loot->Info.Price = 1000;
    // Read before the sale, since the item no longer exists afterwards.
    int32_t price = loot->GetSellPrice(100);
    Cash = 0;
    // A declined offer must stop before the remover is called, which the zero count proves.
    host.Answer = IDNO;
    EXPECT_FALSE(SellItemToStore(member, loot, Remover()).Done);
    EXPECT_EQ(removals, 0);
    host.Answer = IDYES;
    GObjectInfoOutcome sold = SellItemToStore(member, loot, Remover());
    EXPECT_TRUE(sold.Done);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(Cash, price);
    // The sold item is freed: ask the bag what it holds, not where the freed item was.
    loot = nullptr;
    for (int32_t k = 0; k < member->ItemCount; ++k)
        EXPECT_NE(member->Items[k]->ItemId, ItemPistolBeretta) << "the pistol was sold";

    // Worthless: refused before the question.
    GBagItem* junk = member->AddItem(ItemPistolBeretta, 1);
    junk->Info.Price = 0;
    host.MsgBoxes.clear();
    EXPECT_FALSE(SellItemToStore(member, junk, Remover()).Done);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Text, "这种破玩意儿还有谁要啊？不如趁早扔了吧。");

    // A bag that does not let go is not paid for.
    GBagItem* stuck = member->AddItem(ItemPistolBeretta, 1);
    stuck->Info.Price = 1000;
    Cash = 0;
    // This remover reports failure. Money may be added only after the removal has succeeded, or
    // the player would be paid and keep the item. The object callback can be null because selling
    // an item does not need it.
    EXPECT_FALSE(SellItemToStore(member, stuck,
                                 {.Item = [](GGameObject*, GBagItem*, int32_t) { return false; }, .Object = nullptr})
                     .Done);
    EXPECT_EQ(Cash, 0);

    GGroup* garage = MakeGroup(GroupGarage);
    GCar* car = MakeNamedCar(garage, "跑车", true);
    GBagItem* trunk = car->AddItem(ItemPistolBeretta, 1);
    trunk->Info.Price = 1000;
    // A car is sold with its contents, so the expected sum is its own price plus the sell price of
    // the pistol inside. It must be worked out now, because the sale deletes both.
    int32_t total = car->GetPrice(100) + trunk->GetSellPrice(100);
    host.MsgBoxes.clear();
    Cash = 0;
    GObjectInfoOutcome car_sold = SellCarToDealer(car, Remover());
    EXPECT_TRUE(car_sold.Done);
    EXPECT_EQ(Cash, total);
    EXPECT_EQ(CarCount, 0);
    // The player is told of the extra value of the contents before agreeing.
    EXPECT_NE(host.MsgBoxes[0].Text.find("；另计车内财物总价为"), AnsiString::npos);
    EXPECT_EQ(car_sold.Logged[0], "你把跑车卖给" + dealer->GetTitle() + ",换得" + FormatMoney(total) + ".\n");

    // Not the gang's car: nothing to sell.
    GCar* strangers = MakeNamedCar(MakeGroup(GroupMainRoad), "别人的车", false);
    host.MsgBoxes.clear();
    EXPECT_FALSE(SellCarToDealer(strangers, Remover()).Done);
    EXPECT_TRUE(host.MsgBoxes.empty());
    EXPECT_EQ(CarCount, 1);
}

TEST_F(Trade, NobodyFiresTheHeroAndNothingThrowsAwayAPlaceholder) {
    GPerson* hero = MakeHero();
    GPerson* member = MakePerson(crew, 2);
    // With yes set in advance, the refusals for the hero and the placeholder must come from the
    // rules and not from the player's answer.
    host.Answer = IDYES;
    EXPECT_FALSE(FireCrewMember(hero, Remover()).Done);
    EXPECT_TRUE(host.MsgBoxes.empty());
    EXPECT_TRUE(FireCrewMember(member, Remover()).Done);
    EXPECT_EQ(PersonCount, 1);

    GBagItem* placeholder = hero->AddItem(GetSectionPlaceholderItem(1), 1);
    EXPECT_FALSE(ThrowAwayItem(hero, placeholder, Remover()).Done);
    // Still zero although a member was dismissed: people leave through the object callback, which
    // does not count.
    EXPECT_EQ(removals, 0);
    GBagItem* knife = hero->AddItem(ItemPistolBeretta, 1);
    host.Answer = IDNO;
    EXPECT_FALSE(ThrowAwayItem(hero, knife, Remover()).Done);
    EXPECT_EQ(removals, 0);
    host.Answer = IDYES;
    GObjectInfoOutcome thrown = ThrowAwayItem(hero, knife, Remover());
    EXPECT_TRUE(thrown.Done);
    EXPECT_EQ(thrown.Sounds, std::vector<int32_t>{29});

    GCar* car = MakeNamedCar(crew, "破车", true);
    GObjectInfoOutcome abandoned = AbandonCar(car, Remover());
    EXPECT_TRUE(abandoned.Done);
    // Abandoning a car is silent, while throwing an item away plays a sound.
    EXPECT_TRUE(abandoned.Sounds.empty());
    EXPECT_EQ(CarCount, 0);
}

// ---- Quests ----

class QuestTrade : public Trade {
public:
    GGroup* bossHouse = nullptr;
    GServPlace* giver = nullptr;
    void SetUp() override {
        // The base set-up has to come first, because it prepares the world that the giver and the
        // hero are added to.
        Trade::SetUp();
        bossHouse = MakeGroup(GroupMafiaBoss);
        bossHouse->GoodwillScale = 100000;
        giver = MakeServPlace(bossHouse, ServBoss, 5, "教父");
        MakeHero();
    }
};

TEST_F(QuestTrade, CarOrderForThreeInSteps) {
    // Three cars are wanted at a reward of 1000 each, and every delivery is paid on the spot
    // instead of at the end.
    GQuest* quest = MakeQuest(QuestCarOrder, giver, 1000, 3);
    quest->TargetName = "订单车";
    GGroup* garage = MakeGroup(GroupGarage);
    host.Answer = IDYES;
    const char* progress[] = {" (任务进度: 1/3).", " (任务进度: 2/3).", " (任务完成)."};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Each handover removes the car, so every step needs a new one. It matches the order by
        // its name.
        GCar* car = MakeNamedCar(garage, "订单车", true);
        // Priced again in each step, with the giver's goodwill as it stands just before the
        // handover.
        int32_t value = car->GetPrice(bossHouse->Goodwill);
        int32_t cashBefore = Cash;
        host.MsgBoxes.clear();
        // The thanks are drawn before the question, and the script follows that order.
        ScriptedRandom draws({{"the giver's thanks", 7, 4}, {"the question of the offer", 4, 0}});
        GObjectInfoOutcome o = HandOverForQuest(car, nullptr, Remover());
        ASSERT_TRUE(o.Done);
        ASSERT_EQ(host.MsgBoxes.size(), 1u);
        const AnsiString& offer = host.MsgBoxes[0].Text;
        EXPECT_EQ(host.MsgBoxes[0].Flags, MB_YESNO | MB_ICONQUESTION);
        // Position 0 means that the offer has to begin with this text; the sum and the question
        // follow it.
        EXPECT_EQ(offer.find("教父，黑手党头目说道：\n\n做得好，我找的就是这个。我愿付"), 0u) << offer;
        EXPECT_EQ(offer.find("加上这辆就齐了……") != AnsiString::npos, k == 2);
        EXPECT_EQ(offer.find("光这辆还不够") != AnsiString::npos, k < 2);
        EXPECT_EQ(Cash, cashBefore + value + 1000);
        ASSERT_EQ(o.Logged.size(), 1u);
        EXPECT_EQ(o.Logged[0],
                  "你用自己名下的订单车和教父，黑手党头目换了" + FormatMoney(value + 1000) + progress[k] + "\n");
        EXPECT_EQ(o.Sounds, k == 2 ? std::vector<int32_t>{34} : std::vector<int32_t>{});
        // The quest survives two deliveries and is deleted with the third. The local quest pointer
        // must not be used after that.
        EXPECT_EQ(QuestCount, k == 2 ? 0 : 1);
    }
}

TEST_F(QuestTrade, PriceMultiplierPaysTheCarsWorthAgainInstead) {
    GQuest* quest = MakeQuest(QuestCarOrder, giver, 1000);
    quest->TargetName = "订单车";
    // A multiplier of 3 pays the car's value once as its price and twice more as the bonus. The
    // fixed reward of 1000 is then not added, so the total is exactly three times the value.
    quest->PriceMultiplier = 3;
    GCar* car = MakeNamedCar(MakeGroup(GroupGarage), "订单车", true);
    int32_t value = car->GetPrice(0);
    host.Answer = IDYES;
    Cash = 0;
    ScriptedRandom draws({{"the giver's thanks", 7, 0}, {"the question of the offer", 4, 0}});
    EXPECT_TRUE(HandOverForQuest(car, nullptr, Remover()).Done);
    EXPECT_EQ(Cash, 3 * value);
    EXPECT_NE(host.MsgBoxes[0].Text.find("额外奖金" + FormatMoney(2 * value)), AnsiString::npos);
}

TEST_F(QuestTrade, HandOverRefusedFromAnotherCityOrWhenTheItemStays) {
    GQuest* quest = MakeQuest(QuestTheft, giver, 3000);
    quest->ItemName = "名画";
    // The carrier starts in city 2 while the giver lives in city 1. The handover is refused with a
    // hint where to go, before any offer is made.
    GGroup* away = MakeGroup(GroupCrew, 2);
    GPerson* carrier = MakePerson(away, 9);
    GBagItem* painting = carrier->AddItem(ItemPistolBeretta, 1);
    // Only the name ties the item to the quest; its kind is an ordinary pistol.
    painting->Name = "名画";
    host.Answer = IDYES;
    Cash = 0;
    EXPECT_FALSE(HandOverForQuest(carrier, painting, Remover()).Done);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Text,
              "交待任务的联络人住在" + GetCityName(1) + "，如果要和他详谈，或是任务交差，请先抵达其所在的城市。");

    // Changing the group is enough to bring the carrier into the giver's city, so the second
    // attempt gets as far as the offer.
    carrier->GroupId = crew->Id;
    ScriptedRandom draws({{"the giver's thanks", 7, 0}, {"the question of the offer", 4, 0}});
    // The offer is accepted but the item does not come loose. Payment, progress and the log must
    // wait for the removal, so everything checked below stays untouched.
    GObjectInfoOutcome o = HandOverForQuest(
        carrier, painting, {.Item = [](GGameObject*, GBagItem*, int32_t) { return false; }, .Object = nullptr});
    EXPECT_FALSE(o.Done);
    EXPECT_EQ(Cash, 0);
    EXPECT_EQ(QuestCount, 1);
    EXPECT_EQ(quest->Delivered, 0);
    EXPECT_EQ(EventCount, 0);
}

// Each quest kind's talk with the giver when the gang holds nothing yet, and the skill job's payment.
TEST_F(QuestTrade, TalksByQuestKind) {
    // The street lies in city 2, which is why the hint for a car that has been seen names that
    // city.
    GGroup* street = MakeGroup(GroupMainRoad, 2);
    street->Name = "大街";
    const AnsiString opening = "教父，黑手党头目说道：\n\n任务内容。";
    struct Case {
        const char* name;
        uint8_t kind;
        bool targetInStreet;
        // The range tells which set of replies is used: 6 when nothing is found, 4 when the victim
        // is gone, 5 for the closing words of a hint.
        TDraws draws;
        AnsiString tail;
    } cases[] = {
        {"car order, nothing found",
         QuestCarOrder,
         false,
         {{"the reply when nothing is found", 6, 3}},
         "我不知道到哪儿能找到这个。"},
        {"car order, seen",
         QuestCarOrder,
         true,
         {{"the hint's closing", 5, 0}},
         "最近出现的地点是大街，" + GetCityName(2) + "。下手要快。"},
        {"killing, nobody found",
         QuestKilling,
         false,
         {{"the reply when the victim is gone", 4, 1}},
         "他失踪了？既然我无法得知他是死是活，怎么把酬金付给你？"},
        {"photo, nothing found",
         QuestPhoto,
         false,
         {{"the reply when nothing is found", 6, 0}},
         "很遗憾，我无从得知你是否真下了手。"},
        {"tracker, nothing found",
         QuestTracker,
         false,
         {{"the reply when nothing is found", 6, 5}},
         "如果你过几天再来的话，也许到时我会有确切的新线索。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (QuestCount > 0) DeleteQuest(0);
        while (CarCount > 0) DeleteCar(0);
        GQuest* quest = MakeQuest(c.kind, giver, 2000);
        // Set for each kind, although only the second row places a car with this name in the
        // world.
        quest->TargetName = "目标车";
        if (c.targetInStreet) MakeNamedCar(street, "目标车", false);
        host.MsgBoxes.clear();
        ScriptedRandom draws(c.draws);
        // The first argument is the position of the quest, which is 0 because the loop deletes the
        // earlier ones. Passing true puts the quest's own text before the reply; the talks below
        // pass false and get the reply alone.
        TalkToQuestGiver(0, true, Remover());
        ASSERT_EQ(host.MsgBoxes.size(), 1u);
        EXPECT_EQ(host.MsgBoxes[0].Text, opening + c.tail);
    }
}

TEST_F(QuestTrade, TheftTalkNamesWhereTheItemIsAndAsksForWhatTheGangHoldsElsewhere) {
    GQuest* quest = MakeQuest(QuestTheft, giver, 2000);
    quest->ItemName = "名画";
    GGroup* street = MakeGroup(GroupDowntown, 2);
    street->Name = "闹市";
    // The car does not belong to the gang yet, so the giver treats the painting as still to be
    // stolen and names the street, the city and the car that holds it.
    GCar* holder = MakeNamedCar(street, "运钞车", false);
    holder->AddItem(ItemPistolBeretta, 1)->Name = "名画";
    {
        ScriptedRandom draws({{"the hint's closing", 5, 4}});
        TalkToQuestGiver(0, false, Remover());
        EXPECT_EQ(host.MsgBoxes.back().Text, "教父，黑手党头目说道：\n\n最近出现的地点是闹市，" + GetCityName(2) +
                                                 "，在运钞车。你会在那儿找到它的。");
    }
    // Now the same car is the gang's and stands in a garage in city 2. The item counts as stolen
    // but not yet delivered, so the hint turns into a request to bring it to city 1.
    holder->GangOwned = 1;
    holder->GroupId = MakeGroup(GroupGarage, 2)->Id;
    TalkToQuestGiver(0, false, Remover());
    EXPECT_EQ(host.MsgBoxes.back().Text,
              "教父，黑手党头目说道：\n\n我听说你偷到了名画。为什么不把它带来，带到" + GetCityName(1) + "?");
    EXPECT_EQ(QuestCount, 1);
}

TEST_F(QuestTrade, SkillJobPaysOnlyInTheGiversCity) {
    GQuest* quest = MakeQuest(QuestSkillJob, giver, 4000);
    quest->Skill = SkillDriving;
    quest->SkillLevel = 30;
    GPerson* hero = Persons[0];
    // Skills are numbered from 1 while the array starts at 0. Ten points are short of the 30 asked
    // for, so the giver declines and quotes the present level.
    hero->Skills[SkillDriving - 1] = 10;
    Cash = 0;
    {
        ScriptedRandom draws({{"the opening of the skill's reply", 3, 1}});
        TalkToQuestGiver(0, false, Remover());
        EXPECT_EQ(host.MsgBoxes.back().Text,
                  "教父，黑手党头目说道：\n\n你的技能还不够格，现在只有10点" + GetSkillName(SkillDriving) + ".");
    }
    // The skill is now sufficient, which leaves the hero's stay in city 3 as the only reason not
    // to pay.
    hero->Skills[SkillDriving - 1] = 35;
    GGroup* away = MakeGroup(GroupCrew, 3);
    hero->GroupId = away->Id;
    TalkToQuestGiver(0, false, Remover());
    EXPECT_NE(host.MsgBoxes.back().Text.find("请速至" + GetCityName(1)), AnsiString::npos);
    EXPECT_EQ(Cash, 0);
    hero->GroupId = crew->Id;
    // Back in the giver's city the talk itself settles the job: it pays, logs and deletes the
    // quest with no item or car handed over.
    GObjectInfoOutcome paid = TalkToQuestGiver(0, false, Remover());
    EXPECT_TRUE(paid.Done);
    EXPECT_EQ(Cash, 4000);
    EXPECT_EQ(QuestCount, 0);
    EXPECT_EQ(paid.Sounds, std::vector<int32_t>{34});
    EXPECT_EQ(paid.Logged[0], "教父，黑手党头目给了你$4,000作为任务酬金（任务已完成）。\n");
}

TEST_F(QuestTrade, TrackerFoundOnTheTargetPaysAndTheCarGoesToTheGiver) {
    GQuest* quest = MakeQuest(QuestTracker, giver, 2500);
    quest->TargetName = "目标车";
    GCar* target = MakeNamedCar(MakeGroup(GroupMainRoad, 3), "目标车", false);
    // The tracker inside the car is what fulfils the order. The assertion stops the test here if
    // the car did not take it, since the later checks would then mislead.
    ASSERT_NE(target->AddItem(ItemPocketTracker, 1), nullptr);
    Cash = 0;
    GObjectInfoOutcome o = TalkToQuestGiver(0, true, Remover());
    EXPECT_TRUE(o.Done);
    // The car leaves the world through the object callback, although it stood in city 3 and was
    // not the gang's.
    EXPECT_EQ(CarCount, 0);
    EXPECT_EQ(QuestCount, 0);
    EXPECT_EQ(Cash, 2500);
    EXPECT_EQ(o.Sounds, std::vector<int32_t>{34});
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_NE(host.MsgBoxes[0].Text.find("干的好！这就是那台配套的GPS跟踪显示器吧"), AnsiString::npos);
}

TEST_F(QuestTrade, TrackerOrderAnsweredWithTheStolenCarFails) {
    GQuest* quest = MakeQuest(QuestTracker, giver, 2000);
    quest->TargetName = "目标车";
    // Here the gang owns the named car and no tracker was put in it, so the giver complains about
    // the theft instead of paying.
    MakeNamedCar(MakeGroup(GroupGarage), "目标车", true);
    TalkToQuestGiver(0, true, Remover());
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Text,
              "教父，黑手党头目说道：\n\n我听说你把目标车给偷来了...可我要你做的是安装GPS跟踪器，"
              "把车给我有什么用？很遗憾，我们先前的协议就此失效。");
    EXPECT_EQ(QuestCount, 1);
}

} // namespace
