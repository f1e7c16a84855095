// The small dialog of a debt collector at the door (pay the whole debt or refuse, and a refusal may turn
// violent) and of the hero's arrest (the trial and the sentence in three timed steps). Closing it any other
// way than its OK button asks whether to abandon the game.
#pragma once

#include <cstdint>

#include "foundation/SkinnedForm.h"
#include "platform/Controls.h"

class GPerson;
class GServPlace;
class GDebt;

const int PopupModeCollector = 1;
const int PopupModeArrest = 2;
const unsigned PopupTickInterval = 2000;

class TfrmPopup : public TSkinnedForm {
public:
    explicit TfrmPopup(TComponent* AOwner);
    ~TfrmPopup() override;

    TSpeedButton* btnOk;
    TSpeedButton* btnPay;
    TSpeedButton* btnDontPay;
    TTimer* tmrTicks;

    AnsiString header;
    AnsiString message;
    int32_t mode = 0;
    GPerson* person = nullptr;    // not owned
    GServPlace* lender = nullptr; // not owned
    int32_t tick = 0;
    bool OkPressed = false;
    bool Attack = false; // read by the caller: the collector turned violent

    void SetupDebtCollection(GServPlace* lender);
    void SetupArrest(GPerson* person);

    void btnOkClick(TObject* Sender);
    void btnPayClick(TObject* Sender);
    void btnDontPayClick(TObject* Sender);
    void tmrTicksTimer(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormKeyPress(TObject* Sender, char& Key);

protected:
    void PaintOver(TBitmap& picture) override;

private:
    GDebt* CurrentDebt() const;
};

// Set while the dialog exists.
extern TfrmPopup* frmPopup;
