#include "rules/GameFolders.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include "rules/Utilities.h"

namespace fs = std::filesystem;

namespace {

bool IsFolder(const AnsiString& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The home folder: HOME, else the account's own.
AnsiString HomeFolder(const char* home) {
    if (home && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return "/tmp";
}

AnsiString WithSlash(AnsiString path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

} // namespace

TGameFolders ChooseGameFolders(const AnsiString& exeFolder, const char* xdgDataHome, const char* home) {
    TGameFolders folders;
    folders.Own = folders.Player = exeFolder;
    // "<prefix>/bin/": the parent of "bin".
    const AnsiString bin = "/bin/";
    if (exeFolder.size() <= bin.size() || exeFolder.compare(exeFolder.size() - bin.size(), bin.size(), bin) != 0)
        return folders;
    const AnsiString share = exeFolder.substr(0, exeFolder.size() - bin.size()) + "/share/kestrane/";
    if (!IsFolder(share)) return folders;
    folders.Installed = true;
    folders.Own = share;
    const AnsiString data =
        xdgDataHome && xdgDataHome[0] == '/' ? WithSlash(xdgDataHome) : WithSlash(HomeFolder(home)) + ".local/share/";
    folders.Player = data + "Kestrane/";
    return folders;
}

void UseGameFolders(const AnsiString& exeFolder) {
    const TGameFolders folders = ChooseGameFolders(exeFolder, getenv("XDG_DATA_HOME"), getenv("HOME"));
    AppFolder = folders.Own;
    PlayerFolder = folders.Player;
    if (!folders.Installed) return;
    // A folder the player cannot make shows later, where a file is saved and the game says it could not be.
    std::error_code ec;
    fs::create_directories(PlayerFolder + "Save", ec);
    const AnsiString userData = PlayerFolder + "UserData";
    if (IsFolder(userData)) return;
    // Copied to a folder of another name and renamed when whole, so a start cut short copies again next time. The
    // copies are the player's, writable whatever the installed files' modes: folders are made, not copied.
    const AnsiString copying = PlayerFolder + "UserData.new", from = AppFolder + "UserData";
    fs::remove_all(copying, ec);
    fs::create_directories(copying, ec);
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path to = copying / it->path().lexically_relative(from);
        if (it->is_directory(ec)) {
            fs::create_directories(to, ec);
        } else if (fs::copy_file(it->path(), to, ec)) {
            fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        }
    }
    if (!ec) fs::rename(copying, userData, ec);
}
