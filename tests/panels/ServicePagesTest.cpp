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
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

const char NoMechanic[] = "你在此地没有认识的车辆修理工。 必须先找到熟识的修理铺，或者到其他城市找相熟的修理工帮忙。";
const char NoStylist[] = "你在此地没有认识的个人造型师。 必须先找到熟识的医院，或者到其他城市找相熟的造型师做易型。";

class ServicePages : public WorldTest {
protected:
    bool advanced = AdvancedMode;
    int32_t cash = Cash, city = CurrentCity, day = GameDay, respect = Respect;
    GCityInfo cities[CityCount];
    GGroup* crew = nullptr;
    GGroup* workshop = nullptr;
    GCar* car = nullptr;
    GPerson* member = nullptr;
    GServPlace* mechanic = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        std::copy(Cities, Cities + CityCount, cities);
        for (int32_t c = 1; c <= CityCount; ++c) SetupCity(c);
        Build();
    }
    // A crew with a member and a car in city 1 beside a repair shop; 10000 in cash on day 30.
    void Build() {
        CurrentCity = 1;
        AdvancedMode = true;
        Respect = 0;
        Cash = 10000;
        GameDay = 30;
        crew = MakeGroup(GroupCrew, 1);
        Cities[0].CrewGroupId = crew->Id;
        MakePerson(crew, 1)->Hero = 1;
        member = MakePerson(crew, 2);
        member->Name = "阿健";
        car = MakeCar(crew, 1);
        car->Name = "蓝鸟";
        for (int k = 0; k < TuningSlotCount; ++k) car->TuningSlots[k] = GTuningSlot{0, {}, k + 1, 100 * (k + 1)};
        workshop = MakeGroup(GroupMechanic, 1);
        workshop->GoodwillScale = 1000;
        mechanic = AddServPlace(workshop, ServRepairShop, 1);
        mechanic->Name = "老王修车铺";
    }
    void TearDown() override {
        AdvancedMode = advanced, Cash = cash, CurrentCity = city, GameDay = day, Respect = respect;
        std::copy(cities, cities + CityCount, Cities);
        WorldTest::TearDown();
    }
    static GTraceSlot Trace(bool trackable, bool witnessed, bool changed, bool onRecord, bool ofChange,
                            int32_t price = 200) {
        GTraceSlot s{};
        s.Trackable = trackable, s.Witnessed = witnessed, s.Changed = changed;
        s.OnRecord = onRecord, s.RecordIsOfChange = ofChange;
        s.Weight = 10, s.Price = price, s.DayRecorded = 26;
        return s;
    }
    void OverdueLoanHere() {
        GServPlace* lender = AddServPlace(MakeGroup(GroupLoanShark, 1), ServLender, 1);
        lender->ObjectId = 4;
        GDebt* d = AddDebt();
        d->LenderPlaceType = ServLender;
        d->LenderId = 4;
        d->Amount = 1000;
        d->DaysLeft = -1;
    }
};

TEST_F(ServicePages, TuningListsElevenPartsAndAnInstalledOneHasNoLink) {
    car->TuningSlots[0].Installed = 1;
    car->TuningSlots[5].Installed = 1;
    car->TuningSlots[2].Price = 0;
    TContactsPage page = BuildContactsPage(PageTuning, 2, car, mechanic);
    ASSERT_EQ(page.Rows.size(), 11u);
    EXPECT_EQ(page.IntroText, "将车辆送去改装，可提升车辆的速度及身价。");
    EXPECT_EQ(page.RowsPerPage, 7);
    EXPECT_TRUE(page.FooterText.empty());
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
    TContactsPage away = BuildContactsPage(PageTuning, 2, car, nullptr);
    EXPECT_EQ(away.Rows.size(), 11u);
    EXPECT_EQ(away.FooterText, "在此城市，无法采取相关行动。");
    EXPECT_TRUE(BuildContactsPage(PageTuning, 2, member, mechanic).Rows.empty());
}

