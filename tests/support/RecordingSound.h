// Puts a player on a null device into SoundManager for the life of a test and records the numbers of the
// sounds it starts; waits and message pumping do nothing.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Sound.h"

class RecordingSoundManager {
public:
    RecordingSoundManager() : previous(SoundManager), player(nullptr, TSoundDevice::CreateNull()) {
        Current() = this;
        player.LoadOggFile = &Load;
        player.OnSleep = [](uint32_t) {};
        player.OnProcessMessages = [] {};
        SoundManager = &player;
    }
    ~RecordingSoundManager() {
        SoundManager = previous;
        Current() = nullptr;
    }
    RecordingSoundManager(const RecordingSoundManager&) = delete;
    RecordingSoundManager& operator=(const RecordingSoundManager&) = delete;

    // Sound numbers in the order they were first started.
    std::vector<int> Played;

private:
    static RecordingSoundManager*& Current() {
        static RecordingSoundManager* current = nullptr;
        return current;
    }

    // Pretends every file is a short silent clip, and notes which row asked for it.
    static int Load(const char* path, uint32_t* size, WAVEFORMATEX* format, void** data) {
        RecordingSoundManager* self = Current();
        std::string name = path;
        name = name.substr(name.rfind('/') + 1);
        for (int i = 0; self && i < self->player.RowCount; ++i)
            if (name == self->player.Rows[i].FileName) {
                self->Played.push_back(self->player.Rows[i].Number);
                break;
            }
        *format = WAVEFORMATEX{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
        *size = 4410;
        *data = std::calloc(1, *size);
        return 1;
    }

    GSoundManager* previous;
    GSoundManager player;
};
