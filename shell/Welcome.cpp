#include "shell/Welcome.h"

#include <filesystem>

#include "foundation/Cursors.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "rules/Utilities.h"
#include "shell/About.h"
#include "shell/Main.h"
#include "world/Game.h"
#include "world/Persist.h"
#include "world/Sounds.h"

TfrmWelcome* frmWelcome = nullptr;

const char WelcomeNotice[] = "敬告玩家：游戏中的虚幻体验仅限个人娱乐, 切勿在现实生活中尝试!";

namespace {

const TColor FrameColour = 4023186;

TSpeedButton* MakeButton(TfrmWelcome* form, const char* name, int left, int top) {
    auto* b = new TSpeedButton(form);
    b->Name = name;
    b->SetParent(form);
    b->SetBounds(left, top, 100, 26);
    b->Flat = true;
    return b;
}

void Play(int32_t number) {
    if (SoundManager) SoundManager->Play(static_cast<uint8_t>(number), 0);
}

} // namespace

TfrmWelcome::TfrmWelcome(TComponent* AOwner) : TForm(AOwner), background(new TBitmap) {
    Name = "frmWelcome";
    BorderStyle = bsNone;
    SetBounds(Left, Top, 405, 239);
    Color = 8698330;
    Position = poScreenCenter;
    KeyPreview = true;
    ShowHint = true;

    imgIcon = new TImage(this);
    imgIcon->Name = "imgIcon";
    imgIcon->SetParent(this);
    imgIcon->SetBounds(6, 26, 150, 150);
    imgIcon->AutoSize = true;
    btnNew = MakeButton(this, "btnNew", 228, 61);
    btnLoad = MakeButton(this, "btnLoad", 228, 89);
    btnContinue = MakeButton(this, "btnContinue", 228, 117);
    btnExit = MakeButton(this, "btnExit", 302, 209);
    lblWWW = new TLabel(this);
    lblWWW->Name = "lblWWW";
    lblWWW->SetParent(this);
    lblWWW->SetBounds(8, 180, 140, 16);
    lblWWW->Font->Name = "Arial";
    lblWWW->Font->SetHeight(-13);
    lblWWW->Font->Color = clBlue;
    lblWWW->Font->Style = fsUnderline;
    lblWWW->Cursor = crHandPoint;
    lblWWW->Transparent = true;
    odWelcome = new TOpenDialog(this);
    odWelcome->Name = "odWelcome";

    btnNew->OnClick = [this](TObject* s) { btnNewClick(s); };
    btnLoad->OnClick = [this](TObject* s) { btnLoadClick(s); };
    btnContinue->OnClick = [this](TObject* s) { btnContinueClick(s); };
    btnExit->OnClick = [this](TObject* s) { btnExitClick(s); };
    lblWWW->OnClick = [this](TObject* s) { lblWWWClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };

    MakeFormBackground(background, "background", Width, true, Height);
    SetupButton(btnNew, 27, "开始新的游戏");
    SetupButton(btnLoad, 28, "载入存档");
    SetupButton(btnContinue, 21, "继续最近的游戏进度");
    SetupButton(btnExit, 4, "单击关闭当前窗口");
    Cursor = crMain;
    TBitmap* icon = imgIcon->Picture->Bitmap();
    LoadImage(icon, "kestranesq");
    if (!icon->Empty()) {
        imgIcon->SetBounds(imgIcon->Left, imgIcon->Top, icon->Width(), icon->Height());
        icon->Canvas()->Brush.Color = FrameColour;
        icon->Canvas()->Brush.Style = bsSolid;
        icon->Canvas()->FrameRect(Rect(0, 0, icon->Width(), icon->Height()));
    }
    FormCreate(this);
}

TfrmWelcome::~TfrmWelcome() { delete background; }

void TfrmWelcome::FormCreate(TObject*) { Brush.Style = bsClear; }

void TfrmWelcome::SetNoGameChosen(bool value) {
    NoGameChosen = value;
    if (auto* main = dynamic_cast<TfrmMain*>(Owner())) main->NoGameChosen = value;
}

void TfrmWelcome::Prepare() {
    Caption = AnsiString("Quarno Games ") + GameCaption + " [" + "6.0.0.7" + "]";
    lblWWW->Caption = HomePageLink;
    lblWWW->AdjustBounds();
    notice = WelcomeNotice;
    std::error_code ec;
    btnContinue->Visible = std::filesystem::is_regular_file(GetAutosaveFileName(), ec);
    NewChosen = false;
    LoadChosen = false;
    FileName.clear();
    SetNoGameChosen(true);
    Invalidate();
}

void TfrmWelcome::Choose() {
    Play(SndConfirm);
    ModalResult = mrOk;
}

void TfrmWelcome::btnNewClick(TObject*) {
    NewChosen = true;
    SetNoGameChosen(false);
    Choose();
}

void TfrmWelcome::btnLoadClick(TObject*) {
    odWelcome->InitialDir = AppFolder + "Save";
    odWelcome->DefaultExt = "sav";
    odWelcome->Filter = "Kestrane files (*.sav)|*.sav";
    odWelcome->FilterIndex = 1;
    odWelcome->Options = ofPathMustExist | ofFileMustExist;
    if (!odWelcome->Execute()) return;
    SetNoGameChosen(false);
    LoadChosen = true;
    FileName = odWelcome->FileName;
    Choose();
}

void TfrmWelcome::btnContinueClick(TObject*) {
    SetNoGameChosen(false);
    LoadChosen = true;
    FileName = GetAutosaveFileName();
    Choose();
}

void TfrmWelcome::btnExitClick(TObject*) {
    SetNoGameChosen(false);
    ExitChosen = true;
    if (auto* main = dynamic_cast<TfrmMain*>(Owner())) main->ExitChosen = true;
    Choose();
}

void TfrmWelcome::lblWWWClick(TObject*) { ShellOpen(lblWWW->Caption); }

void TfrmWelcome::FormKeyPress(TObject*, char& Key) {
    if (Key == 27 && btnExit->Visible) {
        Key = 0;
        btnExitClick(this);
    }
}

void TfrmWelcome::FormPaint(TObject*) {
    TBitmap picture;
    picture.SetSize(Width, Height);
    picture.SetPixelFormat(pf32bit);
    TCanvas* canvas = picture.Canvas();
    canvas->Draw(0, 0, background);
    canvas->Brush.Style = bsClear;
    canvas->Font.Name = "Arial";
    canvas->Font.SetSize(9);
    canvas->Font.Style = 0;
    canvas->Font.Color = clWhite;
    canvas->TextOut(6, 5, Caption);
    canvas->Font.SetSize(10);
    canvas->Font.Color = clBlack;
    DrawTextInRect(canvas, notice, 160, 24, 240, 0);
    PaintButtonGlyph(canvas, btnNew);
    PaintButtonGlyph(canvas, btnLoad);
    PaintButtonGlyph(canvas, btnContinue);
    PaintButtonGlyph(canvas, btnExit);
    Canvas()->Draw(0, 0, &picture);
}

void TfrmWelcome::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    WindowDragMouseDown(this, Button == mbLeft, X, Y);
}

void TfrmWelcome::FormMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    WindowDragMouseMove(this, (Shift & ssLeft) != 0, X, Y);
}

void TfrmWelcome::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) { WindowDragMouseUp(); }
