/*
 * Builds the settings window from a table of controls and ties its check boxes and volume bars to
 * the global settings. LoadSettings copies the globals into the controls, and the handlers copy a
 * control's new state straight back, so there is nothing left to cancel. btnOkClick stores the
 * whole set once more before it closes the window. The constructor does not load the settings, so
 * LoadSettings has to run before the window is shown.
 */
#include "shell/Options.h"

#include <algorithm>

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "rules/Utilities.h"
#include "world/Sounds.h"

TfrmOptions* frmOptions = nullptr;

namespace {

const TControlLook Frame = TControlLook().SetPen(FrameColour);
// An italic frame title whose right edge stays at the frame's top right.
const TControlLook Title = TControlLook().SetFormFont().SetFontStyle(fsItalic).SetAlignment(taRightJustify).SetFit();
const TControlLook Text = TControlLook().SetFormFont();
// The box keeps its width so that the caption ends at its right edge: both volume labels end at
// 399, as 280 + 119 and 296 + 103.
const TControlLook RightText = TControlLook().SetFormFont().SetAutoSize(false).SetAlignment(taRightJustify);

using O = TfrmOptions;
// member, name, left, top, width, height, glyph, hint, handler, caption, look
const TControlRow<O> OptionsControls[] = {
    {&O::Shape1, "Shape1", 4, 5, 412, 64, {}, nullptr, nullptr, nullptr, &Frame},
    {&O::Shape2, "Shape2", 4, 72, 412, 98, {}, nullptr, nullptr, nullptr, &Frame},
    {&O::Shape3, "Shape3", 4, 174, 412, 103, {}, nullptr, nullptr, nullptr, &Frame},
    {&O::Label2, "Label2", 300, 8, 110, 16, {}, nullptr, nullptr, "文字设置", &Title},
    {&O::Label5, "Label5", 336, 74, 74, 16, {}, nullptr, nullptr, "音效", &Title},
    {&O::Label4, "Label4", 336, 178, 74, 16, {}, nullptr, nullptr, "音乐", &Title},
    {&O::cbShowSkillUsage,
     "cbShowSkillUsage",
     24,
     16,
     293,
     17,
     {},
     nullptr,
     &O::cbShowSkillUsageClick,
     "在作案过程中显示当前使用的相关技能",
     &Text},
    {&O::cbSpeedup,
     "cbSpeedup",
     24,
     40,
     321,
     17,
     {},
     nullptr,
     &O::cbSpeedupClick,
     "简化作案过程(省略非关键回合和次要音效)",
     &Text},
    {&O::cbMuteSound, "cbMuteSound", 24, 102, 65, 17, {}, nullptr, &O::cbMuteSoundClick, "静音", &Text},
    {&O::lblMaxVolumeSound, "lblMaxVolumeSound", 280, 110, 119, 16, {}, nullptr, nullptr, "最大音量", &RightText},
    {&O::tbSoundVolume, "tbSoundVolume", 16, 126, 388, 37, {}, nullptr, &O::tbSoundVolumeChange},
    {&O::cbMuteMusic, "cbMuteMusic", 24, 206, 61, 17, {}, nullptr, &O::cbMuteMusicClick, "静音", &Text},
    {&O::lblMaxVolumeMusic, "lblMaxVolumeMusic", 296, 214, 103, 16, {}, nullptr, nullptr, "最大音量", &RightText},
    {&O::tbMusicVolume, "tbMusicVolume", 16, 230, 388, 37, {}, nullptr, &O::tbMusicVolumeChange},
    {&O::btnOk, "btnOk", 317, 290, 100, 26, Sheet1(4), "单击关闭当前窗口", &O::btnOkClick},
};

} // namespace

// The division comes before the clamp: -2500 gives -2, -9500 gives -9 and is raised to -7, and a
// positive 3000 gives 3 and is lowered to 0.
int VolumeToBarPosition(int32_t volume) {
    return std::clamp(static_cast<int>(volume / VolumeBarStep), VolumeBarMin, VolumeBarMax);
}

