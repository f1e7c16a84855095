// Any bytes as a cursor file, bitmap or PNG.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCursorImage image;
    if (ReadCursor(std::string(reinterpret_cast<const char*>(data), size), image)) {
        // The picture is as large as it says, and the hot spot lies on it.
        if (image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height))
            __builtin_trap();
        if (image.HotX < 0 || image.HotX >= image.Width || image.HotY < 0 || image.HotY >= image.Height)
            __builtin_trap();
    }
    return 0;
}
