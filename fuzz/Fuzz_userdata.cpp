// Any bytes as the user-data file: refused or loaded, never a crash. What loaded is in range, and saved it loads
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "world/Persist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ReadUserData(data, size, "userdata.dat")) return 0;
    for (int32_t i = 0; i < PersonTemplateCount; ++i)
        if (!IsValidRecord(PersonTemplates[i])) std::abort();
    for (int32_t i = 0; i < CarModelCount; ++i)
        if (!IsValidRecord(CarModels[i])) std::abort();
    GWriteStream first;
    WriteUserData(first);
    const std::vector<uint8_t> saved = first.Bytes();
    if (!ReadUserData(saved.data(), saved.size(), "again.dat")) std::abort();
    GWriteStream second;
    WriteUserData(second);
    if (second.Bytes() != saved) std::abort();
    return 0;
}
