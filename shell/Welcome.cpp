/*
 * Builds the start dialog from a table of controls and turns each button into a recorded choice.
 * The constructor makes and skins the window once; Prepare sets up a showing, clearing the new and
 * load choices and filling in the notice that PaintOver draws. A button handler sets its flags and
 * any file name first and calls Choose last, so the choice is complete when the modal result ends
 * the dialog. NoGameChosen is true from Prepare until a button's choice is made.
 */
#include "shell/Welcome.h"

#include <filesystem>

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Links.h"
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

const TControlLook Icon = TControlLook().SetAutoSize(true);
const TControlLook Link = TControlLook()
                              .SetFont("Arial", -13)
                              .SetFontStyle(fsUnderline)
                              .SetFontColour(clBlue)
                              .SetCursor(crHandPoint)
                              .SetTransparent(true);

using W = TfrmWelcome;
// member, name, left, top, width, height, glyph, hint, handler, caption, look
const TControlRow<W> WelcomeControls[] = {
    {&W::imgIcon, "imgIcon", 6, 26, 150, 150, {}, nullptr, nullptr, nullptr, &Icon},
    {&W::btnNew, "btnNew", 228, 61, 100, 26, Sheet1(27), "开始新的游戏", &W::btnNewClick},
    {&W::btnLoad, "btnLoad", 228, 89, 100, 26, Sheet1(28), "载入存档", &W::btnLoadClick},
    {&W::btnContinue, "btnContinue", 228, 117, 100, 26, Sheet1(21), "继续最近的游戏进度", &W::btnContinueClick},
    {&W::btnExit, "btnExit", 302, 209, 100, 26, Sheet1(4), "单击关闭当前窗口", &W::btnExitClick},
    {&W::lblWWW, "lblWWW", 8, 180, 140, 16, {}, nullptr, &W::lblWWWClick, nullptr, &Link},
};

// Without a sound manager the click stays silent and the choice still goes through.
void Play(int32_t number) {
    if (SoundManager) SoundManager->Play(static_cast<uint8_t>(number), 0);
}

} // namespace

TfrmWelcome::TfrmWelcome(TComponent* AOwner) : TSkinnedForm(AOwner, true) {
    Name = "frmWelcome";
    BorderStyle = bsNone;
    SetBounds(Left, Top, 405, 239);
    Color = WindowColour;
    Position = poScreenCenter;
    KeyPreview = true;
    ShowHint = true;

    // This fills the member pointers named in the table, so it must come before any use of imgIcon
    // or the buttons below.
    MakeControls(this, WelcomeControls);
    odWelcome = new TOpenDialog(this);
    odWelcome->Name = "odWelcome";

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeBackground();
    SkinControls(this, WelcomeControls);
    Cursor = crMain;
    TBitmap* icon = imgIcon->Picture->Bitmap();
    LoadImage(icon, "kestranesq");
    // With an empty bitmap the icon keeps the table's 150 by 150 and gets no frame.
    if (!icon->Empty()) {
        imgIcon->SetBounds(imgIcon->Left, imgIcon->Top, icon->Width(), icon->Height());
        icon->Canvas()->Brush.Color = FrameColour;
        icon->Canvas()->Brush.Style = bsSolid;
        // The frame is drawn into the bitmap itself, along its edge, so it moves with the icon.
        icon->Canvas()->FrameRect(Rect(0, 0, icon->Width(), icon->Height()));
    }
    FormCreate(this);
}

void TfrmWelcome::FormCreate(TObject*) { Brush.Style = bsClear; }

// The cast gives null when the owner is no TfrmMain, and then only the dialog's own flag changes.
void TfrmWelcome::SetNoGameChosen(bool value) {
    NoGameChosen = value;
    if (auto* main = dynamic_cast<TfrmMain*>(Owner())) main->NoGameChosen = value;
}

void TfrmWelcome::Prepare() {
    Caption = AnsiString("Quarno Games ") + GameCaption + " [" + "6.0.0.7" + "]";
    lblWWW->Caption = HomePageLink;
    // The label is measured again after its caption is set, so that the clickable area fits the
    // link.
    lblWWW->AdjustBounds();
    notice = WelcomeNotice;
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined counts as no autosave and
    // hides the button.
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
    odWelcome->InitialDir = GetSaveFolder();
    odWelcome->DefaultExt = GameFileExt;
    odWelcome->Filter = WelcomeSaveFilter;
    odWelcome->FilterIndex = 1;
    odWelcome->Options = ofPathMustExist | ofFileMustExist;
    // A cancelled file box changes no flag and leaves the start screen open.
    if (!odWelcome->Execute()) return;
    SetNoGameChosen(false);
    LoadChosen = true;
    FileName = odWelcome->FileName;
    Choose();
}

// Takes the same route as a load, with the autosave's name in place of a picked one.
void TfrmWelcome::btnContinueClick(TObject*) {
    SetNoGameChosen(false);
    LoadChosen = true;
    FileName = GetAutosaveFileName();
    Choose();
}

// NoGameChosen is cleared here too, so ExitChosen is what tells this end from a chosen game.
void TfrmWelcome::btnExitClick(TObject*) {
    SetNoGameChosen(false);
    ExitChosen = true;
    if (auto* main = dynamic_cast<TfrmMain*>(Owner())) main->ExitChosen = true;
    Choose();
}

void TfrmWelcome::lblWWWClick(TObject*) { OpenForPlayer(lblWWW->Caption, TOpened::Link); }

void TfrmWelcome::FormKeyPress(TObject*, char& Key) {
    // Escape does what the exit button does, and only while that button is visible; the key is
    // zeroed so that no control handles it afterwards.
    if (Key == VK_ESCAPE && btnExit->Visible) {
        Key = 0;
        btnExitClick(this);
    }
}

void TfrmWelcome::PaintOver(TBitmap& picture) {
    TCanvas* canvas = picture.Canvas();
    canvas->Font.SetSize(10);
    canvas->Font.Color = clBlack;
    DrawTextInRect(canvas, notice, 160, 24, 240, 0);
    PaintButtonGlyph(canvas, btnNew);
    PaintButtonGlyph(canvas, btnLoad);
    PaintButtonGlyph(canvas, btnContinue);
    PaintButtonGlyph(canvas, btnExit);
}
