// The running main window: the events log, the panels as objects leave the world, the map's selection, the
// status texts, the world's host, the menu and keys, the help and links that cannot be opened, the typed words
// and the repaints.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ShellFixture.h"
#include "foundation/Links.h"
#include "foundation/Richlabel.h"
#include "panels/Contacts.h"
#include "panels/Group.h"
#include "panels/GroupRules.h"
#include "panels/Items.h"
#include "panels/Objectinfo.h"
#include "panels/Sheets.h"
#include "shell/About.h"
#include "shell/Map.h"
#include "shell/Options.h"
#include "support/CountingBackend.h"
#include "support/ScopedPath.h"
#include "support/WorldFixture.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"

namespace {

// The current city 1 with its crew (the hero and a gang car), empty hideout and garage, and a hospital pin.
struct SmallCity {
    // The struct only borrows these pointers: the world's tables hold the objects, and the struct
    // has no destructor. Deleting a SmallCity therefore frees nothing in the world, and once the
    // world has been freed every pointer here dangles until a new SmallCity is built.
    GGroup* crew;
    GGroup* hideout;
    GGroup* garage;
    GGroup* hospital;
    GPerson* hero;
    GCar* car;
    GServPlace* doctor;

    // Builds straight into the global world tables, so it expects a world without a game in it;
    // the fixture calls StartWithoutGame first, and tests that free the world build a second one
    // afterwards.
    SmallCity() {
        CurrentCity = 1;
        GameDay = 1;
        crew = MakeGroup(GroupCrew, 1);
        hideout = MakeGroup(GroupHideout, 1);
        garage = MakeGroup(GroupGarage, 1);
        // The city's own groups are fixed, as a new world makes them: a day never deletes them, empty or not.
        for (GGroup* g : {crew, hideout, garage}) g->Fixed = 1;
        // Cities is indexed from zero, so city 1 is entry 0. The city refers to its groups by id,
        // not by pointer.
        Cities[0].CrewGroupId = crew->Id;
        Cities[0].HideoutGroupId = hideout->Id;
        Cities[0].GarageGroupId = garage->Id;
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        car = MakeCar(crew, 1);
        hospital = MakeGroup(GroupHospital, 1);
        // With the pin at 5, 5 the hospital's centre lies at pixel 16 * 5 + 19 = 99 on both axes,
        // which is where PinCentre makes the tests click.
        hospital->PinX = 5;
        hospital->PinY = 5;
        doctor = AddServPlace(hospital, ServDoctor, 1);
        // Both groups are updated only after their members are in place; tests that add or remove
        // members by hand call Update again for the same reason.
        hospital->Update();
        crew->Update();
    }
};

// The fixture for tests that need a shown main window with a city behind it. A test may free the
// world under the window, but must then replace city, because later rounds go through its
// pointers.
class RunningMainWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The window starts with no game, and the small city is put under it by hand. The panels
        // and the status are then refreshed explicitly, since filling the tables directly tells
        // the window nothing.
        StartWithoutGame();
        city = new SmallCity;
        main->RefreshPanels(PanelsAfterChange);
        main->UpdateStatus();
        main->Show();
        // A main window that closed during the start would make every later step meaningless, so
        // the test stops here.
        ASSERT_FALSE(Closed());
    }
    void TearDown() override {
        // Releases only the struct of pointers; the world and the window are left to the base
        // fixture, which runs after it.
        delete city;
        MainWindowTest::TearDown();
    }
    // Owned by the fixture. Tests that call FreeWorld delete it and allocate a new one, so
    // TearDown has exactly one to delete.
    SmallCity* city = nullptr;
};

// The middle of a group's pin in the map picture.
TPoint PinCentre(const GGroup* g) { return Point(16 * g->PinX + 19, 16 * g->PinY + 19); }

} // namespace

TEST_F(RunningMainWindow, TheLogKeepsItsLast128LinesAndTodaysViewShowsThem) {
    for (int i = 1; i <= 129; ++i) main->AddEvent("line " + IntToStr(i), clBlack, false);
    EXPECT_EQ(EventCount, 128);
    EXPECT_STREQ(EventLog[0].Text, "line 2") << "the oldest line is gone from the history too";
    // The view is checked apart from the history: it has to drop its oldest line too, not merely
    // gain a new one.
    ASSERT_EQ(main->rlEvents->LineCount(), 128);
    EXPECT_STREQ(main->rlEvents->LineText(0), "[001] line 2");
    EXPECT_STREQ(main->rlEvents->LineText(127), "[001] line 129");
}

TEST_F(RunningMainWindow, ALongLineIsCutToWholeCharactersWithin511Bytes) {
    AnsiString han = "汉";
    // All the byte counts below rest on this character taking two bytes in an AnsiString, so the
    // test stops if it does not.
    ASSERT_EQ(han.size(), 2u);
    // Both texts are 600 bytes long and differ only in where byte 511 falls. In the first, 1 + 255
    // * 2 = 511, so the limit lies right behind a character. In the second, 2 + 254 * 2 = 510 and
    // byte 511 is the first half of the next character, so that half is dropped as well.
    struct Case {
        const char* name;
        AnsiString text;
        size_t kept;
    } cases[] = {
        {"the cut falls between characters",
         "a" +
             [&] {
                 // One letter, 255 two-byte characters and 89 letters make 1 + 510 + 89 = 600
                 // bytes.
                 AnsiString s;
                 for (int i = 0; i < 255; ++i) s += han;
                 return s + AnsiString(89, 'b');
             }(),
         511},
        {"the cut would split a character",
         "ab" +
             [&] {
                 // Two letters and 299 two-byte characters make 2 + 598 = 600 bytes; the even
                 // start puts each character on an odd-numbered first byte, counted from one.
                 AnsiString s;
                 for (int i = 0; i < 299; ++i) s += han;
                 return s;
             }(),
         510},
    };
    GameDay = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.text.size(), 600u);
        // Empties the history so that the line added next is record 0 and the only one the view
        // shows for the day.
        EventCount = 0;
        main->AddEvent(c.text, clNavy, false);
        EXPECT_EQ(std::strlen(EventLog[0].Text), c.kept);
        EXPECT_EQ(AnsiString(EventLog[0].Text), c.text.substr(0, c.kept));
        ASSERT_EQ(main->rlEvents->LineCount(), 1);
        // The view's text is the six-byte day prefix followed by the line. The prefix is checked
        // first, and the rest is then compared with as many bytes from the start of the original
        // text.
        AnsiString shown = main->rlEvents->LineText(0);
        EXPECT_EQ(shown.substr(0, 6), "[007] ");
        EXPECT_EQ(c.text.compare(0, shown.size() - 6, shown, 6), 0) << "the view shows the record's own bytes";
        EXPECT_EQ(main->rlEvents->LineColour(0), clNavy);
    }
}

