// The game's own modal message box: a skinned window with an icon by kind, OK or Yes and No, a sound by
// icon, and answers in the Windows convention.
#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

class TfrmMsgBox : public TForm {
public:
    explicit TfrmMsgBox(TComponent* AOwner);
    ~TfrmMsgBox() override;

    TImage* imgIcon;
    TSpeedButton* btnOk;
    TSpeedButton* btnYes;
    TSpeedButton* btnNo;

    void Setup(const AnsiString& text, const AnsiString& caption, unsigned flags);
    int Answer() const { return answer; }
    const AnsiString& Text() const { return message; }

    void FormCreate(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormPaint(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnYesClick(TObject* Sender);
    void btnNoClick(TObject* Sender);

private:
    TBitmap* background;
    AnsiString message;
    int answer = 0;
};

// Set only while a box is shown.
extern TfrmMsgBox* frmMsgBox;

// Shows the box modally; answers IDOK, IDYES or IDNO (Esc answers No in a yes-no box).
int ShowMsgBox(const AnsiString& text, const AnsiString& caption, unsigned flags);
