#include "platform/Scale.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A whole number above 0, or 0.
int WholeAbove0(const char* text) {
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end != '\0' || v < 1 || v > 64) return 0;
    return static_cast<int>(v);
}

} // namespace

int ChooseWindowScale(const char* asked, const char* gdkScale, int dpi, int screenWidth, int screenHeight) {
    int scale = WholeAbove0(asked);
    if (scale == 0) scale = WholeAbove0(gdkScale);
    if (scale == 0) scale = dpi / 96;
    const int fits = std::min(screenWidth / LeastScreenWidth, screenHeight / LeastScreenHeight);
    // A screen that does not report its size sets no limit.
    if (screenWidth > 0 && screenHeight > 0) scale = std::min(scale, fits);
    return std::max(1, scale);
}

void CopyScaled(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, const TRect& r, int scale) {
    const int w = r.Width();
    if (w <= 0 || r.Height() <= 0) return;
    const size_t rowBytes = static_cast<size_t>(w) * scale * 4;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const uint32_t* source =
            reinterpret_cast<const uint32_t*>(from + static_cast<ptrdiff_t>(y) * fromPitch) + r.Left;
        uint8_t* first = to + static_cast<ptrdiff_t>(y) * scale * toPitch + static_cast<ptrdiff_t>(r.Left) * scale * 4;
        uint32_t* out = reinterpret_cast<uint32_t*>(first);
        if (scale == 2) {
            for (int x = 0; x < w; ++x) out[2 * x] = out[2 * x + 1] = source[x];
        } else {
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < scale; ++k) out[x * scale + k] = source[x];
        }
        // The row's other lines are copies of its first.
        for (int k = 1; k < scale; ++k) std::memcpy(first + static_cast<ptrdiff_t>(k) * toPitch, first, rowBytes);
    }
}
