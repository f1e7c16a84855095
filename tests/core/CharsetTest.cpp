#include <gtest/gtest.h>

#include "platform/core/Charset.h"

namespace {

struct Case {
    const char* name;
    const char* gbk;  // compiled to GBK bytes
    const char* utf8; // written as UTF-8 bytes
};

const Case Cases[] = {
    {"title", "Kestrane Ⅵ", "Kestrane \xE2\x85\xA5"},
    {"police", "警察", "\xE8\xAD\xA6\xE5\xAF\x9F"},
    {"hospital", "医院", "\xE5\x8C\xBB\xE9\x99\xA2"},
    {"mixed", "$1,234 现金", "$1,234 \xE7\x8E\xB0\xE9\x87\x91"},
    {"empty", "", ""},
};

TEST(Charset, GbkAndUtf8RoundTripTheGamesTexts) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
    }
}

TEST(Charset, LiteralsAreStoredAsGbk) {
    // 警 is 0xBE 0xAF in GBK: two bytes, the first a lead byte.
    std::string s = "警";
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 0xBE);
    EXPECT_EQ(static_cast<unsigned char>(s[1]), 0xAF);
    EXPECT_TRUE(IsGbkLeadByte(0xBE));
    EXPECT_FALSE(IsGbkLeadByte('A'));
}

TEST(Charset, InvalidBytesBecomeReplacementCharacters) {
    // A lone lead byte at the end, and a byte that is no GBK character.
    EXPECT_EQ(GbkToUtf8("A\xBE"), "A\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8("\xFF"
                        "B"),
              "\xEF\xBF\xBD"
              "B");
    std::vector<uint32_t> cps = GbkToCodePoints("警A");
    ASSERT_EQ(cps.size(), 2u);
    EXPECT_EQ(cps[0], 0x8B66u);
    EXPECT_EQ(cps[1], uint32_t('A'));
}

TEST(Charset, UnencodableCharactersBecomeQuestionMarks) {
    // An emoji has no GBK form.
    EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80"
                        "b"),
              "a?b");
}

} // namespace

namespace {

TEST(Charset, ControlBytesPassThroughAndEachBadCharacterIsOneMark) {
    EXPECT_EQ(Utf8ToGbk("\x01"
                        "\xE8\xAD\xA6"
                        "\x01"),
              "\x01"
              "警\x01");
    EXPECT_EQ(Utf8ToGbk("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), "??");
}

} // namespace
