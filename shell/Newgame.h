// The new-game dialog: the hero's name, portrait (a crew-member template), profession, difficulty and game
// mode, remembered in the settings and offered again next time.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/SkinnedForm.h"
#include "platform/Controls.h"
#include "world/Persist.h"

class GPerson;

const int NameMaxBytes = 64;
const char DefaultHeroName[] = "Ostrel";

// The rows of the person templates offered as portraits (crew members, person type 0) and the one to show:
// the wanted row when it is offered; with no wanted row (-1) the first male portrait unless one was shown
// before (index not -1); always kept within the list. Gives the number of portraits.
int32_t BuildPortraitRows(int32_t wantedRow, uint32_t* rows, int32_t& index);
// The name as typed without leading and trailing blanks and control characters.
AnsiString TrimHeroName(const AnsiString& name);

class TfrmStartNew : public TSkinnedForm {
public:
    explicit TfrmStartNew(TComponent* AOwner);
    ~TfrmStartNew() override;

    TEdit* edName;
    TLabel* lblProf1;
    TLabel* lblProf2;
    TLabel* lblProf3;
    TLabel* lblProf4;
    TLabel* lblProf5;
    TLabel* lblProf6;
    TLabel* lblDiff1;
    TLabel* lblDiff2;
    TLabel* lblDiff3;
    TLabel* lblDiff4;
    TLabel* lblMode1;
    TLabel* lblMode2;
    TSpeedButton* btnProfessionMore;
    TSpeedButton* btnDifficultyMore;
    TSpeedButton* btnModeMore;
    TSpeedButton* btnLeftPage;
    TSpeedButton* btnLeft;
    TSpeedButton* btnRight;
    TSpeedButton* btnRightPage;
    TSpeedButton* btnEditPersonInfos;
    TSpeedButton* btnStart;
    TSpeedButton* btnExit;

    TLabel* DiffLabels[4];
    TLabel* ProfLabels[6];
    TLabel* ModeLabels[2];
    uint32_t PortraitRows[MaxPersonTemplates] = {};
    int32_t PortraitCount = 0;
    int32_t PortraitIndex = -1;
    GPerson* Hero;
    int32_t ChosenDifficulty = 2;
    int32_t ChosenMode = 1;
    TBitmap* SelLabel;

    // Mirror of the main window's flag; written there too when the dialog belongs to the main window.
    bool NoGameChosen = false;

    // The information sheets on professions (1), difficulties (2) and modes (3), shown by the window that
    // offers them; and the person-template editor (filter, start index), the user-data editor by default.
    std::function<void(int32_t sheet)> OnShowInfoSheet;
    std::function<void(int32_t personType, int32_t start)> OnEditPersons;

    void LoadPreviousChoices();
    void BuildPortraitList(int32_t wantedRow);
    void ApplyPortrait();
    void UpdateButtons();
    void StepPortrait(int32_t step);

    void FormCreate(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void DiffClick(TObject* Sender);
    void ProfClick(TObject* Sender);
    void ModeClick(TObject* Sender);
    void edNameChange(TObject* Sender);
    void btnLeftPageClick(TObject*) { StepPortrait(-10); }
    void btnLeftClick(TObject*) { StepPortrait(-1); }
    void btnRightClick(TObject*) { StepPortrait(1); }
    void btnRightPageClick(TObject*) { StepPortrait(10); }
    void btnProfessionMoreClick(TObject* Sender);
    void btnDifficultyMoreClick(TObject* Sender);
    void btnModeMoreClick(TObject* Sender);
    void btnEditPersonInfosClick(TObject* Sender);
    void btnStartClick(TObject* Sender);
    void btnExitClick(TObject* Sender);

protected:
    void PaintOver(TBitmap& picture) override;

private:
    void SetNoGameChosen(bool value);
};

extern TfrmStartNew* frmStartNew;
