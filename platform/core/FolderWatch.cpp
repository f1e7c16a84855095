/*
 * Turns the kernel's inotify events into calls that carry full paths. Watch enters a folder under
 * the number inotify gives it, Collect empties the queue and looks event numbers up in that table,
 * and Drop takes a number out once its folder is gone. A folder lost that way must be given to
 * Watch again.
 */
#include "platform/core/FolderWatch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Everything that can leave a file other than it was read, and the folder itself going away.
constexpr uint32_t Happenings = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

TFolderWatch::TFolderWatch() : queue(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

TFolderWatch::~TFolderWatch() {
    if (queue >= 0) close(queue);
}

bool TFolderWatch::Watch(const AnsiString& folder) {
    if (queue < 0 || folder.empty()) return false;
    for (const auto& [watch, paths] : folders)
        if (std::find(paths.begin(), paths.end(), folder) != paths.end()) return true;
    const int watch = inotify_add_watch(queue, folder.c_str(), Happenings | IN_ONLYDIR);
    if (watch < 0) return false;
    // Two spellings of one folder, such as "/a/b/" and "/a/./b/", share a number and so one list;
    // a change is then told under both.
    folders[watch].push_back(folder);
    return true;
}

void TFolderWatch::Drop(int watch, const std::function<void(const AnsiString& folder)>& lost) {
    auto it = folders.find(watch);
    if (it == folders.end()) return;
    // The entry goes before the calls, so that `lost` may hand the same path to Watch and have it
    // watched anew.
    std::vector<AnsiString> paths = std::move(it->second);
    folders.erase(it);
    for (const AnsiString& folder : paths) lost(folder);
}

void TFolderWatch::Collect(const std::function<void(const AnsiString& path)>& changed,
                           const std::function<void(const AnsiString& folder)>& lost) {
    if (queue < 0) return;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = read(queue, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        // The queue does not block: once empty, it reads as -1 with EAGAIN, which ends the loop.
        if (n <= 0) return;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event ev;
            std::memcpy(&ev, buffer + at, sizeof(ev));
            const char* name = buffer + at + sizeof(inotify_event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev.len);
            if (ev.mask & IN_Q_OVERFLOW) {
                for (const auto& [watch, paths] : folders)
                    for (const AnsiString& folder : paths) lost(folder);
            } else if (ev.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
                // A folder moved away is still watched where it went, which is no longer where its path leads.
                if (!(ev.mask & IN_IGNORED)) inotify_rm_watch(queue, ev.wd);
                // The removal above queues an IN_IGNORED of its own, which later finds no entry
                // here.
                Drop(ev.wd, lost);
            } else if (ev.len > 0) {
                auto it = folders.find(ev.wd);
                if (it == folders.end()) continue;
                // The system pads the name with zero bytes up to ev.len.
                const AnsiString file(name, strnlen(name, ev.len));
                for (const AnsiString& folder : it->second) changed(folder + file);
            }
        }
    }
}
