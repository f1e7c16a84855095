/*
 * Checks the group panel, first through its rule functions and then as a control on a form driven
 * by a simulated mouse. The rules decide which objects a group lists, what may be picked, dragged
 * or dropped, and why a move is refused; the frame tests confirm that clicks and drags obey them
 * and that the painting shows the result. Objects belong to a group through their GroupId, and
 * Update must follow a change made by hand, since the cells and counts in Derived come from it.
 * ActionScreenOpen is a global that several rules read, so tests set it through a guard.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/Drag.h"
#include "foundation/Skin.h"
#include "panels/Group.h"
#include "panels/GroupRules.h"
#include "panels/Items.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "support/Driver.h"
#include "support/PaintedRows.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Items.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// The place is given its group's id and entered in the global table before the group is updated,
// so that Update can count it. Reversing the order would leave the group's derived cells without
// it.
GServPlace* MakeServPlace(GGroup* group, uint8_t placeType, uint32_t objectId = 1) {
    auto* place = new GServPlace;
    place->PlaceType = placeType;
    place->ObjectId = objectId;
    place->GroupId = group->Id;
    place->SetupItemSections();
    ServPlaces[ServPlaceCount++] = place;
    group->Update();
    return place;
}

// Works like MakeServPlace but sets no ObjectId, as nothing here looks such a place up by id.
GMiscPlace* MakeMiscPlace(GGroup* group, uint8_t placeType) {
    auto* place = new GMiscPlace;
    place->PlaceType = placeType;
    place->GroupId = group->Id;
    place->SetupItemSections();
    MiscPlaces[MiscPlaceCount++] = place;
    group->Update();
    return place;
}

// A panel's cell centre, where a click or a drop lands on its n-th icon.
TPoint CellCentre(const GGroup* group, int n) {
    // Icons are 32 pixels square, so 16 reaches the middle. The corner is read from Derived, which
    // means the group must have been updated since its contents last changed.
    return Point(group->Derived.Cells[n].X + 16, group->Derived.Cells[n].Y + 16);
}

// Sets the global flag for a scope and puts the old value back on leaving it, also when a failed
// ASSERT returns early, so the setting cannot leak into the next test.
class ActionScreen {
public:
    explicit ActionScreen(bool open) : saved(ActionScreenOpen) { ActionScreenOpen = open; }
    ~ActionScreen() { ActionScreenOpen = saved; }

private:
    bool saved;
};

// These tests call the rule functions directly or use a panel with no owner and no form around it,
// so no window or mouse is involved.
class GroupPanelRules : public WorldTest {};

TEST_F(GroupPanelRules, ObjectsGoPlacesCarsPersonsAndTheSeventhHasNoCell) {
    GGroup* street = MakeGroup(GroupDowntown);
    GGroup* other = MakeGroup(GroupDowntown);
    GPerson* p1 = MakePerson(street, 1, 3);
    GCar* c1 = MakeCar(street, 1, 4, 0, false);
    MakePerson(other, 2, 3);
    GMiscPlace* m = MakeMiscPlace(street, MiscAtm);
    GPerson* p2 = MakePerson(street, 3, 3);
    GServPlace* s = MakeServPlace(street, ServDoctor);
    GCar* c2 = MakeCar(street, 2, 4, 0, false);
    GPerson* p3 = MakePerson(street, 4, 3);
    // The objects were made in mixed order so that the sorting shows: service places, other
    // places, cars, then persons, with each kind in the order it was made. That leaves p3 seventh,
    // one more than the panel has cells.
    const std::vector<GGameObject*> expected = {s, m, c1, c2, p1, p2, p3};
    EXPECT_EQ(GetGroupObjects(street), expected);

    TfGroup panel(nullptr);
    panel.SetGroup(street);
    for (int n = 0; n < GroupPanelCells; ++n) {
        TPoint p = CellCentre(street, n);
        // HitTest leaves its answer in HoverObject and HoverGroup. Over an icon the object is set
        // and the group is null; the sweep below relies on the reverse for points between icons.
        panel.HitTest(p.x, p.y);
        EXPECT_EQ(panel.HoverObject, expected[n]) << n;
        EXPECT_EQ(panel.HoverGroup, nullptr);
    }
    // The seventh object is never met: every point off the six icons means the group.
    for (int y = 0; y < GroupPanelHeight; ++y)
        for (int x = 0; x < GroupPanelWidth; ++x) {
            panel.HitTest(x, y);
            ASSERT_NE(panel.HoverObject, p3);
            ASSERT_TRUE(panel.HoverObject != nullptr || panel.HoverGroup == street);
        }
    // The cell's right edge is inside, its bottom edge outside.
    const GCell cell = street->Derived.Cells[0];
    panel.HitTest(cell.X + 32, cell.Y);
    EXPECT_EQ(panel.HoverObject, s);
    panel.HitTest(cell.X, cell.Y + 32);
    EXPECT_EQ(panel.HoverGroup, street);
}

TEST_F(GroupPanelRules, EnemyGroupsShowTheirEnemies) {
    GGroup* enemies = MakeGroup(GroupLocalGang);
    enemies->EnemyGroup = 1;
    GPerson* thug = MakePerson(enemies, 1, 4);
    // A person in another group, made so that a list which ignored membership would show two
    // entries.
    MakePerson(MakeGroup(GroupCrew), 2);
    EXPECT_EQ(GetGroupObjects(enemies), std::vector<GGameObject*>{thug});
}

TEST_F(GroupPanelRules, DraggableByKindAndActionScreen) {
    GGroup* street = MakeGroup(GroupDowntown);
    GPerson* member = MakePerson(street, 1, 0);
    GPerson* passerBy = MakePerson(street, 2, 3);
    GCar* gangCar = MakeCar(street, 1, 4, 0, true);
    GCar* parked = MakeCar(street, 2, 4, 0, false);
    GServPlace* doctor = MakeServPlace(street, ServDoctor);
    // The columns give the expected answer with the action screen closed and open. Opening it
    // stops persons from being dragged, while the gang's own car can be dragged either way.
    struct Case {
        const char* name;
        GGameObject* object;
        bool closed, open;
    } cases[] = {
        {"crew member", member, true, false},    {"passer-by", passerBy, true, false},
        {"gang car", gangCar, true, true},       {"someone's car", parked, false, false},
        {"service place", doctor, false, false}, {"nothing", nullptr, false, false},
    };
    for (const Case& c : cases) {
        {
            // The inner block ends this guard before the next one is made, so the second guard
            // saves the flag as it was outside both.
            ActionScreen screen(false);
            EXPECT_EQ(IsObjectDraggable(c.object), c.closed) << c.name;
        }
        ActionScreen screen(true);
        EXPECT_EQ(IsObjectDraggable(c.object), c.open) << c.name << " with the action screen open";
    }
}

TEST_F(GroupPanelRules, PickModes) {
    GGroup* dealer = MakeGroup(GroupBlackShop);
    GGroup* garage = MakeGroup(GroupGarage);
    // The keeper of this garage is the one service place in the table that PickServPlace turns
    // down, although an identical kind of place at the dealer is accepted.
    garage->PriceBase = 1;
    GPerson* person = MakePerson(dealer, 1, 3);
    GCar* car = MakeCar(dealer, 1);
    GServPlace* shop = MakeServPlace(dealer, ServDealer);
    GServPlace* keeper = MakeServPlace(garage, ServDealer);
    // The car is passed as the pick object in every row, so PickOnlyObject accepts it and refuses
    // the person. The last row uses 9, which is none of the modes above it, and such a mode
    // restricts nothing.
    struct Case {
        uint8_t mode;
        const GGroup* group;
        const GGameObject* object;
        bool pickable;
    } cases[] = {
        {PickAny, dealer, nullptr, true},          {PickAny, dealer, shop, true},
        {PickOnlyObject, dealer, car, true},       {PickOnlyObject, dealer, person, false},
        {PickOnlyObject, dealer, nullptr, false},  {PickCar, dealer, car, true},
        {PickCar, dealer, person, false},          {PickPerson, dealer, person, true},
        {PickPerson, dealer, car, false},          {PickCarOrPerson, dealer, car, true},
        {PickCarOrPerson, dealer, person, true},   {PickCarOrPerson, dealer, shop, false},
        {PickCarOrPerson, dealer, nullptr, false}, {PickServPlace, dealer, shop, true},
        {PickServPlace, dealer, car, false},       {PickServPlace, garage, keeper, false},
        {PickServPlace, nullptr, shop, false},     {9, dealer, nullptr, true},
    };
    // The message prints 0 as the kind when the row has no object.
    for (const Case& c : cases)
        EXPECT_EQ(IsObjectPickable(c.mode, car, c.group, c.object), c.pickable)
            << "mode " << int(c.mode) << " object kind " << (c.object ? int(c.object->Kind) : 0);
    // With no pick object, mode 1 lets the group itself be chosen.
    EXPECT_TRUE(IsObjectPickable(PickOnlyObject, nullptr, dealer, nullptr));
}

TEST_F(GroupPanelRules, DropsAcceptedOnlyOnTheEmptyAreaOfAnotherPlayerPanel) {
    GGroup* crew = MakeGroup(GroupCrew);
    GGroup* hideout = MakeGroup(GroupHideout);
    GGroup* street = MakeGroup(GroupCarPark);
    // This group is of the crew's kind, yet drops on it are refused: EnemyGroup outweighs the
    // kind.
    GGroup* enemies = MakeGroup(GroupCrew);
    enemies->EnemyGroup = 1;
    GPerson* member = MakePerson(crew, 1);
    GPerson* sleeper = MakePerson(hideout, 2);
    // The first row is the accepted drop. The others fail because an icon is under the pointer,
    // the panel is the source itself, the group is not one the player can fill, or the object or
    // the group is missing.
    struct Case {
        const char* name;
        const GGroup* target;
        bool ownPanel;
        const GGameObject* dragged;
        const GGameObject* underPoint;
        bool accepted;
    } cases[] = {
        {"empty area of a hideout", hideout, false, member, nullptr, true},
        {"onto an icon", hideout, false, member, sleeper, false},
        {"back onto its own panel", crew, true, member, nullptr, false},
        {"a street group", street, false, member, nullptr, false},
        {"an enemy group", enemies, false, member, nullptr, false},
        {"nothing dragged", hideout, false, nullptr, nullptr, false},
        {"no group shown", nullptr, false, member, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptsObjectDrop(c.target, c.ownPanel, c.dragged, c.underPoint), c.accepted) << c.name;
}

// Items follow the opposite rule to objects. An object needs an empty area to land on, while an
// item needs an icon under the pointer, because it goes into that person's or car's bag.
TEST_F(GroupPanelRules, ItemDropsGoToCrewMembersAndGangCarsButNotTheOwner) {
    GGroup* crew = MakeGroup(GroupCrew);
    GGroup* garage = MakeGroup(GroupGarage);
    GGroup* street = MakeGroup(GroupDowntown);
    GGroup* enemies = MakeGroup(GroupLocalGang);
    enemies->EnemyGroup = 1;
    GPerson* owner = MakePerson(crew, 1);
    GPerson* mate = MakePerson(crew, 2);
    GCar* gangCar = MakeCar(garage, 1, 4, 0, true);
    GCar* parked = MakeCar(street, 2, 4, 0, false);
    GPerson* passerBy = MakePerson(street, 3, 3);
    // He is made like a crew member but stands in an enemy group, so it is the group that has him
    // refused.
    GPerson* thug = MakePerson(enemies, 4, 0);
    struct Case {
        const char* name;
        const GGroup* target;
        const GGameObject* underPoint;
        // The one answer that changes with the action screen is the gang car's: it takes items
        // while the screen is closed and none while it is open. Members can pass items to each
        // other in both states.
        bool closed, open;
    } cases[] = {
        {"another crew member", crew, mate, true, true}, {"the owner himself", crew, owner, false, false},
        {"a gang car", garage, gangCar, true, false},    {"someone's car", street, parked, false, false},
        {"a passer-by", street, passerBy, false, false}, {"an enemy", enemies, thug, false, false},
        {"the empty area", crew, nullptr, false, false},
    };
    for (const Case& c : cases) {
        {
            ActionScreen screen(false);
            EXPECT_EQ(AcceptsItemDrop(c.target, owner, c.underPoint), c.closed) << c.name;
        }
        ActionScreen screen(true);
        EXPECT_EQ(AcceptsItemDrop(c.target, owner, c.underPoint), c.open) << c.name << " in the action screen";
    }
    // Without an owner there is no item on its way, so even a valid receiver refuses.
    EXPECT_FALSE(AcceptsItemDrop(crew, nullptr, mate));
}

TEST_F(GroupPanelRules, RoomRefusalsByGroupKind) {
    GGroup* source = MakeGroup(GroupDowntown);
    GPerson* person = MakePerson(source, 1);
    GCar* car = MakeCar(source, 1, 4);

    // The crew's car is filled by the one person added here. That makes this group serve for two
    // refusals: a second car, and a person with no seat left.
    GGroup* crewInCar = MakeGroup(GroupCrew);
    MakeCar(crewInCar, 2, 1);
    MakePerson(crewInCar, 2);
    GGroup* fullCrew = MakeGroup(GroupCrew);
    for (uint32_t i = 0; i < 6; ++i) MakePerson(fullCrew, 10 + i);
    // At level 1 one car fills the garage, and below one person fills the level 1 hideout.
    GGroup* garage = MakeGroup(GroupGarage);
    garage->PriceBase = 1;
    garage->Level = 1;
    MakeCar(garage, 3);
    GGroup* hideout = MakeGroup(GroupHideout);
    hideout->PriceBase = 1;
    hideout->Level = 1;
    MakePerson(hideout, 20);
    GGroup* hospital = MakeGroup(GroupHospital);
    // Five patients fill the hospital, whereas the crew on foot was given six members to be full.
    for (uint32_t i = 0; i < 5; ++i) MakePerson(hospital, 30 + i);
    GGroup* openHideout = MakeGroup(GroupHideout);

    // An empty text means that there is room. The refusals depend on the kind of object as well as
    // on space: the hideout without any occupants refuses a car and, in the last row, takes a
    // person.
    struct Case {
        const char* name;
        GGroup* group;
        GGameObject* object;
        const char* text;
    } cases[] = {
        {"a second car for the crew", crewInCar, car, "一个团伙无法同时使用两辆车。"},
        {"a person into a full car", crewInCar, person, "暂时无法添加成员。团伙所用车辆的座位已满。"},
        {"a person into a full crew on foot", fullCrew, person, "团伙成员数超过了车辆最大乘员数！"},
        {"a car into a full garage", garage, car, "嗨朋友，你需要一个新车库！"},
        {"a person into a garage", garage, person, "你想让人睡车库里？创意不错，人家不许。"},
        {"a car into a hideout", openHideout, car, "此处不准停车！"},
        {"a person into a full hideout", hideout, person, "要想多张床，就得多间房。"},
        {"anyone into a full hospital", hospital, person, "此项举措无法实行。"},
        {"a person into a hideout with room", openHideout, person, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetGroupRoomRefusal(c.group, c.object), c.text) << c.name;
}

// The debt counts through its lender, who must be in the current city, so the city is set to 2 and
// the groups are made there.
TEST_F(GroupPanelRules, KeepersRefuseWhileALoanIsOverdueInTheCity) {
    const int32_t city = CurrentCity;
    CurrentCity = 2;
    GGroup* lenders = MakeGroup(GroupLoanShark, 2);
    MakeServPlace(lenders, ServLender, 7);
    GDebt* debt = AddDebt();
    // The debt is tied to the lender above by place type and id; 7 must match the id that place
    // was made with.
    debt->LenderPlaceType = ServLender;
    debt->LenderId = 7;
    debt->DaysLeft = -60;
    GGroup* garage = MakeGroup(GroupGarage, 2);
    garage->PriceBase = 1;
    GGroup* street = MakeGroup(GroupDowntown, 2);
    {
        // The wording is drawn at random from six texts. The script fixes the draw at 3, and one
        // entry is enough: the street group and the debt that is not yet due both give an empty
        // text.
        ScriptedRandom draws({{"the keeper's refusal of a debtor", 6, 3}});
        EXPECT_EQ(GetKeeperRefusal(garage), "那车库保管员说道：\n\n先把钱还清，再来叙交情。");
        EXPECT_EQ(GetKeeperRefusal(street), "");
        // Five days left means not overdue, and the same garage keeper no longer refuses.
        debt->DaysLeft = 5;
        EXPECT_EQ(GetKeeperRefusal(garage), "");
    }
    CurrentCity = city;
}

// The capacity is a stored number and may hold any value, while the panel has six cells. The count
// is therefore held within 0 to 6: -5 gives 0 and 1001 gives 6.
TEST_F(GroupPanelRules, SavedCapacityIsBoundedByTheSixCells) {
    GGroup* crew = MakeGroup(GroupCrew);
    struct Case {
        int32_t capacity, cells;
    } cases[] = {{-5, 0}, {0, 0}, {4, 4}, {6, 6}, {7, 6}, {1001, 6}};
    for (const Case& c : cases) {
        crew->Derived.Capacity = c.capacity;
        EXPECT_EQ(GetGroupCellCount(crew), c.cells) << c.capacity;
        TfGroup panel(nullptr);
        panel.SetGroup(crew);
        // A person who belongs to no group is made the active object so that Redraw also considers
        // drop marks and free cells, the part that depends on the capacity.
        panel.ActiveObject = MakePerson(nullptr, 1);
        panel.Redraw(); // paints only the six cells, whatever the file said
    }
    int32_t x = 0, y = 0;
    // The capacity is still 1001 from the last case, so these indexes are refused for lying
    // outside 0 to 5, not for want of capacity.
    EXPECT_FALSE(GetGroupCell(crew, 6, x, y));
    EXPECT_FALSE(GetGroupCell(crew, -1, x, y));
}

// The background of a crew depends on what it has with it: nothing, a car, a motorbike or a house.
// For the other groups listed it follows from their kind.
TEST_F(GroupPanelRules, BackgroundsByKindAndWhereTheCrewIs) {
    GGroup* crewOnFoot = MakeGroup(GroupCrew);
    MakePerson(crewOnFoot, 1);
    GGroup* crewInCar = MakeGroup(GroupCrew);
    MakeCar(crewInCar, 1);
    GGroup* crewOnBike = MakeGroup(GroupCrew);
    MakeCar(crewOnBike, 2, 2, 16);
    GGroup* crewIndoors = MakeGroup(GroupCrew);
    MakeMiscPlace(crewIndoors, MiscHouse);
    struct Case {
        GGroup* group;
        const char* picture;
    } cases[] = {
        {crewOnFoot, "group_ground"},
        {crewInCar, "group_car"},
        {crewIndoors, "group_house"},
        {MakeGroup(GroupGarage), "group_ground"},
        {MakeGroup(GroupMainRoad), "group_road"},
        {MakeGroup(GroupHospital), "group_office"},
        {MakeGroup(GroupHideout), "group_house"},
        {MakeGroup(GroupLoanShark), "group_house"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetGroupBackground(c.group), c.picture) << int(c.group->Kind);
    EXPECT_EQ(GetGroupBackground(crewOnBike), "group_moto");
}

// The panel takes the first object in its own order of places, cars and persons that the mode
// allows. PickCar therefore passes over the doctor and stops at the car.
TEST_F(GroupPanelRules, SelectFirstPickableByMode) {
    GGroup* street = MakeGroup(GroupDowntown);
    GServPlace* place = MakeServPlace(street, ServDoctor);
    GCar* car = MakeCar(street, 1);
    GPerson* person = MakePerson(street, 1, 3);
    GGroup* empty = MakeGroup(GroupHideout);
    // The two cases with the empty hideout differ in the fallback. PickAny lets the group itself
    // be selected and reports it once; PickCarOrPerson needs an object, so nothing is selected and
    // no event is sent.
    struct Case {
        GGroup* group;
        uint8_t mode;
        GGameObject* pickObject;
        GGameObject* object;
        bool groupSelected;
        int events;
    } cases[] = {
        {street, PickAny, nullptr, place, false, 1},          {street, PickCar, nullptr, car, false, 1},
        {street, PickPerson, nullptr, person, false, 1},      {street, PickOnlyObject, person, person, false, 1},
        {street, PickServPlace, nullptr, place, false, 1},    {empty, PickAny, nullptr, nullptr, true, 1},
        {empty, PickCarOrPerson, nullptr, nullptr, false, 0},
    };
    for (const Case& c : cases) {
        TfGroup panel(nullptr);
        int events = 0;
        panel.OnSelect = [&](TObject* sender) {
            EXPECT_EQ(sender, &panel);
            ++events;
        };
        // The group has to be set first, since changing the group resets the pick mode and the
        // selection.
        panel.SetGroup(c.group);
        // Selected beforehand so that the last case proves something: with nothing to pick, the
        // old selection must still be gone.
        panel.SelectedGroup = c.group; // dropped first
        panel.PickMode = c.mode;
        panel.PickObject = c.pickObject;
        panel.SelectFirstPickable();
        EXPECT_EQ(panel.SelectedObject, c.object) << int(c.mode);
        EXPECT_EQ(panel.SelectedGroup != nullptr, c.groupSelected) << int(c.mode);
        EXPECT_EQ(events, c.events) << int(c.mode);
    }
}

TEST_F(GroupPanelRules, SetGroupKeepsStateForTheSameGroupAndDropsItForAnother) {
    GGroup* crew = MakeGroup(GroupCrew);
    GGroup* hideout = MakeGroup(GroupHideout);
    GPerson* member = MakePerson(crew, 1);
    TfGroup panel(nullptr);
    panel.SetGroupById(crew->Id);
    panel.SelectedObject = member;
    panel.PickMode = PickCar;
    panel.ShowSelection = 0;
    // Giving the panel the group it already shows must not disturb the user's selection or the
    // mode, whether it comes by pointer or by id.
    panel.SetGroup(crew);
    panel.SetGroupById(crew->Id);
    EXPECT_EQ(panel.SelectedObject, member);
    EXPECT_EQ(panel.PickMode, PickCar);
    // A different group drops the selection, whose object is not in it, and returns the pick mode
    // to PickAny. ShowSelection is a setting of the panel and not of the group, so it survives.
    panel.SetGroupById(hideout->Id);
    EXPECT_EQ(panel.Group, hideout);
    EXPECT_EQ(panel.SelectedObject, nullptr);
    EXPECT_EQ(panel.PickMode, PickAny);
    EXPECT_EQ(panel.ShowSelection, 0);
    // An id that no group has leaves the panel empty rather than on the last group.
    panel.SetGroupById(99999);
    EXPECT_EQ(panel.Group, nullptr);
}

TEST_F(GroupPanelRules, PaintingAnEmptyPanelAndGreyingWhatCannotBePicked) {
    TfGroup panel(nullptr);
    // A panel without a group still paints its field and border. The corner (105, 71) is the last
    // pixel of a panel 106 wide and 72 high.
    panel.Redraw();
    TCanvas* canvas = panel.Img->Picture->Bitmap()->Canvas();
    EXPECT_EQ(canvas->Pixels(50, 30), 0x84B9DAu);
    EXPECT_EQ(canvas->Pixels(0, 0), 0x3D6392u);
    EXPECT_EQ(canvas->Pixels(105, 71), 0x3D6392u);

    GGroup* street = MakeGroup(GroupDowntown);
    MakePerson(street, 1, 3);
    panel.SetGroup(street);
    // Redraws in the given mode and returns the colour at the middle of the one icon. The PickAny
    // colour is the reference: a mode that allows the person must match it, and one that greys him
    // must not.
    auto centre = [&](uint8_t mode) {
        panel.PickMode = mode;
        panel.Redraw();
        const TPoint p = CellCentre(street, 0);
        return panel.Img->Picture->Bitmap()->Canvas()->Pixels(p.x, p.y);
    };
    const TColor plain = centre(PickAny);
    EXPECT_EQ(centre(PickPerson), plain);
    EXPECT_NE(centre(PickCar), plain);
}

// ---- Panels on a form, driven by the mouse ----

class GroupPanelFrames : public WorldTest {
protected:
    // The form and its frames are rebuilt for each test. The left panel is the usual source of a
    // drag and the right one the target, with the items frame beside them.
    TDriver driver;
    TForm* form = nullptr;
    TfGroup* left = nullptr;
    TfGroup* right = nullptr;
    TfItems* items = nullptr;
    // Counts the selection events of both panels together, so one drag adds one for the press on
    // the left and one for the drop on the right.
    int selects = 0;
    // Records what OnMoved reported: the receiving group and the object. It stays empty when a
    // move is refused.
    std::vector<std::pair<GGroup*, GGameObject*>> moves;

    // The panels and the items frame are created with the form as owner, so deleting the form
    // frees them. The base set-up runs first because the fixture's world has to be ready for them.
    void SetUp() override {
        WorldTest::SetUp();
        form = new TForm(Application);
        form->SetBounds(0, 0, 480, 200);
        left = new TfGroup(form);
        left->Name = "left";
        left->SetBounds(10, 10, GroupPanelWidth, GroupPanelHeight);
        right = new TfGroup(form);
        right->Name = "right";
        right->SetBounds(130, 10, GroupPanelWidth, GroupPanelHeight);
        items = new TfItems(form);
        items->Name = "items";
        items->SetBounds(250, 10, ItemsFrameWidth, ItemsFrameHeight);
        for (TfGroup* panel : {left, right}) {
            panel->OnSelect = [this](TObject*) { ++selects; };
            panel->OnMoved = [this](GGroup* g, GGameObject* o) { moves.push_back({g, o}); };
        }
        form->Show();
    }
    // The form goes first, together with the panels that hold pointers to groups and objects, and
    // then the base class takes down its part.
    void TearDown() override {
        delete form;
        WorldTest::TearDown();
    }
    // Either group may be null, which leaves that panel empty.
    void Show(GGroup* a, GGroup* b) {
        left->SetGroup(a);
        right->SetGroup(b);
        left->Redraw();
        right->Redraw();
    }
    // A drag of the left panel's n-th icon onto the right panel's point.
    void DragIcon(int n, int x, int y) {
        // The index n follows the panel's order, not the order of creation: with a car and a
        // person in the crew, the car is icon 0 and the person icon 1. The cells are those of the
        // group shown on the left at the moment of the call.
        TPoint from = CellCentre(left->Group, n);
        driver.Drag(left->Img, from.x, from.y, right->Img, x, y);
    }
};

// What a panel paints where, read off its capture: its border, each icon's frame and bar (green for the part
// left, dark for a person, the field's colour for a car, an end line), the veils of the unconscious and the dead,
// the empty cells darkened over the background with their frames.
TEST_F(GroupPanelFrames, PaintsBarsVeilsAndEmptyCellsWhereThePanelGivesThem) {
    // TColor values have blue in the high byte, so the green here is blue 0, green 0xC3, red 0x1C.
    const TColor Border = 0x3D6392, Green = 0x00C31C, Dark = 0x10191F;
    GGroup* hideout = MakeGroup(GroupHideout);
    hideout->Level = 6;
    // The three values cover the cases the panel draws differently: 50 is a half-full bar, 1 is
    // unconscious, 0 is dead. The remaining three of the six cells stay empty.
    MakePerson(hideout, 1)->Health = 50;
    MakePerson(hideout, 2)->Health = 1;
    MakePerson(hideout, 3)->Health = 0;
    hideout->Update();
    GGroup* garage = MakeGroup(GroupGarage);
    garage->Level = 1;
    MakeCar(garage, 1)->Condition = 70;
    garage->Update();
    ASSERT_EQ(hideout->Derived.Capacity, 6);
    // Cells are 32 wide with a gap of 2, so they step by 34: 3, 37, 71. With 3 pixels left at the
    // far side this gives 71 + 32 + 3 = 106 in width and 37 + 32 + 3 = 72 in height. The checks
    // stop the test if the layout differs, since the coordinates below assume it.
    const GCell layout[] = {{3, 3}, {37, 3}, {71, 3}, {3, 37}, {37, 37}, {71, 37}};
    for (int n = 0; n < 6; ++n) {
        ASSERT_EQ(hideout->Derived.Cells[n].X, layout[n].X);
        ASSERT_EQ(hideout->Derived.Cells[n].Y, layout[n].Y);
    }
    Show(hideout, garage);
    TBitmap shot;
    ASSERT_TRUE(driver.Capture(form, shot));
    TBitmap people, cars;
    // Each panel is cut out of the form's capture so that the positions below count from the
    // panel's own corner.
    CutOut(shot, left->Left, left->Top, GroupPanelWidth, GroupPanelHeight, people);
    CutOut(shot, right->Left, right->Top, GroupPanelWidth, GroupPanelHeight, cars);
    TBitmap house;
    LoadImage(&house, "group_house");
    ASSERT_EQ(house.Width(), GroupPanelWidth);
    house.SetPixelFormat(pf32bit);

    // The bar spans the cell's 32 pixels, so health 50 fills 32 * 50 / 100 = 16 of them, x 3 to
    // 18. The first is the frame and the last the end line, which leaves 14 green from x 4; the
    // dark rest runs from 19 to 33. The veils of the unconscious and the dead tint the bar as
    // well, but not the frame.
    const PaintedRow hideoutRows[] = {
        RunAcross("the border's top edge", 0, 0, 106, Border),
        RunDown("the border's left edge", 0, 0, 72, Border),
        RunDown("the border's right edge", 105, 0, 72, Border),
        RunAcross("the border's bottom edge", 0, 71, 106, Border),
        AsBelow("the background between the cells", 35, 20),
        RunAcross("cell 0's frame, top", 3, 3, 32, Border),
        RunDown("cell 0's frame, left", 3, 3, 32, Border),
        RunDown("cell 0's frame, right", 34, 3, 32, Border),
        RunAcross("cell 0's frame, bottom", 3, 34, 32, Border),
        RunAcross("health 50: the bar's top edge at y + 27", 3, 30, 32, Border),
        RunAcross("health 50: green, 16 pixels less the end line", 4, 31, 14, Green),
        PixelIs("health 50: the end line at x + 15", 18, 31, Border),
        RunAcross("health 50: a person's bar is dark after it", 19, 31, 15, Dark),
        RunAcross("health 50: the bar's bottom edge at y + 30", 3, 33, 32, Border),
        PixelIs("unconscious: the dark bar under the red veil", 50, 31, BlendedColour(0x0000FF, Dark, 63)),
        PixelIs("unconscious: the bar's edge under the veil", 50, 30, BlendedColour(0x0000FF, Border, 63)),
        PixelIs("unconscious: the frame over the veil", 50, 34, Border),
        PixelIs("dead: the dark bar under the maroon veil", 80, 31, BlendedColour(0x000080, Dark, 102)),
        BlendOver("empty cell 3: black at 38 over the background", 18, 52, clBlack, 38),
        BlendOver("empty cell 3: the darkening starts at x + 1", 4, 38, clBlack, 38),
        RunAcross("empty cell 3's frame, top", 3, 37, 32, Border),
        RunDown("empty cell 5's frame, right", 102, 37, 32, Border),
        BlendOver("empty cell 5: the darkening ends at x + 30", 101, 67, clBlack, 38),
    };
    // The house picture is passed in as the background that the AsBelow and BlendOver rows are
    // compared with.
    ExpectPaintedRows("a hideout of three", people, hideoutRows, &house);

    // Condition 70 gives 32 * 70 / 100 = 22 with the fraction dropped: x 3 to 24, so 20 green
    // pixels between the frame and the end line, and 9 after it. No row here looks at the
    // background, so none is passed on.
    const PaintedRow garageRows[] = {
        RunAcross("condition 70: green, 22 pixels less the end line", 4, 31, 20, Green),
        PixelIs("condition 70: the end line at x + 21", 24, 31, Border),
        RunAcross("condition 70: a car's bar has the field's colour after it", 25, 31, 9, 0x84B9DA),
        RunDown("the car's frame, right", 34, 3, 32, Border),
    };
    ExpectPaintedRows("a garage with a car", cars, garageRows);
}

// A panel or items frame drawn again as it stood keeps the very picture it showed, so the window has nothing of
// it to paint again; what changed in it gives it a new one.
TEST_F(GroupPanelFrames, ARedrawThatChangesNothingKeepsThePicture) {
    GGroup* hideout = MakeGroup(GroupHideout);
    GPerson* member = MakePerson(hideout, 1);
    member->Health = 50;
    hideout->Update();
    Show(hideout, nullptr);
    items->SetObject(member);
    items->Draw();
    struct Shown {
        const char* name;
        const TImage* image;
        std::function<void()> redraw;
    };
    // The images are paired with the call that redraws them, so the panel and the items frame go
    // through the same check.
    const Shown frames[] = {{"the panel", left->Img, [&] { left->Redraw(); }},
                            {"the items frame", items->Img, [&] { items->Draw(); }}};
    for (const Shown& f : frames) {
        // The pointer and the generation are both compared: the first shows that the bitmap was
        // not exchanged, the second that nothing was drawn on it.
        const TBitmap* picture = f.image->Picture->Peek();
        ASSERT_NE(picture, nullptr) << f.name;
        const uint64_t generation = picture->Generation();
        f.redraw();
        EXPECT_EQ(f.image->Picture->Peek(), picture) << f.name;
        EXPECT_EQ(picture->Generation(), generation) << f.name << " drawn as it stood";
    }
    // The counterpart of the loop: a shorter health bar has to produce a new generation, or a
    // panel that ignored all redraws would pass too.
    const uint64_t generation = left->Img->Picture->Peek()->Generation();
    member->Health = 20;
    left->Redraw();
    EXPECT_NE(left->Img->Picture->Peek()->Generation(), generation) << "the lower health shows";
}

// The panel draws again only the cells whose picture, selection or marks changed, and nothing when none did; after
// every change it shows what a panel drawing the same from nothing shows, and after none it leaves its picture
// alone, so the window does not show it again.
TEST_F(GroupPanelFrames, DrawnAgainItShowsWhatAFreshPanelDrawsOfTheSame) {
    GGroup* hideout = MakeGroup(GroupHideout);
    hideout->Level = 6;
    GPerson* boss = MakePerson(hideout, 1);
    GPerson* mate = MakePerson(hideout, 2);
    GPerson* third = MakePerson(hideout, 3);
    hideout->Update();
    GBagItem* knife = boss->AddItem(ItemCombatDagger, 1);
    ASSERT_NE(knife, nullptr);
    GGroup* street = MakeGroup(GroupCrew);
    GPerson* visitor = MakePerson(street, 4);
    street->Update();
    // Filled in by a later step. The steps capture it by reference, so the pointer lives out here.
    GPerson* newcomer = nullptr;
    // The steps write the flag directly. This guard starts them with the screen closed and
    // restores the outside value when the test ends.
    const ActionScreen closed(false);
    // The act alters the world or the panel without drawing, and changes says whether the
    // following Redraw has to touch the picture.
    struct Step {
        const char* name;
        std::function<void()> act;
        bool changes;
    };
    // The steps build on each other: each starts from the state the last one left, so moving or
    // removing one alters what the later ones test.
    const std::vector<Step> steps = {
        {"a hideout of three", [&] { left->SetGroup(hideout); }, true},
        {"the second member selected", [&] { left->SelectedObject = mate; }, true},
        {"the third selected instead", [&] { left->SelectedObject = third; }, true},
        {"nothing changed", [] {}, false},
        {"the action screen open: the selected member has no drag mark", [] { ActionScreenOpen = true; }, true},
        {"the second member selected there", [&] { left->SelectedObject = mate; }, true},
        {"the action screen closed", [] { ActionScreenOpen = false; }, true},
        {"the selection cleared", [&] { left->ClearSelection(false); }, true},
        {"the first member's knife chosen: drop marks on the others",
         [&] {
             // With an item active, the marks show who can receive it, so they go on the other
             // members and not on its owner.
             left->ActiveObject = boss;
             left->ActiveItem = knife;
         },
         true},
        {"a member of another group chosen: a drop mark in the first free cell",
         [&] {
             // With no item active the person himself is what would be moved. He belongs to
             // another group, so the mark goes to a free cell instead of to the members.
             left->ActiveObject = visitor;
             left->ActiveItem = nullptr;
         },
         true},
        {"the drop marks gone", [&] { left->ActiveObject = nullptr; }, true},
        {"a member added",
         [&] {
             newcomer = MakePerson(hideout, 5);
             hideout->Update();
             left->SelectedObject = newcomer;
         },
         true},
        {"a member taken away",
         [&] {
             // Membership is changed by hand through GroupId, so both the group he leaves and the
             // one he joins must be updated before the panel is drawn.
             mate->GroupId = street->Id;
             hideout->Update();
             street->Update();
         },
         true},
        {"lower health", [&] { boss->Health = 30; }, true},
        {"a member knocked out", [&] { third->Health = 1; }, true},
        {"a member dead", [&] { third->Health = 0; }, true},
        {"a pick mode greying the persons", [&] { left->PickMode = PickCar; }, true},
        {"any pick again", [&] { left->PickMode = PickAny; }, true},
        {"the group selected", [&] { left->SelectedGroup = hideout; }, true},
        {"the group's selection gone", [&] { left->SelectedGroup = nullptr; }, true},
        {"the picture drawn over by someone else",
         [&] {
             // Paints straight onto the panel's picture. The panel must notice that its picture is
             // no longer the one it drew and restore the whole of it, although nothing in the
             // group has changed.
             left->Img->Canvas()->Brush.Color = clRed;
             left->Img->Canvas()->FillRect(Rect(0, 0, GroupPanelWidth, GroupPanelHeight));
         },
         true},
        {"nothing changed after that", [] {}, false},
        {"another group, on another background",
         [&] {
             left->SetGroup(street);
             left->SelectedObject = visitor;
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Read after the act and before the redraw, so drawing done by the step itself, such as
        // the red fill, is not taken for the panel's own.
        const uint64_t before = left->Img->Picture->Bitmap()->Generation();
        left->Redraw();
        EXPECT_EQ(left->Img->Picture->Bitmap()->Generation() != before, step.changes);
        // A panel with no history has to draw everything, which makes it the reference for the one
        // that redraws selected cells. The group is set before the other fields because SetGroup
        // would reset the selection and the pick mode.
        TfGroup fresh(nullptr);
        fresh.SetGroup(left->Group);
        fresh.SelectedObject = left->SelectedObject;
        fresh.SelectedGroup = left->SelectedGroup;
        fresh.ShowSelection = left->ShowSelection;
        fresh.ActiveObject = left->ActiveObject;
        fresh.ActiveItem = left->ActiveItem;
        fresh.PickMode = left->PickMode;
        fresh.PickObject = left->PickObject;
        fresh.Redraw();
        TDriver::ExpectSamePixels(*left->Img->Picture->Bitmap(), *fresh.Img->Picture->Bitmap(), step.name);
    }
}

TEST_F(GroupPanelFrames, ACrewMemberDraggedIntoTheHideoutMoves) {
    GGroup* crew = MakeGroup(GroupCrew);
    GGroup* hideout = MakeGroup(GroupHideout);
    GPerson* hero = MakePerson(crew, 1);
    GPerson* mate = MakePerson(crew, 2);
    Show(crew, hideout);
    // Icon 1 is the second member. The hideout has nobody in it, so the point (80, 60) lies over
    // no icon and counts as empty area.
    DragIcon(1, 80, 60);
    EXPECT_EQ(mate->GroupId, hideout->Id);
    EXPECT_EQ(hero->GroupId, crew->Id);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, hideout);
    EXPECT_EQ(moves[0].second, mate);
    EXPECT_EQ(right->SelectedObject, mate);
    EXPECT_EQ(selects, 2); // the press on the left panel, then the drop
    // The first sound belongs to the press that selected the member, the second to the completed
    // move.
    EXPECT_EQ(host.Sounds, (std::vector<int32_t>{SndSelect, SndConfirm}));
    // The counts were not refreshed by this test, so they show that the move updated both groups.
    EXPECT_EQ(hideout->Derived.Members, 1);
    EXPECT_EQ(crew->Derived.Members, 1);
    EXPECT_TRUE(host.MsgBoxes.empty());
}

// A member dropped where his icon then stands: the hint under the pointer, unmoved since the release, is his,
// not the empty hideout's it was before the drag.
TEST_F(GroupPanelFrames, AfterADropTheHintIsOfWhatNowLiesUnderThePointer) {
    GGroup* crew = MakeGroup(GroupCrew);
    GGroup* hideout = MakeGroup(GroupHideout);
    MakePerson(crew, 1);
    GPerson* mate = MakePerson(crew, 2);
    mate->Name = "阿健";
    Show(crew, hideout);
    const TPoint place = CellCentre(hideout, 0);
    // Resting the pointer there before the drag makes the panel set the group's name as the hint,
    // the stale text the drop has to replace.
    driver.MoveTo(right->Img, place.x, place.y);
    const AnsiString before = Application->Hint();
    EXPECT_EQ(before, hideout->GetName());
    DragIcon(1, place.x, place.y);
    ASSERT_EQ(mate->GroupId, hideout->Id);
    // The pointer has not moved since the release, so no mouse move could have renewed the hint;
    // the drop itself must do it. Both the application's hint and the image's are checked.
    EXPECT_EQ(Application->Hint(), "阿健");
    EXPECT_EQ(right->Img->Hint, "阿健");
}

TEST_F(GroupPanelFrames, RefusedMovesShowTheirTextAndMoveNothing) {
    GGroup* crew = MakeGroup(GroupCrew);
    GCar* car = MakeCar(crew, 1, 4, 0, true);
    MakePerson(crew, 1);
    GGroup* garage = MakeGroup(GroupGarage);
    garage->PriceBase = 1;
    garage->Level = 1;
    MakeCar(garage, 2);
    garage->Update();
    Show(crew, garage);
    // Icon 0 is the car, as cars are listed before persons. The drag-over accepts the panel's
    // empty area, and it is the move itself that finds the level 1 garage full and says so.
    DragIcon(0, 80, 60);
    EXPECT_EQ(car->GroupId, crew->Id);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Text, "嗨朋友，你需要一个新车库！");
    EXPECT_EQ(host.MsgBoxes[0].Caption, "Kestrane Ⅵ");
    EXPECT_EQ(host.MsgBoxes[0].Flags, MB_ICONWARNING);
    EXPECT_TRUE(moves.empty());
}

TEST_F(GroupPanelFrames, CapacityIsRefusedBeforeTheKeepersLoanRefusal) {
    CurrentCity = 1;
    GGroup* lenders = MakeGroup(GroupLoanShark);
    MakeServPlace(lenders, ServLender, 7);
    GDebt* debt = AddDebt();
    debt->LenderPlaceType = ServLender;
    debt->LenderId = 7;
    debt->DaysLeft = -60;
    GGroup* crew = MakeGroup(GroupCrew);
    GCar* car = MakeCar(crew, 1, 4, 0, true);
    GGroup* garage = MakeGroup(GroupGarage);
    garage->PriceBase = 1;
    // Level 2 holds two cars. The garage is empty for the first drag, so the room check passes and
    // the keeper's refusal is reached.
    garage->Level = 2;
    garage->Update();
    Show(crew, garage);
    {
        // One draw, fixed at 0, selects the keeper's text. The block ends the script before the
        // second drag, which is refused for lack of room and so asks for no keeper's text.
        ScriptedRandom draws({{"the keeper's refusal of a debtor", 6, 0}});
        DragIcon(0, 80, 60);
    }
    EXPECT_EQ(car->GroupId, crew->Id);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Text, "那车库保管员说道：\n\n我现在无法信任你。地下钱庄的事，我也听说了。");

    host.MsgBoxes.clear();
    // Two more cars fill the garage while the loan stays overdue. Both reasons now apply, and the
    // single message has to be the one about room.
    MakeCar(garage, 2);
    MakeCar(garage, 3);
    left->Redraw();
    DragIcon(0, 80, 60);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Text, "嗨朋友，你需要一个新车库！");
    EXPECT_EQ(car->GroupId, crew->Id);
}

// Three drops that fail at the acceptance stage: onto a sleeper's icon, onto the free area of the
// panel the member came from, and onto a street group. None of them gets as far as a message,
// unlike a move refused for lack of room.
TEST_F(GroupPanelFrames, DropsOnIconsOwnPanelsAndStreetGroupsAreRefusedSilently) {
    GGroup* crew = MakeGroup(GroupCrew);
    GPerson* member = MakePerson(crew, 1);
    GGroup* hideout = MakeGroup(GroupHideout);
    MakePerson(hideout, 2);
    Show(crew, hideout);
    DragIcon(0, CellCentre(hideout, 0).x, CellCentre(hideout, 0).y);
    TPoint from = CellCentre(crew, 0);
    driver.Drag(left->Img, from.x, from.y, left->Img, 90, 60);
    right->SetGroup(MakeGroup(GroupCarPark));
    DragIcon(0, 50, 30);
    EXPECT_EQ(member->GroupId, crew->Id);
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(host.MsgBoxes.empty());
}

TEST_F(GroupPanelFrames, TheDropChecksAgainWhatTheDragOverAccepted) {
    GGroup* crew = MakeGroup(GroupCrew);
    GPerson* member = MakePerson(crew, 1);
    GGroup* hideout = MakeGroup(GroupHideout);
    Show(crew, hideout);
    TPoint from = CellCentre(crew, 0);
    TPoint to = CellCentre(hideout, 0);
    // Leaves the button down over an empty cell that the drag-over accepts, so the world can be
    // changed before the release.
    driver.DragTo(left->Img, from.x, from.y, right->Img, to.x, to.y);
    EXPECT_EQ(Application->CurrentCursor(), 4);
    // Before the release a sleeper takes the cell under the mouse.
    MakePerson(hideout, 2);
    driver.Release(right->Img, to.x, to.y);
    EXPECT_EQ(member->GroupId, crew->Id);

    // The target panel turns into an enemy group's before the release.
    driver.DragTo(left->Img, from.x, from.y, right->Img, 90, 60);
    // The same free area was acceptable a moment ago. The drop has to read the group again instead
    // of relying on the last drag-over.
    hideout->EnemyGroup = 1;
    driver.Release(right->Img, 90, 60);
    EXPECT_EQ(member->GroupId, crew->Id);
    EXPECT_TRUE(moves.empty());
}

TEST_F(GroupPanelFrames, ClicksSelectPlaySoundsAndRespectPickModes) {
    GGroup* crew = MakeGroup(GroupCrew);
    GPerson* member = MakePerson(crew, 1);
    Show(crew, nullptr);
    // A click beside the icons selects the group, and a click on an icon selects the object. The
    // checks below show that choosing the object clears the group's selection.
    driver.Click(left->Img, 90, 60);
    EXPECT_EQ(left->SelectedGroup, crew);
    EXPECT_EQ(left->SelectedObject, nullptr);
    driver.RightClick(left->Img);
    TPoint icon = CellCentre(crew, 0);
    driver.Click(left->Img, icon.x, icon.y, mbRight);
    EXPECT_EQ(left->SelectedObject, member);
    EXPECT_EQ(left->SelectedGroup, nullptr);
    EXPECT_EQ(selects, 3);
    EXPECT_EQ(host.Sounds, (std::vector<int32_t>{SndSelect, SndSelect, SndSelect}));
    // A right press never starts a drag.
    driver.Press(left->Img, icon.x, icon.y, mbRight);
    // Moving 20 pixels with the right button held gives a drag every chance to start.
    driver.MoveTo(left->Img, icon.x + 20, icon.y + 20);
    EXPECT_FALSE(Application->DragActive());
    driver.Release(left->Img, icon.x + 20, icon.y + 20, mbRight);

    // With PickCar neither the group nor the person may be chosen. Both clicks must pass without
    // event or sound and leave the earlier selection alone, so the counter and the sounds are
    // cleared first.
    left->PickMode = PickCar;
    host.Sounds.clear();
    selects = 0;
    driver.Click(left->Img, 90, 60);
    driver.Click(left->Img, icon.x, icon.y);
    EXPECT_EQ(selects, 0);
    EXPECT_TRUE(host.Sounds.empty());
    EXPECT_EQ(left->SelectedObject, member);

    // An empty panel takes no click and has no hint.
    driver.Click(right->Img, 50, 30);
    driver.MoveTo(right->Img, 50, 30);
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(right->Img->Hint, "");
    member->Name = "阿健";
    // The name was changed after the last hint, so the panel has to look it up when the pointer
    // arrives.
    driver.MoveTo(left->Img, icon.x, icon.y);
    EXPECT_EQ(left->Img->Hint, "阿健");
}

TEST_F(GroupPanelFrames, ACarCanBeDraggedInTheActionScreenButAPersonCannot) {
    // Holds the action screen open for the whole test, so the two drags differ in the kind of
    // object alone.
    ActionScreen screen(true);
    GGroup* crew = MakeGroup(GroupCrew);
    GCar* car = MakeCar(crew, 1, 4, 0, true);
    GPerson* member = MakePerson(crew, 1);
    GGroup* stash = MakeGroup(GroupCarStash);
    Show(crew, stash);
    // The person is icon 1 and must stay. The car, icon 0, then goes to the same point of the same
    // group, which shows that the target was not the obstacle.
    DragIcon(1, 80, 60);
    EXPECT_EQ(member->GroupId, crew->Id);
    DragIcon(0, 80, 60);
    EXPECT_EQ(car->GroupId, stash->Id);
}

TEST_F(GroupPanelFrames, AnItemDraggedOntoAnotherMemberLandsInHisBag) {
    GGroup* crew = MakeGroup(GroupCrew);
    GPerson* owner = MakePerson(crew, 1);
    GPerson* mate = MakePerson(crew, 2);
    GBagItem* knife = owner->AddItem(ItemCombatDagger, 1);
    ASSERT_NE(knife, nullptr);
    // The drag below starts from section 1, so the dagger must have gone to the hand and not into
    // the bag.
    ASSERT_EQ(knife->Section, 1);
    Show(crew, nullptr);
    items->SetObject(owner);
    items->Draw();
    // Ten pixels into the first cell of the hand's section, in the coordinates of the items frame.
    TPoint at = Point(owner->ItemSections[1].Cells[0].X + 10, owner->ItemSections[1].Cells[0].Y + 10);
    TPoint to = CellCentre(crew, 1);
    driver.Drag(items->Img, at.x, at.y, left->Img, to.x, to.y);
    // IndexOfItem gives -1 for an item that is not there. The same pointer is then found with the
    // other member, so the item was moved and not copied.
    EXPECT_EQ(owner->IndexOfItem(knife), -1);
    ASSERT_NE(mate->IndexOfItem(knife), -1);
    // It left the first man's hand, section 1, but arrives in the second man's section 0.
    EXPECT_EQ(knife->Section, 0);
    EXPECT_EQ(left->SelectedObject, mate);
    EXPECT_EQ(host.Sounds.back(), SndDrop);
    // The owner's hand has its placeholder back.
    int placeholders = 0;
    for (int i = 0; i < owner->ItemCount; ++i)
        if (owner->Items[i]->Section == 1 && owner->Items[i]->Info.Placeholder) ++placeholders;
    // An empty hand is represented by placeholder items in its section. Taking the dagger away
    // must put them back, two in all.
    EXPECT_EQ(placeholders, 2);
}

TEST_F(GroupPanelFrames, AGangCarTakesNoItemWhileTheActionScreenIsOpen) {
    GGroup* crew = MakeGroup(GroupCrew);
    GCar* car = MakeCar(crew, 1, 4, 0, true);
    GPerson* owner = MakePerson(crew, 1);
    GBagItem* loot = owner->AddItem(ItemJewels1, 1);
    ASSERT_NE(loot, nullptr);
    Show(crew, nullptr);
    items->SetObject(owner);
    // The loot lies in section 0, so the grab point comes from that section's first cell.
    TPoint at = Point(owner->ItemSections[0].Cells[0].X + 10, owner->ItemSections[0].Cells[0].Y + 10);
    TPoint to = CellCentre(crew, 0);
    {
        // With the screen open the car refuses: the cursor over it is 7, and releasing there
        // leaves the loot with its owner. Once the guard is gone, the same drag from the same
        // points puts the loot in the car, so the open screen alone made the difference.
        ActionScreen screen(true);
        driver.DragTo(items->Img, at.x, at.y, left->Img, to.x, to.y);
        EXPECT_EQ(Application->CurrentCursor(), 7);
        driver.Release(left->Img, to.x, to.y);
        EXPECT_EQ(car->IndexOfItem(loot), -1);
    }
    driver.Drag(items->Img, at.x, at.y, left->Img, to.x, to.y);
    EXPECT_NE(car->IndexOfItem(loot), -1);
}

} // namespace
