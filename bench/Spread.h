// What every timed benchmark reports: the median of its repetitions with their min and max, and the plain
// copy of one main-window frame that a figure is read against, timed in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Seven repetitions, reported as their median, mean, min and max: BENCHMARK(Name)->Apply(Spread).
inline void Spread(benchmark::internal::Benchmark* b) {
    b->Repetitions(7)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// A memcpy of one 682 x 555 frame of 32-bit pixels: the unit the window's figures are given in.
inline void FrameCopy(benchmark::State& state) {
    const size_t bytes = size_t(682) * 555 * 4;
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
