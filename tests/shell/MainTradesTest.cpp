// The main window after the object frame's and the panels' actions: what the player sees is the world as it
// now is (cash and status, the four panels, the map, the object and items frames), and no frame keeps a
// pointer to an object or an item that has left the world.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "PlayAnswers.h"
#include "ShellFixture.h"
#include "panels/Contact.h"
#include "panels/Contacts.h"
#include "panels/Group.h"
#include "panels/GroupRules.h"
#include "panels/Items.h"
#include "panels/Objectinfo.h"
#include "panels/Pickobject.h"
#include "scenes/Hijack.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/StepCodes.h"
#include "scenes/engine/Steps.h"
#include "shell/Gameover.h"
#include "shell/Map.h"
#include "support/FileHelpers.h"
#include "support/FramePoints.h"
#include "support/PaintedRows.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Daycycle.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"

namespace {

std::vector<uint8_t> Pixels(const TBitmap* b) {
    std::vector<uint8_t> p;
    if (b == nullptr || b->Empty()) return p;
    for (int y = 0; y < b->Height(); ++y) p.insert(p.end(), b->ScanLine(y), b->ScanLine(y) + 4 * b->Width());
    return p;
}

bool HoldsItem(const GGameObject* owner, const GBagItem* item) {
    return owner != nullptr && item != nullptr && owner->IndexOfItem(item) >= 0;
}

bool InWorld(const GGameObject* object) {
    for (int32_t i = 0; i < PersonCount; ++i)
        if (Persons[i] == object) return true;
    for (int32_t i = 0; i < CarCount; ++i)
        if (Cars[i] == object) return true;
    for (int32_t i = 0; i < MiscPlaceCount; ++i)
        if (MiscPlaces[i] == object) return true;
    for (int32_t i = 0; i < ServPlaceCount; ++i)
        if (ServPlaces[i] == object) return true;
    return false;
}

// Every pointer a frame holds names what is in the world, and drawing each frame again changes nothing: the
// screen already showed the world as it is.
void ExpectScreenIsTheWorld(TfrmMain* main) {
    TfObjectInfo* info = main->ObjectInfo;
    EXPECT_TRUE(info->Object == nullptr || InWorld(info->Object)) << "the object frame shows a gone object";
    EXPECT_TRUE(info->Item == nullptr || HoldsItem(info->ItemOwner, info->Item))
        << "the object frame shows an item its owner no longer holds";
    TfItems* items = main->fItems;
    EXPECT_TRUE(items->Object == nullptr || InWorld(items->Object)) << "the items frame shows a gone object";
    EXPECT_TRUE(items->SelectedItem == nullptr || HoldsItem(items->Object, items->SelectedItem));
    for (TfGroup* panel : main->GroupPanels) {
        EXPECT_TRUE(panel->SelectedObject == nullptr || InWorld(panel->SelectedObject)) << panel->Name;
        EXPECT_TRUE(panel->ActiveObject == nullptr || InWorld(panel->ActiveObject)) << panel->Name;
        EXPECT_TRUE(panel->ActiveItem == nullptr || panel->ActiveItem == items->SelectedItem) << panel->Name;
    }

    EXPECT_EQ(main->lblCash->Caption, "现金: " + FormatMoney(Cash)) << "the cash on screen";
    EXPECT_EQ(main->lblDebt->Caption, "负债: " + FormatMoney(ComputeTotalDebt()));
    EXPECT_EQ(main->lblExpenses->Caption, "每日支出金额:" + FormatMoney(ComputeDailyCosts()));

    struct Frame {
        const char* name;
        TImage* image;
        std::function<void()> redraw;
    } frames[] = {
        {"object frame", info->imgIcon, [info] { info->Refresh(); }},
        {"items frame", items->Img, [items] { items->Draw(); }},
        {"map", main->fMap->imgMap, [main] { main->fMap->DrawCity(main); }},
        {"panel 0", main->frameGroup0->Img, [main] { main->frameGroup0->Redraw(); }},
        {"panel 1", main->frameGroup1->Img, [main] { main->frameGroup1->Redraw(); }},
        {"panel 2", main->frameGroup2->Img, [main] { main->frameGroup2->Redraw(); }},
        {"panel 3", main->frameGroup3->Img, [main] { main->frameGroup3->Redraw(); }},
    };
    const int32_t btn3 = info->Btn3->Visible ? info->Btn3->Tag : -1;
    for (Frame& f : frames) {
        std::vector<uint8_t> shown = Pixels(f.image->Picture->Bitmap());
        f.redraw();
        EXPECT_TRUE(shown == Pixels(f.image->Picture->Bitmap())) << "the " << f.name << " was stale";
    }
    EXPECT_EQ(info->Btn3->Visible ? info->Btn3->Tag : -1, btn3) << "the object frame's third button was stale";
}

// A city of the player's: the crew (the hero, a member on a wage, a gang car), hideout and garage, a black
// shop with a store and a dealer, and a loan shark, all on the map.
struct TradeCity {
    GGroup *crew, *hideout, *garage, *shop, *sharks;
    GPerson *hero, *member;
    GCar* car;
    GServPlace *store, *dealer, *lender;

