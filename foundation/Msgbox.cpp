/*
 * Runs a modal box and turns the button pressed into a Windows-style answer. ShowMsgBox plays the
 * sound, makes the window, hands text and flags to Setup, shows it, and reads the answer once it
 * has closed. Setup stores the message and chooses buttons and icon; PaintOver later draws that
 * message into the window's picture. The choice travels in the answer field, since the handlers
 * here set ModalResult to mrOk whichever way the box is closed.
 */
#include "foundation/Msgbox.h"

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "world/Sounds.h"

TfrmMsgBox* frmMsgBox = nullptr;

namespace {

void PlaySound(uint8_t number) {
    if (SoundManager) SoundManager->Play(number, 0);
}

const TControlLook Icon = TControlLook().SetAutoSize(true).SetTransparent(true);
const TControlLook Bold = TControlLook().SetFont("MS Sans Serif", -13).SetFontStyle(fsBold).SetFontColour(clNavy);

using B = TfrmMsgBox;
// member, name, left, top, width, height, glyph, hint, handler, caption, look; the flags show OK or Yes and No.
const TControlRow<B> MsgBoxControls[] = {
    {&B::imgIcon, "imgIcon", 40, 66, 50, 50, {}, nullptr, nullptr, nullptr, &Icon},
    {&B::btnOk, "btnOk", 317, 159, 100, 26, Picture("glyph_ok"), nullptr, &B::btnOkClick, nullptr, &Bold},
    {&B::btnYes, "btnYes", 217, 159, 100, 26, Picture("glyph_yes"), nullptr, &B::btnYesClick, nullptr, &Bold},
    {&B::btnNo, "btnNo", 317, 159, 100, 26, Picture("glyph_no"), nullptr, &B::btnNoClick, nullptr, &Bold},
};

} // namespace

TfrmMsgBox::TfrmMsgBox(TComponent* AOwner) : TSkinnedForm(AOwner, true) {
    Name = "frmMsgBox";
    BorderStyle = bsNone;
    SetBounds(Left, Top, 421, 189);
    Color = WindowColour;
    Font->Name = "Arial";
    Font->SetHeight(-13);
    ShowHint = true;
    KeyPreview = true;

    MakeControls(this, MsgBoxControls);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeBackground();
    // The buttons must exist by now, because SkinControls follows the member pointers that
    // MakeControls filled in.
    SkinControls(this, MsgBoxControls);
    Cursor = crMain;
    CenterOnMainForm(this);
    FormCreate(this);
}

void TfrmMsgBox::FormCreate(TObject*) { Brush.Style = bsClear; }

void TfrmMsgBox::Setup(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    Caption = caption;
    message = text;
    answer = 0;
    unsigned buttons = flags & MB_TYPEMASK;
    // btnOk and btnNo share one place in the window, so just one of them is shown for either type.
    // Any other type leaves the buttons as they were.
    if (buttons == MB_YESNO) {
        btnOk->Hide();
        btnYes->Show();
        btnNo->Show();
    } else if (buttons == MB_OK) {
        btnOk->Show();
        btnYes->Hide();
        btnNo->Hide();
    }
    const char* icon = nullptr;
    switch (flags & MB_ICONMASK) {
    case MB_ICONQUESTION: icon = "msgboxq"; break;
    case MB_ICONWARNING: icon = "msgboxe"; break;
    case MB_ICONERROR:
    case MB_ICONINFORMATION: icon = "msgboxi"; break;
    }
    if (icon) {
        LoadImage(imgIcon->Picture->Bitmap(), icon);
        TBitmap* picture = imgIcon->Picture->Bitmap();
        picture->SetTransparent(true);
        // The icon takes its picture's size; with an empty picture it keeps its earlier bounds.
        if (!picture->Empty()) imgIcon->SetBounds(imgIcon->Left, imgIcon->Top, picture->Width(), picture->Height());
    }
    Invalidate();
}

// Esc closes the box with the answer still 0, which ShowMsgBox turns into IDNO in a yes-no box and
// IDOK otherwise.
void TfrmMsgBox::FormKeyPress(TObject*, char& Key) {
    if (Key == VK_ESCAPE) {
        Key = 0;
        ModalResult = mrOk;
    }
}

void TfrmMsgBox::PaintOver(TBitmap& picture) {
    TCanvas* canvas = picture.Canvas();
    canvas->Font.SetSize(MsgBoxTextSize);
    canvas->Font.Color = clBlack;
    int h = GetTextHeight(canvas, message, MsgBoxTextWidth);
    // Centres the text on y 90: a message 40 pixels high starts at 70 and ends at 110.
    DrawTextInRect(canvas, message, 108, 90 - h / 2, MsgBoxTextWidth, 0);
    PaintButtonGlyph(canvas, btnYes);
    PaintButtonGlyph(canvas, btnNo);
    PaintButtonGlyph(canvas, btnOk);
}

void TfrmMsgBox::btnOkClick(TObject*) {
    PlaySound(SndSelect);
    answer = IDOK;
    ModalResult = mrOk;
}

void TfrmMsgBox::btnYesClick(TObject*) {
    PlaySound(SndSelect);
    answer = IDYES;
    ModalResult = mrOk;
}

void TfrmMsgBox::btnNoClick(TObject*) {
    PlaySound(SndConfirm);
    answer = IDNO;
    ModalResult = mrOk;
}

int ShowMsgBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    // The icon values share bits: warning (0x30) contains question (0x20), so warning is compared
    // whole and tested before question, or a warning would sound like a question.
    if (flags & MB_ICONINFORMATION)
        PlaySound(SndSelect);
    else if ((flags & MB_ICONWARNING) == MB_ICONWARNING)
        PlaySound(SndWarning);
    else if (flags & MB_ICONQUESTION)
        PlaySound(SndOpenPage);
    ModalDialog<TfrmMsgBox> box(&frmMsgBox, nullptr);
    box->Setup(text, caption, flags);
    box->ShowModal();
    if ((flags & MB_TYPEMASK) != MB_YESNO) return IDOK;
    return box->Answer() == IDYES ? IDYES : IDNO;
}
