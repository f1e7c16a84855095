/*
 * Tests the sound player from its table of rows down to the mixed samples, on a null device. A
 * fixture points the game's folders at a temporary directory, then builds players whose decoder,
 * pump, sleep, clock and message box are hooks writing to logs. A typical test scripts the random
 * draws, plays some numbers and compares the decoded paths, the log and the state of the buffers.
 * Music files have to be written before the player is built, since it lists them while it is
 * constructed. The closing tests leave some hooks unset to check the application's own pump,
 * message box and clock.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

#include "foundation/Sound.h"
#include "foundation/SoundTable.h"
#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/Ogg.h"
#include "platform/core/Charset.h"
#include "rules/GameFolders.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "support/OggSine.h"
#include "support/ScriptedRandom.h"
#include "support/SilentSound.h"

namespace {

// The draws of a play: which of the number's rows plays, then the wait after it when its row gives a range.
TDraw Row(int32_t rows, int32_t row) { return {"which row of the number plays", rows, row}; }
// The span counts both ends of the range: a wait of 500 to 1000 has 501 values, so WaitDraw(501,
// 0) gives 500 and WaitDraw(501, 500) gives 1000.
TDraw WaitDraw(int32_t span, int32_t wait) { return {"the wait above the row's least", span, wait}; }

// The decoder the player is given: every file decodes to a tenth of a second of a constant tone, unless the
// test makes it fail. It remembers the paths it was asked for.
std::vector<std::string> DecodedPaths;
// Read at each decode, so a test can let a file fail first and load later with the same player.
bool DecoderFails = false;

// Stands in for OggLoadFile behind the player's LoadOggFile pointer, with the same signature and
// the same result: 1 with the outputs filled, or 0 with no data.
int FakeOggLoadFile(const char* path, uint32_t* size, WAVEFORMATEX* format, void** data) {
    // The path is noted before the failure check, so a failed attempt counts as a decode too.
    DecodedPaths.push_back(path);
    *data = nullptr;
    // On failure size and format stay unwritten; a caller may look at them only after a result of
    // 1.
    if (DecoderFails) return 0;
    // 800 frames at the 8000 Hz of the format below last 100 ms and take 1600 bytes, as a frame is
    // one 16-bit sample.
    const uint32_t frames = 800;
    // Nothing here keeps this pointer, so the buffer belongs to the caller once the function
    // returns 1.
    auto* pcm = static_cast<int16_t*>(std::malloc(frames * 2));
    for (uint32_t i = 0; i < frames; ++i) pcm[i] = 1000;
    *format = WAVEFORMATEX{WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0};
    *size = frames * 2;
    *data = pcm;
    return 1;
}

// Gives each test an empty game folder of its own and default sound settings. The players' hooks
// capture the fixture, so a player must not outlive the test that made it.
class Player : public testing::Test {
protected:
    void SetUp() override {
        savedFolder = AppFolder;
        // The process id keeps test processes that run side by side out of each other's files.
        // Anything left under the same name by an earlier run is removed next.
        dir = std::filesystem::temp_directory_path() / ("kestrane-sound-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Music");
        std::filesystem::create_directories(dir / "Sounds");
        // The slash at the end matters, because sound paths are made by plain joining, as in
        // AppFolder + "Sounds/breakwindow1.ogg".
        UseGameFolders(dir.string() + "/");
        // These settings are globals that outlive a test, so they are put back both here and in
        // TearDown. A volume setting of 0 means no attenuation, which is full loudness, not
        // silence.
        MuteSound = MuteMusic = Speedup = false;
        SoundVolume = MusicVolume = 0;
        DecodedPaths.clear();
        DecoderFails = false;
    }
    void TearDown() override {
        UseGameFolders(savedFolder);
        MuteSound = MuteMusic = Speedup = false;
        SoundVolume = MusicVolume = 0;
        // With an error code remove_all reports a failure instead of throwing, so a file that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The file is empty, which is enough because the table is built from names and the fake
    // decoder never opens a file.
    void AddMusicFile(const std::string& name) { WriteBytes((dir / "Music" / name).string(), {}); }

    // A player on a null device with the fake decoder, a fake clock that only its sleeps move, and a log of
    // its pumps and sleeps.
    std::unique_ptr<GSoundManager> MakePlayer() {
        auto p = std::make_unique<GSoundManager>(nullptr, TSoundDevice::CreateNull(8000, 1));
        p->LoadOggFile = &FakeOggLoadFile;
        p->OnProcessMessages = [this] { log.push_back("pump"); };
        // A sleep moves the clock by exactly the time asked for, so the difference in now before
        // and after a play is its wait. The mixer does not follow this clock: buffers advance when
        // a test calls Mix.
        p->OnSleep = [this](uint32_t ms) {
            log.push_back("sleep " + std::to_string(ms));
            now += ms;
        };
        p->OnGetTickCount = [this] { return now; };
        p->OnShowMessage = [this](const AnsiString& text, const AnsiString& caption) {
            messages.push_back(caption + ": " + text);
        };
        return p;
    }

    // Finds the first loaded sound of a number, whether it plays or not, and null if none was
    // loaded. A number with several rows can have several loaded sounds; the tests that use this
    // load one.
    static GAnySound* Loaded(GSoundManager& p, uint8_t number) {
        for (int i = 0; i < p.SoundCount; ++i)
            if (p.Sounds[i]->Row.Number == number) return p.Sounds[i].get();
        return nullptr;
    }
    // Looks at all loaded sounds of the number, since a stopped one may stand before a playing one
    // from another row.
    static bool Plays(GSoundManager& p, uint8_t number) {
        for (int i = 0; i < p.SoundCount; ++i)
            if (p.Sounds[i]->Row.Number == number && p.Sounds[i]->IsPlaying()) return true;
        return false;
    }

    // The folder, the clock and the logs are new for each test, as GoogleTest builds a new fixture
    // object for each. The clock starts at 1000 rather than 0, so tests compare differences and
    // not absolute times.
    std::filesystem::path dir;
    AnsiString savedFolder;
    uint32_t now = 1000;
    std::vector<std::string> log;
    std::vector<std::string> messages;
};

// Eight entries are put in the Music folder and four become rows. The hidden file, the text file,
// the directory named like a music file and the name that is one byte too long are left out. The
// files are created out of order to show that the table sorts them, and A.OGG shows that the case
// of the extension does not matter.
TEST_F(Player, TableHoldsTheFixedRowsThenFittingMusicFilesInNameOrder) {
    AddMusicFile("b.ogg");
    AddMusicFile("A.OGG");
    AddMusicFile("c.ogg");
    AddMusicFile(".hidden.ogg");
    AddMusicFile("notes.txt");
    std::filesystem::create_directories(dir / "Music" / "folder.ogg");
    std::string fits = "d" + std::string(26, 'x') + ".ogg";    // 31 bytes
    std::string tooLong = "e" + std::string(27, 'x') + ".ogg"; // 32 bytes: would be cut and never found
    AddMusicFile(fits);
    AddMusicFile(tooLong);

    // The fixed rows fill indexes 0 to 103, so the four music rows follow at 104 to 107. They all
    // share number 1, which makes the background music a random pick among the files.
    auto p = MakePlayer();
    ASSERT_EQ(p->RowCount, FixedSoundCount + 4);
    for (int i = 0; i < p->RowCount; ++i) {
        const GSoundInfo& r = p->Rows[i];
        EXPECT_EQ(r.Index, static_cast<uint32_t>(i));
        if (i < FixedSoundCount) {
            const GFixedSound& f = FixedSounds[i];
            EXPECT_EQ(r.Number, f.Number);
            EXPECT_STREQ(r.FileName, f.FileName);
            EXPECT_EQ(r.Volume, f.Volume);
            EXPECT_EQ(r.Loop, f.Loop);
            EXPECT_EQ(r.WaitMin, f.WaitMin);
            EXPECT_EQ(r.WaitMax, f.WaitMax);
            EXPECT_FALSE(r.Music);
        } else {
            EXPECT_EQ(r.Number, 1);
            EXPECT_EQ(r.Volume, 100);
            EXPECT_TRUE(r.Music);
            EXPECT_TRUE(r.Loop);
            EXPECT_EQ(r.WaitMin + r.WaitMax, 0u);
        }
    }
    EXPECT_STREQ(p->Rows[104].FileName, "A.OGG");
    EXPECT_STREQ(p->Rows[105].FileName, "b.ogg");
    EXPECT_STREQ(p->Rows[106].FileName, "c.ogg");
    EXPECT_STREQ(p->Rows[107].FileName, fits.c_str());
}

// The table holds 150 rows, 104 of them fixed, which leaves room for 46 of the 50 files. They
// enter in name order, m100 to m145, and the last four are dropped. A draw of 45 among 46 gives
// row 104 + 45 = 149, the last one, and a draw of 0 gives row 104.
TEST_F(Player, FortySixMusicFilesEnterAndEveryOneCanBePicked) {
    for (int i = 0; i < 50; ++i) AddMusicFile("m" + std::to_string(100 + i) + ".ogg");
    auto p = MakePlayer();
    EXPECT_EQ(p->RowCount, MaxSoundRows);
    ScriptedRandom script({Row(46, 45), Row(46, 0)});
    EXPECT_EQ(p->PickSound(1), MaxSoundRows - 1);
    EXPECT_STREQ(p->Rows[MaxSoundRows - 1].FileName, "m145.ogg");
    EXPECT_EQ(p->PickSound(1), FixedSoundCount);
    // A number with no rows gives -1 and takes no draw, so the script holds just two.
    EXPECT_EQ(p->PickSound(80), -1);
}

// The draw count is part of the behaviour: an extra draw here would shift each later random result
// in a game that has no music files.
TEST_F(Player, NoMusicFilesLeavesNumberOneSilentWithoutADraw) {
    auto p = MakePlayer();
    uint64_t draws = RandomDrawCount();
    p->Play(1, 0);
    EXPECT_EQ(RandomDrawCount(), draws + 0);
    EXPECT_TRUE(DecodedPaths.empty());
}

TEST_F(Player, NumberZeroAndAMissingDevicePlayNothingAndDrawNothing) {
    auto p = MakePlayer();
    // While this object lives, the global SoundManager is a player without rows, so even 23 and
    // 36, which draw on a normal player, do nothing through it.
    SilentSoundManager silent;
    EXPECT_EQ(SoundManager->RowCount, 0);
    uint64_t draws = RandomDrawCount();
    p->Play(0, 0);
    SoundManager->Play(23, 0);
    SoundManager->Play(36, 0);
    SoundManager->StopLoops();
    EXPECT_EQ(RandomDrawCount(), draws);
    EXPECT_TRUE(DecodedPaths.empty());
    EXPECT_TRUE(log.empty());
}

// Checks both the length of a wait and its shape in the log: one pump, then one sleep for the
// whole time. Speedup divides the wait by four after the draw, rounding down: 950 / 4 = 237, and
// 36 at its most gives (500 + 500) / 4 = 250.
TEST_F(Player, WaitsPumpOnceThenSleepTheirTime) {
    struct Case {
        const char* name;
        uint8_t number;
        bool speedup;
        TDraws draws; // the row pick, then the wait when it is a range
        uint32_t wait;
    } cases[] = {
        {"66 waits exactly 300", 66, false, {Row(1, 0)}, 300},
        {"67 waits exactly 500", 67, false, {Row(1, 0)}, 500},
        {"36 at its least", 36, false, {Row(2, 1), WaitDraw(501, 0)}, 500},
        {"36 at its most", 36, false, {Row(2, 0), WaitDraw(501, 500)}, 1000},
        {"70 at its most", 70, false, {Row(1, 0), WaitDraw(51, 50)}, 100},
        {"76 with Speedup, a quarter of 950", 76, true, {Row(1, 0)}, 237},
        {"36 with Speedup at its least", 36, true, {Row(2, 0), WaitDraw(501, 0)}, 125},
        {"36 with Speedup at its most", 36, true, {Row(2, 0), WaitDraw(501, 500)}, 250},
        {"23 has no wait", 23, false, {Row(1, 0)}, 0},
        {"2 has no wait", 2, false, {Row(1, 0)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Speedup = c.speedup;
        // A new player for each case, because a number that already plays would be neither started
        // nor waited for.
        auto p = MakePlayer();
        log.clear();
        uint32_t start = now;
        {
            ScriptedRandom script(c.draws);
            p->Play(c.number, 0);
        }
        EXPECT_TRUE(Plays(*p, c.number));
        EXPECT_EQ(now - start, c.wait);
        if (c.wait)
            EXPECT_EQ(log, (std::vector<std::string>{"pump", "sleep " + std::to_string(c.wait)}));
        else
            EXPECT_TRUE(log.empty());
    }
}

// Uses the draw count as the sign of a skip: a play that goes ahead picks a row and so draws at
// least once. A number without rows would look skipped as well, so the test also shows that the
// other numbers from 2 to 79 have rows. Number 1 is left out because there are no music files
// here.
TEST_F(Player, SpeedupSkipsExactlyItsNumbers) {
    Speedup = true;
    auto p = MakePlayer();
    std::set<int> skipped;
    for (int n = 2; n <= 79; ++n) {
        uint64_t draws = RandomDrawCount();
        p->Play(static_cast<uint8_t>(n), 0);
        if (RandomDrawCount() == draws) skipped.insert(n);
    }
    EXPECT_EQ(skipped, (std::set<int>{37, 38, 39, 46, 47, 48, 49, 50, 56, 64, 65, 75}));
}

TEST_F(Player, ANumberAlreadyPlayingIsNotRestartedNorWaitedFor) {
    auto p = MakePlayer();
    {
        ScriptedRandom script({Row(2, 0)});
        p->Play(59, 0);
    }
    GAnySound* alarm = Loaded(*p, 59);
    ASSERT_NE(alarm, nullptr);
    std::vector<int16_t> out(500);
    // Volumes are in hundredths of a decibel, so -1400 is -14 dB, a factor of about 0.1995, and
    // the tone of 1000 comes out as 200. The position is in bytes, hence 500 frames times 2.
    p->Device->Mix(out.data(), 500);
    EXPECT_EQ(out[0], 200) << "1000 at the row volume 65: -1400 of attenuation";
    EXPECT_EQ(alarm->Buffer->GetCurrentPosition(), 500u * 2);

    // The other row of 59 is picked, but 59 already plays: nothing is loaded or restarted.
    {
        ScriptedRandom script({Row(2, 1)});
        p->Play(59, 0);
    }
    EXPECT_EQ(p->SoundCount, 1);
    EXPECT_EQ(alarm->Buffer->GetCurrentPosition(), 500u * 2);

    // Stop leaves the position where it was; the next Play is what rewinds to 0. The loaded buffer
    // is used again, so there is still one decode.
    p->Stop(59);
    EXPECT_FALSE(alarm->IsPlaying());
    EXPECT_EQ(alarm->Buffer->GetCurrentPosition(), 500u * 2);
    {
        ScriptedRandom script({Row(2, 0)});
        p->Play(59, 0);
    }
    EXPECT_TRUE(alarm->IsPlaying());
    EXPECT_EQ(alarm->Buffer->GetCurrentPosition(), 0u);
    EXPECT_EQ(DecodedPaths.size(), 1u);

    {
        ScriptedRandom script({Row(2, 0), WaitDraw(501, 0)});
        p->Play(36, 0);
    }
    log.clear();
    uint32_t start = now;
    {
        // The second play of 36 still draws its row, but no wait, as the pick comes before the
        // check for a sound that already plays. The first one counts as playing although 500 ms
        // went by on the fake clock, because nothing was mixed.
        ScriptedRandom script({Row(2, 1)});
        p->Play(36, 0);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(now, start);
}

// Number 1 is music and obeys MuteMusic; the other numbers obey MuteSound, among them the loops 2
// and 59. The last case shows that neither switch cancels the other.
TEST_F(Player, MuteSoundSilencesAllButMusicAndMuteMusicOnlyMusic) {
    AddMusicFile("theme.ogg");
    struct Case {
        bool muteSound;
        bool muteMusic;
        uint8_t number;
        bool plays;
    } cases[] = {
        {true, false, 23, false}, {true, false, 2, false}, {true, false, 59, false}, {true, false, 1, true},
        {false, true, 1, false},  {false, true, 23, true}, {false, true, 2, true},   {true, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << int(c.number) << " sound " << c.muteSound << " music "
                                        << c.muteMusic);
        MuteSound = c.muteSound;
        MuteMusic = c.muteMusic;
        auto p = MakePlayer();
        ScriptedRandom script({Row(c.number == 59 ? 2 : 1, 0)});
        p->Play(c.number, 0);
        EXPECT_EQ(Plays(*p, c.number), c.plays);
    }
}

// The setting is the starting point, and the row volume takes away up to 0.4 of what is left to
// the silence at -10000. With -2000 and row volume 70 that is 0.3 * 0.4 * 8000 = 960, giving
// -2960, and the distance of 1 takes the last 11. With a setting of 0 and a full row, a distance
// of 100 costs 2000, so 1000 would pass -10000 and is cut there.
TEST_F(Player, AttenuationFollowsSettingRowVolumeAndDistance) {
    AddMusicFile("theme.ogg");
    struct Case {
        const char* name;
        int32_t soundVolume;
        int32_t musicVolume;
        uint8_t number;
        int32_t distance;
        int32_t expected;
    } cases[] = {
        {"row volume 70 at distance 1", -2000, 0, 27, 1, -2971},
        {"row volume 70 at distance -1", -2000, 0, 27, -1, -2971},
        {"silence loop is lowered, not muted", 0, 0, 2, 0, -4000},
        {"full row at distance 0 is the setting", -2000, 0, 23, 0, -2000},
        {"distance 100", 0, 0, 23, 100, -2000},
        {"distance -100 is as loud as 100", 0, 0, 23, -100, -2000},
        {"far beyond the scene is cut at silence", 0, 0, 23, 1000, -10000},
        {"music takes MusicVolume", -5000, -1000, 1, 0, -1000},
        {"effects take SoundVolume", -5000, -1000, 23, 0, -5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundVolume = c.soundVolume;
        MusicVolume = c.musicVolume;
        auto p = MakePlayer();
        ScriptedRandom script({Row(1, 0)});
        p->Play(c.number, c.distance);
        GAnySound* s = Loaded(*p, c.number);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Buffer->GetVolume(), c.expected);
    }

    // A volume of 0 lowers by 0.4 of the way to silence; it does not mute.
    SoundVolume = -2000;
    auto p = MakePlayer();
    ScriptedRandom script({Row(1, 0)});
    p->Play(23, 0);
    GAnySound* s = Loaded(*p, 23);
    s->SetVolume(0);
    // From -2000 there are 8000 left to silence, and 0.4 of that is 3200.
    EXPECT_EQ(s->Buffer->GetVolume(), -2000 - 3200);
    EXPECT_FALSE(s->IsPlaying()) << "a volume of 0 counts as never started";
}

TEST_F(Player, AFileThatFailsToLoadIsSilentAndTriedAgainNextTime) {
    AddMusicFile("theme.ogg");
    auto p = MakePlayer();
    DecoderFails = true;
    {
        // The script has a row pick but no wait draw, because the wait is drawn after a successful
        // load.
        ScriptedRandom script({Row(2, 0)});
        p->Play(36, 0);
    }
    EXPECT_EQ(p->SoundCount, 0);
    EXPECT_TRUE(log.empty()) << "a silent play does not wait";
    DecoderFails = false;
    {
        // Number 36 has a range and so draws twice, while the music row draws once. The same row
        // as before is picked, which shows that the failure was not remembered.
        ScriptedRandom script({Row(2, 0), WaitDraw(501, 0), Row(1, 0)});
        p->Play(36, 0);
        p->Play(1, 0);
    }
    EXPECT_EQ(p->SoundCount, 2);
    EXPECT_EQ(DecodedPaths,
              (std::vector<std::string>{AppFolder + "Sounds/breakwindow1.ogg", AppFolder + "Sounds/breakwindow1.ogg",
                                        AppFolder + "Music/theme.ogg"}));
    p->Stop(36);
    {
        ScriptedRandom script({Row(2, 0), WaitDraw(501, 0)});
        p->Play(36, 0);
    }
    EXPECT_EQ(DecodedPaths.size(), 3u) << "a loaded row is kept";
}

// PlaySilentLoop draws its row at once but puts off the decoding until the player is next used.
// Each round tries one of three triggers: another sound, a stop of the loop itself, and StopLoops.
// The loop must be loaded before the trigger does its own work, so its path comes first in the
// list.
TEST_F(Player, TheSilenceLoopIsPickedAtOnceAndDecodedJustBeforeTheNextSoundOrStop) {
    auto path = [](uint8_t number) {
        for (const GFixedSound& f : FixedSounds)
            if (f.Number == number) return AppFolder + "Sounds/" + f.FileName;
        return AnsiString();
    };
    enum Then { PlayAnother, StopIt, StopTheLoops } thens[] = {PlayAnother, StopIt, StopTheLoops};
    for (Then then : thens) {
        SCOPED_TRACE(then);
        DecodedPaths.clear();
        auto p = MakePlayer();
        {
            ScriptedRandom script({Row(1, 0)});
            p->PlaySilentLoop(2, 0);
        }
        EXPECT_TRUE(DecodedPaths.empty()) << "nothing decoded while nothing else plays";
        EXPECT_EQ(p->SoundCount, 0);
        std::vector<std::string> decoded{path(2)};
        if (then == PlayAnother) {
            ScriptedRandom script({Row(1, 0)});
            p->Play(23, 0);
            decoded.push_back(path(23));
        } else if (then == StopIt) {
            p->Stop(2);
        } else {
            p->StopLoops();
        }
        EXPECT_EQ(DecodedPaths, decoded) << "the loop first";
        GAnySound* s = Loaded(*p, 2);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Buffer->GetVolume(), -4000) << "at its row's volume";
        // Stop(2) first loads the waiting loop and then stops it, so it is loaded but silent. The
        // other two triggers leave it playing.
        EXPECT_EQ(Plays(*p, 2), then != StopIt);
        {
            ScriptedRandom script({Row(1, 0)});
            p->PlaySilentLoop(2, 0);
        }
        EXPECT_EQ(DecodedPaths.size(), decoded.size()) << "a loaded loop is not decoded again";
    }
}

TEST_F(Player, StopLoopsSparesTheSilenceLoopAndOneShots) {
    AddMusicFile("theme.ogg");
    auto p = MakePlayer();
    {
        // One entry for each play below, in the same order: 59 and 60 have two rows each, the
        // others one. None of these numbers has a wait.
        ScriptedRandom script({Row(1, 0), Row(2, 0), Row(2, 0), Row(1, 0), Row(1, 0)});
        for (uint8_t n : {2, 59, 60, 1, 23}) p->Play(n, 0);
    }
    p->StopLoops();
    EXPECT_TRUE(Plays(*p, 2));
    EXPECT_FALSE(Plays(*p, 59));
    EXPECT_FALSE(Plays(*p, 60));
    EXPECT_FALSE(Plays(*p, 1));
    EXPECT_TRUE(Plays(*p, 23));
    p->Stop(2);
    EXPECT_FALSE(Plays(*p, 2));
}

TEST_F(Player, TheHundredAndFiftyFirstSoundIsRefusedWithAMessage) {
    auto p = MakePlayer();
    const int16_t pcm[4] = {1, 2, 3, 4};
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0};
    // Without music files the table has 104 rows, so the index wraps to reach 150 sounds. The same
    // row may be created more than once, as the limit counts sounds, not rows.
    for (int i = 0; i < MaxSoundRows; ++i) ASSERT_NE(p->CreateSound(p->Rows[i % 104], format, 8, pcm), nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(p->CreateSound(p->Rows[0], format, 8, pcm), nullptr);
    EXPECT_EQ(messages, (std::vector<std::string>{std::string("Error: ") + SoundMsgTooManySounds}));
    format.wBitsPerSample = 12;
    // Makes room again, so that the null result comes from the 12-bit format and not from the
    // limit just reached.
    p->SoundCount = 0;
    EXPECT_EQ(p->CreateSound(p->Rows[0], format, 8, pcm), nullptr) << "a buffer the device refuses";
}

// Swaps the real decoder back in. 4000 frames at 8000 Hz are half a second, and an amplitude of
// 0.5 gives a peak near 16384, with some tolerance because Vorbis is lossy. Mixing 8000 frames
// runs past the end, so the one-shot must have stopped.
TEST_F(Player, ARealOggFilePlaysThroughTheMixer) {
    WriteBytes((dir / "Sounds" / "switch.ogg").string(), EncodeSineOgg(8000, 1, 4000, 440.0, 0.5));
    auto p = MakePlayer();
    p->LoadOggFile = &OggLoadFile;
    {
        ScriptedRandom script({Row(1, 0)});
        p->Play(23, 0);
    }
    ASSERT_TRUE(Plays(*p, 23));
    std::vector<int16_t> out(8000);
    p->Device->Mix(out.data(), 8000);
    int16_t peak = *std::max_element(out.begin(), out.end());
    EXPECT_NEAR(peak, 16384, 2000);
    EXPECT_FALSE(Plays(*p, 23)) << "half a second has played out";
}

TEST_F(Player, ByDefaultTheWaitPumpsTheApplicationAndMessagesGoToItsMessageBox) {
    auto headless = std::make_unique<THeadlessBackend>();
    // The application takes ownership of the back end below, so a plain pointer is kept to drive
    // it. It is valid until SetBackend(nullptr).
    THeadlessBackend* backend = headless.get();
    std::vector<std::string> boxes;
    backend->OnMessageBox = [&boxes](const std::string& text, const std::string& caption, unsigned flags) {
        boxes.push_back(caption + ": " + text + " / " + std::to_string(flags));
        return IDOK;
    };
    Application->SetBackend(std::move(headless));
    {
        TTimer kept(nullptr);
        kept.SetInterval(100000);
        TTimer tick(nullptr);
        tick.SetInterval(10);
        int ticks = 0;
        tick.OnTimer = [&ticks](TObject*) { ++ticks; };
        // Makes the 10 ms timer due before the play. It then fires once during the play, although
        // two intervals have passed, and the long interval of the other timer keeps it from firing
        // at all.
        backend->Advance(20);

        auto p = std::make_unique<GSoundManager>(&kept, TSoundDevice::CreateNull(8000, 1));
        p->LoadOggFile = &FakeOggLoadFile;
        p->OnSleep = [this](uint32_t ms) { now += ms; };
        p->OnGetTickCount = [this] { return now; };
        {
            ScriptedRandom script({Row(1, 0)});
            p->Play(66, 0);
        }
        EXPECT_EQ(ticks, 1) << "one pass of the application's loop before the wait";
        EXPECT_TRUE(kept.Enabled()) << "the player never touches its timer while it runs";

        const int16_t pcm[2] = {1, 2};
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0};
        while (p->SoundCount < MaxSoundRows) p->CreateSound(p->Rows[0], format, 4, pcm);
        EXPECT_EQ(p->CreateSound(p->Rows[0], format, 4, pcm), nullptr);
        EXPECT_EQ(boxes, (std::vector<std::string>{"Error: " + GbkToUtf8(SoundMsgTooManySounds) + " / 0"}));

        // The player is destroyed while its timer is still alive, because its end disables that
        // timer. The inner block likewise ends the timers before the back end is taken away.
        p.reset();
        EXPECT_FALSE(kept.Enabled()) << "the player's end disables the timer it kept";
    }
    Application->SetBackend(nullptr);
}

// The player here has no device and no hooks, which shows that Pause works without either. A pause
// on the real clock would make the test last a second and leave the application's clock unchanged.
TEST(PlayerClock, ByDefaultAPauseRunsOnTheApplicationsClockWhichTheHeadlessBackEndMovesOn) {
    auto headless = std::make_unique<THeadlessBackend>();
    Application->SetBackend(std::move(headless));
    {
        TTimer kept(nullptr);
        GSoundManager silent(&kept, std::unique_ptr<TSoundDevice>());
        const uint32_t start = Application->Now();
        silent.Pause(1000);
        EXPECT_EQ(Application->Now() - start, 1000u) << "the wait passed on the test's clock, not in real time";
    }
    Application->SetBackend(nullptr);
}

} // namespace
