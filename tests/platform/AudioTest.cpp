/*
 * The mixer tests run on a null device with no output of its own: nothing advances until MixFrames
 * asks for a number of frames, so samples, positions and states can be compared exactly. They
 * usually go through Filled, which creates, locks, fills and unlocks a buffer, then Play, then
 * MixFrames. The SoundDevice tests open a real SDL output on the dummy driver, where another
 * thread does the mixing, so they poll against a time limit and check states instead of samples.
 */
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace {

// The block and byte rates are derived from the arguments, so a format is consistent unless a test
// alters a field afterwards. Stereo at 8000 Hz and 16 bits gives 2 * 16 / 8 = 4 bytes a frame and
// 32000 bytes a second.
WAVEFORMATEX Pcm(uint32_t rate, uint16_t channels, uint16_t bits = 16) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// A 16-bit buffer holding these interleaved samples.
std::unique_ptr<TSoundBuffer> Filled(TSoundDevice& device, const WAVEFORMATEX& format,
                                     const std::vector<int16_t>& samples) {
    // The vector counts single samples, not frames, so the size is two bytes for each whatever the
    // channel count.
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    auto b = device.CreateSoundBuffer(format, bytes);
    // A refused format or a failed lock comes back as null, which callers can assert on.
    if (!b) return b;
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!b->Lock(0, bytes, &region, &regionBytes)) return nullptr;
    std::memcpy(region, samples.data(), regionBytes);
    b->Unlock();
    return b;
}

std::vector<int16_t> MixFrames(TSoundDevice& device, uint32_t frames) {
    // The fill value is neither silence nor an expected result, so a sample that Mix leaves
    // unwritten fails the comparison instead of passing as zero.
    std::vector<int16_t> out(frames * device.Channels(), 12345);
    device.Mix(out.data(), frames);
    return out;
}

// A failing GetStatus is recorded as a test failure here, so this helper is only for buffers whose
// device still exists.
bool Playing(const TSoundBuffer& b) {
    uint32_t status = 0;
    EXPECT_TRUE(b.GetStatus(&status));
    return (status & DSBSTATUS_PLAYING) != 0;
}

TEST(Mixer, VolumeLawIsTenToTheVolumeOverTwoThousand) {
    struct Case {
        int32_t volume;
        // The gain is 10^(volume / 2000): -2000 gives 0.1 and turns 10000 into 1000, -4000 gives
        // 0.01 and 100, and -10000 leaves 0.1 of a step, which comes out as 0.
        int16_t expected;
    } cases[] = {{0, 10000}, {-2000, 1000}, {-4000, 100}, {-10000, 0}};
    auto device = TSoundDevice::CreateNull(8000, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        // The buffer is four frames long and is destroyed at the end of the round, so no voice
        // carries over into the next volume.
        auto b = Filled(*device, Pcm(8000, 1), {10000, 10000, 10000, -10000});
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->SetVolume(c.volume));
        EXPECT_EQ(b->GetVolume(), c.volume);
        ASSERT_TRUE(b->Play(0));
        std::vector<int16_t> expected = {c.expected, c.expected, c.expected, static_cast<int16_t>(-c.expected)};
        EXPECT_EQ(MixFrames(*device, 4), expected);
    }
    auto b = Filled(*device, Pcm(8000, 1), {1});
    // The accepted range is -10000 to 0; a value one step outside either end is refused and the
    // old volume stays.
    EXPECT_FALSE(b->SetVolume(-10001));
    EXPECT_FALSE(b->SetVolume(1));
    EXPECT_EQ(b->GetVolume(), 0);
}

TEST(Mixer, VoicesAreSummedAndClippedToSixteenBits) {
    auto device = TSoundDevice::CreateNull(8000, 1);
    auto a = Filled(*device, Pcm(8000, 1), {20000, -20000, 10000, 32767});
    auto b = Filled(*device, Pcm(8000, 1), {20000, -20000, -3000, 0});
    ASSERT_TRUE(a && b);
    a->Play(0);
    b->Play(0);
    // The sums are 40000, -40000, 7000 and 32767, and the first two are held at the 16-bit limits
    // instead of wrapping. The fifth frame lies past both buffers, so it is silent and both voices
    // have ended.
    EXPECT_EQ(MixFrames(*device, 5), (std::vector<int16_t>{32767, -32768, 7000, 32767, 0}));
    EXPECT_FALSE(Playing(*a));
    EXPECT_FALSE(Playing(*b));
    // Nothing playing mixes to silence, and a released buffer leaves the mix.
    a->Play(0);
    // The voice was started again just above, so silence in the next mix shows that destroying a
    // playing buffer is enough to remove it.
    a.reset();
    EXPECT_EQ(MixFrames(*device, 2), (std::vector<int16_t>{0, 0}));
}

