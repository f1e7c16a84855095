// The main window after the object frame's and the panels' actions: what the player sees is the world as it
// now is (cash and status, the four panels, the map, the object and items frames), and no frame keeps a
// pointer to an object or an item that has left the world.
#include <cstring>

#include "PlayAnswers.h"
#include "ShellFixture.h"
#include "panels/Contact.h"
#include "panels/Contacts.h"
#include "panels/Group.h"
#include "panels/GroupRules.h"
#include "panels/Items.h"
#include "panels/Objectinfo.h"
#include "panels/Pickobject.h"
#include "shell/Map.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"

namespace {

const uint32_t Hammer = 44; // $15 in the item table
const uint32_t Crowbar = 43;

// The middle of a group's pin in the map picture.
TPoint PinCentre(const GGroup* g) { return Point(16 * g->PinX + 19, 16 * g->PinY + 19); }

// The middle of the object's icon in a panel showing its group.
TPoint IconCentre(const TfGroup* panel, const GGameObject* object) {
    std::vector<GGameObject*> objects = GetGroupObjects(panel->Group);
    for (int32_t n = 0; n < static_cast<int32_t>(objects.size()); ++n) {
        int32_t x = 0, y = 0;
        if (objects[n] == object && GetGroupCell(panel->Group, n, x, y)) return Point(x + 16, y + 16);
    }
    ADD_FAILURE() << "the object is not in the panel";
    return Point(-100, -100);
}

// The middle of the item's slot in an items frame that shows every item of its object.
TPoint SlotCentre(const GGameObject* owner, const GBagItem* item) {
    int32_t counter[ItemSectionCount] = {};
    for (int32_t i = 0; i < owner->ItemCount; ++i) {
        const GBagItem* it = owner->Items[i];
        const GItemSection& section = owner->ItemSections[it->Section];
        int32_t& n = counter[it->Section];
        if (n >= section.Capacity) continue;
        if (it == item) return Point(section.Cells[n].X + 16, section.Cells[n].Y + 16);
        ++n;
    }
    ADD_FAILURE() << "the item has no slot";
    return Point(-100, -100);
}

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
        crew = MakeGroup(GroupCrew, 1);
        hideout = MakeGroup(GroupHideout, 1);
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
        store->AddItem(Hammer, 1);
        store->AddItem(Crowbar, 1);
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
        main->RefreshPanels(false, true, true, true);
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

// A member quits for an unpaid wage in the rest after he was given a bought item: his items are freed with
// him, and the end of the day's refresh must find no frame still showing the item.
TEST_F(TradesOnScreen, AMemberWhoQuitsAfterAPurchaseTakesTheBoughtItemFromEveryFrame) {
    Buy(Hammer, city->member);
    ASSERT_GE(city->member->ItemCount, 1);
    ASSERT_EQ(StoreItem(Hammer), nullptr) << "the hammer left the store";
    // The wage cannot be paid: the member's chance of quitting (one in five) comes up.
    Cash = 50;
    const int32_t persons = PersonCount;
    {
        ScriptedRandom quits({0, 0}, ScriptedRandom::ThenGenerator);
        ClickButton(main->btnWait);
    }
    ASSERT_EQ(PersonCount, persons - 1) << "the member quit";
    EXPECT_FALSE(Closed());
    ExpectScreenIsTheWorld(main);
}

} // namespace
