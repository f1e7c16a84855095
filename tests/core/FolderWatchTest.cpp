/*
 * Drives TFolderWatch with real files in a temporary folder and checks what Collect reports.
 * Collected gathers the news of one call and Has looks for one path in it, so the tests ask
 * whether a path was told, not in which order or how often within a call. Each step makes a change
 * and then collects, which also empties the watch for the next step.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/core/FolderWatch.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct News {
    std::vector<std::string> changed, lost;
};

// Both callbacks add to the local News, so one call returns the changed files and the lost folders
// together.
News Collected(TFolderWatch& watch) {
    News news;
    watch.Collect([&](const AnsiString& path) { news.changed.push_back(path); },
                  [&](const AnsiString& folder) { news.lost.push_back(folder); });
    return news;
}

// Compares whole strings: "pics/./kept.bmp" does not match "pics/kept.bmp", though both name one
// file.
bool Has(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the caller goes on. An existing file is emptied and rewritten in place.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(FolderWatch, TellsOfEveryWayAFileChangesUnderEitherSpellingOfItsFolder) {
    TempFolder temp;
    const std::string folder = temp.Path + "pics/", other = temp.Path + "pics/./", elsewhere = temp.Path + "away/";
    fs::create_directory(folder);
    fs::create_directory(elsewhere);
    // Made before the watch begins, so that the first Collected can be expected to be empty.
    Write(folder + "kept.bmp", "1");
    TFolderWatch watch;
    ASSERT_TRUE(watch.Watch(folder));
    ASSERT_TRUE(watch.Watch(other));
    EXPECT_TRUE(watch.Watch(folder)) << "a folder watched already";
    EXPECT_TRUE(Collected(watch).changed.empty()) << "nothing has happened yet";

    // The cases run in order on the same files: made.bmp must be made before it is moved away, and
    // kept.bmp is removed last.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string file;
    } cases[] = {
        {"written again in place", [&] { Write(folder + "kept.bmp", "22"); }, "kept.bmp"},
        {"its time stamp set",
         [&] { fs::last_write_time(folder + "kept.bmp", fs::file_time_type::clock::now() - std::chrono::hours(5)); },
         "kept.bmp"},
        {"replaced by another moved over it",
         [&] {
             // The replacement is written in a folder that is not watched, so only the move over
             // kept.bmp can be the reported change.
             Write(elsewhere + "new.bmp", "333");
             fs::rename(elsewhere + "new.bmp", folder + "kept.bmp");
         },
         "kept.bmp"},
        {"made", [&] { Write(folder + "made.bmp", "4"); }, "made.bmp"},
        {"moved away", [&] { fs::rename(folder + "made.bmp", elsewhere + "made.bmp"); }, "made.bmp"},
        {"removed", [&] { fs::remove(folder + "kept.bmp"); }, "kept.bmp"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.act();
        News news = Collected(watch);
        EXPECT_TRUE(Has(news.changed, folder + k.file));
        EXPECT_TRUE(Has(news.changed, other + k.file));
        EXPECT_TRUE(news.lost.empty());
        EXPECT_TRUE(Collected(watch).changed.empty()) << "each change is told once";
    }
    Write(elsewhere + "outside.bmp", "5");
    EXPECT_TRUE(Collected(watch).changed.empty()) << "a folder not watched";
}

TEST(FolderWatch, AFolderMovedOrRemovedIsLostAndCanBeWatchedAgain) {
    TempFolder temp;
    const std::string folder = temp.Path + "pics/";
    // A moved folder lives on under another name while a removed one is gone; both must be told as
    // lost under the old path.
    for (const char* how : {"moved", "removed"}) {
        SCOPED_TRACE(how);
        fs::create_directory(folder);
        TFolderWatch watch;
        ASSERT_TRUE(watch.Watch(folder));
        if (std::string(how) == "moved")
            fs::rename(folder, temp.Path + "old/");
        else
            fs::remove(folder);
        News news = Collected(watch);
        EXPECT_TRUE(Has(news.lost, folder));
        // A new folder in the old one's place is heard from once watched again.
        fs::create_directory(folder);
        // True alone would prove little, as Watch also returns it for a folder watched already;
        // the write that follows shows that the new folder is heard.
        EXPECT_TRUE(watch.Watch(folder));
        Write(folder + "kept.bmp", "1");
        EXPECT_TRUE(Has(Collected(watch).changed, folder + "kept.bmp"));
        fs::remove_all(folder);
        // Clears the moved folder for the next round; where there is none, remove_all simply
        // removes nothing.
        fs::remove_all(temp.Path + "old/");
    }
}

TEST(FolderWatch, WhatIsNoFolderCannotBeWatched) {
    TempFolder temp;
    Write(temp.Path + "file", "1");
    TFolderWatch watch;
    EXPECT_FALSE(watch.Watch(temp.Path + "missing/"));
    // This path exists but is a plain file, so existence alone must not be enough for Watch.
    EXPECT_FALSE(watch.Watch(temp.Path + "file"));
    EXPECT_FALSE(watch.Watch(""));
}

} // namespace
