/*
 * Mixes playing PCM blocks in floating point into 16-bit output, either in SDL's audio callback or
 * when a caller asks a null device through Mix. Buffers hold their own position and state, but the
 * device's mixing lock guards these, since the callback reads and advances them on another thread.
 * Play and SetVolume call Resume once a voice can be heard, which reopens the output if it was let
 * go. A mix that finds nothing audible sets the pause, and a helper thread then closes the output
 * after the idle time. Where both locks are needed, outputLock is taken before the mixing lock.
 */
#include "platform/Audio.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// Frames mixed per pass; the accumulator is allocated once so the audio thread never allocates.
const uint32_t ChunkFrames = 2048;
// Bounds the scratch accumulator and the per-frame array in MixVoice, so buffer formats and
// outputs with more channels are refused.
const uint32_t MaxChannels = 8;
// 2^-32: turns the low half of a 32.32 position into a fraction of a frame, so 0x80000000 gives
// 0.5.
const float FracScale = 1.0f / 4294967296.0f;

// Brings both widths to the 16-bit scale. 8-bit PCM is unsigned around 128, so 0 becomes -32768,
// 128 becomes 0 and 255 becomes 32512. The index counts samples, not frames or bytes; the copy
// avoids reading through a misaligned pointer.
float ReadSample(const uint8_t* data, uint32_t bits, uint32_t index) {
    if (bits == 8) return (static_cast<float>(data[index]) - 128.0f) * 256.0f;
    int16_t s;
    std::memcpy(&s, data + 2 * static_cast<size_t>(index), 2);
    return static_cast<float>(s);
}

} // namespace

