/*
 * Turns the outcome of EndGame into a modal dialog. ShowGameOver is the way in: it asks for the
 * ending first and builds the form only if the game has ended, then plays the ending's sound,
 * fills in the text and picture and waits for the player. The form reaches the high scores only
 * through the GameOverShowHighScores callback, so it needs no knowledge of the window that shows
 * them.
 */
#include "shell/Gameover.h"

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "world/Game.h"
#include "world/Sounds.h"

TfrmGameOver* frmGameOver = nullptr;
std::function<void()> GameOverShowHighScores;

namespace {

const int GameOverWidth = 447;
const int GameOverHeight = 265;

// The control table below holds the addresses of these looks, so they live at file scope rather
// than inside the constructor.
const TControlLook Stretched = TControlLook().SetStretch(true);
const TControlLook Prompt =
    TControlLook().SetFont("Arial", -13).SetAutoSize(false).SetTransparent(true).SetWordWrap(true);
// No sheet row carries this button's word, so it shows its caption on a raised face.
const TControlLook CaptionButton =
    TControlLook().SetFont("Arial", -13).SetFontStyle(fsBold).SetFontColour(clNavy).SetFlat(false);

using G = TfrmGameOver;
// member, name, left, top, width, height, glyph, hint, handler, caption, look
const TControlRow<G> GameOverControls[] = {
    {&G::imgBg, "imgBg", 0, 0, GameOverWidth, GameOverHeight, {}, nullptr, nullptr, nullptr, &Stretched},
    {&G::lblPrompt, "lblPrompt", 8, 12, 277, 193, {}, nullptr, nullptr, nullptr, &Prompt},
    {&G::imgIcon, "imgIcon", 288, 6, 153, 253},
    {&G::btnHighScores,
     "btnHighScores",
     91,
     210,
     100,
     26,
     {},
     "查看Kestrane高手生涯排行榜",
     &G::btnHighScoresClick,
     "高手排行榜",
     &CaptionButton},
    {&G::btnExit, "btnExit", 91, 236, 100, 26, Sheet1(4), "退出游戏", &G::btnExitClick},
};

// Does nothing without a SoundManager. The number is narrowed to a byte, so it has to lie within 0
// to 255.
void PlaySound(int32_t number) {
    if (SoundManager) SoundManager->Play(static_cast<uint8_t>(number), 0);
}

} // namespace

TfrmGameOver::TfrmGameOver(TComponent* AOwner) : TForm(AOwner) {
    frmGameOver = this;
    Name = "frmGameOver";
    // Its face shows no title; the desktop lists the window under the game's name.
    Caption = GameCaption;
    BorderStyle = bsNone;
    SetClientSize(GameOverWidth, GameOverHeight);
    Color = WindowColour;
    KeyPreview = true;
    ShowHint = true;

    MakeControls(this, GameOverControls);

    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeFormBackground(imgBg->Picture->Bitmap(), "background", Width, false, Height);
    SkinControls(this, GameOverControls);
    Cursor = crMain;
    CenterOnMainForm(this);
}

// Clears the global only if it still points here, so destroying an older dialog does not wipe the
// pointer to a newer one.
TfrmGameOver::~TfrmGameOver() {
    if (frmGameOver == this) frmGameOver = nullptr;
}

// The picture is loaded into imgIcon's own bitmap and the frame is drawn onto its outermost
// pixels. An empty bitmap has no edge to frame, so that step is skipped, while the summary text is
// set either way.
void TfrmGameOver::ShowSummary(const AnsiString& text, int32_t picture) {
    lblPrompt->Caption = MakeGameOverSummary(text);
    TBitmap* icon = imgIcon->Picture->Bitmap();
    LoadNumberedImage(icon, "end", picture);
    if (!icon->Empty()) {
        icon->Canvas()->Brush.Style = bsSolid;
        icon->Canvas()->Brush.Color = FrameColour;
        icon->Canvas()->FrameRect(Rect(0, 0, icon->Width(), icon->Height()));
    }
    Invalidate();
}

void TfrmGameOver::btnExitClick(TObject*) {
    PlaySound(SndConfirm);
    ModalResult = mrOk;
}

void TfrmGameOver::btnHighScoresClick(TObject*) {
    // Calling an empty std::function throws, so the button does nothing until a callback is
    // installed.
    if (GameOverShowHighScores) GameOverShowHighScores();
}

void TfrmGameOver::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != VK_ESCAPE) return;
    Key = 0;
    btnExitClick(Sender);
}

void ShowGameOver(TComponent* owner, bool retired, int32_t destination) {
    GGameEnding ending = EndGame(retired, destination);
    if (!ending.Ended) return;
    ModalDialog<TfrmGameOver> form(owner);
    // Sound number 0 means that the ending has no sound.
    if (ending.Sound != 0) PlaySound(ending.Sound);
    // The control table creates the button visible, so each ending other than a retirement has to
    // hide it before the dialog is shown.
    if (!ending.Retired) form->btnHighScores->Hide();
    form->ShowSummary(ending.Text, ending.Picture);
    form->ShowModal();
}
