/*
 * Shows every page of the book in one form that is refilled for each opening. Open sets the page
 * kind and its objects, BuildPage turns world state into Page.Rows, LayoutLinks maps the visible
 * rows to the link labels, and PaintOver draws their text at the same positions. A link click goes
 * through the label's Tag to a row and through the row's Index to the world entry, acts on it,
 * then rebuilds the page. BuildPage must be followed by LayoutLinks, because replacing the rows
 * leaves the labels' tags and captions stale.
 */
#include "panels/Contacts.h"

#include <memory>

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "panels/Contact.h"
#include "panels/Pickobject.h"
#include "panels/ServicePages.h"
#include "panels/Sheets.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/HighScores.h"
#include "world/Hiring.h"
#include "world/Host.h"
#include "world/Persist.h"
#include "world/Setup.h"
#include "world/Sounds.h"
#include "world/State.h"

TfrmContacts* frmContacts = nullptr;

namespace {

// Page sounds are dropped silently while there is no SoundManager.
void Play(int32_t sound) {
    if (SoundManager) SoundManager->Play(sound, 0);
}

using B = TfrmContacts;
// member, name, left, top, width, height, glyph, hint, handler; the page's links and tabs follow as code, nine
// and four alike.
const TControlRow<B> ContactsControls[] = {
    {&B::btnOk, "btnOk", 536, 386, 100, 26, Sheet1(4), "单击关闭当前窗口", &B::btnOkClick},
    {&B::btnPageNext, "btnPageNext", 416, 386, 100, 26, Sheet1(26), "下一页", &B::btnPageNextClick},
    {&B::btnPagePrev, "btnPagePrev", 312, 386, 100, 26, Sheet1(25), "上一页", &B::btnPagePrevClick},
};

} // namespace

TfrmContacts::TfrmContacts(TComponent* AOwner) : TSkinnedForm(AOwner, true), tabMask(new TBitmap) {
    Name = "frmContacts";
    BorderStyle = bsNone;
    SetClientSize(640, 415);
    Color = WindowColour;
    KeyPreview = true;
    ShowHint = true;
    MakeControls(this, ContactsControls);
    // Nine links cover the largest page, as pages show 5 or 7 rows. These positions are
    // provisional: BuildPage moves the links to the row height of the page, and LayoutLinks
    // decides which are visible.
    for (int i = 0; i < 9; ++i) {
        auto* l = new TLabel(this);
        l->Name = "lblLink" + IntToStr(i + 1);
        l->SetBounds(548, 80 + 40 * i, 84, 16);
        l->Cursor = crHandPoint;
        l->Font->Name = "Arial";
        l->Font->SetHeight(-13);
        l->Font->Color = clBlue;
        l->Font->Style = fsUnderline;
        l->Transparent = true;
        l->AutoSize = false;
        l->Tag = 0;
        l->Visible = false;
        l->OnClick = [this](TObject* s) { LinkClick(s); };
        LinkLabels[i] = l;
    }
    const int diffLeft[] = {12, 139, 266, 393};
    for (int i = 0; i < 4; ++i) {
        auto* l = new TLabel(this);
        l->Name = "lblDiff" + IntToStr(i + 1);
        l->AutoSize = false;
        l->SetBounds(diffLeft[i], 387, 126, 24);
        l->Transparent = true;
        // The tag is the difficulty itself, 1 to 4, which DiffClick takes over unchanged as the
        // tab.
        l->Tag = i + 1;
        l->Visible = false;
        l->OnClick = [this](TObject* s) { DiffClick(s); };
        DiffLabels[i] = l;
    }
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    LoadImage(tabMask, "sellabel_a");
    CutBackground();
    SkinControls(this, ContactsControls);
    Cursor = crMain;
    Brush.Style = bsClear;
    btnPagePrev->Visible = false;
    btnPageNext->Visible = false;
    OnOfferContact = [this](GContact* c) { return OfferContact(this, c); };
    OnNoAnswer = [this](GContact* c) { ShowContactNoAnswer(this, c); };
}

TfrmContacts::~TfrmContacts() { delete tabMask; }

