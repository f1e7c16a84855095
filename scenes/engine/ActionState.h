// The state of one action played out on the action screen: the sides, the target, the crime step on offer,
// the fourteen turn actions, the alarm, the race and the flags of the scene. Every operation of the action
// engine reads and writes these fields by name; the screen owns one and shows it through its view.
#pragma once

#include <cstdint>

#include "platform/core/System.h"
#include "scenes/engine/StepCodes.h"
#include "world/Records.h"

class GActionView;
class GBagItem;
class GCar;
class GGameObject;
class GGroup;
class GMiscPlace;
class GPerson;

// Turn actions, as the icon row offers them (hints and hot keys: GetTurnActionInfo).
const int32_t TurnWait = 0;
const int32_t TurnTarget = 1; // act on the target: run the chosen crime step
const int32_t TurnLoot = 2;
const int32_t TurnFitTracker = 3;
const int32_t TurnFitJammer = 4;
const int32_t TurnSpyCamera = 5;
const int32_t TurnPhoto = 6;
const int32_t TurnCashOut = 7;
const int32_t TurnPoliceDatabase = 8;
const int32_t TurnRace = 9;
const int32_t TurnLeave = 10;
const int32_t TurnApproach = 11;
const int32_t TurnAttack = 12;
const int32_t TurnSurrender = 13;
const int32_t TurnActionCount = 14;

// Narrative colours: a line good for the crew is green, bad maroon, skill practice navy, scene notes grey.
const uint32_t NarrBlack = 0;
const uint32_t NarrMaroon = 128;
const uint32_t NarrGreen = 32768;
const uint32_t NarrNavy = 8388608;
const uint32_t NarrGrey = 8421504;

const int ChoiceCount = 3;
const int EnemyPanelCount = 5;
// The eight panels in this order: the three own panels, then the five enemy panels.
const int PanelCount = 8;
const int PanelTarget = 0;
const int PanelCrew = 1;
const int PanelHiddenCars = 2;
const int PanelFirstEnemy = 3;

const int MaxStepTools = 16;

// The alarm on the scene, up to FullAlarm. It starts at the city's police readiness, and each turn adds its
// increment: TurnAlarm, or the step's own when a step succeeds (more for a loud one); LostTurnAlarm when the
// crew loses its turn to a bad leader, nothing when a good one wins it an extra turn; a witness of a stealthy
// step or a victim noticing his pocket picked adds WitnessAlarm more. At FullAlarm the police come, and every
// turn after, another group of them with ReinforcementChance.
const int32_t FullAlarm = 100;
const int32_t TurnAlarm = 5;
const int32_t LostTurnAlarm = 10;
const int32_t WitnessAlarm = 10;
const double ReinforcementChance = 0.05;
// Each turn, each able group of the law on the scene starts the shooting with PoliceShoutChance. The opposing
// groups stop closing in once the crew has spent ChaseTurns turns leaving in their sight, and a group as far
// as SceneEdge from the crew is lost from the scene. Each hostile group in range beyond the first surrounds
// the crew with SurroundChance, and a surrounded crew cannot leave until it has broken out.
const double PoliceShoutChance = 0.1;
const int32_t ChaseTurns = 20;
const int32_t SceneEdge = 100;
const double SurroundChance = 0.1;

// One choice line: a crime step offered to the player.
struct GNextWorkAction {
    uint32_t StepCode = NoStep;
    AnsiString Label;
    uint8_t LabelEmpty = 0; // an unlabelled step runs at once in the same turn
    AnsiString ShownText;
    uint8_t Shown = 0;
    uint8_t Chosen = 0;
    int32_t X = 0;
    int32_t Y = 0;
};

// Per turn action: offered this turn, unlocked by items or a crime step, suggested as the default.
struct GTurnActionFlags {
    uint8_t Available = 0;
    uint8_t Enabled = 0;
    uint8_t Preferred = 0;
};

// The target place's fields that an action may change only while it runs.
struct GPlaceState {
    int32_t Wealth = 0;
    int32_t Security = 0;
    uint8_t DoorOpen = 0;
    uint8_t Alarm = 0;
    uint8_t Padding[2] = {};
};
static_assert(sizeof(GPlaceState) == 12);

struct GActionState {
    // Where everything the engine shows, plays or waits for goes; never null (a silent view by default).
    GActionView* View;

    // The crime step in hand.
    GPerson* StepActor = nullptr; // not owned
    uint8_t StepSkill = 0;        // 1 to 6, 0 for none
    float StepChance = 0;
    GBagItem* StepTool = nullptr; // not owned
    uint32_t StepToolIds[MaxStepTools] = {};
    int32_t StepToolCount = 0;
    GNextWorkAction Choices[ChoiceCount];
    uint32_t StepCode = NoStep;

    GTurnActionFlags TurnActionTable[TurnActionCount];
    uint8_t TurnAction = 0;

    GCarSecurity TargetSecurity{}; // saved at the start, written back at the end
    GPlaceState TargetPlaceState{};

    int32_t ActionCode = 0; // 6 to 17
    GCar* CrewCar = nullptr;
    GCar* TargetCar = nullptr;
    GMiscPlace* TargetPlace = nullptr;
    GGameObject* Opponent = nullptr;
    GPerson* Victim = nullptr;
    GPerson* GangBoss = nullptr;
    GGroup* TargetGroup = nullptr;             // short-lived, kind 1, deleted with the scene
    GGroup* HiddenCarsGroup = nullptr;         // short-lived, kind 3, deleted with the scene
    GGroup* CrewGroup = nullptr;               // not owned, never deleted here
    GGroup* EnemyGroups[EnemyPanelCount] = {}; // the groups the five enemy panels show, in panel order
    uint8_t CrewMoved = 0;
    GPerson* JammerInstaller = nullptr;
    GPerson* TrackerInstaller = nullptr;

    AnsiString Caption;  // the status line drawn in the caption strip
    AnsiString HintText; // the hint line at the bottom
    uint8_t Busy = 0;    // a turn is being played
    uint8_t MusicPending = 1;
    uint8_t EpiloguePending = 1;
    uint8_t TrackerAlarmRaised = 0;
    int32_t OutcomePoints = 0;
    int32_t AlarmLevel = 0;
    uint8_t CrewLeaving = 0;
    uint8_t Finished = 0;
    uint8_t ExtraTurnTaken = 0;
    uint8_t VictimHostile = 0;
    uint8_t VictimSubmitted = 0;
    uint8_t FightStarted = 0;
    uint8_t Surrounded = 0;
    int32_t LeaveTurns = 0;
    uint8_t OwnerStaysAway = 0;
    uint8_t CarStaysAway = 0;
    int32_t VictimWarnings = 0;
    uint8_t OccupantsStay = 0;
    uint8_t GlassByLock = 0;
    uint8_t CashTaken = 0;
    uint8_t RobberyCounted = 0; // the first item taken in a bank or shop counted the robbery
    int32_t RaceLap = 0;
    int32_t StraightLapA = 0;
    int32_t StraightLapB = 0;
    int32_t RaceLaps = 0;
    int32_t Bet = 0;
    uint8_t RaceWon = 0;

    GActionState();
    GActionState(const GActionState&) = delete;
    GActionState& operator=(const GActionState&) = delete;
};

// The group panel n (0 to 7, in the panel order above) shows; null when none.
GGroup* GetPanelGroup(const GActionState& s, int32_t panel);
// A panel is shown when its group holds an object; an own panel also when it is the hidden-cars group; in a
// race the target and hidden-cars panels stay hidden.
bool IsPanelVisible(const GActionState& s, int32_t panel);
