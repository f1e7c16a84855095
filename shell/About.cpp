/*
 * Shows the game's name, build and contact links in a borderless, skinned window. The constructor
 * creates the controls from one table, which also ties clicks to their handlers, and then paints
 * the background and icon. The product, build and link texts come from FillInfo, which the
 * constructor does not call, so it has to run before the window has anything to say. Link clicks
 * go through the replaceable OnOpenLink, and Escape takes the same path as the OK button.
 */
#include "shell/About.h"

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Links.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "world/Game.h"
#include "world/Sounds.h"

const char HomePageLink[] = "https://kestrane.example.org/";
const char SupportAddress[] = "support@kestrane.example.org";

namespace {

// Sizes both the window and the background image in the table, so the two change together.
const int AboutWidth = 470;
const int AboutHeight = 288;

const TControlLook Icon = TControlLook().SetAutoSize(true);
const TControlLook Title = TControlLook().SetFont("Arial", -21).SetFontStyle(fsBold).SetTransparent(true);
const TControlLook Text = TControlLook().SetFont("Arial", -13).SetTransparent(true);
// A caption whose right edge stays where the form description put it.
const TControlLook RightCaption = TControlLook(Text).SetRightEdgeAsMade();
// Built on Text, so a change to that font carries over to the links.
const TControlLook Link = TControlLook(Text).SetFontStyle(fsUnderline).SetFontColour(clNavy).SetCursor(crHandPoint);

using A = TfrmAbout;
// member, name, left, top, width, height, glyph, hint, handler, caption, look
const TControlRow<A> AboutControls[] = {
    {&A::imgBg, "imgBg", 0, 0, AboutWidth, AboutHeight},
    {&A::imgIcon, "imgIcon", 6, 6, 150, 150, {}, nullptr, nullptr, nullptr, &Icon},
    {&A::lblProductName, "lblProductName", 168, 16, 0, 16, {}, nullptr, nullptr, nullptr, &Title},
    {&A::lblBuild, "lblBuild", 168, 48, 0, 16, {}, nullptr, nullptr, nullptr, &Text},
    {&A::lblBuildType, "lblBuildType", 168, 68, 0, 16, {}, nullptr, nullptr, nullptr, &Text},
    {&A::lblWWWCapt, "lblWWWCapt", 89, 168, 0, 16, {}, nullptr, nullptr, "官方主页：", &RightCaption},
    {&A::lblWWW, "lblWWW", 164, 168, 0, 16, {}, nullptr, &A::lblWWWClick, nullptr, &Link},
    {&A::lblSupportCapt, "lblSupportCapt", 112, 188, 0, 16, {}, nullptr, nullptr, "汉化者：", &RightCaption},
    {&A::lblSupport, "lblSupport", 164, 188, 0, 16, {}, nullptr, &A::lblSupportClick, nullptr, &Link},
    {&A::btnOk, "btnOk", 366, 258, 100, 26, Sheet1(4), "单击关闭当前窗口", &A::btnOkClick},
};

} // namespace

TfrmAbout::TfrmAbout(TComponent* AOwner) : TForm(AOwner) {
    Name = "frmAbout";
    // Its face shows no title; the desktop lists the window under the game's name.
    Caption = GameCaption;
    BorderStyle = bsNone;
    SetClientSize(AboutWidth, AboutHeight);
    Color = WindowColour;
    // Lets the form see keys before the focused control does, which Escape needs to work wherever
    // the focus is.
    KeyPreview = true;
    ShowHint = true;
    // Only a default: whoever creates the form can put in another opener, or clear it, since the
    // click handlers test it first.
    OnOpenLink = [](const AnsiString& target) { OpenForPlayer(target, TOpened::Link); };

    // Creates the controls behind the member pointers, so it has to come before any use of imgBg
    // or imgIcon.
    MakeControls(this, AboutControls);

    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeFormBackground(imgBg->Picture->Bitmap(), "background", Width, false, Height);
    SkinControls(this, AboutControls);
    Cursor = crMain;
    CenterOnMainForm(this);

    TBitmap* icon = imgIcon->Picture->Bitmap();
    LoadImage(icon, "kestranesq");
    // Without a loaded picture there is nothing to frame, and the icon keeps the bounds it already
    // has.
    if (!icon->Empty()) {
        icon->Canvas()->Brush.Style = bsSolid;
        icon->Canvas()->Brush.Color = FrameColour;
        // The frame is drawn into the bitmap's own outermost pixels, so it takes no extra room and
        // the control can be given the bitmap's exact size.
        icon->Canvas()->FrameRect(Rect(0, 0, icon->Width(), icon->Height()));
        imgIcon->SetBounds(imgIcon->Left, imgIcon->Top, icon->Width(), icon->Height());
    }
}

void TfrmAbout::FillInfo() {
    lblProductName->Caption = GameCaption;
    lblBuild->Caption = AnsiString("游戏版本") + "6.0.0.7";
    lblWWW->Caption = HomePageLink;
    // The hint repeats the full target, so the player can read where the link leads before
    // clicking.
    lblWWW->Hint = HomePageLink;
    lblSupport->Caption = SupportAddress;
    lblSupport->Hint = SupportAddress;
    lblBuildType->Caption = "α汉化测试版";
    Invalidate();
}

void TfrmAbout::btnOkClick(TObject*) {
    if (SoundManager) SoundManager->Play(SndConfirm, 0);
    // Setting the result is what closes a form shown modally; the sound is skipped when there is
    // no sound manager.
    ModalResult = mrOk;
}

void TfrmAbout::lblWWWClick(TObject*) {
    if (OnOpenLink) OnOpenLink(HomePageLink);
}

void TfrmAbout::lblSupportClick(TObject*) {
    // The prefix turns the bare address into a link that the system hands to the mail program.
    if (OnOpenLink) OnOpenLink(AnsiString("mailto:") + SupportAddress);
}

void TfrmAbout::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != VK_ESCAPE) return;
    // Marks the key as handled, so the focused control does not receive it as well.
    Key = 0;
    btnOkClick(Sender);
}
