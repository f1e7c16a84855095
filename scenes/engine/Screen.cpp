/*
 * Sets up and tears down the scene's groups and turns clicks and keys into changes of the action
 * state. A click is resolved by hit tests into a turn action or a choice line, a key through the
 * hot keys; the state is changed first and RefreshScreen then derives the visible lines from it.
 * TurnAction and StepCode are the shared state that decides what the lines show. CloseActionScene
 * must run before the scene is opened again, because opening overwrites the group pointers.
 */
#include "scenes/engine/Screen.h"

#include <cctype>

#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Crew.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

const char EnemyGroupName[] = "对手集团";
const char KeyEscape = 27;
const char KeySpace = ' ';

// Deletes every car of Cars in the group, then the group itself.
void DeleteGroupWithCars(GGroup* group) {
    if (group == nullptr) return;
    // Running from the end down keeps a deletion that shifts later entries forward from making the
    // loop skip a car.
    for (int32_t i = CarCount - 1; i >= 0; --i) {
        if (Cars[i] != nullptr && Cars[i]->GroupId == group->Id) DeleteCar(i);
    }
    // The group goes last because its Id is needed to find its cars, and the return keeps the
    // pointer from being read after the deletion.
    for (int32_t g = 0; g < GroupCount; ++g) {
        if (Groups[g] != nullptr && Groups[g]->Id == group->Id) {
            DeleteGroup(g);
            return;
        }
    }
}

// Despite the name, the match is by pointer, so the group's own fields are not read.
void DeleteGroupById(GGroup* group) {
    if (group == nullptr) return;
    for (int32_t g = 0; g < GroupCount; ++g) {
        if (Groups[g] == group) {
            DeleteGroup(g);
            return;
        }
    }
}

// Covers only the target and hidden-cars groups; the crew's group is not among them.
bool IsAnyOwnGroup(const GActionState& s, uint32_t groupId) {
    return (s.TargetGroup != nullptr && s.TargetGroup->Id == groupId) ||
           (s.HiddenCarsGroup != nullptr && s.HiddenCarsGroup->Id == groupId);
}

} // namespace

void OpenActionScene(GActionState& s) {
    s.TargetGroup = AddGroup(0, GroupTarget);
    s.HiddenCarsGroup = AddGroup(0, GroupCarStash);
    for (GGroup*& enemy : s.EnemyGroups) {
        // Opposing groups are made with the crew's group type, and the EnemyGroup mark tells them
        // apart.
        enemy = AddGroup(0, GroupCrew);
        if (enemy == nullptr) continue;
        enemy->Name = EnemyGroupName;
        enemy->EnemyGroup = 1;
        enemy->Update();
    }
}

void CloseActionScene(GActionState& s) {
    for (GGroup*& enemy : s.EnemyGroups) {
        DeleteGroupWithCars(enemy);
        enemy = nullptr;
    }
    for (int32_t i = EnemyCount - 1; i >= 0; --i) DeleteEnemy(i);
    EnemyCount = 0;
    // Cleared along with the enemies, so that neither pointer can be left on a person just
    // deleted.
    s.Victim = nullptr;
    s.GangBoss = nullptr;
    // A car still in one of the scene's own groups would name a group that no longer exists: the gang's
    // own car goes with the crew, any other car leaves the world with the scene.
    for (int32_t i = CarCount - 1; i >= 0; --i) {
        GCar* car = Cars[i];
        if (car == nullptr || !IsAnyOwnGroup(s, car->GroupId)) continue;
        // Without a crew group to take it, even a gang-owned car is deleted.
        if (car->GangOwned && s.CrewGroup != nullptr)
            MoveToGroup(s.CrewGroup, FindGroup(car->GroupId), car);
        else
            DeleteCar(i);
    }
    // These two must outlive the car loop, which compares against their Ids and looks the old
    // group up for the move.
    DeleteGroupById(s.TargetGroup);
    DeleteGroupById(s.HiddenCarsGroup);
    s.TargetGroup = nullptr;
    s.HiddenCarsGroup = nullptr;
}

