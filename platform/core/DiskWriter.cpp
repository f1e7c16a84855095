/*
 * Writes files so that a crash leaves either the old contents or the new, and does so on a
 * background thread. Hand stores one file in a single waiting slot, replacing one not yet started,
 * and Run takes it out and writes it through WriteFileDurably with the lock released. The lock
 * guards the slot, the flags and the report; one condition variable wakes both the worker and the
 * callers waiting for it.
 */
#include "platform/core/DiskWriter.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero count sets no errno, so one is supplied for the caller to report.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

TDurableWrite WriteFileDurably(const std::string& path, const std::vector<uint8_t>& bytes, int& error) {
    error = 0;
    const size_t slash = path.rfind('/');
    std::string folder = ".";
    if (slash != std::string::npos && slash > 0) {
        folder = path.substr(0, slash);
        struct stat st;
        // Only the last folder level is made; if that fails, opening the temporary file reports
        // it.
        if (::stat(folder.c_str(), &st) != 0) ::mkdir(folder.c_str(), 0777);
    }
    // The temporary file sits beside its target, so the rename replaces the target in a single
    // step.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return TDurableWrite::NotCreated;
    }
    // The data is flushed before the rename; otherwise a power cut could leave the final name on a
    // file without its contents.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    if (!ok) error = errno;
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        std::remove(temp.c_str());
        return TDurableWrite::NotWritten;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // The file is in place whatever this gives: a file system that cannot flush a folder keeps it anyway.
        ::fsync(dir);
        ::close(dir);
    }
    return TDurableWrite::Written;
}

TDiskWriter::~TDiskWriter() {
    {
        std::unique_lock<std::mutex> held(lock);
        stopping = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
}

void TDiskWriter::Hand(const std::string& path, std::vector<uint8_t> bytes) {
    {
        std::unique_lock<std::mutex> held(lock);
        waiting = true;
        waitingPath = path;
        waitingBytes.swap(bytes);
        report.Idle = false;
    }
    // Started with the first file, so that a program that writes nothing runs no thread.
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
    changed.notify_all();
    // The bytes replaced, if any, are freed here, outside the lock.
}

void TDiskWriter::Wait() {
    std::unique_lock<std::mutex> held(lock);
    changed.wait(held, [this] { return !waiting && !inFlight; });
}

void TDiskWriter::Drop() {
    // Declared before the lock, so the bytes are freed after it is released.
    std::vector<uint8_t> dropped;
    std::unique_lock<std::mutex> held(lock);
    if (waiting) {
        waiting = false;
        dropped.swap(waitingBytes);
    }
    // A write already begun cannot be called back, so it is waited for.
    changed.wait(held, [this] { return !inFlight; });
    report.Idle = true;
}

TDiskWriter::TReport TDiskWriter::Report() const {
    std::unique_lock<std::mutex> held(lock);
    return report;
}

void TDiskWriter::Run() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        changed.wait(held, [this] { return waiting || stopping; });
        // A stop still writes what waits: the last file handed reaches the disk.
        if (!waiting) return;
        std::string path;
        std::vector<uint8_t> bytes;
        path.swap(waitingPath);
        bytes.swap(waitingBytes);
        // Both flags change under one hold of the lock, so Wait cannot see a moment with neither
        // set.
        waiting = false;
        inFlight = true;
        held.unlock();
        int error = 0;
        const bool ok = WriteFileDurably(path, bytes, error) == TDurableWrite::Written;
        bytes = std::vector<uint8_t>();
        held.lock();
        inFlight = false;
        report.Error = ok ? 0 : error;
        report.Path = path;
        if (ok) ++report.Writes;
        // Hand may have filled the slot again during the write.
        report.Idle = !waiting;
        changed.notify_all();
    }
}
