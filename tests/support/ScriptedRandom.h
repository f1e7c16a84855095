// A test's hold on the random generator: a fixed seed, or a script of exact draws that must be used up.
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "rules/Random.h"

class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<int32_t> values) { ScriptRandom(std::move(values)); }
    ~ScriptedRandom() {
        EXPECT_EQ(ScriptedRandomLeft(), 0u) << "scripted draws left unused";
        ClearRandomScript();
    }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;
};
