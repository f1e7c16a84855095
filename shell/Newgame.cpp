/*
 * Lets the player set up a new game: the hero's name, portrait and profession, the difficulty and
 * the mode, starting from the choices stored last time. LoadPreviousChoices has to run before the
 * dialog is shown, because it builds the portrait list and the defaults the handlers work on. A
 * click changes Hero or one of the Chosen fields and calls UpdateButtons, which invalidates the
 * window so that PaintOver draws the tabs from those values. Start and Exit both close with mrOk;
 * NoGameChosen is what tells them apart.
 */
#include "shell/Newgame.h"

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "panels/Sheets.h"

#include "foundation/Msgbox.h"
#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "rules/Utilities.h"
#include "shell/Main.h"
#include "shell/Userdata.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Setup.h"
#include "world/Sounds.h"
#include "world/State.h"

TfrmStartNew* frmStartNew = nullptr;

namespace {

const TColor ChosenColour = 12908287;
const int ChosenAlpha = 229;

// Silent when there is no sound manager. The number is cut to a byte, so it has to lie within 0 to
// 255.
void Play(int32_t number) {
    if (SoundManager) SoundManager->Play(static_cast<uint8_t>(number), 0);
}

// Borderless because PaintOver draws the box around the edit field.
const TControlLook NameBox =
    TControlLook().SetFont("Arial", -13).SetFontColour(clBlack).SetColour(WindowColour).SetBorderless();
// The choices of profession, difficulty and mode: a painted tab behind a label that takes the click.
const TControlLook Choice = TControlLook().SetAutoSize(false).SetTransparent(true);

using S = TfrmStartNew;
const char MoreHint[] = "点击后查看详细信息…";
// member, name, left, top, width, height, glyph, hint, handler, caption, look
const TControlRow<S> StartNewControls[] = {
    {&S::edName, "edName", 22, 56, 133, 17, {}, nullptr, &S::edNameChange, nullptr, &NameBox},
    {&S::lblProf1, "lblProf1", 176, 52, 126, 24, {}, nullptr, &S::ProfClick, nullptr, &Choice},
    {&S::lblProf2, "lblProf2", 176, 80, 126, 24, {}, nullptr, &S::ProfClick, nullptr, &Choice},
    {&S::lblProf3, "lblProf3", 176, 108, 126, 24, {}, nullptr, &S::ProfClick, nullptr, &Choice},
    {&S::lblProf4, "lblProf4", 176, 136, 126, 24, {}, nullptr, &S::ProfClick, nullptr, &Choice},
    {&S::lblProf5, "lblProf5", 176, 164, 126, 24, {}, nullptr, &S::ProfClick, nullptr, &Choice},
    {&S::lblProf6, "lblProf6", 176, 192, 126, 24, {}, nullptr, &S::ProfClick, nullptr, &Choice},
    {&S::lblDiff1, "lblDiff1", 176, 252, 126, 24, {}, nullptr, &S::DiffClick, nullptr, &Choice},
    {&S::lblDiff2, "lblDiff2", 176, 280, 126, 24, {}, nullptr, &S::DiffClick, nullptr, &Choice},
    {&S::lblDiff3, "lblDiff3", 176, 308, 126, 24, {}, nullptr, &S::DiffClick, nullptr, &Choice},
    {&S::lblDiff4, "lblDiff4", 176, 336, 126, 24, {}, nullptr, &S::DiffClick, nullptr, &Choice},
    {&S::lblMode1, "lblMode1", 176, 396, 126, 24, {}, nullptr, &S::ModeClick, nullptr, &Choice},
    {&S::lblMode2, "lblMode2", 176, 424, 126, 24, {}, nullptr, &S::ModeClick, nullptr, &Choice},
    {&S::btnProfessionMore, "btnProfessionMore", 284, 32, 18, 18, Sheet4(4), MoreHint, &S::btnProfessionMoreClick},
    {&S::btnDifficultyMore, "btnDifficultyMore", 284, 232, 18, 18, Sheet4(4), MoreHint, &S::btnDifficultyMoreClick},
    {&S::btnModeMore, "btnModeMore", 284, 376, 18, 18, Sheet4(4), MoreHint, &S::btnModeMoreClick},
    {&S::btnLeftPage, "btnLeftPage", 17, 228, 26, 26, Picture("glyph_leftpage", 2), nullptr, &S::btnLeftPageClick},
    {&S::btnLeft, "btnLeft", 41, 228, 26, 26, Picture("glyph_left", 2), nullptr, &S::btnLeftClick},
    {&S::btnRight, "btnRight", 69, 228, 26, 26, Picture("glyph_right", 2), nullptr, &S::btnRightClick},
    {&S::btnRightPage, "btnRightPage", 93, 228, 26, 26, Picture("glyph_rightpage", 2), nullptr, &S::btnRightPageClick},
    {&S::btnEditPersonInfos, "btnEditPersonInfos", 40, 255, 55, 26, Sheet2(3), "编辑人物数据",
     &S::btnEditPersonInfosClick},
    {&S::btnStart, "btnStart", 64, 482, 100, 26, Sheet1(3), "开始新游戏", &S::btnStartClick},
    {&S::btnExit, "btnExit", 164, 482, 100, 26, Sheet1(2), "取消", &S::btnExitClick},
};

} // namespace

