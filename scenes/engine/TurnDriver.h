// The turn driver of the action screen: setting the scene, one turn of the crew and the opposing groups, the
// end test; the scene's spawners and the questions the turn asks of it; the turn actions on offer and the
// opposing groups' decisions. Plain code on the action's state; what it shows goes through the state's view.
#pragma once

#include <cstdint>

#include "scenes/engine/ActionState.h"

// ---- The turn ----
// Sets the scene for ActionCode just before the screen shows.
void StartAction(GActionState& s);
// Writes the scene's working copies back to the world after the screen closed.
void FinishAction(GActionState& s);
// Who plays in a turn: the crew with its chosen turn action, the opposing groups, and whether the turn is the
// answer to the crew's moving a car between its panels.
struct GTurnPlay {
    bool CrewActs = false;
    bool EnemiesAct = false;
    bool AfterMove = false;
};
// A car moved between the crew's panels costs the crew's turn, and the opposing groups answer at once.
inline constexpr GTurnPlay AnswerToCarMove{.EnemiesAct = true, .AfterMove = true};

// One turn: the crew first, then each opposing group. A turn asked for while one runs is dropped.
void PlayTurn(GActionState& s, GTurnPlay play);
void CheckFinished(GActionState& s);
// Awards the action's leadership and Respect points once.
void AwardOutcome(GActionState& s, int32_t points);

// ---- Scene set-up and spawners ----
// The first enemy panel (0 to 4) whose group holds no object, or -1.
int32_t FindFreeEnemySlot(const GActionState& s);
// Enemy panels whose group holds a lawman / civilian / racer / gangster; with all false, only panels whose
// group has able members count.
int32_t CountLawGroups(const GActionState& s, bool all);
int32_t CountCivilianGroups(const GActionState& s, bool all);
int32_t CountRacerGroups(const GActionState& s, bool all);
int32_t CountGangGroups(const GActionState& s, bool all);
int32_t CountHostileGroupsInRange(const GActionState& s);
int32_t FindFarthestEnemyGroup(const GActionState& s, int32_t& count);
int32_t PickNearestEnemyGroup(const GActionState& s, int32_t& distance);
bool IsTargetTaken(const GActionState& s);
// A crew member has been caught.
bool AnyCrewOut(const GActionState& s);
// Every crew member is caught or dead; true for a crew without persons.
bool AllCrewOut(const GActionState& s);
GPerson* ChooseCrewForStep(GActionState& s, GGroup* group, uint32_t stepCode);
void RaiseAlarm(GActionState& s, int32_t amount);
void AcquireTargetCar(GActionState& s);
void SpawnGuards(GActionState& s, bool announce);
void SpawnVictim(GActionState& s);
void SpawnDriver(GActionState& s);
void SpawnGang(GActionState& s);
void RemoveEnemyGroup(GActionState& s, int32_t panel);
void RemoveOwnerGroup(GActionState& s);
void ReportSuspect(GActionState& s, GGroup* group, GPerson* person, int32_t evidenceSlot, GCar* car,
                   int32_t featureSlot, float chance);
// Crime kinds, 1 to CrimeKindCount - 1: what the gang's and each member's crime counters count.
const int32_t CrimeCarStolen = 1;
const int32_t CrimeCarjacked = 2;
const int32_t CrimeCarTowed = 3;
const int32_t CrimeTheftFromCar = 4;
const int32_t CrimeWallet = 5;
const int32_t CrimeBurglary = 6;
const int32_t CrimeShopRobbery = 7;
const int32_t CrimeBankRobbery = 8;
const int32_t CrimeWoundLawman = 9; // a first wound, by the victim's side
const int32_t CrimeWoundCivilian = 10;
const int32_t CrimeWoundGangster = 11;
void CountCrime(GActionState& s, GGroup* group, int32_t crimeKind);
// The three choice lines get step code 0 and an empty label.
void ClearChoices(GActionState& s);
// Line 1 to 3; an empty label marks a step that runs at once. Other line numbers do nothing.
void SetChoice(GActionState& s, int32_t line, uint32_t stepCode, const AnsiString& label);

// ---- Turn choices and enemy decisions ----
void UpdateTurnActions(GActionState& s, bool rereadTools);
int32_t ChooseEnemyAction(GActionState& s, int32_t panel);
