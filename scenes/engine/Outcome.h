// Starting an action and applying its outcome: the checks and refusals, the caption, the race's and the
// duel's bet, the run of the action screen in the main window's place, and afterwards the objects moved
// back, the cars gained or lost, the loot, the dead, the arrests, police readiness and the events log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/System.h"
#include "scenes/engine/ActionState.h"

class GGroup;
class GGameObject;
class GPerson;

// What an action asks of the main window. The main window implements it; tests implement one that plays
// the screen's turns from a script.
class GActionHost {
public:
    virtual ~GActionHost() = default;
    // The action screen, built and not yet shown (OpenActionScene done); its state's view is the screen.
    virtual GActionState* CreateActionScreen() = 0;
    // Deletes the screen (CloseActionScene done).
    virtual void DestroyActionScreen(GActionState* screen) = 0;
    // The main window gives its place to the screen: the screen takes its position, the main window hides,
    // hints go to the screen.
    virtual void EnterActionScreen(GActionState* screen) = 0;
    // Shows the screen modally until it closes.
    virtual void ShowActionScreen(GActionState* screen) = 0;
    // Hints go back to the main window.
    virtual void LeaveActionScreen(GActionState* screen) = 0;
    // The main window takes the screen's position and shows again.
    virtual void ShowMainWindow(GActionState* screen) = 0;

    virtual void RaisePoliceReadiness(int32_t city, int32_t n) = 0;
    // The game-over test (not retired, no destination).
    virtual void GameOver() = 0;
    virtual void NextDay(int32_t days) = 0;
    virtual void UpdateStatus() = 0;
};

// The one entry point of every action (codes 6 to 17) of a crew group against a target. An invalid request
// returns silently or with its refusal; after the action the caller runs its quit check. A target the game
// never gives for the code (see GetBrokenTargetRule) is refused, and a checked build reports it first.
void PerformAction(GActionHost& host, int32_t actionCode, GGroup* crew, bool endsDay, GGameObject* target);

// The rule a target breaks for the action code, or null where the game offers it: the object frame's buttons
// (a street car for a theft, a race's car or area, an ATM, house, bank or shop of the street, a gang's place
// for an attack), the day's events (a gang or a lender attacks) and a raid (a police check has no target).
const char* GetBrokenTargetRule(int32_t actionCode, const GGameObject* target);
// Called in a checked build with the rule a request broke. The default prints it and aborts, so that a test or
// a soak that asks for what no player can fails at once and plainly.
using ActionRuleHandler = std::function<void(const std::string& rule)>;
void SetActionRuleHandler(ActionRuleHandler handler);

// The refusal of an action, tested in order; "" when the action may go ahead.
AnsiString GetActionRefusal(int32_t actionCode, const GGroup* crew, const GGroup* garage, const GCar* targetCar);
// The status line of an action screen.
AnsiString GetActionCaption(int32_t actionCode, const GCar* targetCar, const GGameObject* opponent);
// A race's stake by game day: 500, 1000, 1500 or 2000.
int32_t GetRaceBet(int32_t gameDay);

// Money taken is shared out, useless quest loot and bank cards are thrown away; a null object does nothing.
void ProcessLoot(GGameObject* object, bool tomorrow);
// The crew's caught members: released without a record, jailed, or (the hero) arrested and let go.
void ProcessArrests(GActionView& view, GGroup* crew, bool tomorrow);
