// The draws of a crime step, named for the action engine's tests: the step's wording, the alarm it may raise
// and the line of its result; then the victim's resistance, the skill and tool checks, the witnesses and the
// outcome. Each takes the value the test scripts; a line takes the number of lines it is drawn from.
#pragma once

#include <cstdint>

#include "support/ScriptedRandom.h"

inline TDraw Wording(int32_t lines, int32_t pick = 0) { return {"the step's wording", lines, pick}; }
inline TDraw RaisesAlarm(int32_t draw) { return {"the alarm is raised", ChanceRange, draw}; }
inline TDraw Result(int32_t lines, int32_t pick = 0) { return {"the result's line", lines, pick}; }

// The victim resists, then stands firm (no chance of one in five to give in or attack), then attacks rather
// than gives in; the line says which.
inline TDraw Resists(int32_t draw) { return {"the victim resists", ChanceRange, draw}; }
inline TDraw StandsFirm(int32_t draw) { return {"the victim stands firm", ChanceRange, draw}; }
inline TDraw Attacks(int32_t draw) { return {"the victim attacks rather than gives in", ChanceRange, draw}; }
inline TDraw ResistLine(int32_t pick = 0) { return {"the resisting victim's line", 4, pick}; }
// A hostile victim blocks the step.
inline TDraw Blocks(int32_t draw) { return {"the hostile victim blocks", ChanceRange, draw}; }
inline TDraw BlockLine(int32_t pick = 0) { return {"the blocking victim's line", 3, pick}; }

inline TDraw SkillFails(int32_t draw) { return {"the skill fails", ChanceRange, draw}; }
inline TDraw ToolFails(int32_t draw) { return {"the tool fails", ChanceRange, draw}; }
inline TDraw VictimNotices(int32_t draw) { return {"the victim notices the hand", ChanceRange, draw}; }
inline TDraw Witnessed(int32_t draw) { return {"a witness sees the step", ChanceRange, draw}; }
inline TDraw WitnessLine(int32_t lines, int32_t pick = 0) { return {"the witness's line", lines, pick}; }
inline TDraw OutcomeLine(int32_t lines, int32_t pick = 0) { return {"the outcome's line", lines, pick}; }
// Now and then the owner of a parked or towed car comes back.
inline TDraw OwnerReturns(int32_t draw) { return {"the owner comes back", ChanceRange, draw}; }
