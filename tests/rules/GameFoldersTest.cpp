// Where the game reads its own files and keeps the player's: beside the executable in the folder it was built or
// copied to; under the prefix and the player's data folder once installed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "rules/GameFolders.h"
#include "rules/Utilities.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The iterators run from the first byte to the end of the file. A file that cannot be opened gives
// an empty string, so a missing copy shows up as a failed comparison and not as an exception.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next call reads it. What the file held is replaced, and a failed open is silent: the caller has
// to read the file back to notice.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(GameFolders, InstalledOnlyInABinBesideShareKestraneWithThePlayersFilesInTheXdgDataFolder) {
    TempFolder prefix, copied;
    fs::create_directories(prefix.Path + "bin");
    fs::create_directories(prefix.Path + "share/kestrane");
    fs::create_directories(copied.Path + "bin");
    // Folders are compared as plain strings, so both keep their closing slash.
    const std::string installed = prefix.Path + "bin/", share = prefix.Path + "share/kestrane/";
    struct Case {
        const char* name;
        std::string exe;
        const char* xdg;
        const char* home;
        bool installed;
        std::string own, player;
    };
    // A null xdg stands for an unset variable. An xdg of "/d" and one of "/d/" must both give
    // "/d/Kestrane/", with one slash between.
    const Case cases[] = {
        {"the build folder", "/work/build/game/", "/d", "/h", false, "/work/build/game/", "/work/build/game/"},
        {"a copied folder named bin with no share beside it", copied.Path + "bin/", "/d", "/h", false,
         copied.Path + "bin/", copied.Path + "bin/"},
        {"installed, XDG_DATA_HOME set", installed, "/d", "/h", true, share, "/d/Kestrane/"},
        {"installed, XDG_DATA_HOME with its slash", installed, "/d/", "/h", true, share, "/d/Kestrane/"},
        {"installed, XDG_DATA_HOME unset", installed, nullptr, "/h", true, share, "/h/.local/share/Kestrane/"},
        {"installed, XDG_DATA_HOME empty", installed, "", "/h/", true, share, "/h/.local/share/Kestrane/"},
        {"installed, a relative XDG_DATA_HOME is none", installed, "d", "/h", true, share, "/h/.local/share/Kestrane/"},
    };
    for (const Case& c : cases) {
        const TGameFolders f = ChooseGameFolders(c.exe, c.xdg, c.home);
        EXPECT_EQ(f.Installed, c.installed) << c.name;
        EXPECT_EQ(f.Own, c.own) << c.name;
        EXPECT_EQ(f.Player, c.player) << c.name;
    }
}

// The player's folder is made on the first start with a copy of the default user data, writable even where the
// installed files are not; later starts keep what the player changed there.
TEST(GameFolders, AnInstalledGameCopiesTheDefaultUserDataOnceIntoTheWritablePlayersFolder) {
    TempFolder prefix, data;
    fs::create_directories(prefix.Path + "bin");
    fs::create_directories(prefix.Path + "share/kestrane/UserData");
    WriteAll(prefix.Path + "share/kestrane/UserData/userdata.dat", "default");
    // The file loses its write permission before its folder does, and the copy must inherit
    // neither: the writes further down go to the copy.
    fs::permissions(prefix.Path + "share/kestrane/UserData/userdata.dat", fs::perms::owner_read);
    fs::permissions(prefix.Path + "share/kestrane/UserData", fs::perms::owner_read | fs::perms::owner_exec);
    const char* before = getenv("XDG_DATA_HOME");
    // The pointer from getenv may dangle after setenv, so the text is copied now; later on, before
    // only tells set from unset.
    const std::string saved = before ? before : "", savedOwn = AppFolder;
    setenv("XDG_DATA_HOME", (data.Path + "share").c_str(), 1);

    UseGameFolders(prefix.Path + "bin/");
    EXPECT_EQ(AppFolder, prefix.Path + "share/kestrane/");
    EXPECT_EQ(PlayerFolder, data.Path + "share/Kestrane/");
    EXPECT_TRUE(fs::is_directory(PlayerFolder + "Save"));
    EXPECT_EQ(ReadAll(PlayerFolder + "UserData/userdata.dat"), "default");
    EXPECT_FALSE(fs::exists(PlayerFolder + "UserData.new"));
    WriteAll(PlayerFolder + "UserData/userdata.dat", "edited");
    EXPECT_EQ(ReadAll(PlayerFolder + "UserData/userdata.dat"), "edited") << "the copy is the player's to write";
    WriteAll(PlayerFolder + "UserData/0001.bmp", "picture");
    EXPECT_TRUE(fs::exists(PlayerFolder + "UserData/0001.bmp")) << "the copied folder takes new files";

    // A second start finds UserData already there and must leave the edit in place.
    UseGameFolders(prefix.Path + "bin/");
    EXPECT_EQ(ReadAll(PlayerFolder + "UserData/userdata.dat"), "edited");

    // A file can be deleted only from a folder with write permission, so that comes back before
    // prefix is destroyed.
    fs::permissions(prefix.Path + "share/kestrane/UserData", fs::perms::owner_all);
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // The variable is put back first, because the player's folder of an installed game is derived
    // from it.
    UseGameFolders(savedOwn);
}

TEST(GameFolders, TheGameRunFromItsOwnFolderKeepsThePlayersFilesBesideItself) {
    const std::string saved = AppFolder;
    UseGameFolders("/games/kestrane/");
    EXPECT_EQ(AppFolder, "/games/kestrane/");
    EXPECT_EQ(PlayerFolder, "/games/kestrane/");
    UseGameFolders(saved);
}

} // namespace
