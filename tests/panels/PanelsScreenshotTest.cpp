/*
 * Builds a seeded world with a hero, hired hands and a garage car, then shows four group panels
 * and an items frame on a plain form and paints them into one picture. The test stands in for the
 * main window: it makes the selection by clicks and hands it from the crew panel to the items
 * frame, then back to the panels. The capture must follow those redraws. The picture is then
 * checked against the form and saved as a PNG.
 */
#include <gtest/gtest.h>

#include "panels/Group.h"
#include "panels/Items.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "support/Driver.h"
#include "support/Pictures.h"
#include "support/RecordingHost.h"
#include "world/CityMap.h"
#include "world/Items.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

// Scans in index order and returns the first match, so with several groups of one kind in a city
// the lowest index wins. Returns nullptr when there is none, which callers must check.
GGroup* FindCityGroup(uint8_t kind, uint32_t city) {
    for (int32_t i = 0; i < GroupCount; ++i)
        if (Groups[i]->Kind == kind && Groups[i]->City == city) return Groups[i];
    return nullptr;
}

// The main window's four panels and its items frame over a newly generated world, painted for a person to look
// at: build/test/game/panels-sample.png.
TEST(PanelsScreenshot, FourPanelsAndTheItemsFrameOverAGeneratedCrew) {
    RecordingHost host;
    // The host lives on this stack frame, so the pointer is cleared at the end, after the world
    // has been emptied.
    SetHost(&host);
    ASSERT_TRUE(LoadUserData(GetUserDataFileName()));
    FreeWorld();
    ClearWorld();
    RandSeed(20261215);
    Difficulty = 2;
    AdvancedMode = true;
    CurrentCity = 1;
    GameDay = 1;
    GPerson* hero = AddPerson(nullptr, 1, 1, true);
    hero->Name = "雷蒙"; // the new-game dialog names the hero
    GCityMap map;
    map.GenerateWorld(hero);
    GGroup* crew = FindGroup(hero->GroupId);
    ASSERT_NE(crew, nullptr);
    GGroup* hideout = FindCityGroup(GroupHideout, crew->City);
    GGroup* garage = FindCityGroup(GroupGarage, crew->City);
    GGroup* street = FindCityGroup(GroupCarPark, crew->City);
    // A city may have no car park; its main road then fills the first panel, and the assertion
    // below fails just when both are missing.
    if (street == nullptr) street = FindCityGroup(GroupMainRoad, crew->City);
    ASSERT_NE(hideout, nullptr);
    ASSERT_NE(garage, nullptr);
    ASSERT_NE(street, nullptr);
    // Two hired hands, one of them knocked out, a third resting in the hideout, and the gang's car.
    GPerson* driver2 = AddPerson(crew, 2, 4, false);
    GPerson* knockedOut = AddPerson(crew, 3, 2, false);
    knockedOut->SetHealth(1);
    driver2->SetHealth(45);
    AddPerson(hideout, 4, 3, false);
    GCar* car = AddCar(garage, 1);
    ASSERT_NE(car, nullptr);
    car->GangOwned = 1;
    car->Condition = 70;
    garage->Update();
    GBagItem* knife = hero->AddItem(ItemCombatDagger, 1);
    hero->AddItem(ItemVest, 1);
    hero->AddItem(ItemJewels1, 1);
    hero->AddItem(ItemJewels2, 1);

    TDriver driver;
    TForm form(nullptr);
    form.SetBounds(0, 0, 468, 250);
    form.Color = 8698330;
    TfGroup* panels[4];
    GGroup* shown[4] = {street, crew, hideout, garage};
    for (int i = 0; i < 4; ++i) {
        panels[i] = new TfGroup(&form);
        // Panels start 114 pixels apart at x 8, 122, 236 and 350, which leaves the items frame its
        // own row from y 130.
        panels[i]->SetBounds(8 + 114 * i, 24, GroupPanelWidth, GroupPanelHeight);
        panels[i]->SetGroup(shown[i]);
    }
    auto* items = new TfItems(&form);
    items->SetBounds(8, 130, ItemsFrameWidth, ItemsFrameHeight);
    // The handler captures by reference and reads names and the caption when it runs, so a paint
    // after the selection shows the hero's bag title. The brush is solid for the fill and clear
    // for the text, which would otherwise get a filled box behind it.
    form.OnPaint = [&](TObject*) {
        TCanvas* c = form.Canvas();
        c->Brush.Style = bsSolid;
        c->Brush.Color = form.Color;
        c->FillRect(Rect(0, 0, form.Width, form.Height));
        c->Brush.Style = bsClear;
        c->Font.Name = "Arial";
        c->Font.SetSize(8);
        c->Font.Color = 0x021E48;
        for (int i = 0; i < 4; ++i) c->TextOut(panels[i]->Left + 2, 8, shown[i]->GetName());
        c->TextOut(items->Left + 2, items->Top - 16, items->GetCaption());
    };
    form.Show();

    // The player picks the hero, then the knife in his hand: the bag's first free cell and the other members
    // show where it could go.
    const GCell heroCell = crew->Derived.Cells[0];
    // Adding 16 to both coordinates moves the click from the cell's corner to inside it. Panel 1
    // shows the crew, and the assertion confirms that its first cell holds the hero.
    driver.Click(panels[1]->Img, heroCell.X + 16, heroCell.Y + 16);
    ASSERT_EQ(panels[1]->SelectedObject, hero);
    items->SetObject(hero);
    const GCell hand = hero->ItemSections[1].Cells[0];
    driver.Click(items->Img, hand.X + 16, hand.Y + 16);
    ASSERT_EQ(items->SelectedItem, knife);
    // Nothing here links the frame to the panels, so the picked hero and item are set on each
    // panel by hand before it is redrawn.
    for (TfGroup* panel : panels) {
        panel->ActiveObject = hero;
        panel->ActiveItem = items->SelectedItem;
        panel->Redraw();
    }
    items->Draw();

    EXPECT_EQ(items->GetCaption(), "雷蒙的随身背囊:");
    TBitmap picture;
    ASSERT_TRUE(driver.Capture(&form, picture));
    ExpectPictureOf(picture, &form, "the panels");
    EXPECT_TRUE(TDriver::SavePng(picture, "panels-sample.png"));

    FreeWorld();
    ClearWorld();
    SetHost(nullptr);
}

} // namespace
