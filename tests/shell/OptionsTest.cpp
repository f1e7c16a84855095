#include <gtest/gtest.h>

#include "DialogShots.h"
#include "rules/Utilities.h"
#include "shell/Options.h"
#include "support/RecordingSound.h"

namespace {

void SetSettings(bool muteSound, bool muteMusic, int32_t sound, int32_t music, bool hide, bool speedup) {
    MuteSound = muteSound, MuteMusic = muteMusic, SoundVolume = sound, MusicVolume = music;
    HideSkillUsage = hide, Speedup = speedup;
}

TEST(Options, LoadSettingsShowsTheGlobals) {
    struct Case {
        const char* name;
        bool muteSound, muteMusic;
        int32_t sound, music;
        bool hide, speedup;
        int soundBar, musicBar;
    } cases[] = {
        {"stored -2500 truncates toward zero", false, false, -2500, -7000, false, true, -2, -7},
        {"full volume, both muted", true, true, 0, -999, true, false, 0, 0},
        {"out of range stays on the bar", false, true, -9000, 500, false, false, -7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedSettings saved;
        SetSettings(c.muteSound, c.muteMusic, c.sound, c.music, c.hide, c.speedup);
        TfrmOptions form(nullptr);
        EXPECT_EQ(frmOptions, &form);
        form.LoadSettings();
        EXPECT_EQ(form.tbSoundVolume->Position(), c.soundBar);
        EXPECT_EQ(form.tbMusicVolume->Position(), c.musicBar);
        EXPECT_EQ(form.cbMuteSound->Checked, c.muteSound);
        EXPECT_EQ(form.cbMuteMusic->Checked, c.muteMusic);
        EXPECT_EQ(form.tbSoundVolume->Enabled, !c.muteSound);
        EXPECT_EQ(form.tbMusicVolume->Enabled, !c.muteMusic);
        EXPECT_EQ(form.cbShowSkillUsage->Checked, !c.hide);
        EXPECT_EQ(form.cbSpeedup->Checked, c.speedup);
    }
    EXPECT_EQ(frmOptions, nullptr);
}

// The dialog shown modally and worked by mouse and keys; how it is closed decides nothing about what stays.
TEST(Options, ChangesTakeEffectLiveAndEveryWayOfClosingKeepsThem) {
    enum Close { ByOk, ByEsc, ByCloseBox };
    for (Close how : {ByOk, ByEsc, ByCloseBox}) {
        SCOPED_TRACE(how);
        SavedSettings saved;
        SetSettings(false, false, -2500, -3000, false, false);
        TDriver driver;
        RecordingSoundManager sounds;
        TfrmOptions form(nullptr);
        form.LoadSettings();
        // Clicks apart in time, so two on one control are not a double click.
        auto click = [&](TControl* c) {
            driver.Advance(600);
            driver.Click(c);
        };
        // The thumb dragged to the bar's end.
        auto slide = [&](TTrackBar* bar, int x) {
            TRect t = bar->ThumbRect();
            driver.Drag(bar, (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2, bar, x, (t.Top + t.Bottom) / 2);
        };
        driver.OnModal = [&](TForm*) {
            click(form.cbMuteSound);
            EXPECT_TRUE(MuteSound);
            EXPECT_FALSE(form.tbSoundVolume->Enabled);
            click(form.cbMuteSound);
            EXPECT_FALSE(MuteSound);
            EXPECT_TRUE(form.tbSoundVolume->Enabled);
            click(form.cbMuteMusic);
            EXPECT_TRUE(MuteMusic);
            EXPECT_FALSE(form.tbMusicVolume->Enabled);
            slide(form.tbSoundVolume, form.tbSoundVolume->Width);
            EXPECT_EQ(SoundVolume, 0);
            slide(form.tbSoundVolume, 0);
            EXPECT_EQ(SoundVolume, -7000);
            click(form.cbShowSkillUsage);
            EXPECT_TRUE(HideSkillUsage);
            click(form.cbSpeedup);
            EXPECT_TRUE(Speedup);
            if (how == ByOk) click(form.btnOk);
            if (how == ByEsc) driver.Key(VK_ESCAPE);
            if (how == ByCloseBox) form.Close();
        };
        TModalResult result = form.ShowModal();
        EXPECT_EQ(result, how == ByCloseBox ? mrCancel : mrOk);
        EXPECT_FALSE(MuteSound);
        EXPECT_TRUE(MuteMusic);
        EXPECT_EQ(SoundVolume, -7000);
        EXPECT_EQ(MusicVolume, -3000); // untouched: it was never moved
        EXPECT_TRUE(HideSkillUsage);
        EXPECT_TRUE(Speedup);
        EXPECT_EQ(sounds.Played, how == ByCloseBox ? std::vector<int>{} : std::vector<int>{24});
    }
}

TEST(Options, OkWritesTheShownValuesBackRounded) {
    SavedSettings saved;
    SetSettings(false, false, -2500, -6999, true, false);
    TDriver driver;
    TfrmOptions form(nullptr);
    form.LoadSettings();
    driver.OnModal = [&](TForm*) { driver.Key(VK_ESCAPE); };
    form.ShowModal();
    EXPECT_EQ(SoundVolume, -2000);
    EXPECT_EQ(MusicVolume, -6000);
    EXPECT_TRUE(HideSkillUsage);
}

TEST(Options, Screenshot) {
    SavedSettings saved;
    SetSettings(false, true, -2000, -4000, false, true);
    TDriver driver;
    TfrmOptions form(nullptr);
    form.LoadSettings();
    EXPECT_EQ(form.Width, 420);
    EXPECT_EQ(form.Height, 319);
    driver.OnModal = [&](TForm* modal) {
        SaveDialogShot(driver, modal, "options");
        driver.Click(form.btnOk);
    };
    form.ShowModal();
}

} // namespace
