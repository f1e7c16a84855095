// Any bytes as a saved game, read only: refused or loaded, never a crash, a leak or a read out of bounds. The
// reader alone, thousands of inputs a second, where fuzz_savegame also saves what loaded and plays a day of it.
#include <cstddef>
#include <cstdint>

#include "world/Objects.h"
#include "world/Persist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)ReadGame(data, size, "fuzz.sav");
    FreeWorld();
    for (int32_t i = 0; i < EnemyCount; ++i) delete Enemies[i];
    EnemyCount = 0;
    return 0;
}
