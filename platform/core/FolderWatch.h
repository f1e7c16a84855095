// What happened to the files of some folders, as the operating system tells it. Asking costs one read of a
// queue the system fills as files are written, where looking at a file on disk walks its whole path.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/System.h"

class TFolderWatch {
public:
    TFolderWatch();
    ~TFolderWatch();
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    // Starts watching `folder` (its path ending in '/') unless it is watched already. False when it cannot
    // be watched: then only a look at the disk tells whether its files changed.
    bool Watch(const AnsiString& folder);

    // Hands over what happened since the last call. `changed` gets the path of each file written, touched,
    // made, moved or removed in a watched folder; `lost` each folder no longer watched (removed or moved
    // away), whose files may then have changed without a word. When the system dropped some of its news,
    // every watched folder is lost to this call, though it goes on being watched.
    void Collect(const std::function<void(const AnsiString& path)>& changed,
                 const std::function<void(const AnsiString& folder)>& lost);

private:
    int queue = -1;
    // The system gives one number to a folder however its path is spelled.
    std::map<int, std::vector<AnsiString>> folders;

    void Drop(int watch, const std::function<void(const AnsiString& folder)>& lost);
};
