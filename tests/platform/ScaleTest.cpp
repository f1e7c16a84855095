// The windows' scale as the player or the desktop asks for it, held to the screen, and the scaled copy of a
// picture's places.
#include <gtest/gtest.h>
#include <vector>

#include "platform/Scale.h"

namespace {

TEST(Scale, ThePlayersChoiceThenGdkScaleThenXftDpiAtLeastOneAndNoMoreThanTheScreenHolds) {
    struct Case {
        const char* name;
        const char* asked;
        const char* gdk;
        int dpi, w, h, scale;
    };
    const Case cases[] = {
        {"nothing asked", nullptr, nullptr, 0, 3840, 2160, 1},
        {"the player's choice", "2", nullptr, 0, 3840, 2160, 2},
        {"the player's 1 over the desktop's 2", "1", "2", 192, 3840, 2160, 1},
        {"GDK_SCALE", nullptr, "2", 0, 3840, 2160, 2},
        {"GDK_SCALE over Xft.dpi", nullptr, "1", 288, 3840, 2160, 1},
        {"a GDK_SCALE not whole is none", nullptr, "1.5", 192, 3840, 2160, 2},
        {"Xft.dpi 192", nullptr, nullptr, 192, 3840, 2160, 2},
        {"Xft.dpi 144 rounds down", nullptr, nullptr, 144, 3840, 2160, 1},
        {"a choice of 0 is none", "0", nullptr, 192, 3840, 2160, 2},
        {"a choice not a number is none", "big", nullptr, 0, 3840, 2160, 1},
        {"too large for the screen: the largest that fits", "5", nullptr, 0, 2048, 1536, 2},
        {"3 on a 4K screen", "3", nullptr, 0, 3840, 2160, 3},
        {"4 on a 4K screen leaves less than 600 rows", "4", nullptr, 0, 3840, 2160, 3},
        {"a small screen keeps 1", "2", nullptr, 0, 1024, 768, 1},
        {"a screen smaller than the least keeps 1", "2", nullptr, 0, 640, 480, 1},
        {"a screen of no known size sets no limit", "2", nullptr, 0, 0, 0, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseWindowScale(c.asked, c.gdk, c.dpi, c.w, c.h), c.scale) << c.name;
}

TEST(Scale, APlaceIsCopiedAsSquaresOfItsPixelsAndNothingAroundIt) {
    const int w = 4, h = 3;
    std::vector<uint32_t> from(w * h);
    for (int i = 0; i < w * h; ++i) from[i] = 0xFF000000u | static_cast<uint32_t>(i + 1);
    for (int scale : {1, 2, 3}) {
        std::vector<uint32_t> to(w * scale * h * scale, 0);
        const TRect place = Rect(1, 1, 3, 3); // the middle two of the last two rows
        CopyScaled(reinterpret_cast<const uint8_t*>(from.data()), w * 4, reinterpret_cast<uint8_t*>(to.data()),
                   w * scale * 4, place, scale);
        for (int y = 0; y < h * scale; ++y)
            for (int x = 0; x < w * scale; ++x) {
                const int sx = x / scale, sy = y / scale;
                const bool inside = sx >= 1 && sx < 3 && sy >= 1 && sy < 3;
                EXPECT_EQ(to[y * w * scale + x], inside ? from[sy * w + sx] : 0u)
                    << "scale " << scale << " at " << x << "," << y;
            }
    }
}

TEST(Scale, AScreenPixelBelongsToTheScaledPixelThatCoversIt) {
    EXPECT_EQ(DownScaled(5, 2), 2);
    EXPECT_EQ(DownScaled(4, 2), 2);
    EXPECT_EQ(DownScaled(-1, 2), -1);
    EXPECT_EQ(DownScaled(-2, 2), -1);
    EXPECT_EQ(DownScaled(-3, 2), -2);
    EXPECT_EQ(DownScaled(7, 1), 7);
}

// A control 8 pixels wide at x = 40 of a window the desktop placed at an even or odd screen pixel: a click on the
// screen pixel of its first column and of its last column hits it, a pixel left of the first and right of the last
// misses. Rounding the window's place and the pointer down each before subtracting them put the click one screen
// pixel to the right of what is drawn at odd places.
TEST(Scale, AClickAtAScaleLandsOnThePixelDrawnUnderItWhereverTheWindowIs) {
    struct Case {
        const char* name;
        int windowScreen, scale;
    };
    const Case cases[] = {
        {"scale 1", 377, 1},
        {"even at scale 2", 376, 2},
        {"odd at scale 2", 377, 2},
        {"even at scale 3", 378, 3},
        {"one past at 3", 379, 3},
        {"two past at 3", 380, 3},
        {"left of the screen, odd", -5, 2},
        {"at 0, scale 3", 0, 3},
    };
    const int controlLeft = 40, controlWidth = 8;
    for (const Case& c : cases) {
        const int windowLeft = DownScaled(c.windowScreen, c.scale); // as the window's move sets the form's place
        auto clientX = [&](int screen) { return FormPixel(screen, c.windowScreen, windowLeft, c.scale) - windowLeft; };
        auto hits = [&](int screen) {
            const int x = clientX(screen);
            return x >= controlLeft && x < controlLeft + controlWidth;
        };
        const int first = c.windowScreen + controlLeft * c.scale;
        const int last = c.windowScreen + (controlLeft + controlWidth) * c.scale - 1;
        EXPECT_TRUE(hits(first)) << c.name << ": first column at screen x = " << first;
        EXPECT_TRUE(hits(last)) << c.name << ": last column at screen x = " << last;
        EXPECT_FALSE(hits(first - 1)) << c.name << ": left of it at screen x = " << first - 1;
        EXPECT_FALSE(hits(last + 1)) << c.name << ": right of it at screen x = " << last + 1;
        EXPECT_EQ(clientX(first), controlLeft) << c.name;
        EXPECT_EQ(clientX(last), controlLeft + controlWidth - 1) << c.name;
    }
}

} // namespace

namespace {

TEST(Scale, OnlyTheRowsAndColumnsThatDifferFromWhatTheWindowShowsAreChanged) {
    const int w = 8, h = 6;
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        std::vector<uint32_t> now(w * h, 0xFF102030u);
        std::vector<uint32_t> shown(w * scale * h * scale, 0x00102030u); // no alpha in the window: the same colour
        const auto parts = [&](const TRect& r) {
            return ChangedParts(reinterpret_cast<const uint8_t*>(now.data()), w * 4,
                                reinterpret_cast<const uint8_t*>(shown.data()), w * scale * 4, r, scale);
        };
        EXPECT_TRUE(parts(Rect(0, 0, w, h)).empty()) << "nothing changed";
        now[1 * w + 2] = now[2 * w + 5] = 0xFF000000u; // rows 1 and 2, columns 2 and 5
        now[4 * w + 3] = 0xFF000000u;                  // row 4, column 3
        const std::vector<TRect> changed = parts(Rect(0, 0, w, h));
        ASSERT_EQ(changed.size(), 2u);
        EXPECT_EQ(changed[0], Rect(2, 1, 6, 3));
        EXPECT_EQ(changed[1], Rect(3, 4, 4, 5));
        EXPECT_TRUE(parts(Rect(6, 0, 8, h)).empty()) << "a place beside the changes";
        const std::vector<TRect> part = parts(Rect(3, 0, 8, 3));
        ASSERT_EQ(part.size(), 1u);
        EXPECT_EQ(part[0], Rect(5, 2, 6, 3)) << "within the place asked of";
    }
}

} // namespace
