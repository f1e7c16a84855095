// Any bytes as the user-data file.
#include <cstddef>
#include <cstdint>

#include "world/Persist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadUserData(data, size, "userdata.dat");
    return 0;
}
