/*
 * Drives the object picking dialog through real clicks and keys, once as a choice of who receives
 * an item and once as a service offered to one fixed object. The picking calls block until the
 * dialog closes, so a test sets driver.OnModal first; the driver runs that handler while the
 * dialog is open and again if it stays open. Counting those runs shows whether a click closed the
 * dialog. Results are then read from the return value, the selection left in the group frame, and
 * the message boxes and sounds the host recorded. One test instead captures the dialog and
 * compares its pixels.
 */
#include <gtest/gtest.h>

#include "foundation/ObjectPictures.h"
#include "panels/Group.h"
#include "panels/Pickobject.h"
#include "shell/DialogShots.h"
#include "support/Driver.h"
#include "support/PaintedRows.h"
#include "support/WorldFixture.h"
#include "world/Items.h"
#include "world/Sounds.h"

namespace {

// Gives each test an empty crew and a store group with one service place, which serves as the
// giver. Tests add the crew's members themselves, because who stands in the crew decides what can
// be picked.
class PickDialog : public WorldTest {
protected:
    TDriver driver;
    GGroup* crew = nullptr;
    GGroup* store = nullptr;
    GServPlace* shop = nullptr;

    // The base set-up runs first, before groups are made. The shop gets its group id and its entry
    // in ServPlaces before store->Update(), so the update runs over finished links.
    void SetUp() override {
        WorldTest::SetUp();
        crew = MakeGroup(GroupCrew);
        store = MakeGroup(GroupBlackShop);
        shop = new GServPlace;
        shop->PlaceType = ServStore;
        shop->Name = "杂货店";
        shop->GroupId = store->Id;
        ServPlaces[ServPlaceCount++] = shop;
        store->Update();
    }
    // The number is a position in the crew's cell layout, not a person's id. With two members made
    // in order, cell 1 is the second; a car in the crew takes a cell too.
    void ClickIcon(TfrmPickObject& dialog, int n) {
        const GCell cell = crew->Derived.Cells[n];
        driver.Click(dialog.framePickGroup->Img, cell.X + 16, cell.Y + 16);
    }
};

// The dialog with its skin in reach, to tell what its painting put over the skin.
struct PickOverItsSkin : TfrmPickObject {
    using TfrmPickObject::TfrmPickObject;
    using TSkinnedForm::Background;
};

// What the dialog paints where, read off its capture: the skin without a caption strip, the giver's and the
// offer's framed pictures, the three titles in their brown, the prompt ending at y 180, the panel at (97, 188) with
// what cannot be picked greyed.
TEST_F(PickDialog, PaintsPicturesTitlesPromptAndPanelWhereTheDialogGivesThem) {
    // TColor keeps blue in the high byte and red in the low one, so 0x021E48 is red 0x48, green
    // 0x1E and blue 0x02, a dark brown.
    const TColor Border = 0x3D6392, Title = 0x021E48;
    GPerson* other = MakePerson(crew, 1);
    other->Name = "阿健";
    GPerson* chosen = MakePerson(crew, 2);
    chosen->Name = "阿飞";
    other->PictureStrip = chosen->PictureStrip = "persons";
    shop->PictureStrip = "stores";
    shop->ObjectId = 2;
    TBitmap stores;
    int32_t f = 0;
    // DrawPicture fills the bitmap and sets f, the frame to use. Frames lie side by side, 100
    // pixels wide, so frame 1 would start at x 100; the row table below samples the strip at 100 *
    // f + 45.
    DrawPicture(shop, false, &stores, f);
    ASSERT_FALSE(stores.Empty());
    TBitmap offer;
    offer.SetSize(100, 100);
    // A plain white offer makes its place easy to prove: white found inside the second frame can
    // be told from the brown border around it.
    offer.Canvas()->Brush.Color = clWhite;
    offer.Canvas()->FillRect(Rect(0, 0, 100, 100));
    PickOverItsSkin dialog(nullptr);
    TBitmap shot;
    // The dialog can be captured just while PickObjectFor is running, so the shot is taken here
    // and kept in a bitmap that outlives the call. Escape then lets the call return.
    driver.OnModal = [&](TForm* modal) {
        ASSERT_TRUE(driver.Capture(modal, shot));
        SaveDialogShot(driver, modal, "pick-service");
        driver.Key(VK_ESCAPE);
    };
    dialog.PickObjectFor("易容", "为此人改换形象？", true, "新发型", &offer, shop, chosen, crew);
    ASSERT_EQ(shot.Width(), 300);
    const int px = dialog.framePickGroup->Left, py = dialog.framePickGroup->Top;
    const GCell first = crew->Derived.Cells[0];
    // Runs are given by start and length: a frame from x 5 over 100 pixels has its right edge at
    // 104, and the one from 109 ends at 208. Pixel (50, 50) lies 45 from the giver's corner, hence
    // the sample at 45. The prompt's box runs from 150 to 180, and 8 more pixels reach the panel
    // at 188. The last row uses the first cell because the other member stands there, greyed.
    const PaintedRow rows[] = {
        RunAcross("the skin's frame, top", 0, 0, 300, clBlack),
        RunDown("the skin's frame, right", 299, 0, 314, clBlack),
        RunAcross("the skin's frame, bottom", 0, 313, 300, clBlack),
        AsBelowIn("no caption strip", 106, 1, 2, 30),
        RunAcross("the giver's frame, top", 5, 5, 100, Border),
        RunDown("the giver's frame, left", 5, 5, 100, Border),
        RunDown("the giver's frame, right", 104, 5, 100, Border),
        PixelIs("the giver's picture inside its frame", 50, 50, stores.Canvas()->Pixels(100 * f + 45, 45)),
        RunAcross("the giver's frame, bottom", 5, 104, 100, Border),
        RunAcross("the offer's frame, top", 109, 5, 100, Border),
        RunDown("the offer's frame, right", 208, 5, 100, Border),
        RunAcross("the offer's frame, bottom", 109, 104, 100, Border),
        PixelIs("the offer's picture inside its frame", 150, 50, clWhite),
        AsBelow("nothing right of the offer's frame", 209, 50),
        SomeIn("the giver's title under its picture at (7, 107)", 7, 107, 98, 14, Title),
        SomeIn("the offer's name at (111, 107)", 111, 107, 98, 14, Title),
        SomeIn("the chosen member's title under the panel", px + 2, py + GroupPanelHeight + 2, 150, 14, Title),
        SomeIn("the prompt, black, ending at y 180", 12, 150, 278, 30, clBlack),
        AsBelowIn("nothing under the prompt down to the panel", 12, 180, 278, 8),
        AsBelowIn("nothing left of the prompt", 1, 150, 11, 30),
        RunAcross("the panel's border, top", px, py, GroupPanelWidth, Border),
        RunDown("the panel's border, right", px + GroupPanelWidth - 1, py, GroupPanelHeight, Border),
        PixelIs("the member who may not be picked, greyed over his frame", px + first.X, py + first.Y,
                BlendedColour(0x808080, Border, 178)),
    };
    // The dialog's own skin is passed as the ground for the rows that expect nothing painted over
    // it.
    ExpectPaintedRows("a service offered to one member", shot, rows, dialog.Background());
}

TEST_F(PickDialog, AFullBagKeepsTheReceiverDialogOpenUntilAnotherMemberIsChosen) {
    GPerson* full = MakePerson(crew, 1);
    full->Name = "阿健";
    // Nine items fill the bag. Each addition must succeed, or the refusal below would not be shown
    // to come from a full bag.
    for (int i = 0; i < 9; ++i) ASSERT_NE(full->AddItem(ItemJewels1, 1), nullptr);
    GPerson* roomy = MakePerson(crew, 2);
    TfrmPickObject dialog(nullptr);
    int step = 0;
    driver.OnModal = [&](TForm* top) {
        ASSERT_EQ(top, &dialog);
        // Each run of the handler is one step: OK with the full member, then the refusal and a new
        // choice, then OK again. The first member is preselected, so step 0 needs no click on an
        // icon.
        switch (step++) {
        case 0:
            EXPECT_EQ(dialog.framePickGroup->SelectedObject, full);
            EXPECT_TRUE(dialog.btnOk->Visible);
            EXPECT_TRUE(dialog.imgGiverObject->Visible);
            driver.Click(dialog.btnOk);
            break;
        case 1:
            ASSERT_EQ(host.MsgBoxes.size(), 1u);
            EXPECT_EQ(host.MsgBoxes[0].Text, "阿健的物品栏已满。请选择其他成员来收纳新的物品。");
            EXPECT_EQ(host.MsgBoxes[0].Flags, MB_ICONINFORMATION);
            // mrNone means the refused OK left the dialog open; the same dialog then accepts
            // another choice.
            EXPECT_EQ(dialog.ModalResult, mrNone);
            ClickIcon(dialog, 1);
            break;
        default: driver.Click(dialog.btnOk); break;
        }
    };
    EXPECT_EQ(dialog.PickItemReceiver("购买", "谁来拿？", "珠宝", nullptr, shop, crew), mrOk);
    EXPECT_EQ(dialog.framePickGroup->SelectedObject, roomy);
    EXPECT_EQ(dialog.framePickGroup->PickMode, PickCarOrPerson);
    // Still one message, so the second OK was accepted without a complaint.
    EXPECT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.Sounds.back(), SndConfirm);
}

