/*
 * Plays numbered sounds from a table of rows and holds the caller for the wait a row asks for.
 * BuildTable enters the fixed effects first and the music files after them; Play picks a random
 * row of the number, reuses or loads its sound, starts it and then waits. Loaded sounds stay in
 * Sounds until the destructor, so a loaded row is not decoded again. Without a device the table is
 * not built and Play returns before picking. One silent loop may be pending, and Play, Stop and
 * StopLoops start it before their own work.
 */
#include "foundation/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/SoundTable.h"
#include "platform/Forms.h"
#include "platform/Ogg.h"
#include "platform/core/Charset.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/Sounds.h"

GSoundManager* SoundManager = nullptr;

const char SoundMsgDeviceAllocated[] = "其他程序正在占用DirectSound设备！游戏将以静音模式运行。";
const char SoundMsgNoInterface[] = "无法初始化DirectSound接口。游戏将以静音模式运行。";
const char SoundMsgNoCooperativeLevel[] =
    "Cannot set cooperative level for the DirectSound interface. The sound will be turned off.";
const char SoundMsgTooManySounds[] = "音效数量已达上限，无法继续添加新的音效。";

namespace {

const char ErrorCaption[] = "Error";

// One flagged row is enough to skip the whole number, whichever of its rows would have been
// picked.
bool SkippedWithSpeedup(uint8_t number) {
    for (const GFixedSound& s : FixedSounds)
        if (s.Number == number && s.SkippedWithSpeedup) return true;
    return false;
}

bool EndsInOgg(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".ogg";
}

// The music files in name order: plain files only, no folders and no hidden files.
std::vector<std::string> FindMusicFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    // A missing folder gives an empty list, and an error on the way ends the walk with the names
    // found so far.
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !EndsInOgg(name)) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        names.push_back(name);
    }
    // The directory is walked in no fixed order; sorting gives the same files the same rows in
    // every run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// ---- GAnySound ----

void GAnySound::SetVolume(int32_t volume) {
    Volume = std::clamp(volume, 0, 100);
    const int32_t max = Row.Music ? MusicVolume : SoundVolume;
    const double w = Row.Volume;
    const double d = Distance;
    // At full volume, row volume and distance 0 the bracket is 0 and the setting itself is the
    // result. With a setting of 0, both volumes 100 and distance 100, the bracket is 100 - 100 * 1
    // * 0.5 = 50, so the sound is lowered by 0.004 * 50 * 10000 = 2000.
    double lowered = 0.4 * 0.01 * (100 - Volume * (w * 0.01) * (1 - d * 0.005)) * (-10000.0 - max);
    double attenuation = static_cast<double>(max) + std::trunc(lowered);
    // A row volume above 100 can make the bracket negative and so raise the sound; this holds it
    // to the setting. The lower bound matters for far sounds, since beyond distance 200 the
    // distance factor turns negative.
    attenuation = std::min(attenuation, static_cast<double>(max));
    attenuation = std::max(attenuation, static_cast<double>(DSBVOLUME_MIN));
    // A setting outside the device's range must still reach the buffer rather than be refused by it.
    attenuation = std::min(attenuation, static_cast<double>(DSBVOLUME_MAX));
    if (Buffer) Buffer->SetVolume(static_cast<int32_t>(attenuation));
}

bool GAnySound::IsPlaying() const {
    // Volume is 0 until Start first sets it, so a sound loaded but never started counts as idle
    // without asking the device.
    if (Volume == 0 || !Buffer) return false;
    uint32_t status = 0;
    if (!Buffer->GetStatus(&status)) return false;
    return (status & DSBSTATUS_PLAYING) != 0;
}

// ---- GSoundManager ----

GSoundManager::GSoundManager(TTimer* timer, TForm* window) : Timer(timer) {
    (void)window; // SDL audio shares the device without a window
    std::memset(Rows, 0, sizeof(Rows));
    // Must come before the device is opened, because a failure is reported through OnShowMessage
    // at once.
    SetDefaultSeams();
    TSoundDeviceError error = TSoundDeviceError::None;
    Device = TSoundDevice::Open(&error);
    if (!Device) {
        switch (error) {
        case TSoundDeviceError::Allocated: OnShowMessage(SoundMsgDeviceAllocated, ErrorCaption); break;
        case TSoundDeviceError::NoSetup: OnShowMessage(SoundMsgNoCooperativeLevel, ErrorCaption); break;
        default: OnShowMessage(SoundMsgNoInterface, ErrorCaption); break;
        }
        return;
    }
    BuildTable();
}

GSoundManager::GSoundManager(TTimer* timer, std::unique_ptr<TSoundDevice> device)
    : Timer(timer), Device(std::move(device)) {
    std::memset(Rows, 0, sizeof(Rows));
    SetDefaultSeams();
    if (Device) BuildTable();
}

