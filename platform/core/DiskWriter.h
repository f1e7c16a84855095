// Files put on the disk durably, and a writer of their own that does it off the caller's thread, so that the
// caller never waits for the disk: one thread, one slot, one lock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The bytes go to a file beside `path`, flushed to the disk, which replaces it only once every write, the flush
// and the close have succeeded; the folder is flushed after the rename, so that the new name survives a power
// cut too. A crash at any moment leaves the old file or the new one, whole. A missing last folder is made.
// Anything but Written, with the system's reason in `error`, leaves the old file as it was: NotCreated when the
// temporary file could not be made.
enum class TDurableWrite { Written, NotCreated, NotWritten };
TDurableWrite WriteFileDurably(const std::string& path, const std::vector<uint8_t>& bytes, int& error);

// A thread that writes what it is handed with WriteFileDurably, one file after the other. The one slot holds
// the file waiting for the write in flight to end; a newer one handed meanwhile replaces it, so the last one
// handed always reaches the disk and at most two are ever held. The caller hands its own bytes: the writer and
// its caller share nothing but the slot and what the writer reports back, under the one lock.
class TDiskWriter {
public:
    TDiskWriter() = default;
    // Waits for the write in flight and the one waiting, then ends the thread.
    ~TDiskWriter();
    TDiskWriter(const TDiskWriter&) = delete;
    TDiskWriter& operator=(const TDiskWriter&) = delete;

    // `bytes` to be written as `path` once the write in flight is done, in place of any file still waiting.
    void Hand(const std::string& path, std::vector<uint8_t> bytes);
    // Returns once the write in flight and the one waiting are done.
    void Wait();
    // Forgets the file waiting and returns once the write in flight is done.
    void Drop();

    // What the writer reports of the writes it did.
    struct TReport {
        int Error = 0;       // the system's reason of the last write done; 0 when it succeeded
        std::string Path;    // the file of the last write done
        uint64_t Writes = 0; // the writes that succeeded
        bool Idle = true;    // nothing in flight and nothing waiting
    };
    TReport Report() const;

private:
    void Run();

    mutable std::mutex lock;
    std::condition_variable changed;
    // The slot: the file waiting, if `waiting`.
    bool waiting = false;
    std::string waitingPath;
    std::vector<uint8_t> waitingBytes;
    bool inFlight = false;
    bool stopping = false;
    TReport report;
    std::thread thread;
};
