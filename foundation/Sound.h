// The one sound and music player: effects by number from the folder "Sounds", the music from every Ogg file
// of the folder "Music" (all number 1). A file is decoded the first time its row plays and kept for the run;
// a play can hold its caller for the row's wait, which paces the narratives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Audio.h"
#include "platform/core/System.h"

class TForm;
class TTimer;

const int MaxSoundRows = 150;

// One row of the sound table.
struct GSoundInfo {
    uint32_t Index; // the row's own position in the table
    uint8_t Number;
    char FileName[32];
    int32_t Volume; // percent of the maximum volume
    bool Music;     // loads from "Music" and obeys MusicVolume and MuteMusic
    bool Loop;
    uint32_t WaitMin; // milliseconds
    uint32_t WaitMax;
};

// One loaded row: its decoded PCM in a buffer of the device.
class GAnySound {
public:
    int32_t Volume = 0; // 0 until first started, 100 from then on
    std::unique_ptr<TSoundBuffer> Buffer;
    int32_t Distance = 0; // absolute distance of the last play
    GSoundInfo Row{};

    // Sets the buffer's attenuation from the volume (0 to 100), the row's volume, the distance and the
    // effect or music volume setting.
    void SetVolume(int32_t volume);
    bool IsPlaying() const;
};

using OggLoadFileProc = int (*)(const char* path, uint32_t* size, WAVEFORMATEX* format, void** data);

class GSoundManager {
public:
    // Opens the default sound device; when it cannot be opened says so once and stays silent for the run.
    GSoundManager(TTimer* timer, TForm* window);
    // With the given device, or silent with none; says nothing. Tests and benchmarks use it with a null device.
    GSoundManager(TTimer* timer, std::unique_ptr<TSoundDevice> device);
    ~GSoundManager();
    GSoundManager(const GSoundManager&) = delete;
    GSoundManager& operator=(const GSoundManager&) = delete;

    // Plays one sound of that number at a distance (-100 to 100) if the rules allow it, then waits the
    // row's wait.
    void Play(uint8_t number, int32_t distance);
    // The same for a loop nobody can hear (the silence loop), picked now: its file is decoded and the loop
    // started only just before the next sound plays or a sound is stopped, so a start of the game that plays
    // nothing else neither waits for the decoder nor holds its pages. A row that is no loop, or that waits,
    // plays at once.
    void PlaySilentLoop(uint8_t number, int32_t distance);
    // Lets the application process its pending messages once, then holds the caller that long; narratives
    // pace their lines with it.
    void Pause(uint32_t milliseconds);
    // Every loaded sound of that number, playing or not; each keeps its position.
    void Stop(uint8_t number);
    // Every looping sound that plays, except the silence loop 2.
    void StopLoops();

    void AddSound(uint8_t number, const AnsiString& fileName, int32_t volume, bool music, bool loop, uint32_t waitMin,
                  uint32_t waitMax);
    // A row index of that number, or -1.
    int32_t PickSound(uint8_t number);
    GAnySound* CreateSound(const GSoundInfo& row, const WAVEFORMATEX& format, uint32_t size, const void* data);

    TTimer* Timer;
    GSoundInfo Rows[MaxSoundRows];
    int32_t RowCount = 0;
    std::unique_ptr<GAnySound> Sounds[MaxSoundRows];
    int32_t SoundCount = 0;
    std::unique_ptr<TSoundDevice> Device;  // none: silent for the whole run
    OggLoadFileProc LoadOggFile = nullptr; // none: nothing can be loaded

    // Seams of the blocking wait and of the messages, replaceable by tests.
    std::function<void()> OnProcessMessages;  // one pass of the application's message processing
    std::function<void(uint32_t)> OnSleep;    // milliseconds
    std::function<uint32_t()> OnGetTickCount; // milliseconds
    std::function<void(const AnsiString& text, const AnsiString& caption)> OnShowMessage; // system message box

private:
    void SetDefaultSeams();
    void BuildTable();
    void Wait(uint32_t milliseconds);
    void Play(uint8_t number, int32_t distance, bool deferred);
    // The row's file decoded into a new sound, or null.
    GAnySound* Load(const GSoundInfo& row);
    bool Start(GAnySound* sound, const GSoundInfo& row, int32_t distance);
    // Starts the loop asked for by PlaySilentLoop and not yet started, if any.
    void StartDeferredLoop();

    bool loopDeferred = false;
    GSoundInfo deferredLoop{};
    int32_t deferredDistance = 0;
};

extern GSoundManager* SoundManager;

// Texts of the player's system message boxes.
extern const char SoundMsgDeviceAllocated[];
extern const char SoundMsgNoInterface[];
extern const char SoundMsgNoCooperativeLevel[];
extern const char SoundMsgTooManySounds[];
