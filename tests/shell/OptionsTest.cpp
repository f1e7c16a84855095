/*
 * Checks the options dialog from both sides: what it shows for given settings, and what it writes
 * back to the global variables while open and when closed. Each test builds a SavedSettings, sets
 * the six globals through SetSettings, then constructs TfrmOptions and calls LoadSettings, because
 * the controls are filled from the globals at that call. Tests that need a running dialog assign
 * driver.OnModal before ShowModal; the callback does the input and the checks and finally closes
 * the form, which lets ShowModal return.
 */
#include <gtest/gtest.h>

#include "DialogShots.h"
#include "rules/Utilities.h"
#include "shell/Options.h"
#include "support/PaintedRows.h"
#include "support/RecordingSound.h"

namespace {

// Overwrites the globals directly, so a form that is already loaded keeps its old display until
// LoadSettings runs again. A SavedSettings has to be constructed before this call if it is to hold
// the earlier values.
void SetSettings(bool muteSound, bool muteMusic, int32_t sound, int32_t music, bool hide, bool speedup) {
    MuteSound = muteSound, MuteMusic = muteMusic, SoundVolume = sound, MusicVolume = music;
    HideSkillUsage = hide, Speedup = speedup;
}

TEST(Options, LoadSettingsShowsTheGlobals) {
    // Volumes are stored in thousandths of a bar step, and the bar runs from -7 to 0. So -2500
    // shows as -2, -999 as 0, and -9000, which would divide to -9, is held at -7.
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
        // Mute and Enabled are opposites: a muted channel's bar must be disabled as soon as the
        // settings are loaded, not just after a click.
        EXPECT_EQ(form.tbSoundVolume->Enabled, !c.muteSound);
        EXPECT_EQ(form.tbMusicVolume->Enabled, !c.muteMusic);
        EXPECT_EQ(form.cbShowSkillUsage->Checked, !c.hide);
        EXPECT_EQ(form.cbSpeedup->Checked, c.speedup);
    }
    // Each form was destroyed at the end of its loop pass, and its destruction must clear the
    // global pointer that construction set.
    EXPECT_EQ(frmOptions, nullptr);
}