// Assigning a fresh page drops the rows, headers, intro and footer together, so nothing from the
// last page shows through on one that leaves a text unset.
void TfrmContacts::ClearRows() { Page = TContactsPage{}; }

// Also puts the difficulty tab back to 2, which is why Open saves the tab before calling this.
void TfrmContacts::ResetPage() {
    PageObject = nullptr;
    PagePlace = nullptr;
    PageKind = PageNone;
    PageIndex = 0;
    DifficultyTab = 2;
}

// The page and its rows only borrow these pointers, so they must be cleared before the object is
// deleted. A row that loses its icon keeps its text. Once PageObject is null, ServiceClick refuses
// every click.
void TfrmContacts::LetGoOf(const GGameObject* object) {
    if (object == nullptr) return;
    if (PageObject == object) PageObject = nullptr;
    if (PagePlace == object) PagePlace = nullptr;
    for (EntryDescr& row : Page.Rows)
        if (row.Icon == object) row.Icon = nullptr;
}

// Blocks in ShowModal until the player closes the page. The kind and objects are set after
// ResetPage, which would clear them, and before BuildPage, which reads them.
void TfrmContacts::Open(uint8_t kind, const AnsiString& caption, GGameObject* object, GGameObject* place) {
    Play(SndOpenPage);
    Caption = caption;
    const int32_t tab = DifficultyTab;
    ResetPage();
    PageKind = kind;
    PageObject = object;
    PagePlace = place;
    // Starts on the running game's difficulty when that has a table, otherwise on the tab shown
    // before. With Difficulty 0, a book left on tab 3 reopens on 3, but opening another kind of
    // page in between has put it back to 2.
    if (kind == PageHighScores) DifficultyTab = Difficulty >= 1 && Difficulty <= HighScoreTables ? Difficulty : tab;
    BuildPage();
    LayoutLinks();
    CenterOnMainForm(this);
    ShowModal();
    // The book outlives its pages: a closed page keeps no car, person or place it may outlive.
    PageObject = nullptr;
    PagePlace = nullptr;
}

void TfrmContacts::ShowDebts() { Open(PageDebts, "负债情况"); }
void TfrmContacts::ShowQuests() { Open(PageQuests, "任务列表"); }
void TfrmContacts::ShowContacts() { Open(PageContacts, "联络人一览"); }
void TfrmContacts::ShowHighScores() { Open(PageHighScores, "排行榜"); }

void TfrmContacts::ShowCarTuning(GGameObject* car, GGameObject* place) {
    Open(PageTuning, "改装 - " + (car != nullptr ? car->GetName() : AnsiString()), car, place);
}

void TfrmContacts::ShowCarDisguise(GGameObject* car, GGameObject* place) {
    Open(PageCarDisguiseKind, "易容 - " + (car != nullptr ? car->GetName() : AnsiString()), car, place);
}

void TfrmContacts::ShowPersonDisguise(GGameObject* person, GGameObject* place) {
    Open(PagePersonDisguiseKind, "易型 - " + (person != nullptr ? person->GetName() : AnsiString()), person, place);
}

// Rereads the world and leaves PageIndex alone, so the player stays on the same page after an
// action. LayoutLinks then clamps the index if the list has shrunk.
void TfrmContacts::BuildPage() {
    ClearRows();
    Page = BuildContactsPage(PageKind, DifficultyTab, PageObject, PagePlace);
    // Spaces the links by the page's row height: the third link sits at 80 + 2 * 54 = 188 on a
    // page of tall rows and at 160 on one with 40-pixel rows.
    for (int i = 0; i < 9 && i < Page.RowsPerPage; ++i)
        LinkLabels[i]->SetBounds(LinkLabels[i]->Left, 80 + i * Page.RowHeight, LinkLabels[i]->Width,
                                 LinkLabels[i]->Height);
}

