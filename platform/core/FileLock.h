// A lock on a file that one process at a time holds, for as long as the lock lives or the process runs:
// the system lets it go when the process ends, however it ends (a crash, SIGKILL), so no stale lock is left.
#pragma once

#include <string>

#include "platform/core/System.h"

class TFileLock {
public:
    enum TResult {
        Taken,       // this process holds it now
        HeldByOther, // another process holds it
        Unavailable  // the file could not be made or opened: nobody can hold it (`Why` says why)
    };

    TFileLock() = default;
    ~TFileLock() { Release(); }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Takes the lock on the file, making it empty when it is missing, without waiting. A file that is there
    // is only opened: its bytes and times stay as they were, whoever holds it. What the process starts later
    // does not inherit the lock, so a program it launched cannot keep it past the process's end.
    TResult Take(const AnsiString& path);
    void Release();
    bool Held() const { return fd >= 0; }
    // The system's reason when the file could not be made or opened.
    std::string Why;

private:
    int fd = -1;
};
