#include "shell/Options.h"

#include <algorithm>

#include "foundation/Cursors.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "rules/Utilities.h"
#include "world/Sounds.h"

TfrmOptions* frmOptions = nullptr;

namespace {

const TColor FrameColour = 4023186;

TShape* MakeFrame(TfrmOptions* form, const char* name, int left, int top, int w, int h) {
    auto* s = new TShape(form);
    s->Name = name;
    s->SetBounds(left, top, w, h);
    s->Pen.Color = FrameColour;
    s->Brush.Style = bsClear;
    s->SetParent(form);
    return s;
}

// An italic frame title whose right edge stays at the frame's top right.
TLabel* MakeTitle(TfrmOptions* form, const char* name, int left, int top, int right, const char* text) {
    auto* l = new TLabel(form);
    l->Name = name;
    l->SetParent(form);
    l->Font->Assign(*form->Font);
    l->Font->Style = fsItalic;
    l->Alignment = taRightJustify;
    l->SetBounds(left, top, right - left, 16);
    l->Caption = text;
    l->AdjustBounds();
    return l;
}

TCheckBox* MakeCheckBox(TfrmOptions* form, const char* name, int left, int top, int w, const char* text) {
    auto* c = new TCheckBox(form);
    c->Name = name;
    c->SetParent(form);
    c->Font->Assign(*form->Font);
    c->SetBounds(left, top, w, 17);
    c->Caption = text;
    return c;
}

TLabel* MakeRightLabel(TfrmOptions* form, const char* name, int left, int top, int w, const char* text) {
    auto* l = new TLabel(form);
    l->Name = name;
    l->SetParent(form);
    l->Font->Assign(*form->Font);
    l->AutoSize = false;
    l->Alignment = taRightJustify;
    l->SetBounds(left, top, w, 16);
    l->Caption = text;
    return l;
}

TTrackBar* MakeVolumeBar(TfrmOptions* form, const char* name, int top) {
    auto* t = new TTrackBar(form);
    t->Name = name;
    t->SetParent(form);
    t->SetBounds(16, top, 388, 37);
    t->Min = VolumeBarMin;
    t->Max = VolumeBarMax;
    t->PageSize = 1;
    t->Frequency = 1;
    return t;
}

} // namespace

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

    Shape1 = MakeFrame(this, "Shape1", 4, 5, 412, 64);
    Shape2 = MakeFrame(this, "Shape2", 4, 72, 412, 98);
    Shape3 = MakeFrame(this, "Shape3", 4, 174, 412, 103);
    Label2 = MakeTitle(this, "Label2", 300, 8, 410, "文字设置");
    Label5 = MakeTitle(this, "Label5", 336, 74, 410, "音效");
    Label4 = MakeTitle(this, "Label4", 336, 178, 410, "音乐");
    cbShowSkillUsage = MakeCheckBox(this, "cbShowSkillUsage", 24, 16, 293, "在作案过程中显示当前使用的相关技能");
    cbSpeedup = MakeCheckBox(this, "cbSpeedup", 24, 40, 321, "简化作案过程(省略非关键回合和次要音效)");
    cbMuteSound = MakeCheckBox(this, "cbMuteSound", 24, 102, 65, "静音");
    lblMaxVolumeSound = MakeRightLabel(this, "lblMaxVolumeSound", 280, 110, 119, "最大音量");
    tbSoundVolume = MakeVolumeBar(this, "tbSoundVolume", 126);
    cbMuteMusic = MakeCheckBox(this, "cbMuteMusic", 24, 206, 61, "静音");
    lblMaxVolumeMusic = MakeRightLabel(this, "lblMaxVolumeMusic", 296, 214, 103, "最大音量");
    tbMusicVolume = MakeVolumeBar(this, "tbMusicVolume", 230);
    btnOk = new TSpeedButton(this);
    btnOk->Name = "btnOk";
    btnOk->SetParent(this);
    btnOk->SetBounds(317, 290, 100, 26);
    btnOk->Flat = true;

    cbShowSkillUsage->OnClick = [this](TObject* s) { cbShowSkillUsageClick(s); };
    cbSpeedup->OnClick = [this](TObject* s) { cbSpeedupClick(s); };
    cbMuteSound->OnClick = [this](TObject* s) { cbMuteSoundClick(s); };
    cbMuteMusic->OnClick = [this](TObject* s) { cbMuteMusicClick(s); };
    tbSoundVolume->OnChange = [this](TObject* s) { tbSoundVolumeChange(s); };
    tbMusicVolume->OnChange = [this](TObject* s) { tbMusicVolumeChange(s); };
    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    SetupButton(btnOk, 4, "单击关闭当前窗口");
    Cursor = crMain;
    CenterOnMainForm(this);
}

TfrmOptions::~TfrmOptions() {
    if (frmOptions == this) frmOptions = nullptr;
}

void TfrmOptions::LoadSettings() {
    cbMuteSound->Checked = MuteSound;
    cbMuteMusic->Checked = MuteMusic;
    tbSoundVolume->SetPosition(VolumeToBarPosition(SoundVolume));
    tbMusicVolume->SetPosition(VolumeToBarPosition(MusicVolume));
    cbShowSkillUsage->Checked = !HideSkillUsage;
    cbSpeedup->Checked = Speedup;
    UpdateVolumeEnabled();
    Invalidate();
}

void TfrmOptions::UpdateVolumeEnabled() {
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
    SoundVolume = BarPositionToVolume(tbSoundVolume->Position());
    MusicVolume = BarPositionToVolume(tbMusicVolume->Position());
    HideSkillUsage = !cbShowSkillUsage->Checked;
    Speedup = cbSpeedup->Checked;
    if (SoundManager) SoundManager->Play(SndConfirm, 0);
    ModalResult = mrOk;
}

void TfrmOptions::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != 27) return;
    Key = 0;
    btnOkClick(Sender);
}
