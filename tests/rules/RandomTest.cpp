/*
 * Checks the random draws the rules rest on: seeded ones repeat and stay in range, and scripted
 * ones come back as written. The generator is global state that RandSeed resets, and a
 * ScriptedRandom answers Random for as long as it is in scope. Its faults are themselves test
 * failures, raised at a wrong draw, at construction or at the end of its scope, so the tests of
 * those faults catch the failures and look at their text.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "rules/Random.h"
#include "support/ScriptedRandom.h"

namespace {

TEST(Random, SameSeedGivesSameDraws) {
    RandSeed(99);
    std::vector<int32_t> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random(1000));
    RandSeed(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random(1000), a[i]);
}

TEST(Random, DrawsStayInRangeAndCoverIt) {
    RandSeed(1);
    bool seen[7] = {};
    // In 1000 draws a given value of the seven is missed with a chance of (6/7)^1000, practically
    // none, and the fixed seed makes the outcome repeat.
    for (int i = 0; i < 1000; ++i) {
        int32_t v = Random(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        seen[v] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(Random(0x7FFFFFFF), 0x7FFFFFFF);
}

TEST(Random, ScriptedDrawsComeInOrderAndAreCounted) {
    ScriptedRandom script({{"the first", 4, 3}, {"the only candidate", 1, 0}, {"the last", 10, 9}});
    EXPECT_EQ(Random(4), 3);
    EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(Random(10), 9);
    EXPECT_EQ(RandomDrawCount(), 3u);
}

TEST(Random, AScriptOfFirstDrawsHandsOverToTheSeededGenerator) {
    RandSeed(7);
    // The scripted draw further down must not advance the generator, or these two would come back
    // shifted by one.
    const int32_t first = Random(1000), second = Random(1000);
    RandSeed(7);
    {
        ScriptedRandom script({{"the first roll", 10, 5}}, ScriptedRandom::ThenGenerator);
        EXPECT_EQ(Random(10), 5);
        EXPECT_EQ(Random(1000), first) << "the generator goes on where the seed left it";
        EXPECT_EQ(Random(1000), second);
    }
}

// Each fault names the entry and its place in the script, so a change in the order of the game's draws reads
// as the draw that moved.
TEST(Random, ScriptFaultsNameTheEntryAndItsPlace) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom script({{"the lock holds", 2, 1}, {"which guard turns", 3, 0}});
            EXPECT_EQ(Random(2), 1);
            Random(5);
        },
        "draw 2, 'which guard turns' (0 of 3): the game drew from 5");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom script({{"the lock holds", 2, 1}});
            Random(2);
            Random(7);
        },
        "draw 2, past the script's 1: the game drew from 7");
    // The entries left over are reported when the script goes out of scope at the closing brace.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedRandom script({{"the lock holds", 2, 1}, {"which guard turns", 3, 0}, {"the dog wakes", 2, 0}});
            Random(2);
        },
        "draw 2, 'which guard turns' (0 of 3) and 1 more: left unused");
    // A range of 2 allows 0 and 1; the value 2 is reported with no draw made.
    EXPECT_NONFATAL_FAILURE(ScriptedRandom script({{"the lock holds", 2, 2}}),
                            "draw 1, 'the lock holds' (2 of 2): the value lies outside the range");
}

TEST(Random, AFaultyScriptFailsOnceAndTheGeneratorDrawsOn) {
    testing::TestPartResultArray failures;
    {
        // Declared before the script and so destroyed after it: a failure from the script's
        // destructor is still caught here.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ScriptedRandom script({{"which guard turns", 3, 0}, {"the dog wakes", 2, 0}});
        for (int i = 0; i < 50; ++i) {
            int32_t v = Random(5);
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 5);
        }
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("'which guard turns'"), std::string::npos);
}

#ifdef KESTRANE_CHECKED
TEST(Random, DrawingFromNoCandidatesIsReportedAndGivesZero) {
    static int32_t v;
    // Set at run time, because a static keeps its value when the test is repeated.
    v = 1;
    EXPECT_NONFATAL_FAILURE(v = Random(0), "no candidates");
    EXPECT_EQ(v, 0);
}
#endif

} // namespace
