#include <gtest/gtest.h>

#include <sys/stat.h>

#include "foundation/Msgbox.h"
#include "foundation/Richlabel.h"
#include "panels/Group.h"
#include "panels/Objectinfo.h"
#include "rules/Utilities.h"
#include "scenes/Hijack.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/TurnDriver.h"
#include "support/Driver.h"
#include "support/WorldFixture.h"
#include "world/Game.h"

namespace {

class HijackTest : public WorldTest {
protected:
    TDriver driver;
    TfrmHijack* form = nullptr;
    GGroup* crew = nullptr;
    GPerson* hero = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        AppFolder = GetExeFolder();
        QuitRequested = NoAutosave = false;
        CurrentCity = 1;
        Cities[0] = GCityInfo{};
        Cities[0].PoliceReadiness = 35;
        crew = MakeGroup(GroupCrew);
        crew->Name = "作案团伙";
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        hero->Name = "主角";
        crew->Update();
        form = new TfrmHijack(nullptr);
        form->State.ActionCode = ActStealParked;
        form->State.CrewGroup = crew;
        form->UpdateGroups(true, false);
    }
    void TearDown() override {
        delete form;
        QuitRequested = NoAutosave = false;
        WorldTest::TearDown();
    }
    void Offer(std::initializer_list<int32_t> actions) {
        for (GTurnActionFlags& f : form->State.TurnActionTable) f.Available = 0;
        for (int32_t a : actions) form->State.TurnActionTable[a].Available = 1;
        RefreshScreen(form->State);
    }
    static char HotKey(int32_t turnAction) {
        GTurnActionInfo info;
        GetTurnActionInfo(turnAction, info);
        return info.HotKey;
    }
};

TEST_F(HijackTest, IconsAndChoiceLinesAnswerWithinTheirAreas) {
    form->Show();
    Offer({TurnWait, TurnTarget, TurnLoot, TurnLeave, TurnAttack});
    struct Case {
        const char* name;
        int x, y;
        int32_t turnAction; // after the click, from TurnWait
    };
    const Case icons[] = {
        {"the fifth icon starts at x 364", 364, 409, TurnAttack},
        {"the fourth icon's right edge is inside", 363, 444, TurnLeave},
        {"the first icon's corner", 216, 409, TurnWait},
        {"the bottom edge is outside", 364, 445, TurnWait},
        {"past the row's end", 401, 420, TurnWait},
        {"the second icon", 253, 420, TurnTarget},
    };
    for (const Case& c : icons) {
        form->State.TurnAction = TurnWait;
        driver.Click(form, c.x, c.y);
        EXPECT_EQ(form->State.TurnAction, c.turnAction) << c.name;
    }

    form->State.TurnAction = TurnTarget;
    SetChoice(form->State, 1, 1001, "接近目标车辆");
    SetChoice(form->State, 2, 1002, "用解码器");
    RefreshScreen(form->State);
    ASSERT_TRUE(form->State.Choices[0].Chosen) << "the first shown line is chosen by default";
    driver.Click(form, ChoiceLeft + ChoiceWidth, 472); // the right edge is inside
    EXPECT_TRUE(form->State.Choices[1].Chosen);
    EXPECT_FALSE(form->State.Choices[0].Chosen);
    EXPECT_EQ(form->State.StepCode, 1002u);
    driver.Click(form, ChoiceLeft, 494); // line 3 has no step: not shown, nothing chosen there
    EXPECT_EQ(form->State.StepCode, 1002u);
    EXPECT_FALSE(form->State.Choices[2].Shown);

    // Once the action is finished neither the icons nor the lines answer.
    form->State.Finished = 1;
    driver.Click(form, 216, 409);
    driver.Click(form, ChoiceLeft, 450);
    EXPECT_EQ(form->State.TurnAction, TurnTarget);
    EXPECT_EQ(form->State.StepCode, 1002u);
}

