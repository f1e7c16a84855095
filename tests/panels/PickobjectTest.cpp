#include <gtest/gtest.h>

#include "panels/Group.h"
#include "panels/Pickobject.h"
#include "support/Driver.h"
#include "support/WorldFixture.h"
#include "world/Items.h"
#include "world/Sounds.h"

namespace {

class PickDialog : public WorldTest {
protected:
    TDriver driver;
    GGroup* crew = nullptr;
    GGroup* store = nullptr;
    GServPlace* shop = nullptr;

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
    void ClickIcon(TfrmPickObject& dialog, int n) {
        const GCell cell = crew->Derived.Cells[n];
        driver.Click(dialog.framePickGroup->Img, cell.X + 16, cell.Y + 16);
    }
};

TEST_F(PickDialog, AFullBagKeepsTheReceiverDialogOpenUntilAnotherMemberIsChosen) {
    GPerson* full = MakePerson(crew, 1);
    full->Name = "阿健";
    for (int i = 0; i < 9; ++i) ASSERT_NE(full->AddItem(ItemJewels1, 1), nullptr);
    GPerson* roomy = MakePerson(crew, 2);
    TfrmPickObject dialog(nullptr);
    int step = 0;
    driver.OnModal = [&](TForm* top) {
        ASSERT_EQ(top, &dialog);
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
            EXPECT_EQ(dialog.ModalResult, mrNone);
            ClickIcon(dialog, 1);
            break;
        default: driver.Click(dialog.btnOk); break;
        }
    };
    EXPECT_EQ(dialog.PickItemReceiver("购买", "谁来拿？", "珠宝", nullptr, shop, crew), mrOk);
    EXPECT_EQ(dialog.framePickGroup->SelectedObject, roomy);
    EXPECT_EQ(dialog.framePickGroup->PickMode, PickCarOrPerson);
    EXPECT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.Sounds.back(), SndConfirm);
}

TEST_F(PickDialog, WithNothingPickableOnlyCancelOrEscCloses) {
    auto* house = new GMiscPlace;
    house->PlaceType = MiscHouse;
    house->GroupId = crew->Id;
    MiscPlaces[MiscPlaceCount++] = house;
    crew->Update();
    TfrmPickObject dialog(nullptr);
    int rounds = 0;
    driver.OnModal = [&](TForm*) {
        if (rounds++ == 0) {
            EXPECT_EQ(dialog.framePickGroup->SelectedObject, nullptr);
            EXPECT_FALSE(dialog.btnOk->Visible);
            driver.Click(dialog.framePickGroup->Img, 20, 20); // the house is greyed out
            EXPECT_FALSE(dialog.btnOk->Visible);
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
    driver.OnModal = [&](TForm*) { ++rounds; };
    EXPECT_EQ(dialog.PickItemReceiver("购买", "", "", nullptr, nullptr, crew), mrCancel);
    EXPECT_EQ(dialog.PickItemReceiver("购买", "", "", nullptr, shop, nullptr), mrCancel);
    EXPECT_EQ(dialog.PickObjectFor("治疗", "", true, "", nullptr, nullptr, nullptr, crew), mrCancel);
    EXPECT_EQ(rounds, 0);
    EXPECT_FALSE(dialog.Visible && dialog.Modal());
}

TEST_F(PickDialog, AGiverThatIsNoServicePlaceHidesItsPicture) {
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