    TradeCity() {
        CurrentCity = 1;
        GameDay = 1;
        Cash = 35000;
        AdvancedMode = true;
        Respect = 60; // room in the gang for one more
        crew = MakeGroup(GroupCrew, 1);
        hideout = MakeGroup(GroupHideout, 1);
        hideout->Level = 1;
        garage = MakeGroup(GroupGarage, 1);
        for (GGroup* g : {crew, hideout, garage}) g->Fixed = 1;
        Cities[0].CrewGroupId = crew->Id;
        Cities[0].HideoutGroupId = hideout->Id;
        Cities[0].GarageGroupId = garage->Id;
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        hero->Name = "老大";
        hero->SetHealth(100);
        member = MakePerson(crew, 2);
        member->Name = "阿强";
        member->Wage = 100;
        member->SetHealth(100);
        car = MakeCar(crew, 1);
        car->Name = "小货车";
        car->Model.PrimeCost = 20000;
        car->Condition = 100;
        shop = Pinned(MakeGroup(GroupBlackShop, 1), 3, 3);
        store = AddServPlace(shop, ServStore, 1);
        store->AddItem(ItemPointedHammer, 1);
        store->AddItem(ItemShotgunMossberg, 1);
        dealer = AddServPlace(shop, ServDealer, 1);
        sharks = Pinned(MakeGroup(GroupLoanShark, 1), 12, 12);
        lender = AddServPlace(sharks, ServLender, 1);
        for (GGroup* g : {crew, hideout, garage, shop, sharks}) g->Update();
    }
    static GGroup* Pinned(GGroup* g, int32_t x, int32_t y) {
        g->PinX = x;
        g->PinY = y;
        return g;
    }
};

class TradesOnScreen : public MainWindowTest {
protected:
    TradeCity* city = nullptr;
    // How the next yes-no question is answered, and how the pick dialog chooses.
    bool sayYes = true;
    GGameObject* receiver = nullptr;

    void SetUp() override {
        MainWindowTest::SetUp();
        OnOtherModal = [this](TForm* f) {
            if (auto* pick = dynamic_cast<TfrmPickObject*>(f)) {
                TfGroup* panel = pick->framePickGroup;
                TPoint p = IconCentre(panel, receiver);
                driver.Click(panel->Img, p.x, p.y);
                driver.Click(pick->btnOk);
                return true;
            }
            return false;
        };
        StartWithoutGame();
        // The game's own boxes: a question is answered as the case asks, any other box is closed.
        driver.OnModal = [this](TForm* f) {
            if (auto* box = dynamic_cast<TfrmMsgBox*>(f)) {
                gameBoxes.push_back(box->Text());
                driver.Click(box->btnYes->Visible ? (sayYes ? box->btnYes : box->btnNo) : box->btnOk);
                return;
            }
            Answer(f);
        };
        city = new TradeCity;
        main->RefreshPanels(PanelsAfterChange);
        main->UpdateStatus();
        main->Show();
        ASSERT_FALSE(Closed());
    }
    void TearDown() override {
        delete city;
        MainWindowTest::TearDown();
    }

    // Clicks, each a second after the last, so that no two are taken for a double click.
    void ClickAt(TControl* c, TPoint p) {
        driver.Advance(1000);
        driver.Click(c, p.x, p.y);
    }
    void ClickButton(TControl* c) {
        driver.Advance(1000);
        driver.Click(c);
    }
    void ClickPin(GGroup* g) { ClickAt(main->fMap->imgMap, PinCentre(g)); }
    void ClickIcon(TfGroup* panel, GGameObject* object) { ClickAt(panel->Img, IconCentre(panel, object)); }
    void ClickSlot(GGameObject* owner, GBagItem* item) { ClickAt(main->fItems->Img, SlotCentre(owner, item)); }

