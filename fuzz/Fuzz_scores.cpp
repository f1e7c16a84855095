// Any bytes as the high-score file.
#include <cstddef>
#include <cstdint>

#include "world/Persist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadHighScores(data, size, "scores.dat");
    NewHighScoreId();
    return 0;
}