// Hundredths of a decibel to amplitude: -2000 (-20 dB) gives 0.1, and -600 gives about 0.5. The
// lower limit is cut to 0 because the formula alone would leave 0.00001.
float SoundGain(int32_t volume) {
    if (volume <= DSBVOLUME_MIN) return 0.0f;
    if (volume >= DSBVOLUME_MAX) return 1.0f;
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// ---- TSoundBuffer ----

TSoundBuffer::TSoundBuffer(TSoundDevice* device, const WAVEFORMATEX& format, uint32_t bytes)
    : device(device), format(format), data(bytes, format.wBitsPerSample == 8 ? 0x80 : 0),
      frames(bytes / format.nBlockAlign) {}

// The device may have gone first; its destructor nulls this pointer and there is no list left to
// leave. Otherwise the lock makes sure no mix is reading the block while it is taken out and
// freed.
TSoundBuffer::~TSoundBuffer() {
    if (!device) return;
    std::lock_guard<std::mutex> hold(device->lock);
    auto& list = device->buffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The mutex is held only for this call. Afterwards the `locked` flag protects the region: Play
// refuses and the mixer skips the buffer until Unlock.
bool TSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** region, uint32_t* regionBytes) {
    if (!device || !region || !regionBytes) return false;
    std::lock_guard<std::mutex> hold(device->lock);
    // Testing the offset first keeps the subtraction from wrapping. In a block of 1000 bytes,
    // offset 900 leaves 100, so a request for 200 is refused without ever adding the two.
    if (playing || locked || offset > data.size() || bytes > data.size() - offset || bytes == 0) return false;
    locked = true;
    *region = data.data() + offset;
    *regionBytes = bytes;
    return true;
}

bool TSoundBuffer::Unlock() {
    if (!device) return false;
    std::lock_guard<std::mutex> hold(device->lock);
    if (!locked) return false;
    locked = false;
    // A quieter block than this is never heard through 16 bits of output at any volume.
    const uint32_t bits = format.wBitsPerSample, samples = Size() / (bits / 8);
    silent = true;
    // Scans the whole block, not just the region written, and stops at the first louder sample. An
    // 8-bit step is worth 256 here, so an 8-bit block is silent only when every sample is exactly
    // 128.
    for (uint32_t i = 0; i < samples && silent; ++i) silent = std::fabs(ReadSample(data.data(), bits, i)) <= 2.0f;
    return true;
}

bool TSoundBuffer::SetVolume(int32_t v) {
    if (!device || v < DSBVOLUME_MIN || v > DSBVOLUME_MAX) return false;
    float g = SoundGain(v);
    bool audible;
    {
        std::lock_guard<std::mutex> hold(device->lock);
        volume = v;
        gain = g;
        // Raising the volume of a voice already playing at the minimum can make it audible, so
        // this may have to wake the device as Play does.
        audible = TSoundDevice::Audible(*this);
    }
    // Resume takes the mixing lock itself and the mutex is not recursive, so it is called after
    // the block above has released it.
    if (audible) device->Resume();
    return true;
}

int32_t TSoundBuffer::GetVolume() const {
    if (!device) return volume;
    std::lock_guard<std::mutex> hold(device->lock);
    return volume;
}

bool TSoundBuffer::Play(uint32_t flags) {
    if (!device) return false;
    bool audible;
    {
        std::lock_guard<std::mutex> hold(device->lock);
        if (locked) return false;
        // The position is left alone: a stopped buffer goes on where it was, and one already
        // playing only has its looping changed.
        playing = true;
        looping = (flags & DSBPLAY_LOOPING) != 0;
        audible = TSoundDevice::Audible(*this);
    }
    if (audible) device->Resume();
    return true;
}

bool TSoundBuffer::Stop() {
    if (!device) return false;
    std::lock_guard<std::mutex> hold(device->lock);
    // The device is not told; the next mix finds the voice gone and sets the pause if nothing else
    // is heard.
    playing = false;
    return true;
}

bool TSoundBuffer::SetCurrentPosition(uint32_t bytes) {
    if (!device || bytes > data.size()) return false;
    std::lock_guard<std::mutex> hold(device->lock);
    // With 4-byte frames, byte 10 becomes frame 2 with no fraction. The size of the block itself
    // is accepted: the next mix then ends a buffer played once, or wraps a looping one to its
    // start.
    position = static_cast<uint64_t>(bytes / format.nBlockAlign) << 32;
    return true;
}

uint32_t TSoundBuffer::GetCurrentPosition() const {
    if (!device) return 0;
    std::lock_guard<std::mutex> hold(device->lock);
    return static_cast<uint32_t>(position >> 32) * format.nBlockAlign;
}

bool TSoundBuffer::GetStatus(uint32_t* status) const {
    if (!device || !status) return false;
    std::lock_guard<std::mutex> hold(device->lock);
    *status = playing ? (DSBSTATUS_PLAYING | (looping ? DSBSTATUS_LOOPING : 0)) : 0;
    return true;
}

// ---- TSoundDevice ----

TSoundDevice::TSoundDevice(uint32_t samplesPerSec, uint16_t channels)
    : samplesPerSec(samplesPerSec), channels(channels), scratch(static_cast<size_t>(ChunkFrames) * MaxChannels) {}

// The helper thread is joined first so that it cannot close the output as well. Surviving buffers
// are detached last, after which their calls refuse instead of reaching a dead device.
TSoundDevice::~TSoundDevice() {
    if (real) {
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        idleChanged.notify_all();
        if (releaser.joinable()) releaser.join();
        uint32_t id;
        {
            std::lock_guard<std::mutex> out(outputLock);
            std::lock_guard<std::mutex> hold(lock);
            // The id is taken under the locks, but the close comes after both are released: it
            // waits for the callback, which needs the mixing lock.
            id = sdlDevice;
            sdlDevice = 0;
        }
        // Closing waits for a running callback, so nothing mixes once this returns.
        if (id) SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard<std::mutex> hold(lock);
    for (TSoundBuffer* b : buffers) b->device = nullptr;
    buffers.clear();
}

std::unique_ptr<TSoundDevice> TSoundDevice::CreateNull(uint32_t samplesPerSec, uint16_t channels) {
    // MixVoice divides by the rate, and the scratch accumulator has room for MaxChannels at most.
    if (samplesPerSec == 0 || channels == 0 || channels > MaxChannels) return nullptr;
    return std::unique_ptr<TSoundDevice>(new TSoundDevice(samplesPerSec, channels));
}

namespace {

// The default output, started paused; 0 with the reason when it cannot be had.
SDL_AudioDeviceID OpenSdlOutput(SDL_AudioCallback callback, void* user, SDL_AudioSpec& have, TSoundDeviceError& error) {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = user;
    // The format stays 16-bit (SDL converts if it must); rate and channels are the mixer's to match.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0) {
        const char* why = SDL_GetError();
        // SDL gives only a text for the reason, so a device held elsewhere is told apart by the
        // word "busy" in any case.
        error = (why && strcasestr(why, "busy")) ? TSoundDeviceError::Allocated : TSoundDeviceError::NoInterface;
        return 0;
    }
    if (have.format != AUDIO_S16SYS || have.freq <= 0 || have.channels == 0 || have.channels > MaxChannels) {
        SDL_CloseAudioDevice(id);
        error = TSoundDeviceError::NoSetup;
        return 0;
    }
    return id;
}

} // namespace

std::unique_ptr<TSoundDevice> TSoundDevice::Open(TSoundDeviceError* error) {
    TSoundDeviceError ignored;
    if (!error) error = &ignored;
    *error = TSoundDeviceError::None;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = TSoundDeviceError::NoInterface;
        return nullptr;
    }
    std::unique_ptr<TSoundDevice> device(new TSoundDevice(44100, 2));
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id = OpenSdlOutput(&TSoundDevice::AudioCallback, device.get(), have, *error);
    // `real` is still false here, so the device's destructor leaves SDL alone and the subsystem is
    // quit exactly once.
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->real = true;
    device->samplesPerSec = static_cast<uint32_t>(have.freq);
    device->channels = have.channels;
    device->sdlDevice = id;
    // SDL opens devices paused, so the callback first runs here, after the rate and channels it
    // mixes with are set.
    SDL_PauseAudioDevice(id, 0);
    device->releaser = std::thread([d = device.get()]() { d->ReleaseWhenIdle(); });
    return device;
}