TEST_F(RunningMainWindow, LinesDatedTomorrowShowOnlyOnTheNextDay) {
    GameDay = 3;
    main->AddEvent("today", clBlack, false);
    // The last argument dates the line one day ahead: it is recorded now, under day 4, and the
    // view of day 3 must leave it out.
    main->AddEvent("tomorrow", clGreen, true);
    ASSERT_EQ(main->rlEvents->LineCount(), 1);
    EXPECT_STREQ(main->rlEvents->LineText(0), "[003] today");
    GameDay = 4;
    // Setting GameDay by hand does not touch the view, so it is rebuilt here. The line of day 3
    // drops out and the one dated ahead appears with its own day and colour.
    main->ShowTodayEvents();
    ASSERT_EQ(main->rlEvents->LineCount(), 1);
    EXPECT_STREQ(main->rlEvents->LineText(0), "[004] tomorrow");
    EXPECT_EQ(main->rlEvents->LineColour(0), clGreen);
}

TEST(EventLine, TheDayHasAtLeastThreeDigits) {
    // Days are padded with zeros to three digits, and a longer number is written in full rather
    // than cut: 5 gives 005 and 1234 stays 1234.
    EXPECT_EQ(FormatEventLine(5, "a"), "[005] a");
    EXPECT_EQ(FormatEventLine(1234, "a"), "[1234] a");
    EXPECT_EQ(FormatEventLine(7, "%s%d"), "[007] %s%d") << "the text is never a format";
}

TEST_F(RunningMainWindow, DeletingAnObjectOnViewLetsEveryFrameGoOfIt) {
    // The crew panel selects the car, the pointer resting on it and on one of its items.
    main->frameGroup1->SelectedGroup = city->crew;
    // The selection is written into the panel directly, and GroupSelect then passes it on to the
    // object and item frames, as the two assertions below confirm.
    main->frameGroup1->SelectedObject = city->car;
    main->GroupSelect(main->frameGroup1);
    ASSERT_EQ(main->ObjectInfo->Object, city->car);
    ASSERT_EQ(main->fItems->Object, city->car);
    // Guards the Items[0] a few lines down, which needs at least one item in the car.
    ASSERT_GT(city->car->ItemCount, 0);
    // The hover pointers are set by hand, so the test does not depend on where the car and its
    // item happen to be drawn.
    main->frameGroup1->HoverObject = city->car;
    main->fItems->HoverItem = city->car->Items[0];
    int32_t cars = CarCount;
    // Whoever frees it, the world tells the window first.
    const uintptr_t gone = reinterpret_cast<uintptr_t>(city->car);
    // Deletes through the world's own function and not through a window command, so the frames can
    // only learn of it from the world.
    EXPECT_TRUE(DeleteWorldObject(city->car, -1));
    EXPECT_EQ(CarCount, cars - 1);
    for (TfGroup* panel : main->GroupPanels) {
        // The address was saved as an integer before the deletion, and the comparison is between
        // integers: the car must not be read any more, and the panel may have moved on to another
        // object.
        EXPECT_NE(reinterpret_cast<uintptr_t>(panel->SelectedObject), gone);
        EXPECT_EQ(panel->HoverObject, nullptr);
    }
    EXPECT_EQ(main->ObjectInfo->Object, nullptr);
    EXPECT_EQ(main->fItems->Object, nullptr);
    EXPECT_EQ(main->fItems->HoverItem, nullptr);
    // Refreshes the status after the deletion, which would go through any pointer to the freed car
    // that a frame had kept.
    main->UpdateStatus();

    // The object frame shows the hero without any panel's selection: it lets go all the same.
    main->ObjectInfo->ShowObject(city->crew, city->hero);
    // The item frame is pointed at the hero separately, so both frames hold him while no panel has
    // him selected.
    main->fItems->SetObject(city->hero);
    EXPECT_TRUE(DeleteWorldObject(city->hero, -1));
    EXPECT_EQ(main->ObjectInfo->Object, nullptr);
    EXPECT_EQ(main->fItems->Object, nullptr);
    main->UpdateStatus();
}

// A rest empties a street group the map has selected: the day deletes it once the map lets go of it, and the
// first panel goes with the selection; the city's own crew, hideout and garage stay on their panels, empty or not.
TEST_F(RunningMainWindow, ARestDeletesAnEmptiedGroupOnlyOnceThePanelsLetGoOfIt) {
    GGroup* street = MakeGroup(GroupCarPark, 1);
    street->PinX = 10;
    street->PinY = 3;
    GCar* parked = MakeCar(street, 2, 4, 0, false);
    parked->StayDays = 1; // leaves with the day
    street->Update();
    // The id is saved because the group is about to be deleted: afterwards FindGroup can be asked
    // for the id, while the pointer may no longer be followed.
    const uint32_t streetId = street->Id;
    TPoint p = PinCentre(street);
    // Selecting through a real click on the map fills the map's selection, the first panel and the
    // object frame together, the three holders that must let go below.
    driver.Click(main->fMap->imgMap, p.x, p.y);
    ASSERT_EQ(main->frameGroup0->Group, street);
    ASSERT_EQ(main->ObjectInfo->Group, street);

    // The rest ends day 1. The parked car's single day of stay runs out, the street group is left
    // empty, and the deletion has to come after the window dropped its selection.
    driver.Click(main->btnWait);
    ASSERT_EQ(GameDay, 2);
    EXPECT_EQ(FindGroup(streetId), nullptr) << "the emptied street group is gone";
    EXPECT_EQ(main->fMap->Map.SelectedGroup, nullptr);
    EXPECT_FALSE(main->frameGroup0->Visible);
    EXPECT_EQ(main->frameGroup0->Group, nullptr);
    EXPECT_EQ(main->ObjectInfo->Group, nullptr);
    EXPECT_EQ(main->frameGroup1->Group, city->crew);
    EXPECT_EQ(main->frameGroup2->Group, city->hideout);
    EXPECT_EQ(main->frameGroup3->Group, city->garage);
    // Unlike the street group, the hideout is marked Fixed in SmallCity, so being empty is no
    // reason for the day to delete it.
    EXPECT_EQ(FindGroup(city->hideout->Id), city->hideout) << "the empty hideout is the city's own and stays";
    EXPECT_EQ(FindGroup(city->garage->Id), city->garage);
    TBitmap shot;
    // Painting the whole window once more makes every frame draw from what it holds now, so a
    // pointer left to the deleted group would be used here.
    EXPECT_TRUE(driver.Capture(main, shot));
}

