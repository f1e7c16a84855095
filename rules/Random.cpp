/*
 * Keeps one process-wide generator behind Random(). A draw is counted first, then offered to the
 * hook with its range, and reaches the generator only when the hook gives nothing, so scripted
 * draws leave the generator's sequence where it was. Seeding and setting a hook both restart the
 * count, but seeding leaves the hook in place.
 */
#include "rules/Random.h"

// <chrono> itself cannot be compiled for a GBK execution charset; <thread> brings the clocks.
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// PCG-XSH-RR with 64-bit state; the top 31 bits of each output are used.
struct Generator {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;

    void Seed(uint64_t seed) {
        state = 0;
        // The increment must be odd for the state to run through all 2^64 values before repeating.
        inc = (seed << 1u) | 1u;
        Next();
        state += seed ^ 0x9E3779B97F4A7C15ULL;
        Next();
    }

    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        // The mask keeps the left shift below 32: a rot of 0 shifts by 0 both ways and gives the
        // word back unchanged.
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
};

struct RandomState {
    Generator gen;
    RandomDrawHook hook;
    uint64_t draws = 0;
    RandomFaultHandler fault;
};

RandomState& State() {
    static RandomState s;
    return s;
}

// Only a checked build reports a faulty draw; an optimised one returns 0 quietly.
[[maybe_unused]] void Fault(const std::string& what) {
    RandomState& s = State();
    if (s.fault) {
        s.fault(what);
        return;
    }
    std::fprintf(stderr, "random: %s\n", what.c_str());
    std::abort();
}

} // namespace

void Randomize() {
    auto now = std::chrono::system_clock::now().time_since_epoch().count();
    RandSeed(static_cast<uint64_t>(now));
}

void RandSeed(uint64_t seed) {
    RandomState& s = State();
    s.gen.Seed(seed);
    s.draws = 0;
}

int32_t Random(int32_t n) {
    RandomState& s = State();
    ++s.draws;
    if (s.hook) {
        // A scripted value is returned as it is, neither held to 0..n-1 nor stopped by the check
        // for n <= 0.
        if (std::optional<int32_t> scripted = s.hook(n)) return *scripted;
    }
    if (n <= 0) {
#ifdef KESTRANE_CHECKED
        Fault("random(" + std::to_string(n) + ") drawn from no candidates");
#endif
        return 0;
    }
    // With the low bit dropped the value fits in 31 bits.
    uint32_t value = s.gen.Next() >> 1;
    return static_cast<int32_t>(value % static_cast<uint32_t>(n));
}

void SetRandomDrawHook(RandomDrawHook hook) {
    RandomState& s = State();
    s.hook = std::move(hook);
    s.draws = 0;
}

void ClearRandomScript() { State().hook = nullptr; }

uint64_t RandomDrawCount() { return State().draws; }

void SetRandomFaultHandler(RandomFaultHandler handler) { State().fault = std::move(handler); }