// Ties each label to a row by its Tag. With 16 rows, 7 to a page and PageIndex 2, the first row is
// 14, so links 0 and 1 get tags 14 and 15 and the other seven are hidden.
void TfrmContacts::LayoutLinks() {
    const TPageLayout l = LayoutPage(static_cast<int32_t>(Page.Rows.size()), Page.RowsPerPage, PageIndex);
    // Takes the clamped index back, which is what lets the page buttons and DiffClick leave the
    // range unchecked.
    PageIndex = l.PageIndex;
    for (int k = 0; k < 9; ++k) {
        TLabel* link = LinkLabels[k];
        if (k < l.RowsShown) {
            const EntryDescr& row = Page.Rows[static_cast<size_t>(l.FirstRow + k)];
            link->Caption = row.Action;
            // A row without an action shows no link. PaintOver reads this visibility to place the
            // row's price.
            link->Visible = !row.Action.empty();
            link->Tag = l.FirstRow + k;
        } else {
            link->Visible = false;
            link->Tag = 0;
        }
    }
    btnPagePrev->Visible = l.Prev;
    btnPageNext->Visible = l.Next;
    for (TLabel* d : DiffLabels) d->Visible = PageKind == PageHighScores;
    Invalidate();
}

void TfrmContacts::DiffClick(TObject* Sender) {
    auto* label = dynamic_cast<TLabel*>(Sender);
    if (label == nullptr) return;
    Play(SndSelect);
    // PageIndex carries over to the new table and is clamped to its length by LayoutLinks.
    DifficultyTab = label->Tag;
    BuildPage();
    LayoutLinks();
}

void TfrmContacts::btnPageNextClick(TObject*) {
    Play(SndOpenPage);
    ++PageIndex;
    LayoutLinks();
}

void TfrmContacts::btnPagePrevClick(TObject*) {
    Play(SndOpenPage);
    --PageIndex;
    LayoutLinks();
}

void TfrmContacts::btnOkClick(TObject*) {
    Play(SndConfirm);
    ModalResult = mrOk;
}

void TfrmContacts::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != VK_ESCAPE) return;
    Key = 0;
    btnOkClick(Sender);
}

// Dispatches on the page kind. Kinds without a case, such as debts, have no action.
void TfrmContacts::LinkClick(TObject* Sender) {
    auto* link = dynamic_cast<TLabel*>(Sender);
    // A tag can be out of range when the page has no rows, since hidden links keep tag 0.
    if (link == nullptr || link->Tag < 0 || link->Tag >= static_cast<int>(Page.Rows.size())) return;
    const EntryDescr& row = Page.Rows[static_cast<size_t>(link->Tag)];
    // The row number and Index differ when the page builder skipped entries: if Contacts[0] is
    // null, row 0 carries Index 1. The row is a reference into Page.Rows and must not be used
    // after BuildPage below replaces them.
    const int32_t i = row.Index;
    switch (PageKind) {
    case PageQuests:
        if (OnTalkToQuest) OnTalkToQuest(i);
        break;
    case PageContacts:
        if (i >= 0 && i < ContactCount) ContactClick(Contacts[i]);
        break;
    case PageTuning:
    case PageCarDisguiseKind:
    case PagePersonDisguiseKind:
        // Returning here skips the rebuild. A purchase the player cancels still counts as true and
        // does rebuild.
        if (!ServiceClick(row)) return;
        break;
    case PageHighScores:
        // The tab counts from 1 and the tables from 0, so both indexes are checked before the
        // lookup.
        if (DifficultyTab >= 1 && DifficultyTab <= HighScoreTables && i >= 0 && i < HighScoresPerTable) {
            ModalDialog<TfrmDebts> sheet(&frmDebts, this);
            sheet->ShowCrimeStatistics(HighScores[DifficultyTab - 1][i]);
        }
        break;
    default: break;
    }
    // The action may have hired someone, changed a car or moved a quest on, so the rows are read
    // afresh.
    BuildPage();
    LayoutLinks();
}

