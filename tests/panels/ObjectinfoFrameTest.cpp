/*
 * Runs the object info frame inside a host form and checks it from three sides: its own state
 * (title, button tags, box texts), the callbacks and sounds it causes, and the pixels of a
 * captured picture. The fixture builds form and frame on top of the trade world. A test makes
 * groups, people or places, hands them to ShowObject or ShowItem and then reads the result. A debt
 * booked after that reaches the buttons and boxes through Refresh. The pixel test compares
 * captures with tables of expected runs, and the last test saves pictures for viewing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "panels/Objectinfo.h"
#include "support/Driver.h"
#include "support/PaintedRows.h"
#include "support/Pictures.h"
#include "support/ScriptedRandom.h"
#include "support/TradeWorld.h"
#include "world/Items.h"
#include "world/Setup.h"
#include "world/State.h"

namespace {

// The frame in a window of its own size, as a host would hold it.
class ObjectInfoFrame : public TradeWorld {
public:
    TDriver driver;
    TForm* form = nullptr;
    // Owned by form, which frees it; it must not be deleted on its own.
    TfObjectInfo* frame = nullptr;

    // The world has to exist before the frame, and the form is shown last, so that it opens at its
    // full size with the frame already in it.
    void SetUp() override {
        TradeWorld::SetUp();
        form = new TForm(nullptr);
        form->Name = "frmHost";
        // This is the frame's own size, so a coordinate in a capture of the form is also a
        // coordinate in the frame.
        form->SetBounds(0, 0, 198, 290);
        frame = new TfObjectInfo(form);
        frame->SetParent(form);
        form->Show();
    }
    // Runs in reverse of SetUp: the frame goes with its form while the objects it may still point
    // at exist, and the world is taken down after it.
    void TearDown() override {
        delete form;
        TradeWorld::TearDown();
    }

    // Written under the build tree for a person to look at.
    void Shot(const std::string& name) {
        ::mkdir("../screenshots", 0777);
        // mkdir fails once the directory exists, which does no harm, so its result is not checked.
        // A failed capture ends the shot before anything is saved.
        TBitmap shot;
        ASSERT_TRUE(driver.Capture(form, shot));
        ExpectPictureOf(shot, form, name.c_str());
        EXPECT_TRUE(TDriver::SavePng(shot, "../screenshots/objectinfo-" + name + ".png"));
    }
};

TEST_F(ObjectInfoFrame, TitleNamesWhatIsShownGroupFirst) {
    EXPECT_EQ(frame->Width, 198);
    EXPECT_EQ(frame->Height, 290);
    EXPECT_EQ(frame->GetTitle(), "");
    GGroup* street = MakeGroup(GroupMainRoad);
    GCar* car = MakeCar(street, 1, 4, 0, false);
    frame->ShowObject(nullptr, car);
    EXPECT_EQ(frame->GetTitle(), "车辆信息");
    // With both given, the group decides the title, although the car is passed along too.
    frame->ShowObject(street, car);
    EXPECT_EQ(frame->GetTitle(), "地区信息");
    // Showing an item has to drop the group of the previous call, or the group would go on
    // deciding the title.
    frame->ShowItem(car, car->AddItem(ItemPistolBeretta, 1));
    EXPECT_EQ(frame->GetTitle(), "物品介绍");
    EXPECT_EQ(frame->Group, nullptr);
    frame->Clear();
    EXPECT_EQ(frame->GetTitle(), "");
}

// Seven ShowObject calls give four sounds. The second call repeats the doctor and stays silent;
// going to the group and back, or through Clear, makes the doctor sound again; the forger adds 14
// and the race area nothing.
TEST_F(ObjectInfoFrame, PlaceSoundsOnceUntilSomethingElseIsShown) {
    GGroup* doctors = MakeGroup(GroupHospital);
    GServPlace* doctor = MakeServPlace(doctors, ServDoctor);
    GServPlace* forger = MakeServPlace(MakeGroup(GroupMechanic), ServForger);
    GMiscPlace* race = MakeMiscPlace(MakeGroup(GroupRacePlace), MiscRaceArea);
    frame->ShowObject(nullptr, doctor);
    frame->ShowObject(nullptr, doctor);
    frame->ShowObject(doctors, nullptr);
    frame->ShowObject(nullptr, doctor);
    frame->Clear();
    frame->ShowObject(nullptr, doctor);
    frame->ShowObject(nullptr, forger);
    frame->ShowObject(nullptr, race);
    EXPECT_EQ(host.Sounds, (std::vector<int32_t>{8, 8, 8, 14}));
}

TEST_F(ObjectInfoFrame, PaintingSetsButtonsBoxesAndInfoTags) {
    GServPlace* lender = MakeServPlace(MakeGroup(GroupLoanShark), ServLender, 3, "放贷人");
    frame->ShowObject(nullptr, lender);
    EXPECT_TRUE(frame->Btn1->Visible);
    // Tag carries the action row the button stands for: 16 takes a loan, 17 repays one.
    EXPECT_EQ(frame->Btn1->Tag, 16);
    EXPECT_FALSE(frame->Btn2->Visible);
    EXPECT_TRUE(frame->edBorrow->Visible);
    EXPECT_FALSE(frame->edPay->Visible);
    EXPECT_EQ(frame->edBorrow->Text, "150000");
    for (int n = 0; n < InfoButtonCount; ++n) {
        EXPECT_FALSE(frame->InfoButtons[n]->Visible);
        EXPECT_EQ(frame->InfoButtons[n]->Tag, n);
    }
    MakeDebt(lender, 700, 3);
    // The debt was booked without the frame being told; Refresh works out the view again, which
    // swaps the loan button and box for the payment ones.
    frame->Refresh();
    EXPECT_FALSE(frame->Btn1->Visible);
    EXPECT_EQ(frame->Btn2->Tag, 17);
    EXPECT_TRUE(frame->edPay->Visible);
    EXPECT_FALSE(frame->edBorrow->Visible);
    EXPECT_EQ(frame->edPay->Text, "700");
}

TEST_F(ObjectInfoFrame, ClicksDispatchToTheHostAndActOnlyOnWhatIsStillOffered) {
    std::vector<int32_t> actions;
    GGroup* crewSeen = nullptr;
    // Both actions clicked below end the day, so the check inside the callback holds for each of
    // them.
    frame->OnPerformAction = [&](int32_t action, GGroup* c, bool endsDay, GGameObject*) {
        actions.push_back(action);
        crewSeen = c;
        EXPECT_TRUE(endsDay);
    };
    int quitChecks = 0;
    frame->OnQuitCheck = [&] { ++quitChecks; };
    GCar* car = MakeNamedCar(MakeGroup(GroupMainRoad), "路车", false);
    frame->ShowObject(nullptr, car);
    driver.Click(frame->Btn1);
    driver.Click(frame->Btn2);
    // The rows a stranger's car on a main road offers on Btn1 and Btn2, in click order.
    EXPECT_EQ(actions, (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(crewSeen, crew);
    EXPECT_EQ(quitChecks, 2);

    // The lender's offer was painted, then a debt was booked elsewhere: the stale button lends nothing.
    GServPlace* lender = MakeServPlace(MakeGroup(GroupLoanShark), ServLender, 3);
    frame->ShowObject(nullptr, lender);
    MakeDebt(lender, 500, 3);
    int32_t cash = Cash;
    // Calls the handler directly while Btn1 still carries the painted offer. The handler has to
    // look at the world again: the debt of 500 rules out another loan, so cash and the single debt
    // stay as they were.
    frame->Btn1Click(frame->Btn1);
    EXPECT_EQ(Cash, cash);
    EXPECT_EQ(DebtCount, 1);

    // Repaying through the typed amount; the refresh then offers a loan again.
    frame->Refresh();
    // The box text decides what is paid: 500 against a debt of 500 clears it entirely, so
    // DebtCount falls to 0 and cash by 500.
    frame->edPay->SetText("500");
    driver.Advance(1000); // not a double click on the same button
    driver.Click(frame->Btn2);
    EXPECT_EQ(DebtCount, 0);
    EXPECT_EQ(Cash, cash - 500);
    EXPECT_EQ(frame->PaySucceeded, 1);
    EXPECT_EQ(host.Sounds.back(), 4);
    frame->Refresh();
    EXPECT_EQ(frame->Btn1->Tag, 16);
}

TEST_F(ObjectInfoFrame, InfoButtonsOpenTheirSheets) {
    std::vector<std::pair<TInfoSheet, int32_t>> opened;
    frame->OnShowInfoSheet = [&](TInfoSheet sheet, GGroup*, GGameObject*, int32_t skill) {
        opened.push_back({sheet, skill});
    };
    GPerson* member = MakePerson(crew, 2);
    member->Profession = ProfessionDriver;
    frame->ShowObject(nullptr, member);
    // Which buttons are visible depends on the member, so the loop clicks those shown instead of
    // relying on fixed indices.
    for (int n = 0; n < InfoButtonCount; ++n)
        if (frame->InfoButtons[n]->Visible) driver.Click(frame->InfoButtons[n]);
    // Clicked last, so that the person sheet is the final entry in opened.
    driver.Click(frame->btnMoniker);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front().first, SheetSkill);
    EXPECT_EQ(opened.back().first, SheetPerson);
    // The bound k + 1 leaves out that final entry, as the moniker's sheet is not about a skill.
    for (size_t k = 0; k + 1 < opened.size(); ++k) EXPECT_TRUE(member->CanHaveSkill(opened[k].second));
}

// What the frame paints where, read off its capture: the field and its border, the framed pictures, the gauges'
// colour runs in their rows, the boxes' frames, the texts' places.
TEST_F(ObjectInfoFrame, PaintsWhatItShowsWhereTheFrameGivesIt) {
    // TColor holds blue in its high byte, so 0x3D6392 is red 146, green 99, blue 61: Border and
    // Pen are the same colour. Field is 0x84B9DA, or RGB(218, 185, 132), which is also the colour
    // expected for the unfilled rest of the bars other than health. Those bars are therefore blank
    // field inside their outline.
    const TColor Field = 8698330, Border = 0x3D6392, Pen = RGB(146, 99, 61);
    TBitmap shot;
    // ASSERT_TRUE needs a function that returns void, which this lambda is. All captures share
    // shot, so each table has to be checked before the next capture replaces it.
    auto capture = [&] { ASSERT_TRUE(driver.Capture(form, shot)); };

    // A crew member: health 72 in row 1, driving 51 raised to 66 by his trade in row 6.
    GPerson* member = MakePerson(crew, 3);
    member->Name = "阿飞";
    member->PictureStrip = "persons";
    member->Profession = ProfessionDriver;
    member->Health = 72;
    member->Skills[SkillDriving - 1] = 51;
    member->Leadership = 50;
    crew->Update();
    // The bar widths below are worked out from 66, so a different effective skill stops the test
    // here.
    ASSERT_EQ(member->GetEffectiveSkill(SkillDriving), 66);
    frame->ShowObject(nullptr, member);
    capture();
    TBitmap assorted;
    // The icon's expected corner pixels are read from this sheet instead of being written down as
    // colours.
    LoadImage(&assorted, "assorted");
    ASSERT_FALSE(assorted.Empty());
    // A long bar is 150 pixels wide from x 6, so a value covers 1.5 pixels a point, rounded down.
    // Health 72 gives 108 pixels, x 6 to 113; without the outline at both ends, 106 coloured ones
    // start at x 7. Driving 51 gives 76 and ends at x 81; the raised 66 gives 99 and ends at x
    // 104. Rows are 20 pixels apart: row 1 has its middle at y 141, row 6 at y 241. The short bar
    // is 64 wide from x 108, so 50 gives 32 and ends at x 139.
    const PaintedRow person[] = {
        RunAcross("the border's top edge", 0, 0, 198, Border),
        RunDown("the border's left edge", 0, 0, 290, Border),
        RunDown("the border's right edge", 197, 0, 290, Border),
        RunAcross("the border's bottom edge", 0, 289, 198, Border),
        PixelIs("the field inside the border", 1, 1, Field),
        RunAcross("the picture's frame, top", 4, 4, 100, Border),
        RunDown("the picture's frame, left", 4, 4, 100, Border),
        RunDown("the picture's frame, right", 103, 4, 100, Border),
        RunAcross("the picture's frame, bottom", 4, 103, 100, Border),
        PixelIs("nothing right of the picture's frame", 104, 50, Field),
        SomeIn("the name, black, from (6, 106)", 6, 106, 60, 16, clBlack),
        NoneIn("no description left of x 6", 1, 106, 5, 16, clBlack),
        RunAcross("health: the bar's top outline", 6, 139, 150, Pen),
        RunAcross("health: the value, 108 pixels", 7, 141, 106, RGB(28, 195, 0)),
        PixelIs("health: value and rest share a column", 113, 141, Pen),
        RunAcross("health: the rest, dark in this style", 114, 141, 41, RGB(31, 25, 16)),
        PixelIs("health: the bar ends at x 155", 155, 141, Pen),
        PixelIs("health: nothing after the bar", 156, 141, Field),
        RunAcross("health: the bar's bottom outline", 6, 143, 150, Pen),
        PixelIs("health: the bar is rows 139 to 143", 50, 144, Field),
        SomeIn("health: the label, black, from (11, 125)", 11, 125, 40, 13, clBlack),
        SomeIn("health: the figure, black, right-aligned", 120, 125, 33, 13, clBlack),
        NoneIn("health: the figure ends by x 153", 153, 125, 3, 13, clBlack),
        RunAcross("driving: the raw skill, 76 pixels", 7, 241, 74, RGB(255, 199, 0)),
        PixelIs("driving: raw and trade bonus share a column", 81, 241, Pen),
        RunAcross("driving: the bonus up to 99 pixels", 82, 241, 22, RGB(255, 229, 136)),
        PixelIs("driving: bonus and rest share a column", 104, 241, Pen),
        RunAcross("driving: the rest", 105, 241, 50, RGB(218, 185, 132)),
        RunAcross("leadership 50 at (108, 44): white, 32 of 64 pixels", 109, 57, 30, clWhite),
        PixelIs("leadership: value and rest share a column", 139, 57, Pen),
        RunAcross("leadership: the rest", 140, 57, 31, RGB(218, 185, 132)),
        PixelIs("leadership: the short bar ends at x 171", 171, 57, Pen),
        PixelIs("leadership: nothing after the short bar", 172, 57, Field),
        PixelIs("leadership: the icon's corner at (113, 41)", 113, 41, assorted.Canvas()->Pixels(0, 0)),
        PixelIs("leadership: the icon's far corner", 124, 52, assorted.Canvas()->Pixels(11, 11)),
    };
    ExpectPaintedRows("a crew member", shot, person);

    // A gang car with a quest for it: the wider framed picture, the price top right, the giver's framed picture.
    GGroup* garage = MakeGroup(GroupGarage);
    GCar* car = MakeNamedCar(garage, "Torvane Lynx GT", true, 1, 60000);
    car->ObjectId = 27;
    car->PictureStrip = "cars";
    car->Condition = 80;
    GServPlace* boss = MakeServPlace(MakeGroup(GroupMafiaBoss), ServBoss, 2);
    // The quest asks for its car by name, so TargetName has to equal the name given above for the
    // giver's picture to appear.
    MakeQuest(QuestCarOrder, boss, 8000)->TargetName = car->Name;
    frame->ShowObject(nullptr, car);
    capture();
    // The car's picture is framed 130 wide against 100 for a person, so the frame ends at x 133.
    // The price stops at x 192, which leaves five blank pixels up to the edge at 198. Condition 80
    // fills 120 of the 150 pixels, x 6 to 125.
    const PaintedRow gangCar[] = {
        RunAcross("the picture's frame, top", 4, 4, 130, Border),
        RunDown("the picture's frame, right", 133, 4, 100, Border),
        RunAcross("the picture's frame, bottom", 4, 103, 130, Border),
        PixelIs("nothing right of the picture's frame", 134, 60, Field),
        SomeIn("the price, black, top right", 120, 5, 73, 14, clBlack),
        NoneIn("the price ends 5 pixels from the edge", 193, 1, 4, 18, clBlack),
        RunAcross("the quest giver's frame, top", 160, 38, 32, Border),
        RunDown("the quest giver's frame, left", 160, 38, 32, Border),
        RunDown("the quest giver's frame, right", 191, 38, 32, Border),
        RunAcross("the quest giver's frame, bottom", 160, 69, 32, Border),
        RunAcross("condition 80: the value, 120 pixels", 7, 181, 118, RGB(28, 195, 0)),
        PixelIs("condition 80: value and rest share a column", 125, 181, Pen),
        RunAcross("condition 80: the rest", 126, 181, 29, RGB(218, 185, 132)),
    };
    ExpectPaintedRows("a gang car", shot, gangCar);

    // A lender: with nothing owed the loan box is framed and its goodwill sits over Btn1; with a debt the payment
    // box is framed instead and the goodwill sits over Btn2.
    GGroup* sharks = MakeGroup(GroupLoanShark);
    // Gives the gauge a filled part to measure: 40 makes 60 pixels, with and without a debt.
    sharks->Goodwill = 40;
    GServPlace* lender = MakeServPlace(sharks, ServLender, 1);
    frame->ShowObject(nullptr, lender);
    capture();
    // The loan box's frame spans y 234 to 257 and the payment box's y 262 to 285, 28 lower. The
    // goodwill bar moves by the same 28, from y 224 to 252. The pixels at (106, 274) here and
    // (106, 246) in the next table would catch a frame drawn for the wrong state.
    const PaintedRow lending[] = {
        RunAcross("the loan box's frame, top", 106, 234, 87, Border),
        RunDown("the loan box's frame, left", 106, 234, 24, Border),
        RunDown("the loan box's frame, right", 192, 234, 24, Border),
        RunAcross("the loan box's frame, bottom", 106, 257, 87, Border),
        PixelIs("between the frame and the box", 108, 246, Field),
        PixelIs("no payment box's frame", 106, 274, Field),
        RunAcross("goodwill 40 at y 211: the value, 60 pixels", 7, 224, 58, RGB(0, 190, 213)),
        RunAcross("goodwill 40 at y 211: the rest", 66, 224, 89, RGB(218, 185, 132)),
    };
    ExpectPaintedRows("a lender offering a loan", shot, lending);
    MakeDebt(lender, 700, 3);
    frame->Refresh();
    capture();
    const PaintedRow owed[] = {
        RunAcross("the payment box's frame, top", 106, 262, 87, Border),
        RunDown("the payment box's frame, left", 106, 262, 24, Border),
        RunDown("the payment box's frame, right", 192, 262, 24, Border),
        RunAcross("the payment box's frame, bottom", 106, 285, 87, Border),
        PixelIs("no loan box's frame", 106, 246, Field),
        RunAcross("goodwill 40 at y 239: the value", 7, 252, 58, RGB(0, 190, 213)),
    };
    ExpectPaintedRows("a lender owed a debt", shot, owed);

    // The hideout's group view: the map icon without its bottom-left colour at (46, 1), the goodwill at y 228 and
    // the price of a larger hideout at the payment box's place.
    GGroup* hideout = MakeGroup(GroupHideout);
    // These fields are set before Update, which works out the group's derived figures from them.
    hideout->PriceBase = 200;
    hideout->Level = 2;
    hideout->Goodwill = 30;
    hideout->Update();
    frame->ShowObject(hideout, nullptr);
    capture();
    TBitmap icons;
    // Receives the icon's index in the strip. Icons are 100 pixels wide, so index 2 would start at
    // x 200.
    int32_t f = 0;
    LoadMapIcon(hideout, false, &icons, f);
    ASSERT_FALSE(icons.Empty());
    // The pixel (0, 99) within the icon holds the colour that is left out when the icon is drawn.
    const TColor key = icons.Canvas()->Pixels(100 * f, 99);
    const TColor middle = icons.Canvas()->Pixels(100 * f + 50, 50);
    // If the middle had the left-out colour too, the field would show through there and the pixel
    // check would prove nothing.
    ASSERT_NE(middle, key);
    // Drawn at (46, 1), the icon's pixel (0, 99) lands on (46, 100) and its pixel (50, 50) on (96,
    // 51). Goodwill 30 gives 45 pixels, x 6 to 50, and leaves 104 blank ones from x 51 to 154.
    const PaintedRow group[] = {
        PixelIs("the icon's bottom-left colour is left out", 46, 100, Field),
        PixelIs("the icon's middle at (96, 51)", 96, 51, middle),
        PixelIs("the icon is not framed", 45, 50, Field),
        RunAcross("goodwill 30 at y 228: the value, 45 pixels", 7, 241, 43, RGB(0, 190, 213)),
        RunAcross("goodwill 30 at y 228: the rest", 51, 241, 104, RGB(218, 185, 132)),
        SomeIn("the price, black, at (109, 266)", 109, 266, 80, 16, clBlack),
        NoneIn("the price starts at x 109", 104, 266, 5, 16, clBlack),
    };
    ExpectPaintedRows("the hideout", shot, group);
}

// Pictures of the frame for a person, a car, a house, a lender and an item.
TEST_F(ObjectInfoFrame, Screenshots) {
    // Fixes the random sequence, so that setup drawing from it gives the same pictures on each
    // run.
    RandSeed(7);
    GPerson* member = MakePerson(crew, 3);
    member->Name = "阿飞";
    member->PictureStrip = "persons";
    member->Profession = ProfessionDriver;
    member->Health = 72;
    // Steps of 12 from 15 (15, 27, 39 and so on) give the skill bars different lengths.
    for (int s = 0; s < SkillCount; ++s) member->Skills[s] = 15 + 12 * s;
    member->Leadership = 35;
    // 10 against the member's 35 keeps the hero from outranking the member when Update works out
    // the leader.
    MakeHero()->Leadership = 10;
    crew->Update();
    frame->ShowObject(nullptr, member);
    Shot("person");

    GGroup* garage = MakeGroup(GroupGarage);
    GCar* car = MakeNamedCar(garage, "Torvane Lynx GT", true, 1, 60000);
    car->ObjectId = 27;
    car->Model.BodyStyle = 0;
    car->Model.Speed = 80;
    car->Description = "一辆双门跑车，性能出众。";
    car->PictureStrip = "cars";
    GServPlace* boss = MakeServPlace(MakeGroup(GroupMafiaBoss), ServBoss, 2);
    SetupServPlace(boss);
    MakeQuest(QuestCarOrder, boss, 8000)->TargetName = car->Name;
    frame->ShowObject(nullptr, car);
    Shot("car");

    GGroup* street = MakeGroup(GroupResidential);
    GMiscPlace* house = MakeMiscPlace(street, MiscHouse);
    house->ObjectId = 2;
    SetupMiscPlace(house);
    // Set after SetupMiscPlace, so that the setup cannot replace the two chosen values.
    house->Wealth = 55;
    house->Security = 30;
    frame->ShowObject(nullptr, house);
    Shot("house");

    GGroup* sharks = MakeGroup(GroupLoanShark);
    sharks->Goodwill = 12;
    GServPlace* lender = MakeServPlace(sharks, ServLender, 1);
    SetupServPlace(lender);
    frame->ShowObject(nullptr, lender);
    Shot("lender");

    // The pistol goes to the member of the first picture, so the item is shown as a crew member's
    // own.
    GBagItem* item = member->AddItem(ItemPistolBeretta, 1);
    frame->ShowItem(member, item);
    Shot("item");

    GGroup* hideout = MakeGroup(GroupHideout);
    hideout->PriceBase = 200;
    hideout->Level = 2;
    hideout->Goodwill = 30;
    hideout->Update();
    frame->ShowObject(hideout, nullptr);
    Shot("hideout");
}

} // namespace
