// Points the settings store at a fresh folder of one test's own for as long as it lives, so no test sees
// what another one wrote, in whatever order they run.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/Registry.h"
#include "support/TempFolder.h"

class SettingsFolder {
public:
    SettingsFolder() {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) previous = old;
        setenv("XDG_CONFIG_HOME", folder.Path.c_str(), 1);
    }
    ~SettingsFolder() {
        // The settings handed to the writer land before their folder goes.
        TRegistry::FinishWrites();
        if (previous)
            setenv("XDG_CONFIG_HOME", previous->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    const std::string& Path() const { return folder.Path; }

private:
    TempFolder folder;
    std::optional<std::string> previous;
};
