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
