/*
 * Checks the game's lookup tables and small rules at the edges of their ranges: names and texts by
 * number, chances, loans, sentences, vehicle sounds, lender rates and city texts. Where a rule
 * reads a global, as with Respect and AdvancedMode, the test saves it and puts it back, and where
 * a text is picked at random the test scripts or counts the draw.
 */
#include <gtest/gtest.h>

#include "rules/Utilities.h"
#include "support/ScriptedRandom.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

#include <cstring>

namespace {

TEST(GameTables, NumbersOutsideATableGiveTheEmptyText) {
    // Body styles count from 0, with 20 the first number past the end; for skills, professions and
    // training 0 is already outside, as is 7.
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
    // Filled beforehand, so the empty result shows that an unknown type clears both texts instead
    // of leaving them as they were.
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
        if (v <= 9) {
            EXPECT_NE(GetBossName(v), "") << v;
        }
    }
}

TEST(GameTables, OrdinalsNameOneToTenAndNumberTheRest) {
    // The two spaces after the second name belong to the table's text. Past ten, and below one,
    // the figure itself is put after the word number.
    struct Case {
        int32_t n;
        const char* text;
    } cases[] = {{1, "第一"}, {2, "第二  "}, {10, "第十"}, {11, "number11"}, {0, "number0"}, {-3, "number-3"}};
    for (const Case& c : cases) EXPECT_EQ(GetOrdinalName(c.n), c.text) << c.n;
}

TEST(GameTables, SkillLevelWordsChangeEveryTwentyPoints) {
    // Skills outside 0 to 100 take the nearest word: -5 reads like 19 and 150 like 80.
    struct Case {
        int32_t skill;
        const char* word;
    } cases[] = {{-5, "新人,"}, {19, "新人,"}, {20, "内行,"}, {59, "老手,"},
                 {79, "专家,"}, {80, "大师,"}, {150, "大师,"}};
    for (const Case& c : cases) EXPECT_EQ(GetSkillLevelName(c.skill), c.word) << c.skill;
}

TEST(GameRules, SkillChanceRunsFromATenthToNineTenths) {
    // The three points lie on a line, 0.1 + 0.008 x skill: 50 gives 0.1 + 0.4 = 0.5.
    EXPECT_NEAR(static_cast<double>(SkillToChance(0)), 0.1, 1e-12);
    EXPECT_NEAR(static_cast<double>(SkillToChance(100)), 0.9, 1e-12);
    EXPECT_NEAR(static_cast<double>(SkillToChance(50)), 0.5, 1e-12);
    // No clamping: a boosted value past 100 goes past 0.9.
    EXPECT_GT(SkillToChance(110), SkillToChance(100));
}

TEST(GameRules, MaxLoanFollowsRespect) {
    int32_t saved = Respect;
    // The cases fit 150000 + 1000 x respect: -100 gives 50000.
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
    // The weights of entries 1 to 11 add up to 127 months; the 5 in entry 0 adds nothing.
    uint32_t all[12] = {5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(GetSentenceMonths(all), 4u + 6 + 4 + 1 + 2 + 4 + 12 + 24 + 30 + 20 + 20);
    uint32_t twice[12] = {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 2};
    EXPECT_EQ(GetSentenceMonths(twice), 3u * 1 + 2u * 20);
}

TEST(GameRules, NoticeableActionsOnlyInTheAdvancedMode) {
    bool saved = AdvancedMode;
    const bool advanced[14] = {false, true, true, true, true, true, true, true, true, false, true, true, true, false};
    // Runs one past the table on both sides; the range test stands before the index so that
    // advanced is not read out of bounds.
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
        // Letter keys pair with their capital, as z with Z; actions 10 and 11 use punctuation,
        // which this sum does not fit.
        if (a != 10 && a != 11) {
            EXPECT_EQ(info.HotKey2, info.HotKey - 'a' + 'A') << a;
        }
    }
    // info still holds action 13 here, so all three fields must be cleared for an unknown action.
    GetTurnActionInfo(14, info);
    EXPECT_EQ(info.Hint, "");
    EXPECT_EQ(info.HotKey, 0);
    EXPECT_EQ(info.HotKey2, 0);
}

TEST(GameTables, BumperStickerTakesExactlyOneDraw) {
    {
        ScriptedRandom draws({{"which alarm sticker", 6, 5}});
        EXPECT_EQ(GetBumperStickerText(true), "我有电子狗……");
    }
    {
        ScriptedRandom draws({{"which alarm sticker", 6, 0}});
        EXPECT_EQ(GetBumperStickerText(true), "注意！自动警报器");
    }
    {
        ScriptedRandom draws({{"which bumper slogan", 39, 38}});
        EXPECT_NE(GetBumperStickerText(false), "");
    }
    // Counts the draws on the seeded generator: a second draw would shift the random results that
    // follow.
    RandSeed(7);
    GetBumperStickerText(false);
    EXPECT_EQ(RandomDrawCount(), 1u);
}