GSoundManager::~GSoundManager() {
    if (Timer && Application) Timer->SetEnabled(false);
    LoadOggFile = nullptr;
    if (Device) {
        for (int i = 0; i < SoundCount; ++i) {
            if (Sounds[i]->Buffer) Sounds[i]->Buffer->Stop();
            Sounds[i]->Buffer.reset();
            Sounds[i].reset();
        }
        SoundCount = 0;
        Device.reset();
    }
}

void GSoundManager::SetDefaultSeams() {
    // The default seams look at Application when they are called, not here, so one created after
    // the sound manager is still used.
    OnProcessMessages = [] {
        if (Application) Application->ProcessMessages();
    };
    // The application's clock: real time on a screen, the test's own clock on the headless back end, where a
    // wait then takes no real time.
    OnSleep = [](uint32_t ms) {
        if (Application)
            Application->Pause(ms);
        else
            ::Sleep(ms);
    };
    OnGetTickCount = [] { return Application ? Application->Now() : ::GetTickCount(); };
    OnShowMessage = [](const AnsiString& text, const AnsiString& caption) {
        // Before the first window there is no back end to show a box; the text still reaches the player.
        if (Application && Application->Backend())
            Application->MessageBox(text, caption, MB_OK);
        else
            std::fprintf(stderr, "%s: %s\n", GbkToUtf8(caption).c_str(), GbkToUtf8(text).c_str());
    };
}

void GSoundManager::BuildTable() {
    LoadOggFile = &OggLoadFile;
    // The fixed sounds take their rows first; the music gets what is left of the table.
    for (const GFixedSound& s : FixedSounds)
        AddSound(s.Number, s.FileName, s.Volume, false, s.Loop, s.WaitMin, s.WaitMax);
    for (const std::string& name : FindMusicFiles(AppFolder + "Music")) {
        if (RowCount >= MaxSoundRows) break;
        // A name cut to fit the field would never be found again.
        if (name.size() >= sizeof(GSoundInfo::FileName)) continue;
        AddSound(SndMusic, name, 100, true, true, 0, 0);
    }
}

void GSoundManager::AddSound(uint8_t number, const AnsiString& fileName, int32_t volume, bool music, bool loop,
                             uint32_t waitMin, uint32_t waitMax) {
    // A row beyond the table's end is dropped without a message.
    if (RowCount >= MaxSoundRows) return;
    GSoundInfo& row = Rows[RowCount];
    std::memset(&row, 0, sizeof(row));
    row.Index = static_cast<uint32_t>(RowCount);
    row.Number = number;
    StrCopyN(row.FileName, fileName, sizeof(row.FileName));
    row.Volume = volume;
    row.Music = music;
    row.Loop = loop;
    row.WaitMin = waitMin;
    row.WaitMax = waitMax;
    ++RowCount;
}

int32_t GSoundManager::PickSound(uint8_t number) {
    // Every row of the number takes part, so each of up to 46 music files can come up.
    int32_t found[MaxSoundRows];
    int32_t n = 0;
    for (int32_t i = 0; i < RowCount; ++i)
        if (Rows[i].Number == number) found[n++] = i;
    if (n == 0) return -1;
    // Random is called even when the number has a single row, so each successful pick takes one
    // draw.
    return found[Random(n)];
}

GAnySound* GSoundManager::CreateSound(const GSoundInfo& row, const WAVEFORMATEX& format, uint32_t size,
                                      const void* data) {
    if (SoundCount >= MaxSoundRows) {
        OnShowMessage(SoundMsgTooManySounds, ErrorCaption);
        return nullptr;
    }
    if (!Device || !data) return nullptr;
    std::unique_ptr<TSoundBuffer> buffer = Device->CreateSoundBuffer(format, size);
    if (!buffer) return nullptr;
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (!buffer->Lock(0, size, &region, &regionBytes)) return nullptr;
    // The copy is held to the smaller of the PCM size and the region the lock gave.
    std::memcpy(region, data, std::min(size, regionBytes));
    buffer->Unlock();
    auto sound = std::make_unique<GAnySound>();
    sound->Buffer = std::move(buffer);
    sound->Row = row;
    Sounds[SoundCount] = std::move(sound);
    // Sounds keeps the ownership; the pointer returned stays valid until the destructor.
    return Sounds[SoundCount++].get();
}

GAnySound* GSoundManager::Load(const GSoundInfo& row) {
    AnsiString path = AppFolder + (row.Music ? "Music" : "Sounds") + "/" + row.FileName;
    if (!LoadOggFile) return nullptr;
    uint32_t size = 0;
    WAVEFORMATEX format{};
    void* data = nullptr;
    if (LoadOggFile(path.c_str(), &size, &format, &data) == 0) {
        GlobalFree(data);
        return nullptr;
    }
    GAnySound* sound = CreateSound(row, format, size, data);
    // CreateSound has copied the PCM into the device's buffer, so the decoded block is released
    // here whether or not a sound was made.
    GlobalFree(data);
    return sound;
}