// Called from Resume with outputLock held and the mixing lock free. The new output may differ in
// rate or channels; voices carry on correctly because their positions count source frames and the
// step is worked out anew in each mix.
bool TSoundDevice::OpenOutput() {
    SDL_AudioSpec have{};
    TSoundDeviceError error = TSoundDeviceError::None;
    SDL_AudioDeviceID id = OpenSdlOutput(&TSoundDevice::AudioCallback, this, have, error);
    if (id == 0) return false;
    {
        std::lock_guard<std::mutex> hold(lock);
        samplesPerSec = static_cast<uint32_t>(have.freq);
        channels = have.channels;
        sdlDevice = id;
    }
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void TSoundDevice::Resume() {
    {
        std::lock_guard<std::mutex> hold(lock);
        paused = false;
        if (!real || stopping) return;
    }
    // Wakes the helper thread so that it gives up a countdown to closing the output.
    idleChanged.notify_all();
    // Waits out a close in progress. The helper clears sdlDevice before it lets go of outputLock,
    // so the check below then sees no output and a new one is opened.
    std::lock_guard<std::mutex> out(outputLock);
    {
        std::lock_guard<std::mutex> hold(lock);
        if (sdlDevice || stopping) return;
    }
    if (OpenOutput()) return;
    // The output is gone for now: what was to play once counts as played, so nothing waits for it; the next
    // voice tries the output again.
    std::lock_guard<std::mutex> hold(lock);
    for (TSoundBuffer* b : buffers)
        if (b->playing && !b->looping) b->playing = false, b->position = 0;
    // With no output open the helper thread has nothing to close and stays asleep. Looping voices
    // are still marked playing and are heard again once a later voice gets the output open.
    paused = true;
}

void TSoundDevice::ReleaseWhenIdle() {
    std::unique_lock<std::mutex> hold(lock);
    while (!stopping) {
        idleChanged.wait(hold, [this]() { return stopping || (paused && sdlDevice != 0); });
        if (stopping) break;
        // True means something changed before the time was up, so the wait starts over; false
        // means the device stayed paused for the whole period.
        if (idleChanged.wait_for(hold, std::chrono::milliseconds(idleReleaseMs),
                                 [this]() { return stopping || !paused || sdlDevice == 0; }))
            continue;
        // outputLock must come before the mixing lock. Keeping this one while waiting for the
        // other could deadlock with Resume, which takes them in that order.
        hold.unlock();
        {
            std::lock_guard<std::mutex> out(outputLock);
            uint32_t id = 0;
            {
                std::lock_guard<std::mutex> again(lock);
                // A voice may have started while no lock was held, so the pause is checked again
                // before closing.
                if (paused && !stopping) id = sdlDevice;
            }
            if (id) {
                // Not under the mixing lock: closing waits for a callback that takes it. The output counts as
                // open until its thread has ended.
                SDL_CloseAudioDevice(id);
                std::lock_guard<std::mutex> again(lock);
                sdlDevice = 0;
            }
        }
        hold.lock();
    }
}

uint32_t TSoundDevice::SamplesPerSec() const {
    std::lock_guard<std::mutex> hold(lock);
    return samplesPerSec;
}

uint16_t TSoundDevice::Channels() const {
    std::lock_guard<std::mutex> hold(lock);
    return channels;
}

bool TSoundDevice::Paused() const {
    std::lock_guard<std::mutex> hold(lock);
    return paused;
}

void TSoundDevice::SetIdleRelease(uint32_t milliseconds) {
    {
        std::lock_guard<std::mutex> hold(lock);
        idleReleaseMs = milliseconds;
    }
    idleChanged.notify_all();
}

bool TSoundDevice::OutputOpen() const {
    std::lock_guard<std::mutex> hold(lock);
    return sdlDevice != 0;
}

void TSoundDevice::AudioCallback(void* user, uint8_t* stream, int len) {
    auto* device = static_cast<TSoundDevice*>(user);
    std::lock_guard<std::mutex> hold(device->lock);
    // The length is in bytes and a sample takes two: 4096 bytes in stereo are 1024 frames.
    device->MixLocked(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / (2u * device->channels));
}

std::unique_ptr<TSoundBuffer> TSoundDevice::CreateSoundBuffer(const WAVEFORMATEX& format, uint32_t bytes) {
    if (format.wFormatTag != WAVE_FORMAT_PCM) return nullptr;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return nullptr;
    if (format.nChannels == 0 || format.nChannels > MaxChannels || format.nSamplesPerSec == 0) return nullptr;
    // 16-bit stereo must say 4. Frame counts and positions are computed from this field while
    // MixVoice indexes by channels and width, so the two must agree to stay inside the block.
    if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8) return nullptr;
    if (bytes < format.nBlockAlign) return nullptr;
    std::unique_ptr<TSoundBuffer> b(new TSoundBuffer(this, format, bytes));
    std::lock_guard<std::mutex> hold(lock);
    // The list only borrows the pointer; the caller owns the buffer, whose destructor removes it.
    buffers.push_back(b.get());
    return b;
}

