#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "support/SettingsFolder.h"

namespace {

const char Key[] = "Software\\Test\\Store\\1.0";

// Each test has a store of its own.
class Registry : public testing::Test {
    SettingsFolder folder;
};

TEST_F(Registry, MissingKeyDoesNotOpenWithoutCreate) {
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("Software\\Test\\Never\\1.0", false));
    EXPECT_FALSE(std::filesystem::exists(TRegistry::KeyFile("Software\\Test\\Never\\1.0")));
}

TEST_F(Registry, ValuesKeepTheirTypeAcrossOpens) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(Key, true));
        reg.WriteInteger("Number", -5000);
        reg.WriteString("Text", "名字\tline\nnext\\end");
        reg.CloseKey();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Key, false));
    EXPECT_EQ(reg.ReadInteger("Number"), -5000);
    EXPECT_EQ(reg.ReadString("Text"), "名字\tline\nnext\\end");
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Text"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
}

TEST_F(Registry, KeyFileStaysInsideTheStore) {
    std::string base = TRegistry::KeyFile("Software\\A");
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
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c;
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, false));
        EXPECT_EQ(reg.ReadString("A"), "");
        EXPECT_THROW(reg.ReadInteger("A"), ERegistryException);
    }
}

TEST_F(Registry, WritesLeaveNoTemporaryFiles) {
    const char key[] = "Software\\Test\\Temp\\1.0";
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    for (int i = 0; i < 5; ++i) reg.WriteInteger("V" + std::to_string(i), i);
    auto dir = std::filesystem::path(TRegistry::KeyFile(key)).parent_path();
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

} // namespace