void SelectChoice(GActionState& s, int32_t line) {
    if (line < 1 || line > ChoiceCount) return;
    for (int32_t i = 0; i < ChoiceCount; ++i) s.Choices[i].Chosen = (i == line - 1) ? 1 : 0;
    // The step code has to change before the refresh, since UpdateChoices works out Chosen anew
    // from it. For any other turn action the step stays as it was.
    if (s.TurnAction == TurnTarget) s.StepCode = s.Choices[line - 1].StepCode;
    s.View->PlaySound(SndSelect, 0);
    RefreshScreen(s);
}

// With TurnTarget the lines offer the scene's steps; with any other turn action only the first
// line shows, carrying that action's hint.
void UpdateChoices(GActionState& s) {
    if (s.TurnAction == TurnTarget) {
        for (GNextWorkAction& line : s.Choices) {
            line.Shown = line.StepCode != NoStep ? 1 : 0;
            line.ShownText = line.Shown ? line.Label : AnsiString();
            line.Chosen = (line.Shown && line.StepCode == s.StepCode) ? 1 : 0;
        }
    } else {
        GTurnActionInfo info;
        GetTurnActionInfo(s.TurnAction, info);
        AnsiString text = info.Hint;
        // The added text warns that leaving gives up the target car, so it is left out when the
        // car is already taken or the action is a race.
        if (s.TurnAction == TurnLeave && s.TargetCar != nullptr && s.ActionCode != ActRace && !IsTargetTaken(s))
            text += " (终止对目标车辆的行动)";
        for (int32_t i = 0; i < ChoiceCount; ++i) {
            GNextWorkAction& line = s.Choices[i];
            line.Shown = i == 0 ? 1 : 0;
            line.ShownText = i == 0 ? text : AnsiString();
            line.Chosen = 0;
        }
    }
    bool anyChosen = false;
    for (const GNextWorkAction& line : s.Choices) anyChosen = anyChosen || (line.Shown && line.Chosen);
    // Only the tick falls back to the first line; StepCode is not changed to match. If the first
    // line is hidden, nothing is ticked.
    if (!anyChosen && s.Choices[0].Shown) s.Choices[0].Chosen = 1;
    s.View->Repaint();
}

void RefreshScreen(GActionState& s) {
    s.View->RedrawFrames();
    UpdateChoices(s);
}

void UpdateGroups(GActionState& s, GGroupsUpdate update) { s.View->UpdateGroups(update); }

// The move is recorded and reported before the turn is played, so the answer follows the report.
void GroupMoved(GActionState& s, GGroup* group, GGameObject* object) {
    s.CrewMoved = 1;
    ReportVehicleMove(s, group, object);
    s.View->ProcessMessages();
    PlayTurn(s, AnswerToCarMove);
}

void SetDriver(GActionState& s, GPerson* person) {
    // A null result means no driver was chosen, and then nothing is announced.
    if (ChooseDriver(person) == nullptr) return;
    AddNarrative(s, person->GetName() + "已成为团队中的现任司机。", NarrGrey);
    RefreshScreen(s);
    s.View->PlaySound(SndNextTurn, 0);
}

void RefuseLeaderChange(GActionState& s) {
    s.View->ShowMsgBox("在紧要关头怎能临阵换帅！还是等到行动结束后再考虑新的人选吧。", GameCaption, MB_ICONWARNING);
}

int32_t OkButtonGlyph(const GActionState& s) {
    // Busy outranks Finished: the button stays hidden while a turn is being worked out, even at
    // the end.
    if (s.Busy) return OkHidden;
    return s.Finished ? OkClose : OkNextTurn;
}

AnsiString OkButtonHint(const GActionState& s) {
    switch (OkButtonGlyph(s)) {
    case OkClose: return "单击关闭当前窗口[或按空格键]";
    case OkNextTurn: return "下一回合 [或按空格键]";
    default: return AnsiString();
    }
}

