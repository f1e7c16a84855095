/*
 * Pins down small helpers at their edges: chances and picks, conversion of large numbers, money
 * text, the point test, copying into fixed fields and the stored settings. Most random helpers run
 * against a ScriptedRandom, which fixes the draw and also fails when a helper draws from another
 * range or a different number of times. The settings tests write through the registry functions
 * into a store made for the test, and call FinishWrites before they expect the file on the disk or
 * add to it.
 */
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "platform/core/Registry.h"
#include "rules/Utilities.h"
#include "support/ScriptedRandom.h"
#include "support/SettingsFolder.h"
#include <filesystem>

namespace {

// Chance holds when the draw is below p times 10000, cut to a whole number. For 0.5 that is 5000,
// so 4999 succeeds and 5000 fails; 0.00019 gives 1.9, cut to 1, and a draw of 1 fails.
TEST(RandomHelpers, ChanceComparesTruncatedScaledProbabilityWithOneDraw) {
    struct Case {
        const char* name;
        double p;
        int32_t draw;
        bool result;
    } cases[] = {
        {"certain-looking fails on the top draw", 1.0, 10000, false},
        {"one succeeds below the top draw", 1.0, 9999, true},
        {"zero never succeeds", 0.0, 0, false},
        {"negative never succeeds", -0.5, 0, false},
        {"half succeeds below 5000", 0.5, 4999, true},
        {"half fails at 5000", 0.5, 5000, false},
        {"above one is certain", 1.0001, 10000, true},
        {"huge is certain", 1e300, 10000, true},
        {"hugely negative never succeeds", -1e300, 0, false},
        {"truncation toward zero", 0.00019, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One entry for each case: certain and impossible chances must also use up their draw, so
        // the number of draws does not depend on p.
        ScriptedRandom script({{"the chance roll", ChanceRange, c.draw}});
        EXPECT_EQ(Chance(c.p), c.result);
    }
}

TEST(RandomHelpers, RandomInRangeSpansNToTwoN) {
    {
        ScriptedRandom script({{"the spread above 0", 1, 0}});
        EXPECT_EQ(RandomInRange(0), 0); // still one draw
    }
    {
        // The draw is from n + 1 values and is added to n: for 5, a draw of 5 gives 10 and a draw
        // of 0 gives 5.
        ScriptedRandom script({{"the spread above 5", 6, 5}, {"the spread above 5", 6, 0}});
        EXPECT_EQ(RandomInRange(5), 10);
        EXPECT_EQ(RandomInRange(5), 5);
    }
    {
        // With an empty script, a draw would be reported as a failure.
        ScriptedRandom none({});
        EXPECT_EQ(RandomInRange(-1), -1);
        EXPECT_EQ(RandomInRange(-7), -7); // no draw from a negative range
        EXPECT_EQ(RandomInRange(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
    }
    EXPECT_EQ(RangeTop(7), 14);
}

TEST(RandomHelpers, RandomOfPicksTheArgumentAtTheDraw) {
    ScriptedRandom script({{"which of two", 2, 0},
                           {"which of two", 2, 1},
                           {"which of three", 3, 2},
                           {"which of eight", 8, 7},
                           {"which of four numbers", 4, 3},
                           {"which of seven numbers", 7, 6}});
    EXPECT_EQ(RandomOf2("a", "b"), "a");
    EXPECT_EQ(RandomOf2("a", "b"), "b");
    EXPECT_EQ(RandomOf3("a", "b", "c"), "c");
    EXPECT_EQ(RandomOf8("1", "2", "3", "4", "5", "6", "7", "8"), "8");
    EXPECT_EQ(RandomIntOf4(10, 20, 30, 40), 40);
    EXPECT_EQ(RandomIntOf7(1, 2, 3, 4, 5, 6, 7), 7);
}

TEST(RandomHelpers, EveryTextOfAPickCanComeUp) {
    RandSeed(7);
    int seen[5] = {};
    for (int i = 0; i < 5000; ++i) ++seen[RandomIntOf5(0, 1, 2, 3, 4)];
    // About 1000 of the 5000 are expected for each number; 850 lies more than five standard
    // deviations (of about 28) below that.
    for (int k = 0; k < 5; ++k) EXPECT_GT(seen[k], 850) << k;
}

TEST(Conversions, FloatsBecomeWholeNumbersInRange) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        long double value;
        int32_t result;
    } cases[] = {
        {2.99L, 2},
        {-2.99L, -2},
        {nan, 0},
        {1e300L, INT32_MAX},
        {-1e300L, INT32_MIN},
        {inf, INT32_MAX},
        {-inf, INT32_MIN},
        {2147483647.9L, INT32_MAX},
        {-2147483648.9L, INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(TruncatedInt32(c.value), c.result) << static_cast<double>(c.value);
    // The cast comes before the multiplication, which would overflow in 32 bits.
    EXPECT_EQ(SaturatedInt32(int64_t(INT32_MAX) * 2), INT32_MAX);
    EXPECT_EQ(SaturatedInt32(int64_t(INT32_MIN) * 2), INT32_MIN);
    EXPECT_EQ(SaturatedInt32(-5), -5);
}

// Commas stand before the last three and the last six digits only, so 1234567890 keeps 1234
// together in front. The lowest number has no positive counterpart in 32 bits, yet its digits must
// come out whole.
TEST(Money, FormatMoneyPutsAtMostTwoSeparators) {
    struct Case {
        int32_t amount;
        const char* text;
    } cases[] = {
        {0, "$0"},
        {999, "$999"},
        {1000, "$1,000"},
        {999999, "$999,999"},
        {1000000, "$1,000,000"},
        {1234567890, "$1234,567,890"},
        {-1, "-$1"},
        {-2500, "-$2,500"},
        {std::numeric_limits<int32_t>::max(), "$2147,483,647"},
        {std::numeric_limits<int32_t>::min(), "-$2147,483,648"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatMoney(c.amount), c.text) << c.amount;
}

// The arguments are left, top, right and bottom, then the point: x from 10 to 20 counts as inside,
// y only from 10 to 19.
TEST(Geometry, PointInRectIncludesRightExcludesBottom) {
    struct Case {
        int32_t x, y;
        bool inside;
    } cases[] = {{10, 10, true},  {20, 10, true}, {21, 10, false}, {10, 19, true},
                 {10, 20, false}, {9, 15, false}, {15, 9, false}};
    for (const Case& c : cases) EXPECT_EQ(PointInRect(10, 10, 20, 20, c.x, c.y), c.inside) << c.x << "," << c.y;
}

// At most size - 1 bytes are kept, and no half character. At two bytes a Chinese character, "a警察"
// has 5 bytes: 4 would fit, but the fourth is half of 察, so 3 stay.
TEST(Strings, StrCopyNCutsAndZeroFills) {
    struct Case {
        const char* name;
        std::string source;
        size_t size;
        std::string kept;
    } cases[] = {
        {"long text cut at size - 1", std::string(70, 'x'), 64, std::string(63, 'x')},
        {"short text kept", "abc", 8, "abc"},
        {"empty text", "", 4, ""},
        {"exact fit", "abc", 4, "abc"},
        {"no half character at the cut", "a警察", 5, "a警"},
        {"whole characters before the cut", "警察局", 5, "警察"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler shows that the zeros after the text were written and not there before.
        std::vector<char> field(c.size, '#');
        StrCopyN(field.data(), c.source, c.size);
        EXPECT_EQ(std::string(field.data()), c.kept);
        for (size_t i = c.kept.size(); i < c.size; ++i) EXPECT_EQ(field[i], 0) << i;
    }
}

TEST(Strings, StrCopyNWithSizeZeroWritesNothing) {
    char field[2] = {'#', '#'};
    StrCopyN(field, "abc", 0);
    EXPECT_EQ(field[0], '#');
    EXPECT_EQ(field[1], '#');
}

// Each settings test has a store of its own.
class Settings : public testing::Test {
    SettingsFolder folder;
};

TEST_F(Settings, ReadersGiveDefaultsAndNeverCreateTheKey) {
    EXPECT_EQ(ReadRegString("PrevNickName"), "");
    EXPECT_EQ(ReadRegInteger("StartsCount"), 0);
    EXPECT_FALSE(std::filesystem::exists(TRegistry::KeyFile(SettingsKey)));
    WriteRegInteger("StartsCount", 1);
    // Brings the write to the disk before the file is looked for.
    TRegistry::FinishWrites();
    EXPECT_TRUE(std::filesystem::exists(TRegistry::KeyFile(SettingsKey)));
}

TEST_F(Settings, ValuesRoundTripAndWrongTypesReadAsDefaults) {
    // The number stored is the volume plus 2000, so -5000 is kept as -3000.
    WriteRegInteger("SoundVolume", -5000 + 2000);
    EXPECT_EQ(ReadRegInteger("SoundVolume") - 2000, -5000);
    WriteRegString("PrevNickName", "老王");
    EXPECT_EQ(ReadRegString("PrevNickName"), "老王");
    // The stored type counts and not the look of the text: "120" does not read as a number.
    WriteRegString("FormLeft", "120");
    EXPECT_EQ(ReadRegInteger("FormLeft"), 0);
    WriteRegInteger("InstallPath", 3);
    EXPECT_EQ(ReadRegString("InstallPath"), "");
    EXPECT_EQ(ReadRegInteger("MusicVolume"), 0);
}

// The settings whose numbers are counted up or taken as a choice read a stored number outside their range as
// the value a missing one has.
TEST_F(Settings, NumbersOutsideTheirRangeReadAsTheSettingsDefault) {
    // The highest StartsCount reads as 0, since adding one to it would overflow; one less is still
    // good. The window positions and MuteSound have no range here and read back as stored.
    const int32_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        int32_t stored, read;
    } cases[] = {
        {"StartsCount", highest, 0},
        {"StartsCount", highest - 1, highest - 1},
        {"StartsCount", -1, 0},
        {"PrevPersonID", lowest, 0},
        {"PrevPersonID", 250, 250},
        {"PrevPersonID", 251, 0},
        {"PrevDifficulty", 4, 4},
        {"PrevDifficulty", 5, 0},
        {"PrevProfession", 7, 0},
        {"PrevProfession", 6, 6},
        {"PrevMode", 3, 0},
        {"PrevMode", -2, 0},
        {"SoundVolume", -5000, -5000},
        {"SoundVolume", -5001, 0},
        {"SoundVolume", 2001, 0},
        {"MusicVolume", -7000, -7000},
        {"MusicVolume", 1, 0},
        {"MusicVolume", lowest, 0},
        {"FormLeft", lowest, lowest},
        {"FormTop", highest, highest},
        {"MuteSound", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
        WriteRegInteger(c.name, c.stored);
        EXPECT_EQ(ReadRegInteger(c.name), c.read);
    }
}

// Start-up reads every setting; the file is read from the disk once for all of them.
TEST_F(Settings, EveryReadAfterTheFirstComesFromWhatWasReadBefore) {
    WriteRegInteger("MuteSound", 1);
    WriteRegString("PrevNickName", "老王");
    TRegistry::FinishWrites(); // on the disk before another program adds to it
    std::ofstream(TRegistry::KeyFile(SettingsKey), std::ios::app) << "i\tSpeedup\t1\n";
    // FileReads is a running count, so only the difference matters. The appended line makes one
    // read necessary; the 41 calls that follow may not cause a second.
    uint64_t before = TRegistry::FileReads();
    const char* names[] = {"FormLeft",       "FormTop",        "MuteSound", "MuteMusic",   "SoundVolume",
                           "MusicVolume",    "HideSkillUsage", "Speedup",   "StartsCount", "PrevPersonID",
                           "PrevDifficulty", "PrevProfession", "PrevMode"};
    for (int round = 0; round < 3; ++round)
        for (const char* n : names) ReadRegInteger(n);
    EXPECT_EQ(ReadRegString("PrevNickName"), "老王");
    EXPECT_EQ(ReadRegInteger("Speedup"), 1);
    EXPECT_EQ(TRegistry::FileReads() - before, 1u);
}

} // namespace