TEST_F(PickDialog, WithNothingPickableOnlyCancelOrEscCloses) {
    auto* house = new GMiscPlace;
    house->PlaceType = MiscHouse;
    house->GroupId = crew->Id;
    MiscPlaces[MiscPlaceCount++] = house;
    // The house is the crew's sole content, so the frame has something to draw but nothing that
    // may be selected.
    crew->Update();
    TfrmPickObject dialog(nullptr);
    int rounds = 0;
    driver.OnModal = [&](TForm*) {
        if (rounds++ == 0) {
            EXPECT_EQ(dialog.framePickGroup->SelectedObject, nullptr);
            EXPECT_FALSE(dialog.btnOk->Visible);
            driver.Click(dialog.framePickGroup->Img, 20, 20); // the house is greyed out
            EXPECT_FALSE(dialog.btnOk->Visible);
            // OK is hidden, so this click must do nothing. Returning leaves the dialog open, and
            // the second run closes it with Escape; a count of 2 proves that neither click ended
            // it.
            driver.Click(dialog.btnOk);
            return;
        }
        driver.Key(VK_ESCAPE);
    };
    EXPECT_EQ(dialog.PickItemReceiver("购买", "谁来拿？", "珠宝", nullptr, shop, crew), mrCancel);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(host.Sounds, std::vector<int32_t>{SndConfirm});
}

