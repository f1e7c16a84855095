// Our own sound device in place of the desktop platform's: secondary buffers of PCM that play once or
// looping at their own attenuation, mixed by our mixer in the audio callback of an SDL audio device, and a
// null device that mixes only when asked (tests, benchmarks). While nothing that can be heard plays, the
// device pauses: an SDL device lets its output go, so an idle game keeps no audio thread busy.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The PCM wave format record, field for field as the platform's buffers take it.
struct WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};

const uint16_t WAVE_FORMAT_PCM = 1;

// Attenuation in hundredths of a decibel; the minimum is silence.
const int32_t DSBVOLUME_MIN = -10000;
const int32_t DSBVOLUME_MAX = 0;

const uint32_t DSBPLAY_LOOPING = 0x1;
const uint32_t DSBSTATUS_PLAYING = 0x1;
const uint32_t DSBSTATUS_LOOPING = 0x4;

// The linear gain of an attenuation: 10^(volume / 2000), and exactly 0 at DSBVOLUME_MIN.
float SoundGain(int32_t volume);

class TSoundDevice;

// One block of PCM with its own format, position, attenuation and playing state. Made by
// TSoundDevice::CreateSoundBuffer; deleting it takes it out of the mix.
class TSoundBuffer {
public:
    ~TSoundBuffer();
    TSoundBuffer(const TSoundBuffer&) = delete;
    TSoundBuffer& operator=(const TSoundBuffer&) = delete;

    // Gives write access to bytes [offset, offset + bytes) of the block until Unlock. Refused while the
    // buffer plays (the mixer reads the block then) or when the range leaves the block.
    bool Lock(uint32_t offset, uint32_t bytes, void** region, uint32_t* regionBytes);
    bool Unlock();

    // DSBVOLUME_MIN to DSBVOLUME_MAX; any other value is refused.
    bool SetVolume(int32_t volume);
    int32_t GetVolume() const;
    // Starts from the current position; with DSBPLAY_LOOPING the block repeats until Stop.
    bool Play(uint32_t flags);
    // Keeps the position.
    bool Stop();
    // In bytes; rounded down to a whole frame. Refused past the end of the block.
    bool SetCurrentPosition(uint32_t bytes);
    uint32_t GetCurrentPosition() const;
    bool GetStatus(uint32_t* status) const;

    const WAVEFORMATEX& Format() const { return format; }
    uint32_t Size() const { return static_cast<uint32_t>(data.size()); }

private:
    friend class TSoundDevice;
    TSoundBuffer(TSoundDevice* device, const WAVEFORMATEX& format, uint32_t bytes);

    TSoundDevice* device;
    WAVEFORMATEX format;
    std::vector<uint8_t> data;
    uint32_t frames;
    bool locked = false;
    int32_t volume = DSBVOLUME_MAX;
    float gain = 1.0f;
    bool playing = false;
    bool looping = false;
    // Every sample of the block is (nearly) zero, as the silence loop's: playing it is not worth an output.
    bool silent = true;
    // Source frames, 32.32 fixed point, so a rate that differs from the device's steps by fractions.
    uint64_t position = 0;
};

enum class TSoundDeviceError {
    None,
    Allocated,   // another program holds the device
    NoInterface, // the audio system cannot be started or no device opens
    NoSetup,     // a device opened but cannot be used for 16-bit output
};

// The mixer: every playing buffer at its own gain, summed, clipped to 16 bits, at the device's rate and
// channels. Its calls are safe from the game's thread while the audio thread mixes.
class TSoundDevice {
public:
    // The default output device over SDL audio, started; none (and the reason) when it cannot be opened.
    static std::unique_ptr<TSoundDevice> Open(TSoundDeviceError* error);
    // A device without output: nothing mixes until Mix is called.
    static std::unique_ptr<TSoundDevice> CreateNull(uint32_t samplesPerSec = 44100, uint16_t channels = 2);

    ~TSoundDevice();
    TSoundDevice(const TSoundDevice&) = delete;
    TSoundDevice& operator=(const TSoundDevice&) = delete;

    // A stopped buffer at full volume, its block zeroed. Refused for anything but 8- or 16-bit PCM of 1 to 8
    // channels with a consistent block alignment, or for a size below one frame.
    std::unique_ptr<TSoundBuffer> CreateSoundBuffer(const WAVEFORMATEX& format, uint32_t bytes);

    // Mixes the next frames into out (frames x Channels() interleaved samples): what the audio callback
    // does for each block the device asks for.
    void Mix(int16_t* out, uint32_t frames);

    uint32_t SamplesPerSec() const;
    uint16_t Channels() const;

    // True once a mix found nothing that can be heard (no voice, or only silent or fully attenuated ones) and
    // until a voice that can be heard starts again. Starting one resumes the device at once.
    bool Paused() const;
    // An SDL device closes its output after this long paused, and opens it again for the next voice.
    void SetIdleRelease(uint32_t milliseconds);
    // True while an SDL device holds its output open (always false for the null device).
    bool OutputOpen() const;

private:
    friend class TSoundBuffer;
    TSoundDevice(uint32_t samplesPerSec, uint16_t channels);
    void MixVoice(TSoundBuffer& b, float* acc, uint32_t frames);
    void MixLocked(int16_t* out, uint32_t frames);
    static void AudioCallback(void* user, uint8_t* stream, int len);
    static bool Audible(const TSoundBuffer& b) { return b.playing && !b.locked && !b.silent && b.gain > 0.0f; }
    // A voice that can be heard may have started: ends the pause and, for an SDL device, opens its output.
    // Called without the mixing lock held.
    void Resume();
    bool OpenOutput();
    // The SDL device's helper thread: lets the output go once the device has been paused long enough.
    void ReleaseWhenIdle();

    uint32_t samplesPerSec;
    uint16_t channels;
    bool real = false;       // an SDL device, whose output comes and goes
    uint32_t sdlDevice = 0;  // its output while open
    std::mutex outputLock;   // opening and closing the output; taken before `lock`
    mutable std::mutex lock; // everything below and the buffers' state
    bool paused = true;
    bool stopping = false;
    uint32_t idleReleaseMs = 1000;
    std::condition_variable idleChanged;
    std::thread releaser;
    std::vector<TSoundBuffer*> buffers;
    std::vector<float> scratch;
};
