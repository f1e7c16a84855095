// The events history: every record of the events log, of every day, in its colour, in a skinned window
// without a caption strip. The main window fills the log and shows it modally.
#pragma once

#include "foundation/Richlabel.h"
#include "foundation/SkinnedForm.h"
#include "platform/Controls.h"

class TfrmEventsHistory : public TSkinnedForm {
public:
    explicit TfrmEventsHistory(TComponent* AOwner);

    TfRichLabel* rlEvents;
    TSpeedButton* btnOk;

    void btnOkClick(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);

protected:
    void PaintOver(TBitmap& picture) override;
};

// Puts every record of the events log into the log frame, oldest first, each as its day in three digits in
// brackets and its text, in its colour, and scrolls to the last.
void FillEventsHistory(TfRichLabel* log);