    GBagItem* StoreItem(uint32_t id) const {
        for (int32_t i = 0; i < city->store->ItemCount; ++i)
            if (city->store->Items[i]->ItemId == id) return city->store->Items[i];
        return nullptr;
    }

    GBagItem* heroShotgun = nullptr;

    // The autosave as the disk holds it once every snapshot handed to its writer is written.
    std::vector<uint8_t> AutosaveOnDisk() {
        main->WaitForAutosave();
        return ReadFileBytes(folder.Autosave());
    }

    // A fresh city with every frame showing it and nothing selected; the frames let go of the old world as a new
    // game frees it.
    void NewCity() {
        delete city;
        FreeWorld();
        city = new TradeCity;
        heroShotgun = city->hero->AddItem(ItemShotgunMossberg, 1);
        main->RefreshPanels(PanelsAfterChange);
        main->UpdateStatus();
        sayYes = true;
    }

    // The person in the crew panel, then one of his items in the items frame.
    void ShowItemOf(GPerson* person, GBagItem* item) {
        ClickIcon(main->frameGroup1, person);
        ASSERT_EQ(main->fItems->Object, person);
        ClickSlot(person, item);
        ASSERT_EQ(main->ObjectInfo->Item, item);
    }

    void OweTheLender(int32_t amount) {
        GDebt* debt = AddDebt();
        debt->LenderId = city->lender->ObjectId;
        debt->LenderPlaceType = ServLender;
        debt->GroupId = city->sharks->Id;
        debt->Amount = amount;
        debt->DaysLeft = 30;
        debt->DailyRate = 0.01;
        main->UpdateStatus();
    }

    // The dealer orders a car of the crew's car's name.
    void OrderTheCar() {
        GQuest* quest = AddQuest(QuestCarOrder);
        quest->GiverId = city->dealer->ObjectId;
        quest->GiverPlaceType = ServDealer;
        quest->TargetName = city->car->Name;
        quest->Reward = 2000;
        quest->Count = 1;
        quest->DaysLeft = 10;
    }

    // The contacts book's list, a click on the one contact and the hire in his dialog, then the book closed.
    void HireFromTheBook() {
        GContact* contact = AddContact(7, 1);
        ASSERT_NE(contact, nullptr);
        contact->Name = "小王";
        contact->Wage = 250;
        bool hired = false;
        auto answer = OnOtherModal;
        OnOtherModal = [&](TForm* f) {
            if (auto* book = dynamic_cast<TfrmContacts*>(f)) {
                if (!hired) {
                    hired = true;
                    ClickButton(book->LinkLabels[0]);
                }
                ClickButton(book->btnOk);
                return true;
            }
            if (auto* dialog = dynamic_cast<TfrmContact*>(f)) {
                ClickButton(dialog->btnHire);
                ClickButton(dialog->btnOk);
                return true;
            }
            return answer(f);
        };
        ClickButton(main->btnContacts);
        OnOtherModal = answer;
    }

