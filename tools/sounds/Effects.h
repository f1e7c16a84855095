// The game's sound effects: one recipe per file of the sound table, rendered at one modest rate in mono and
// brought to one common loudness, so the table's volume percents alone set how loud each plays.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

const int EffectRate = 22050;

struct EffectInfo {
    const char* file;
    double seconds;
    void (*make)(Mono& b, Rng& r);
    // The loudest 50 ms's root mean square after levelling: one common level, with a few sounds set apart
    // (the shotgun above the other guns, the house door's creak below the car doors).
    double level = 0.2;
};

extern const EffectInfo Effects[];
extern const int EffectCount;

const EffectInfo* FindEffect(const std::string& file);

// Renders and levels one effect; the samples are mono at EffectRate. A loop wraps round on itself and starts
// at a quiet point; a one-shot sound gets short fades at its edges.
std::vector<float> RenderEffect(const EffectInfo& e, bool loop);
