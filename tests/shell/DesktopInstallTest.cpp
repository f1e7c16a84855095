// The game installed into a prefix, as `bash build.sh install` installs it: its desktop entry and metainfo pass the
// desktop's validators, and the installed game, started from another folder by a user who is not root with the
// prefix made read-only, shows its icon on every window, plays, and keeps the player's files in the player's data
// folder, writing nothing under the prefix. The uninstall then leaves the prefix as it was and the player's files
// where they are. Skipped, with a message, where the programs a step needs are missing.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DesktopGame.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const char* const Id = "org.example.kestrane";

// Runs a shell command; its status, and what it printed in `out`.
int Shell(const std::string& command, std::string* out = nullptr) {
    std::string text;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), p)) > 0;) text.append(buffer, n);
    const int status = pclose(p);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string InstallCommand(const std::string& what, const std::string& prefix) {
    return std::string("KESTRANE_BUILD_DIR=") + KESTRANE_BUILD_DIR + " bash " + KESTRANE_SOURCE_DIR + "/build.sh " +
           what + " " + prefix;
}

// Every path under a folder with its kind, size, modes and time of change, one a line, in order.
std::string Listing(const std::string& folder) {
    std::vector<std::string> lines;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (lstat(it->path().c_str(), &st) != 0) continue;
        std::ostringstream line;
        line << it->path().string().substr(folder.size()) << " " << std::oct << st.st_mode << std::dec << " "
             << (S_ISDIR(st.st_mode) ? 0 : st.st_size) << " " << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
        lines.push_back(line.str());
    }
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Install(const std::string& prefix) {
    std::string out;
    ASSERT_EQ(Shell(InstallCommand("install", prefix), &out), 0)
        << out << "again: " << InstallCommand("install", prefix);
}

TEST(DesktopInstall, TheInstalledDesktopEntryAndMetainfoPassTheValidators) {
    if (!HaveProgram("desktop-file-validate") || !HaveProgram("appstreamcli"))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed (packages desktop-file-utils and "
                        "appstream): the install's desktop files are not checked.";
    TempFolder prefix;
    Install(prefix.Path);
    const std::string entry = prefix.Path + "share/applications/" + Id + ".desktop";
    const std::string metainfo = prefix.Path + "share/metainfo/" + Id + ".metainfo.xml";
    std::string out;
    EXPECT_EQ(Shell("desktop-file-validate " + entry, &out), 0) << out;
    EXPECT_EQ(out, "") << "desktop-file-validate " << entry;
    EXPECT_EQ(Shell("appstreamcli validate --no-net " + metainfo, &out), 0) << out;
    EXPECT_NE(out.find("Validation was successful"), std::string::npos) << out;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string icon = prefix.Path + "share/icons/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/kestrane.png";
        EXPECT_TRUE(fs::is_regular_file(icon)) << icon;
    }
    EXPECT_EQ(Shell(InstallCommand("uninstall", prefix.Path), &out), 0) << out;
    EXPECT_EQ(Listing(prefix.Path), "");
}

// A user who is not root, for the game to run as: the test's own where it is not root, nobody where it is.
const uid_t Nobody = 65534;

