// Screenshots of the dialogs for a person to look at: written as PNG under the build tree, in
// build/test/screenshots/ beside the game folder the tests run in.
#pragma once

#include <string>
#include <sys/stat.h>

#include "support/Driver.h"
#include "support/Pictures.h"

inline void SaveDialogShot(TDriver& driver, TForm* form, const std::string& name) {
    ::mkdir("../screenshots", 0777);
    TBitmap shot;
    ASSERT_TRUE(driver.Capture(form, shot));
    ExpectPictureOf(shot, form, name.c_str());
    EXPECT_TRUE(TDriver::SavePng(shot, "../screenshots/" + name + ".png"));
}

// Keeps the settings globals a dialog changes, and puts them back.
#include "rules/Utilities.h"
struct SavedSettings {
    bool muteSound = MuteSound, muteMusic = MuteMusic, hideSkillUsage = HideSkillUsage, speedup = Speedup;
    int32_t soundVolume = SoundVolume, musicVolume = MusicVolume;
    ~SavedSettings() {
        MuteSound = muteSound, MuteMusic = muteMusic, HideSkillUsage = hideSkillUsage, Speedup = speedup;
        SoundVolume = soundVolume, MusicVolume = musicVolume;
    }
};
