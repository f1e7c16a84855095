#include "shell/About.h"

#include "foundation/Cursors.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "world/Game.h"
#include "world/Sounds.h"

const char HomePageLink[] = "https://kestrane.example.org/";
const char SupportAddress[] = "support@kestrane.example.org";

namespace {

const TColor FrameColour = 4023186;

TLabel* MakeLabel(TfrmAbout* form, const char* name, int left, int top) {
    auto* l = new TLabel(form);
    l->Name = name;
    l->SetBounds(left, top, 0, 16);
    l->Transparent = true;
    l->Font->Name = "Arial";
    l->Font->SetHeight(-13);
    return l;
}

// A caption whose right edge stays where the form description put it.
TLabel* MakeRightLabel(TfrmAbout* form, const char* name, int left, int top, const char* text) {
    TLabel* l = MakeLabel(form, name, left, top);
    l->Caption = text;
    l->AutoSize = true;
    l->AdjustBounds();
    int right = left + l->Width;
    l->Alignment = taRightJustify;
    l->SetBounds(right - l->Width, top, l->Width, l->Height);
    return l;
}

TLabel* MakeLink(TfrmAbout* form, const char* name, int left, int top) {
    TLabel* l = MakeLabel(form, name, left, top);
    l->Cursor = crHandPoint;
    l->Font->Color = clNavy;
    l->Font->Style = fsUnderline;
    return l;
}

} // namespace

TfrmAbout::TfrmAbout(TComponent* AOwner) : TForm(AOwner) {
    Name = "frmAbout";
    BorderStyle = bsNone;
    SetClientSize(470, 288);
    Color = 8698330;
    KeyPreview = true;
    ShowHint = true;
    OnOpenLink = [](const AnsiString& target) { ShellOpen(target); };

    imgBg = new TImage(this);
    imgBg->Name = "imgBg";
    imgBg->SetBounds(0, 0, Width, Height);
    imgIcon = new TImage(this);
    imgIcon->Name = "imgIcon";
    imgIcon->SetBounds(6, 6, 150, 150);
    imgIcon->AutoSize = true;
    lblProductName = MakeLabel(this, "lblProductName", 168, 16);
    lblProductName->Font->SetHeight(-21);
    lblProductName->Font->Style = fsBold;
    lblBuild = MakeLabel(this, "lblBuild", 168, 48);
    lblBuildType = MakeLabel(this, "lblBuildType", 168, 68);
    lblWWWCapt = MakeRightLabel(this, "lblWWWCapt", 89, 168, "官方主页：");
    lblWWW = MakeLink(this, "lblWWW", 164, 168);
    lblSupportCapt = MakeRightLabel(this, "lblSupportCapt", 112, 188, "汉化者：");
    lblSupport = MakeLink(this, "lblSupport", 164, 188);
    btnOk = new TSpeedButton(this);
    btnOk->Name = "btnOk";
    btnOk->SetBounds(366, 258, 100, 26);
    btnOk->Flat = true;

    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
    lblWWW->OnClick = [this](TObject* s) { lblWWWClick(s); };
    lblSupport->OnClick = [this](TObject* s) { lblSupportClick(s); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeFormBackground(imgBg->Picture->Bitmap(), "background", Width, false, Height);
    SetupButton(btnOk, 4, "单击关闭当前窗口");
    Cursor = crMain;
    CenterOnMainForm(this);

    TBitmap* icon = imgIcon->Picture->Bitmap();
    LoadImage(icon, "kestranesq");
    if (!icon->Empty()) {
        icon->Canvas()->Brush.Style = bsSolid;
        icon->Canvas()->Brush.Color = FrameColour;
        icon->Canvas()->FrameRect(Rect(0, 0, icon->Width(), icon->Height()));
        imgIcon->SetBounds(imgIcon->Left, imgIcon->Top, icon->Width(), icon->Height());
    }
}

void TfrmAbout::FillInfo() {
    lblProductName->Caption = GameCaption;
    lblBuild->Caption = AnsiString("游戏版本") + "6.0.0.7";
    lblWWW->Caption = HomePageLink;
    lblWWW->Hint = HomePageLink;
    lblSupport->Caption = SupportAddress;
    lblSupport->Hint = SupportAddress;
    lblBuildType->Caption = "α汉化测试版";
    Invalidate();
}

void TfrmAbout::btnOkClick(TObject*) {
    if (SoundManager) SoundManager->Play(SndConfirm, 0);
    ModalResult = mrOk;
}

void TfrmAbout::lblWWWClick(TObject*) {
    if (OnOpenLink) OnOpenLink(HomePageLink);
}

void TfrmAbout::lblSupportClick(TObject*) {
    if (OnOpenLink) OnOpenLink(AnsiString("mailto:") + SupportAddress);
}

void TfrmAbout::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != 27) return;
    Key = 0;
    btnOkClick(Sender);
}