TEST(Mixer, LoopingVoiceWrapsAndOnceVoiceEnds) {
    auto device = TSoundDevice::CreateNull(8000, 1);
    auto loop = Filled(*device, Pcm(8000, 1), {1, 2, 3, 4});
    loop->Play(DSBPLAY_LOOPING);
    uint32_t status = 0;
    loop->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Ten frames over a four-frame loop are two full passes and two frames more, with no gap at
    // the wrap.
    EXPECT_EQ(MixFrames(*device, 10), (std::vector<int16_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2}));
    EXPECT_TRUE(Playing(*loop));
    // Positions are in bytes and count from the start of the buffer, not from the start of play:
    // 10 frames modulo 4 is frame 2, or byte 4.
    EXPECT_EQ(loop->GetCurrentPosition(), 2u * 2);
    // A loop left running would add its samples to the mix checked below.
    loop->Stop();

    auto once = Filled(*device, Pcm(8000, 1), {1, 2, 3, 4});
    once->Play(0);
    EXPECT_EQ(MixFrames(*device, 6), (std::vector<int16_t>{1, 2, 3, 4, 0, 0}));
    EXPECT_FALSE(Playing(*once));
}

TEST(Mixer, StopKeepsThePositionAndRewindStartsAtZero) {
    auto device = TSoundDevice::CreateNull(8000, 1);
    auto b = Filled(*device, Pcm(8000, 1), {1, 2, 3, 4, 5, 6});
    b->Play(0);
    EXPECT_EQ(MixFrames(*device, 3), (std::vector<int16_t>{1, 2, 3}));
    b->Stop();
    EXPECT_FALSE(Playing(*b));
    EXPECT_EQ(b->GetCurrentPosition(), 3u * 2);
    // Mixing while the voice is stopped must not move its position, which is why the next Play
    // goes on with sample 4.
    EXPECT_EQ(MixFrames(*device, 2), (std::vector<int16_t>{0, 0}));
    b->Play(0);
    EXPECT_EQ(MixFrames(*device, 1), (std::vector<int16_t>{4}));
    b->Stop();
    ASSERT_TRUE(b->SetCurrentPosition(0));
    b->Play(0);
    EXPECT_EQ(MixFrames(*device, 2), (std::vector<int16_t>{1, 2}));
    // The buffer holds 12 bytes, so position 13 is past its end.
    EXPECT_FALSE(b->SetCurrentPosition(6 * 2 + 1));
}