TEST(DesktopInstall, TheInstalledGamePlaysAsAPlayerFromAnotherFolderAndWritesOnlyInThePlayersFolders) {
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (packages xvfb and xdotool): the installed game is not "
                        "played.";
    const bool root = getuid() == 0;
    if (root && !HaveProgram("setpriv"))
        GTEST_SKIP() << "the test runs as root and setpriv (package util-linux) is missing, so the game cannot be "
                        "started as a player.";
    TempFolder prefix, data;
    const std::string before = Listing(prefix.Path);
    Install(prefix.Path);
    const std::string installed = Listing(prefix.Path);
    // Readable by everyone, writable by no one.
    ASSERT_EQ(Shell("chmod -R a+rX,a-w " + prefix.Path), 0);
    const std::string readOnly = Listing(prefix.Path);

    TGameRun game(prefix.Path + "bin/kestrane", true);
    const std::string playerData = data.Path + "share/";
    game.Environment = {"XDG_DATA_HOME=" + playerData, "HOME=" + game.Work.Path, "XDG_CACHE_HOME=" + game.Work.Path};
    if (root) {
        game.Launcher = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        for (const std::string& own : {game.Work.Path, game.Settings.Path, data.Path})
            ASSERT_EQ(chown(own.c_str(), Nobody, Nobody), 0) << own;
    }
    TVirtualDisplay display;
    ASSERT_TRUE(display.Running()) << "the virtual display did not start";
    ASSERT_TRUE(game.Start(display.Name));

    // Each window shows the seal.
    auto expectIcon = [&](const TWindowPlace& w, const char* name) {
        int iw = 0, ih = 0;
        EXPECT_TRUE(WindowIconSize(display.Name, w.id, iw, ih)) << name << " has no _NET_WM_ICON";
        EXPECT_EQ(iw, 64) << name;
        EXPECT_EQ(ih, 64) << name;
    };
    TWindowPlace welcome, newGame, main;
    ASSERT_TRUE(game.WaitForWindow(405, 239, welcome)) << "the welcome\n" << game.StandardError();
    expectIcon(welcome, "the welcome");
    fs::create_directories("../screenshots");
    game.SavePng("../screenshots/installed-welcome.png", welcome.x, welcome.y, welcome.w, welcome.h);
    game.Click(welcome.x + 228 + 50, welcome.y + 61 + 13); // New
    ASSERT_TRUE(game.WaitForWindow(323, 513, newGame)) << "the new-game dialog\n" << game.StandardError();
    expectIcon(newGame, "the new-game dialog");
    game.Click(newGame.x + 64 + 50, newGame.y + 482 + 13); // Start
    ASSERT_TRUE(game.WaitForWindow(682, 555, main)) << "the main window\n" << game.StandardError();
    expectIcon(main, "the main window");

    // A rest: the day's line shows the next day, and the autosave holds it.
    const std::string save = playerData + "Kestrane/Save/";
    const std::vector<unsigned> day = game.Grab(main.x + 214, main.y + 30, 150, 18);
    game.Click(main.x + 534 + 17, main.y + 438 + 13);
    bool rested = false;
    for (int waited = 0; waited < 30000 && !rested; waited += 100) {
        rested = game.Grab(main.x + 214, main.y + 30, 150, 18) != day && fs::exists(save + "autosave.sav");
        usleep(100 * 1000);
    }
    EXPECT_TRUE(rested) << "no new day, or no autosave in " << save << "\n" << game.StandardError();
    game.SavePng("../screenshots/installed-main.png", main.x, main.y, main.w, main.h);
    EXPECT_TRUE(fs::exists(save + "kestrane.lock"));
    EXPECT_EQ(ReadAll(playerData + "Kestrane/UserData/userdata.dat"),
              ReadAll(prefix.Path + "share/kestrane/UserData/userdata.dat"));
    if (root) {
        struct stat st {};
        ASSERT_EQ(stat((save + "autosave.sav").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, Nobody) << "the game ran as the player";
    }

    kill(game.Pid(), SIGTERM);
    ASSERT_TRUE(game.WaitForExit(60000)) << "the game did not end\n" << game.StandardError();
    EXPECT_TRUE(WIFEXITED(game.Status) && WEXITSTATUS(game.Status) == 0) << game.StandardError();
    EXPECT_EQ(game.StandardError().find("Sanitizer"), std::string::npos) << game.StandardError();
    EXPECT_EQ(Listing(prefix.Path), readOnly) << "the game wrote under its prefix";
    EXPECT_EQ(Listing(game.Work.Path).find("Save"), std::string::npos) << "the game wrote in the folder it started in";

    // The uninstall takes away the install and nothing else.
    ASSERT_EQ(Shell("chmod -R u+w " + prefix.Path), 0);
    EXPECT_NE(installed, before);
    std::string out;
    EXPECT_EQ(Shell(InstallCommand("uninstall", prefix.Path), &out), 0) << out;
    EXPECT_EQ(Listing(prefix.Path), before);
    EXPECT_TRUE(fs::exists(save + "autosave.sav"));
    EXPECT_TRUE(fs::exists(playerData + "Kestrane/UserData/userdata.dat"));
}

} // namespace
