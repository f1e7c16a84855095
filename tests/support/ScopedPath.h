// PATH set for one scope and put back when it ends, whatever the test asserted on the way: a folder put first,
// or made the only one, so a stand-in takes the place of a program or the program is missing.
#pragma once

#include <cstdlib>
#include <string>

struct ScopedPath {
    std::string old;
    bool had;
    explicit ScopedPath(const std::string& first, bool alone = false) : had(getenv("PATH") != nullptr) {
        if (had) old = getenv("PATH");
        setenv("PATH", (alone ? first : first + ":" + old).c_str(), 1);
    }
    ~ScopedPath() {
        if (had)
            setenv("PATH", old.c_str(), 1);
        else
            unsetenv("PATH");
    }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;
};
