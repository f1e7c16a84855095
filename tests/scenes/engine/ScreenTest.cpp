/*
 * Checks the rules behind the action screen's choice lines, OK button, icon hints and crew moves
 * without a real window. Each test writes fields of the action state, calls one rule function and
 * reads the result back from that state, from a returned text or glyph, or from what the recording
 * view logged. State set early in a test carries over to its later checks, so the order of the
 * statements matters.
 */
#include <gtest/gtest.h>

#include "scenes/engine/Screen.h"
#include "scenes/engine/TurnDriver.h"
#include "support/RecordingActionView.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Sounds.h"

namespace {

class ScreenRulesTest : public WorldTest {
protected:
    RecordingScreen screen;
    // Both references bind to members of screen, so screen has to stay declared before them:
    // members are initialised in declaration order.
    GActionState& s = screen.State;
    RecordingActionView& view = screen.View;
};

TEST_F(ScreenRulesTest, ChoiceLinesFollowTheTurnAction) {
    s.ActionCode = ActStealParked;
    SetChoice(s, 1, 1001, "接近目标车辆");
    SetChoice(s, 2, 0, "不显示");
    SetChoice(s, 3, 1003, "撬门");
    SetChoice(s, 4, 1004, "no such line");
    s.TurnAction = TurnTarget;
    s.StepCode = 1003;
    UpdateChoices(s);
    EXPECT_TRUE(s.Choices[0].Shown);
    EXPECT_FALSE(s.Choices[1].Shown) << "a line without a step is not shown";
    EXPECT_TRUE(s.Choices[2].Shown && s.Choices[2].Chosen);
    EXPECT_FALSE(s.Choices[0].Chosen);
    EXPECT_EQ(s.Choices[2].ShownText, "撬门");
    EXPECT_GE(view.Repaints, 1);

    // Any other turn action shows its hint on line 1 alone; leaving a car not yet taken says so.
    GCar target;
    s.TargetCar = &target;
    s.TurnAction = TurnLeave;
    UpdateChoices(s);
    GTurnActionInfo leave;
    GetTurnActionInfo(TurnLeave, leave);
    EXPECT_EQ(s.Choices[0].ShownText, leave.Hint + " (终止对目标车辆的行动)");
    EXPECT_FALSE(s.Choices[1].Shown || s.Choices[2].Shown);
    EXPECT_TRUE(s.Choices[0].Chosen) << "line 1 becomes chosen when nothing else is";
    target.GangOwned = 1;
    UpdateChoices(s);
    EXPECT_EQ(s.Choices[0].ShownText, leave.Hint) << "the car is taken";
    // Back to not taken, so that only the race can account for the missing suffix below.
    target.GangOwned = 0;
    s.ActionCode = ActRace;
    UpdateChoices(s);
    EXPECT_EQ(s.Choices[0].ShownText, leave.Hint) << "a race's car is no target";
    // The state belongs to the fixture and outlives this local car, so the pointer must not be
    // left behind.
    s.TargetCar = nullptr;
}

TEST_F(ScreenRulesTest, SelectingALineTakesItsStepOnlyWhenActingOnTheTarget) {
    SetChoice(s, 1, 1001, "a");
    SetChoice(s, 2, 1002, "b");
    s.TurnAction = TurnWait;
    s.StepCode = 1001;
    SelectChoice(s, 2);
    EXPECT_EQ(s.StepCode, 1001u);
    s.TurnAction = TurnTarget;
    SelectChoice(s, 2);
    EXPECT_EQ(s.StepCode, 1002u);
    // Both calls made the sound, including the one under TurnWait that left the step at 1001.
    EXPECT_EQ(view.Sounds, (std::vector<int32_t>{SndSelect, SndSelect}));
    SelectChoice(s, 0);
    EXPECT_EQ(view.Sounds.size(), 2u) << "no such line";
}

TEST_F(ScreenRulesTest, OkButtonStates) {
    EXPECT_EQ(OkButtonGlyph(s), OkNextTurn);
    EXPECT_EQ(OkButtonHint(s), "下一回合 [或按空格键]");
    s.Finished = 1;
    EXPECT_EQ(OkButtonGlyph(s), OkClose);
    // Finished is still 1 here, which shows that Busy wins over it.
    s.Busy = 1;
    EXPECT_EQ(OkButtonGlyph(s), OkHidden);
    EXPECT_EQ(OkButtonHint(s), "");
}

TEST_F(ScreenRulesTest, IconHintNamesTheHotKey) {
    GTurnActionInfo info;
    GetTurnActionInfo(TurnAttack, info);
    const AnsiString hint = TurnIconHint(TurnAttack);
    // Searching back from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(hint.rfind(info.Hint + " [", 0), 0u);
    EXPECT_EQ(hint.back(), ']');
    // The key stands just before the closing bracket. The inner cast matters because toupper is
    // undefined for negative char values.
    EXPECT_EQ(hint[hint.size() - 2], static_cast<char>(std::toupper(static_cast<unsigned char>(info.HotKey))));
}

TEST_F(ScreenRulesTest, DraggingACarCostsTheCrewItsTurn) {
    GGroup* crew = MakeGroup(GroupCrew);
    s.CrewGroup = crew;
    GroupMoved(s, crew, nullptr);
    EXPECT_EQ(s.CrewMoved, 1);
    EXPECT_EQ(view.Pumps, 2) << "the move pumps once, and the enemies' turn once at its start";
}

} // namespace
