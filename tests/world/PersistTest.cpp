/*
 * Checks the binary streams and the data files built on them, together with picture file names,
 * high score ids and game paths. The stream tests fix the byte layout and the rule that a reader
 * which has failed once stays failed. The file tests fill global tables, save them, compare bytes
 * at computed offsets, then load back intact and damaged copies. Because those tables are shared
 * by the whole program, the fixture resets them around each of its tests, and messages raised by a
 * load or save are collected by a recorder and taken after each step.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "rules/GameFolders.h"
#include "rules/Utilities.h"
#include "support/FileHelpers.h"
#include "support/MessageRecorder.h"
#include "support/TempFolder.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

// Takes ints so that hex values and character literals can stand in one list without narrowing
// errors; each is cut to its low eight bits.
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
    // The fields add up to 1 + 4 + 4 + 1 + 4 + 8 + 4 + 2 = 28 bytes. -2 is FE FF FF FF, 1.0f is
    // 0x3F800000 and so ends in 80 3F, and 2.0 is seven zero bytes and 0x40. The string is its
    // length in four bytes and then its letters, with no terminator.
    EXPECT_EQ(w.Bytes(), Bytes({0xAB, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 0x00, 0x80, 0x3F,
                                0,    0,    0,    0,    0,    0,    0,    0x40, 0x02, 0,    0,    0,    'a',  'b'}));

    GReadStream r(w.Bytes().data(), w.Bytes().size());
    uint8_t b = 0;
    int32_t i = 0;
    uint32_t u = 0;
    bool flag = false;
    float f = 0;
    double d = 0;
    AnsiString text;
    EXPECT_TRUE(ReadByte(r, b) && ReadInt(r, i) && ReadInt(r, u) && ReadByte(r, flag) && ReadFloat(r, f) &&
                ReadDouble(r, d) && ReadString(r, text));
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_TRUE(flag);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(text, "ab");
    // Nothing left over means the reader took the same widths as the writer put down, field by
    // field.
    EXPECT_EQ(r.Left(), 0u);
    EXPECT_TRUE(r.Ok());
}

TEST(Stream, StringIsCutAtItsFirstZeroByte) {
    GWriteStream w;
    // The explicit length 5 is needed to get the zero byte and "cd" into the string at all; a
    // plain literal would already end after "ab".
    WriteString(w, AnsiString("ab\0cd", 5));
    GReadStream r(w.Bytes().data(), w.Bytes().size());
    AnsiString text;
    EXPECT_TRUE(ReadString(r, text));
    EXPECT_EQ(text, "ab");
    // Wherever the cut is made, the reader must step past all that was written, or the next field
    // would be read from the wrong place.
    EXPECT_EQ(r.Left(), 0u);
}

TEST(Stream, ShortReadsFailAndStayFailed) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The lengths are little-endian: 5 with two letters behind it, 0x00010001 = 65537, and
    // 0xFFFFFFFF. The last case has only two of the four length bytes, so it fails before there is
    // a length to judge.
    const Case cases[] = {
        {"string length beyond the bytes left", Bytes({5, 0, 0, 0, 'a', 'b'})},
        {"string length beyond the largest text", Bytes({0x01, 0x00, 0x01, 0x00})},
        {"huge string length", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
        {"length cut short", Bytes({2, 0})},
    };
    for (const Case& c : cases) {
        GReadStream r(c.bytes.data(), c.bytes.size());
        // Starts with a value so that the empty text expected below proves a failed read clears
        // its output rather than leaving it.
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

// ReadCount gets the table's capacity (50) and the bytes each record takes (8), and must refuse a
// count before the caller starts to fill a table with it. Three records need 24 bytes, so 23 are
// refused, while a count of zero is fine at the very end of the data.
TEST(Stream, CountIsRefusedAboveCapacityOrBeyondTheBytesLeft) {
    struct Case {
        const char* name;
        uint32_t count;
        size_t bytesAfter;
        bool accepted;
    };
    const Case cases[] = {
        {"at capacity, enough bytes", 50, 50 * 8, true},   {"capacity + 1", 51, 51 * 8, false},
        {"one record too few bytes", 3, 3 * 8 - 1, false}, {"zero with nothing after", 0, 0, true},
        {"all bits set", 0xFFFFFFFFu, 64, false},
    };
    for (const Case& c : cases) {
        GWriteStream w;
        WriteInt(w, c.count);
        std::vector<uint8_t> pad(c.bytesAfter);
        w.Write(pad.data(), pad.size());
        GReadStream r(w.Bytes().data(), w.Bytes().size());
        // 99 is neither zero nor a count used in the cases, so a refused count that comes back as
        // 0 was plainly set by ReadCount.
        uint32_t n = 99;
        EXPECT_EQ(r.ReadCount(n, 50, 8), c.accepted) << c.name;
        EXPECT_EQ(r.Ok(), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(n, 0u) << c.name;
        }
    }
}

// The padding is spelled out as a field, so the 16 bytes (1 + 3 + 4 + 8) can be compared one by
// one with what is written.
struct Sample {
    uint8_t Flag;
    uint8_t Padding[3];
    int32_t Value;
    char Text[8];
};

// Names the fields that carry data, in memory order. Padding is left out on purpose: the bytes
// between the named fields are the ones the test expects as zero. A field added to Sample has to
// be added here as well.
template <class F> void RawFields(F& f, Sample& r) { f(r.Flag)(r.Value)(r.Text); }

TEST(Stream, RawRecordWritesPaddingAsZeroAndEndsTextsInNul) {
    Sample s;
    // Fills the padding with a value other than zero, so zeros in the output cannot simply have
    // been copied from memory.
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
    // All eight letters are in the file, but the last place of the field is given up for the
    // terminator on reading, so "h" is lost.
    EXPECT_STREQ(back.Text, "abcdefg");
}

} // namespace

namespace {

const size_t TagSize = 14; // u32 length 10 and the ten letters
// The tag, 250 templates of 72 bytes and their count, then 300 car models of 148 bytes and their
// count: 14 + 18000 + 4 + 44400 + 4 = 62422. The tables are stored whole, so the size is the same
// however many rows are in use.
const size_t UserDataSize = TagSize + 250 * 72 + 4 + 300 * 148 + 4;
// Four tables of seven records at 140 bytes each: 14 + 3920 = 3934. No count is stored.
const size_t ScoresSize = TagSize + 4 * 7 * 140;

// Builds a file with a valid tag and a body of zeros, since resize fills the new bytes with zero.
// Tests then patch only the bytes they care about.
std::vector<uint8_t> Tagged(const char* tag, size_t bodySize) {
    GWriteStream w;
    WriteString(w, tag);
    std::vector<uint8_t> bytes = w.Bytes();
    bytes.resize(bytes.size() + bodySize);
    return bytes;
}

// Every test starts from two person templates, one car model and empty score tables. The loaders
// and savers work on global tables, so what one test leaves there would otherwise show up in the
// next.
class UserDataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(PersonTemplates, 0, sizeof(PersonTemplates));
        std::memset(CarModels, 0, sizeof(CarModels));
        std::memset(HighScores, 0, sizeof(HighScores));
        PersonTemplateCount = 0;
        CarModelCount = 0;
        // Text outside ASCII is used here and for the engine, so the round trip also covers names
        // whose characters take several bytes.
        StrCopyN(PersonTemplates[0].Name, "托尼", sizeof(PersonTemplates[0].Name));
        PersonTemplates[0].Male = 1;
        PersonTemplates[1].PersonType = 9;
        PersonTemplates[1].PictureId = 12;
        PersonTemplateCount = 2;
        StrCopyN(CarModels[0].Name, "Brennic Pico", sizeof(CarModels[0].Name));
        StrCopyN(CarModels[0].Engine, "1.0升", sizeof(CarModels[0].Engine));
        CarModels[0].SetType = 3;
        CarModels[0].BodyStyle = 12;
        CarModels[0].Seats = 2;
        CarModels[0].PrimeCost = 35000;
        CarModels[0].Speed = 25;
        CarModelCount = 1;
    }
    // Setting the counts to zero is enough to put the template and model rows out of use. The
    // score tables have no count, so they are cleared byte by byte.
    void TearDown() override {
        PersonTemplateCount = 0;
        CarModelCount = 0;
        std::memset(HighScores, 0, sizeof(HighScores));
    }

    TempFolder Folder;
    // Take returns the text gathered so far and leaves the recorder empty for the next step. A
    // check on a message's caption or flags therefore has to come before it.
    MessageRecorder Recorder;
};

TEST_F(UserDataFiles, UserDataFileHoldsBothWholeTablesAndTheirCounts) {
    std::string path = Folder.Path + "UserData/userdata.dat"; // the folder is made when missing
    ASSERT_TRUE(SaveUserData(path));
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), UserDataSize);
    EXPECT_EQ(U32At(bytes, 0), 10u);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 14), "userdata60");
    // Offsets are tag, rows skipped, then the place in the row: 14 + 72 + 64 = 150. The type
    // follows the 64-byte name; the picture id sits at 68 because two bytes of padding come after
    // the sex byte at 65.
    EXPECT_EQ(bytes[14 + 72 + 64], 9);          // second template's person type
    EXPECT_EQ(U32At(bytes, 14 + 72 + 68), 12u); // and its picture id
    EXPECT_EQ(U32At(bytes, 14 + 18000), 2u);    // PersonTemplateCount
    // The car table begins at 14 + 18000 + 4 = 18018, just behind the template count. Building the
    // string from a pointer relies on the NUL inside the name field.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[18018])), "Brennic Pico");
    EXPECT_EQ(bytes[18018 + 65], 12);            // body style
    EXPECT_EQ(U32At(bytes, 18018 + 72), 35000u); // prime cost
    EXPECT_EQ(U32At(bytes, 18018 + 44400), 1u);  // CarModelCount
    // Saving goes through a temporary file beside the target, which must be gone once the save has
    // succeeded.
    EXPECT_FALSE(FileExists(path + ".tmp"));
    EXPECT_EQ(Recorder.Take(), "");

    std::vector<uint8_t> saved = bytes;
    // The tables are wiped before loading, so the values checked afterwards can only have come
    // from the file.
    std::memset(PersonTemplates, 0, sizeof(PersonTemplates));
    std::memset(CarModels, 0, sizeof(CarModels));
    PersonTemplateCount = CarModelCount = 0;
    ASSERT_TRUE(LoadUserData(path));
    EXPECT_EQ(PersonTemplateCount, 2);
    EXPECT_EQ(CarModelCount, 1);
    EXPECT_STREQ(PersonTemplates[0].Name, "托尼");
    EXPECT_STREQ(CarModels[0].Engine, "1.0升");
    ASSERT_TRUE(SaveUserData(path));
    // Saving what was just loaded gives the same bytes, so a load and save cycle does not alter a
    // valid file.
    EXPECT_EQ(ReadFileBytes(path), saved);
    WriteFuzzSeed("userdata", "two-templates-one-model.dat", saved);
}

// There are two kinds of refusal. A file that is absent or lacks the right tag is turned down
// before the tables are touched, so the counts stay 2 and 1. A file that goes wrong after the tag
// leaves both counts at 0, so no half-read row is taken as in use.
TEST_F(UserDataFiles, UserDataRefusals) {
    std::string path = Folder.Path + "userdata.dat";
    ASSERT_TRUE(SaveUserData(path));
    const std::vector<uint8_t> good = ReadFileBytes(path);
    // Gives a copy of the good file with one 32-bit value replaced, leaving the good bytes intact
    // for the other cases.
    auto withU32 = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> b = good;
        PutU32At(b, offset, value);
        return b;
    };
    auto capitals = good;
    // Starts at 4 to leave the length in front of the tag alone; the tag's ten characters are at 4
    // to 13.
    for (size_t i = 4; i < 14; ++i) capitals[i] = static_cast<uint8_t>(std::toupper(capitals[i]));
    std::vector<uint8_t> wrongTag = good;
    wrongTag[4] = 'x';
    struct Case {
        const char* name;
        bool write;
        std::vector<uint8_t> bytes;
        std::string message; // "" for none
        bool result;
        int32_t templates, models; // counts afterwards
    };
    // 30000 lies between 18018 and 62418, inside the car table. Dropping one byte leaves three of
    // the last count's four. A count of 250 is still allowed because it equals the table's size,
    // while 251 and 301 are each one too many.
    const Case cases[] = {
        {"missing file", false, {}, path + " does not exist.", false, 2, 1},
        {"tag in capitals", true, capitals, "", true, 2, 1},
        {"wrong tag leaves the tables", true, wrongTag,
         path + " is not a valid user data file, or saved with an older version of Kestrane.", false, 2, 1},
        {"empty file",
         true,
         {},
         path + " is not a valid user data file, or saved with an older version of Kestrane.",
         false,
         2,
         1},
        {"cut inside the car table", true, std::vector<uint8_t>(good.begin(), good.begin() + 30000),
         "Cannot read from " + path + ".", false, 0, 0},
        {"cut before the last count", true, std::vector<uint8_t>(good.begin(), good.end() - 1),
         "Cannot read from " + path + ".", false, 0, 0},
        {"251 person templates", true, withU32(14 + 18000, 251), "Cannot read from " + path + ".", false, 0, 0},
        {"301 car models", true, withU32(UserDataSize - 4, 301), "Cannot read from " + path + ".", false, 0, 0},
        {"counts at capacity", true, withU32(14 + 18000, 250), "", true, 250, 1},
    };
    for (const Case& c : cases) {
        // The file from the previous case has to go first, otherwise the missing-file case could
        // find one.
        std::remove(path.c_str());
        if (c.write) WriteFileBytes(path, c.bytes);
        // A failed case may have set the counts to 0, so they are put back; without this the cases
        // expecting 2 and 1 would depend on their order.
        PersonTemplateCount = 2;
        CarModelCount = 1;
        EXPECT_EQ(LoadUserData(path), c.result) << c.name;
        EXPECT_EQ(Recorder.Messages.empty() ? "" : Recorder.Messages[0].Caption, c.message.empty() ? "" : "Kestrane Ⅵ")
            << c.name;
        if (!Recorder.Messages.empty()) {
            EXPECT_EQ(Recorder.Messages[0].Flags, MB_ICONERROR) << c.name;
        }
        EXPECT_EQ(Recorder.Take(), c.message) << c.name;
        EXPECT_EQ(PersonTemplateCount, c.templates) << c.name;
        EXPECT_EQ(CarModelCount, c.models) << c.name;
    }
}

TEST_F(UserDataFiles, RowsInUseAreBroughtIntoRangeAndTheRestKeptAsTheyLie) {
    // A file another program wrote: values out of range in the rows in use and in rows past the counts. The
    // rows in use load in their valid form (the nearest value in range), so every person and car made from
    // them is one the game file keeps; the others are nobody's and keep their bytes.
    const size_t templates = TagSize, models = TagSize + 18000 + 4;
    struct Case {
        const char* name;
        size_t offset;
        size_t size;
        uint32_t written, loaded;
    };
    // Each offset is table start + row x row size + place in the row; the seats of the second
    // model are at 18018 + 148 + 68 = 18234. Values are pulled to the nearer end, so 6 seats
    // become the maximum and 0 becomes 1. Rows 249 and 299 are the last of their tables, far past
    // the counts of 2 set below.
    const Case cases[] = {
        {"person type 10", templates + 64, 1, 10, LastPersonType},
        {"person type 255 of the second row", templates + 72 + 64, 1, 255, LastPersonType},
        {"male 2", templates + 65, 1, 2, 1},
        {"six seats", models + 68, 4, 6, MaxCarSeats},
        {"no seats", models + 148 + 68, 4, 0, 1},
        {"set type 4", models + 64, 1, 4, LastCarSetType},
        {"body style 20", models + 65, 1, 20, LastBodyStyle},
        {"speed 101", models + 140, 4, 101, MaxCarSpeed},
        {"an unused template row", templates + 249 * 72 + 64, 1, 77, 77},
        {"an unused model row", models + 299 * 148 + 68, 4, 9, 9},
    };
    // With a zeroed body and both counts at 2, rows 0 and 1 of each table are in use, and the
    // cases damage only the fields they name.
    std::vector<uint8_t> bytes = Tagged("userdata60", UserDataSize - TagSize);
    PutU32At(bytes, TagSize + 18000, 2);
    PutU32At(bytes, UserDataSize - 4, 2);
    for (const Case& c : cases) {
        if (c.size == 1)
            bytes[c.offset] = static_cast<uint8_t>(c.written);
        else
            PutU32At(bytes, c.offset, c.written);
    }
    std::string path = Folder.Path + "userdata.dat";
    WriteFileBytes(path, bytes);
    ASSERT_TRUE(LoadUserData(path));
    EXPECT_EQ(Recorder.Take(), "");
    ASSERT_TRUE(SaveUserData(path));
    const std::vector<uint8_t> saved = ReadFileBytes(path);
    // Looking at the saved file instead of the tables also shows that the unused rows were written
    // back unchanged.
    for (const Case& c : cases) EXPECT_EQ(c.size == 1 ? saved[c.offset] : U32At(saved, c.offset), c.loaded) << c.name;
    // A second load and save must change nothing: values already brought into range stay as they
    // are.
    ASSERT_TRUE(LoadUserData(path));
    ASSERT_TRUE(SaveUserData(path));
    EXPECT_EQ(ReadFileBytes(path), saved);
    WriteFuzzSeed("userdata", "rows-out-of-range.dat", bytes);
}

TEST_F(UserDataFiles, TextFieldsReadFromAFileAlwaysEndInNul) {
    std::string path = Folder.Path + "userdata.dat";
    std::vector<uint8_t> bytes = Tagged("userdata60", UserDataSize - TagSize);
    // 72 bytes cover the whole row, so the fields behind the name hold letters too, and the load
    // must still succeed.
    std::memset(&bytes[TagSize], 'A', 72);          // a template name with no terminator
    std::memset(&bytes[TagSize + 18004], 'B', 148); // a whole car model of letters
    PutU32At(bytes, TagSize + 18000, 1);
    PutU32At(bytes, UserDataSize - 4, 1);
    WriteFileBytes(path, bytes);
    ASSERT_TRUE(LoadUserData(path));
    // The name fields hold 64 bytes, so 63 letters remain once the last place is made the
    // terminator.
    EXPECT_EQ(std::string(PersonTemplates[0].Name), std::string(63, 'A'));
    EXPECT_EQ(std::string(CarModels[0].Name), std::string(63, 'B'));
    EXPECT_EQ(std::string(CarModels[0].Engine), std::string(63, 'B'));
}

TEST_F(UserDataFiles, HighScoreFileRoundTripsAndRefusesWhatItCannotTrust) {
    std::string path = Folder.Path + "Save/scores.dat";
    HighScores[1][0].Used = 1;
    HighScores[1][0].GameId = 7;
    HighScores[1][0].Cash = -5;
    StrCopyN(HighScores[1][0].Name, "托尼", 64);
    HighScores[3][6].CrimeCounts[11] = 3;
    ASSERT_TRUE(SaveHighScores(path));
    std::vector<uint8_t> good = ReadFileBytes(path);
    ASSERT_EQ(good.size(), ScoresSize);
    EXPECT_EQ(std::string(good.begin() + 4, good.begin() + 14), "hiscores60");
    // Skips the tag and the first table: 14 + 7 x 140 + 4 = 998. Cash is at byte 80 of the same
    // record, where -5 is stored as 0xFFFFFFFB. The last crime count of the last record fills the
    // final four bytes of the file.
    EXPECT_EQ(U32At(good, TagSize + 7 * 140 + 4), 7u); // difficulty 2, first record, game id
    EXPECT_EQ(U32At(good, TagSize + 7 * 140 + 80), 0xFFFFFFFBu);
    EXPECT_EQ(U32At(good, ScoresSize - 4), 3u);

    std::memset(HighScores, 0, sizeof(HighScores));
    ASSERT_TRUE(LoadHighScores(path));
    EXPECT_EQ(HighScores[1][0].GameId, 7u);
    EXPECT_STREQ(HighScores[1][0].Name, "托尼");
    EXPECT_EQ(HighScores[3][6].CrimeCounts[11], 3u);
    EXPECT_EQ(Recorder.Take(), "");
    WriteFuzzSeed("scores", "two-records.dat", good);

    std::vector<uint8_t> oldTag = good;
    std::memcpy(&oldTag[4], "hiscores50", 10);
    std::vector<uint8_t> capitals = good;
    std::memcpy(&capitals[4], "HISCORES60", 10);
    struct Case {
        const char* name;
        bool write;
        std::vector<uint8_t> bytes;
        std::string message;
        bool result;
        bool filled;
    };
    // Unlike user data, a missing score file counts as success and raises no message. In every
    // case the old table is dropped; only a complete file with the right tag, in either letter
    // case, fills it again.
    const Case cases[] = {
        {"no file on a first run", false, {}, "", true, false},
        {"tag in capitals", true, capitals, "", true, true},
        {"older tag", true, oldTag,
         "The high scores table is reset because it was saved with an older version of the game.", false, false},
        {"cut short", true, std::vector<uint8_t>(good.begin(), good.end() - 1), "Cannot read from " + path + ".", false,
         false},
    };
    for (const Case& c : cases) {
        std::remove(path.c_str());
        if (c.write) WriteFileBytes(path, c.bytes);
        HighScores[0][0].Used = 1; // whatever the table held before is gone
        EXPECT_EQ(LoadHighScores(path), c.result) << c.name;
        EXPECT_EQ(Recorder.Take(), c.message) << c.name;
        // Game id 7 is still in the table when the first case starts, so finding 0 there shows
        // that a missing file clears it.
        EXPECT_EQ(HighScores[1][0].GameId, c.filled ? 7u : 0u) << c.name;
        EXPECT_EQ(HighScores[0][0].Used, 0) << c.name;
    }
}

TEST_F(UserDataFiles, FailedSaveIsReportedAndKeepsThePreviousFile) {
    std::string path = Folder.Path + "scores.dat";
    HighScores[0][0].GameId = 1;
    ASSERT_TRUE(SaveHighScores(path));
    std::vector<uint8_t> before = ReadFileBytes(path);
    // A folder standing where the temporary file goes makes the write fail after the target was chosen.
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0777), 0);
    // The changed id makes the new contents differ from the old, so equal bytes below prove the
    // old file was kept.
    HighScores[0][0].GameId = 2;
    EXPECT_FALSE(SaveHighScores(path));
    EXPECT_EQ(Recorder.Take(), "Cannot create " + path + ".");
    EXPECT_EQ(ReadFileBytes(path), before);
    rmdir((path + ".tmp").c_str());

    // A target that cannot be replaced: the write is reported and the temporary file removed.
    std::string blocked = Folder.Path + "blocked.dat";
    // A folder at the target path lets the temporary file be written but not moved into place,
    // which reaches the later of the two failure messages.
    ASSERT_EQ(mkdir(blocked.c_str(), 0777), 0);
    EXPECT_FALSE(SaveUserData(blocked));
    EXPECT_EQ(Recorder.Take(), "Cannot write user data to " + blocked + ".");
    EXPECT_FALSE(FileExists(blocked + ".tmp"));
}

TEST(UserPictures, FileNamesAndTheirNumbers) {
    EXPECT_EQ(MakePictureFileName(false, 7), "0007.bmp");
    EXPECT_EQ(MakePictureFileName(true, 7), "0007s.bmp");
    EXPECT_EQ(MakePictureFileName(false, 999), "0999.bmp");
    struct Case {
        const char* name;
        int32_t number;
    };
    // The accepted names have four characters, an optional "s", a dot and a three-character
    // extension, whatever that extension is. The number comes from the leading digits, so
    // "12ab.bmp" gives 12 and "ab12.bmp" gives 0. Since 0 stands for a refused name, "0000.bmp"
    // cannot be told from one.
    const Case cases[] = {
        {"0012s.bmp", 12}, {"0012.bmp", 12}, {"12.bmp", 0},     {"0999.bmp", 999}, {"0000.bmp", 0},
        {"12ab.bmp", 12},  {"ab12.bmp", 0},  {"0012x.bmp", 0},  {"00123.bmp", 0},  {"0012.", 0},
        {"0012s.b", 0},    {"0012.txt", 12}, {"0012s.abc", 12},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePictureFileName(c.name), c.number) << c.name;
}

TEST(HighScoreIds, NewGameTakesTheSmallestIdNoUsedRecordCarries) {
    struct Case {
        const char* name;
        std::vector<std::array<uint32_t, 4>> records; // table, row, used, game id
        uint32_t id;
    };
    // Ids start at 1 and must be unique across all four tables: with 1, 2 and 4 taken, the gap at
    // 3 is used before 5. A record whose Used is 0 does not block its id.
    const Case cases[] = {
        {"empty tables", {}, 1},
        {"1, 2 and 4 in different tables", {{0, 0, 1, 1}, {2, 3, 1, 2}, {3, 6, 1, 4}}, 3},
        {"an unused record does not hold its id", {{0, 0, 0, 1}}, 1},
        {"a run from 1", {{1, 0, 1, 1}, {1, 1, 1, 2}, {1, 2, 1, 3}}, 4},
    };
    for (const Case& c : cases) {
        std::memset(HighScores, 0, sizeof(HighScores));
        for (const auto& r : c.records) {
            HighScores[r[0]][r[1]].Used = static_cast<uint8_t>(r[2]);
            HighScores[r[0]][r[1]].GameId = r[3];
        }
        EXPECT_EQ(NewHighScoreId(), c.id) << c.name;
    }
    // Leaves the global tables empty for tests that run later without the fixture.
    std::memset(HighScores, 0, sizeof(HighScores));
}

TEST(GameFilePaths, BesideTheProgram) {
    // The folder is global, so the current one is kept and put back at the end; other tests may
    // need it to find their files.
    AnsiString saved = AppFolder;
    UseGameFolders("/games/kestrane/");
    EXPECT_EQ(GetUserDataFileName(), "/games/kestrane/UserData/userdata.dat");
    EXPECT_EQ(GetScoresFileName(), "/games/kestrane/Save/scores.dat");
    UseGameFolders(saved);
}

} // namespace
