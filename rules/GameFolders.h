// Where the game finds its own files and where it keeps the player's. Run from the folder it was built or copied
// to, the game keeps everything in that one folder. Installed (its executable in <prefix>/bin/ beside a
// <prefix>/share/kestrane/), it reads its own files from the prefix and never writes there: the player's saved
// games, lock, user data and high scores are under $XDG_DATA_HOME/Kestrane/ (~/.local/share/Kestrane/ unset).
#pragma once

#include "platform/core/System.h"

struct TGameFolders {
    AnsiString Own;    // pictures, sounds, music, help and the default user data, ending in '/'
    AnsiString Player; // Save/ and UserData/, ending in '/'
    bool Installed = false;
};

// The folders of a game whose executable is in `exeFolder` (ending in '/'), with the environment's XDG_DATA_HOME
// and HOME (null when unset; a relative XDG_DATA_HOME counts as unset, as the XDG rules say).
TGameFolders ChooseGameFolders(const AnsiString& exeFolder, const char* xdgDataHome, const char* home);

// Sets AppFolder and PlayerFolder for a game whose executable is in `exeFolder`, from this process's environment.
// An installed game's player folder is made on its first use, with a copy of the default user data in it.
void UseGameFolders(const AnsiString& exeFolder);