// Adds one voice to the accumulator and moves its position on; the caller holds the mixing lock.
// Each output frame advances the source by the ratio of the rates: 22050 Hz into 44100 Hz steps by
// 0.5, so every second frame is interpolated.
void TSoundDevice::MixVoice(TSoundBuffer& b, float* acc, uint32_t count) {
    const uint32_t srcChannels = b.format.nChannels;
    const uint32_t bits = b.format.wBitsPerSample;
    const uint8_t* data = b.data.data();
    const uint64_t step = (static_cast<uint64_t>(b.format.nSamplesPerSec) << 32) / samplesPerSec;
    const uint64_t end = static_cast<uint64_t>(b.frames) << 32;
    const float g = b.gain;
    float s[MaxChannels];
    for (uint32_t i = 0; i < count; ++i) {
        if (b.position >= end) {
            if (!b.looping) {
                // A buffer played once ends ready to start again from its beginning.
                b.playing = false;
                b.position = 0;
                return;
            }
            // The remainder keeps the overshoot, so loops do not drift: in 1000 frames, position
            // 1000.25 becomes 0.25.
            b.position %= end;
        }
        uint32_t index = static_cast<uint32_t>(b.position >> 32);
        float frac = static_cast<float>(b.position & 0xFFFFFFFFu) * FracScale;
        uint32_t next = index + 1;
        // The last frame blends into the first when looping, for a seamless join; played once, it
        // blends with itself so nothing past the block is read.
        if (next >= b.frames) next = b.looping ? 0 : index;
        for (uint32_t c = 0; c < srcChannels; ++c) {
            float a = ReadSample(data, bits, index * srcChannels + c);
            // Linear interpolation: between 100 and 200 at fraction 0.5 the result is 150.
            if (frac != 0.0f) a += (ReadSample(data, bits, next * srcChannels + c) - a) * frac;
            s[c] = a * g;
        }
        float* out = acc + static_cast<size_t>(i) * channels;
        // Mono goes to every output channel, and a mono output gets the average of the source's
        // channels. Otherwise channels pair by number: surplus source channels are dropped,
        // surplus outputs get nothing.
        if (srcChannels == 1) {
            for (uint32_t d = 0; d < channels; ++d) out[d] += s[0];
        } else if (channels == 1) {
            float sum = 0;
            for (uint32_t c = 0; c < srcChannels; ++c) sum += s[c];
            out[0] += sum / static_cast<float>(srcChannels);
        } else {
            uint32_t shared = std::min<uint32_t>(srcChannels, channels);
            for (uint32_t d = 0; d < shared; ++d) out[d] += s[d];
        }
        b.position += step;
    }
    // A voice that reaches its end on the last frame of this pass is finished now, so its status
    // and the pause check in MixLocked do not count it as playing until the next mix.
    if (b.position >= end) {
        if (b.looping) {
            b.position %= end;
        } else {
            b.playing = false;
            b.position = 0;
        }
    }
}

