// The program's one random generator: seeded once from the clock, random(n) is the next 31-bit value
// modulo n. Tests seed it, or script the exact values the next draws return.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Seeds the generator from the clock.
void Randomize();
// Seeds the generator with a fixed value (tests, benchmarks).
void RandSeed(uint64_t seed);

// A whole number from 0 to n - 1. Drawing from n <= 0 candidates is a caller's fault: the result is 0, and a
// checked build reports it through the fault handler.
int32_t Random(int32_t n);

// Tests: the next draws return these values in order (each must lie in 0 .. n - 1 of its call); a draw
// past the end of the script, or a value out of range, is reported through the fault handler.
void ScriptRandom(std::vector<int32_t> values);
// Tests: the next draws return these values in order, then the generator goes on where it stood (a test
// decides one roll at the start of a long run of draws).
void ScriptFirstRandom(std::vector<int32_t> values);
// Tests: how many scripted values are still unused.
size_t ScriptedRandomLeft();
// Drops any script; draws come from the generator again.
void ClearRandomScript();
// How many draws have been made since the last seed or script (tests count consumed draws with it).
uint64_t RandomDrawCount();

// Called with a description of a faulty draw. The default prints it and aborts.
using RandomFaultHandler = std::function<void(const std::string&)>;
void SetRandomFaultHandler(RandomFaultHandler handler);
