// Any bytes as a saved game: refused or loaded, never a crash, a leak or a read out of bounds.
#include <cstddef>
#include <cstdint>

#include "world/Objects.h"
#include "world/Persist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ReadGame(data, size, "fuzz.sav") == GLoadResult::Loaded) {
        // What loaded must save again.
        GWriteStream s;
        WriteGame(s);
    }
    FreeWorld();
    return 0;
}
