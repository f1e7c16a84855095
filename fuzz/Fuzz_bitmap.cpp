// Any bytes as a bitmap file, such as a player's own picture in UserData.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBitmap picture;
    if (picture.LoadFromBytes(std::vector<uint8_t>(data, data + size)) && !picture.Empty()) {
        // Every row the loader claims is there can be read and drawn from.
        volatile uint8_t sum = 0;
        for (int y = 0; y < picture.Height(); ++y) sum = sum + picture.ScanLine(y)[picture.Width() * 4 - 1];
        TBitmap copy;
        copy.SetSize(8, 8);
        copy.Canvas()->Draw(0, 0, &picture);
    }
    return 0;
}