TEST_F(PickDialog, AServiceDialogOffersOnlyTheOneObjectAndConfirmsOnlyWhenAllowed) {
    MakePerson(crew, 1);
    GCar* car = MakeCar(crew, 1);
    GPerson* patient = MakePerson(crew, 2);
    // Both passes preselect the patient and try to pick the car instead. When confirming is
    // allowed, OK closes the dialog in the first run; when not, OK stays hidden and a second run
    // has to cancel.
    for (bool mayConfirm : {false, true}) {
        TfrmPickObject dialog(nullptr);
        int rounds = 0;
        driver.OnModal = [&](TForm*) {
            if (rounds++ == 0) {
                EXPECT_EQ(dialog.framePickGroup->SelectedObject, patient);
                ClickIcon(dialog, 0); // the car may not be chosen
                EXPECT_EQ(dialog.framePickGroup->SelectedObject, patient);
                EXPECT_EQ(dialog.btnOk->Visible, mayConfirm);
                driver.Click(dialog.btnOk);
                return;
            }
            dialog.btnCancel->Click();
        };
        const int result = dialog.PickObjectFor("治疗", "给谁治？", mayConfirm, "", nullptr, shop, patient, crew);
        EXPECT_EQ(result, mayConfirm ? mrOk : mrCancel);
        EXPECT_EQ(rounds, mayConfirm ? 1 : 2);
        EXPECT_EQ(dialog.framePickGroup->PickObject, patient);
    }
    (void)car;
}

TEST_F(PickDialog, WithoutAGiverOrAGroupNothingIsShown) {
    MakePerson(crew, 1);
    TfrmPickObject dialog(nullptr);
    int rounds = 0;
    // The handler just counts, so a count of 0 proves that a missing giver or group returns
    // mrCancel before a dialog opens.
    driver.OnModal = [&](TForm*) { ++rounds; };
    EXPECT_EQ(dialog.PickItemReceiver("购买", "", "", nullptr, nullptr, crew), mrCancel);
    EXPECT_EQ(dialog.PickItemReceiver("购买", "", "", nullptr, shop, nullptr), mrCancel);
    EXPECT_EQ(dialog.PickObjectFor("治疗", "", true, "", nullptr, nullptr, nullptr, crew), mrCancel);
    EXPECT_EQ(rounds, 0);
    EXPECT_FALSE(dialog.Visible && dialog.Modal());
}

TEST_F(PickDialog, AGiverThatIsNoServicePlaceHidesItsPicture) {
    // As the one pickable member, she is selected without a click, and the selection can still be
    // read after the dialog was cancelled.
    GPerson* member = MakePerson(crew, 1);
    auto* house = new GMiscPlace;
    house->PlaceType = MiscHouse;
    house->Name = "别墅";
    MiscPlaces[MiscPlaceCount++] = house;
    TfrmPickObject dialog(nullptr);
    driver.OnModal = [&](TForm*) {
        EXPECT_FALSE(dialog.imgGiverObject->Visible);
        dialog.PaintSurface(); // writes the giver's title under the hidden picture
        driver.Key(VK_ESCAPE);
    };
    EXPECT_EQ(dialog.PickItemReceiver("拿取", "谁来拿？", "珠宝", nullptr, house, crew), mrCancel);
    EXPECT_EQ(dialog.framePickGroup->SelectedObject, member);
}

} // namespace