int32_t BarPositionToVolume(int position) { return static_cast<int32_t>(position) * VolumeBarStep; }

TfrmOptions::TfrmOptions(TComponent* AOwner) : TForm(AOwner) {
    frmOptions = this;
    Name = "frmOptions";
    BorderStyle = bsToolWindow;
    Caption = "设置";
    SetClientSize(420, 319);
    Font->Name = "Arial";
    Font->SetHeight(-13);
    ShowHint = true;
    KeyPreview = true;

    // MakeControls fills the member pointers named in the table, so the bars can be set up only
    // after it.
    MakeControls(this, OptionsControls);
    for (TTrackBar* bar : {tbSoundVolume, tbMusicVolume}) {
        bar->Min = VolumeBarMin;
        bar->Max = VolumeBarMax;
        bar->PageSize = 1;
        bar->Frequency = 1;
    }

    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    SkinControls(this, OptionsControls);
    Cursor = crMain;
    CenterOnMainForm(this);
}

TfrmOptions::~TfrmOptions() {
    // A newer dialog may have taken over the pointer, so it is cleared only while it still points
    // here.
    if (frmOptions == this) frmOptions = nullptr;
}

void TfrmOptions::LoadSettings() {
    cbMuteSound->Checked = MuteSound;
    cbMuteMusic->Checked = MuteMusic;
    tbSoundVolume->SetPosition(VolumeToBarPosition(SoundVolume));
    tbMusicVolume->SetPosition(VolumeToBarPosition(MusicVolume));
    // The setting says hide while the box says show, so the value is inverted here and again when
    // it is stored.
    cbShowSkillUsage->Checked = !HideSkillUsage;
    cbSpeedup->Checked = Speedup;
    UpdateVolumeEnabled();
    Invalidate();
}

void TfrmOptions::UpdateVolumeEnabled() {
    // A muted bar is disabled but keeps its position, and the stored volume is left alone, so
    // unmuting brings back the old loudness.
    tbSoundVolume->Enabled = !MuteSound;
    tbMusicVolume->Enabled = !MuteMusic;
    Invalidate();
}

void TfrmOptions::cbShowSkillUsageClick(TObject*) { HideSkillUsage = !cbShowSkillUsage->Checked; }

void TfrmOptions::cbSpeedupClick(TObject*) { Speedup = cbSpeedup->Checked; }

void TfrmOptions::cbMuteSoundClick(TObject*) {
    MuteSound = cbMuteSound->Checked;
    UpdateVolumeEnabled();
}

void TfrmOptions::cbMuteMusicClick(TObject*) {
    MuteMusic = cbMuteMusic->Checked;
    UpdateVolumeEnabled();
}

void TfrmOptions::tbSoundVolumeChange(TObject*) { SoundVolume = BarPositionToVolume(tbSoundVolume->Position()); }

void TfrmOptions::tbMusicVolumeChange(TObject*) { MusicVolume = BarPositionToVolume(tbMusicVolume->Position()); }

void TfrmOptions::btnOkClick(TObject*) {
    MuteSound = cbMuteSound->Checked;
    MuteMusic = cbMuteMusic->Checked;
    // A volume between two steps moves onto the bar's step here: -2500 was shown as -2 and is
    // stored as -2000.
    SoundVolume = BarPositionToVolume(tbSoundVolume->Position());
    MusicVolume = BarPositionToVolume(tbMusicVolume->Position());
    HideSkillUsage = !cbShowSkillUsage->Checked;
    Speedup = cbSpeedup->Checked;
    if (SoundManager) SoundManager->Play(SndConfirm, 0);
    ModalResult = mrOk;
}

void TfrmOptions::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != VK_ESCAPE) return;
    // Clearing the key keeps it from the focused control. Escape then acts as OK, since the
    // changes are already in the settings.
    Key = 0;
    btnOkClick(Sender);
}