TEST_F(ServicePages, DisguiseRowsFollowWhatThePoliceKnow) {
    const AnsiString s = GetCarEvidenceText(9), f = GetPersonFeatureText(3);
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
        for (GTraceSlot& e : car->EvidenceSlots) e = Trace(false, false, true, false, false);
        for (GTraceSlot& e : member->FeatureSlots) e = Trace(false, false, true, false, false);
        car->EvidenceSlots[9] = c.slot;
        member->FeatureSlots[3] = c.slot;
        const TContactsPage carPage = BuildContactsPage(PageCarDisguiseKind, 2, car, mechanic);
        const TContactsPage personPage = BuildContactsPage(PagePersonDisguiseKind, 2, member, mechanic);
        ASSERT_EQ(carPage.Rows.size(), c.listed ? 1u : 0u);
        ASSERT_EQ(personPage.Rows.size(), c.listed ? 1u : 0u);
        if (!c.listed) continue;
        EXPECT_EQ(carPage.Rows[0].Text, c.car);
        EXPECT_EQ(personPage.Rows[0].Text, c.person);
        for (const TContactsPage* page : {&carPage, &personPage}) {
            EXPECT_EQ(page->Rows[0].TextColour, c.colour);
            EXPECT_EQ(page->Rows[0].State, c.state);
            EXPECT_EQ(page->Rows[0].Action, c.action);
            EXPECT_EQ(page->Rows[0].Price, c.slot.Price ? FormatMoney(c.slot.Price) : AnsiString());
        }
        EXPECT_EQ(carPage.Rows[0].Purchase, "更换车身颜色");
        EXPECT_EQ(personPage.Rows[0].Purchase, "配置有色隐形眼镜");
    }
    car->DisguisedToday = member->DisguisedToday = 1;
    EXPECT_EQ(BuildContactsPage(PageCarDisguiseKind, 2, car, mechanic).FooterText, "今日已对此车进行过易容了。");
    EXPECT_EQ(BuildContactsPage(PagePersonDisguiseKind, 2, member, mechanic).FooterText,
              "本日已实施过易型，请择日再来。");
    EXPECT_TRUE(BuildContactsPage(PagePersonDisguiseKind, 2, car, mechanic).Rows.empty());
}

