/*
 * Picks the whole-number scale for the windows, copies a rectangle of a picture at that scale, and
 * finds where a picture differs from its scaled copy. Rectangles are given in unscaled pixels
 * throughout, and offsets on the scaled side are multiplied up from them. The functions keep no
 * state between calls, and both pictures must hold four bytes a pixel.
 */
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
    // Any trailing character rejects the text, so "1.5" gives 0, as does a number above 64; the
    // caller then turns to its next source.
    if (*end != '\0' || v < 1 || v > 64) return 0;
    return static_cast<int>(v);
}

} // namespace

int ChooseWindowScale(const char* asked, const char* gdkScale, int dpi, int screenWidth, int screenHeight) {
    int scale = WholeAbove0(asked);
    if (scale == 0) scale = WholeAbove0(gdkScale);
    if (scale == 0) scale = dpi / 96;
    // At 192 dpi the scale starts as 2: a 3840x2160 screen fits min(4, 3) = 3 and keeps it, while
    // 1920x1080 fits min(2, 1) = 1 and lowers it to 1.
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

std::vector<TRect> ChangedParts(const uint8_t* now, int nowPitch, const uint8_t* shown, int shownPitch, const TRect& r,
                                int scale) {
    std::vector<TRect> parts;
    TRect run{};
    bool inRun = false;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const uint32_t* a = reinterpret_cast<const uint32_t*>(now + static_cast<ptrdiff_t>(y) * nowPitch);
        const uint32_t* b = reinterpret_cast<const uint32_t*>(shown + static_cast<ptrdiff_t>(y) * scale * shownPitch);
        int left = -1, right = -1;
        // The window's pixel keeps no alpha: only the colour counts.
        for (int x = r.Left; x < r.Right; ++x)
            if ((a[x] ^ b[static_cast<ptrdiff_t>(x) * scale]) & 0x00FFFFFFu) {
                left = x;
                break;
            }
        // The scan needs no lower bound, since the pixel at left is known to differ and stops it.
        if (left >= 0)
            for (right = r.Right - 1; !((a[right] ^ b[static_cast<ptrdiff_t>(right) * scale]) & 0x00FFFFFFu);) --right;
        if (left < 0) {
            if (inRun) parts.push_back(run);
            inRun = false;
            continue;
        }
        // Adjoining rows share one rectangle: differences at columns 5 to 7 in row 3 and 6 to 9 in
        // row 4 give (5, 3, 10, 5).
        if (!inRun) run = Rect(left, y, right + 1, y + 1);
        run.Left = std::min(run.Left, left), run.Right = std::max(run.Right, right + 1), run.Bottom = y + 1;
        inRun = true;
    }
    if (inRun) parts.push_back(run);
    return parts;
}
