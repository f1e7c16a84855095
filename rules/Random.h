// The program's one random generator: seeded once from the clock, random(n) is the next 31-bit value
// modulo n. Tests seed it, or script the exact values the next draws return through a draw hook.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Seeds the generator from the clock.
void Randomize();
// Seeds the generator with a fixed value (tests, benchmarks).
void RandSeed(uint64_t seed);

// A whole number from 0 to n - 1. Drawing from n <= 0 candidates is a caller's fault: the result is 0, and a
// checked build reports it through the fault handler.
int32_t Random(int32_t n);

// Tests: a hook that sees the range of every draw before the generator does (a test's script of draws). It
// gives the value the draw returns, or nothing to let the generator draw. Setting a hook restarts the count
// of draws; without one a draw costs one test of an empty hook.
using RandomDrawHook = std::function<std::optional<int32_t>(int32_t n)>;
void SetRandomDrawHook(RandomDrawHook hook);
// Drops the hook; draws come from the generator again.
void ClearRandomScript();
// How many draws have been made since the last seed or hook (tests count consumed draws with it).
uint64_t RandomDrawCount();

// Called with a description of a faulty draw. The default prints it and aborts.
using RandomFaultHandler = std::function<void(const std::string&)>;
void SetRandomFaultHandler(RandomFaultHandler handler);