// Rules out the dead, the jailed and the once hired, in that order, before asking whether there is
// room. Only a contact who passes all of these gets the offer.
void TfrmContacts::ContactClick(GContact* c) {
    if (c == nullptr) return;
    if (c->Dead) {
        Host().ShowMsgBox(c->GetName() + "被打死了.", GameCaption, MB_ICONINFORMATION);
        return;
    }
    if (c->Jailed) {
        Host().ShowMsgBox(c->GetName() + "得在牢里待上一会儿了.", GameCaption, MB_ICONINFORMATION);
        return;
    }
    if (c->Hired) {
        // Hired alone does not mean he is in the gang now. Finding his ObjectId among the people
        // tells a current member from one who has left.
        if (FindPerson(c->ObjectId) != nullptr)
            Host().ShowMsgBox(c->GetTitle() + "现正在你的团伙中效力。有什么话直接找" +
                                  (c->Template.Male ? "他。" : "她。"),
                              GameCaption, MB_ICONINFORMATION);
        else if (OnNoAnswer)
            OnNoAnswer(c);
        return;
    }
    // Cities are numbered from 1. An invalid city gives no crew, which is refused below just like
    // a full one. This test is about room in the crew's group; the limit on the whole gang is
    // tested in the dialog when the player presses hire.
    GGroup* crew =
        CurrentCity >= 1 && CurrentCity <= CityCount ? FindGroup(Cities[CurrentCity - 1].CrewGroupId) : nullptr;
    if (crew == nullptr || !crew->CanAdd(nullptr, 1)) {
        Host().ShowMsgBox("你的团伙无法容纳更多成员。要接纳新人，须先解雇几个老家伙，或把你的人送到藏身处。",
                          GameCaption, MB_ICONWARNING);
        return;
    }
    // The hook only reports the player's decision. The contact joins the gang through HireContact,
    // and only on true.
    if (OnOfferContact && OnOfferContact(c)) HireContact(c);
}

// Checks the service, shows it in a pick dialog with its picture, and applies it if the player
// accepts.
bool TfrmContacts::ServiceClick(const EntryDescr& row) {
    const int32_t k = row.Index;
    if (PageObject == nullptr) return false; // the car or person left the world while the page was open
    const TServiceCheck check = CheckServiceClick(PageKind, PageObject, PagePlace, k);
    if (!check.Passed) {
        if (!check.Text.empty()) Host().ShowMsgBox(check.Text, GameCaption, check.Flags);
        return false;
    }
    TBitmap strip, picture;
    int32_t frame = 0;
    // Services count from 0 and their pictures from 1, hence k + 1. The call also sets the frame,
    // and the 100-pixel cell is cut out at that position: frame 2 covers x 200 to 300.
    LoadImageStrip(false, &strip, ServiceStrip(PageKind), frame, k + 1);
    // Sized even when the strip fails to load, so the dialog still gets a valid bitmap. It is
    // declared before the dialog and so outlives it.
    picture.SetSize(100, 100);
    if (!strip.Empty())
        picture.Canvas()->CopyRect(Rect(0, 0, 100, 100), strip.Canvas(), Rect(100 * frame, 0, 100 * frame + 100, 100));
    ModalDialog<TfrmPickObject> pick(this);
    const int answer =
        pick->PickObjectFor(ServiceDialogCaption(PageKind), ServiceOfferText(PageKind, PageObject, k), check.Price != 0,
                            row.Purchase, &picture, PagePlace, PageObject, FindGroup(PageObject->GroupId));
    // The dialog goes before the service is applied; its answer has already been copied out.
    pick.Free();
    // The payment sound plays only if the service was really applied, not merely accepted.
    if (answer == mrOk && ApplyService(PageKind, PageObject, PagePlace, k)) Host().PlaySound(SndPayShop, 0);
    return true;
}

// The leading :: picks the world's function. Without it the method would call itself without end.
bool TfrmContacts::AddHighScore() { return ::AddHighScore(); }

