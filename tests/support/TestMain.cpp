// Shared main of the test programs: random faults fail the running test, and the settings store lives in
// a temporary folder so no test touches the real home.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "rules/Random.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string dir = (std::filesystem::temp_directory_path() / ("kestrane-test-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    SetRandomFaultHandler([](const std::string& what) { ADD_FAILURE() << "random: " << what; });
    RandSeed(12345);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}
