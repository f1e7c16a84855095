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
    ScriptedRandom script({3, 0, 9});
    EXPECT_EQ(Random(4), 3);
    EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(Random(10), 9);
    EXPECT_EQ(RandomDrawCount(), 3u);
}

TEST(Random, AScriptOfFirstDrawsHandsOverToTheSeededGenerator) {
    RandSeed(7);
    const int32_t first = Random(1000), second = Random(1000);
    RandSeed(7);
    {
        ScriptedRandom script({5}, ScriptedRandom::ThenGenerator);
        EXPECT_EQ(Random(10), 5);
        EXPECT_EQ(Random(1000), first) << "the generator goes on where the seed left it";
        EXPECT_EQ(Random(1000), second);
    }
}

TEST(Random, ScriptFaultsAreReported) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptRandom({});
            Random(5);
            ClearRandomScript();
        },
        "past the end");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptRandom({5});
            Random(5);
            ClearRandomScript();
        },
        "out of range");
}

#ifdef KESTRANE_CHECKED
TEST(Random, DrawingFromNoCandidatesIsReportedAndGivesZero) {
    static int32_t v;
    v = 1;
    EXPECT_NONFATAL_FAILURE(v = Random(0), "no candidates");
    EXPECT_EQ(v, 0);
}
#endif

} // namespace
