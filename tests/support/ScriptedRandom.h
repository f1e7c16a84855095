// A test's hold on the random generator: a script of named draws that must be used up, each saying what it
// decides, the range the game draws it from and the value it gives. A draw from another range than its entry's,
// a draw past the script, or entries left over fail the test, naming the entry and its place. With
// ThenGenerator the seeded generator takes over once the script is used up (a test that decides one roll at
// the start of a long run of draws).
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "rules/Random.h"

// One scripted draw: what it decides, in the game's terms; the range it is drawn from (Random(range)); the
// value it gives, 0 .. range - 1. Chance(p) draws from ChanceRange.
struct TDraw {
    std::string What;
    int32_t Range = 0;
    int32_t Value = 0;
};
using TDraws = std::vector<TDraw>;

inline constexpr int32_t ChanceRange = 10001;

// count draws alike, for a long run of filler draws.
inline TDraws Repeat(const std::string& what, int32_t range, int32_t value, int count) {
    return TDraws(static_cast<size_t>(count > 0 ? count : 0), TDraw{what, range, value});
}

inline TDraws operator+(TDraws a, const TDraws& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// "draw 2, 'which guard turns' (0 of 3)"
inline std::string DescribeDraw(size_t position, const TDraw& d) {
    return "draw " + std::to_string(position + 1) + ", '" + d.What + "' (" + std::to_string(d.Value) + " of " +
           std::to_string(d.Range) + ")";
}

class ScriptedRandom {
public:
    enum TEnd { Exact, ThenGenerator };
    explicit ScriptedRandom(TDraws draws, TEnd end = Exact,
                            std::source_location where = std::source_location::current())
        : script_(std::make_shared<Script>()) {
        script_->draws = std::move(draws);
        script_->thenGenerator = end == ThenGenerator;
        script_->file = where.file_name();
        script_->line = static_cast<int>(where.line());
        for (size_t i = 0; i < script_->draws.size(); ++i) {
            const TDraw& d = script_->draws[i];
            if (d.Range <= 0 || d.Value < 0 || d.Value >= d.Range)
                Fail(*script_, DescribeDraw(i, d) + ": the value lies outside the range");
        }
        std::shared_ptr<Script> script = script_;
        SetRandomDrawHook([script](int32_t n) { return script->Take(n); });
    }
    ~ScriptedRandom() {
        ClearRandomScript();
        Script& s = *script_;
        if (s.failed || s.next >= s.draws.size()) return;
        std::string left = DescribeDraw(s.next, s.draws[s.next]);
        if (s.draws.size() - s.next > 1) left += " and " + std::to_string(s.draws.size() - s.next - 1) + " more";
        Fail(s, left + ": left unused, the game drew " + std::to_string(s.next) + " of the script's " +
                    std::to_string(s.draws.size()));
    }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

private:
    struct Script {
        TDraws draws;
        size_t next = 0;
        bool thenGenerator = false;
        bool failed = false; // after the first fault the generator draws, so one fault gives one message
        const char* file = "";
        int line = 0;

        std::optional<int32_t> Take(int32_t n) {
            if (failed) return std::nullopt;
            if (next >= draws.size()) {
                if (thenGenerator) return std::nullopt;
                Fail(*this, "draw " + std::to_string(next + 1) + ", past the script's " + std::to_string(draws.size()) +
                                ": the game drew from " + std::to_string(n));
                return std::nullopt;
            }
            const size_t at = next++;
            const TDraw& d = draws[at];
            if (d.Range != n) {
                Fail(*this, DescribeDraw(at, d) + ": the game drew from " + std::to_string(n));
                return std::nullopt;
            }
            return d.Value;
        }
    };

    // The failure points at the script's line, unless the script was built inside the standard library
    // (std::optional::emplace), where that line would say nothing.
    static void Fail(Script& s, const std::string& what) {
        s.failed = true;
        if (std::string(s.file).find("tests/") != std::string::npos)
            ADD_FAILURE_AT(s.file, s.line) << "scripted random, " << what;
        else
            ADD_FAILURE() << "scripted random, " << what;
    }

    std::shared_ptr<Script> script_;
};
