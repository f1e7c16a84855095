#include <gtest/gtest.h>
#include <sys/stat.h>

#include "panels/Objectinfo.h"
#include "support/Driver.h"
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
    TfObjectInfo* frame = nullptr;

    void SetUp() override {
        TradeWorld::SetUp();
        form = new TForm(nullptr);
        form->Name = "frmHost";
        form->SetBounds(0, 0, 198, 290);
        frame = new TfObjectInfo(form);
        frame->SetParent(form);
        form->Show();
    }
    void TearDown() override {
        delete form;
        TradeWorld::TearDown();
    }

    // Written under the build tree for a person to look at.
    void Shot(const std::string& name) {
        ::mkdir("../screenshots", 0777);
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
    frame->ShowObject(street, car);
    EXPECT_EQ(frame->GetTitle(), "地区信息");
    frame->ShowItem(car, car->AddItem(ItemPistolBeretta, 1));
    EXPECT_EQ(frame->GetTitle(), "物品介绍");
    EXPECT_EQ(frame->Group, nullptr);
    frame->Clear();
    EXPECT_EQ(frame->GetTitle(), "");
}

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
    EXPECT_EQ(actions, (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(crewSeen, crew);
    EXPECT_EQ(quitChecks, 2);

    // The lender's offer was painted, then a debt was booked elsewhere: the stale button lends nothing.
    GServPlace* lender = MakeServPlace(MakeGroup(GroupLoanShark), ServLender, 3);
    frame->ShowObject(nullptr, lender);
    MakeDebt(lender, 500, 3);
    int32_t cash = Cash;
    frame->Btn1Click(frame->Btn1);
    EXPECT_EQ(Cash, cash);
    EXPECT_EQ(DebtCount, 1);

    // Repaying through the typed amount; the refresh then offers a loan again.
    frame->Refresh();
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
    for (int n = 0; n < InfoButtonCount; ++n)
        if (frame->InfoButtons[n]->Visible) driver.Click(frame->InfoButtons[n]);
    driver.Click(frame->btnMoniker);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front().first, SheetSkill);
    EXPECT_EQ(opened.back().first, SheetPerson);
    for (size_t k = 0; k + 1 < opened.size(); ++k) EXPECT_TRUE(member->CanHaveSkill(opened[k].second));
}

// Pictures of the frame for a person, a car, a house, a lender and an item.
TEST_F(ObjectInfoFrame, Screenshots) {
    RandSeed(7);
    GPerson* member = MakePerson(crew, 3);
    member->Name = "阿飞";
    member->PictureStrip = "persons";
    member->Profession = ProfessionDriver;
    member->Health = 72;
    for (int s = 0; s < SkillCount; ++s) member->Skills[s] = 15 + 12 * s;
    member->Leadership = 35;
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