// Fills rows with the template indexes of the crew members and sets index to a position in rows,
// not to a template index. With crew at templates 0, 2 and 5, a wantedRow of 5 gives index 2. A
// negative wantedRow keeps the index passed in, unless that is -1, which picks the first male. A
// wanted row that is no crew template leaves index as it was. The caller's array needs room for
// MaxPersonTemplates entries.
int32_t BuildPortraitRows(int32_t wantedRow, uint32_t* rows, int32_t& index) {
    int32_t count = 0;
    for (int32_t i = 0; i < PersonTemplateCount && i < MaxPersonTemplates; ++i) {
        const GPersonTemplate& t = PersonTemplates[i];
        if (t.PersonType != PersonCrew) continue;
        if (wantedRow >= 0 && i == wantedRow) index = count;
        if (wantedRow < 0 && index == -1 && t.Male) index = count;
        rows[count++] = static_cast<uint32_t>(i);
    }
    // Turns a -1 that found no match into the first portrait.
    if (index < 0) index = 0;
    if (index > count - 1) index = count - 1;
    // Needed for an empty list: count - 1 is -1 there, and the line above has just set index to
    // it.
    if (index < 0) index = 0;
    return count;
}

// Cuts spaces and control characters from both ends. The cast to unsigned matters for names in
// multibyte text: where char is signed, their bytes from 128 up would be negative, compare below
// the space and be cut off. "  Al " gives start 2 and end 4, so "Al"; a name of blanks only gives
// an empty string.
AnsiString TrimHeroName(const AnsiString& name) {
    size_t start = 0, end = name.size();
    while (start < end && static_cast<unsigned char>(name[start]) <= ' ') ++start;
    while (end > start && static_cast<unsigned char>(name[end - 1]) <= ' ') --end;
    return name.substr(start, end - start);
}

// The dialog owns Hero and deletes it in the destructor, so whoever starts the game has to take
// what it needs from it before the dialog goes.
TfrmStartNew::TfrmStartNew(TComponent* AOwner) : TSkinnedForm(AOwner, true), Hero(new GPerson), SelLabel(new TBitmap) {
    Name = "frmStartNew";
    BorderStyle = bsNone;
    SetBounds(Left, Top, 323, 513);
    Position = poScreenCenter;
    // Lets the form see Escape before the name field that has the focus.
    KeyPreview = true;
    ShowHint = true;
    Color = WindowColour;
    Font->Name = "Arial";
    Font->SetHeight(-13);

    // Creates the controls and stores them in the members the table names, so it has to come
    // before the label arrays below are filled.
    MakeControls(this, StartNewControls);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    LoadImage(SelLabel, "sellabel_a");
    MakeBackground();
    SkinControls(this, StartNewControls);
    Cursor = crMain;

    TLabel* diffs[] = {lblDiff1, lblDiff2, lblDiff3, lblDiff4};
    TLabel* profs[] = {lblProf1, lblProf2, lblProf3, lblProf4, lblProf5, lblProf6};
    TLabel* modes[] = {lblMode1, lblMode2};
    for (int i = 0; i < 4; ++i) {
        DiffLabels[i] = diffs[i];
        // The tag is the value a click stores and PaintOver compares with, counted from 1 so that
        // 0 can mean that nothing was stored.
        diffs[i]->Tag = i + 1;
        // The caption stays empty because PaintOver draws the text itself, and the label would
        // otherwise draw its own as well.
        diffs[i]->Caption.clear();
    }
    for (int i = 0; i < 6; ++i) {
        ProfLabels[i] = profs[i];
        profs[i]->Tag = i + 1;
        profs[i]->Caption.clear();
    }
    for (int i = 0; i < 2; ++i) {
        ModeLabels[i] = modes[i];
        modes[i]->Tag = i + 1;
        modes[i]->Caption.clear();
    }
    Hero->Hero = 1;
    FormCreate(this);
}

