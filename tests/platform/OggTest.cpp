/*
 * Writes Ogg files to disk, loads them through OggLoadFile and judges what comes back. Good files
 * are sine waves encoded in memory, checked by format, length, pitch and peak. Damaged ones are
 * made from one good stream and must be refused with a null pointer. The fixture gives each test a
 * scratch directory that lasts until its teardown.
 */
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Ogg.h"
#include "support/OggSine.h"

namespace {

class OggFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("kestrane-ogg-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // With an error code passed in, a failed removal is ignored instead of thrown out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};

// Sign changes of one channel of interleaved 16-bit samples: about twice the pitch per second.
int CountCrossings(const int16_t* pcm, uint32_t frames, int channels, int channel) {
    int crossings = 0;
    for (uint32_t i = 1; i < frames; ++i) {
        int16_t a = pcm[(i - 1) * channels + channel];
        int16_t b = pcm[i * channels + channel];
        // Zero counts as positive, so a wave passing through an exact 0 (5, 0, -5) gives one
        // crossing, not two.
        if ((a < 0) != (b < 0)) ++crossings;
    }
    return crossings;
}

TEST_F(OggFiles, DecodesRateChannelsLengthAndEachChannelsPitch) {
    struct Case {
        const char* name;
        int rate;
        int channels;
        int frames;
    } cases[] = {
        {"mono 22050 Hz, half a second", 22050, 1, 11025},
        {"stereo 44100 Hz, one second", 44100, 2, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Path("sine.ogg");
        WriteBytes(path, EncodeSineOgg(c.rate, c.channels, c.frames, 440.0, 0.5));
        uint32_t size = 0;
        WAVEFORMATEX format{};
        void* data = nullptr;
        // The checks below read through the block, so a failed load has to end the test here.
        ASSERT_NE(OggLoadFile(path.c_str(), &size, &format, &data), 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(format.nChannels, c.channels);
        EXPECT_EQ(format.nSamplesPerSec, static_cast<uint32_t>(c.rate));
        EXPECT_EQ(format.wBitsPerSample, 16);
        EXPECT_EQ(format.nBlockAlign, 2 * c.channels);
        EXPECT_EQ(format.nAvgBytesPerSec, static_cast<uint32_t>(c.rate * 2 * c.channels));
        EXPECT_EQ(size, static_cast<uint32_t>(c.frames * 2 * c.channels));

        const auto* pcm = static_cast<const int16_t*>(data);
        // The size is in bytes: the stereo case has 176400, which at 4 bytes a frame is 44100
        // frames.
        uint32_t frames = size / format.nBlockAlign;
        double seconds = static_cast<double>(c.frames) / c.rate;
        for (int ch = 0; ch < c.channels; ++ch) {
            // Each cycle crosses zero twice, and channel ch carries 440 * (ch + 1) Hz: 440
            // crossings for the half second of mono, 880 and 1760 for the stereo second. Swapped
            // or mixed channels would miss their count.
            double expected = 2 * 440.0 * (ch + 1) * seconds;
            EXPECT_NEAR(CountCrossings(pcm, frames, c.channels, ch), expected, expected * 0.05) << "channel " << ch;
        }
        int16_t peak = 0;
        for (uint32_t i = 0; i < frames * c.channels; ++i) peak = std::max<int16_t>(peak, pcm[i]);
        // An amplitude of 0.5 is half of 32768; the margin allows for lossy coding.
        EXPECT_NEAR(peak, 16384, 2000);
        GlobalFree(data);
    }
}

TEST_F(OggFiles, BrokenFilesAreRefusedWithoutABlock) {
    std::vector<uint8_t> good = EncodeSineOgg(44100, 2, 3 * 44100);
    ASSERT_GT(good.size(), 200u);
    // The last page starts at the last capture pattern.
    size_t lastPage = 0;
    for (size_t i = 0; i + 4 <= good.size(); ++i)
        if (std::memcmp(&good[i], "OggS", 4) == 0) lastPage = i;
    // With a page before the last, the cut at this offset leaves only whole pages, so nothing but
    // the missing end shows the loss.
    ASSERT_GT(lastPage, 0u);

    std::vector<uint8_t> flipped = good;
    // XOR with a nonzero value is certain to change the byte.
    flipped[good.size() / 2] ^= 0x5A;
    std::vector<uint8_t> garbage(4096);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 131 + 7);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Tells a missing file from an empty one, as both have no bytes.
        bool write;
    } cases[] = {
        {"missing file", {}, false},
        {"empty file", {}, true},
        {"garbage", garbage, true},
        {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), true},
        {"cut at a page boundary", std::vector<uint8_t>(good.begin(), good.begin() + lastPage), true},
        {"cut inside the headers", std::vector<uint8_t>(good.begin(), good.begin() + 60), true},
        {"one byte changed", flipped, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Path("broken.ogg");
        // The cases share one name, so the file of the case before must go first.
        std::filesystem::remove(path);
        if (c.write) WriteBytes(path, c.bytes);
        uint32_t size = 7;
        WAVEFORMATEX format{};
        // Starts as a non-null pointer, so that null afterwards proves the loader cleared it.
        void* data = reinterpret_cast<void*>(1);
        EXPECT_EQ(OggLoadFile(path.c_str(), &size, &format, &data), 0);
        EXPECT_EQ(data, nullptr);
    }
}

} // namespace
