// The events history: every record of the events log, of every day, in its colour, in a skinned window
// without a caption strip. The main window fills the log and shows it modally.
#pragma once

#include "foundation/Richlabel.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

class TfrmEventsHistory : public TForm {
public:
    explicit TfrmEventsHistory(TComponent* AOwner);
    ~TfrmEventsHistory() override;

    TfRichLabel* rlEvents;
    TSpeedButton* btnOk;

    void btnOkClick(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormPaint(TObject* Sender);

private:
    TBitmap* background;
};

// Puts every record of the events log into the log frame, oldest first, each as its day in three digits in
// brackets and its text, in its colour, and scrolls to the last.
void FillEventsHistory(TfRichLabel* log);
