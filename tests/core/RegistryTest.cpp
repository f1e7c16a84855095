/*
 * Runs the settings store through real files: values written through TRegistry, and key files put
 * on the disk by hand, are opened and read back. A key's text becomes a file path through KeyFile,
 * and the tests write their own contents there to stand for damage or for another program's
 * change. Reading and writing go through state shared between TRegistry objects, so the file
 * counters are compared before and after a step. FinishWrites has to come before a test looks at
 * the disk itself or replaces a file the program wrote.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "support/SettingsFolder.h"

namespace {

const char Key[] = "Software\\Test\\Store\\1.0";

// Each test has a store of its own.
class Registry : public testing::Test {
    // The test framework builds a new fixture object for each test, so this member is made before
    // the test's body and destroyed after it.
    SettingsFolder folder;
};

TEST_F(Registry, MissingKeyDoesNotOpenWithoutCreate) {
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("Software\\Test\\Never\\1.0", false));
    // A refused open must not leave an empty key file behind, or the next open without create
    // would succeed.
    EXPECT_FALSE(std::filesystem::exists(TRegistry::KeyFile("Software\\Test\\Never\\1.0")));
}

TEST_F(Registry, ValuesKeepTheirTypeAcrossOpens) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(Key, true));
        reg.WriteInteger("Number", -5000);
        // The tab, the line feed and the backslash are characters the file format uses itself: a
        // tab parts the fields, a line feed ends a value. They come back unchanged only if they
        // are escaped on writing and restored on reading.
        reg.WriteString("Text", "名字\tline\nnext\\end");
        reg.CloseKey();
    }
    TRegistry reg;
    // Opening without create succeeds here only because the first object's writes made the key
    // exist.
    ASSERT_TRUE(reg.OpenKey(Key, false));
    EXPECT_EQ(reg.ReadInteger("Number"), -5000);
    EXPECT_EQ(reg.ReadString("Text"), "名字\tline\nnext\\end");
    // The two readers treat an absent value differently: a text reads as empty, a number throws. A
    // value of the other type throws in both.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Text"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
}

TEST_F(Registry, KeyFileStaysInsideTheStore) {
    std::string base = TRegistry::KeyFile("Software\\A");
    // The ".." parts are dropped and do not climb a folder, so this key names the same file as
    // Software\A. The last part of a key becomes the file name, with .conf added.
    std::string escaped = TRegistry::KeyFile("Software\\..\\..\\A");
    EXPECT_EQ(base, escaped);
    EXPECT_NE(base.find("/A.conf"), std::string::npos);
}

TEST_F(Registry, DamagedFileReadsAsEmptyKey) {
    const char key[] = "Software\\Test\\Damaged\\1.0";
    std::string file = TRegistry::KeyFile(key);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const char* contents[] = {"",
                              "garbage\n",
                              "kestrane-settings 1\ni\tA\tnot-a-number\n",
                              "kestrane-settings 1\nq\tA\t1\n",
                              "kestrane-settings 1\ns\tA\tbad\\escape\n",
                              "\x00\x01\x02"};
    for (const char* c : contents) {
        SCOPED_TRACE(c);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before OpenKey looks at it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c;
        TRegistry reg;
        // The open succeeds because the file exists; what is wrong inside shows up as absent
        // values, not as a failed open.
        ASSERT_TRUE(reg.OpenKey(key, false));
        EXPECT_EQ(reg.ReadString("A"), "");
        EXPECT_THROW(reg.ReadInteger("A"), ERegistryException);
    }
}

// A damaged line costs only its own value: every other setting of the file reads as it was written, and the
// damage is told once on the standard error.
TEST_F(Registry, AnUnreadableLineIsSkippedWithOneWarningAndTheOthersKept) {
    const std::string good1 = "i\tFirst\t-5000\n", good2 = "s\tLast\tVaro\n";
    // Three megabytes in one line, to show that the length of a line neither stops the reader nor
    // costs the lines after it.
    const std::string longLine = "s\tLong\t" + std::string(3 * 1024 * 1024, 'x') + "\n";
    struct Case {
        const char* name;
        std::string middle;
        bool warned;
        int32_t middleValue; // -1: not read
    } cases[] = {
        {"a good line", "i\tMiddle\t7\n", false, 7},
        {"a number that is no number", "i\tMiddle\tseven\n", true, -1},
        {"a number too wide for 32 bits", "i\tMiddle\t4294967296\n", true, -1},
        {"an unknown type", "q\tMiddle\t7\n", true, -1},
        {"a text with a broken escape", "s\tMiddle\tbad\\escape\n", true, -1},
        {"no tabs at all", "garbage\n", true, -1},
        {"a line of three megabytes", longLine, true, -1},
        {"a long line and then a good one", longLine + "i\tMiddle\t9\n", true, 9},
        {"a last line without its line feed", "i\tMiddle\t7", false, 7},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A key of its own for each case: a file rewritten within one tick of the clock would look unchanged.
        std::string key = "Software\\Test\\Lines" + std::to_string(++n) + "\\1.0";
        std::string file = TRegistry::KeyFile(key);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << "kestrane-settings 1\n" << good1 << c.middle;
            // Without its line feed the middle line has to be the last of the file; anything
            // appended would become part of its value. Last is then neither written nor checked.
            if (c.middle.back() == '\n') out << good2;
        }
        // The capture surrounds just the open, so the reads below add nothing to the warnings
        // counted.
        testing::internal::CaptureStderr();
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, false));
        std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(reg.ReadInteger("First"), -5000);
        if (c.middle.back() == '\n') {
            EXPECT_EQ(reg.ReadString("Last"), "Varo");
        }
        // The sentinel -1 works because the readable middle values are 7 and 9. The 9 follows the
        // overlong line, so reading it proves that the reader picks up again at the next line
        // feed.
        if (c.middleValue >= 0)
            EXPECT_EQ(reg.ReadInteger("Middle"), c.middleValue);
        else
            EXPECT_THROW(reg.ReadInteger("Middle"), ERegistryException);
        EXPECT_EQ(reg.ReadString("Long"), "");
        size_t lines = static_cast<size_t>(std::count(warnings.begin(), warnings.end(), '\n'));
        EXPECT_EQ(lines, c.warned ? 1u : 0u) << warnings;
        if (c.warned) {
            EXPECT_NE(warnings.find(file), std::string::npos) << warnings;
            EXPECT_NE(warnings.find("line 3"), std::string::npos) << warnings;
        }
    }
}

TEST_F(Registry, AKeyFileIsReadOnceAndAgainOnlyWhenAnotherProgramChangedIt) {
    const char key[] = "Software\\Test\\Once\\1.0";
    std::string file = TRegistry::KeyFile(key);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "kestrane-settings 1\ni\tA\t1\n";
    // The counter belongs to the class and may already stand above zero, so the test works with
    // differences.
    uint64_t before = TRegistry::FileReads();
    for (int i = 0; i < 40; ++i) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, false));
        EXPECT_EQ(reg.ReadInteger("A"), 1);
    }
    // Forty separate objects cost one read, so the contents are kept outside the single TRegistry
    // object.
    EXPECT_EQ(TRegistry::FileReads() - before, 1u);
    {
        // What the program writes, it keeps without reading it back.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteInteger("B", 2);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, false));
    EXPECT_EQ(reg.ReadInteger("B"), 2);
    EXPECT_EQ(TRegistry::FileReads() - before, 1u);
    TRegistry::FinishWrites(); // what this program wrote is on the disk before another program changes it
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "kestrane-settings 1\ni\tA\t33\n";
    // The same object opens the key again; it is this call that notices the changed file, and the
    // count goes from 1 to 2.
    ASSERT_TRUE(reg.OpenKey(key, false));
    EXPECT_EQ(reg.ReadInteger("A"), 33) << "a file changed on the disk is read again";
    EXPECT_EQ(TRegistry::FileReads() - before, 2u);
}

TEST_F(Registry, AValueWrittenAsItStandsLeavesTheFileAlone) {
    const char key[] = "Software\\Test\\Unchanged\\1.0";
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteInteger("Left", 40);
        reg.WriteString("Name", "老王");
    }
    uint64_t before = TRegistry::FileWrites();
    struct Case {
        const char* what;
        bool integer;
        AnsiString name, text;
        int32_t number;
        uint64_t writes;
    };
    // The rows run in this order on one key and build on each other: Left goes from 40 to 41 and
    // then to the text "41", so moving a row can change the count it expects.
    const Case cases[] = {
        {"the same number", true, "Left", "", 40, 0},
        {"the same text", false, "Name", "老王", 0, 0},
        {"another number", true, "Left", "", 41, 1},
        {"another text", false, "Name", "老李", 0, 1},
        {"a text where a number stood", false, "Left", "41", 0, 1},
        {"a new value", true, "Top", "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint64_t start = TRegistry::FileWrites();
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, false));
        if (c.integer)
            reg.WriteInteger(c.name, c.number);
        else
            reg.WriteString(c.name, c.text);
        EXPECT_EQ(TRegistry::FileWrites() - start, c.writes);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, false));
    EXPECT_EQ(reg.ReadString("Left"), "41");
    EXPECT_EQ(reg.ReadString("Name"), "老李");
    // Top was written as 0. An absent number would throw here, so 0 is a stored value and its
    // first writing counts as a change.
    EXPECT_EQ(reg.ReadInteger("Top"), 0);
    // The cases add up to 0+0+1+1+1+1 = 4, so the opens and reads in between wrote nothing.
    EXPECT_EQ(TRegistry::FileWrites() - before, 4u);
}

TEST_F(Registry, WritesLeaveNoTemporaryFiles) {
    const char key[] = "Software\\Test\\Temp\\1.0";
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    for (int i = 0; i < 5; ++i) reg.WriteInteger("V" + std::to_string(i), i);
    // Writes may still be under way when WriteInteger returns; the folder is listed after they are
    // finished, so that one file, the key's own, is what must remain.
    TRegistry::FinishWrites();
    auto dir = std::filesystem::path(TRegistry::KeyFile(key)).parent_path();
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

} // namespace
