// Any bytes as a saved game: refused or loaded, never a crash, a leak or a read out of bounds. What loaded saves
// again, and that save loads back and saves to the same bytes: the game never writes a file it refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "world/Objects.h"
#include "world/Persist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ReadGame(data, size, "fuzz.sav") == GLoadResult::Loaded) {
        GWriteStream first;
        WriteGame(first);
        const std::vector<uint8_t> saved = first.Bytes();
        if (ReadGame(saved.data(), saved.size(), "again.sav") != GLoadResult::Loaded) std::abort();
        GWriteStream second;
        WriteGame(second);
        if (second.Bytes() != saved) std::abort();
    }
    FreeWorld();
    return 0;
}
