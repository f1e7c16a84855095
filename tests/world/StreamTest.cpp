/*
 * Fixes the byte layout of saved data and the way reads fail. Values go into a write stream, its
 * bytes are compared or handed to a read stream, and the values must come back with nothing left
 * over. The failure tests feed short or oversized input and check that the target is cleared and
 * the stream reports the error from then on.
 */
#include <gtest/gtest.h>

#include "world/Persist.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

TEST(Stream, ValuesAreLittleEndianWithNoPaddingBetween) {
    GWriteStream w;
    WriteByte(w, static_cast<uint8_t>(0xAB));
    WriteInt(w, static_cast<int32_t>(-2));
    WriteInt(w, static_cast<uint32_t>(0x01020304));
    WriteByte(w, true);
    WriteFloat(w, 1.0f);
    WriteDouble(w, 2.0);
    WriteString(w, "ab");
    // -2 becomes FE FF FF FF and 1.0f, which is 0x3F800000, becomes 00 00 80 3F. The text is a
    // four-byte length of 2 and then its characters, with no terminator.
    EXPECT_EQ(w.Bytes(), Bytes({0xAB, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 0x00, 0x80, 0x3F,
                                0, 0, 0, 0, 0, 0, 0, 0x40, 0x02, 0, 0, 0, 'a', 'b'}));

    GReadStream r(w.Bytes().data(), w.Bytes().size());
    uint8_t b = 0;
    int32_t i = 0;
    uint32_t u = 0;
    bool flag = false;
    float f = 0;
    double d = 0;
    AnsiString text;
    // The bytes carry no type marks, so reads must follow the order of the writes.
    EXPECT_TRUE(ReadByte(r, b) && ReadInt(r, i) && ReadInt(r, u) && ReadByte(r, flag) && ReadFloat(r, f) &&
                ReadDouble(r, d) && ReadString(r, text));
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_TRUE(flag);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(r.Left(), 0u);
    EXPECT_TRUE(r.Ok());
}

TEST(Stream, StringIsCutAtItsFirstZeroByte) {
    GWriteStream w;
    // The explicit length 5 keeps the zero byte inside the string; a plain literal would end at
    // "ab".
    WriteString(w, AnsiString("ab\0cd", 5));
    GReadStream r(w.Bytes().data(), w.Bytes().size());
    AnsiString text;
    EXPECT_TRUE(ReadString(r, text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(r.Left(), 0u);
}

TEST(Stream, ShortReadsFailAndStayFailed) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The second length is 0x00010001, or 65537, with no text after it.
    const Case cases[] = {
        {"string length beyond the bytes left", Bytes({5, 0, 0, 0, 'a', 'b'})},
        {"string length beyond the largest text", Bytes({0x01, 0x00, 0x01, 0x00})},
        {"huge string length", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
        {"length cut short", Bytes({2, 0})},
    };
    for (const Case& c : cases) {
        GReadStream r(c.bytes.data(), c.bytes.size());
        AnsiString text = "old";
        EXPECT_FALSE(ReadString(r, text)) << c.name;
        EXPECT_EQ(text, "") << c.name;
        EXPECT_FALSE(r.Ok()) << c.name;
        // Once failed, even a read that would fit yields zero and fails.
        uint8_t b = 7;
        EXPECT_FALSE(ReadByte(r, b)) << c.name;
        EXPECT_EQ(b, 0) << c.name;
    }
}

TEST(Stream, CountIsRefusedAboveCapacityOrBeyondTheBytesLeft) {
    struct Case {
        const char* name;
        uint32_t count;
        size_t bytesAfter;
        bool accepted;
    };
    // Three records of 8 bytes need 24, so 23 bytes refuse the count before any record is read.
    const Case cases[] = {
        {"at capacity, enough bytes", 50, 50 * 8, true},
        {"capacity + 1", 51, 51 * 8, false},
        {"one record too few bytes", 3, 3 * 8 - 1, false},
        {"zero with nothing after", 0, 0, true},
        {"all bits set", 0xFFFFFFFFu, 64, false},
    };
    for (const Case& c : cases) {
        GWriteStream w;
        WriteInt(w, c.count);
        std::vector<uint8_t> pad(c.bytesAfter);
        w.Write(pad.data(), pad.size());
        GReadStream r(w.Bytes().data(), w.Bytes().size());
        uint32_t n = 99;
        EXPECT_EQ(r.ReadCount(n, 50, 8), c.accepted) << c.name;
        EXPECT_EQ(r.Ok(), c.accepted) << c.name;
        if (!c.accepted) EXPECT_EQ(n, 0u) << c.name;
    }
}

struct Sample {
    uint8_t Flag;
    uint8_t Padding[3];
    int32_t Value;
    char Text[8];
};

// Padding is left out here, which is how the raw writer knows to put zeros there.
template <class F> void RawFields(F& f, Sample& r) { f(r.Flag)(r.Value)(r.Text); }

TEST(Stream, RawRecordWritesPaddingAsZeroAndEndsTextsInNul) {
    Sample s;
    // The 0xCC fill would show up in the output if padding were copied from memory.
    std::memset(&s, 0xCC, sizeof(s));
    s.Flag = 1;
    s.Value = 0x11223344;
    std::memcpy(s.Text, "abcdefgh", 8); // no terminator in memory
    GWriteStream w;
    WriteRaw(w, s);
    EXPECT_EQ(w.Bytes(), Bytes({1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));

    Sample back{};
    GReadStream r(w.Bytes().data(), w.Bytes().size());
    EXPECT_TRUE(ReadRaw(r, back));
    EXPECT_EQ(back.Value, 0x11223344);
    // The eighth character gives way to the terminator on reading, though the stream holds all
    // eight.
    EXPECT_STREQ(back.Text, "abcdefg");
}

} // namespace
