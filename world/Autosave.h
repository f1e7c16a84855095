// The autosave as the game's last finished step: each finished step of play is handed here, and the world is
// written over the autosave when it differs from what the file last received, so that however the program
// ends, by a close, a signal, a lost display or a crash, the next start's Continue finds the game as it stood.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/System.h"

class GAutosave {
public:
    // The world written when it changed since the last write that succeeded. The text to tell the player:
    // empty, but for a failure that follows a success or the start, which is told once; the autosave the
    // failure left is the one written before.
    AnsiString Keep();
    // How many times the file was written this run.
    int Writes() const { return writes; }
    // The last write failed: the file holds an older step.
    bool Behind() const { return failureTold; }

private:
    std::vector<uint8_t> written, next;
    bool known = false;       // `written` is what the file holds
    bool failureTold = false; // since the last success
    int writes = 0;
};
