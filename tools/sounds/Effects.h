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
};

extern const EffectInfo Effects[];
extern const int EffectCount;

const EffectInfo* FindEffect(const std::string& file);

// Renders and levels one effect; the samples are mono at EffectRate. A loop wraps round on itself and starts
// at a quiet point; a one-shot sound gets short fades at its edges.
std::vector<float> RenderEffect(const EffectInfo& e, bool loop);
