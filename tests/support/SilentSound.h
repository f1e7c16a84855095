// Puts a player without a device into SoundManager for the life of a test: every play is silent and draws
// nothing from the random generator, whether or not the machine has sound.
#pragma once

#include "foundation/Sound.h"

class SilentSoundManager {
public:
    SilentSoundManager() : previous(SoundManager), player(nullptr, std::unique_ptr<TSoundDevice>()) {
        SoundManager = &player;
    }
    ~SilentSoundManager() { SoundManager = previous; }
    SilentSoundManager(const SilentSoundManager&) = delete;
    SilentSoundManager& operator=(const SilentSoundManager&) = delete;

private:
    GSoundManager* previous;
    GSoundManager player;
};
