/*
 * Checks the pages on which cars are tuned and cars or people disguised, at three depths.
 * BuildContactsPage is tested as plain data: rows, texts, colours and footers from the slots of a
 * car or person. ApplyService and CheckServiceClick are tested for what a purchase changes and
 * what the day's flag then refuses. The contacts book is last driven as a form, where a link opens
 * the purchase dialog on top and OK leads back to the changed page. The world, its cash and the
 * mechanic come from the fixture, and tests overwrite just the slots they need.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "panels/Contacts.h"
#include "panels/Group.h"
#include "panels/Pickobject.h"
#include "panels/ServicePages.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "shell/DialogShots.h"
#include "support/ScriptedRandom.h"
#include "support/ServiceWorld.h"
#include "world/Game.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

class ServicePages : public ServiceWorld {};

TEST_F(ServicePages, TuningListsElevenPartsAndAnInstalledOneHasNoLink) {
    // Slots 0 and 5 are both installed but expect different words, since the page tells fitted
    // parts from upgraded ones. Slot 2 has no price and so shows that a part which cannot be
    // bought keeps its row.
    car->TuningSlots[0].Installed = 1;
    car->TuningSlots[5].Installed = 1;
    car->TuningSlots[2].Price = 0;
    TContactsPage page = BuildContactsPage(PageTuning, 2, car, mechanic);
    ASSERT_EQ(page.Rows.size(), 11u);
    EXPECT_EQ(page.IntroText, "将车辆送去改装，可提升车辆的速度及身价。");
    EXPECT_EQ(page.RowsPerPage, 7);
    EXPECT_TRUE(page.FooterText.empty());
    // Here k is slot and row alike, because tuning rows are not filtered. The page numbers them
    // from 1, so row 9 shows state 10 and picture 10.
    struct Case {
        int k;
        const char* action;
        AnsiString price;
        TColor colour;
    } cases[] = {
        {0, "", "已安装", RowNavy},        {5, "", "已升级", RowNavy}, {1, "安装", FormatMoney(200), 0},
        {9, "升级", FormatMoney(1000), 0}, {2, "（无）", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        const EntryDescr& row = page.Rows[static_cast<size_t>(c.k)];
        EXPECT_EQ(row.Index, c.k);
        EXPECT_EQ(row.Action, c.action);
        EXPECT_EQ(row.Price, c.price);
        EXPECT_EQ(row.TextColour, c.colour);
        EXPECT_EQ(row.State, IntToStr(c.k + 1));
        EXPECT_EQ(row.IconStrip, "cartunings");
        EXPECT_EQ(row.IconPicture, c.k + 1);
    }
    EXPECT_EQ(page.Rows[9].Purchase, "升级引擎");

    car->TunedToday = 1;
    EXPECT_EQ(BuildContactsPage(PageTuning, 2, car, mechanic).FooterText, "本日已收工，请明日再来改装。");
    // Without a mechanic the parts are still listed and the footer explains why nothing can be
    // done. A person in place of the car gives no rows at all.
    TContactsPage away = BuildContactsPage(PageTuning, 2, car, nullptr);
    EXPECT_EQ(away.Rows.size(), 11u);
    EXPECT_EQ(away.FooterText, "在此城市，无法采取相关行动。");
    EXPECT_TRUE(BuildContactsPage(PageTuning, 2, member, mechanic).Rows.empty());
}

TEST_F(ServicePages, DisguiseRowsFollowWhatThePoliceKnow) {
    const AnsiString s = GetCarEvidenceText(9), f = GetPersonFeatureText(3);
    // The flags passed to Trace are, in order, trackable, witnessed, changed, on record, and
    // record is of the change, with an optional price last. A plain trace is listed until it is
    // changed; a trackable one is left out while unwitnessed. One slot value is tried on both
    // pages, which differ in wording but must agree on colour, state and action.
    struct Case {
        const char* name;
        bool advanced;
        GTraceSlot slot;
        bool listed;
        AnsiString car, person; // the row's text on each page
        TColor colour;
        const char* state;
        const char* action;
    } cases[] = {
        {"plain, not changed", true, Trace(false, false, false, false, false), true, s + ".", f + ".", RowMaroon, "10",
         "更改"},
        {"plain, simplified mode", false, Trace(false, false, false, false, false), true, "警方已掌握了" + s + ".",
         "警方已掌握了" + f + ".", RowMaroon, "10", "更改"},
        {"plain, changed", true, Trace(false, false, true, false, false), false, "", "", 0, "", ""},
        {"trackable, not witnessed", true, Trace(true, false, false, false, false), false, "", "", 0, "", ""},
        {"trackable, witnessed", true, Trace(true, true, false, false, false), true, "警方有可能掌握了" + s + ".",
         "警方有可能掌握了" + f + ".", 0, "0～10", "更改"},
        {"on record", true, Trace(true, true, false, true, false), true, "警方已确实掌握了 " + s + ".",
         "警方已确实掌握了 " + f + ".", RowMaroon, "0～10", "更改"},
        {"on record of the change", true, Trace(true, true, true, true, true), true,
         "警方基本不可能了解 " + s + "，此部位刚刚改头换面过，就在4天之前。",
         "警方基本不可能了解 " + f + "，不久前针对此处刚易过容，就在4天之前。", RowNavy, "0～10", "更改"},
        {"no price", true, Trace(false, false, false, false, false, 0), true, s + ".", f + ".", RowMaroon, "10",
         "（无）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedMode = c.advanced;
        // Every slot is first made a plain changed trace, which is not listed. Just car slot 9 and
        // feature slot 3 can then give a row, so the count is 1 or 0.
        for (GTraceSlot& e : car->EvidenceSlots) e = Trace(false, false, true, false, false);
        for (GTraceSlot& e : member->FeatureSlots) e = Trace(false, false, true, false, false);
        car->EvidenceSlots[9] = c.slot;
        member->FeatureSlots[3] = c.slot;
        const TContactsPage carPage = BuildContactsPage(PageCarDisguiseKind, 2, car, mechanic);
        const TContactsPage personPage = BuildContactsPage(PagePersonDisguiseKind, 2, member, mechanic);
        ASSERT_EQ(carPage.Rows.size(), c.listed ? 1u : 0u);
        ASSERT_EQ(personPage.Rows.size(), c.listed ? 1u : 0u);
        // An unlisted trace has no first row to read.
        if (!c.listed) continue;
        EXPECT_EQ(carPage.Rows[0].Text, c.car);
        EXPECT_EQ(personPage.Rows[0].Text, c.person);
        for (const TContactsPage* page : {&carPage, &personPage}) {
            EXPECT_EQ(page->Rows[0].TextColour, c.colour);
            EXPECT_EQ(page->Rows[0].State, c.state);
            EXPECT_EQ(page->Rows[0].Action, c.action);
            // A price of 0 shows as empty text rather than as an amount, and the row stays listed
            // with its action replaced.
            EXPECT_EQ(page->Rows[0].Price, c.slot.Price ? FormatMoney(c.slot.Price) : AnsiString());
        }
        EXPECT_EQ(carPage.Rows[0].Purchase, "更换车身颜色");
        EXPECT_EQ(personPage.Rows[0].Purchase, "配置有色隐形眼镜");
    }
    // The day's flag sits on the car or person, not on a slot, so it changes the footer of the
    // whole page.
    car->DisguisedToday = member->DisguisedToday = 1;
    EXPECT_EQ(BuildContactsPage(PageCarDisguiseKind, 2, car, mechanic).FooterText, "今日已对此车进行过易容了。");
    EXPECT_EQ(BuildContactsPage(PagePersonDisguiseKind, 2, member, mechanic).FooterText,
              "本日已实施过易型，请择日再来。");
    EXPECT_TRUE(BuildContactsPage(PagePersonDisguiseKind, 2, car, mechanic).Rows.empty());
}

TEST_F(ServicePages, APurchasePaysChangesTheSlotAndAllowsNoSecondThatDay) {
    member->FeatureSlots[2] = Trace(true, true, false, false, false, 150);
    EXPECT_FALSE(ApplyService(PagePersonDisguiseKind, member, mechanic, 0)) << "nothing to sell for no price";
    member->FeatureSlots[0].Price = 0;
    EXPECT_FALSE(ApplyService(PagePersonDisguiseKind, member, mechanic, 0));
    // Slot 2 carries the price of 150 set above, while slot 0 was refused; cash must fall from
    // 10000 to 9850.
    ASSERT_TRUE(ApplyService(PagePersonDisguiseKind, member, mechanic, 2));
    const GTraceSlot& s = member->FeatureSlots[2];
    EXPECT_EQ(Cash, 10000 - 150);
    // The purchase turns the record into one of the change and clears the sighting. A trackable
    // trace that is unwitnessed is off the page, as the table of the test above shows.
    EXPECT_TRUE(s.Changed && s.OnRecord && s.RecordIsOfChange && !s.Witnessed);
    EXPECT_EQ(s.DayRecorded, 30);
    EXPECT_EQ(member->DisguisedToday, 1);
    EXPECT_DOUBLE_EQ(workshop->Goodwill, 15.0);
    ASSERT_EQ(EventCount, 1);
    EXPECT_EQ(AnsiString(EventLog[0].Text),
              "你最近支付了" + FormatMoney(150) + "个人造型费，接受造型的是阿健 (更换当前发型).\n");
    EXPECT_EQ(EventLog[0].Colour, RowNavy);
    // The changed slot leaves the page until the police see it again; the day's flag refuses the next.
    EXPECT_TRUE(BuildContactsPage(PagePersonDisguiseKind, 2, member, mechanic).Rows.size() < 5u);
    RandSeed(1);
    EXPECT_FALSE(CheckServiceClick(PagePersonDisguiseKind, member, mechanic, 1).Passed);
}

// The tuning page through the book: a click opens the purchase dialog with only the car to confirm, OK pays,
// and a second click the same day is refused while the page stays open.
TEST_F(ServicePages, TheBookSellsOneTuningPartADay) {
    RandSeed(5);
    TDriver driver;
    TfrmContacts book(nullptr);
    int step = 0;
    // One handler serves two dialogs, since the purchase dialog opens on top of the book. The cast
    // gives null for the book, and the steps run book, purchase dialog, book.
    driver.OnModal = [&](TForm* modal) {
        auto* pick = dynamic_cast<TfrmPickObject*>(modal);
        switch (step++) {
        case 0:
            EXPECT_EQ(book.Caption, "改装 - 蓝鸟");
            SaveDialogShot(driver, modal, "contacts-tuning");
            // Link 1 belongs to row 1 and so to tuning slot 1, the part checked in the purchase
            // dialog and after the sale.
            driver.Click(book.LinkLabels[1]);
            break;
        case 1:
            ASSERT_NE(pick, nullptr);
            EXPECT_EQ(pick->Caption, "改装车辆");
            EXPECT_EQ(pick->Prompt, ServiceOfferText(PageTuning, car, 1));
            EXPECT_EQ(pick->ItemName, "安装前阻流板");
            EXPECT_EQ(pick->framePickGroup->SelectedObject, car);
            SaveDialogShot(driver, modal, "contacts-tuning-offer");
            driver.Click(pick->btnOk);
            break;
        case 2:
            EXPECT_EQ(modal, &book);
            EXPECT_EQ(book.Page.Rows[1].Price, "已安装");
            EXPECT_FALSE(book.LinkLabels[1]->Visible);
            EXPECT_EQ(book.Page.FooterText, "本日已收工，请明日再来改装。");
            // This second part is refused by a message box within the same step, so the book is
            // still open to take Escape. Slot 2 must stay uninstalled.
            driver.Click(book.LinkLabels[2]);
            EXPECT_EQ(host.MsgBoxes.size(), 1u);
            driver.Key(VK_ESCAPE);
            break;
        default: driver.Key(VK_ESCAPE); break;
        }
    };
    book.ShowCarTuning(car, mechanic);
    // Exactly three runs: an extra one would mean that a dialog opened or stayed open
    // unexpectedly. The default case closes it so that the test can still end.
    EXPECT_EQ(step, 3);
    EXPECT_EQ(Cash, 10000 - 200);
    EXPECT_EQ(car->TuningSlots[1].Installed, 1);
    EXPECT_EQ(car->TuningSlots[2].Installed, 0);
    EXPECT_EQ(car->TunedToday, 1);
    // The purchase dialog confirms, then the money changes hands: one payment sound for one purchase.
    EXPECT_EQ(std::count(host.Sounds.begin(), host.Sounds.end(), SndPayShop), 1);
    // The payment is also the last sound, so neither the refused click nor closing the book
    // recorded one after it.
    EXPECT_EQ(host.Sounds.back(), SndPayShop);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // message begins with the mechanic's title.
    EXPECT_EQ(host.MsgBoxes[0].Text.rfind(mechanic->GetTitle() + "说道：\n\n", 0), 0u);
    ASSERT_EQ(EventCount, 1);
    EXPECT_EQ(AnsiString(EventLog[0].Text), "你花费了" + FormatMoney(200) + "来改良你的爱车蓝鸟 (安装前阻流板).\n");
}

TEST_F(ServicePages, DisguiseScreenshots) {
    AdvancedMode = true;
    // The slots are mixed to show many kinds of row at once. Slot 8 is trackable, witnessed (8 % 3
    // is 2) and without a price; slot 9 is trackable but unwitnessed (9 % 3 is 0), so it gets no
    // row; slot 10 is recorded as changed and slot 11 is on record unchanged.
    for (int k = 0; k < EvidenceSlotCount; ++k)
        car->EvidenceSlots[k] = Trace(k >= 8, k % 3 != 0, k == 10, k == 10 || k == 11, k == 10, k == 8 ? 0 : 150);
    for (int k = 0; k < FeatureSlotCount; ++k)
        member->FeatureSlots[k] = Trace(true, true, false, k == 1, false, k == 0 ? 0 : 120);
    TDriver driver;
    TfrmContacts book(nullptr);
    // The same book shows both pages, so the file name is chosen by the page kind at the time of
    // the shot.
    driver.OnModal = [&](TForm* modal) {
        SaveDialogShot(driver, modal,
                       book.PageKind == PageCarDisguiseKind ? "contacts-cardisguise" : "contacts-persondisguise");
        driver.Key(VK_ESCAPE);
    };
    book.ShowCarDisguise(car, mechanic);
    // With no one to do the work the page still opens, and its footer says that nothing can be
    // done in this city.
    book.ShowPersonDisguise(member, nullptr);
    EXPECT_EQ(book.Page.FooterText, "在此城市，无法采取相关行动。");
}

} // namespace
