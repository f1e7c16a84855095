#include "world/Autosave.h"

#include "world/Persist.h"

AnsiString GAutosave::Keep() {
    GWriteStream s;
    WriteGame(s);
    next = s.Bytes();
    // A step that changed nothing in the world (a selection, a sheet looked at) writes nothing.
    if (known && next == written) return AnsiString();
    const AnsiString failure = WriteAutosave(next);
    if (failure.empty()) {
        written.swap(next);
        known = true;
        failureTold = false;
        ++writes;
        return AnsiString();
    }
    // What the file holds is still the last success, and the next step tries again.
    if (failureTold) return AnsiString();
    failureTold = true;
    return failure;
}
