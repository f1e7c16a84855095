// The settings dialog: text and speed options, the effects and music volumes with their mute boxes. Every
// change goes into the settings globals at once; the main window writes them to the store when it closes.
#pragma once

#include <cstdint>

#include "platform/Controls.h"
#include "platform/Forms.h"

// A volume bar's position p stands for the attenuation p x 1000 (hundredths of a decibel): -7 to 0.
const int VolumeBarMin = -7;
const int VolumeBarMax = 0;
const int32_t VolumeBarStep = 1000;

// The bar position of a stored volume, truncated toward zero and kept on the bar.
int VolumeToBarPosition(int32_t volume);
int32_t BarPositionToVolume(int position);

class TfrmOptions : public TForm {
public:
    explicit TfrmOptions(TComponent* AOwner);
    ~TfrmOptions() override;

    TShape* Shape1;
    TShape* Shape2;
    TShape* Shape3;
    TLabel* Label2;
    TLabel* Label5;
    TLabel* Label4;
    TCheckBox* cbShowSkillUsage;
    TCheckBox* cbSpeedup;
    TCheckBox* cbMuteSound;
    TLabel* lblMaxVolumeSound;
    TTrackBar* tbSoundVolume;
    TCheckBox* cbMuteMusic;
    TLabel* lblMaxVolumeMusic;
    TTrackBar* tbMusicVolume;
    TSpeedButton* btnOk;

    void LoadSettings();
    void UpdateVolumeEnabled();

    void cbShowSkillUsageClick(TObject* Sender);
    void cbSpeedupClick(TObject* Sender);
    void cbMuteSoundClick(TObject* Sender);
    void cbMuteMusicClick(TObject* Sender);
    void tbSoundVolumeChange(TObject* Sender);
    void tbMusicVolumeChange(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
};

// Set while the dialog exists.
extern TfrmOptions* frmOptions;