    // The store on the map, one of its items in the items frame, then the purchase for the receiver.
    void Buy(uint32_t id, GGameObject* to) {
        ClickPin(city->shop);
        ASSERT_EQ(main->frameGroup0->Group, city->shop);
        ClickIcon(main->frameGroup0, city->store);
        ASSERT_EQ(main->fItems->Object, city->store);
        GBagItem* item = StoreItem(id);
        ASSERT_NE(item, nullptr);
        ClickSlot(city->store, item);
        ASSERT_EQ(main->ObjectInfo->Item, item);
        ASSERT_TRUE(main->ObjectInfo->Btn3->Visible);
        ASSERT_EQ(main->ObjectInfo->Btn3->Tag, 1) << "the frame offers the purchase";
        receiver = to;
        ClickButton(main->ObjectInfo->Btn3);
    }
};

// Each action of the object frame and the panels, played through the real forms, leaves a screen that is the
// world as it now is; the row says what must have changed on it.
TEST_F(TradesOnScreen, AfterEveryTradeTheScreenShowsTheWorldAsItNowIs) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void(int32_t cashBefore)> changed;
    } cases[] = {
        {"buy a hammer for the member", [this] { Buy(ItemPointedHammer, city->member); },
         [this](int32_t before) {
             EXPECT_LT(Cash, before) << "the cash paid";
             EXPECT_EQ(StoreItem(ItemPointedHammer), nullptr);
             EXPECT_EQ(main->ObjectInfo->Item, nullptr) << "the frame no longer offers the bought hammer";
             EXPECT_EQ(main->fItems->SelectedItem, nullptr);
         }},
        {"sell the hero's shotgun",
         [this] {
             ShowItemOf(city->hero, heroShotgun);
             ASSERT_EQ(main->ObjectInfo->Btn3->Tag, 2) << "the frame offers the sale";
             ClickButton(main->ObjectInfo->Btn3);
         },
         [this](int32_t before) {
             EXPECT_GT(Cash, before) << "the cash received";
             EXPECT_FALSE(HoldsItem(city->hero, heroShotgun));
             EXPECT_EQ(main->ObjectInfo->Item, nullptr);
         }},
        {"sell the car to the dealer",
         [this] {
             ClickIcon(main->frameGroup1, city->car);
             ASSERT_EQ(main->ObjectInfo->Object, city->car);
             ASSERT_EQ(main->ObjectInfo->Btn3->Tag, 2);
             ClickButton(main->ObjectInfo->Btn3);
         },
         [this](int32_t before) {
             EXPECT_GT(Cash, before);
             EXPECT_FALSE(InWorld(city->car));
             EXPECT_EQ(city->crew->Derived.Cars, 0) << "the crew panel no longer shows it";
         }},
        {"abandon the car",
         [this] {
             ClickIcon(main->frameGroup1, city->car);
             ClickButton(main->ObjectInfo->btnDelete);
         },
         [this](int32_t before) {
             EXPECT_EQ(Cash, before);
             EXPECT_FALSE(InWorld(city->car));
         }},
        {"borrow from the lender",
         [this] {
             ClickPin(city->sharks);
             ASSERT_EQ(main->ObjectInfo->Object, city->lender);
             ASSERT_EQ(main->ObjectInfo->Btn1->Tag, 16);
             main->ObjectInfo->edBorrow->SetText("1000");
             ClickButton(main->ObjectInfo->Btn1);
         },
         [](int32_t before) {
             EXPECT_EQ(Cash, before + 1000);
             EXPECT_GT(ComputeTotalDebt(), 0) << "the debt shows";
         }},
        {"pay the lender",
         [this] {
             OweTheLender(700);
             ClickPin(city->sharks);
             ASSERT_EQ(main->ObjectInfo->Btn2->Tag, 17);
             main->ObjectInfo->edPay->SetText("700");
             ClickButton(main->ObjectInfo->Btn2);
         },
         [](int32_t before) {
             EXPECT_EQ(Cash, before - 700);
             EXPECT_EQ(ComputeTotalDebt(), 0);
         }},
        {"hand the car over for a quest",
         [this] {
             OrderTheCar();
             ClickIcon(main->frameGroup1, city->car);
             ASSERT_TRUE(main->ObjectInfo->btnQuest->Visible);
             ClickButton(main->ObjectInfo->btnQuest);
         },
         [this](int32_t before) {
             EXPECT_GT(Cash, before);
             EXPECT_FALSE(InWorld(city->car));
             EXPECT_EQ(QuestCount, 0);
         }},
        {"hire a contact", [this] { HireFromTheBook(); },
         [this](int32_t) {
             EXPECT_EQ(city->crew->Derived.Members, 3) << "the crew panel shows the new member";
             EXPECT_EQ(ComputeDailyCosts(), 100 + 250) << "his wage counts in the daily costs";
         }},
        {"fire the member",
         [this] {
             ClickIcon(main->frameGroup1, city->member);
             ASSERT_TRUE(main->ObjectInfo->btnFire->Visible);
             ClickButton(main->ObjectInfo->btnFire);
         },
         [this](int32_t) {
             EXPECT_FALSE(InWorld(city->member));
             EXPECT_EQ(ComputeDailyCosts(), 0);
         }},
        {"throw away the hero's shotgun",
         [this] {
             ShowItemOf(city->hero, heroShotgun);
             ClickButton(main->ObjectInfo->btnDelete);
         },
         [this](int32_t) {
             EXPECT_FALSE(HoldsItem(city->hero, heroShotgun));
             EXPECT_EQ(main->ObjectInfo->Item, nullptr);
         }},
        {"drop the hero's shotgun on the member",
         [this] {
             ShowItemOf(city->hero, heroShotgun);
             TPoint from = SlotCentre(city->hero, heroShotgun);
             TPoint to = IconCentre(main->frameGroup1, city->member);
             driver.Advance(1000);
             driver.Drag(main->fItems->Img, from.x, from.y, main->frameGroup1->Img, to.x, to.y);
         },
         [this](int32_t) {
             EXPECT_TRUE(HoldsItem(city->member, heroShotgun));
             EXPECT_EQ(main->fItems->Object, city->member) << "the items frame follows the receiver";
         }},
        {"drop the member into the hideout",
         [this] {
             TPoint from = IconCentre(main->frameGroup1, city->member);
             driver.Advance(1000);
             driver.Drag(main->frameGroup1->Img, from.x, from.y, main->frameGroup2->Img, 50, 36);
         },
         [this](int32_t) {
             EXPECT_EQ(city->member->GroupId, city->hideout->Id);
             EXPECT_EQ(city->hideout->Derived.Members, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCity();
        const int32_t before = Cash;
        c.act();
        if (HasFatalFailure()) return;
        EXPECT_FALSE(Closed());
        c.changed(before);
        ExpectScreenIsTheWorld(main);
    }
}

// The items frame and the object frame show the gang's car as frames showing it afresh would: every item under
// its caption, the jewels that a stranger's car kept out of sight among them, and a click on them selects them.
void ExpectTheGangsCarShown(TDriver& driver, TfItems* items, TfObjectInfo* info, GCar* car, GBagItem* jewels) {
    EXPECT_EQ(items->Object, car);
    EXPECT_EQ(items->Mode, ItemsShowAll);
    EXPECT_EQ(items->GetCaption(), car->GetName() + "的储物空间:");
    TfItems freshItems(nullptr);
    freshItems.SetObject(car);
    freshItems.SelectedItem = items->SelectedItem;
    freshItems.Draw();
    TDriver::ExpectSamePixels(*items->Img->Picture->Bitmap(), *freshItems.Img->Picture->Bitmap(), "the items frame");
    EXPECT_EQ(info->Object, car);
    TfObjectInfo freshInfo(nullptr);
    freshInfo.ShowObject(info->Group, info->Object);
    TDriver::ExpectSamePixels(*info->imgIcon->Picture->Bitmap(), *freshInfo.imgIcon->Picture->Bitmap(),
                              "the object frame");
    driver.Advance(1000);
    const TPoint p = SlotCentre(car, jewels);
    driver.Click(items->Img, p.x, p.y);
    EXPECT_EQ(items->SelectedItem, jewels) << "the jewels are in their slot";
    EXPECT_EQ(info->Item, jewels);
}

// A stranger's car shown in the items frame (only its tracker) is stolen: from then on both frames show it as
// the gang's, on the action screen where it is taken and on the main window after the action, with no click
// to show it again.
TEST_F(TradesOnScreen, ACarStolenWhileShownIsShownAsTheGangsOnBothScreens) {
    struct Case {
        const char* name;
        bool shownOnTheScreen; // clicked in the target's panel before it is taken
    } cases[] = {
        {"shown on the main window", false},
        {"shown on the action screen as well", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCity();
        city->garage->Level = 1; // room for the car once it is the gang's
        city->garage->Update();
        GGroup* park = TradeCity::Pinned(MakeGroup(GroupCarPark, 1), 8, 3);
        GCar* car = MakeCar(park, 7, 4, 0, false);
        car->Name = "轿车";
        car->AddItem(ItemPocketTracker, 1);
        GBagItem* jewels = car->AddItem(ItemJewels1, 1);
        MakeCar(park, 8, 4, 0, false)->StayDays = 999; // the park stays on the map after the theft
        park->Update();
        main->UpdateStatus();

        ClickPin(park);
        ClickIcon(main->frameGroup0, car);
        ASSERT_EQ(main->fItems->Object, car);
        ASSERT_EQ(main->fItems->Mode, ItemsShowTraceable) << "a stranger's car shows only its tracker";
        ASSERT_EQ(main->ObjectInfo->Btn1->Tag, RowStealCar);
        const bool shots = !c.shownOnTheScreen;
        TBitmap shot, part;
        if (shots) std::filesystem::create_directories("../screenshots");
        if (shots && driver.Capture(main, shot)) {
            CutOut(shot, main->fItems->Left, main->fItems->Top - 16, ItemsFrameWidth, ItemsFrameHeight + 16, part);
            EXPECT_TRUE(TDriver::SavePng(part, "../screenshots/main-items-before-theft.png"));
        }

        int screens = 0;
        auto answer = OnOtherModal;
        OnOtherModal = [&](TForm* f) {
            auto* h = dynamic_cast<TfrmHijack*>(f);
            if (h == nullptr) return answer(f);
            GActionState& s = h->State;
            if (!s.Finished) {
                ++screens;
                if (c.shownOnTheScreen) {
                    ClickAt(h->fWorkGroup->Img, IconCentre(h->fWorkGroup, car));
                    EXPECT_EQ(h->fItems->Object, car);
                    EXPECT_EQ(h->fItems->Mode, ItemsShowTraceable);
                }
                // The crew drives off in it, and the turn shows its end.
                ApplyOutcome(s, OutcomeCarDrivenAway);
                RefreshScreen(s);
                EXPECT_TRUE(car->GangOwned);
                if (c.shownOnTheScreen) {
                    SCOPED_TRACE("the action screen");
                    ExpectTheGangsCarShown(driver, h->fItems, h->ObjectInfo, car, jewels);
                }
                s.Finished = 1;
            }
            driver.Advance(1000);
            driver.Click(h->btnOk);
            return true;
        };
        ClickButton(main->ObjectInfo->Btn1);
        OnOtherModal = answer;
        ASSERT_EQ(screens, 1) << "the theft was played";
        ASSERT_FALSE(Closed());
        ASSERT_TRUE(InWorld(car));
        EXPECT_EQ(car->GroupId, city->garage->Id);

        if (shots && driver.Capture(main, shot)) {
            CutOut(shot, main->fItems->Left, main->fItems->Top - 16, ItemsFrameWidth, ItemsFrameHeight + 16, part);
            EXPECT_TRUE(TDriver::SavePng(part, "../screenshots/main-items-after-theft.png"));
        }
        SCOPED_TRACE("the main window");
        EXPECT_FALSE(main->ObjectInfo->Btn1->Visible) << "no theft of the gang's own car";
        EXPECT_EQ(main->ObjectInfo->Btn2->Tag, RowDrive);
        ExpectTheGangsCarShown(driver, main->fItems, main->ObjectInfo, car, jewels);
        ExpectScreenIsTheWorld(main);
    }
}

// An item used up on the action screen (a nitrous charge, a key card) may be the one the main window behind it
// still shows: the window lets go of it, with a screen in front of it or not.
TEST_F(TradesOnScreen, AnItemUsedUpInAnActionIsLetGoByTheMainWindowBehindTheScreen) {
    for (bool withScreen : {false, true}) {
        SCOPED_TRACE(withScreen ? "an action screen in front" : "no screen");
        NewCity();
        ShowItemOf(city->hero, heroShotgun);
        std::unique_ptr<TfrmHijack> screen;
        if (withScreen) {
            screen = std::make_unique<TfrmHijack>(main);
            SetActionListener(screen.get());
        }
        ASSERT_TRUE(RemoveOwnedItem(city->hero, heroShotgun, -1));
        SetActionListener(nullptr);
        screen.reset();
        EXPECT_FALSE(HoldsItem(city->hero, heroShotgun));
        main->UpdateStatus(); // as the end of the action does
        ExpectScreenIsTheWorld(main);
    }
}

// The end of an action changes the cash and then tests for the end of the game: the status behind the
// game-over window shows the cash its summary speaks of.
TEST_F(TradesOnScreen, TheStatusBehindTheGameOverWindowShowsTheCashItsSummaryCounts) {
    AnsiString cashBehind;
    auto answer = OnOtherModal;
    OnOtherModal = [&](TForm* f) {
        if (auto* over = dynamic_cast<TfrmGameOver*>(f)) {
            cashBehind = main->lblCash->Caption;
            driver.Click(over->btnExit);
            return true;
        }
        return answer(f);
    };
    city->hero->SetHealth(0);
    Cash += 2700; // the loot of the action that killed him
    main->GameOver(false, 0);
    EXPECT_TRUE(QuitRequested);
    EXPECT_EQ(cashBehind, "现金: " + FormatMoney(Cash));
    OnOtherModal = answer;
}

// A member quits for an unpaid wage in the rest after he was given a bought item: his items are freed with
// him, and the end of the day's refresh must find no frame still showing the item.
TEST_F(TradesOnScreen, AMemberWhoQuitsAfterAPurchaseTakesTheBoughtItemFromEveryFrame) {
    Buy(ItemPointedHammer, city->member);
    ASSERT_GE(city->member->ItemCount, 1);
    ASSERT_EQ(StoreItem(ItemPointedHammer), nullptr) << "the hammer left the store";
    // The wage cannot be paid: the member's chance of quitting (one in five) comes up.
    Cash = 50;
    const int32_t persons = PersonCount;
    {
        ScriptedRandom quits({{"the unpaid member quits", ChanceRange, 0}, {"which farewell", 6, 0}},
                             ScriptedRandom::ThenGenerator);
        ClickButton(main->btnWait);
    }
    ASSERT_EQ(PersonCount, persons - 1) << "the member quit";
    EXPECT_FALSE(Closed());
    ExpectScreenIsTheWorld(main);
}

// An action runs in the main window's place: the screen stands where the window stood while the window hides,
// the hero caught in it is tried in the arrest dialog over the screen, and the window comes back where the
// screen was moved to.
TEST_F(TradesOnScreen, ASessionEndDuringAnActionFindsTheAutosaveOfTheStepBefore) {
    // The desktop ends the session while the action screen is open. The game ends there at once (its own
    // request ends the process); what it leaves is the autosave of the step before the action, which the
    // action did not touch.
    main->WaitForAutosave(); // the steps before, on the disk before the file is put in their place
    {
        std::ofstream f(folder.Autosave(), std::ios::binary);
        f << "the last autosave";
    }
    const std::vector<uint8_t> before = ReadFileBytes(folder.Autosave());
    std::vector<uint8_t> atTheQuit;
    Application->OnQuitRequest = [&] { atTheQuit = ReadFileBytes(folder.Autosave()); };
    int screens = 0;
    auto answer = OnOtherModal;
    OnOtherModal = [&](TForm* f) {
        if (dynamic_cast<TfrmHijack*>(f) == nullptr) return answer(f);
        if (++screens == 1) {
            TBackendEvent quit;
            quit.kind = TBackendEvent::Quit;
            driver.Backend->Push(quit);
        }
        return true;
    };
    main->PerformAction(ActPoliceCheck, city->crew, false, nullptr);
    driver.Pump();
    Application->OnQuitRequest = nullptr;
    OnOtherModal = answer;
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(atTheQuit, before);
}

// A hire in the contacts book is a finished step once the book shows it: on disk while the book stays open.
// The contact's offer over the book is a question inside the hire and finishes nothing.
TEST_F(TradesOnScreen, AHireInTheContactsBookIsOnDiskWhileTheBookStaysOpen) {
    GContact* contact = AddContact(7, 1);
    ASSERT_NE(contact, nullptr);
    contact->Name = "小王";
    contact->Wage = 250;
    main->UpdateStatus();
    ClickIcon(main->frameGroup1, city->hero); // the step before the hire, on disk
    const std::vector<uint8_t> stepBefore = AutosaveOnDisk();
    std::vector<uint8_t> atTheOffer, bookOpen, worldThen;
    int books = 0;
    auto answer = OnOtherModal;
    OnOtherModal = [&](TForm* f) {
        if (auto* book = dynamic_cast<TfrmContacts*>(f)) {
            if (++books == 1) {
                ClickButton(book->LinkLabels[0]);
                bookOpen = AutosaveOnDisk();
                GWriteStream now;
                WriteGame(now);
                worldThen = now.Bytes();
            }
            ClickButton(book->btnOk);
            return true;
        }
        if (auto* dialog = dynamic_cast<TfrmContact*>(f)) {
            atTheOffer = AutosaveOnDisk();
            ClickButton(dialog->btnHire);
            ClickButton(dialog->btnOk);
            return true;
        }
        return answer(f);
    };
    ClickButton(main->btnContacts);
    OnOtherModal = answer;
    EXPECT_TRUE(contact->Hired);
    EXPECT_EQ(atTheOffer, stepBefore) << "the offer is a question inside the hire";
    EXPECT_NE(bookOpen, stepBefore);
    EXPECT_EQ(bookOpen, worldThen) << "the hire, on disk with the book still open";
}

// The three ends of a game that delete its autosave, each as its step ends it: the hero dead at a game over,
// a retirement, and the action screen left by Esc and Yes to its question. Each is followed to the close the
// step makes (CloseIfQuitRequested, as the rest or the object frame's outcome calls it).
TEST_F(TradesOnScreen, AGameOverARetirementAndAnAbandonedActionDeleteTheAutosave) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"a game over",
         [&] {
             city->hero->SetHealth(0);
             main->GameOver(false, 0);
         }},
        {"a retirement", [&] { main->GameOver(true, 1); }},
        {"the action screen abandoned by Esc and Yes",
         [&] {
             sayYes = true;
             main->PerformAction(ActPoliceCheck, city->crew, false, nullptr);
         }},
    };
    auto answer = OnOtherModal;
    OnOtherModal = [&](TForm* f) {
        if (auto* over = dynamic_cast<TfrmGameOver*>(f)) {
            driver.Click(over->btnExit);
            return true;
        }
        if (dynamic_cast<TfrmHijack*>(f) != nullptr) {
            driver.Key(VK_ESCAPE);
            return true;
        }
        return answer(f);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitRequested = false;
        Application->Terminated = false;
        city->hero->SetHealth(100);
        main->Show();
        ClickButton(main->btnWait); // a step of play, on disk
        main->WaitForAutosave();
        ASSERT_TRUE(FileExists(folder.Autosave()));
        c.end();
        EXPECT_TRUE(QuitRequested);
        main->CloseIfQuitRequested();
        EXPECT_TRUE(Closed());
        EXPECT_FALSE(FileExists(folder.Autosave()));
    }
    OnOtherModal = answer;
}

