// The program's entry point: the program folder, the display, the one game of the folder, the application
// object, the main window, the welcome and the first game, and the message loop. An exception that escapes is
// shown, and the program ends with a non-zero status.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <unistd.h>

#include "platform/Forms.h"
#include "platform/core/System.h"
#include "rules/GameFolders.h"
#include "rules/Utilities.h"
#include "shell/FolderLock.h"
#include "shell/Main.h"

int main() {
    // Every file the game opens is named from its own folder or the player's, whatever folder it was started from.
    UseGameFolders(GetExeFolder());
    std::string why;
    if (!Application->Initialize(&why)) {
        // Nobody would see the game: say so to whoever started it, rather than run on unseen.
        const char* display = getenv("DISPLAY");
        std::fprintf(stderr, "Kestrane cannot open its windows: no display (DISPLAY=%s): %s\n", display ? display : "",
                     why.c_str());
        return 1;
    }
    // The game's seal on every window it opens, for the taskbar and the window switcher.
    Application->Icon.LoadFromFile(AppFolder + "Images/kestrane.bmp");
    // Held until the process ends, so a second copy started meanwhile finds the folder taken.
    static TFileLock folderLock;
    if (!TakeGameFolder(folderLock)) return SecondCopyStatus;
    // What the game keeps is handed to its writers as each step of play finishes: an end asked for from
    // outside (a signal, a logout, the display gone) has nothing left to write, waits only for the writes on
    // their way, and ends.
    Application->OnQuitRequest = [] {
        if (frmMain) frmMain->FinishWrites();
        std::fflush(nullptr);
        _exit(0);
    };
    int status = 0;
    try {
        Application->Title = "Kestrane";
        frmMain = new TfrmMain(Application);
        frmMain->StartSession();
        Application->Run();
    } catch (const std::exception& e) {
        Application->MessageBox(e.what(), Application->Title, MB_ICONERROR);
        status = 1;
    } catch (...) {
        Application->MessageBox("Unknown error.", Application->Title, MB_ICONERROR);
        status = 1;
    }
    delete frmMain;
    return status;
}