TfrmStartNew::~TfrmStartNew() {
    delete Hero;
    delete SelLabel;
}

// Runs from the constructor and again if OnCreate is raised; setting the style twice changes
// nothing.
void TfrmStartNew::FormCreate(TObject*) { Brush.Style = bsClear; }

// Mirrors the flag to the main window when that is the owner; with another owner the cast gives
// null and only the dialog's own flag is set.
void TfrmStartNew::SetNoGameChosen(bool value) {
    NoGameChosen = value;
    if (auto* main = dynamic_cast<TfrmMain*>(Owner())) main->NoGameChosen = value;
}

void TfrmStartNew::BuildPortraitList(int32_t wantedRow) {
    PortraitCount = BuildPortraitRows(wantedRow, PortraitRows, PortraitIndex);
}

void TfrmStartNew::ApplyPortrait() {
    // Without a crew-member template there is no portrait to apply; Start stays disabled.
    if (PortraitCount < 1) return;
    // Object ids count from 1 and template rows from 0, so row 4 becomes id 5; SetupPerson then
    // sets up the hero from the templates.
    Hero->ObjectId = PortraitRows[PortraitIndex] + 1;
    SetupPerson(Hero, PersonTemplates);
}

// With an empty list PortraitIndex is 0 and PortraitCount - 1 is -1, so both directions and Start
// are disabled.
void TfrmStartNew::UpdateButtons() {
    btnLeft->Enabled = btnLeftPage->Enabled = PortraitIndex > 0;
    btnRight->Enabled = btnRightPage->Enabled = PortraitIndex < PortraitCount - 1;
    btnStart->Enabled = PortraitCount > 0;
    Invalidate();
}

void TfrmStartNew::LoadPreviousChoices() {
    // The flag starts as true and only btnStartClick clears it, so leaving the dialog in another
    // way reports that no game was chosen.
    SetNoGameChosen(true);
    Caption = "重新开始游戏";
    // Has to be -1 before the list is built: that value makes BuildPortraitRows look for a default
    // portrait.
    PortraitIndex = -1;
    // The stored id is the template row plus one. A stored 3 asks for row 2, while 0 becomes -1
    // and so picks the first male.
    BuildPortraitList(ReadRegInteger("PrevPersonID") - 1);
    ChosenDifficulty = ReadRegInteger("PrevDifficulty");
    if (ChosenDifficulty == 0) ChosenDifficulty = 2;
    Hero->Name = ReadRegString("PrevNickName");
    if (Hero->Name.empty()) Hero->Name = DefaultHeroName;
    edName->MaxLength = NameMaxBytes;
    edName->SetText(Hero->Name);
    // Only the low byte is kept, so a stored 256 becomes 0 and falls back to the locksmith below.
    Hero->Profession = static_cast<uint8_t>(ReadRegInteger("PrevProfession") & 0xFF);
    if (Hero->Profession == 0) Hero->Profession = ProfessionLocksmith;
    ApplyPortrait();
    ChosenMode = ReadRegInteger("PrevMode");
    if (ChosenMode == 0) ChosenMode = 1;
    UpdateButtons();
}

