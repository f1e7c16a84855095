// One game a folder: a run holds a lock on its Save folder for its whole life, so a second copy of the game
// started from the same folder, which would read and overwrite the same autosave and settings, says so and
// ends before it reads or writes any file of the game's.
#pragma once

#include "platform/core/FileLock.h"

// The file in the Save folder whose lock the running game holds.
AnsiString GetFolderLockFileName();

// How a second copy ends: not 0, since no game was played, and none of the other failures' statuses.
const int SecondCopyStatus = 3;

// The box the second copy shows, in the system message box (the game's own needs its pictures and skin).
extern const char SecondCopyText[];

// Takes the lock of the program folder's Save folder into `lock`, which the caller keeps until the program
// ends. False when another copy holds it: the player has been told, and the program is to end at once with
// SecondCopyStatus. A lock that cannot be had at all (a folder nobody may write, a file system without locks)
// lets the game run as before, and says so on the standard error.
bool TakeGameFolder(TFileLock& lock);
