#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/core/DiskWriter.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"

namespace {

std::vector<uint8_t> Version(int n) { return std::vector<uint8_t>(4096 + n, static_cast<uint8_t>(n)); }

// Handed faster than the disk takes them, the versions wait in the one slot, each replacing the one before:
// the last one handed is the file, whole, and never more than one write is made for each version handed.
TEST(DiskWriter, TheLastFileHandedReachesTheDiskWholeWhateverWaitedBefore) {
    TempFolder folder;
    const std::string path = folder.Path + "kept.sav";
    TDiskWriter writer;
    for (int n = 1; n <= 200; ++n) writer.Hand(path, Version(n));
    writer.Wait();
    const TDiskWriter::TReport report = writer.Report();
    EXPECT_EQ(ReadFileBytes(path), Version(200));
    EXPECT_EQ(report.Error, 0);
    EXPECT_TRUE(report.Idle);
    EXPECT_GE(report.Writes, 1u);
    EXPECT_LE(report.Writes, 200u);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// A file whose temporary file cannot be made (its place is a folder, which stops root too) is reported with the
// system's reason and leaves the old file as it was; a later write that can be made succeeds.
TEST(DiskWriter, AFailedWriteIsReportedAndLeavesTheOldFile) {
    TempFolder folder;
    const std::string path = folder.Path + "kept.sav";
    WriteFileBytes(path, Version(1));
    std::filesystem::create_directory(path + ".tmp");
    TDiskWriter writer;
    writer.Hand(path, Version(2));
    writer.Wait();
    TDiskWriter::TReport report = writer.Report();
    EXPECT_EQ(report.Error, EISDIR);
    EXPECT_EQ(report.Path, path);
    EXPECT_EQ(report.Writes, 0u);
    EXPECT_EQ(ReadFileBytes(path), Version(1));
    std::filesystem::remove(path + ".tmp");
    writer.Hand(path, Version(3));
    writer.Wait();
    report = writer.Report();
    EXPECT_EQ(report.Error, 0);
    EXPECT_EQ(report.Writes, 1u);
    EXPECT_EQ(ReadFileBytes(path), Version(3));
}

// The writer's end writes what still waits; a drop forgets it, and nothing handed before a drop comes after it.
TEST(DiskWriter, TheEndWritesWhatWaitsAndADropForgetsIt) {
    TempFolder folder;
    const std::string kept = folder.Path + "kept.sav", dropped = folder.Path + "dropped.sav";
    {
        TDiskWriter writer;
        writer.Hand(kept, Version(7));
    }
    EXPECT_EQ(ReadFileBytes(kept), Version(7));
    TDiskWriter writer;
    for (int n = 1; n <= 50; ++n) writer.Hand(dropped, Version(n));
    writer.Drop();
    EXPECT_TRUE(writer.Report().Idle);
    std::filesystem::remove(dropped);
    writer.Wait();
    EXPECT_FALSE(std::filesystem::exists(dropped)) << "a file handed before the drop was written after it";
}

TEST(DiskWriter, ADurableWriteMakesTheLastFolderAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.Path + "Save/kept.sav";
    int error = -1;
    EXPECT_EQ(WriteFileDurably(path, Version(5), error), TDurableWrite::Written);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ReadFileBytes(path), Version(5));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(WriteFileDurably(folder.Path + "none/deeper/kept.sav", Version(5), error), TDurableWrite::NotCreated);
    EXPECT_EQ(error, ENOENT);
}

} // namespace
