#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/SoundTable.h"
#include "platform/Ogg.h"
#include "platform/core/Charset.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"
#include "world/Game.h"

// The build makes the game's sounds, music and help page beside the tests, which run from the game folder.
namespace {

const uint32_t EffectRate = 22050;
const uint32_t MusicRate = 32000;

struct Decoded {
    bool Ok = false;
    WAVEFORMATEX Format{};
    std::vector<int16_t> Pcm;
    size_t Frames() const { return Format.nChannels ? Pcm.size() / Format.nChannels : 0; }
    // The loudest channel of one frame, 0 to 1.
    double Level(size_t frame) const {
        double a = 0;
        for (size_t c = 0; c < Format.nChannels; ++c)
            a = std::max(a, std::fabs(Pcm[frame * Format.nChannels + c] / 32768.0));
        return a;
    }
};

Decoded Decode(const std::string& path) {
    Decoded d;
    uint32_t size = 0;
    void* data = nullptr;
    d.Ok = OggLoadFile(path.c_str(), &size, &d.Format, &data) != 0;
    if (d.Ok && data) {
        const int16_t* p = static_cast<const int16_t*>(data);
        d.Pcm.assign(p, p + size / 2);
    }
    GlobalFree(data);
    return d;
}

std::vector<std::string> OggFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".ogg") files.push_back(folder + "/" + e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The loudest 50 ms of a sound, as a root mean square of 0 to 1.
double LoudestRms(const Decoded& d) {
    size_t window = d.Format.nSamplesPerSec / 20, frames = d.Frames(), ch = d.Format.nChannels;
    double best = 0;
    for (size_t start = 0; start + window <= frames; start += window / 5) {
        double e = 0;
        for (size_t i = start * ch; i < (start + window) * ch; ++i) e += double(d.Pcm[i]) * d.Pcm[i];
        best = std::max(best, e / double(window * ch));
    }
    return std::sqrt(best) / 32768.0;
}

TEST(GameSounds, EveryFileOfTheSoundTableIsInTheSoundsFolder) {
    for (const GFixedSound& s : FixedSounds) EXPECT_TRUE(FileExists(std::string("Sounds/") + s.FileName)) << s.FileName;
}

TEST(GameSounds, EveryFileDecodesWithTheGameDecoderAtItsFolderRate) {
    struct Case {
        const char* folder;
        uint32_t rate;
        uint16_t channels;
        double minSeconds;
        size_t minFiles;
    };
    const Case cases[] = {
        {"Sounds", EffectRate, 1, 0.05, 102}, // the table's files, a shared file made once
        {"Music", MusicRate, 2, 60.0, 3},
    };
    for (const Case& c : cases) {
        std::vector<std::string> files = OggFilesIn(c.folder);
        EXPECT_GE(files.size(), c.minFiles) << c.folder;
        for (const std::string& f : files) {
            Decoded d = Decode(f);
            ASSERT_TRUE(d.Ok) << f;
            EXPECT_EQ(d.Format.wFormatTag, WAVE_FORMAT_PCM) << f;
            EXPECT_EQ(d.Format.nSamplesPerSec, c.rate) << f;
            EXPECT_EQ(d.Format.nChannels, c.channels) << f;
            EXPECT_GE(d.Frames(), size_t(c.minSeconds * c.rate)) << f;
            if (f != "Sounds/silence.ogg") {
                EXPECT_GT(LoudestRms(d), 0.01) << f << " is all but silent";
            }
        }
    }
}

TEST(GameSounds, TheSilenceLoopIsSilent) {
    Decoded d = Decode("Sounds/silence.ogg");
    ASSERT_TRUE(d.Ok);
    ASSERT_GT(d.Frames(), 0u);
    for (size_t f = 0; f < d.Frames(); ++f) ASSERT_LE(d.Level(f), 2 / 32768.0) << "frame " << f;
}

// A loop repeats its buffer as it is, so a step from its last frame to its first clicks every time round; a
// one-shot sound clicks when it starts or stops on a step.
TEST(GameSounds, EveryFileStartsAndEndsNearZero) {
    const double near = 0.02;
    for (const char* folder : {"Sounds", "Music"}) {
        for (const std::string& f : OggFilesIn(folder)) {
            Decoded d = Decode(f);
            ASSERT_TRUE(d.Ok && d.Frames() > 1) << f;
            EXPECT_LT(d.Level(0), near) << f << " first frame";
            EXPECT_LT(d.Level(d.Frames() - 1), near) << f << " last frame";
        }
    }
}

// The table's volume percents only mean what they say if the files themselves are equally loud.
TEST(GameSounds, EffectsShareOneLoudness) {
    for (const std::string& f : OggFilesIn("Sounds")) {
        if (f == "Sounds/silence.ogg") continue;
        Decoded d = Decode(f);
        ASSERT_TRUE(d.Ok) << f;
        double rms = LoudestRms(d);
        EXPECT_GT(rms, 0.06) << f << " is quieter than the others"; // the shortest clicks stop at full scale
        EXPECT_LT(rms, 0.25) << f << " is louder than the others";
    }
}

#ifdef KESTRANE_SOUND_TOOL
TEST(GameSounds, TheGeneratorMakesTheSameBytesAgain) {
    TempFolder dir;
    ASSERT_FALSE(dir.Path.empty());
    ASSERT_EQ(std::system((std::string("'") + KESTRANE_SOUND_TOOL + "' '" + dir.Path + "'").c_str()), 0);
    int compared = 0;
    for (const char* folder : {"Sounds", "Music"}) {
        for (const std::string& f : OggFilesIn(folder)) {
            EXPECT_TRUE(ReadFileBytes(f) == ReadFileBytes(dir.Path + f)) << f << " differs";
            ++compared;
        }
    }
    EXPECT_GE(compared, 105);
}
#endif

std::string HelpPage() {
    std::vector<uint8_t> bytes = ReadFileBytes("Help/index.html");
    return std::string(bytes.begin(), bytes.end());
}

TEST(HelpPage, IsOnePlainPageWithItsOwnStyleAndNothingFromOutside) {
    std::string page = HelpPage();
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<style>"), std::string::npos);
    for (const char* banned : {"<script", "http:", "https:", "//", "src=", "<link", "@import", "url("})
        EXPECT_EQ(page.find(banned), std::string::npos) << banned;
}

TEST(HelpPage, NamesEveryCityAndTheKeys) {
    std::string page = HelpPage();
    for (int city = 1; city <= CityCount; ++city) {
        SetupCity(city);
        std::string name = GbkToUtf8(GetCityName(city));
        ASSERT_FALSE(name.empty());
        EXPECT_NE(page.find(name), std::string::npos) << "city " << city;
    }
    for (const char* key : {"F1", "F5", "F6", "F7"}) EXPECT_NE(page.find(key), std::string::npos) << key;
}

} // namespace
