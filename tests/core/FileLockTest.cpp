/*
 * Tests who can hold a TFileLock and when it comes free: against a second lock in the same
 * process, a program started meanwhile, and a child process killed while holding it. Each test
 * uses a lock file in its own temporary folder and judges by what Take returns. The two process
 * tests depend on their order of steps, since the lock must be tried while the other process is
 * known to be alive or known to be gone.
 */
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/FileLock.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

// A file's contents and modification time, compared before and after a refused take; changedNs
// stays -1 when stat fails.
struct TStamp {
    std::string bytes;
    int64_t changedNs = -1;
};

TStamp StampOf(const std::string& path) {
    TStamp s;
    std::ifstream in(path, std::ios::binary);
    s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) s.changedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

TEST(FileLock, OneHolderAtATimeAndATakerThatIsRefusedChangesNothing) {
    TempFolder temp;
    const std::string path = temp.Path + "the.lock";
    TFileLock first;
    ASSERT_EQ(first.Take(path), TFileLock::Taken) << first.Why;
    EXPECT_TRUE(first.Held());
    // Written through a separate stream while the lock is held, so a refused taker that emptied or
    // rewrote the file would show in the stamp.
    std::ofstream(path, std::ios::binary) << "kept";
    const TStamp before = StampOf(path);

    // Another open of the file is another holder, even in the same process.
    TFileLock second;
    EXPECT_EQ(second.Take(path), TFileLock::HeldByOther);
    EXPECT_FALSE(second.Held());
    const TStamp after = StampOf(path);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.changedNs, before.changedNs);

    first.Release();
    EXPECT_EQ(second.Take(path), TFileLock::Taken) << "let go, it is free";
    EXPECT_EQ(StampOf(path).bytes, "kept") << "taking an existing file does not empty it";
}

TEST(FileLock, AFileThatCannotBeMadeIsUnavailableWithTheReason) {
    TempFolder temp;
    TFileLock lock;
    EXPECT_EQ(lock.Take(temp.Path + "no such folder/the.lock"), TFileLock::Unavailable);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.Why.empty());
}

// A program started while the lock is held (a browser, say) does not inherit it, so it cannot keep it once
// its starter lets go or dies.
TEST(FileLock, AProgramStartedWhileItIsHeldDoesNotKeepIt) {
    TempFolder temp;
    const std::string path = temp.Path + "the.lock";
    TFileLock lock;
    ASSERT_EQ(lock.Take(path), TFileLock::Taken);
    char program[] = "sleep", seconds[] = "600";
    char* argv[] = {program, seconds, nullptr};
    pid_t child = -1;
    ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
    lock.Release();
    TFileLock next;
    // The child is still sleeping here, so a lock it had inherited would make this HeldByOther; it
    // is killed only afterwards.
    EXPECT_EQ(next.Take(path), TFileLock::Taken);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST(FileLock, AHolderKilledOutrightLetsItGo) {
    TempFolder temp;
    const std::string path = temp.Path + "the.lock";
    int ready[2];
    // The pipe carries one byte from the child once it has tried the lock, so the parent does not
    // try too early.
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TFileLock held;
        char taken = held.Take(path) == TFileLock::Taken ? 'y' : 'n';
        // _exit ends the forked copy without running the test program's own exit handlers.
        if (write(ready[1], &taken, 1) != 1) _exit(1);
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies before writing makes the read return 0
    // instead of blocking for ever.
    close(ready[1]);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    ASSERT_EQ(taken, 'y');
    TFileLock lock;
    EXPECT_EQ(lock.Take(path), TFileLock::HeldByOther);
    kill(child, SIGKILL);
    // Waiting until the child is gone comes before the next Take. SIGKILL runs no destructor, so
    // the system itself has let go of the lock.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(lock.Take(path), TFileLock::Taken);
}

} // namespace