// Draws everything that is not a control: headers, rows, separators and the difficulty tabs.
// Vertical positions come from the link labels, so text and links stay aligned at either row
// height.
void TfrmContacts::PaintOver(TBitmap& picture) {
    TCanvas* canvas = picture.Canvas();
    const int y0 = LinkLabels[0]->Top;
    canvas->Pen.Color = FrameColour;
    auto line = [canvas](int x1, int y1, int x2, int y2) {
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    line(4, y0 - 4, Width - 4, y0 - 4);
    line(452, y0 - 10, 452, y0 + 2);
    line(544, y0 - 10, 544, y0 + 2);
    canvas->Font.SetSize(10);
    canvas->Font.Color = clBlack;
    canvas->TextOut(8, 38, Page.IntroText);
    canvas->Font.Style = fsBold;
    canvas->TextOut(8, y0 - 21, Page.Headers[0]);
    canvas->TextOut(458, y0 - 21, Page.Headers[1]);
    canvas->TextOut(550, y0 - 21, Page.Headers[2]);
    canvas->Font.Style = 0;
    canvas->Font.SetSize(8);
    canvas->TextOut(6, Height - 17, Page.FooterText);

    // Must use the same inputs as LayoutLinks, or a link would stand beside another row's text.
    const TPageLayout l = LayoutPage(static_cast<int32_t>(Page.Rows.size()), Page.RowsPerPage, PageIndex);
    for (int k = 0; k < l.RowsShown && k < 9; ++k) {
        const EntryDescr& row = Page.Rows[static_cast<size_t>(l.FirstRow + k)];
        const int y = LinkLabels[k]->Top;
        if (row.Icon != nullptr || !row.IconStrip.empty()) {
            TBitmap icon;
            int32_t frame = 0;
            // An object's own picture takes precedence over the named strip.
            if (row.Icon != nullptr)
                DrawPicture(row.Icon, true, &icon, frame);
            else
                LoadImageStrip(true, &icon, row.IconStrip, frame, row.IconPicture);
            if (!icon.Empty()) {
                // Frames lie side by side, 32 pixels wide, so frame 3 is copied from x 96 to 128.
                // The border needs a solid brush, which is cleared again so that later text gets
                // no filled background.
                canvas->CopyRect(Rect(8, y, 40, y + 32), icon.Canvas(), Rect(32 * frame, 0, 32 * frame + 32, 32));
                canvas->Brush.Style = bsSolid;
                canvas->Brush.Color = FrameColour;
                canvas->FrameRect(Rect(8, y, 40, y + 32));
                canvas->Brush.Style = bsClear;
            }
        }
        canvas->Font.SetSize(10);
        canvas->Font.Color = row.TextColour;
        DrawTextInRect(canvas, row.Text, 44, y, 402, 0);
        canvas->Font.SetSize(9);
        canvas->Font.Color = row.StateColour;
        DrawTextInRect(canvas, row.State, 458, y + 1, 84, 0);
        canvas->Font.Color = clBlack;
        // The price goes below a visible link, which is 16 pixels high, and otherwise moves up
        // onto the link's own line.
        DrawTextInRect(canvas, row.Price, 550, LinkLabels[k]->Visible ? y + 19 : y + 1, 200, 0);
        // Lies 4 pixels above the next row, like the line above the first: with a row at 80 and
        // height 40 it is at 116, and the next row starts at 120.
        line(4, y + Page.RowHeight - 4, Width - 4, y + Page.RowHeight - 4);
        line(452, y + 2, 452, y + Page.RowHeight + 2);
        line(544, y + 2, 544, y + Page.RowHeight + 2);
    }
    if (PageKind == PageHighScores) {
        for (int i = 0; i < 4; ++i) {
            // The label only takes the clicks; its box and name are painted here.
            TLabel* d = DiffLabels[i];
            canvas->Brush.Style = bsSolid;
            canvas->Brush.Color = WindowColour;
            canvas->Pen.Color = FrameColour;
            canvas->Rectangle(d->Left, d->Top, d->Left + d->Width, d->Top + d->Height);
            canvas->Brush.Style = bsClear;
            const bool current = DifficultyTab == i + 1;
            if (current && !tabMask->Empty())
                AlphaBlendBitmap(&picture, d->Left + 1, d->Top + 1, 229, tabMask, 22, 124, 0, 0, 0xC4F6FF, nullptr);
            canvas->Font.SetSize(10);
            canvas->Font.Color = current ? clMaroon : clBlack;
            const AnsiString name = GetDifficultyName(i + 1);
            // Centres the name: a text 50 wide in a tab of 126 starts 38 pixels in.
            canvas->TextOut(d->Left + (d->Width - canvas->TextWidth(name)) / 2,
                            d->Top + (d->Height - canvas->TextHeight(name)) / 2, name);
        }
    }
    PaintButtonGlyph(canvas, btnPagePrev);
    PaintButtonGlyph(canvas, btnPageNext);
    PaintButtonGlyph(canvas, btnOk);
}
