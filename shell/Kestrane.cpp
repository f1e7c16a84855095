// The program's entry point.
#include <cstdio>

#include "rules/Random.h"
#include "rules/Utilities.h"

int main() {
    AppFolder = GetExeFolder();
    Randomize();
    WriteRegString("InstallPath", AppFolder.empty() ? AppFolder : AppFolder.substr(0, AppFolder.size() - 1));
    std::printf("Kestrane: the game's windows are not built yet; nothing more to show.\n");
    return 0;
}
