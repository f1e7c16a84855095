#include <gtest/gtest.h>

#include "support/ScriptedRandom.h"
#include "foundation/Utilities.h"
#include "world/Game.h"

namespace {

TEST(GameTables, NumbersOutsideATableGiveTheEmptyText) {
    EXPECT_EQ(GetBodyStyleName(20), "");
    EXPECT_EQ(GetBodyStyleName(-1), "");
    EXPECT_EQ(GetBodyStyleName(15), "Bus");
    for (int32_t n : {0, 7, -1}) {
        EXPECT_EQ(GetSkillName(n), "") << n;
        EXPECT_EQ(GetProfessionName(n), "") << n;
        EXPECT_EQ(GetTrainingName(n), "") << n;
    }
    EXPECT_EQ(GetDifficultyName(0), "");
    EXPECT_EQ(GetDifficultyName(5), "");
    EXPECT_EQ(GetCarEvidenceText(13), "");
    EXPECT_EQ(GetPersonFeatureText(5), "");
    EXPECT_EQ(GetRetireDestinationName(5), "");
    EXPECT_EQ(GetDealerName(0), "");
    EXPECT_EQ(GetDealerName(11), "");
    EXPECT_EQ(GetBossName(10), "");
    EXPECT_EQ(GetInformerName(11), "");
    AnsiString name = "x", description = "y";
    GetPersonTypeInfo(10, name, description);
    EXPECT_EQ(name + description, "");
    GetCarSetTypeInfo(4, name, description);
    EXPECT_EQ(name + description, "");
}

TEST(GameTables, EveryVariantOfTheUnderworldHasAName) {
    for (int32_t v = 1; v <= 10; ++v) {
        EXPECT_NE(GetDealerName(v), "") << v;
        EXPECT_NE(GetInformerName(v), "") << v;
        if (v <= 9) EXPECT_NE(GetBossName(v), "") << v;
    }
}

TEST(GameTables, OrdinalsNameOneToTenAndNumberTheRest) {
    struct Case {
        int32_t n;
        const char* text;
    } cases[] = {{1, "第一"}, {2, "第二  "}, {10, "第十"}, {11, "number11"}, {0, "number0"}, {-3, "number-3"}};
    for (const Case& c : cases) EXPECT_EQ(GetOrdinalName(c.n), c.text) << c.n;
}

TEST(GameTables, SkillLevelWordsChangeEveryTwentyPoints) {
    struct Case {
        int32_t skill;
        const char* word;
    } cases[] = {{-5, "新人,"}, {19, "新人,"}, {20, "内行,"}, {59, "老手,"}, {79, "专家,"}, {80, "大师,"}, {150, "大师,"}};
    for (const Case& c : cases) EXPECT_EQ(GetSkillLevelName(c.skill), c.word) << c.skill;
}

TEST(GameRules, SkillChanceRunsFromATenthToNineTenths) {
    EXPECT_NEAR(static_cast<double>(SkillToChance(0)), 0.1, 1e-12);
    EXPECT_NEAR(static_cast<double>(SkillToChance(100)), 0.9, 1e-12);
    EXPECT_NEAR(static_cast<double>(SkillToChance(50)), 0.5, 1e-12);
    // No clamping: a boosted value past 100 goes past 0.9.
    EXPECT_GT(SkillToChance(110), SkillToChance(100));
}

TEST(GameRules, MaxLoanFollowsRespect) {
    int32_t saved = Respect;
    struct Case {
        int32_t respect, loan;
    } cases[] = {{-100, 50000}, {0, 150000}, {100, 250000}};
    for (const Case& c : cases) {
        Respect = c.respect;
        EXPECT_EQ(GetMaxLoan(), c.loan) << c.respect;
    }
    Respect = saved;
}

TEST(GameRules, SentenceWeighsEachCrimeAndNeverEntryZero) {
    uint32_t counters[12] = {};
    counters[0] = 1000;
    EXPECT_EQ(GetSentenceMonths(counters), 0u);
    counters[9] = 1; // a police officer killed
    EXPECT_EQ(GetSentenceMonths(counters), 30u);
    uint32_t all[12] = {5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(GetSentenceMonths(all), 4u + 6 + 4 + 1 + 2 + 4 + 12 + 24 + 30 + 20 + 20);
    uint32_t twice[12] = {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 2};
    EXPECT_EQ(GetSentenceMonths(twice), 3u * 1 + 2u * 20);
}

TEST(GameRules, NoticeableActionsOnlyInTheAdvancedMode) {
    bool saved = AdvancedMode;
    const bool advanced[14] = {false, true, true, true, true, true, true, true, true, false, true, true, true, false};
    for (int32_t a = -1; a <= 14; ++a) {
        AdvancedMode = false;
        EXPECT_FALSE(IsNoticeableAction(a)) << a;
        AdvancedMode = true;
        EXPECT_EQ(IsNoticeableAction(a), a >= 0 && a < 14 && advanced[a]) << a;
    }
    AdvancedMode = saved;
}

TEST(GameTables, TurnActionsHaveHintsAndShiftedKeys) {
    GTurnActionInfo info;
    GetTurnActionInfo(10, info);
    EXPECT_EQ(info.Hint, "离开作案现场");
    EXPECT_EQ(info.HotKey, ',');
    EXPECT_EQ(info.HotKey2, '<');
    GetTurnActionInfo(11, info);
    EXPECT_EQ(info.HotKey, '.');
    EXPECT_EQ(info.HotKey2, '>');
    GetTurnActionInfo(0, info);
    EXPECT_EQ(info.Hint, "本回合按兵不动");
    EXPECT_EQ(info.HotKey, 'z');
    for (int32_t a = 0; a < 14; ++a) {
        GetTurnActionInfo(a, info);
        EXPECT_NE(info.Hint, "") << a;
        if (a != 10 && a != 11) EXPECT_EQ(info.HotKey2, info.HotKey - 'a' + 'A') << a;
    }
    GetTurnActionInfo(14, info);
    EXPECT_EQ(info.Hint, "");
    EXPECT_EQ(info.HotKey, 0);
    EXPECT_EQ(info.HotKey2, 0);
}

TEST(GameTables, BumperStickerTakesExactlyOneDraw) {
    {
        ScriptedRandom draws({5});
        EXPECT_EQ(GetBumperStickerText(true), "我有电子狗……");
    }
    {
        ScriptedRandom draws({0});
        EXPECT_EQ(GetBumperStickerText(true), "注意！自动警报器");
    }
    {
        ScriptedRandom draws({38});
        EXPECT_NE(GetBumperStickerText(false), "");
    }
    RandSeed(7);
    GetBumperStickerText(false);
    EXPECT_EQ(RandomDrawCount(), 1u);
}

TEST(GameTables, MonikersAreDrawnFromOneHundredSixtyFour) {
    for (int32_t k : {0, 163}) {
        ScriptedRandom draws({k});
        AnsiString m = GetRandomMoniker();
        EXPECT_FALSE(m.empty());
        for (char ch : m) EXPECT_TRUE(ch == ' ' || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) << m;
    }
}

} // namespace