void TSoundDevice::Mix(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> hold(lock);
    MixLocked(out, frames);
}

// The caller holds the mixing lock. Long requests are split to fit the scratch accumulator: 5000
// frames are mixed as 2048, 2048 and 904.
void TSoundDevice::MixLocked(int16_t* out, uint32_t frames) {
    while (frames > 0) {
        uint32_t count = std::min(frames, ChunkFrames);
        size_t samples = static_cast<size_t>(count) * channels;
        float* acc = scratch.data();
        std::fill(acc, acc + samples, 0.0f);
        // Silent and fully attenuated voices are mixed too, since that is what advances their
        // positions and ends those played once.
        for (TSoundBuffer* b : buffers)
            if (b->playing && !b->locked) MixVoice(*b, acc, count);
        for (size_t i = 0; i < samples; ++i) {
            float v = std::nearbyint(acc[i]);
            // Clipping waits until all voices are summed, so 30000 + 30000 - 40000 comes out as
            // 20000. It must precede the cast, which is undefined for values out of range.
            out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
        }
        out += samples;
        frames -= count;
    }
    bool nothingHeard = std::none_of(buffers.begin(), buffers.end(), [](TSoundBuffer* b) { return Audible(*b); });
    // Notified only when the pause begins. The helper thread cannot test its condition until the
    // mixing lock is released, and by then `paused` is set.
    if (nothingHeard && !paused) idleChanged.notify_all();
    paused = nothingHeard;
}
