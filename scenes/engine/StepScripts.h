// The crime scripts' side of a step: what one step of a crime did, and the families of scripts that the
// step engine dispatches to by the step code's hundreds. Each crime's scripts live in a unit of their own
// and join the engine through one row of the family table (StepFamilies.cpp).
#pragma once

#include <cstdint>

#include "scenes/engine/ActionState.h"
#include "scenes/engine/StepCodes.h"

// What one step did: the actor's action phrase, the coloured result, the turn's alarm increment (set, not
// added; left alone by a step that sets none) and the outcome code reached so far (0 for none).
struct GStepRecord {
    AnsiString ActionText;
    AnsiString ResultText;
    uint32_t ResultColour = 0;
    int32_t Increment = 0;
    uint32_t Outcome = NoOutcome;

    void SetResult(const AnsiString& text, uint32_t colour) {
        ResultText = text;
        ResultColour = colour;
    }
};

// One step of a crime as a row: the turn's alarm increment it sets (0 leaves the turn's as it came), its
// action phrases, the outcome it reaches and its result lines in their colour, one phrase and one line picked
// with equal weight (the phrase first). A step that depends on the scene (the car's devices, the victim, a
// chance) names the code that plays it after the increment and the phrase; that code decides the outcome and
// the result, and reaches the row's own with ReachRowOutcome where the step goes as usual.
struct GStepRow;
using GStepBranch = void (*)(GActionState& s, GGroup* group, const GStepRow& row, GStepRecord& r);
const int MaxStepTexts = 6;
struct GStepRow {
    uint32_t Step;
    int32_t Increment;
    const char* Actions[MaxStepTexts];
    uint32_t Outcome;
    const char* Results[MaxStepTexts];
    uint32_t Colour;
    GStepBranch Branch;
};

// One of the texts (up to the first null), picked with equal weight; the one text without a draw; empty
// for none.
AnsiString PickStepText(const char* const (&texts)[MaxStepTexts]);
// The row's outcome and one of its result lines.
void ReachRowOutcome(const GStepRow& row, GStepRecord& r);
// Plays the row of the step code; false when the table has none.
bool PlayStepRow(const GStepRow* rows, int count, GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);
template <int N>
bool PlayStepRow(const GStepRow (&rows)[N], GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r) {
    return PlayStepRow(rows, N, s, group, stepCode, r);
}

// The script of one family: fills the record for the step code; false when the family has no such step.
// A script may throw; the engine reports the error with the outcome the record holds.
using GStepScript = bool (*)(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);

// One family of step codes, first to last inclusive.
struct GStepFamily {
    uint32_t First;
    uint32_t Last;
    GStepScript Script;
};

// The family table; the last row has a null script.
extern const GStepFamily StepFamilies[];

// Runs one script for the step code: an error it raises is reported in the system message box with the step
// code and the outcome reached so far; a script that does not know the code leaves the record empty.
void RunStepScript(GStepScript script, GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);

// The parked-car theft (1001 to 1035) and the drive-away steps every car theft ends with (1900 to 1902).
bool ResolveParkedCarStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);
// The alarm a turn of the parked-car theft sets when its step succeeds (the door picked, the wires joined);
// 0 for a step that leaves the turn's own, or for no step of the theft.
int32_t GetCarTheftStepAlarm(uint32_t stepCode);
// Pickpocketing at an ATM (1101 to 1103).
bool ResolvePickpocketStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);
// Grabbing a car's remote key code (1201 to 1205); the theft goes on with the parked-car steps.
bool ResolveKeyCodeStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);
// Burglary of a house (1301 to 1307).
bool ResolveBurglaryStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);
// Towing a car away (1801 to 1805); the tow ends with the drive-away steps.
bool ResolveTowingStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);
// The carjacking (1401 to 1406).
bool ResolveCarjackStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);
// The bank robbery (1601 to 1609).
bool ResolveBankStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);
// The shop robbery (1701 to 1705).
bool ResolveShopStep(GActionState& s, GGroup* group, uint32_t stepCode, GStepRecord& r);

// The car scene's questions that the scripts and the outcome table share.
bool IsPoliceTarget(const GActionState& s);
bool IsTwoWheelerTarget(const GActionState& s);