TEST(Mixer, ConvertsToTheDevicesChannelsAndRate) {
    struct Case {
        const char* name;
        uint32_t deviceRate;
        uint16_t deviceChannels;
        WAVEFORMATEX format;
        std::vector<int16_t> samples;
        uint32_t frames;
        // Stereo into mono averages a frame: (100 + 300) / 2 = 200. At half rate the source
        // advances half a frame per output frame, so 0 and 100 have 50 between them, and the last
        // sample is held because it has no successor. At double rate frames 0, 2 and 4 are taken,
        // and the fourth output frame is past the end.
        std::vector<int16_t> expected;
    } cases[] = {
        {"mono into stereo", 8000, 2, Pcm(8000, 1), {100, 200}, 2, {100, 100, 200, 200}},
        {"stereo into mono", 8000, 1, Pcm(8000, 2), {100, 300, -50, -150}, 2, {200, -100}},
        {"stereo keeps its sides", 8000, 2, Pcm(8000, 2), {100, -100, 5, 6}, 2, {100, -100, 5, 6}},
        {"half rate is interpolated", 8000, 1, Pcm(4000, 1), {0, 100, 200}, 6, {0, 50, 100, 150, 200, 200}},
        {"double rate skips", 8000, 1, Pcm(16000, 1), {0, 1, 2, 3, 4, 5}, 4, {0, 2, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = TSoundDevice::CreateNull(c.deviceRate, c.deviceChannels);
        auto b = Filled(*device, c.format, c.samples);
        ASSERT_TRUE(b);
        b->Play(0);
        EXPECT_EQ(MixFrames(*device, c.frames), c.expected);
    }
}

TEST(Mixer, EightBitSamplesAreCentredOn128) {
    auto device = TSoundDevice::CreateNull(8000, 1);
    auto b = device->CreateSoundBuffer(Pcm(8000, 1, 8), 3);
    ASSERT_TRUE(b);
    void* region = nullptr;
    uint32_t n = 0;
    ASSERT_TRUE(b->Lock(0, 3, &region, &n));
    // A byte becomes (value - 128) * 256: 128 is silence, 192 gives 64 * 256 = 16384, and 0 gives
    // the lowest 16-bit value, -32768.
    const uint8_t bytes[] = {128, 192, 0};
    std::memcpy(region, bytes, 3);
    b->Unlock();
    b->Play(0);
    EXPECT_EQ(MixFrames(*device, 3), (std::vector<int16_t>{0, 16384, -32768}));
}

TEST(Mixer, RefusesFormatsAndRangesItCannotPlay) {
    auto device = TSoundDevice::CreateNull(8000, 2);
    WAVEFORMATEX notPcm = Pcm(8000, 1);
    notPcm.wFormatTag = 3;
    WAVEFORMATEX badAlign = Pcm(8000, 2);
    // Two channels of 16 bits need 4 bytes a frame, so 2 contradicts the other fields.
    badAlign.nBlockAlign = 2;
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        // The sizes hold whole frames wherever a frame size exists, such as 12 bytes for 24-bit
        // mono and 18 for nine channels, so the format alone is the reason for refusal. The last
        // case turns that round: a valid format with 3 bytes for a 4-byte frame.
        uint32_t bytes;
    } cases[] = {
        {"not PCM", notPcm, 16},
        {"24-bit", Pcm(8000, 1, 24), 12},
        {"no channels", Pcm(8000, 0), 16},
        {"nine channels", Pcm(8000, 9), 18},
        {"no rate", Pcm(0, 1), 16},
        {"block alignment wrong", badAlign, 16},
        {"less than a frame", Pcm(8000, 2), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(device->CreateSoundBuffer(c.format, c.bytes), nullptr);
    }

    auto b = device->CreateSoundBuffer(Pcm(8000, 1), 8);
    ASSERT_TRUE(b);
    void* region = nullptr;
    uint32_t n = 0;
    // Bytes 4 to 10 would run past the 8-byte buffer, and such a range is refused, not shortened.
    EXPECT_FALSE(b->Lock(4, 6, &region, &n));
    b->Play(0);
    EXPECT_FALSE(b->Lock(0, 8, &region, &n)) << "the mixer reads a playing block";
}

TEST(Mixer, BuffersOutlivingTheirDeviceFailQuietly) {
    auto device = TSoundDevice::CreateNull(8000, 1);
    auto b = Filled(*device, Pcm(8000, 1), {1, 2});
    // The buffer stays a valid object after its device is gone; its calls report failure, and its
    // own destruction at the end of the test comes later still.
    device.reset();
    uint32_t status = 0;
    EXPECT_FALSE(b->Play(0));
    EXPECT_FALSE(b->GetStatus(&status));
}

// The silence loop plays from start to end, and the volumes may be muted: the device counts only what can
// be heard, pauses once a mix finds nothing of it, and any voice that can be heard resumes it.
TEST(Mixer, TheDevicePausesAfterTheLastVoiceThatCanBeHeardAndANewOneResumesIt) {
    auto device = TSoundDevice::CreateNull(8000, 1);
    EXPECT_TRUE(device->Paused()) << "nothing has played yet";
    // The samples 1 and -1 make the point that near silence counts as silence, not only exact
    // zeros.
    auto silence = Filled(*device, Pcm(8000, 1), {0, 0, 1, -1});
    silence->Play(DSBPLAY_LOOPING);
    MixFrames(*device, 8);
    EXPECT_TRUE(device->Paused()) << "a silent loop is not worth an output";
    // Pausing concerns the device alone; the silent voice keeps its playing state.
    EXPECT_TRUE(Playing(*silence));

    auto once = Filled(*device, Pcm(8000, 1), {1000, 2000, 3000, 4000});
    once->Play(0);
    EXPECT_FALSE(device->Paused()) << "a sound resumes the device at once, before it is mixed";
    MixFrames(*device, 3);
    EXPECT_FALSE(device->Paused()) << "the sound still plays";
    // One frame of the sound is left, so this mix plays it, runs past the end and finds nothing
    // more to hear.
    MixFrames(*device, 3);
    EXPECT_FALSE(Playing(*once));
    EXPECT_TRUE(device->Paused()) << "the last voice ended";

    auto muted = Filled(*device, Pcm(8000, 1), {1000, 2000});
    muted->SetVolume(DSBVOLUME_MIN);
    muted->Play(DSBPLAY_LOOPING);
    MixFrames(*device, 4);
    EXPECT_TRUE(device->Paused()) << "a voice at the lowest volume is not heard";
    // The muted voice is already playing, so the change of volume has to wake the device without
    // another Play.
    muted->SetVolume(-2000);
    EXPECT_FALSE(device->Paused()) << "turning it up resumes the device";
    muted->Stop();
    // The pause is decided during a mix, so one frame is mixed after Stop before the state is
    // checked.
    MixFrames(*device, 1);
    EXPECT_TRUE(device->Paused());
    once->SetCurrentPosition(0);
    once->Play(0);
    EXPECT_FALSE(device->Paused());
}

} // namespace

namespace {

// SDL's dummy driver runs the audio thread without any hardware, so the callback path is tested everywhere.
class DummyAudioDriver {
public:
    // SDL reads this variable when its audio starts, so the object must exist before
    // TSoundDevice::Open. The tests declare it first, which also makes it outlive the device.
    DummyAudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    ~DummyAudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

// The threads SDL runs an open audio output on.
int AudioThreads() {
    int n = 0;
    // Linux keeps a directory here for each thread of the process, and its comm file holds the
    // thread's name. Audio threads are recognised by the start of that name.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) == 0) ++n;
    }
    return n;
}

// Checks every 10 ms for up to 300 rounds, about three seconds, and once more at the end so that a
// change during the last delay still counts.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 300; ++i) {
        if (done()) return true;
        SDL_Delay(10);
    }
    return done();
}

