#include "shell/FolderLock.h"

#include <cstdio>
#include <sys/stat.h>

#include "platform/Application.h"
#include "rules/Utilities.h"
#include "world/Game.h"

const char SecondCopyText[] = "游戏已经开着呢！同一个文件夹里的游戏同时只能运行一份，再开一份，两边的存档就会互相覆盖。"
                              "请回到已经打开的游戏窗口接着玩。";

AnsiString GetFolderLockFileName() { return PlayerFolder + "Save/kestrane.lock"; }

bool TakeGameFolder(TFileLock& lock) {
    const AnsiString path = GetFolderLockFileName();
    // A fresh copy has no Save folder yet: the lock has to have a place before it is taken, or two first
    // starts would both play.
    mkdir((PlayerFolder + "Save").c_str(), 0777);
    switch (lock.Take(path)) {
    case TFileLock::Taken: return true;
    case TFileLock::HeldByOther: Application->MessageBox(SecondCopyText, GameCaption, MB_ICONWARNING); return false;
    case TFileLock::Unavailable: break;
    }
    std::fprintf(stderr, "Kestrane cannot lock %s (%s): a second copy started from this folder would not be stopped\n",
                 path.c_str(), lock.Why.c_str());
    return true;
}