// A step past either end stops there: from index 3 of 5 portraits, a step of 10 gives 4. The upper
// bound is checked first so that an empty list, where it gives -1, still ends at 0.
void TfrmStartNew::StepPortrait(int32_t step) {
    PortraitIndex += step;
    if (PortraitIndex > PortraitCount - 1) PortraitIndex = PortraitCount - 1;
    if (PortraitIndex < 0) PortraitIndex = 0;
    ApplyPortrait();
    UpdateButtons();
    Play(SndSelect);
}

// The sender has to be one of the tab labels, since it is cast without a check and its Tag becomes
// the choice. The same holds for ProfClick and ModeClick.
void TfrmStartNew::DiffClick(TObject* Sender) {
    ChosenDifficulty = static_cast<TLabel*>(Sender)->Tag;
    UpdateButtons();
    Play(SndSelect);
}

void TfrmStartNew::ProfClick(TObject* Sender) {
    Hero->Profession = static_cast<uint8_t>(static_cast<TLabel*>(Sender)->Tag);
    UpdateButtons();
    Play(SndSelect);
}

void TfrmStartNew::ModeClick(TObject* Sender) {
    ChosenMode = static_cast<TLabel*>(Sender)->Tag;
    UpdateButtons();
    Play(SndSelect);
}

void TfrmStartNew::edNameChange(TObject*) { Hero->Name = edName->Text; }

// A listener on OnShowInfoSheet takes the place of the modal sheet and gets 1 for professions, 2
// for difficulties and 3 for modes.
void TfrmStartNew::btnProfessionMoreClick(TObject*) {
    if (OnShowInfoSheet) return OnShowInfoSheet(1);
    ModalDialog<TfrmDebts> sheet(&frmDebts, this);
    sheet->ShowProfessionInfo();
}

void TfrmStartNew::btnDifficultyMoreClick(TObject*) {
    if (OnShowInfoSheet) return OnShowInfoSheet(2);
    ModalDialog<TfrmDebts> sheet(&frmDebts, this);
    sheet->ShowDifficultyInfo();
}

void TfrmStartNew::btnModeMoreClick(TObject*) {
    if (OnShowInfoSheet) return OnShowInfoSheet(3);
    ModalDialog<TfrmDebts> sheet(&frmDebts, this);
    sheet->ShowModeInfo();
}

void TfrmStartNew::btnEditPersonInfosClick(TObject*) {
    Play(SndOpenPage);
    if (OnEditPersons) {
        // The editor gets the position in the portrait list, not the template row.
        OnEditPersons(0, PortraitIndex);
    } else {
        ModalDialog<TfrmUserData> editor(this);
        editor->EditPersons(0, PortraitIndex);
    }
    // The editor may have changed the templates, so the old rows can no longer be relied on.
    // Passing -1 keeps the position rather than the person: index 4 stays 4 while the list is long
    // enough, and becomes 2 when only 3 portraits are left.
    BuildPortraitList(-1);
    ApplyPortrait();
    UpdateButtons();
    // A quit asked for while the editor was open closes this dialog too, with NoGameChosen still
    // true.
    if (QuitRequested) btnExitClick(this);
}

// Nothing is stored until the name has passed the check: an empty name shows the message and
// leaves the dialog open with the earlier stored choices intact.
void TfrmStartNew::btnStartClick(TObject*) {
    if (PortraitCount < 1) return;
    Hero->Name = TrimHeroName(edName->Text);
    if (Hero->Name.empty()) {
        ShowMsgBox("必须输入角色姓名。", GameCaption, MB_ICONINFORMATION);
        return;
    }
    WriteRegString("PrevNickName", Hero->Name);
    // Stored plus one, to match the subtraction in LoadPreviousChoices and to keep 0 free for no
    // stored portrait.
    WriteRegInteger("PrevPersonID", static_cast<int32_t>(PortraitRows[PortraitIndex]) + 1);
    WriteRegInteger("PrevProfession", Hero->Profession);
    WriteRegInteger("PrevDifficulty", ChosenDifficulty);
    WriteRegInteger("PrevMode", ChosenMode);
    SetNoGameChosen(false);
    Play(SndConfirm);
    ModalResult = mrOk;
}