// An idle game keeps no audio thread waking: once nothing can be heard the output goes, and the next sound
// takes it back before it plays.
TEST(SoundDevice, AnIdleDeviceLetsItsOutputGoAndTheNextSoundTakesItBack) {
    DummyAudioDriver driver;
    auto device = TSoundDevice::Open(nullptr);
    ASSERT_TRUE(device) << "SDL's dummy audio driver did not open";
    // The release time is set short so that it passes well within the limit of WaitFor.
    device->SetIdleRelease(20);
    auto silence = Filled(*device, Pcm(8000, 1), std::vector<int16_t>(800, 0));
    silence->Play(DSBPLAY_LOOPING);
    ASSERT_TRUE(WaitFor([&]() { return !device->OutputOpen(); })) << "the output stayed open with nothing to hear";
    EXPECT_TRUE(device->Paused());
    EXPECT_EQ(AudioThreads(), 0) << "no audio thread runs while the game is silent";

    // The second round shows that an output reopened once can be let go and taken back again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto b = Filled(*device, Pcm(8000, 1), std::vector<int16_t>(400, 1000));
        // Play has to open the output before it returns, as the next two checks do not wait. The
        // 400 frames last 50 ms, which keeps the sound playing while they run.
        ASSERT_TRUE(b->Play(0));
        EXPECT_TRUE(device->OutputOpen()) << "the sound opened the output again";
        EXPECT_FALSE(device->Paused());
        EXPECT_TRUE(WaitFor([&]() { return !Playing(*b); })) << "the sound did not play out";
        EXPECT_TRUE(WaitFor([&]() { return !device->OutputOpen(); })) << "the output stayed open after it";
        EXPECT_TRUE(device->Paused());
    }
    EXPECT_TRUE(Playing(*silence)) << "the silent loop goes on through it all";
}

TEST(SoundDevice, TheAudioThreadPlaysABufferToItsEnd) {
    DummyAudioDriver driver;
    // The variable starts as an error, so reading None afterwards proves that Open wrote to it.
    TSoundDeviceError error = TSoundDeviceError::NoSetup;
    auto device = TSoundDevice::Open(&error);
    ASSERT_TRUE(device) << "SDL's dummy audio driver did not open";
    EXPECT_EQ(error, TSoundDeviceError::None);
    EXPECT_GT(device->SamplesPerSec(), 0u);
    EXPECT_GE(device->Channels(), 1);

    auto b = Filled(*device, Pcm(8000, 1), std::vector<int16_t>(800, 1000));
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->Play(0));
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        SDL_Delay(10);
        ended = !Playing(*b);
    }
    EXPECT_TRUE(ended) << "a tenth of a second did not play out in three seconds";
    // The loop is 80 frames or 10 ms long, so the 50 ms delay covers several passes, and a voice
    // that ended after one would be noticed.
    auto looping = Filled(*device, Pcm(8000, 1), std::vector<int16_t>(80, 1000));
    looping->Play(DSBPLAY_LOOPING);
    SDL_Delay(50);
    EXPECT_TRUE(Playing(*looping));
    // The device goes away while a voice is still looping on the audio thread, and the buffer must
    // then refuse to play.
    device.reset();
    EXPECT_FALSE(looping->Play(0));
}

} // namespace
