// The action screen's own rules, apart from its painting: building and freeing the scene's short-lived
// groups, the choice lines, the OK button's state, where the turn-action icons and choice lines lie, what a
// click, a hot key or closing does, and the driver and leader buttons of the details frame.
#pragma once

#include <cstdint>

#include "scenes/engine/ActionState.h"
#include "scenes/engine/ActionView.h"

const int32_t HijackWidth = 758;
const int32_t HijackHeight = 533;
// The icon row: icon n of the available turn actions at (TurnIconLeft + TurnIconStep n, TurnIconTop).
const int32_t TurnIconLeft = 216;
const int32_t TurnIconTop = 409;
const int32_t TurnIconStep = 37;
const int32_t TurnIconSize = 36;
// The choice lines: a check box and a text, each line's click area ChoiceWidth x ChoiceHeight.
const int32_t ChoiceLeft = 215;
const int32_t ChoiceTops[ChoiceCount] = {450, 472, 494};
const int32_t ChoiceWidth = 414;
const int32_t ChoiceHeight = 18;
const int32_t ChoiceTextWidth = 390;

// The OK button's glyphs.
const int32_t OkHidden = 0;
const int32_t OkClose = 1;
const int32_t OkNextTurn = 2;

// The screen's construction: every field cleared, the target and hidden-cars groups and the five enemy
// groups made. A full group list leaves the group null.
void OpenActionScene(GActionState& s);
// The screen's end: the enemy groups with their cars, every enemy, and the two short-lived own groups go.
// The crew group is never deleted.
void CloseActionScene(GActionState& s);

// Line 1 to 3 becomes the only chosen one.
void SelectChoice(GActionState& s, int32_t line);
// The OK button and the shown choice lines, then a repaint.
void UpdateChoices(GActionState& s);
// The frames redrawn from the world, then UpdateChoices.
void RefreshScreen(GActionState& s);
void UpdateGroups(GActionState& s, GGroupsUpdate update);
// A car dragged between the crew's own panels costs the crew's turn; the opposing groups answer at once.
void GroupMoved(GActionState& s, GGroup* group, GGameObject* object);
// The details frame's driver button: the person becomes his group's driver.
void SetDriver(GActionState& s, GPerson* person);
// The details frame's leader button: the leader cannot change during an action.
void RefuseLeaderChange(GActionState& s);

int32_t OkButtonGlyph(const GActionState& s);
AnsiString OkButtonHint(const GActionState& s);

// The available turn actions in turn-action order into list (TurnActionCount entries); gives their number.
int32_t GetAvailableTurnActions(const GActionState& s, int32_t* list);
// The turn action whose icon holds the point, or -1; none while the action is finished.
int32_t TurnIconAt(const GActionState& s, int32_t x, int32_t y);
// The shown choice line (1 to 3) whose area holds the point, or 0; none while the action is finished.
int32_t ChoiceLineAt(const GActionState& s, int32_t x, int32_t y);
// The hint over an icon: the turn action's hint and its hot key.
AnsiString TurnIconHint(int32_t turnAction);

// A click below the caption strip: an icon picks its turn action, a choice line is chosen, anything else
// drops the selections.
void ScreenClick(GActionState& s, int32_t x, int32_t y);

enum class GScreenKey { Passed, Consumed, Close };
// Esc closes; Space plays the OK button while it shows; a turn action's hot key picks it when it is
// available and is swallowed either way; other keys pass on.
GScreenKey ScreenKeyPress(GActionState& s, char key);

// Closing before the action is finished asks first; Yes ends the game after the action.
bool ScreenCloseQuery(GActionState& s);