TEST_F(TradesOnScreen, AnActionTakesTheMainWindowsPlaceAndTheCaughtHeroIsTriedOverTheScreen) {
    main->SetBounds(80, 60, main->Width, main->Height);
    // The step before the action, as its autosave: the trial over the screen is in the middle of the action,
    // and the loop's step after it writes the game the action left.
    main->WaitForAutosave(); // the steps before, on the disk before the file is put in their place
    {
        std::ofstream f(folder.Autosave(), std::ios::binary);
        f << "the step before";
    }
    const std::vector<uint8_t> stepBefore = ReadFileBytes(folder.Autosave());
    std::vector<uint8_t> atTheTrial;
    TfrmHijack* screen = nullptr;
    TPoint screenAt = Point(-1, -1);
    bool mainShown = true;
    TForm* arrestOver = nullptr;
    int arrestsTried = 0;
    auto answer = OnOtherModal;
    OnOtherModal = [&](TForm* f) {
        if (auto* h = dynamic_cast<TfrmHijack*>(f)) {
            if (screen != h) {
                screen = h;
                screenAt = Point(h->Left, h->Top);
                mainShown = main->Visible;
                // Caught with a crime on his record, and the screen dragged elsewhere before it closes.
                city->hero->Caught = 1;
                city->hero->CrimeCounters[1] = 1;
                h->SetBounds(150, 120, h->Width, h->Height);
                h->State.Finished = 1;
            }
            driver.Advance(1000);
            driver.Click(h->btnOk);
            return true;
        }
        if (auto* p = dynamic_cast<TfrmPopup*>(f); p && p->mode == PopupModeArrest) {
            if (arrestOver != p->Owner()) ++arrestsTried;
            atTheTrial = ReadFileBytes(folder.Autosave());
            arrestOver = dynamic_cast<TForm*>(p->Owner());
            if (!p->btnOk->Visible)
                driver.Advance(PopupTickInterval);
            else
                driver.Click(p->btnOk);
            return true;
        }
        return answer(f);
    };
    main->PerformAction(ActPoliceCheck, city->crew, false, nullptr);
    OnOtherModal = answer;

    ASSERT_NE(screen, nullptr) << "the action screen was shown";
    EXPECT_EQ(screenAt.x, 80);
    EXPECT_EQ(screenAt.y, 60);
    EXPECT_FALSE(mainShown) << "the main window hid behind the screen";
    EXPECT_EQ(arrestsTried, 1);
    EXPECT_EQ(arrestOver, screen) << "the arrest dialog stood over the action screen";
    EXPECT_EQ(city->hero->Arrests, 1u);
    EXPECT_EQ(frmHijack, nullptr);
    EXPECT_TRUE(main->Visible);
    EXPECT_EQ(main->Left, 150);
    EXPECT_EQ(main->Top, 120);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(atTheTrial, stepBefore);
    Application->Idle();
    GWriteStream now;
    WriteGame(now);
    EXPECT_EQ(AutosaveOnDisk(), now.Bytes()) << "the loop's step after the action";
}

} // namespace