TEST_F(ServicePages, ClickChecksRunInOrderAndTheFirstThatAppliesDecides) {
    const AnsiString title = mechanic->GetTitle();
    struct Case {
        const char* name;
        uint8_t kind;
        bool place, overdue, wrongObject, doneToday;
        int32_t cash;
        std::vector<int32_t> draws;
        AnsiString text;
        int32_t flags;
    } cases[] = {
        {"no place before a debt", PageTuning, false, true, true, true, 0, {}, NoMechanic, MB_ICONINFORMATION},
        {"no stylist", PagePersonDisguiseKind, false, true, true, true, 0, {}, NoStylist, MB_ICONINFORMATION},
        {"a debt before the wrong object",
         PageTuning,
         true,
         true,
         true,
         true,
         0,
         {2},
         title + "却说：\n\n我们这儿的钱庄老板说你还欠他很大一笔钱。 认一个穷得要饭的家伙做老大，除非我疯了。",
         MB_ICONWARNING},
        {"the wrong object ends it silently", PageCarDisguiseKind, true, false, true, true, 0, {}, "", 0},
        {"done today before the price",
         PageTuning,
         true,
         false,
         false,
         true,
         0,
         {1},
         title + "说道：\n\n带着你的车明天再来吧。今天我们快下班了，来不及赶工。",
         MB_ICONINFORMATION},
        {"a disguised person",
         PagePersonDisguiseKind,
         true,
         false,
         false,
         true,
         0,
         {0},
         title + "说道：\n\n有别的要求，请明天再来提。",
         MB_ICONINFORMATION},
        {"too dear",
         PageTuning,
         true,
         false,
         false,
         false,
         199,
         {},
         "这项服务收费为" + FormatMoney(200) + "。你身上可没带那么多钱。",
         MB_ICONWARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearTestWorld();
        Build();
        if (c.overdue) OverdueLoanHere();
        Cash = c.cash;
        car->TunedToday = car->DisguisedToday = member->DisguisedToday = c.doneToday;
        const bool person = c.kind == PagePersonDisguiseKind;
        GGameObject* object = c.wrongObject == person ? static_cast<GGameObject*>(car) : member;
        ScriptedRandom draws(c.draws);
        const TServiceCheck check = CheckServiceClick(c.kind, object, c.place ? mechanic : nullptr, 1);
        EXPECT_FALSE(check.Passed);
        EXPECT_EQ(check.Text, c.text);
        EXPECT_EQ(check.Flags, c.flags);
    }
    Cash = 200;
    const TServiceCheck passed = CheckServiceClick(PageTuning, car, mechanic, 1);
    EXPECT_TRUE(passed.Passed);
    EXPECT_EQ(passed.Price, 200);
}

TEST_F(ServicePages, OffersSayWhatIsGainedOrWhyNothingCanBeDone) {
    car->EvidenceSlots[8] = Trace(true, true, false, false, false, 0);
    car->EvidenceSlots[2] = Trace(false, false, false, false, false, 300);
    member->FeatureSlots[0] = Trace(true, true, false, false, false, 0);
    member->FeatureSlots[1] = Trace(true, true, false, false, false, 120);
    car->TuningSlots[3].Price = 0;
    EXPECT_EQ(ServiceOfferText(PageTuning, car, 1),
              "此车将获得2点的性能提升。点击确定按钮接受此服务，并支付" + FormatMoney(200) + "服务费.");
    EXPECT_EQ(ServiceOfferText(PageTuning, car, 3), "无法对其进行改良。");
    EXPECT_EQ(ServiceOfferText(PageCarDisguiseKind, car, 8), "这些不能换，不如趁早脱手。");
    EXPECT_EQ(ServiceOfferText(PageCarDisguiseKind, car, 2),
              "接受此项服务后，你的安全指数将提升10点。点击确定按钮接受此服务，并支付" + FormatMoney(300) + ".");
    EXPECT_EQ(ServiceOfferText(PagePersonDisguiseKind, member, 0), "本处恕不提供面部整形服务。");
    EXPECT_EQ(ServiceOfferText(PagePersonDisguiseKind, member, 1),
              "接受该项服务后，此人的安全指数将提升10点。点击确定按钮接受服务，并支付" + FormatMoney(120) + "造型费。");
}

TEST_F(ServicePages, APurchasePaysChangesTheSlotAndAllowsNoSecondThatDay) {
    member->FeatureSlots[2] = Trace(true, true, false, false, false, 150);
    EXPECT_FALSE(ApplyService(PagePersonDisguiseKind, member, mechanic, 0)) << "nothing to sell for no price";
    member->FeatureSlots[0].Price = 0;
    EXPECT_FALSE(ApplyService(PagePersonDisguiseKind, member, mechanic, 0));
    ASSERT_TRUE(ApplyService(PagePersonDisguiseKind, member, mechanic, 2));
    const GTraceSlot& s = member->FeatureSlots[2];
    EXPECT_EQ(Cash, 10000 - 150);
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
    driver.OnModal = [&](TForm* modal) {
        auto* pick = dynamic_cast<TfrmPickObject*>(modal);
        switch (step++) {
        case 0:
            EXPECT_EQ(book.Caption, "改装 - 蓝鸟");
            SaveDialogShot(driver, modal, "contacts-tuning");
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
            driver.Click(book.LinkLabels[2]);
            EXPECT_EQ(host.MsgBoxes.size(), 1u);
            driver.Key(VK_ESCAPE);
            break;
        default: driver.Key(VK_ESCAPE); break;
        }
    };
    book.ShowCarTuning(car, mechanic);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(Cash, 10000 - 200);
    EXPECT_EQ(car->TuningSlots[1].Installed, 1);
    EXPECT_EQ(car->TuningSlots[2].Installed, 0);
    EXPECT_EQ(car->TunedToday, 1);
    // The purchase dialog confirms, then the money changes hands: one payment sound for one purchase.
    EXPECT_EQ(std::count(host.Sounds.begin(), host.Sounds.end(), SndPayShop), 1);
    EXPECT_EQ(host.Sounds.back(), SndPayShop);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Text.rfind(mechanic->GetTitle() + "说道：\n\n", 0), 0u);
    ASSERT_EQ(EventCount, 1);
    EXPECT_EQ(AnsiString(EventLog[0].Text), "你花费了" + FormatMoney(200) + "来改良你的爱车蓝鸟 (安装前阻流板).\n");
}

TEST_F(ServicePages, DisguiseScreenshots) {
    AdvancedMode = true;
    for (int k = 0; k < EvidenceSlotCount; ++k)
        car->EvidenceSlots[k] = Trace(k >= 8, k % 3 != 0, k == 10, k == 10 || k == 11, k == 10, k == 8 ? 0 : 150);
    for (int k = 0; k < FeatureSlotCount; ++k)
        member->FeatureSlots[k] = Trace(true, true, false, k == 1, false, k == 0 ? 0 : 120);
    TDriver driver;
    TfrmContacts book(nullptr);
    driver.OnModal = [&](TForm* modal) {
        SaveDialogShot(driver, modal,
                       book.PageKind == PageCarDisguiseKind ? "contacts-cardisguise" : "contacts-persondisguise");
        driver.Key(VK_ESCAPE);
    };
    book.ShowCarDisguise(car, mechanic);
    book.ShowPersonDisguise(member, nullptr);
    EXPECT_EQ(book.Page.FooterText, "在此城市，无法采取相关行动。");
}

} // namespace
