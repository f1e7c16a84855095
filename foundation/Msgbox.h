// The game's own modal message box: a skinned window with an icon by kind, OK or Yes and No, a sound by
// icon, and answers in the Windows convention.
#pragma once

#include "foundation/SkinnedForm.h"
#include "platform/Controls.h"

class TfrmMsgBox : public TSkinnedForm {
public:
    explicit TfrmMsgBox(TComponent* AOwner);

    TImage* imgIcon;
    TSpeedButton* btnOk;
    TSpeedButton* btnYes;
    TSpeedButton* btnNo;

    void Setup(const AnsiString& text, const AnsiString& caption, unsigned flags);
    int Answer() const { return answer; }
    const AnsiString& Text() const { return message; }

    void FormCreate(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void btnOkClick(TObject* Sender);
    void btnYesClick(TObject* Sender);
    void btnNoClick(TObject* Sender);

protected:
    void PaintOver(TBitmap& picture) override;

private:
    AnsiString message;
    int answer = 0;
};

// The message's width and font size: a longer line is wrapped.
const int MsgBoxTextWidth = 300;
const int MsgBoxTextSize = 10;

// Set only while a box is shown.
extern TfrmMsgBox* frmMsgBox;

// Shows the box modally; answers IDOK, IDYES or IDNO (Esc answers No in a yes-no box).
int ShowMsgBox(const AnsiString& text, const AnsiString& caption, unsigned flags);