// The dialog shown modally and worked by mouse and keys; how it is closed decides nothing about what stays.
TEST(Options, ChangesTakeEffectLiveAndEveryWayOfClosingKeepsThem) {
    enum Close { ByOk, ByEsc, ByCloseBox };
    for (Close how : {ByOk, ByEsc, ByCloseBox}) {
        SCOPED_TRACE(how);
        SavedSettings saved;
        // Music starts at a whole thousand on purpose: closing by OK writes the bar position times
        // 1000, so -3000 comes back unchanged, where -2500 would become -2000.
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
            // The thumb is looked up on each call because the previous drag moved it; the second
            // slide starts from the right end.
            TRect t = bar->ThumbRect();
            driver.Drag(bar, (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2, bar, x, (t.Top + t.Bottom) / 2);
        };
        driver.OnModal = [&](TForm*) {
            click(form.cbMuteSound);
            EXPECT_TRUE(MuteSound);
            EXPECT_FALSE(form.tbSoundVolume->Enabled);
            // The second click undoes the first, which proves the toggle works both ways and
            // leaves MuteSound false for the checks after closing.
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
        // Esc gives mrOk just as the button does; the close box alone gives mrCancel, yet the
        // settings checked below are the same for all three.
        EXPECT_EQ(result, how == ByCloseBox ? mrCancel : mrOk);
        EXPECT_FALSE(MuteSound);
        EXPECT_TRUE(MuteMusic);
        EXPECT_EQ(SoundVolume, -7000);
        EXPECT_EQ(MusicVolume, -3000); // untouched: it was never moved
        EXPECT_TRUE(HideSkillUsage);
        EXPECT_TRUE(Speedup);
        // Sound 24 is played once for OK or Esc and not at all for the close box, so the clicks
        // and drags before it must record nothing.
        EXPECT_EQ(sounds.Played, how == ByCloseBox ? std::vector<int>{} : std::vector<int>{24});
    }
}

// No control is touched here, yet closing by Esc, which takes the OK route, still replaces the
// stored volumes with what the bars show: -2500 shows as -2 and becomes -2000, and -6999 shows as
// -6 and becomes -6000.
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

// After 静音 the sound bar is drawn greyed, beside the live music bar at the same position: the same channel,
// grey ticks and a flat thumb with a checkered face; a click on it moves nothing.
TEST(Options, AMutedVolumeBarIsDrawnDisabled) {
    SavedSettings saved;
    // Equal volumes put both thumbs at position -3, so the two bars can be compared pixel by pixel
    // and differ just in being enabled.
    SetSettings(false, false, -3000, -3000, false, false);
    TDriver driver;
    TfrmOptions form(nullptr);
    form.LoadSettings();
    driver.OnModal = [&](TForm* modal) {
        driver.Click(form.cbMuteSound);
        ASSERT_FALSE(form.tbSoundVolume->Enabled);
        driver.Advance(600);
        driver.Click(form.tbSoundVolume, form.tbSoundVolume->Width - 5, 14);
        EXPECT_EQ(form.tbSoundVolume->Position(), -3) << "a disabled bar ignores clicks";
        Application->Idle();
        SaveDialogShot(driver, modal, "options-muted");
        TBitmap shot, muted, live;
        ASSERT_TRUE(driver.Capture(modal, shot));
        TTrackBar* sound = form.tbSoundVolume;
        TTrackBar* music = form.tbMusicVolume;
        ASSERT_EQ(sound->Width, music->Width);
        CutOut(shot, sound->Left, sound->Top, sound->Width, sound->Height, muted);
        CutOut(shot, music->Left, music->Top, music->Width, music->Height, live);
        // ThumbRect is relative to the bar, as the cut-out images are, so its coordinates index
        // their pixels without an offset.
        const TRect thumb = sound->ThumbRect();
        ASSERT_EQ(thumb.Left, music->ThumbRect().Left);
        int channelDiffers = 0;
        for (int y = 0; y < sound->Height; ++y)
            for (int x = 0; x < sound->Width; ++x) {
                // Right and Bottom lie one past the thumb's last pixel, hence the strict
                // comparisons here and the minus one wherever an edge is sampled below.
                const bool inThumb = x >= thumb.Left && x < thumb.Right && y >= thumb.Top && y < thumb.Bottom;
                // Rows 28 to 31 hold the ticks, the same four rows the RunDown checks read; they
                // are left out because their colour is meant to differ.
                const bool inTicks = y >= 28 && y < 32;
                if (!inThumb && !inTicks && muted.Canvas()->Pixels(x, y) != live.Canvas()->Pixels(x, y))
                    ++channelDiffers;
            }
        EXPECT_EQ(channelDiffers, 0) << "the channel and the ground are drawn as on the live bar";
        const int tick = 12; // the first tick, at the channel's left end
        const PaintedRow liveRows[] = {
            RunDown("a live tick, black", tick, 28, 4, clBlack),
            RunDown("the live thumb's dark edge", thumb.Right - 1, thumb.Top + 1, thumb.Bottom - thumb.Top - 1,
                    0x404040),
            PixelIs("the live thumb's face", thumb.Left + 3, thumb.Top + 5, clBtnFace),
        };
        ExpectPaintedRows("the live music bar", live, liveRows);
        const PaintedRow mutedRows[] = {
            RunDown("a disabled tick, grey", tick, 28, 4, clBtnShadow),
            RunAcross("the disabled thumb's outline, top", thumb.Left, thumb.Top, thumb.Right - thumb.Left,
                      clBtnShadow),
            RunAcross("the disabled thumb's outline, bottom", thumb.Left, thumb.Bottom - 1, thumb.Right - thumb.Left,
                      clBtnShadow),
            RunDown("the disabled thumb's outline, left", thumb.Left, thumb.Top, thumb.Bottom - thumb.Top, clBtnShadow),
            RunDown("the disabled thumb's outline, right", thumb.Right - 1, thumb.Top, thumb.Bottom - thumb.Top,
                    clBtnShadow),
        };
        ExpectPaintedRows("the muted sound bar", muted, mutedRows);
        // The face checkered: every pixel inside the outline is the highlight or the face colour, each unlike
        // its right-hand neighbour, and both colours show.
        int highlights = 0, faces = 0, unchecked = 0;
        // The loops start one pixel in and stop one short to skip the outline, which was checked
        // above.
        for (int y = thumb.Top + 1; y < thumb.Bottom - 1; ++y)
            for (int x = thumb.Left + 1; x < thumb.Right - 1; ++x) {
                const TColor c = muted.Canvas()->Pixels(x, y);
                highlights += c == clBtnHighlight, faces += c == clBtnFace;
                // The last inner column has no neighbour to compare, since the next pixel belongs
                // to the outline.
                if ((c != clBtnHighlight && c != clBtnFace) ||
                    (x + 1 < thumb.Right - 1 && muted.Canvas()->Pixels(x + 1, y) == c))
                    ++unchecked;
            }
        EXPECT_EQ(unchecked, 0) << "the disabled thumb's face is checkered";
        // These two counts also catch a thumb with no interior, for which unchecked would stay 0.
        EXPECT_GT(highlights, 0);
        EXPECT_GT(faces, 0);
        driver.Click(form.btnOk);
    };
    form.ShowModal();
}

TEST(Options, Screenshot) {
    SavedSettings saved;
    // Music is muted and sound is not, so the picture shows one live bar at -2 and one disabled
    // bar at -4.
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
