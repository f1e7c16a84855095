#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/SoundTable.h"
#include "platform/Ogg.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"
#include "tools/sounds/Effects.h"
#include "tools/sounds/Music.h"
#include "tools/sounds/SoundStats.h"

// The build makes the game's sounds, music and help page beside the tests, which run from the game folder.
namespace {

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

// The sounds that answer the player's click on a button, a page or a drop: heard later than this, they feel
// late.
const char* const ClickAnswers[] = {"switch.ogg", "clicklight.ogg", "page.ogg",    "sorry.ogg",  "drag.ogg",
                                    "turn.ogg",   "cash.ogg",       "payshop.ogg", "success.ogg"};
const double ClickAnswerLeadInMs = 30;

bool IsLoop(const std::string& file) {
    for (const GFixedSound& s : FixedSounds)
        if (file == s.FileName) return s.Loop;
    return false;
}

// A one-shot sound clicks where any of its parts stops short or where it ends on a step, and sounds cut off
// where the file ends before its tail has died away; the click answers start at once. Checked on the
// recipes' own samples, before the encoder smears a stop over a few milliseconds.
TEST(GameSounds, OneShotsStopAndEndWithoutClicksAndTheClickAnswersStartAtOnce) {
    int checked = 0;
    for (int i = 0; i < EffectCount; ++i) {
        const EffectInfo& e = Effects[i];
        if (IsLoop(e.file)) continue;
        GSoundStats st = MeasureSound(RenderEffect(e, false), 1, EffectRate);
        EXPECT_LT(st.EndStep, 0.01) << e.file << " ends on a step";
        EXPECT_LT(st.EndDb, -32) << e.file << " is cut off while it still sounds";
        EXPECT_TRUE(st.FastestStopMs < 0 || st.FastestStopMs >= 5)
            << e.file << " has a part that stops within " << st.FastestStopMs << " ms";
        ++checked;
    }
    EXPECT_GE(checked, 90);
    for (const char* name : ClickAnswers) {
        const EffectInfo* e = FindEffect(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_FALSE(IsLoop(name)) << name;
        EXPECT_LE(MeasureSound(RenderEffect(*e, false), 1, EffectRate).LeadInMs, ClickAnswerLeadInMs)
            << name << " is heard late";
    }
}

// The measure itself, on made samples: a tone that stops dead and one with a 10 ms fade, a late start.
TEST(GameSounds, TheMeasureSeesStopsFadesAndLateStarts) {
    const int rate = 22050;
    auto tone = [&](double lead, double dur, double fade, double tail) {
        std::vector<int16_t> pcm(size_t((lead + dur + tail) * rate), 0);
        for (size_t i = 0; i < size_t(dur * rate); ++i) {
            double t = double(i) / rate, g = std::min(1.0, (dur - t) / fade);
            pcm[size_t(lead * rate) + i] = int16_t(16000 * g * std::sin(2 * 3.14159265358979 * 1000 * t));
        }
        return MeasureSound(pcm, 1, rate);
    };
    GSoundStats dead = tone(0.0, 0.2, 1e-9, 0.1), faded = tone(0.05, 0.2, 0.01, 0.1), cut = tone(0, 0.3, 1e-9, 0);
    EXPECT_LT(dead.FastestStopMs, 1);
    EXPECT_NEAR(faded.FastestStopMs, 8.8, 1.5);
    EXPECT_NEAR(faded.LeadInMs, 50, 1);
    EXPECT_NEAR(faded.PeakDb, 20 * std::log10(16000 / 32768.0), 0.2);
    EXPECT_LT(faded.EndDb, -60);
    EXPECT_GT(cut.EndDb, -4);
    EXPECT_GT(cut.EndStep, 0.4);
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

} // namespace
