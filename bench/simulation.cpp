// A year of the world by itself: 365 rests of one day on a newly generated world of the advanced mode,
// every daily step and once-per-call service included, with the null host. Events are raised and ignored.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/Spread.h"

#include "rules/GameFolders.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

bool LoadGameData() {
    char path[4096] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return false;
    AnsiString folder(path, static_cast<size_t>(n));
    UseGameFolders(folder.substr(0, folder.rfind('/') + 1));
    return LoadUserData(GetUserDataFileName());
}

void NewWorld(GCityMap& map, uint64_t seed) {
    FreeWorld();
    ClearWorld();
    RandSeed(seed);
    Difficulty = 2;
    AdvancedMode = true;
    CurrentCity = Random(7) + 1;
    GameDay = 1;
    map = GCityMap();
    map.GenerateWorld(AddPerson(nullptr, 1, 1, true));
}

void YearOfDays(benchmark::State& state) {
    if (!LoadGameData()) {
        state.SkipWithError("no user data beside the benchmark");
        return;
    }
    GCityMap map;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        NewWorld(map, seed++);
        state.ResumeTiming();
        for (int day = 0; day < 365; ++day) {
            map.AdvanceDays(1);
            ++GameDay;
        }
        benchmark::DoNotOptimize(CarCount);
    }
    FreeWorld();
    ClearWorld();
}
BENCHMARK(YearOfDays)->Unit(benchmark::kMillisecond)->Apply(Spread);
BENCHMARK(FrameCopy)->Apply(Spread);

} // namespace

BENCHMARK_MAIN();