bool GSoundManager::Start(GAnySound* sound, const GSoundInfo& row, int32_t distance) {
    if (!sound->Buffer->SetCurrentPosition(0)) return false;
    // Widened before the sign is changed, because the negative of INT32_MIN does not fit in 32
    // bits. A distance of -40 becomes 40.
    int64_t far = distance < 0 ? -static_cast<int64_t>(distance) : distance;
    sound->Distance = static_cast<int32_t>(std::min<int64_t>(far, INT32_MAX));
    // Comes after Distance is set, since SetVolume reads it.
    sound->SetVolume(100);
    sound->Buffer->Play(row.Loop ? DSBPLAY_LOOPING : 0);
    return true;
}

void GSoundManager::StartDeferredLoop() {
    if (!loopDeferred) return;
    // Cleared before the load, so a loop whose file fails is given up rather than tried again at
    // each later call.
    loopDeferred = false;
    if (GAnySound* sound = Load(deferredLoop)) Start(sound, deferredLoop, deferredDistance);
}

void GSoundManager::Play(uint8_t number, int32_t distance) { Play(number, distance, false); }

void GSoundManager::PlaySilentLoop(uint8_t number, int32_t distance) { Play(number, distance, true); }

void GSoundManager::Play(uint8_t number, int32_t distance, bool deferred) {
    // Stands before every early return, so even number 0 or a muted sound starts the pending loop.
    // The search below then finds that loop already loaded and does not load it twice.
    StartDeferredLoop();
    if (number == 0) return;
    if (Speedup && SkippedWithSpeedup(number)) return;
    if (!Device) return;
    int32_t picked = PickSound(number);
    if (picked < 0) return;
    const GSoundInfo row = Rows[picked];
    // The mute settings are checked after the pick, so a muted sound has still taken its random
    // draw.
    if (!row.Music && MuteSound) return;
    if (row.Music && MuteMusic) return;

    // A number never plays twice at once, whichever of its rows was picked.
    GAnySound* sound = nullptr;
    // With one music file playing, a pick of another returns here, so the music goes on
    // undisturbed. Otherwise an idle sound already loaded for the picked row is reused and starts
    // again from its beginning.
    for (int i = 0; i < SoundCount; ++i) {
        GAnySound* s = Sounds[i].get();
        if (s->Row.Number != number) continue;
        if (s->IsPlaying()) return;
        if (s->Row.Index == row.Index) sound = s;
    }

    // A loop that is already loaded is not put off, since there is no decoding left to save.
    if (!sound && deferred && row.Loop && row.WaitMin == 0 && row.WaitMax == 0) {
        loopDeferred = true;
        deferredLoop = row;
        deferredDistance = distance;
        return;
    }
    // A failed load leaves nothing in Sounds, so the file is tried again the next time its row is
    // picked.
    if (!sound) sound = Load(row);
    if (!sound || !Start(sound, row, distance)) return;

    if (row.WaitMin != 0 || row.WaitMax != 0) {
        OnProcessMessages();
        // A WaitMin of 1000 and a WaitMax of 3000 give 1000 + Random(2001), that is 1000 to 3000,
        // and a quarter of it, 250 to 750, with Speedup. A maximum below the minimum is ignored,
        // as the unsigned difference would wrap.
        uint32_t wait =
            row.WaitMax < row.WaitMin
                ? row.WaitMin
                : row.WaitMin + static_cast<uint32_t>(Random(static_cast<int32_t>(row.WaitMax - row.WaitMin + 1)));
        if (Speedup) wait /= 4;
        Wait(wait);
    }
}

void GSoundManager::Pause(uint32_t milliseconds) {
    OnProcessMessages();
    Wait(milliseconds);
}

void GSoundManager::Wait(uint32_t milliseconds) {
    // Sleeps can end early; the clock decides when the wait is over.
    uint32_t start = OnGetTickCount();
    for (;;) {
        // The unsigned difference stays right when the tick count wraps: from 4294967290 to 10 it
        // gives 16.
        uint32_t elapsed = OnGetTickCount() - start;
        if (elapsed >= milliseconds) break;
        OnSleep(milliseconds - elapsed);
    }
}

void GSoundManager::Stop(uint8_t number) {
    // The pending loop is started first so that a stop of its number reaches it; left pending, it
    // would start at the next play.
    StartDeferredLoop();
    for (int i = 0; i < SoundCount; ++i)
        if (Sounds[i]->Row.Number == number && Sounds[i]->Buffer) Sounds[i]->Buffer->Stop();
}

void GSoundManager::StopLoops() {
    StartDeferredLoop();
    for (int i = 0; i < SoundCount; ++i) {
        GAnySound* s = Sounds[i].get();
        // IsPlaying is false without a buffer, so the buffer is there when Stop is called on it.
        // The stopped loops stay loaded for a later play.
        if (s->Row.Number != SndSilence && s->Row.Loop && s->IsPlaying()) s->Buffer->Stop();
    }
}
