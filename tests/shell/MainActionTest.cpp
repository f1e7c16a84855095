// An action played from the main window on the real action screen: whatever leaves the action while a frame
// shows it (a group, a person, a car, an item) is let go of first, by the screen's panels, object and items
// frames and hints, and by the main window's once the action ends; both windows then paint, hover and click
// afresh.
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "PlayAnswers.h"
#include "ShellFixture.h"
#include "foundation/Msgbox.h"
#include "panels/Group.h"
#include "panels/GroupRules.h"
#include "panels/Items.h"
#include "panels/Objectinfo.h"
#include "scenes/Hijack.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/StepCodes.h"
#include "scenes/engine/TurnDriver.h"
#include "shell/Map.h"
#include "support/FramePoints.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"

namespace {

bool InList(GGameObject* const* list, int32_t count, const GGameObject* object) {
    for (int32_t i = 0; i < count; ++i)
        if (list[i] == object) return true;
    return false;
}

bool InWorld(const GGameObject* object) {
    return InList(reinterpret_cast<GGameObject* const*>(Persons), PersonCount, object) ||
           InList(reinterpret_cast<GGameObject* const*>(Enemies), EnemyCount, object) ||
           InList(reinterpret_cast<GGameObject* const*>(Cars), CarCount, object) ||
           InList(reinterpret_cast<GGameObject* const*>(MiscPlaces), MiscPlaceCount, object) ||
           InList(reinterpret_cast<GGameObject* const*>(ServPlaces), ServPlaceCount, object);
}

bool GroupInWorld(const GGroup* group) {
    for (int32_t i = 0; i < GroupCount; ++i)
        if (Groups[i] == group) return true;
    return false;
}

bool Holds(const GGameObject* owner, const GBagItem* item) {
    return owner != nullptr && item != nullptr && InWorld(owner) && owner->IndexOfItem(item) >= 0;
}

bool InPanel(const TfGroup* panel, const GGameObject* object) {
    if (panel->Group == nullptr) return false;
    const std::vector<GGameObject*> objects = GetGroupObjects(panel->Group);
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// Every pointer the frames hold names what is in the world: the object frame's group, object and item, the
// items frame's object and its selection, and each panel's group, selection, pointer and marks.
void ExpectFramesHoldOnlyTheWorld(TfObjectInfo* info, TfItems* items, const std::vector<TfGroup*>& panels,
                                  const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(info->Group == nullptr || GroupInWorld(info->Group)) << "the object frame shows a gone group";
    EXPECT_TRUE(info->Object == nullptr || InWorld(info->Object)) << "the object frame shows a gone object";
    EXPECT_TRUE(info->Item == nullptr || Holds(info->ItemOwner, info->Item))
        << "the object frame shows an item its owner no longer holds";
    EXPECT_TRUE(items->Object == nullptr || InWorld(items->Object)) << "the items frame shows a gone object";
    EXPECT_TRUE(items->SelectedItem == nullptr || Holds(items->Object, items->SelectedItem))
        << "the items frame selects an item its object no longer holds";
    EXPECT_TRUE(items->HoverItem == nullptr || Holds(items->Object, items->HoverItem))
        << "the items frame points at an item its object no longer holds";
    for (TfGroup* panel : panels) {
        EXPECT_TRUE(panel->Group == nullptr || GroupInWorld(panel->Group)) << panel->Name;
        EXPECT_TRUE(panel->SelectedObject == nullptr || InPanel(panel, panel->SelectedObject)) << panel->Name;
        EXPECT_TRUE(panel->HoverObject == nullptr || InPanel(panel, panel->HoverObject))
            << panel->Name << " points at what left it";
        EXPECT_TRUE(panel->ActiveObject == nullptr || InWorld(panel->ActiveObject)) << panel->Name;
        EXPECT_TRUE(panel->ActiveItem == nullptr || panel->ActiveItem == items->SelectedItem) << panel->Name;
    }
}

// The player's city: the crew on foot (the hero and a member), hideout and garage, a car park with a stranger's
// car, and an ATM downtown, the last two on the map.
struct ActionCity {
    GGroup *crew, *hideout, *garage, *carPark, *downtown;
    GPerson *hero, *member;
    GCar* parked;
    GMiscPlace* atm;

    ActionCity() {
        CurrentCity = 1;
        GameDay = 1;
        Cash = 5000;
        crew = MakeGroup(GroupCrew, 1);
        hideout = MakeGroup(GroupHideout, 1);
        garage = MakeGroup(GroupGarage, 1);
        hideout->Level = garage->Level = 1;
        for (GGroup* g : {crew, hideout, garage}) g->Fixed = 1;
        Cities[0].CrewGroupId = crew->Id;
        Cities[0].HideoutGroupId = hideout->Id;
        Cities[0].GarageGroupId = garage->Id;
        Cities[0].PoliceReadiness = Cities[0].MinPoliceReadiness = 20;
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        hero->Name = "老大";
        member = MakePerson(crew, 2);
        member->Name = "阿强";
        for (GPerson* p : {hero, member}) {
            p->SetHealth(100);
            for (int32_t& skill : p->Skills) skill = 60;
        }
        carPark = Pinned(MakeGroup(GroupCarPark, 1), 4, 4);
        parked = MakeCar(carPark, 2, 4, 0, false);
        parked->Name = "目标车";
        parked->Condition = 100;
        downtown = Pinned(MakeGroup(GroupDowntown, 1), 9, 9);
        atm = AddMiscPlace(downtown, MiscAtm, 1);
        for (GGroup* g : {crew, hideout, garage, carPark, downtown}) g->Update();
    }
    static GGroup* Pinned(GGroup* g, int32_t x, int32_t y) {
        g->PinX = x;
        g->PinY = y;
        return g;
    }
};

class ShownThingLeaves;

// One way a thing leaves the action while a frame shows it. `before` shows it on the main window before the
// action (may be empty); `play` sets the scene on the action screen, shows the thing there and makes it leave,
// and says what left.
struct LeaveCase {
    const char* name;
    int32_t action;
    std::function<void(ShownThingLeaves&)> before;
    std::function<void(ShownThingLeaves&, TfrmHijack*)> play;
};

// A row is named by its name in a failure.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class ShownThingLeaves : public MainWindowTest, public ::testing::WithParamInterface<LeaveCase> {
public:
    using MainWindowTest::driver;
    using MainWindowTest::main;
    ActionCity* city = nullptr;
    // What left, and whether it left while the screen was up (else the outcome freed it afterwards).
    GGameObject* goneObject = nullptr;
    GGameObject* itemOwner = nullptr;
    GBagItem* goneItem = nullptr;
    bool leftDuringAction = true;

    // ---- What the player does ----

    // Each click a second after the last, so no two make a double click.
    void ClickAt(TControl* c, TPoint p) {
        driver.Advance(1000);
        driver.Click(c, p.x, p.y);
        Remember(c, p);
    }
    void HoverAt(TControl* c, TPoint p) {
        driver.MoveTo(c, p.x, p.y);
        Remember(c, p);
    }
    void ClickIcon(TfGroup* panel, GGameObject* object) { ClickAt(panel->Img, IconCentre(panel, object)); }
    void HoverIcon(TfGroup* panel, GGameObject* object) { HoverAt(panel->Img, IconCentre(panel, object)); }
    void ClickSlot(TfItems* items, GGameObject* owner, GBagItem* item) { ClickAt(items->Img, SlotCentre(owner, item)); }
    void ClickOk(TfrmHijack* h) {
        driver.Advance(1000);
        driver.Click(h->btnOk);
    }
    // The turn action's icon, which must be on offer.
    void ChooseTurn(TfrmHijack* h, int32_t turnAction) {
        int32_t list[TurnActionCount];
        const int32_t n = GetAvailableTurnActions(h->State, list);
        for (int32_t i = 0; i < n; ++i)
            if (list[i] == turnAction) {
                driver.Advance(1000);
                driver.Click(h, TurnIconLeft + TurnIconStep * i + 5, TurnIconTop + 5);
                ASSERT_EQ(h->State.TurnAction, turnAction);
                return;
            }
        FAIL() << "turn action " << turnAction << " is not on offer";
    }
    // Acting on the target with the choice line that offers the step.
    void ChooseOffered(TfrmHijack* h, uint32_t step) {
        ChooseTurn(h, TurnTarget);
        for (int32_t i = 0; i < ChoiceCount; ++i)
            if (h->State.Choices[i].Shown && h->State.Choices[i].StepCode == step) {
                driver.Advance(1000);
                driver.Click(h, ChoiceLeft + 5, ChoiceTops[i] + 5);
                ASSERT_EQ(h->State.StepCode, step);
                return;
            }
        FAIL() << "step " << step << " is not offered";
    }
    // Acting on the target with the step put on choice line 1, as the crime had come to it.
    void ChooseStep(TfrmHijack* h, uint32_t step, const char* label) {
        ChooseTurn(h, TurnTarget);
        SetChoice(h->State, 1, step, label);
        RefreshScreen(h->State);
        driver.Advance(1000);
        driver.Click(h, ChoiceLeft + 5, ChoiceTops[0] + 5);
        ASSERT_EQ(h->State.StepCode, step);
    }
    TfGroup* PanelOf(TfrmHijack* h, const GGameObject* object) {
        for (TfGroup* panel : h->Panels)
            if (InPanel(panel, object)) return panel;
        ADD_FAILURE() << "no panel shows the object";
        return h->Panels[0];
    }
    // Every person of the group at the health.
    static void Health(GGroup* group, int32_t health) {
        for (int32_t i = 0; i < EnemyCount; ++i)
            if (Enemies[i]->GroupId == group->Id) Enemies[i]->SetHealth(health);
        group->Update();
    }
    GPerson* FirstEnemyOf(GGroup* group) {
        for (int32_t i = 0; i < EnemyCount; ++i)
            if (Enemies[i]->GroupId == group->Id) return Enemies[i];
        return nullptr;
    }
    // The police arrive, away at the distance.
    GGroup* ThePolice(TfrmHijack* h, int32_t distance) {
        SpawnGuards(h->State, true);
        for (GGroup* g : h->State.EnemyGroups)
            if (g != nullptr && g->Derived.Lawmen > 0) {
                g->SceneDistance = distance;
                return g;
            }
        ADD_FAILURE() << "no police came";
        return nullptr;
    }
    void Leaves(GGameObject* object) { goneObject = object; }
    void LeavesItem(GGameObject* owner, GBagItem* item) {
        itemOwner = owner;
        goneItem = item;
    }

protected:
    struct PointedAt {
        TControl* control;
        TPoint at;
    };
    std::vector<PointedAt> pointedAt;

    void Remember(TControl* c, TPoint p) {
        for (PointedAt& q : pointedAt)
            if (q.control == c) {
                q.at = p;
                return;
            }
        pointedAt.push_back({c, p});
    }

    void SetUp() override {
        MainWindowTest::SetUp();
        StartWithoutGame();
        city = new ActionCity;
        main->RefreshPanels(PanelsAfterChange);
        main->UpdateStatus();
        main->Show();
        driver.MaxRounds = 200;
        driver.OnModal = [this](TForm* f) {
            if (auto* box = dynamic_cast<TfrmMsgBox*>(f)) {
                gameBoxes.push_back(box->Text());
                driver.Click(box->btnYes->Visible ? box->btnYes : box->btnOk);
                return;
            }
            if (auto* h = dynamic_cast<TfrmHijack*>(f)) {
                PlayScreen(h);
                return;
            }
            Answer(f);
        };
    }
    void TearDown() override {
        delete city;
        MainWindowTest::TearDown();
    }

    // Paints as the loop does and whole, then points at and clicks again every place the player pointed at.
    void Revisit(TForm* form) {
        Application->Idle();
        TBitmap shot;
        EXPECT_TRUE(driver.Capture(form, shot));
        for (const PointedAt& p : pointedAt) {
            if (!p.control->Visible) continue;
            driver.MoveTo(p.control, p.at.x, p.at.y);
            Application->Idle();
            driver.Advance(1000);
            driver.Click(p.control, p.at.x, p.at.y);
            Application->Idle();
        }
        EXPECT_TRUE(driver.Capture(form, shot));
    }

    void ExpectTheThingLeft() {
        EXPECT_TRUE(goneObject == nullptr || !InWorld(goneObject)) << "the shown object left the world";
        EXPECT_TRUE(goneItem == nullptr || !Holds(itemOwner, goneItem)) << "the shown item left its owner";
    }

    void PlayScreen(TfrmHijack* h) {
        if (played != h) {
            played = h;
            pointedAt.clear();
            GetParam().play(*this, h);
            if (leftDuringAction && !HasFatalFailure()) {
                ExpectTheThingLeft();
                std::vector<TfGroup*> panels(std::begin(h->Panels), std::end(h->Panels));
                ExpectFramesHoldOnlyTheWorld(h->ObjectInfo, h->fItems, panels, "the screen, once it left");
                Revisit(h);
                ExpectFramesHoldOnlyTheWorld(h->ObjectInfo, h->fItems, panels, "the screen, painted and clicked");
            }
            pointedAt.clear();
        }
        // The action ends here, as the player's last OK would end it.
        h->State.Finished = 1;
        ClickOk(h);
    }

private:
    TfrmHijack* played = nullptr;
};

// The target for the action code: the ATM for a pickpocketing, the parked car for a theft.
GGameObject* TargetOf(const ActionCity& city, int32_t action) {
    return action == ActPickpocket ? static_cast<GGameObject*>(city.atm) : city.parked;
}

TEST_P(ShownThingLeaves, IsLetGoOfByEveryFrameOfBothWindows) {
    const LeaveCase& c = GetParam();
    if (c.before) c.before(*this);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<PointedAt> mainPoints = pointedAt;
    main->PerformAction(c.action, city->crew, false, TargetOf(*city, c.action));
    ASSERT_EQ(frmHijack, nullptr) << "the action screen closed";
    EXPECT_FALSE(Closed());
    ExpectTheThingLeft();
    pointedAt = mainPoints;
    const std::vector<TfGroup*> panels(std::begin(main->GroupPanels), std::end(main->GroupPanels));
    ExpectFramesHoldOnlyTheWorld(main->ObjectInfo, main->fItems, panels, "the main window after the action");
    Revisit(main);
    ExpectFramesHoldOnlyTheWorld(main->ObjectInfo, main->fItems, panels, "the main window, painted and clicked");
}

const LeaveCase LeaveCases[] = {
    // ---- A group ----
    {"OwnerLeavesAsTheCrewLooksForTheNextTarget", ActPickpocket, nullptr,
     [](ShownThingLeaves& t, TfrmHijack* h) {
         // The first look round brings a victim; the player clicks him, then looks for the next one.
         t.ChooseOffered(h, StepLookForVictim);
         t.ClickOk(h);
         GPerson* victim = h->State.Victim;
         ASSERT_NE(victim, nullptr);
         t.HoverIcon(t.PanelOf(h, victim), victim);
         t.ClickIcon(t.PanelOf(h, victim), victim);
         ASSERT_EQ(h->ObjectInfo->Object, victim);
         t.ChooseOffered(h, StepLookForVictim);
         t.ClickOk(h);
         ASSERT_NE(h->State.Victim, victim) << "a new victim came";
         t.Leaves(victim);
     }},
    {"OwnerParksAndLeaves", ActKeyCode, nullptr,
     [](ShownThingLeaves& t, TfrmHijack* h) {
         SpawnVictim(h->State); // the owner turns up
         GPerson* owner = h->State.Victim;
         ASSERT_NE(owner, nullptr);
         t.ClickIcon(t.PanelOf(h, owner), owner);
         ASSERT_EQ(h->ObjectInfo->Object, owner);
         h->State.CarStaysAway = 0;
         t.ChooseStep(h, StepWaitForCar, "等待车辆返回");
         t.ClickOk(h);
         t.Leaves(owner);
     }},
    {"OwnerLeavesAsTheCarNeverComesBack", ActKeyCode, nullptr,
     [](ShownThingLeaves& t, TfrmHijack* h) {
         SpawnVictim(h->State);
         GPerson* owner = h->State.Victim;
         ASSERT_NE(owner, nullptr);
         // Only pointed at: the hint under the pointer names him.
         t.HoverIcon(t.PanelOf(h, owner), owner);
         h->State.CarStaysAway = 1;
         t.ChooseStep(h, StepWaitForCar, "等待车辆返回");
         t.ClickOk(h);
         t.Leaves(owner);
     }},
    {"PoliceFleeOutOfSight", ActStealParked, nullptr,
     [](ShownThingLeaves& t, TfrmHijack* h) {
         GGroup* police = t.ThePolice(h, 100);
         ASSERT_NE(police, nullptr);
         t.Health(police, 30); // hurt, they run
         GPerson* officer = t.FirstEnemyOf(police);
         t.ClickIcon(t.PanelOf(h, officer), officer);
         ASSERT_EQ(h->ObjectInfo->Object, officer);
         t.ChooseTurn(h, TurnWait);
         t.ClickOk(h);
         t.Leaves(officer);
     }},
    {"PoliceCarLeftBehindAsTheCrewEscapes", ActStealParked, nullptr,
     [](ShownThingLeaves& t, TfrmHijack* h) {
         GGroup* police = t.ThePolice(h, 95);
         ASSERT_NE(police, nullptr);
         GCar* car = police->GetCar();
         if (car == nullptr) {
             car = MakeCar(police, 900, 4, 0, false);
             police->Update();
             h->UpdateGroups(GroupsKeepSelections);
         }
         t.Health(police, 1); // knocked out, they stay where they lie
         t.ClickIcon(t.PanelOf(h, car), car);
         ASSERT_EQ(h->ObjectInfo->Object, car);
         t.ChooseTurn(h, TurnLeave);
         t.ClickOk(h);
         t.Leaves(car);
     }},
    {"PoliceFleeWhileACarIsDraggedIntoHiding", ActStealParked, nullptr,
     [](ShownThingLeaves& t, TfrmHijack* h) {
         GGroup* police = t.ThePolice(h, 100);
         ASSERT_NE(police, nullptr);
         t.Health(police, 30);
         GPerson* officer = t.FirstEnemyOf(police);
         t.HoverIcon(t.PanelOf(h, officer), officer);
         // A gang car drives up and is dragged into hiding: the police answer the move, and run.
         GCar* car = MakeCar(t.city->crew, 1);
         car->Name = "小货车";
         t.city->crew->Update();
         h->UpdateGroups(GroupsKeepSelections);
         const TPoint from = IconCentre(h->fAlphaGroup, car);
         t.driver.Advance(1000);
         t.driver.Drag(h->fAlphaGroup->Img, from.x, from.y, h->fHiddenCarsGroup->Img, 50, 36);
         ASSERT_EQ(car->GroupId, h->State.HiddenCarsGroup->Id);
         t.Leaves(officer);
         // The parking side, picked as a whole, goes with the screen.
         t.ClickAt(h->fHiddenCarsGroup->Img, Point(100, 60));
         ASSERT_EQ(h->ObjectInfo->Group, h->State.HiddenCarsGroup);
     }},

    // ---- A person ----
    {"MemberKilledInTheAction", ActStealParked,
     [](ShownThingLeaves& t) {
         t.ClickIcon(t.main->frameGroup1, t.city->member);
         ASSERT_EQ(t.main->ObjectInfo->Object, t.city->member);
     },
     [](ShownThingLeaves& t, TfrmHijack* h) {
         GPerson* member = t.city->member;
         t.ClickIcon(h->fAlphaGroup, member);
         ASSERT_EQ(h->ObjectInfo->Object, member);
         member->SetHealth(0); // shot dead in the fight
         t.Leaves(member);
         t.leftDuringAction = false;
     }},
    {"MemberCaughtAndJailed", ActStealParked,
     [](ShownThingLeaves& t) {
         t.ClickIcon(t.main->frameGroup1, t.city->member);
         ASSERT_EQ(t.main->ObjectInfo->Object, t.city->member);
     },
     [](ShownThingLeaves& t, TfrmHijack* h) {
         GPerson* member = t.city->member;
         t.ClickIcon(h->fAlphaGroup, member);
         member->Caught = 1;
         member->CrimeCounters[CrimeCarStolen] = 3;
         t.Leaves(member);
         t.leftDuringAction = false;
     }},

    // ---- A car ----
    {"TargetCarLeftBehind", ActStealParked,
     [](ShownThingLeaves& t) {
         t.ClickAt(t.main->fMap->imgMap, PinCentre(t.city->carPark));
         ASSERT_EQ(t.main->frameGroup0->Group, t.city->carPark);
         t.ClickIcon(t.main->frameGroup0, t.city->parked);
         ASSERT_EQ(t.main->ObjectInfo->Object, t.city->parked);
     },
     [](ShownThingLeaves& t, TfrmHijack* h) {
         t.ClickIcon(h->fWorkGroup, t.city->parked);
         ASSERT_EQ(h->ObjectInfo->Object, t.city->parked);
         t.Leaves(t.city->parked);
         t.leftDuringAction = false;
     }},

    // ---- An item ----
    {"CardUsedUpAtTheCashOut", ActPickpocket,
     [](ShownThingLeaves& t) {
         GBagItem* card = t.city->hero->AddItem(ItemVisaCard1, 800);
         t.main->UpdateStatus();
         t.ClickIcon(t.main->frameGroup1, t.city->hero);
         t.ClickSlot(t.main->fItems, t.city->hero, card);
         ASSERT_EQ(t.main->ObjectInfo->Item, card);
     },
     [](ShownThingLeaves& t, TfrmHijack* h) {
         GPerson* hero = t.city->hero;
         GBagItem* card = hero->FindItemByCategory(CatBankCard, false);
         ASSERT_NE(card, nullptr);
         t.ClickIcon(h->fAlphaGroup, hero);
         // Pointed at in the items frame: its hint names it.
         t.HoverAt(h->fItems->Img, SlotCentre(hero, card));
         ASSERT_EQ(h->fItems->HoverItem, card);
         t.ChooseTurn(h, TurnCashOut);
         t.ClickOk(h);
         t.LeavesItem(hero, card);
     }},
    {"ItemThrownAwayFromTheObjectFrame", ActStealParked, nullptr,
     [](ShownThingLeaves& t, TfrmHijack* h) {
         GPerson* member = t.city->member;
         GBagItem* item = member->AddItem(ItemShotgunMossberg, 1);
         h->UpdateGroups(GroupsKeepSelections);
         t.ClickIcon(h->fAlphaGroup, member);
         t.ClickSlot(h->fItems, member, item);
         ASSERT_EQ(h->ObjectInfo->Item, item);
         ASSERT_TRUE(h->ObjectInfo->btnDelete->Visible);
         t.ClickAt(h->ObjectInfo->btnDelete, Point(9, 13));
         t.LeavesItem(member, item);
     }},
    {"LootTakenFromTheShownCar", ActStealParked, nullptr,
     [](ShownThingLeaves& t, TfrmHijack* h) {
         GCar* car = t.city->parked;
         GBagItem* goods = car->AddItem(ItemBriefcase, 1);
         ASSERT_NE(goods, nullptr);
         t.ClickIcon(h->fWorkGroup, car);
         t.ClickSlot(h->fItems, car, goods);
         ASSERT_EQ(h->ObjectInfo->Item, goods);
         // The car stands open: its goods may be taken.
         h->State.TurnActionTable[TurnLoot].Enabled = 1;
         UpdateTurnActions(h->State, false);
         RefreshScreen(h->State);
         t.ChooseTurn(h, TurnLoot);
         t.ClickOk(h);
         t.LeavesItem(car, goods);
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryWay, ShownThingLeaves, ::testing::ValuesIn(LeaveCases),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// ---- An empty slot shown before a rest that opens the action screen ----

// The main window shows a member's empty body slot, clicked or only pointed at; a rest brings an event that
// opens the action screen at once, where the player drags the member's vest from his bag into that slot. The
// slot's empty record serves no more: both windows let go of it, before and after the screen closes.
enum class SlotShown { Clicked, Hovered };
enum class RestEvent { GangAttack, RaidCheck, LenderVisit };
enum class ScreenEnd { Ok, Esc };
using EmptySlotCase = std::tuple<SlotShown, RestEvent, ScreenEnd>;

class EmptySlotShownBeforeARest : public MainWindowTest, public ::testing::WithParamInterface<EmptySlotCase> {
protected:
    ActionCity* city = nullptr;
    GBagItem* vest = nullptr;
    GPlayAnswers answers;
    int32_t wanted = 0; // the action code the event opens
    bool played = false;
    uintptr_t freedSlot = 0; // the empty record the drag took the place of, as a number: it is gone

    void SetUp() override {
        MainWindowTest::SetUp();
        StartWithoutGame();
        city = new ActionCity;
        Cities[0].PoliceReadiness = Cities[0].MinPoliceReadiness = 0; // no raid but the one asked for
        vest = city->member->AddItem(ItemVest, 1);
        ASSERT_NE(vest, nullptr);
        AnsiString message;
        if (vest->Section != SectionBag) {
            ASSERT_TRUE(city->member->MoveItem(SectionBag, city->member, city->member->IndexOfItem(vest), message));
        }
        // Money the member carries is shared out after the action: the loot leaves through the world's rules.
        ASSERT_NE(city->member->AddItem(ItemWadOfDollars, 300), nullptr);
        switch (std::get<1>(GetParam())) {
        case RestEvent::GangAttack: {
            GGroup* turf = ActionCity::Pinned(MakeGroup(GroupLocalGang, 1), 14, 4);
            GMiscPlace* gang = AddMiscPlace(turf, MiscGang, 1);
            ASSERT_NE(gang, nullptr);
            gang->GangThreat = 100000; // it attacks tonight
            gang->StayDays = 999;
            turf->Update();
            wanted = ActAttacked;
            break;
        }
        case RestEvent::RaidCheck: wanted = ActPoliceCheck; break;
        case RestEvent::LenderVisit: {
            GGroup* mafia = ActionCity::Pinned(MakeGroup(GroupMafiaBoss, 1), 14, 9);
            GServPlace* boss = AddServPlace(mafia, ServBoss, 1);
            ASSERT_NE(boss, nullptr);
            mafia->Update();
            GDebt* debt = AddDebt();
            debt->LenderPlaceType = boss->PlaceType;
            debt->LenderId = boss->ObjectId;
            debt->GroupId = mafia->Id;
            debt->Amount = 900000; // more than the gang has: the collector is refused
            debt->DaysLeft = -100;
            debt->DailyRate = 0.01;
            wanted = ActAttacked;
            break;
        }
        }
        main->RefreshPanels(PanelsAfterChange);
        main->UpdateStatus();
        main->Show();
        driver.MaxRounds = 200;
        driver.OnModal = [this](TForm* f) {
            if (auto* box = dynamic_cast<TfrmMsgBox*>(f)) {
                gameBoxes.push_back(box->Text());
                driver.Click(box->btnYes->Visible ? box->btnYes : box->btnOk);
                return;
            }
            if (auto* h = dynamic_cast<TfrmHijack*>(f)) return PlayScreen(h);
            if (answers.Answer(driver, f)) return;
            Answer(f);
        };
    }
    void TearDown() override {
        delete city;
        MainWindowTest::TearDown();
    }

    GBagItem* EmptyBodySlot() const {
        for (int32_t i = 0; i < city->member->ItemCount; ++i) {
            GBagItem* item = city->member->Items[i];
            if (item->Info.Placeholder && item->Section == vest->Info.PreferredSection) return item;
        }
        return nullptr;
    }

    // On the main window: the member picked, and his empty body slot clicked, or pointed at and left.
    void ShowTheEmptySlot() {
        driver.Advance(1000);
        driver.Click(main->frameGroup1->Img, IconCentre(main->frameGroup1, city->member).x,
                     IconCentre(main->frameGroup1, city->member).y);
        ASSERT_EQ(main->fItems->Object, city->member);
        GBagItem* slot = EmptyBodySlot();
        ASSERT_NE(slot, nullptr);
        const TPoint at = SlotCentre(city->member, slot);
        driver.Advance(1000);
        if (std::get<0>(GetParam()) == SlotShown::Clicked) {
            driver.Click(main->fItems->Img, at.x, at.y);
            ASSERT_EQ(main->ObjectInfo->Item, slot);
        } else {
            driver.MoveTo(main->fItems->Img, at.x, at.y);
            driver.MoveTo(main->btnWait, 5, 5);
            ASSERT_EQ(main->fItems->HoverItem, slot) << "the frame keeps what the pointer last rested on";
        }
    }

    // On the action screen: the member picked, his vest dragged into the empty body slot, then the screen ended.
    void PlayScreen(TfrmHijack* h) {
        if (!played && h->State.ActionCode == wanted) {
            played = true;
            driver.Advance(1000);
            const TPoint icon = IconCentre(h->fAlphaGroup, city->member);
            driver.Click(h->fAlphaGroup->Img, icon.x, icon.y);
            ASSERT_EQ(h->fItems->Object, city->member);
            GBagItem* slot = EmptyBodySlot();
            ASSERT_NE(slot, nullptr);
            freedSlot = reinterpret_cast<uintptr_t>(slot);
            const TPoint from = SlotCentre(city->member, vest);
            driver.Advance(1000);
            driver.Click(h->fItems->Img, from.x, from.y);
            const TPoint to = SlotCentre(city->member, slot);
            driver.Advance(1000);
            driver.Drag(h->fItems->Img, from.x, from.y, h->fItems->Img, to.x, to.y);
            ASSERT_EQ(vest->Section, vest->Info.PreferredSection) << "the vest is worn";
            ASSERT_EQ(EmptyBodySlot(), nullptr);
            Application->Idle();
        }
        if (std::get<2>(GetParam()) == ScreenEnd::Esc) {
            driver.Key(VK_ESCAPE);
        } else {
            h->State.Finished = 1;
            driver.Advance(1000);
            driver.Click(h->btnOk);
        }
    }
};

TEST_P(EmptySlotShownBeforeARest, IsLetGoOfByBothWindowsOnceTheDragFillsIt) {
    for (int rest = 0; rest < 80 && !played && !Closed(); ++rest) {
        ShowTheEmptySlot();
        ASSERT_FALSE(HasFatalFailure());
        if (std::get<1>(GetParam()) == RestEvent::RaidCheck) Cities[0].RaidDue = 1;
        driver.Advance(1000);
        driver.Click(main->btnWait);
    }
    ASSERT_TRUE(played) << "the event opened the action screen";
    ASSERT_EQ(frmHijack, nullptr) << "the action screen closed";
    EXPECT_NE(reinterpret_cast<uintptr_t>(main->ObjectInfo->Item), freedSlot);
    EXPECT_NE(reinterpret_cast<uintptr_t>(main->fItems->SelectedItem), freedSlot);
    EXPECT_NE(reinterpret_cast<uintptr_t>(main->fItems->HoverItem), freedSlot);
    // The main window painted, pointed at and clicked where the slot was.
    Application->Idle();
    TBitmap shot;
    EXPECT_TRUE(driver.Capture(main, shot));
    if (main->fItems->Object == city->member) {
        const TPoint at = SlotCentre(city->member, vest);
        driver.MoveTo(main->fItems->Img, at.x, at.y);
        driver.Advance(1000);
        driver.Click(main->fItems->Img, at.x, at.y);
        Application->Idle();
    }
    main->UpdateStatus();
    EXPECT_TRUE(driver.Capture(main, shot));
}

std::string EmptySlotCaseName(const ::testing::TestParamInfo<EmptySlotCase>& info) {
    static const char* const shown[] = {"Clicked", "Hovered"};
    static const char* const event[] = {"GangAttack", "RaidCheck", "LenderVisit"};
    static const char* const end[] = {"Ok", "Esc"};
    return std::string(shown[static_cast<int>(std::get<0>(info.param))]) +
           event[static_cast<int>(std::get<1>(info.param))] + end[static_cast<int>(std::get<2>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryWay, EmptySlotShownBeforeARest,
                         ::testing::Combine(::testing::Values(SlotShown::Clicked, SlotShown::Hovered),
                                            ::testing::Values(RestEvent::GangAttack, RestEvent::RaidCheck,
                                                              RestEvent::LenderVisit),
                                            ::testing::Values(ScreenEnd::Ok, ScreenEnd::Esc)),
                         EmptySlotCaseName);

} // namespace