TEST(GameTables, MonikersAreDrawnFromOneHundredSixtyFour) {
    for (int32_t k : {0, 163}) {
        ScriptedRandom draws({{"which moniker", 164, k}});
        AnsiString m = GetRandomMoniker();
        EXPECT_FALSE(m.empty());
        for (char ch : m) EXPECT_TRUE(ch == ' ' || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) << m;
    }
}

} // namespace

namespace {

GCarModel Model(uint8_t bodyStyle, uint8_t setType) {
    GCarModel m{};
    m.BodyStyle = bodyStyle;
    m.SetType = setType;
    return m;
}

TEST(Vehicles, TwoWheelersAndLargeVehiclesByBodyStyle) {
    // Styles 16 to 19 are two-wheelers and can be towed; 12 to 15 are the large vehicles that
    // cannot.
    for (uint8_t style = 0; style < 20; ++style) {
        GCarModel m = Model(style, 0);
        EXPECT_EQ(IsMotorbikeModel(m), style >= 16) << int(style);
        EXPECT_EQ(IsTowableModel(m), style < 12 || style > 15) << int(style);
    }
}

TEST(Vehicles, SoundsByTwoWheelerAndRacing) {
    // Racing, set type 1, adds 1 to the start and drive sounds and a two-wheeler adds 2, so a
    // racing two-wheeler has 40 + 3 = 43 and 15 + 3 = 18. For two-wheelers the parking sound is 0.
    struct Case {
        uint8_t style, setType;
        int32_t start, park, drive;
    } cases[] = {
        {4, 0, 40, 44, 15}, {0, 1, 41, 44, 16}, {16, 0, 42, 0, 17}, {17, 1, 43, 0, 18}, {12, 2, 40, 44, 15},
    };
    for (const Case& c : cases) {
        GCarModel m = Model(c.style, c.setType);
        EXPECT_EQ(GetVehicleStartSound(m), c.start) << int(c.style);
        EXPECT_EQ(GetVehicleParkSound(m), c.park) << int(c.style);
        EXPECT_EQ(GetVehicleDriveSound(m), c.drive) << int(c.style);
    }
}

TEST(GameRules, LenderRateFallsWithGoodwillAndIsHalvedForTheMafia) {
    EXPECT_EQ(GetLenderDailyRate(nullptr), 0.0);
    GGroup lender;
    lender.Kind = 22;
    // The expected value is a float widened to double, to match a rate held in float precision; a
    // plain 0.003333 would differ too much.
    EXPECT_DOUBLE_EQ(GetLenderDailyRate(&lender), double(0.003333f));
    lender.Goodwill = 50;
    // Goodwill takes its own percentage off the rate: 50 halves it and 100 leaves nothing.
    EXPECT_DOUBLE_EQ(GetLenderDailyRate(&lender), 0.5 * double(0.003333f));
    GGroup boss;
    boss.Kind = 14;
    EXPECT_DOUBLE_EQ(GetLenderDailyRate(&boss), double(0.001667f));
    boss.Goodwill = 100;
    EXPECT_EQ(GetLenderDailyRate(&boss), 0.0);
}

TEST(Cities, SetupFillsTheTextsOfEachCityOnly) {
    for (GCityInfo& c : Cities) c = GCityInfo{};
    SetupCity(0);
    SetupCity(8);
    for (const GCityInfo& c : Cities) EXPECT_EQ(c.Name[0], 0);
    // Set before the setup, to show that SetupCity fills in the texts and keeps this field.
    Cities[2].PoliceReadiness = 40;
    for (int32_t c = 1; c <= 7; ++c) SetupCity(c);
    EXPECT_EQ(Cities[2].PoliceReadiness, 40);
    for (int32_t c = 1; c <= 7; ++c) {
        EXPECT_NE(GetCityName(c), "") << c;
        EXPECT_NE(GetCityAirportName(c), "") << c;
        EXPECT_EQ(strlen(Cities[c - 1].StateCode), 2u) << c;
        // An airport is named with its state and city in full-width parentheses.
        EXPECT_NE(GetCityAirportName(c).find("（"), AnsiString::npos) << c;
        EXPECT_NE(GetCityAirportName(c).find(GetCityName(c) + "）"), AnsiString::npos) << c;
    }
    EXPECT_EQ(GetCityName(3), "洛杉矶");
    EXPECT_STREQ(Cities[5].StateCode, "MA");
    EXPECT_EQ(GetCityAirportName(4), "迈阿密机场（佛罗里达，迈阿密）");
    EXPECT_EQ(GetCityName(0), "");
    EXPECT_EQ(GetCityName(8), "");
    EXPECT_EQ(GetCityAirportName(-1), "");
}

} // namespace