// The list closes the gaps left by unavailable actions: with 0, 2 and 5 available it holds 0, 2, 5
// and the result is 3. Entries past that number are left unset.
int32_t GetAvailableTurnActions(const GActionState& s, int32_t* list) {
    int32_t n = 0;
    for (int32_t a = 0; a < TurnActionCount; ++a) {
        if (s.TurnActionTable[a].Available) list[n++] = a;
    }
    return n;
}

int32_t TurnIconAt(const GActionState& s, int32_t x, int32_t y) {
    if (s.Finished) return -1;
    int32_t list[TurnActionCount];
    const int32_t n = GetAvailableTurnActions(s, list);
    for (int32_t k = 0; k < n; ++k) {
        // The third icon (k = 2) starts at 216 + 37 * 2 = 290. With actions 0, 2 and 5 available,
        // a point at 300, 420 lies in it and gives action 5, not the position 2.
        const int32_t left = TurnIconLeft + TurnIconStep * k;
        if (PointInRect(left, TurnIconTop, left + TurnIconSize, TurnIconTop + TurnIconSize, x, y)) return list[k];
    }
    return -1;
}

// The result counts from 1, as SelectChoice expects, which leaves 0 free for a miss.
int32_t ChoiceLineAt(const GActionState& s, int32_t x, int32_t y) {
    if (s.Finished) return 0;
    for (int32_t i = 0; i < ChoiceCount; ++i) {
        const GNextWorkAction& line = s.Choices[i];
        if (line.Shown && PointInRect(line.X, line.Y, line.X + ChoiceWidth, line.Y + ChoiceHeight, x, y)) return i + 1;
    }
    return 0;
}

AnsiString TurnIconHint(int32_t turnAction) {
    GTurnActionInfo info;
    GetTurnActionInfo(turnAction, info);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    AnsiString key(1, static_cast<char>(std::toupper(static_cast<unsigned char>(info.HotKey))));
    return info.Hint + " [" + key + "]";
}

void ScreenClick(GActionState& s, int32_t x, int32_t y) {
    if (s.Finished) return;
    // Icons are tested before choice lines, and each hit returns, so a click has one effect.
    const int32_t turnAction = TurnIconAt(s, x, y);
    if (turnAction >= 0) {
        s.TurnAction = static_cast<uint8_t>(turnAction);
        s.View->PlaySound(SndNextTurn, 0);
        RefreshScreen(s);
        return;
    }
    const int32_t line = ChoiceLineAt(s, x, y);
    if (line > 0) {
        SelectChoice(s, line);
        return;
    }
    UpdateGroups(s, GroupsAfresh);
    RefreshScreen(s);
}

GScreenKey ScreenKeyPress(GActionState& s, char key) {
    if (key == KeyEscape) return GScreenKey::Close;
    // While the button is hidden, Space goes on to the hot keys like any other key.
    if (key == KeySpace && OkButtonGlyph(s) != OkHidden) {
        btnOkClick(s);
        return GScreenKey::Consumed;
    }
    for (int32_t a = 0; a < TurnActionCount; ++a) {
        GTurnActionInfo info;
        GetTurnActionInfo(a, info);
        const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
        const auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
        const char keys[] = {info.HotKey, info.HotKey2};
        bool match = false;
        for (char k : keys) {
            // A zero entry means the action has no such key, and either case of a letter matches.
            if (k != 0 && (key == lower(k) || key == upper(k))) match = true;
        }
        if (!match) continue;
        if (s.TurnActionTable[a].Available) {
            s.TurnAction = static_cast<uint8_t>(a);
            s.View->PlaySound(SndNextTurn, 0);
            RefreshScreen(s);
        }
        // The search ends at the first action with this key, available or not, so if two shared a
        // key the later one would not be reached.
        return GScreenKey::Consumed;
    }
    return GScreenKey::Passed;
}

// Gives only the answer whether the screen may close. A finished action closes without a question
// and leaves QuitRequested alone.
bool ScreenCloseQuery(GActionState& s) {
    if (s.Finished) return true;
    if (s.View->ShowMsgBox("如果现在离开，当前的进度无法保存。是否确定退出游戏？", GameCaption,
                           MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    QuitRequested = true;
    return true;
}
