// The autosave as the game's last finished step: each finished step of play is handed here, the world is
// turned into bytes at once, and a writer of its own puts them over the autosave when they differ from what it
// was last handed, so that the step never waits for the disk, and however the program ends, by a close, a
// signal, a lost display or a crash, the next start's Continue finds the game as it stood.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/DiskWriter.h"
#include "platform/core/System.h"

class GAutosave {
public:
    // The world as it is now, handed to the writer when it changed since the last one handed, or when the last
    // write failed and nothing newer is on its way (`retry`).
    void Keep();
    // The failure to tell the player: empty, but for the first failure the writer met since the last success or
    // the start, which is told once; the autosave a failure left is the one written before.
    AnsiString Failure();
    // Returns once what was handed is on the disk or failed.
    void Wait() { writer.Wait(); }
    // The same, then the failure not yet told, or empty.
    AnsiString Finish();
    // The autosave deleted, with the snapshot waiting for the writer and after the one in flight: no write of
    // the game that ended comes after.
    void Delete();
    // How many snapshots were handed to the writer this run.
    int Writes() const { return writes; }
    // The last write failed and no newer one is on its way: the file holds an older step.
    bool Behind() const;

private:
    std::vector<uint8_t> handed;
    bool known = false;       // `handed` is what the writer was last given
    bool failureTold = false; // a failure was told, when the writer had made `writesWhenTold` writes
    uint64_t writesWhenTold = 0;
    int writes = 0;
    TDiskWriter writer;
};
