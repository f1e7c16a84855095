// A test's hold on the random generator: a fixed seed, or a script of exact draws that must be used up; with
// ThenGenerator the seeded generator takes over once the script is used up (a test that decides one roll at
// the start of a long run of draws).
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "rules/Random.h"

class ScriptedRandom {
public:
    enum TEnd { Exact, ThenGenerator };
    explicit ScriptedRandom(std::vector<int32_t> values, TEnd end = Exact) {
        if (end == ThenGenerator)
            ScriptFirstRandom(std::move(values));
        else
            ScriptRandom(std::move(values));
    }
    ~ScriptedRandom() {
        EXPECT_EQ(ScriptedRandomLeft(), 0u) << "scripted draws left unused";
        ClearRandomScript();
    }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;
};