// Leaves NoGameChosen as it is and stores no choices.
void TfrmStartNew::btnExitClick(TObject*) {
    Play(SndConfirm);
    ModalResult = mrOk;
}

void TfrmStartNew::FormKeyPress(TObject*, char& Key) {
    if (Key == VK_ESCAPE) {
        // Clears the key so that the focused control does not handle it as well.
        Key = 0;
        btnExitClick(this);
    }
}

// Draws all that changes with the choices, reading Hero and the Chosen fields afresh each time, so
// a handler has only to set a value and invalidate.
void TfrmStartNew::PaintOver(TBitmap& picture) {
    TCanvas* canvas = picture.Canvas();
    if (PortraitCount > 0) {
        TBitmap large;
        int32_t frame = 0;
        DrawPicture(Hero, false, &large, frame);
        // The frames lie side by side, 100 pixels wide, so frame 2 is copied from x 200 to 300.
        // Without a portrait the square stays empty and only its frame is drawn.
        canvas->CopyRect(Rect(18, 125, 118, 225), large.Canvas(), Rect(100 * frame, 0, 100 * frame + 100, 100));
    }
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = FrameColour;
    canvas->FrameRect(Rect(17, 124, 119, 226));

    canvas->Pen.Color = FrameColour;
    canvas->Pen.Style = psSolid;
    canvas->Brush.Color = WindowColour;
    canvas->Brush.Style = bsSolid;
    // The box around the borderless edit, which lies inside it at 22, 56.
    canvas->Rectangle(18, 52, 156, 76);

    canvas->Font.SetSize(10);
    // The highlight is given as height, then width: 22 by 124 fills a tab of 24 by 126 within its
    // one pixel border. The brush is cleared before the text so that the letters leave the
    // highlight visible behind them.
    auto paintLabel = [&](TLabel* label, bool chosen, const AnsiString& text) {
        canvas->Pen.Color = FrameColour;
        canvas->Brush.Color = WindowColour;
        canvas->Brush.Style = bsSolid;
        canvas->Rectangle(label->BoundsRect());
        if (chosen)
            AlphaBlendBitmap(&picture, label->Left + 1, label->Top + 1, ChosenAlpha, SelLabel, 22, 124, 0, 0,
                             ChosenColour, nullptr);
        canvas->Font.Color = chosen ? clMaroon : clBlack;
        canvas->Brush.Style = bsClear;
        int x = (label->Width - canvas->TextWidth(text)) / 2, y = (label->Height - canvas->TextHeight(text)) / 2;
        canvas->TextOut(label->Left + x, label->Top + y, text);
    };
    // The loop counts from 0 and the choices from 1, the same offset as in the tags.
    for (int i = 0; i < 4; ++i) paintLabel(DiffLabels[i], ChosenDifficulty == i + 1, GetDifficultyName(i + 1));
    for (int i = 0; i < 6; ++i) paintLabel(ProfLabels[i], Hero->Profession == i + 1, GetProfessionName(i + 1));
    paintLabel(ModeLabels[0], ChosenMode == 1, "简略");
    paintLabel(ModeLabels[1], ChosenMode == 2, "高级");

    canvas->Font.SetSize(9);
    canvas->Font.Color = clBlack;
    canvas->Brush.Style = bsClear;
    canvas->TextOut(20, 34, "主角姓名:");
    canvas->TextOut(20, 107, "相貌: " + IntToStr(PortraitIndex + 1) + " (总共" + IntToStr(PortraitCount) + ")");
    canvas->TextOut(lblProf1->Left + 2, lblProf1->Top - 18, "职业:");
    canvas->TextOut(lblDiff1->Left + 2, lblDiff1->Top - 18, "游戏难度:");
    canvas->TextOut(lblMode1->Left + 2, lblMode1->Top - 18, "模式:");

    TSpeedButton* glyphs[] = {btnLeftPage,       btnLeft,     btnRight, btnRightPage, btnProfessionMore,
                              btnDifficultyMore, btnModeMore, btnExit,  btnStart,     btnEditPersonInfos};
    for (TSpeedButton* b : glyphs) PaintButtonGlyph(canvas, b);
}