// A group that leaves the world while the map selects it, the first panel shows it with the pointer on it and the
// object frame shows it: whoever frees it, the group or the whole world, the window lets go of it, and paints and
// takes the pointer again without reading it.
TEST_F(RunningMainWindow, AGroupShownWhereverItIsLetGoWhenDeletedOrWhenTheWorldIsFreed) {
    struct Case {
        const char* name;
        bool wholeWorld;
    } cases[] = {{"the group deleted", false}, {"the world freed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round makes its own street group, as the one from the round before has been freed.
        GGroup* street = MakeGroup(GroupCarPark, 1);
        street->PinX = 10;
        street->PinY = 3;
        street->Update();
        const TPoint pin = PinCentre(street);
        driver.Click(main->fMap->imgMap, pin.x, pin.y);
        ASSERT_EQ(main->fMap->Map.SelectedGroup, street);
        ASSERT_EQ(main->frameGroup0->Group, street);
        ASSERT_EQ(main->ObjectInfo->Group, street);
        // The pointer first rests on the pin, which sets the map's hovered group, and then moves
        // to the first panel. The map still remembers its group after that move, as the assertion
        // below requires, so both hold the group at once.
        driver.MoveTo(main->fMap->imgMap, pin.x, pin.y);
        driver.MoveTo(main->frameGroup0->Img, 100, 40);
        // The panel's hovered group is set by hand, so it does not depend on what is drawn at 100,
        // 40.
        main->frameGroup0->HoverGroup = street;
        ASSERT_EQ(main->fMap->HoverGroup, street);
        TBitmap shot;
        // A first painting with the group still alive shows that the later one fails, if it does,
        // because of the deletion.
        ASSERT_TRUE(driver.Capture(main, shot));

        // Kept as a plain number so that the panels' pointers can be compared with it once the
        // group is freed.
        const uintptr_t gone = reinterpret_cast<uintptr_t>(street);
        if (c.wholeWorld) {
            FreeWorld();
        } else {
            // DeleteGroup takes the position in Groups, not the id or the pointer, so the table is
            // searched for it. The start value of -1 remains if the group is not there, and
            // DeleteGroup is then expected to refuse.
            int32_t position = -1;
            for (int32_t i = 0; i < GroupCount; ++i)
                if (Groups[i] == street) position = i;
            ASSERT_TRUE(DeleteGroup(position));
        }
        EXPECT_EQ(main->fMap->Map.SelectedGroup, nullptr);
        EXPECT_EQ(main->fMap->HoverGroup, nullptr);
        EXPECT_FALSE(main->frameGroup0->Visible);
        // The panels are compared with the old address instead of null, because the others may
        // rightly go on showing the city's own groups when only the street group is deleted.
        for (TfGroup* panel : main->GroupPanels) {
            EXPECT_NE(reinterpret_cast<uintptr_t>(panel->Group), gone);
            EXPECT_NE(reinterpret_cast<uintptr_t>(panel->SelectedGroup), gone);
            EXPECT_NE(reinterpret_cast<uintptr_t>(panel->HoverGroup), gone);
        }
        EXPECT_EQ(main->ObjectInfo->Group, nullptr);
        // Painted, hovered and clicked again: nothing reads the freed group.
        main->UpdateStatus();
        EXPECT_TRUE(driver.Capture(main, shot));
        // The pointer goes back to where the pin was, then over the crew's panel, and finally
        // clicks the first panel, which is hidden by now: the places whose handlers used the group
        // before.
        driver.MoveTo(main->fMap->imgMap, pin.x, pin.y);
        driver.MoveTo(main->frameGroup1->Img, 20, 20);
        driver.Click(main->frameGroup0->Img, 20, 20);
        EXPECT_TRUE(driver.Capture(main, shot));
        std::filesystem::create_directories("../screenshots");
        EXPECT_TRUE(TDriver::SavePng(shot, std::string("../screenshots/main-group-gone-") +
                                               (c.wholeWorld ? "world" : "group") + ".png"));
        if (c.wholeWorld) {
            // FreeWorld took the crew, the hero and the rest along, so the struct's pointers are
            // replaced by those of a new city before the panels are refreshed.
            delete city;
            city = new SmallCity;
        }
        main->RefreshPanels(PanelsAfterChange);
    }
}

// The contacts book lists the doctor the gang is a good customer of: the doctor leaving the world, or the whole
// world freed, while the book is open leaves no row showing its picture, and the book paints and pages on.
TEST_F(RunningMainWindow, TheOpenBookLetsGoOfARowsPlaceThatIsFreedOrOfTheWholeWorld) {
    struct Case {
        const char* name;
        bool wholeWorld;
    } cases[] = {{"the doctor freed", false}, {"the world freed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Raises the goodwill so that the book lists the doctor at all; the handler below checks
        // that it does before anything is freed.
        city->hospital->Goodwill = 60;
        int opened = 0;
        // Runs while the book is open as a modal form, which is the only moment its rows are on
        // show. Other forms are answered with false, leaving them to the fixture's usual handling.
        OnOtherModal = [&](TForm* f) {
            if (f != frmContacts) return false;
            // The work is done on the first call only. A further call is counted and otherwise
            // ignored, and the count of exactly one is checked after the book has closed.
            if (opened++ > 0) return true;
            bool listed = false;
            for (const EntryDescr& row : frmContacts->Page.Rows) listed = listed || row.Icon == city->doctor;
            EXPECT_TRUE(listed) << "the book lists the doctor";
            TBitmap shot;
            EXPECT_TRUE(driver.Capture(frmContacts, shot));
            // The free happens between two paintings of the same open book: the first has used the
            // row's picture, and the second must manage without it.
            if (c.wholeWorld)
                FreeWorld();
            else
                EXPECT_TRUE(DeleteWorldObject(city->doctor, -1));
            // The city struct still holds the doctor's old address, which is used here as a number
            // only. Rows may stay in the book, as long as none has it as its icon.
            for (const EntryDescr& row : frmContacts->Page.Rows)
                EXPECT_NE(reinterpret_cast<uintptr_t>(row.Icon), reinterpret_cast<uintptr_t>(city->doctor));
            EXPECT_TRUE(driver.Capture(frmContacts, shot));
            std::filesystem::create_directories("../screenshots");
            EXPECT_TRUE(TDriver::SavePng(shot, std::string("../screenshots/book-row-gone-") +
                                                   (c.wholeWorld ? "world" : "doctor") + ".png"));
            // Closes the book, so that the modal loop started by the click on the contacts button
            // can return.
            driver.Click(frmContacts->btnOk);
            return true;
        };
        driver.Click(main->btnContacts);
        driver.Pump();
        EXPECT_EQ(opened, 1);
        // The handler captures locals of this round by reference, so it is removed before they go
        // out of scope.
        OnOtherModal = nullptr;
        EXPECT_TRUE(main->Visible);
        if (c.wholeWorld) {
            delete city;
            city = new SmallCity;
        } else {
            // The second round needs a doctor in the book again, so a new one takes the place of
            // the freed one, and city->doctor points to a live object once more.
            city->doctor = AddServPlace(city->hospital, ServDoctor, 1);
            city->hospital->Update();
        }
        main->RefreshPanels(PanelsAfterChange);
        main->UpdateStatus();
    }
}

// What the frames show of a bag may be freed by a rule that knows no window: the item taken out, or the empty
// body slot's placeholder once a vest moves into the slot.
TEST_F(RunningMainWindow, AFreedItemOrEmptySlotIsLetGoByEveryFrameThatShowedIt) {
    struct Case {
        const char* name;
        bool emptySlot;
    } cases[] = {{"the item taken out", false}, {"the empty slot filled", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vest is put on the hero afresh in each round, since each round ends by removing it.
        GBagItem* vest = city->hero->AddItem(ItemVest, 1);
        ASSERT_NE(vest, nullptr);
        AnsiString message;
        // The vest may have been placed straight into another section. It is moved to section 0,
        // so that the slot it belongs in is empty and holds its placeholder.
        if (vest->Section != 0) {
            ASSERT_TRUE(city->hero->MoveItem(0, city->hero, city->hero->IndexOfItem(vest), message));
        }
        GBagItem* shown = vest;
        if (c.emptySlot) {
            for (int32_t i = 0; i < city->hero->ItemCount; ++i)
                if (city->hero->Items[i]->Info.Placeholder &&
                    city->hero->Items[i]->Section == vest->Info.PreferredSection)
                    shown = city->hero->Items[i];
            ASSERT_NE(shown, vest) << "the body slot is empty";
        }
        // Every frame that can point at an item is now made to do so: the item list by selection
        // and hover, the object frame by what it shows, and each group panel by its active item.
        main->fItems->SetObject(city->hero);
        main->fItems->SelectedItem = shown;
        main->fItems->HoverItem = shown;
        main->ObjectInfo->ShowItem(city->hero, shown);
        for (TfGroup* panel : main->GroupPanels) panel->ActiveItem = shown;
        const uintptr_t gone = reinterpret_cast<uintptr_t>(shown);
        // Both ways free the item on show by a rule of the world. Moving the vest into its
        // preferred section frees the placeholder there, and RemoveOwnedItem frees the vest
        // itself.
        const bool freed = c.emptySlot ? city->hero->MoveItem(vest->Info.PreferredSection, city->hero,
                                                              city->hero->IndexOfItem(vest), message)
                                       : RemoveOwnedItem(city->hero, vest, -1);
        ASSERT_TRUE(freed) << message;
        // Compared with the old address and not with null, as a frame is free to show another item
        // instead.
        EXPECT_NE(reinterpret_cast<uintptr_t>(main->ObjectInfo->Item), gone);
        EXPECT_NE(reinterpret_cast<uintptr_t>(main->fItems->SelectedItem), gone);
        EXPECT_NE(reinterpret_cast<uintptr_t>(main->fItems->HoverItem), gone);
        for (TfGroup* panel : main->GroupPanels) EXPECT_NE(reinterpret_cast<uintptr_t>(panel->ActiveItem), gone);
        main->UpdateStatus();
        // Here the vest has survived, as only the placeholder was freed; it is taken off so that
        // the hero ends both rounds without it.
        if (c.emptySlot) RemoveOwnedItem(city->hero, vest, -1);
    }
}

TEST_F(RunningMainWindow, AClickOnAMapPinSelectsItsGroupAndAClickOnBareMapClearsIt) {
    TPoint p = PinCentre(city->hospital);
    driver.Click(main->fMap->imgMap, p.x, p.y);
    EXPECT_EQ(main->fMap->Map.SelectedGroup, city->hospital);
    EXPECT_TRUE(main->frameGroup0->Visible);
    EXPECT_EQ(main->frameGroup0->Group, city->hospital);

    // A point well away from the only pin: the hospital's covers pixels 83 to 115 on both axes.
    driver.Click(main->fMap->imgMap, 300, 20);
    EXPECT_EQ(main->fMap->Map.SelectedGroup, nullptr);
    EXPECT_FALSE(main->frameGroup0->Visible) << "the first panel hides with the map's selection";
}

TEST_F(RunningMainWindow, AMapClickOnAServicePlaceShowsThePlaceInTheFirstPanel) {
    TPoint p = PinCentre(city->hospital);
    driver.Click(main->fMap->imgMap, p.x, p.y);
    // The test only clicks the pin. The place inside the group becomes the panel's selected object
    // by itself, and the object frame follows.
    EXPECT_EQ(main->frameGroup0->SelectedObject, city->doctor);
    EXPECT_EQ(main->ObjectInfo->Object, city->doctor);
}

TEST(MapPins, APointOnThePinsRightOrBottomEdgeStillHitsIt) {
    // This test works on the global world without a window, so it clears the world before it
    // starts and again when it ends.
    ClearTestWorld();
    CurrentCity = 2;
    GGroup* g = MakeGroup(GroupHospital, 2);
    g->PinX = 4;
    g->PinY = 7;
    GGroup* hidden = MakeGroup(GroupBank, 2);
    hidden->PinX = 10;
    hidden->PinY = 10;
    // This pin differs from the hospital's by its hidden flag and kind alone, and a point well
    // inside its square must still miss.
    hidden->Hidden = 1;
    // The crew has pin coordinates like the others, yet a point inside the square they would give
    // must hit nothing.
    GGroup* crew = MakeGroup(GroupCrew, 2);
    crew->PinX = 15;
    crew->PinY = 15;
    // A pin covers the offsets 3 to 35 from 16 times its coordinate, both ends included. With PinX
    // 4 that is pixels 67 to 99, so 99 hits while 100 and 66 miss; with PinY 7 it is 115 to 147.
    struct Case {
        const char* name;
        int x, y;
        GGroup* hit;
    } cases[] = {
        {"top left corner", 16 * 4 + 3, 16 * 7 + 3, g},
        {"right edge", 16 * 4 + 35, 16 * 7 + 10, g},
        {"bottom edge", 16 * 4 + 10, 16 * 7 + 35, g},
        {"past the right edge", 16 * 4 + 36, 16 * 7 + 10, nullptr},
        {"before the left edge", 16 * 4 + 2, 16 * 7 + 10, nullptr},
        {"a hidden pin", 16 * 10 + 10, 16 * 10 + 10, nullptr},
        {"a fixed group has no pin", 16 * 15 + 10, 16 * 15 + 10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindGroupAtPoint(c.x, c.y), c.hit);
    }
    // The point tested is inside the pin of city 2, so only the change of the current city can
    // make it miss.
    CurrentCity = 3;
    EXPECT_EQ(FindGroupAtPoint(16 * 4 + 10, 16 * 7 + 10), nullptr) << "only the current city's pins";
    ClearTestWorld();
}

TEST_F(RunningMainWindow, TheMapDrawsTheGangsIconsCarsFirstFramedInLightYellow) {
    // Three gang cars and two crew members at the hospital.
    for (int i = 0; i < 3; ++i) MakeCar(city->hospital, 1);
    MakePerson(city->hospital, 1);
    MakePerson(city->hospital, 2);
    TBitmap target;
    // DrawOccupants paints into a bitmap given by the caller, so the size and pixel format are set
    // up before the call.
    target.SetSize(360, 360);
    target.SetPixelFormat(pf32bit);
    int n = 0;
    // The last argument comes back with the number of icons drawn: three cars and two persons make
    // 5.
    main->fMap->DrawOccupants(&target, city->hospital->Id, 100, 100, n);
    EXPECT_EQ(n, 5);
    main->fMap->DrawCity(main);
    const TBitmap* map = main->fMap->imgMap->Picture->Bitmap();
    // The pin's base is pixel 80 on both axes. The points sampled below are 79, 100, just left of
    // the base, and 80 + 20 + 12 = 112, 117, below it; both must have the frame colour.
    int cx = 16 * 5, cy = 16 * 5;
    EXPECT_EQ(map->Canvas()->Pixels(cx - 1, cy + 20), TColor(13562879));
    EXPECT_EQ(map->Canvas()->Pixels(cx + 4 * 5 + 12, cy + 37), TColor(13562879));
}

TEST_F(RunningMainWindow, TheStatusShowsDebtAndCostsInMaroonOnlyWhenThereAreAny) {
    // The starting state has no debts and no paid member, so both labels must be in the plain
    // colour before anything is added.
    main->UpdateStatus();
    EXPECT_EQ(main->lblDebt->Font->Color, clNavy);
    EXPECT_EQ(main->lblExpenses->Font->Color, clNavy);
    EXPECT_EQ(main->Caption, "Kestrane Ⅵ - Ostrel汉化版");
    GDebt* debt = AddDebt();
    // The smallest possible debt is enough to turn the label maroon.
    debt->Amount = 1;
    GPerson* hired = MakePerson(city->crew, 2);
    hired->Wage = 150;
    // The labels are not tied to the world's values; they change only when the status is updated.
    main->UpdateStatus();
    EXPECT_EQ(main->lblDebt->Font->Color, clMaroon);
    EXPECT_EQ(main->lblDebt->Caption, "负债: $1");
    EXPECT_EQ(main->lblExpenses->Font->Color, clMaroon);
    EXPECT_EQ(main->lblExpenses->Caption, "每日支出金额:$150");
}

TEST_F(RunningMainWindow, TheStatusSumsOfCostsAndDebtsStopAtTheLargestAmount) {
    // Wages, fees and debts at the largest amounts a saved game holds: the sums are exact while they fit and
    // held to the largest 32-bit amount beyond.
    struct Case {
        const char* name;
        int wages;         // members paid $999,999,999 a day
        bool dearHospital; // one of them lies in a hospital whose fee is 150% of $999,999,995
        int largestDebts;  // debts of $2147,483,647
        int32_t otherDebt; // one more debt
        // The expected captions show how amounts are grouped: commas set off the last two groups
        // of three digits, and whatever stands before them stays together, as in $1999,999,998.
        const char* costs;
        const char* debt;
    };
    // Two wages make 1,999,999,998, below the limit of 2,147,483,647, while three would make
    // 2,999,999,997. The dear fee is about 1,499,999,992 and passes the limit together with one
    // wage. A debt of -5 brings the largest one down to 2,147,483,642, so the sum must not be held
    // too early.
    const Case cases[] = {
        {"two wages fit", 2, false, 0, 0, "每日支出金额:$1999,999,998", "负债: $0"},
        {"three wages are held", 3, false, 0, 0, "每日支出金额:$2147,483,647", "负债: $0"},
        {"a wage and a dear fee are held", 1, true, 0, 0, "每日支出金额:$2147,483,647", "负债: $0"},
        {"a largest debt less five fits", 0, false, 1, -5, "每日支出金额:$0", "负债: $2147,483,642"},
        {"fifty largest debts are held", 0, false, MaxDebts - 1, 1, "每日支出金额:$0", "负债: $2147,483,647"},
    };
    // A second hospital, apart from the city's own, whose price the cases can set freely.
    GGroup* hospital = MakeGroup(GroupHospital);
    for (const Case& c : cases) {
        // Clears what the case before left behind, all but the hero. Going from the end downwards
        // keeps the positions still to be visited valid while entries are deleted.
        for (int32_t i = PersonCount - 1; i >= 0; --i)
            if (!Persons[i]->Hero) DeletePerson(i);
        while (DebtCount > 0) DeleteDebt(0);
        // The price is set in every case, so the dear fee of one does not carry over into the
        // next.
        hospital->PriceBase = c.dearHospital ? 999'999'995 : 0;
        hospital->Goodwill = 0;
        for (int i = 0; i < c.wages; ++i) {
            // In the dear case the member is placed in the hospital instead of the crew, so that
            // both the wage and the fee count towards the day's costs.
            GPerson* member = MakePerson(c.dearHospital ? hospital : city->crew, static_cast<uint32_t>(2 + i));
            member->Wage = 999'999'999;
        }
        for (int i = 0; i < c.largestDebts; ++i) AddDebt()->Amount = INT32_MAX;
        if (c.otherDebt != 0) AddDebt()->Amount = c.otherDebt;
        main->UpdateStatus();
        EXPECT_EQ(main->lblExpenses->Caption, c.costs) << c.name;
        EXPECT_EQ(main->lblDebt->Caption, c.debt) << c.name;
    }
}

TEST_F(RunningMainWindow, AFullListsRefusalShowsTheErrorBoxThroughTheMainWindow) {
    std::vector<AnsiString> captions;
    // Takes the fixture's extra handler out of the way, so that the driver's handler set below is
    // the one that gets the box.
    OnOtherModal = nullptr;
    // Replaces the fixture's handler, so it has to record the box's text itself. It also clicks
    // OK, without which the call to AddGroup that raised the box would not return.
    driver.OnModal = [&](TForm* f) {
        if (auto* box = dynamic_cast<TfrmMsgBox*>(f)) {
            gameBoxes.push_back(box->Text());
            captions.push_back(box->Caption);
            driver.Click(box->btnOk);
        }
    };
    while (GroupCount < MaxGroups) ASSERT_NE(AddGroup(1, GroupBank), nullptr);
    // The table is full now, so one more group must give null, and the one box collected must come
    // from this call.
    EXPECT_EQ(AddGroup(1, GroupBank), nullptr);
    ASSERT_EQ(gameBoxes.size(), 1u);
    EXPECT_EQ(gameBoxes[0], "Cannot add more groups.");
    EXPECT_EQ(captions[0], "Error");
}

TEST_F(RunningMainWindow, TheMenuAndItsKeysRunTheirCommands) {
    std::vector<AnsiString> opened;
    // Takes over the opening of links, so the test records the targets and starts no program.
    main->OnOpenLink = [&](const AnsiString& target) { opened.push_back(target); };
    bool newGameShown = false, fileBoxShown = false;
    // The handler looks up the action through this pointer at each opening, so every step can put
    // in its own action without installing the handler again.
    auto menuAction = std::make_shared<std::function<void(TForm*)>>();
    // The popup menu's window arrives through the same hook as the dialogs and is recognised by
    // comparing it with the menu's own window; anything else goes on to the driver's handler.
    OnOtherModal = [&](TForm* f) {
        if (f == main->PopupMenu->Window()) {
            (*menuAction)(f);
            return true;
        }
        return false;
    };
    newGame = NewGameAnswer::Cancel;
    // The fixture's handler is kept and called from the new one, which only notes which dialog
    // came up. The dialogs are therefore still answered: the new game is cancelled and the file
    // box gets the chosen file.
    auto answer = driver.OnModal;
    driver.OnModal = [&](TForm* f) {
        if (dynamic_cast<TfrmStartNew*>(f)) newGameShown = true;
        if (f->Name == "frmFileBox") fileBoxShown = true;
        answer(f);
    };

    // Each opening on its own, never taken for a double click.
    auto openMenu = [&] {
        driver.Advance(1000);
        driver.Click(main->btnMenu);
    };
    *menuAction = [&](TForm* w) {
        // The item's place is asked from the menu, not written down, so the click still hits if
        // items are added above it.
        TRect r = main->PopupMenu->ItemBounds(main->PopupHowToPlay);
        driver.Click(w, r.Left + 10, r.Top + 5);
    };
    openMenu();
    ASSERT_EQ(opened.size(), 1u) << "by mouse";
    EXPECT_EQ(opened[0], folder.Path + "Help/index.html");

    *menuAction = [&](TForm*) { driver.Type("h"); };
    // Opening the menu runs the new action, which types the letter while the menu has the input.
    openMenu();
    EXPECT_EQ(opened.size(), 2u) << "by its accelerator";

    driver.Key(VK_F1);
    EXPECT_EQ(opened.size(), 3u) << "F1";

    *menuAction = [&](TForm*) { driver.Type("n"); };
    openMenu();
    EXPECT_TRUE(newGameShown) << "the accelerator of the new game";
    // Reset so that F5 has to show the dialog itself and cannot pass on what the accelerator did.
    newGameShown = false;
    driver.Key(VK_F5);
    EXPECT_TRUE(newGameShown) << "F5";
    driver.Key(VK_F6);
    EXPECT_TRUE(fileBoxShown) << "F6";
    fileBoxShown = false;
    // Names the file for the box that F7 opens. That the file exists afterwards shows that the key
    // carried the command through and did not just bring up a box.
    fileToPick = folder.Path + "Save/saved.sav";
    driver.Key(VK_F7);
    EXPECT_TRUE(fileBoxShown) << "F7";
    EXPECT_TRUE(FileExists(folder.Path + "Save/saved.sav"));
    EXPECT_FALSE(Closed());

    EXPECT_EQ(ShortCutToText(main->PopupNew->ShortCut), "F5");
    EXPECT_EQ(main->PopupMenu->Alignment, paRight);
}

// Pumps the loop until every program the test started has ended and been reaped: the loop has heard how each
// opener ended.
void PumpUntilTheOpenersEnd(TDriver& driver) {
    // At most 3000 rounds with a pause of 20 ms each, about a minute, so an opener that hangs
    // makes the test fail instead of blocking it.
    for (int round = 0; round < 3000; ++round) {
        driver.Pump();
        // WNOWAIT leaves an ended child in place for the application's own loop to reap, and
        // WNOHANG returns at once if none has ended. Only ECHILD, no child left at all, ends the
        // wait, so an opener that has ended but is not yet reaped still counts.
        siginfo_t info{};
        if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD) return;
        usleep(20 * 1000);
    }
    ADD_FAILURE() << "an opener did not end";
}

TEST_F(RunningMainWindow, AHelpPageOrLinkThatCannotBeOpenedIsToldInTheBoxWithItsPathOrLink) {
    // The three states of the opener: no such program, one that exits with 1, and one that exits
    // with 0. Only the last must leave the user without a message.
    enum Opener { Missing, Fails, Opens };
    enum Target { HelpByF1, HomePageInTheAbout, MailInTheAbout };
    struct Case {
        const char* name;
        Opener opener;
        Target target;
    } cases[] = {
        {"F1 without an opener on the PATH", Missing, HelpByF1},
        {"F1, the opener ends with a failure", Fails, HelpByF1},
        {"F1, the opener opens the page", Opens, HelpByF1},
        {"the about box's home page, the opener fails", Fails, HomePageInTheAbout},
        {"the about box's mail link without an opener", Missing, MailInTheAbout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each round, so no script from the round before is found; when
        // the opener is to be missing it stays empty.
        TempFolder tools;
        if (c.opener != Missing) {
            // Stands in for the desktop's opener with a two-line script that only returns an exit
            // code. The stream is a temporary and closes at the end of this statement, so the file
            // is complete before it is run.
            std::ofstream(tools.Path + "xdg-open") << "#!/bin/sh\nexit " << (c.opener == Fails ? 1 : 0) << "\n";
            // Without the execute permission the script could not be started, and the cases with
            // an opener would turn into the one without.
            ASSERT_EQ(chmod((tools.Path + "xdg-open").c_str(), 0755), 0);
        }
        // Declared in the loop's body, so it stays in force until the round is over and the opener
        // has ended.
        ScopedPath path(tools.Path, true);
        gameBoxes.clear();
        AnsiString target;
        if (c.target == HelpByF1) {
            target = folder.Path + "Help/index.html";
            driver.Key(VK_F1);
            // A failing opener is known only by its exit code, some time after the key press, so
            // the loop must run until it has ended before the boxes are checked.
            PumpUntilTheOpenersEnd(driver);
        } else {
            // The about box is a local that outlives the pumping, so the result of the opener
            // arrives while the box whose link was clicked still exists.
            TfrmAbout about(main);
            about.FillInfo();
            about.Show();
            target = c.target == HomePageInTheAbout ? AnsiString(HomePageLink) : "mailto:" + AnsiString(SupportAddress);
            driver.Click(c.target == HomePageInTheAbout ? about.lblWWW : about.lblSupport);
            PumpUntilTheOpenersEnd(driver);
        }
        if (c.opener == Opens) {
            EXPECT_TRUE(gameBoxes.empty()) << "an opened page is not told";
            continue;
        }
        ASSERT_EQ(gameBoxes.size(), 1u);
        // The wording depends on the kind: the key opens a help page, and both labels in the about
        // box open links.
        const TOpened kind = c.target == HelpByF1 ? TOpened::HelpPage : TOpened::Link;
        EXPECT_EQ(gameBoxes[0], CannotOpenText(target, kind));
        // The first line of the message is the explanation. What follows is the target, which may
        // be broken over several lines, so the line breaks are removed before it is compared with
        // the whole path or link.
        AnsiString shown = gameBoxes[0].substr(gameBoxes[0].find('\n') + 1);
        std::erase(shown, '\n');
        EXPECT_EQ(shown, target) << "the whole path or link, to open by hand";
    }
    EXPECT_FALSE(Closed());
}

TEST_F(RunningMainWindow, ATypedWordChangesTheGameAndMarksItAsCheated) {
    Cash = 10;
    CheatUsed = false;
    // The word is found inside ordinary typing and counts each time it is completed: twice 100,000
    // on top of 10 gives 200,010.
    driver.Type("I said lucre and lucre");
    EXPECT_EQ(Cash, 200010) << "each time the last five characters spell it";
    EXPECT_TRUE(CheatUsed);
    // Only 5 below the largest 32-bit value, so adding the full 100,000 would overflow; the sum
    // has to be held at the limit.
    Cash = INT32_MAX - 5;
    driver.Type("lucre");
    EXPECT_EQ(Cash, INT32_MAX) << "the cash stops at the largest amount a saved game holds";

    // The mark stays set once a word has worked, so it is cleared to show that the next words do
    // nothing.
    CheatUsed = false;
    AdvancedMode = false;
    Respect = 0;
    driver.Type("renown");
    EXPECT_EQ(Respect, 0) << "no Respect word in the simplified mode";
    EXPECT_FALSE(CheatUsed);

    // Some words act on the object the frame shows. With the hero on show the car word finds no
    // car, while the skill word further down has its person.
    main->ObjectInfo->ShowObject(city->crew, city->hero);
    driver.Type("ignite");
    EXPECT_FALSE(CheatUsed) << "the car word needs a car on show";

    // Read before the word is typed, because the expected value is relative: 20 points more, but
    // never above 100.
    int32_t skill = city->hero->GetSkill(SkillShooting);
    driver.Type("adeptb");
    EXPECT_TRUE(CheatUsed);
    EXPECT_EQ(city->hero->GetSkill(SkillShooting), std::min(100, skill + 20));
}

TEST_F(RunningMainWindow, LeaderAndDriverAreAppointedFromTheObjectFrame) {
    main->ObjectInfo->ShowObject(city->crew, city->hero);
    // The handlers are called directly, with the main window as the sender, and act on whatever
    // object the frame shows.
    main->SetLeaderClick(main);
    EXPECT_EQ(city->crew->ChosenLeaderId, city->hero->ObjectId);
    main->SetDriverClick(main);
    EXPECT_EQ(city->crew->ChosenDriverId, city->hero->ObjectId);
    // Both appointments are logged, the driver's last, so the last record is the one to compare.
    // Its text keeps the line break at the end.
    ASSERT_GE(EventCount, 2);
    EXPECT_EQ(AnsiString(EventLog[EventCount - 1].Text), city->hero->GetName() + "被指派为团伙的正职司机。\n");
    EXPECT_EQ(EventLog[EventCount - 1].Colour, clGray);
}

TEST_F(RunningMainWindow, ABareClickClearsEverySelectionAndACaptionDragMovesTheWindowOnly) {
    main->fMap->Map.SelectedGroup = city->hospital;
    main->frameGroup1->SelectedGroup = city->crew;
    main->frameGroup1->SelectedObject = city->hero;
    // The selections were written into the fields directly, so the panel's is announced here as a
    // click would do it.
    main->GroupSelect(main->frameGroup1);
    ASSERT_TRUE(main->frameGroup1->HasSelection());

    // The press at y = 10 lies in the caption strip, and the release is a separate step, since the
    // drag leaves the button down.
    driver.DragTo(main, 300, 10, main, 340, 30);
    driver.Release(main, 340, 30);
    EXPECT_TRUE(main->frameGroup1->HasSelection()) << "a drag in the caption strip changes no selection";
    EXPECT_NE(main->Left, 57);

    // A press and release on the window itself, on none of its panels, clears both the panel's and
    // the map's selection.
    driver.Click(main, 100, 30);
    EXPECT_FALSE(main->frameGroup1->HasSelection());
    EXPECT_EQ(main->fMap->Map.SelectedGroup, nullptr);
}

TEST_F(RunningMainWindow, AHoverOrAStatusChangeRepaintsTheWindowOnce) {
    // Lets any pending painting finish, so that the count taken next starts from a window at rest.
    Application->Idle();
    int before = main->PaintCount;
    TPoint p = PinCentre(city->hospital);
    driver.MoveTo(main->fMap->imgMap, p.x, p.y);
    Application->Idle();
    EXPECT_EQ(Application->Hint(), city->hospital->GetName());
    // At most one, because a hover may need no painting of the window at all; the status update
    // below must give exactly one, however many labels it sets.
    EXPECT_LE(main->PaintCount - before, 1);
    before = main->PaintCount;
    main->UpdateStatus();
    Application->Idle();
    EXPECT_EQ(main->PaintCount - before, 1);
}

TEST_F(RunningMainWindow, WithNothingHappeningTheLoopSleepsUntilAnEventComes) {
    // The plain pointers are taken before the objects are moved away: the counting backend owns
    // the headless one, and the application owns the counting one, while the test still needs to
    // reach both.
    auto inner = std::make_unique<THeadlessBackend>();
    THeadlessBackend* headless = inner.get();
    auto counting = std::make_unique<TCountingBackend>(std::move(inner));
    TCountingBackend* waits = counting.get();
    Application->SetBackend(std::move(counting));
    // The driver must send its input to the new headless backend, since the one it used before is
    // no longer the application's.
    driver.Backend = headless;
    Application->Idle();
    // The waits made while the window settled are dropped, so only the three calls below are
    // counted.
    waits->Waits.clear();
    int paints = main->PaintCount;
    for (int i = 0; i < 3; ++i) Application->HandleMessage();
    ASSERT_EQ(waits->Waits.size(), 3u);
    // A timeout of -1 waits without limit; any other value would mean that some timer is still
    // running and wakes an idle program.
    for (const TCountingBackend::Wait& w : waits->Waits) EXPECT_EQ(w.timeoutMs, -1) << "no timer wakes the loop";
    EXPECT_EQ(main->PaintCount, paints) << "nothing is painted again";
}

// A dialog that an exception leaves while it is shown is freed with it, and the pointer other code reads is
// cleared, so no hidden dialog outlives the click that opened it.
TEST_F(RunningMainWindow, ADialogLeftByAnExceptionIsFreedAndForgotten) {
    struct Case {
        const char* name;
        std::function<void(TfrmMain*)> open;
    } cases[] = {
        {"the police readiness sheet", [](TfrmMain* w) { w->btnPoliceReadinessesClick(w); }},
        {"the daily expenses sheet", [](TfrmMain* w) { w->btnMoreExpensesClick(w); }},
        {"the events history", [](TfrmMain* w) { w->btnEventsHistoryClick(w); }},
        {"the about box", [](TfrmMain* w) { w->PopupAboutClick(w); }},
        {"the options", [](TfrmMain* w) { w->PopupOptionsClick(w); }},
    };
    // Throws at the moment the dialog is shown, so the exception passes through the modal call and
    // the click handler. The return type is written out because a body that only throws would
    // otherwise give void.
    OnOtherModal = [](TForm*) -> bool { throw std::runtime_error("a rule failed while the dialog was shown"); };
    // The number of forms before any dialog opens; a dialog that was hidden but not freed would
    // leave one more.
    const size_t forms = Screen->Forms.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The exception must come through to the caller: cleaning up does not mean swallowing it.
        EXPECT_THROW(c.open(main), std::runtime_error);
        EXPECT_EQ(Screen->Forms.size(), forms);
        // A depth left above zero would make the application behave as if a dialog were still
        // open.
        EXPECT_EQ(Application->ModalDepth(), 0);
        EXPECT_EQ(frmDebts, nullptr);
        EXPECT_EQ(frmOptions, nullptr);
    }
}

namespace {

// The middle of the object's cell in the panel.
TPoint CellCentre(const TfGroup* panel, const GGameObject* object) {
    // Walks the objects in the order the panel numbers its cells, so the position in this list is
    // also the cell's number.
    std::vector<GGameObject*> objects = GetGroupObjects(panel->Group);
    for (int32_t n = 0; n < static_cast<int32_t>(objects.size()); ++n) {
        int32_t x = 0, y = 0;
        // An object in the group may have no cell in the panel, and GetGroupCell then returns
        // false. The 16 pixels added lead from the cell's corner to its middle.
        if (objects[n] == object && GetGroupCell(panel->Group, n, x, y)) return Point(x + 16, y + 16);
    }
    ADD_FAILURE() << "the object has no cell in the panel";
    // Reached only after the failure has been recorded; it gives the caller a valid point so that
    // the test can run to its end.
    return Point(0, 0);
}

// Compares row by row, as rows need not follow one another in memory. Four bytes are taken for
// each pixel, so both pictures must be 32-bit ones.
bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(a.Width()) * 4) != 0) return false;
    return true;
}

} // namespace

