#include "platform/core/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFileLock::TResult TFileLock::Take(const AnsiString& path) {
    Release();
    Why.clear();
    // Opening for writing makes the file once; an existing one is not written by the open. A folder the
    // process may only read still takes a lock on a file that is there.
    int f = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (f < 0 && (errno == EACCES || errno == EROFS)) f = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (f < 0) {
        Why = std::strerror(errno);
        return Unavailable;
    }
    // flock belongs to this open file: another open of the same file, even in this process, is refused.
    while (flock(f, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        close(f);
        if (error == EWOULDBLOCK) return HeldByOther;
        Why = std::strerror(error);
        return Unavailable;
    }
    fd = f;
    return Taken;
}

void TFileLock::Release() {
    if (fd < 0) return;
    close(fd);
    fd = -1;
}
