// Who does a crime step: the skill each step leans on and the tools that help, by step code. The crew member
// chosen for a step reads it, and so does the help page, which is made from it at build time.
#pragma once

#include <cstdint>

// One row: its steps and tools each end at the first zero.
const int MaxStepsPerToolRow = 10;
const int MaxToolsPerStepRow = 11;
struct GStepToolRow {
    uint32_t Steps[MaxStepsPerToolRow];
    uint8_t Skill;
    uint32_t Tools[MaxToolsPerStepRow];
};

extern const GStepToolRow StepToolTable[];
extern const int StepToolRowCount;

// A rolling-code remote defeats every grabber but this one.
extern const uint32_t RollingCodeGrabber;

// The row of the step code; null for a step that needs nobody.
const GStepToolRow* FindStepTools(uint32_t stepCode);