TEST_F(RunningMainWindow, AClickOnAnotherOfTheCrewRedrawsOnlyTheFramesItChanges) {
    // The crew needs a second person, so that the selection can pass from one person to another,
    // where the drop marks in the other panels stay the same.
    GPerson* second = MakePerson(city->crew, 2);
    city->crew->Update();
    main->RefreshPanels(PanelsAfterChange);
    main->UpdateStatus();
    driver.Click(main->frameGroup1->Img, CellCentre(main->frameGroup1, city->hero).x,
                 CellCentre(main->frameGroup1, city->hero).y);
    ASSERT_EQ(main->ObjectInfo->Object, city->hero);

    // A pixel no redraw paints, in every panel: it stays where a panel was left as it was.
    const TColor marker = RGB(255, 0, 255);
    // Copies of the panels as drawn with the hero selected, taken before the marker is set, so
    // they can be compared with a later full redraw.
    TBitmap drawn[GroupPanelCount];
    for (int i = 0; i < GroupPanelCount; ++i) {
        TBitmap* own = main->GroupPanels[i]->Img->Picture->Bitmap();
        drawn[i].Assign(*own);
        // The marker goes into the panel's own picture. A redraw wipes it out, so its survival
        // proves that the panel was not drawn again.
        own->Canvas()->SetPixels(50, 40, marker);
    }
    TPoint cell = CellCentre(main->frameGroup1, second);
    driver.Click(main->frameGroup1->Img, cell.x, cell.y);
    EXPECT_EQ(main->frameGroup1->SelectedObject, second);
    EXPECT_EQ(main->ObjectInfo->Object, second);
    EXPECT_EQ(main->fItems->Object, second);
    EXPECT_NE(main->frameGroup1->Img->Picture->Bitmap()->Canvas()->Pixels(50, 40), marker)
        << "the crew's panel shows the new selection";
    for (TfGroup* panel : {main->frameGroup2, main->frameGroup3})
        EXPECT_EQ(panel->Img->Picture->Bitmap()->Canvas()->Pixels(50, 40), marker)
            << panel->Group->GetName() << ": the other persons' drop marks are those of the hero";

    // What they kept is what a redraw of the world gives.
    main->UpdateStatus();
    // The full update has drawn panels 2 and 3 afresh, marker gone, with the second person
    // selected. Equal pixels show that leaving them alone after the click lost nothing.
    for (int i : {2, 3})
        EXPECT_TRUE(SamePixels(*main->GroupPanels[i]->Img->Picture->Bitmap(), drawn[i])) << "panel " << i;

    // Choosing the car moves the drop marks from the hideout to the garage: both are drawn again.
    for (int i : {2, 3}) main->GroupPanels[i]->Img->Picture->Bitmap()->Canvas()->SetPixels(50, 40, marker);
    // The cell is looked up again for the car, and the marker was set anew because the full update
    // had wiped it out.
    cell = CellCentre(main->frameGroup1, city->car);
    driver.Click(main->frameGroup1->Img, cell.x, cell.y);
    EXPECT_EQ(main->ObjectInfo->Object, city->car);
    for (int i : {2, 3}) EXPECT_NE(main->GroupPanels[i]->Img->Picture->Bitmap()->Canvas()->Pixels(50, 40), marker);
}
