#include "world/Autosave.h"

#include <cstring>

#include "world/Persist.h"

void GAutosave::Keep() {
    GWriteStream s;
    s.Reserve(handed.size());
    WriteGame(s);
    std::vector<uint8_t> next = s.TakeBytes();
    // A step that changed nothing in the world (a selection, a sheet looked at) writes nothing; a write that
    // failed is tried again whatever the step changed.
    if (known && next == handed && !Behind()) return;
    handed = next;
    known = true;
    ++writes;
    writer.Hand(GetAutosaveFileName(), std::move(next));
}

AnsiString GAutosave::Failure() {
    const TDiskWriter::TReport report = writer.Report();
    if (report.Error == 0) return AnsiString();
    // Told again only when a write succeeded since, whether or not a step saw it between.
    if (failureTold && report.Writes == writesWhenTold) return AnsiString();
    failureTold = true;
    writesWhenTold = report.Writes;
    return "Cannot write game data to " + report.Path + ": " + std::strerror(report.Error) + ".";
}

AnsiString GAutosave::Finish() {
    writer.Wait();
    return Failure();
}

void GAutosave::Delete() {
    writer.Drop();
    DeleteAutosave();
    handed.clear();
    known = false;
}

bool GAutosave::Behind() const {
    const TDiskWriter::TReport report = writer.Report();
    return report.Error != 0 && report.Idle;
}
