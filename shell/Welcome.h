// The start screen, shown before any game exists: a new game, a saved game, the autosave (offered only when
// it exists) or the end of the program. It records the choice for the main window.
#pragma once

#include "foundation/SkinnedForm.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

extern const char WelcomeNotice[];

// The filters of the saved-game file boxes: the start screen's box names the files in English, the main
// window's load and save boxes in Chinese.
const char WelcomeSaveFilter[] = "Kestrane files (*.sav)|*.sav";
const char SaveFilter[] = "Kestrane存档文件(*.sav)|*.sav";

class TfrmWelcome : public TSkinnedForm {
public:
    explicit TfrmWelcome(TComponent* AOwner);

    TImage* imgIcon;
    TSpeedButton* btnNew;
    TSpeedButton* btnLoad;
    TSpeedButton* btnContinue;
    TSpeedButton* btnExit;
    TLabel* lblWWW;
    TOpenDialog* odWelcome;

    // The choice, read by the main window after the modal loop.
    bool NewChosen = false;
    bool LoadChosen = false;
    AnsiString FileName;
    // Mirrors of the main window's flags; written there too when the dialog belongs to the main window.
    bool NoGameChosen = false;
    bool ExitChosen = false;

    void Prepare();

    void btnNewClick(TObject* Sender);
    void btnLoadClick(TObject* Sender);
    void btnContinueClick(TObject* Sender);
    void btnExitClick(TObject* Sender);
    void lblWWWClick(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);

protected:
    void PaintOver(TBitmap& picture) override;

private:
    AnsiString notice;
    void SetNoGameChosen(bool value);
    void Choose();
};

extern TfrmWelcome* frmWelcome;