TEST_F(HijackTest, AHotKeyOfAnUnofferedActionIsSwallowed) {
    Offer({TurnWait, TurnLeave});
    form->State.TurnAction = TurnWait;
    char key = HotKey(TurnAttack);
    form->FormKeyPress(form, key);
    EXPECT_EQ(key, 0) << "swallowed";
    EXPECT_EQ(form->State.TurnAction, TurnWait);
    key = static_cast<char>(std::toupper(static_cast<unsigned char>(HotKey(TurnLeave))));
    form->FormKeyPress(form, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(form->State.TurnAction, TurnLeave) << "upper case picks it too";
    key = '#';
    form->FormKeyPress(form, key);
    EXPECT_EQ(key, '#') << "a key of no turn action passes on";
}

TEST_F(HijackTest, SpaceDoesNothingWhileATurnRuns) {
    form->State.Finished = 1;
    form->State.Busy = 1;
    char key = ' ';
    form->FormKeyPress(form, key);
    EXPECT_EQ(form->ModalResult, mrNone);
    EXPECT_EQ(OkButtonGlyph(form->State), OkHidden);
    form->State.Busy = 0;
    EXPECT_EQ(OkButtonHint(form->State), "单击关闭当前窗口[或按空格键]");
    form->FormKeyPress(form, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(form->ModalResult, mrOk) << "the OK button closes a finished action";
}

TEST_F(HijackTest, EscAsksBeforeTheEndAndClosesAtOnceAfterIt) {
    int boxes = 0;
    int escapes = 0;
    driver.OnModal = [&](TForm* modal) {
        if (modal == form) {
            if (escapes == 2) return;
            ++escapes;
            driver.Key(VK_ESCAPE);
            return;
        }
        ASSERT_NE(frmMsgBox, nullptr);
        EXPECT_EQ(frmMsgBox->Text(), "如果现在离开，当前的进度无法保存。是否确定退出游戏？");
        ++boxes;
        driver.Click(boxes == 1 ? frmMsgBox->btnNo : frmMsgBox->btnYes);
    };
    form->ShowModal();
    EXPECT_EQ(escapes, 2) << "No kept the screen open";
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(QuitRequested);
    EXPECT_TRUE(NoAutosave);

    QuitRequested = NoAutosave = false;
    boxes = 0, escapes = 1;
    form->State.Finished = 1;
    form->ShowModal();
    EXPECT_EQ(boxes, 0) << "a finished action closes without asking";
    EXPECT_FALSE(QuitRequested);
}

TEST_F(HijackTest, LeaderRefusedDriverNarrated) {
    GPerson* member = MakePerson(crew, 2);
    member->Name = "司机甲";
    crew->Update();
    int boxes = 0;
    driver.OnModal = [&](TForm*) {
        ++boxes;
        EXPECT_EQ(frmMsgBox->Text(), "在紧要关头怎能临阵换帅！还是等到行动结束后再考虑新的人选吧。");
        driver.Click(frmMsgBox->btnOk);
    };
    form->RefuseLeaderChange(form);
    EXPECT_EQ(boxes, 1);
    SetDriver(form->State, member);
    EXPECT_EQ(crew->ChosenDriverId, 2u);
    ASSERT_GE(form->rlActions->LineCount(), 1);
    EXPECT_STREQ(form->rlActions->LineText(form->rlActions->LineCount() - 1), "司机甲已成为团队中的现任司机。");
}

TEST_F(HijackTest, ARaceHidesTheTargetAndParkingPanels) {
    GCar* own = MakeCar(crew, 3);
    (void)own;
    crew->Update();
    form->State.ActionCode = ActRace;
    form->UpdateGroups(false, false);
    EXPECT_FALSE(form->fWorkGroup->Visible);
    EXPECT_FALSE(form->fHiddenCarsGroup->Visible);
    EXPECT_TRUE(form->fAlphaGroup->Visible);
    form->State.ActionCode = ActStealParked;
    form->UpdateGroups(false, false);
    EXPECT_TRUE(form->fHiddenCarsGroup->Visible) << "the parking panel shows even when empty";
    EXPECT_FALSE(form->fEnemyGroup1->Visible) << "an empty enemy panel is hidden";
}

// The screen at the start of a parked-car theft, as the scene is first set: for a person to look at.
TEST_F(HijackTest, ShotOfAParkedCarTheftAtItsStart) {
    GPerson* member = MakePerson(crew, 2);
    member->Name = "老三";
    GCar* own = MakeCar(crew, 3, 4);
    own->Name = "自家车";
    crew->Update();
    GGroup* street = MakeGroup(GroupCarPark);
    GCar* target = MakeCar(street, 4, 4, 0, false);
    target->Name = "目标车";
    GActionState& s = form->State;
    s.Caption = "偷车中(目标: 目标车)…";
    s.CrewCar = own;
    s.TargetCar = target;
    MoveToGroup(s.TargetGroup, street, target);
    s.AlarmLevel = 35;
    AddNarrative(s, "[你的人来到了作案现场]\n", NarrGrey);
    SetChoice(s, 1, 1001, "接近目标车辆");
    s.TurnAction = TurnTarget;
    s.StepCode = 1001;
    Offer({TurnWait, TurnTarget, TurnLeave});
    form->UpdateGroups(true, false);
    // The player has picked the target car: its details show on the left, with the buttons of a running action.
    ActionScreenOpen = true;
    form->fWorkGroup->SelectedGroup = s.TargetGroup;
    form->fWorkGroup->SelectedObject = target;
    form->GroupSelect(form->fWorkGroup);
    EXPECT_EQ(form->ObjectInfo->Object, target);
    form->Show();
    ::mkdir("../screenshots", 0777);
    TBitmap shot;
    ASSERT_TRUE(driver.Capture(form, shot));
    EXPECT_EQ(shot.Width(), HijackWidth);
    EXPECT_EQ(shot.Height(), HijackHeight);
    EXPECT_TRUE(TDriver::SavePng(shot, "../screenshots/hijack_parked_car_start.png"));
    ActionScreenOpen = false;
}

} // namespace
