/*
 * Drives the action screen as a player would, with clicks, keys and whole turns, and checks both
 * its state and its pixels. The fixture builds a crew in the test world and a form whose State
 * points at it; tests and helpers then change that State and call RefreshScreen or UpdateGroups to
 * bring the screen up to date. Picture tests capture the form and compare colours at fixed places,
 * or compare the loop's painting with a whole one. ActionScreenOpen is a global flag, so the tests
 * that stage a running action put it back to false at their end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/Msgbox.h"
#include "foundation/Richlabel.h"
#include "foundation/Skin.h"
#include "panels/Group.h"
#include "panels/Objectinfo.h"
#include "rules/GameFolders.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/Hijack.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/TurnDriver.h"
#include "support/Driver.h"
#include "support/PaintedRows.h"
#include "support/Pictures.h"
#include "support/SavedTables.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

// The screen with the picture its painting starts from in view.
struct ScreenOverItsSkin : TfrmHijack {
    using TfrmHijack::TfrmHijack;
    using TSkinnedForm::Background;
};

// SetUp gives the tests one city, a crew with its hero and a form set to steal a parked car. Other
// actions are staged by changing form->State and then calling UpdateGroups, which brings the
// panels in line with it.
class HijackTest : public WorldTest {
protected:
    TDriver driver;
    // Owned by the fixture: made in SetUp and deleted in TearDown, unlike crew and hero, which are
    // not deleted here.
    ScreenOverItsSkin* form = nullptr;
    GGroup* crew = nullptr;
    GPerson* hero = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        UseGameFolders(GetExeFolder());
        // A global that leaving the game by Esc sets; a value left over from another test must not
        // count here.
        QuitRequested = false;
        CurrentCity = 1;
        // CurrentCity counts from 1 and the array from 0, so city 1 is Cities[0].
        Cities[0] = GCityInfo{};
        Cities[0].PoliceReadiness = 35;
        crew = MakeGroup(GroupCrew);
        crew->Name = "作案团伙";
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        hero->Name = "主角";
        crew->Update();
        form = new ScreenOverItsSkin(nullptr);
        // Which panels show depends on the action, so State is filled before UpdateGroups runs.
        form->State.ActionCode = ActStealParked;
        form->State.CrewGroup = crew;
        form->UpdateGroups(GroupsDeselected);
    }
    void TearDown() override {
        // The form goes before the world does, since its State still points at the world's groups.
        delete form;
        QuitRequested = false;
        WorldTest::TearDown();
    }
    // The screen shown and painted as the loop paints it: a capture after later changes then holds the loop's
    // paint of those changes against a whole paint.
    void ShowPainted() {
        form->Show();
        Application->Idle();
        // A failed ASSERT leaves only this function and not the test that called it.
        ASSERT_NE(form->Surface(), nullptr);
        ASSERT_FALSE(form->Surface()->Empty());
    }
    void Offer(std::initializer_list<int32_t> actions) {
        // Cleared first, so that the table holds just the actions given, whatever an earlier call
        // offered.
        for (GTurnActionFlags& f : form->State.TurnActionTable) f.Available = 0;
        for (int32_t a : actions) form->State.TurnActionTable[a].Available = 1;
        RefreshScreen(form->State);
    }
    // A bank robbery as it starts, the clerk behind the counter, and the police arriving once the alarm has gone
    // up by 40, the first officer picked, the crew about to act on the target; with the game's own persons and
    // cars, so every side shows its pictures (the test keeps a GSavedTables while they stand in the world's).
    void StageABankRobberyWithThePolice() {
        ASSERT_TRUE(LoadUserData(GetUserDataFileName()));
        // A fixed seed makes the guards and the turns played afterwards come out the same in each
        // run.
        RandSeed(7);
        GPerson* member = MakePerson(crew, 2);
        member->Name = "老三";
        GCar* own = MakeCar(crew, 3, 4);
        own->Name = "自家车";
        hero->PictureStrip = member->PictureStrip = "persons";
        own->PictureStrip = "cars";
        crew->Update();
        GGroup* bank = MakeGroup(GroupBank);
        bank->Name = "银行";
        GMiscPlace* place = AddMiscPlace(bank, MiscBank, 1);
        ASSERT_NE(place, nullptr);
        place->Name = "城市银行";
        GActionState& s = form->State;
        s.ActionCode = ActBankRobbery;
        s.Caption = "抢劫银行中…";
        s.CrewCar = own;
        s.TargetPlace = place;
        // The place goes into the target group, which the target panel shows, so UpdateGroups has
        // to come after it.
        MoveToGroup(s.TargetGroup, bank, place);
        form->UpdateGroups(GroupsDeselected);
        StartAction(s);
        // The city's readiness of 35 and the 40 raised here make the 75 checked further down. The
        // alarm goes up before SpawnGuards, so that the police are among those who come.
        RaiseAlarm(s, 40);
        SpawnGuards(s, true);
        Offer({TurnWait, TurnTarget, TurnLeave, TurnAttack});
        s.TurnAction = TurnTarget;
        RefreshScreen(s);
        // Painted before the officer is picked, so that the pick is a change the loop has to paint
        // by itself.
        ShowPainted();
        EXPECT_EQ(s.AlarmLevel, 75);
        int lawGroups = 0;
        for (int k = 0; k < EnemyPanelCount; ++k) {
            GGroup* g = s.EnemyGroups[k];
            // The clerk's group has no lawmen and is passed over; the count at the end makes sure
            // that just one group has them.
            if (g == nullptr || g->Derived.Lawmen == 0) continue;
            ++lawGroups;
            // The player has picked the first officer: his details show on the left.
            TfGroup* panel = form->Panels[PanelFirstEnemy + k];
            // Enemies holds the persons of more than one group, so the id picks out this group's;
            // once SelectedObject is set, the later officers are passed over.
            for (int32_t i = 0; i < EnemyCount; ++i)
                if (Enemies[i]->GroupId == g->Id && panel->SelectedObject == nullptr) {
                    panel->SelectedGroup = g;
                    panel->SelectedObject = Enemies[i];
                }
            // The details are to show the buttons of a running action, so the flag is set before
            // GroupSelect fills them in.
            ActionScreenOpen = true;
            form->GroupSelect(panel);
        }
        EXPECT_EQ(lawGroups, 1);
    }
    // Asks the game for the key, so the tests hold no key letters of their own that could fall out
    // of step.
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
    // Icons stand 37 pixels apart from x 216, in the order of the offered actions: the fifth
    // starts at 216 + 4 x 37 = 364, and 363 is the last column of the fourth. Rows 409 to 444
    // answer, 445 does not.
    const Case icons[] = {
        {"the fifth icon starts at x 364", 364, 409, TurnAttack},
        {"the fourth icon's right edge is inside", 363, 444, TurnLeave},
        {"the first icon's corner", 216, 409, TurnWait},
        {"the bottom edge is outside", 364, 445, TurnWait},
        {"past the row's end", 401, 420, TurnWait},
        {"the second icon", 253, 420, TurnTarget},
    };
    for (const Case& c : icons) {
        // Put back for each case, so that a click that picks nothing leaves TurnWait to be found.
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
    // The step to be played follows the chosen line at once, with no refresh in between.
    EXPECT_EQ(form->State.StepCode, 1002u);
    driver.Click(form, ChoiceLeft, 494); // line 3 has no step: not shown, nothing chosen there
    EXPECT_EQ(form->State.StepCode, 1002u);
    EXPECT_FALSE(form->State.Choices[2].Shown);

    // Once the action is finished neither the icons nor the lines answer.
    form->State.Finished = 1;
    // On a running action both clicks would change something: the first icon is waiting, and the
    // first line has step 1001.
    driver.Click(form, 216, 409);
    driver.Click(form, ChoiceLeft, 450);
    EXPECT_EQ(form->State.TurnAction, TurnTarget);
    EXPECT_EQ(form->State.StepCode, 1002u);
}

TEST_F(HijackTest, AHotKeyOfAnUnofferedActionIsSwallowed) {
    Offer({TurnWait, TurnLeave});
    form->State.TurnAction = TurnWait;
    // The keys of offered and unoffered actions both come back as 0; only TurnAction tells whether
    // the key picked something.
    char key = HotKey(TurnAttack);
    form->FormKeyPress(form, key);
    EXPECT_EQ(key, 0) << "swallowed";
    EXPECT_EQ(form->State.TurnAction, TurnWait);
    // The inner cast matters because toupper is undefined for a negative char.
    key = static_cast<char>(std::toupper(static_cast<unsigned char>(HotKey(TurnLeave))));
    form->FormKeyPress(form, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(form->State.TurnAction, TurnLeave) << "upper case picks it too";
    key = '#';
    form->FormKeyPress(form, key);
    EXPECT_EQ(key, '#') << "a key of no turn action passes on";
}

TEST_F(HijackTest, SpaceDoesNothingWhileATurnRuns) {
    // Finished alone would let the space key close the screen; Busy has to win over it.
    form->State.Finished = 1;
    form->State.Busy = 1;
    char key = ' ';
    form->FormKeyPress(form, key);
    EXPECT_EQ(form->ModalResult, mrNone);
    EXPECT_EQ(OkButtonGlyph(form->State), OkHidden);
    form->State.Busy = 0;
    EXPECT_EQ(OkButtonHint(form->State), "单击关闭当前窗口[或按空格键]");
    // The variable is used again without being set, which works only if the busy screen left the
    // space in it.
    form->FormKeyPress(form, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(form->ModalResult, mrOk) << "the OK button closes a finished action";
}

TEST_F(HijackTest, EscAsksBeforeTheEndAndClosesAtOnceAfterIt) {
    int boxes = 0;
    int escapes = 0;
    // Runs for each modal window: on the form it presses Esc, in the message box it answers. The
    // first answer is No, so the form's loop comes round again for a second Esc; the second answer
    // is Yes, which ends it. The stop at two keeps a further Esc from being pressed.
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

    QuitRequested = false;
    // Starting escapes at 1 leaves a single Esc for this run.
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
    // The box is modal, so it has to be answered from inside the callback, before
    // RefuseLeaderChange returns.
    driver.OnModal = [&](TForm*) {
        ++boxes;
        EXPECT_EQ(frmMsgBox->Text(), "在紧要关头怎能临阵换帅！还是等到行动结束后再考虑新的人选吧。");
        driver.Click(frmMsgBox->btnOk);
    };
    form->RefuseLeaderChange(form);
    EXPECT_EQ(boxes, 1);
    SetDriver(form->State, member);
    EXPECT_EQ(crew->ChosenDriverId, 2u);
    // Guards the index used next, which would be -1 for an empty list.
    ASSERT_GE(form->rlActions->LineCount(), 1);
    EXPECT_STREQ(form->rlActions->LineText(form->rlActions->LineCount() - 1), "司机甲已成为团队中的现任司机。");
}

TEST_F(HijackTest, ARaceHidesTheTargetAndParkingPanels) {
    GCar* own = MakeCar(crew, 3);
    (void)own;
    crew->Update();
    form->State.ActionCode = ActRace;
    form->UpdateGroups(GroupsKeepSelections);
    EXPECT_FALSE(form->fWorkGroup->Visible);
    EXPECT_FALSE(form->fHiddenCarsGroup->Visible);
    EXPECT_TRUE(form->fAlphaGroup->Visible);
    // Going back to a theft must bring the parking panel back, so what the race hid does not stay
    // hidden.
    form->State.ActionCode = ActStealParked;
    form->UpdateGroups(GroupsKeepSelections);
    EXPECT_TRUE(form->fHiddenCarsGroup->Visible) << "the parking panel shows even when empty";
    EXPECT_FALSE(form->fEnemyGroup1->Visible) << "an empty enemy panel is hidden";
}

// The screen at the start of a parked-car theft, as the scene is first set: for a person to look at.
TEST_F(HijackTest, ShotOfAParkedCarTheftAtItsStart) {
    // Painted while the scene is still bare; what is added from here on reaches the picture
    // through the loop's own paints.
    ShowPainted();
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
    // Offer refreshes the screen and UpdateGroups the panels, so both come after the changes they
    // are to show.
    Offer({TurnWait, TurnTarget, TurnLeave});
    form->UpdateGroups(GroupsDeselected);
    // The player has picked the target car: its details show on the left, with the buttons of a running action.
    ActionScreenOpen = true;
    // GroupSelect takes the selection from the panel it is given, so group and object are set on
    // the panel first.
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
    ExpectPictureOf(shot, form, "the parked car's theft");
    EXPECT_TRUE(TDriver::SavePng(shot, "../screenshots/hijack_parked_car_start.png"));
    ActionScreenOpen = false;
}

// A gauge's bar row as runs of one colour, left to right, over its width.
using GaugeRuns = std::vector<std::pair<TColor, int>>;
// A pixel of the same colour as the one before lengthens the last run, and another colour opens a
// new one. The lengths therefore add up to width, and neighbouring runs differ in colour.
GaugeRuns RunsAt(const TBitmap& shot, int x, int y, int width) {
    GaugeRuns runs;
    for (int c = x; c < x + width; ++c) {
        const TColor colour = shot.Canvas()->Pixels(c, y);
        if (!runs.empty() && runs.back().first == colour)
            ++runs.back().second;
        else
            runs.push_back({colour, 1});
    }
    return runs;
}

const TColor DistancePen = RGB(146, 99, 61);
const TColor AlarmPen = RGB(52, 52, 52);
const TColor GaugeRest = RGB(218, 185, 132);
const TColor Readiness = RGB(214, 0, 0);
const TColor AlarmAbove = RGB(245, 104, 18);

// Each side's bar shows how far away it is: a group ahead in white, one behind in black, 106 pixels for 100 and
// nothing within 10; the crew's own panel has none. The alarm gauge shows the city's readiness in red and the
// alarm raised above it in orange, read off the screen's pixels.
TEST_F(HijackTest, GaugesShowEachSidesDistanceAndTheAlarmAboveReadiness) {
    GActionState& s = form->State;
    // Panel by panel: ahead, behind, on the limit where no bar is drawn yet, and the full
    // distance.
    const int enemies[] = {60, -40, 10, 100};
    for (int k = 0; k < 4; ++k) {
        GPerson* officer = MakePerson(s.EnemyGroups[k], static_cast<uint32_t>(10 + k), 5);
        officer->Name = "警官";
        s.EnemyGroups[k]->SceneDistance = enemies[k];
        s.EnemyGroups[k]->Update();
    }
    GGroup* bank = MakeGroup(GroupBank);
    GMiscPlace* place = AddMiscPlace(bank, MiscBank, 1);
    ASSERT_NE(place, nullptr);
    MoveToGroup(s.TargetGroup, bank, place);
    s.TargetGroup->SceneDistance = 25;
    s.TargetGroup->Update();
    s.ActionCode = ActBankRobbery;
    form->UpdateGroups(GroupsDeselected);
    ShowPainted();

    struct DistanceCase {
        const char* name;
        TfGroup* panel;
        GaugeRuns runs; // along the bar's middle row; empty: no bar at all
    };
    // A bar is 106 pixels wide with its edge lines. 60 takes 63.6, cut to 63: an edge, 61 white,
    // an edge; then 42 of the rest and the closing edge make 106. For 40 it is 42, for 25 it is
    // 26, and 100 leaves no rest.
    const DistanceCase distances[] = {
        {"60 ahead: 63 pixels of white",
         form->fEnemyGroup1,
         {{DistancePen, 1}, {clWhite, 61}, {DistancePen, 1}, {GaugeRest, 42}, {DistancePen, 1}}},
        {"40 behind: 42 pixels of black",
         form->fEnemyGroup2,
         {{DistancePen, 1}, {clBlack, 40}, {DistancePen, 1}, {GaugeRest, 63}, {DistancePen, 1}}},
        {"10 ahead: no bar", form->fEnemyGroup3, {}},
        {"100 ahead: the whole width", form->fEnemyGroup4, {{DistancePen, 1}, {clWhite, 104}, {DistancePen, 1}}},
        {"the target at 25",
         form->fWorkGroup,
         {{DistancePen, 1}, {clWhite, 24}, {DistancePen, 1}, {GaugeRest, 79}, {DistancePen, 1}}},
        {"the crew's own panel has none", form->fAlphaGroup, {}},
    };
    struct AlarmCase {
        const char* name;
        int32_t readiness, alarm;
        GaugeRuns runs;
    };
    // The gauge is 150 pixels wide. 35 takes 52.5, cut to 52: an edge, 50 red, an edge. 75 takes
    // 112, of which 52 are used, so 59 orange and an edge follow, then 37 of the rest and the last
    // edge. In the last case the red part takes 30 and the orange 120.
    const AlarmCase alarms[] = {
        {"75 of which 35 readiness",
         35,
         75,
         {{AlarmPen, 1},
          {Readiness, 50},
          {AlarmPen, 1},
          {AlarmAbove, 59},
          {AlarmPen, 1},
          {GaugeRest, 37},
          {AlarmPen, 1}}},
        {"the alarm at readiness: no orange",
         35,
         35,
         {{AlarmPen, 1}, {Readiness, 50}, {AlarmPen, 1}, {GaugeRest, 97}, {AlarmPen, 1}}},
        {"a full alarm over 20",
         20,
         100,
         {{AlarmPen, 1}, {Readiness, 28}, {AlarmPen, 1}, {AlarmAbove, 119}, {AlarmPen, 1}}},
    };
    for (const AlarmCase& a : alarms) {
        // Readiness and alarm are both set before the refresh, so the gauge does not mix one case
        // with the one before.
        Cities[0].PoliceReadiness = a.readiness;
        s.AlarmLevel = a.alarm;
        RefreshScreen(s);
        TBitmap shot;
        ASSERT_TRUE(driver.Capture(form, shot));
        EXPECT_EQ(RunsAt(shot, 6, 494 + 13, 150), a.runs) << a.name;
        // The distance bars are read again for each alarm, which must leave them as they were.
        for (const DistanceCase& d : distances) {
            ASSERT_TRUE(d.panel->Visible) << d.name;
            // The bar's upper edge lies on the row just under the panel, so two rows further down
            // is inside the bar.
            const int row = d.panel->Top + d.panel->Height + 2;
            const GaugeRuns runs = RunsAt(shot, d.panel->Left, row, GroupPanelWidth);
            if (!d.runs.empty()) {
                EXPECT_EQ(runs, d.runs) << d.name;
                continue;
            }
            // Without a bar the row shows whatever lies there, so only the colour of a gauge's
            // unfilled part is ruled out.
            for (const auto& [colour, n] : runs) EXPECT_NE(colour, GaugeRest) << d.name;
        }
    }
}

// The bank robbery with the police on the scene: for a person to look at.
TEST_F(HijackTest, ShotOfABankRobberyWithThePoliceOnTheScene) {
    // Declared before the staging loads other tables, so that it holds what they were.
    GSavedTables saved;
    StageABankRobberyWithThePolice();
    ::mkdir("../screenshots", 0777);
    TBitmap shot;
    ASSERT_TRUE(driver.Capture(form, shot));
    ExpectPictureOf(shot, form, "the bank robbery with the police");
    EXPECT_TRUE(TDriver::SavePng(shot, "../screenshots/hijack_bank_robbery_police.png"));
    ActionScreenOpen = false;
}

// What the screen paints where, read off the bank robbery's capture: the narrative's two frames, the frames of
// the items, the OK button and each shown panel (none round a hidden one), the two rules, the texts in white,
// each side's distance bar, the framed icons with all but the chosen one darkened and the frame of their row,
// the choice line's check box in its frame, and the alarm gauge.
TEST_F(HijackTest, PaintsFramesRulesIconsAndGaugesWhereTheScreenGivesThem) {
    GSavedTables saved;
    StageABankRobberyWithThePolice();
    // A failed ASSERT in the helper ends only the helper, so the test has to stop here by itself,
    // or it would go on with a half-built scene.
    ASSERT_FALSE(HasFatalFailure());
    GActionState& s = form->State;
    // The clerk's side close by, the police 60 ahead and the bank 25.
    GGroup* clerks = s.EnemyGroups[0];
    GGroup* police = s.EnemyGroups[1];
    ASSERT_NE(clerks, nullptr);
    ASSERT_NE(police, nullptr);
    ASSERT_NE(police->Derived.Lawmen, 0) << "the police in the second enemy panel";
    // The distances are set after the staging, and RefreshScreen then brings them to the bars: 0
    // gives none, 60 gives 61 white pixels from x 538, and 25 gives 24 from x 648.
    clerks->SceneDistance = 0;
    police->SceneDistance = 60;
    s.TargetGroup->SceneDistance = 25;
    s.HintText = "等待下一回合";
    RefreshScreen(s);
    ASSERT_TRUE(form->fEnemyGroup2->Visible);
    ASSERT_FALSE(form->fEnemyGroup3->Visible);
    ASSERT_TRUE(s.Choices[0].Shown && s.Choices[0].Chosen);
    ASSERT_FALSE(s.Choices[1].Shown);
    TBitmap shot;
    ASSERT_TRUE(driver.Capture(form, shot));
    TBitmap activities, checkbox;
    LoadImage(&activities, "activities");
    LoadImage(&checkbox, "checkbox");
    ASSERT_FALSE(activities.Empty());
    ASSERT_FALSE(checkbox.Empty());
    // Reads the middle of an icon from the strip, which is ordered by turn action, while the row
    // on the screen is ordered by what is offered. The chosen second icon starts at 216 + 37 =
    // 253, so its middle is at 253 + 18 = 271, in row 409 + 18 = 427; the attack icon stands
    // fourth, with its middle at 345.
    auto icon = [&](int32_t turnAction) { return activities.Canvas()->Pixels(TurnIconSize * turnAction + 18, 18); };

    const TColor Outline = 0x343434;
    const int Darkening = 89;
    // Icon n spans x 216 + 37n to 251 + 37n; its frame lies one pixel outside, shared with the next icon's.
    const PaintedRow rows[] = {
        RunAcross("the narrative's inner frame, top", 206, 134, 437, FrameColour),
        RunDown("the narrative's inner frame, left", 206, 134, 270, FrameColour),
        RunDown("the narrative's inner frame, right", 642, 134, 270, FrameColour),
        RunAcross("the narrative's inner frame, bottom", 206, 403, 437, FrameColour),
        RunAcross("the narrative's outer frame, top", 205, 133, 439, Outline),
        RunDown("the narrative's outer frame, left", 205, 133, 272, Outline),
        RunDown("the narrative's outer frame, right", 643, 133, 272, Outline),
        RunAcross("the narrative's outer frame, bottom", 205, 404, 439, Outline),
        AsBelow("nothing outside the narrative's frames", 204, 300),
        RunAcross("the items' frame, top", 4, 351, 200, Outline),
        RunDown("the items' frame, left", 4, 351, 112, Outline),
        RunDown("the items' frame, right", 203, 351, 112, Outline),
        RunAcross("the items' frame, bottom", 4, 462, 200, Outline),
        AsBelow("nothing outside the items' frame", 3, 400),
        RunAcross("the OK button's edge, top", 646, 475, 108, Outline),
        RunDown("the OK button's edge, left", 646, 475, 40, Outline),
        RunDown("the OK button's edge, right", 753, 475, 40, Outline),
        RunAcross("the OK button's edge, bottom", 646, 514, 108, Outline),
        RunAcross("the rule above the hint, across the screen", 0, 515, 758, Outline),
        RunAcross("the black rule under the caption strip", 0, 21, 758, clBlack),
        SomeIn("the caption, white, from (6, 5)", 6, 5, 80, 14, clWhite),

        SomeIn("the clerks' name, white, from (649, 24)", 649, 24, 60, 13, clWhite),
        RunAcross("the clerks' frame, top", 646, 38, 108, Outline),
        RunDown("the clerks' frame, left", 646, 38, 74, Outline),
        RunDown("the clerks' frame, right", 753, 38, 74, Outline),
        RunAcross("the clerks close by: no bar over the frame's bottom", 646, 111, 108, Outline),
        SomeIn("the police's name, white, from (539, 24)", 539, 24, 60, 13, clWhite),
        RunAcross("the police's frame, top", 536, 38, 108, Outline),
        RunDown("the police's frame, left", 536, 38, 74, Outline),
        RunDown("the police's frame, right", 643, 38, 74, Outline),
        PixelIs("the police's frame, bottom left corner", 536, 111, Outline),
        RunAcross("the police's bar edge over the frame's bottom", 537, 111, 106, FrameColour),
        PixelIs("the police's frame, bottom right corner", 643, 111, Outline),
        RunAcross("the police 60 ahead: 61 pixels of white", 538, 113, 61, clWhite),
        AsBelow("no frame round the hidden third enemy panel, left", 426, 70),
        AsBelow("no frame round the hidden third enemy panel, top", 480, 38),
        SomeIn("the bank's name, white, from (649, 119)", 649, 119, 60, 13, clWhite),
        RunAcross("the target's frame, top", 646, 133, 108, Outline),
        RunDown("the target's frame, left", 646, 133, 74, Outline),
        RunAcross("the target 25 ahead: its bar's edge", 647, 206, 106, FrameColour),
        RunAcross("the target's bar, 24 pixels of white", 648, 208, 24, clWhite),
        SomeIn("the crew's name, white after the target's bar, from (649, 214)", 649, 214, 60, 13, clWhite),
        RunAcross("the crew's frame, top", 646, 228, 108, Outline),
        RunAcross("the crew has no bar: the frame's bottom", 646, 301, 108, Outline),
        RunDown("the hidden cars' frame, right", 753, 323, 74, Outline),
        RunAcross("the hidden cars have no bar: the frame's bottom", 646, 396, 108, Outline),

        SomeIn("the details' title, white, from (7, 24)", 7, 24, 80, 13, clWhite),
        SomeIn("the items' caption, white, from (7, 337)", 7, 337, 80, 13, clWhite),
        SomeIn("the hint, white, from (6, 516)", 6, 516, 80, 14, clWhite),

        RunAcross("the first icon's frame, top", 215, 408, 38, FrameColour),
        RunDown("the first icon's frame, left", 215, 408, 38, FrameColour),
        RunDown("the first and second icons' shared frame", 252, 408, 38, FrameColour),
        RunAcross("the fourth icon's frame, bottom", 326, 445, 38, FrameColour),
        RunDown("the fourth icon's frame, right", 363, 408, 38, FrameColour),
        PixelIs("the waiting icon darkened", 234, 427, BlendedColour(clBlack, icon(TurnWait), Darkening)),
        PixelIs("the chosen icon as it is", 271, 427, icon(TurnTarget)),
        PixelIs("the attack icon darkened", 345, 427, BlendedColour(clBlack, icon(TurnAttack), Darkening)),
        RunAcross("the row's frame, top", 214, 407, 151, Outline),
        RunDown("the row's frame, left", 214, 407, 40, Outline),
        RunDown("the row's frame, right, at 216 + 37 x 4", 364, 407, 40, Outline),
        RunAcross("the row's frame, bottom", 214, 446, 151, Outline),
        AsBelow("nothing right of the row", 365, 427),

        PixelIs("the chosen check box", 224, 459, checkbox.Canvas()->Pixels(9, 9)),
        RunAcross("the check box's frame, top", 214, 449, 20, Outline),
        RunDown("the check box's frame, left", 214, 449, 20, Outline),
        RunDown("the check box's frame, right at x + 18", 233, 449, 20, Outline),
        RunAcross("the check box's frame, bottom at y + 18", 214, 468, 20, Outline),
        AsBelow("the frame ends at x + 18", 234, 459),
        AsBelow("the frame ends at y + 18", 224, 469),
        SomeIn("the choice's text, white, from (239, 451)", 239, 451, 100, 16, clWhite),
        AsBelowIn("no second line", 214, 471, 200, 20),

        SomeIn("the alarm gauge's label, white, from (11, 491)", 11, 491, 70, 13, clWhite),
        RunAcross("the city's readiness 35 in red", 7, 507, 50, Readiness),
        RunAcross("the alarm above it, to 75, in orange", 58, 507, 59, AlarmAbove),
        RunAcross("the rest of the alarm gauge", 118, 507, 37, GaugeRest),
    };
    // The background goes along as the picture that the AsBelow rows are held against.
    ExpectPaintedRows("the bank robbery", shot, rows, form->Background());
    ActionScreenOpen = false;
}

// A turn is painted where the player gets to see it: at the pause after the crew's lines and when it ends, not
// at each pump on the way.
TEST_F(HijackTest, ATurnPaintsTheScreenAtItsPauseAndAtItsEnd) {
    Offer({TurnWait, TurnLeave});
    form->State.TurnAction = TurnWait;
    form->Show();
    // The first paint after Show is done here, so that it is not counted with the turn's.
    Application->Idle();
    const int before = form->PaintSurfaceCount();
    // The whole turn is played inside this click, its pause included, so the count can be read
    // straight after it.
    driver.Click(form->btnOk);
    EXPECT_FALSE(form->State.Busy) << "the turn was played";
    EXPECT_EQ(form->PaintSurfaceCount() - before, 2);
}

// Each paint of the loop, at a turn's pause and at its end, at the pick of another turn action and of a side,
// leaves the picture a whole paint gives, and paints only where it changed: most of them well under the screen.
TEST_F(HijackTest, EachPaintOfTheLoopShowsWhatAWholePaintShowsAndMostPaintLittle) {
    GSavedTables saved;
    StageABankRobberyWithThePolice();
    ASSERT_FALSE(HasFatalFailure());
    GActionState& s = form->State;
    // Lets the loop finish what the staging left to paint, so that it is not taken for the first
    // step's.
    Application->Idle();
    struct Step {
        std::string when;
        double share; // of the screen's area
    };
    std::vector<Step> steps;
    // The backend's count at the last look; a step that paints nothing leaves it equal and fails
    // the check.
    int presents = driver.Backend->Presents;
    const double screen = static_cast<double>(form->Width) * form->Height;
    // The step's own paint is the loop's last one; what the loop paints next on its own (a button that came or
    // went under the pointer) is checked as well.
    auto check = [&](const std::string& when) {
        ASSERT_GT(driver.Backend->Presents, presents) << when << ": painted";
        double area = 0;
        // Overlapping rectangles would count twice, so the share is an upper limit of the area
        // painted.
        for (const TRect& r : driver.Backend->Presented) area += static_cast<double>(r.Width()) * r.Height();
        steps.push_back({when, area / screen});
        for (const char* then : {"", ", then the loop's next round"}) {
            TBitmap loop;
            // PaintSurface paints over the same surface, so the loop's picture has to be copied
            // first.
            loop.Assign(*form->Surface());
            form->PaintSurface();
            TDriver::ExpectSamePixels(loop, *form->Surface(), when + then + ", the loop's paint against a whole one");
            // Read again after the whole paint, which may itself add to the count. If it is still
            // equal after Idle, the loop had nothing left to paint and the second comparison falls
            // away.
            presents = driver.Backend->Presents;
            Application->Idle();
            if (driver.Backend->Presents == presents) break;
        }
    };
    int pauses = 0;
    // Takes over the turn's sleep. The real pause has to run first, because the paint to be
    // checked happens during it.
    form->OnSleep = [&](uint32_t milliseconds) {
        Application->Pause(milliseconds);
        ++pauses;
        check("at the pause of turn " + std::to_string(pauses));
    };
    // Four turns at most; an action that finishes earlier ends the loop, as there is no further
    // turn to play.
    for (int turn = 1; turn <= 4 && !s.Finished; ++turn) {
        int32_t offered[TurnActionCount];
        // The icons stand in the order of this list, so the place of TurnWait in it gives the icon
        // to click, five pixels inside its corner. The list is asked for again each turn, since
        // the offer may have changed.
        const int32_t n = GetAvailableTurnActions(s, offered);
        for (int32_t i = 0; i < n; ++i)
            if (offered[i] == TurnWait) {
                driver.Click(form, TurnIconLeft + TurnIconStep * i + 5, TurnIconTop + 5);
                EXPECT_EQ(s.TurnAction, TurnWait);
                check("after waiting was picked for turn " + std::to_string(turn));
            }
        driver.Click(form->btnOk);
        check("at the end of turn " + std::to_string(turn));
    }
    EXPECT_GE(pauses, 2) << "the crew acted and paused";
    for (TfGroup* panel : {form->fEnemyGroup1, form->fEnemyGroup2, form->fAlphaGroup})
        if (panel->Visible && panel->Group != nullptr) {
            // With the group set and the object null, the side as a whole is picked and not one of
            // its members.
            panel->SelectedGroup = panel->Group;
            panel->SelectedObject = nullptr;
            form->GroupSelect(panel);
            Application->Idle();
            check("after the side of " + panel->Name + " was picked");
        }

    int small = 0;
    std::string shares;
    for (const Step& step : steps) {
        // No step may present the full screen, not even the end of a turn.
        EXPECT_LT(step.share, 1.0) << step.when;
        // The comparison adds 1 or 0, so small becomes the number of steps under half the screen.
        small += step.share < 0.5;
        shares += "\n" + step.when + ": " + std::to_string(step.share);
    }
    // More than three quarters, worked out in whole numbers: of 12 steps, 10 are enough (40 > 36)
    // and 9 are not (36 = 36).
    EXPECT_GT(small * 4, static_cast<int>(steps.size()) * 3) << "most paints cover under half the screen" << shares;
    ActionScreenOpen = false;
}

} // namespace
