// A fresh folder under the system's temporary folder for one test, removed with everything in it.
#pragma once

#include <cstdlib>
#include <string>

class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/kestrane-test-XXXXXX";
        if (mkdtemp(name) != nullptr) Path = std::string(name) + "/";
    }
    ~TempFolder() {
        if (!Path.empty()) std::system(("rm -rf '" + Path + "'").c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in '/'.
    std::string Path;
};
