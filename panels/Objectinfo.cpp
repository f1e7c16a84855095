/*
 * Shows one group, object or item in a single bitmap with buttons over it, and carries out what
 * the buttons do. For display, State copies the selection, BuildObjectInfoView turns the copy into
 * a view, and PaintView draws that and sets up the controls. For the main actions, a handler
 * passes the selection to a rule function and Apply turns the returned outcome into sounds, host
 * updates and events. Group, Object, Item and ItemOwner are borrowed pointers, which the LetGoOf
 * overloads clear when one of them is about to go.
 */
#include "panels/Objectinfo.h"

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "panels/Contacts.h"
#include "panels/Sheets.h"

#include <cmath>

#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/Sounds.h"

namespace {

// The buttons show only for what the frame shows; their hints go to the host's hint line.
const TControlLook Hidden = TControlLook().SetVisible(false);
// This look and AmountBox copy Hidden while they are being initialised, so Hidden must stay
// defined above them. Controls that use them start invisible until PaintView shows them.
const TControlLook Button =
    TControlLook(Hidden).SetFont("MS Sans Serif", -13).SetFontStyle(fsBold).SetFontColour(clNavy);
const TControlLook AmountBox = TControlLook(Hidden).SetFontColour(clBlack).SetColour(WindowColour).SetBorderless();

using O = TfObjectInfo;
// The shared left edge of the right-hand buttons: one 34 pixels wide ends at 193, inside the
// frame's 198.
const int InfoLeft = 159;
// member, name, left, top, width, height, glyph, hint, handler, caption (an amount box's first text), look
const TControlRow<O> ObjectInfoControls[] = {
    {&O::imgIcon, "imgIcon", 0, 0, 198, 290},
    {&O::Btn1, "Btn1", 4, 233, 100, 26, {}, nullptr, &O::Btn1Click, nullptr, &Button},
    {&O::Btn2, "Btn2", 4, 261, 100, 26, {}, nullptr, &O::Btn2Click, nullptr, &Button},
    {&O::Btn3, "Btn3", 120, 261, 55, 26, {}, nullptr, &O::Btn3Click, nullptr, &Button},
    {&O::btnDelete, "btnDelete", 176, 261, 18, 26, Picture("glyph_delete"), nullptr, &O::btnDeleteClick, nullptr,
     &Button},
    {&O::edBorrow, "edBorrow", 109, 238, 82, 17, {}, nullptr, nullptr, "100000", &AmountBox},
    {&O::edPay, "edPay", 109, 266, 82, 17, {}, nullptr, nullptr, "100000", &AmountBox},
    {&O::imgQuest, "imgQuest", 160, 38, 32, 32, {}, nullptr, nullptr, nullptr, &Hidden},
    {&O::btnQuest, "btnQuest", InfoLeft, 71, 34, 34, Picture("glyph_quest"), "与发布任务的角色通话                    ",
     &O::btnQuestClick, nullptr, &Button},
    // The info buttons beside the rows of gauges, 20 pixels apart.
    {&O::btnInfo1, "btnInfo1", InfoLeft, 107, 18, 18, {}, nullptr, &O::InfoButtonClick, nullptr, &Button},
    {&O::btnInfo2, "btnInfo2", InfoLeft, 127, 18, 18, {}, nullptr, &O::InfoButtonClick, nullptr, &Button},
    {&O::btnInfo3, "btnInfo3", InfoLeft, 147, 18, 18, {}, nullptr, &O::InfoButtonClick, nullptr, &Button},
    {&O::btnInfo4, "btnInfo4", InfoLeft, 167, 18, 18, {}, nullptr, &O::InfoButtonClick, nullptr, &Button},
    {&O::btnInfo5, "btnInfo5", InfoLeft, 187, 18, 18, {}, nullptr, &O::InfoButtonClick, nullptr, &Button},
    {&O::btnInfo6, "btnInfo6", InfoLeft, 207, 18, 18, {}, nullptr, &O::InfoButtonClick, nullptr, &Button},
    {&O::btnInfo7, "btnInfo7", InfoLeft, 227, 18, 18, {}, nullptr, &O::InfoButtonClick, nullptr, &Button},
    {&O::btnInfo8, "btnInfo8", InfoLeft, 247, 18, 18, {}, nullptr, &O::InfoButtonClick, nullptr, &Button},
    {&O::btnInfo9, "btnInfo9", InfoLeft, 267, 18, 18, {}, nullptr, &O::InfoButtonClick, nullptr, &Button},
    {&O::btnMoniker, "btnMoniker", 107, 3, 18, 18, {}, nullptr, &O::btnMonikerClick, nullptr, &Button},
    {&O::btnFire, "btnFire", 175, 23, 18, 18, {}, nullptr, &O::btnFireClick, nullptr, &Button},
    {&O::btnLeaderInfo, "btnLeaderInfo", 175, 43, 18, 18, {}, nullptr, &O::btnLeaderInfoClick, nullptr, &Button},
    {&O::btnRespectInfo, "btnRespectInfo", 175, 63, 18, 18, {}, nullptr, &O::btnRespectInfoClick, nullptr, &Button},
    // The window that holds the frame handles these two.
    {&O::btnSetLeader, "btnSetLeader", 107, 87, 18, 18, {}, nullptr, nullptr, nullptr, &Button},
    {&O::btnSetDriver, "btnSetDriver", 127, 87, 18, 18, {}, nullptr, nullptr, nullptr, &Button},
    {&O::btnPersonDisguise, "btnPersonDisguise", InfoLeft, 147, 34, 18, Picture("glyph_persondisguise"),
     "将此人易容改装                    ", &O::btnPersonDisguiseClick, nullptr, &Button},
    {&O::btnCarDisguise, "btnCarDisguise", InfoLeft, 187, 34, 18, Picture("glyph_cardisguise"),
     "为此车实施易容改装                    ", &O::btnCarDisguiseClick, nullptr, &Button},
    {&O::btnCarTuning, "btnCarTuning", InfoLeft, 207, 34, 18, Picture("glyph_cartuning"),
     "提升此车的性能指标                    ", &O::btnCarTuningClick, nullptr, &Button},
};

} // namespace

TfObjectInfo::TfObjectInfo(TComponent* AOwner) : TFrame(AOwner) {
    Name = "ObjectInfo";
    SetBounds(0, 0, 198, 290);
    Color = WindowColour;
    Font->Name = "Arial";
    Font->SetHeight(-13);
    ShowHint = false;

    // Creates the controls and fills the member pointers, so it must run before the array below
    // copies the info buttons.
    MakeControls(this, ObjectInfoControls);
    SkinControls(this, ObjectInfoControls);
    TSpeedButton* info[InfoButtonCount] = {btnInfo1, btnInfo2, btnInfo3, btnInfo4, btnInfo5,
                                           btnInfo6, btnInfo7, btnInfo8, btnInfo9};
    for (int n = 0; n < InfoButtonCount; ++n) {
        InfoButtons[n] = info[n];
        // Rows start at 108 and go down to 268 for the ninth, one pixel below the tops of their
        // buttons at 107 to 267.
        InfoRowY[n] = 108 + 20 * n;
        // The tag is the row number, which InfoButtonClick hands to InfoSheetFor.
        InfoButtons[n]->Tag = n;
    }

    // The hints go only to the host's hint line: no tooltips of the frame's own.
    for (TControl* c : Controls()) c->ShowHint = false;
    // The default way to open a sheet. OpenSheet calls through this event, and the lambda adds the
    // frame as the dialog's owner.
    OnShowInfoSheet = [this](TInfoSheet sheet, GGroup* group, GGameObject* object, int32_t skill) {
        ShowInfoSheet(this, sheet, group, object, skill);
    };
    OnShowServicePage = ShowServicePage;
    // Set here because Clear leaves it alone: the contact mode outlasts a change of selection.
    ContactMode = 0;
    Clear();
    Cursor = crMain;
}

// The four result flags belong to the current selection, so they are dropped together with it.
void TfObjectInfo::Clear() {
    PaySucceeded = BribeFailed = InformerFailed = AllContactsKnown = 0;
    Group = nullptr;
    Object = nullptr;
    Item = nullptr;
    ItemOwner = nullptr;
}

void TfObjectInfo::LetGoOf(const GGameObject* object) {
    // The object matters in two roles, as the one shown or as the owner of the shown item; in both
    // cases the whole selection goes.
    if (object == nullptr || (Object != object && ItemOwner != object)) return;
    Clear();
    // The painted copy still holds the old pointers, and a new object could get the same address.
    // With the flag cleared, RefreshIfSelectionChanged repaints without comparing. Nothing is
    // painted here.
    paintedOnce = false;
}

void TfObjectInfo::LetGoOf(const GBagItem* item) {
    if (item == nullptr || Item != item) return;
    Clear();
    paintedOnce = false;
}

void TfObjectInfo::LetGoOf(const GGroup* group) {
    if (group == nullptr || Group != group) return;
    Clear();
    paintedOnce = false;
}

// A snapshot for the rule functions, with the integer flags turned into booleans. The pointers in
// it are as short-lived as the members they come from.
TObjectInfoState TfObjectInfo::State() const {
    TObjectInfoState state;
    state.Group = Group;
    state.Object = Object;
    state.Item = Item;
    state.ItemOwner = ItemOwner;
    state.PaySucceeded = PaySucceeded != 0;
    state.BribeFailed = BribeFailed != 0;
    state.InformerFailed = InformerFailed != 0;
    state.AllContactsKnown = AllContactsKnown != 0;
    state.ContactMode = ContactMode != 0;
    return state;
}

// Takes back the four result flags and leaves out the selection and ContactMode, so through the
// state a click can change the flags but not what is shown.
void TfObjectInfo::TakeState(const TObjectInfoState& state) {
    PaySucceeded = state.PaySucceeded;
    BribeFailed = state.BribeFailed;
    InformerFailed = state.InformerFailed;
    AllContactsKnown = state.AllContactsKnown;
}

void TfObjectInfo::ShowObject(GGroup* group, GGameObject* object) {
    // Remembered before Clear wipes it. Showing the same object again repaints the frame but plays
    // no sound.
    GGameObject* before = Object;
    Clear();
    Group = group;
    Object = object;
    Refresh();
    if (object == nullptr || object == before) return;
    int32_t sound = 0;
    if (const GServPlace* place = AsServPlace(object)) {
        // Indexed by PlaceType, so the order must follow the values of the place types. 0 means no
        // sound, and a type of 13 or more lies past the table's 13 entries and stays silent too.
        static const int32_t PlaceSounds[] = {0, SndHospital, SndStylist, SndGarage, 0,          SndTraining, SndFan,
                                              0, SndCashbox,  SndClock,   0,         SndCashbox, SndKeyboard};
        if (place->PlaceType < sizeof(PlaceSounds) / sizeof(PlaceSounds[0])) sound = PlaceSounds[place->PlaceType];
    } else if (const GMiscPlace* place = AsMiscPlace(object)) {
        if (place->PlaceType == MiscRaceArea) sound = SndRace;
    }
    if (sound != 0) Host().PlaySound(sound, 0);
}

// Clear leaves Group and Object null, which is what lets GetTitle and btnQuestClick reach their
// item branches.
void TfObjectInfo::ShowItem(GGameObject* owner, GBagItem* item) {
    Clear();
    ItemOwner = owner;
    Item = item;
    Refresh();
}

// The view is built from the stored copy, so a later RefreshIfSelectionChanged compares with
// exactly what was painted.
void TfObjectInfo::Refresh() {
    painted = State();
    paintedOnce = true;
    PaintView(BuildObjectInfoView(painted));
}

// Notices a change of the selection or the flags, not a change inside the shown object; for that
// Refresh has to be called.
void TfObjectInfo::RefreshIfSelectionChanged() {
    if (!paintedOnce || !(painted == State())) Refresh();
}

namespace {

void CopyCell(TCanvas* canvas, TBitmap* strip, int32_t frame, const TPictureView& p) {
    // The strip holds its cells side by side: with cells 100 pixels wide, frame 3 is columns 300
    // to 399.
    TRect source = Rect(p.CellWidth * frame, 0, p.CellWidth * frame + p.CellWidth, p.CellHeight);
    TRect dest = Rect(p.X, p.Y, p.X + p.CellWidth, p.Y + p.CellHeight);
    if (strip->Empty()) {
        // A missing picture still leaves its framed place.
    } else if (p.Transparent) {
        DrawStripCell(canvas, p.X, p.Y, strip, source);
    } else {
        canvas->CopyRect(dest, strip->Canvas(), source);
    }
    if (p.Framed) {
        canvas->Brush.Style = bsSolid;
        canvas->Brush.Color = FrameColour;
        canvas->FrameRect(dest);
    }
}

void SetupSmallButton(TSpeedButton* button, const TButtonView& view) {
    SetupButton4(button, view.Row, view.Hint);
    // The info buttons go through SetupButton4 directly and so do without this flag.
    button->Enabled = view.Enabled;
}

} // namespace

// Builds the picture from the bottom up: ground, pictures, gauges and texts, then the controls'
// state, and last the amount boxes' outlines and the button glyphs, which are drawn into the same
// bitmap. The glyphs come after the set-up so that they are painted from buttons already in their
// new state.
void TfObjectInfo::PaintView(const TObjectInfoView& view) {
    // The frame's picture is drawn over whole each time, in the bitmap it already has.
    TBitmap& canvasBitmap = *imgIcon->Picture->Bitmap();
    canvasBitmap.SetSize(imgIcon->Width, imgIcon->Height);
    TCanvas* canvas = canvasBitmap.Canvas();
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = WindowColour;
    canvas->FillRect(Rect(0, 0, canvasBitmap.Width(), canvasBitmap.Height()));
    canvas->Brush.Color = FrameColour;
    canvas->FrameRect(Rect(0, 0, canvasBitmap.Width(), canvasBitmap.Height()));

    for (const TPictureView& p : view.Pictures) {
        TBitmap strip;
        int32_t frame = 0;
        if (p.From == TPictureView::GroupIcon && p.Group != nullptr)
            LoadMapIcon(p.Group, false, &strip, frame);
        else if (p.From == TPictureView::ObjectPicture && p.Object != nullptr)
            DrawPicture(p.Object, false, &strip, frame);
        else if (p.From == TPictureView::ItemPicture && p.Item != nullptr)
            LoadPicture(p.Item, false, &strip, frame);
        // When the view names a source but its pointer is null, the strip stays empty and CopyCell
        // draws at most the border.
        CopyCell(canvas, &strip, frame, p);
    }
    for (const TGaugeView& g : view.Gauges) DrawGauge(canvas, g.X, g.Y, g.Second, g.Value, g.Label, g.Style);

    bool questPicture = view.QuestGiver != nullptr;
    // The quest giver is drawn into imgQuest's own canvas here and copied into the frame's bitmap
    // at the end. The canvas is cleared first, so an empty strip does not leave the previous face.
    if (questPicture) {
        TBitmap strip;
        int32_t frame = 0;
        DrawPicture(view.QuestGiver, true, &strip, frame);
        TCanvas* quest = imgQuest->Canvas();
        quest->Brush.Style = bsSolid;
        quest->Brush.Color = WindowColour;
        quest->FillRect(Rect(0, 0, 32, 32));
        if (!strip.Empty())
            quest->CopyRect(Rect(0, 0, 32, 32), strip.Canvas(), Rect(32 * frame, 0, 32 * frame + 32, 32));
        quest->Brush.Color = FrameColour;
        quest->FrameRect(Rect(0, 0, 32, 32));
        imgQuest->Hint = view.QuestHint;
    }

    // A clear brush keeps the texts from filling the ground behind them; it is set back to solid
    // before the amount boxes are outlined.
    canvas->Brush.Style = bsClear;
    canvas->Font.Name = "Arial";
    canvas->Font.Color = clBlack;
    canvas->Font.Style = 0;
    canvas->Font.SetSize(10);
    if (!view.Description.empty()) DrawTextInRect(canvas, view.Description, 6, 106, 189, 0);
    // Set before TextWidth is asked, since the width depends on the font size. The status is
    // aligned to the right: in 198 pixels a text 60 wide starts at 133.
    canvas->Font.SetSize(9);
    if (!view.Status.empty())
        canvas->TextOut(canvasBitmap.Width() - 5 - canvas->TextWidth(view.Status), 5, view.Status);
    // Back to 10 for the price, which is written at the place of the pay box.
    canvas->Font.SetSize(10);
    if (!view.Price.empty()) canvas->TextOut(edPay->Left, edPay->Top, view.Price);

    imgQuest->Visible = questPicture;
    btnQuest->Visible = view.Quest;
    btnDelete->Visible = view.Delete;
    btnDelete->Hint = view.DeleteHint;
    // The main buttons' click handlers compare Tag with the row of a newly built view, so tag and
    // row have to agree after this.
    SetupButton(Btn1, view.Btn1.Row, view.Btn1.Hint);
    SetupButton(Btn2, view.Btn2.Row, view.Btn2.Hint);
    SetupButton2(Btn3, view.Btn3.Row, view.Btn3.Hint);
    for (int n = 0; n < InfoButtonCount; ++n) {
        SetupButton4(InfoButtons[n], view.Info[n].Row, view.Info[n].Hint);
        // Set after SetupButton4, because InfoButtonClick needs the row number here and not the
        // glyph row.
        InfoButtons[n]->Tag = n;
    }
    SetupSmallButton(btnMoniker, view.Moniker);
    SetupSmallButton(btnFire, view.Fire);
    SetupSmallButton(btnLeaderInfo, view.LeaderInfo);
    SetupSmallButton(btnRespectInfo, view.RespectInfo);
    SetupSmallButton(btnSetLeader, view.SetLeader);
    SetupSmallButton(btnSetDriver, view.SetDriver);
    btnPersonDisguise->Visible = view.PersonDisguise;
    btnCarDisguise->Visible = view.CarDisguise;
    btnCarTuning->Visible = view.CarTuning;

    // The text is replaced on request of the view alone, so an ordinary repaint keeps an amount
    // the player has typed.
    if (view.SetBorrowText) edBorrow->SetText(view.BorrowText);
    if (view.SetPayText) edPay->SetText(view.PayText);
    edBorrow->Visible = view.BorrowShown;
    edPay->Visible = view.PayShown;
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = FrameColour;
    // The edit boxes have no border of their own, so their outline is drawn into the picture: from
    // 106, 234 to 193, 258 around a box at 109, 238 that is 82 by 17.
    if (edBorrow->Visible) canvas->FrameRect(Rect(106, 234, 193, 258));
    if (edPay->Visible) canvas->FrameRect(Rect(106, 262, 193, 286));

    TSpeedButton* glyphs[] = {btnMoniker,   btnFire,       btnQuest,       btnPersonDisguise, btnCarDisguise,
                              btnCarTuning, btnLeaderInfo, btnRespectInfo, btnSetLeader,      btnSetDriver,
                              Btn1,         Btn2,          Btn3,           btnDelete};
    for (TSpeedButton* b : glyphs) PaintButtonGlyph(canvas, b);
    for (TSpeedButton* b : InfoButtons) PaintButtonGlyph(canvas, b);
    if (questPicture) canvas->Draw(imgQuest->Left, imgQuest->Top, imgQuest->Picture->Bitmap());

    // The bitmap was drawn in place and not assigned anew, so the image is told to show it again.
    imgIcon->Invalidate();
}

void TfObjectInfo::GetTitle(AnsiString& title) const { title = GetTitle(); }

// A group comes before an object and an object before an item. An object of an unlisted kind falls
// through to the item test and then to an empty title.
AnsiString TfObjectInfo::GetTitle() const {
    if (Group != nullptr) return "地区信息";
    if (Object != nullptr) {
        switch (Object->Kind) {
        case KindCar: return "车辆信息";
        case KindMiscPlace: return "目标信息";
        case KindServPlace: return "特殊地点信息";
        case KindPerson: return "人物档案";
        default: break;
        }
    }
    if (Item != nullptr) return "物品介绍";
    return "";
}

float TfObjectInfo::BribeChance(int32_t amount, int32_t readiness, double goodwill) {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::BribeChance(amount, readiness, goodwill);
}

float TfObjectInfo::InformerChance(int32_t amount, double goodwill) { return ::InformerChance(amount, goodwill); }

// ---- Dispatch ----

TRemover TfObjectInfo::Remover() {
    TRemover remove;
    // Raises OnItemRemoved after a removal that succeeded; a failed one is passed back without the
    // event. The lambda holds this, so the remover must not outlive the frame.
    remove.Item = [this](GGameObject* owner, GBagItem* item, int32_t index) {
        if (!RemoveOwnedItem(owner, item, index)) return false;
        if (OnItemRemoved) OnItemRemoved();
        return true;
    };
    remove.Object = [](GGameObject* object) { return DeleteWorldObject(object, -1); };
    return remove;
}

// Packs the choice of a receiver into a function the buying rules can call. Null comes back when
// no handler is set or the request has no item, and otherwise whatever the handler returns.
TPickReceiver TfObjectInfo::Picker() {
    return [this](const TPickItemRequest& request) -> GGameObject* {
        if (!OnPickItemReceiver || request.Item == nullptr) return nullptr;
        TBitmap strip, picture;
        int32_t frame = 0;
        LoadPicture(request.Item, false, &strip, frame);
        // The handler gets one 100 by 100 cell cut from the strip. The picture is a local, so its
        // pointer is good for the length of the call.
        picture.SetSize(100, 100);
        if (!strip.Empty())
            picture.Canvas()->CopyRect(Rect(0, 0, 100, 100), strip.Canvas(),
                                       Rect(100 * frame, 0, 100 * frame + 100, 100));
        return OnPickItemReceiver(request, &picture);
    };
}

// Carries out an outcome in a fixed order: amount texts, sounds, the bought event, the host's
// status, the one follow-up in Ask, and last the quit check. The follow-up therefore starts with
// the status already updated, and the quit check sees what the follow-up did.
void TfObjectInfo::Apply(const GObjectInfoOutcome& o) {
    if (o.SetBorrowText) edBorrow->SetText(o.BorrowText);
    if (o.SetPayText) edPay->SetText(o.PayText);
    for (int32_t sound : o.Sounds) Host().PlaySound(sound, 0);
    if (o.ItemBought && OnItemBought) OnItemBought();
    // Whatever a button changed in the world shows at once: the cash and status, the panels, this frame.
    if (o.StatusUpdate || o.Done || o.CashMoved != 0) Host().UpdateStatus();
    switch (o.Ask) {
    case GObjectInfoOutcome::PerformAction:
        if (OnPerformAction) OnPerformAction(o.Action, o.Crew, true, o.Target);
        break;
    case GObjectInfoOutcome::FlyToCity:
        if (OnFlyToCity) OnFlyToCity();
        break;
    case GObjectInfoOutcome::DriveToCity:
        if (OnDriveToCity) OnDriveToCity();
        break;
    case GObjectInfoOutcome::Retire:
        if (OnRetire) OnRetire();
        break;
    default: break;
    }
    if (o.QuitCheck && OnQuitCheck) OnQuitCheck();
}

// A main button acts only while the world still offers what its glyph promised when it was painted.
void TfObjectInfo::Btn1Click(TObject*) {
    TObjectInfoState state = State();
    int32_t tag = Btn1->Tag;
    // The view is built anew from the world as it is now. If the button was painted for row 4 and
    // the row is 5 by now, the click does nothing.
    if (BuildObjectInfoView(state).Btn1.Row != tag) return;
    GObjectInfoOutcome o = ClickActionOrBorrow(state, tag, edBorrow->Text);
    // The flags are taken back before Apply, whose events may change the selection; done
    // afterwards, this would put the old selection's flags on the new one.
    TakeState(state);
    Apply(o);
}

void TfObjectInfo::Btn2Click(TObject*) {
    TObjectInfoState state = State();
    int32_t tag = Btn2->Tag;
    // The same check as for the first button, against the second button's row.
    if (BuildObjectInfoView(state).Btn2.Row != tag) return;
    GObjectInfoOutcome o = ClickActionOrPay(state, tag, edPay->Text);
    TakeState(state);
    Apply(o);
}

void TfObjectInfo::Btn3Click(TObject*) {
    TObjectInfoState state = State();
    int32_t tag = Btn3->Tag;
    // Checked before the confirm sound, so a click that has become stale is silent. Unlike the
    // other two handlers this one takes no flags back from the state.
    if (BuildObjectInfoView(state).Btn3.Row != tag) return;
    Host().PlaySound(SndConfirm, 0);
    Apply(ClickBuyOrSell(state, tag, Remover(), Picker()));
}

// Buys the given item without looking at the frame's selection. Apply has run by the time the
// result is returned, so the events have already been raised when the caller sees it; SellItem and
// SellCar work the same way.
bool TfObjectInfo::BuyItem(GGameObject* store, GBagItem* item) {
    GObjectInfoOutcome o = BuyItemFromStore(store, item, Picker());
    Apply(o);
    return o.Done;
}

bool TfObjectInfo::SellItem(GGameObject* owner, GBagItem* item) {
    GObjectInfoOutcome o = SellItemToStore(owner, item, Remover());
    Apply(o);
    return o.Done;
}

bool TfObjectInfo::SellCar(GGameObject* car) {
    GObjectInfoOutcome o = SellCarToDealer(car, Remover());
    Apply(o);
    return o.Done;
}

// Here q is a quest's index, as FindQuestOfferedBy gives it in btnQuestClick.
void TfObjectInfo::TalkToQuestPlace(int32_t q, bool withText) { Apply(TalkToQuestGiver(q, withText, Remover())); }

void TfObjectInfo::TalkAboutQuest(GGameObject* object, GBagItem* item) {
    Apply(HandOverForQuest(object, item, Remover()));
}

// A shown car is handed over without an item, a shown item together with its owner, and a service
// place is asked for the quest it offers. ShowItem leaves Object null, so the branches do not
// compete.
void TfObjectInfo::btnQuestClick(TObject*) {
    if (AsCar(Object) != nullptr)
        TalkAboutQuest(Object, nullptr);
    else if (Item != nullptr)
        TalkAboutQuest(ItemOwner, Item);
    else if (GServPlace* place = AsServPlace(Object))
        TalkToQuestPlace(FindQuestOfferedBy(place), true);
}

void TfObjectInfo::btnDeleteClick(TObject*) { Apply(DeleteShown(State(), Remover())); }

void TfObjectInfo::btnFireClick(TObject*) { Apply(FireShownPerson(State(), Remover())); }

// While a group is shown the object is passed as null, so a sheet gets one subject and not two.
// SheetNone opens nothing.
void TfObjectInfo::OpenSheet(TInfoSheet sheet, int32_t skill) {
    if (sheet != SheetNone && OnShowInfoSheet)
        OnShowInfoSheet(sheet, Group, Group != nullptr ? nullptr : Object, skill);
}

// Serves the nine info buttons, told apart by their Tag.
void TfObjectInfo::InfoButtonClick(TObject* Sender) {
    auto* button = dynamic_cast<TSpeedButton*>(Sender);
    if (button == nullptr) return;
    int32_t skill = 0;
    // A statement of its own, because InfoSheetFor fills skill; nested in the call below, skill
    // might be read before it is set.
    TInfoSheet sheet = InfoSheetFor(State(), button->Tag, skill);
    OpenSheet(sheet, skill);
}

void TfObjectInfo::btnMonikerClick(TObject*) {
    // The selection is tested again at the click, so the sheet is not asked for when something
    // other than a person is shown; the next two handlers do the same.
    if (AsPerson(Object) != nullptr) OpenSheet(SheetPerson, 0);
}

void TfObjectInfo::btnLeaderInfoClick(TObject*) {
    if (AsPerson(Object) != nullptr) OpenSheet(SheetLeadership, 0);
}

void TfObjectInfo::btnRespectInfoClick(TObject*) {
    if (AsPerson(Object) != nullptr) OpenSheet(SheetRespect, 0);
}

// Looks up the place of the wanted type at the selection and hands it to the page along with the
// shown object. The status is updated after the handler returns, as the page may have spent cash.
void TfObjectInfo::OpenServicePage(TServicePage page, uint8_t placeType) {
    if (Object == nullptr) return;
    if (OnShowServicePage) OnShowServicePage(page, Object, FindServPlaceAtSelection(placeType));
    Host().UpdateStatus();
}

void TfObjectInfo::btnPersonDisguiseClick(TObject*) {
    // This handler and the two below pair a page with the type of place that serves it and check
    // the object's kind first: the stylist for a person, the forger and the repair shop for a car.
    if (AsPerson(Object) != nullptr) OpenServicePage(PagePersonDisguise, ServStylist);
}

void TfObjectInfo::btnCarDisguiseClick(TObject*) {
    if (AsCar(Object) != nullptr) OpenServicePage(PageCarDisguise, ServForger);
}

void TfObjectInfo::btnCarTuningClick(TObject*) {
    if (AsCar(Object) != nullptr) OpenServicePage(PageCarTuning, ServRepairShop);
}

// Opens a sheet for the group or the object, narrowing the object to the type the sheet needs. The
// form is a local, so it lasts until this function returns. SheetNone shows nothing, and OpenSheet
// filters it out beforehand.
void ShowInfoSheet(TComponent* owner, TInfoSheet sheet, GGroup* group, GGameObject* object, int32_t skill) {
    ModalDialog<TfrmDebts> form(&frmDebts, owner);
    switch (sheet) {
    case SheetGroupSafety: form->ShowGroupSafetyInfo(group); break;
    case SheetMovementSpeed: form->ShowMovementSpeedInfo(group); break;
    case SheetCarCondition: form->ShowCarConditionInfo(); break;
    case SheetPhysicalDefense: form->ShowPhysicalDefenseInfo(); break;
    case SheetElectronicDefense: form->ShowElectronicDefenseInfo(); break;
    case SheetCarSpeed: form->ShowCarSpeedInfo(AsCar(object)); break;
    case SheetGangThreat: form->ShowGangThreatInfo(AsMiscPlace(object)); break;
    case SheetSkill: form->ShowSkillInfo(AsPerson(object), skill); break;
    case SheetPerson: form->ShowPersonInfo(AsPerson(object)); break;
    case SheetLeadership: form->ShowLeadershipInfo(AsPerson(object)); break;
    case SheetRespect: form->ShowRespectInfo(AsPerson(object)); break;
    case SheetNone: break;
    }
}

void ShowServicePage(TServicePage page, GGameObject* object, GServPlace* place) {
    // The pages live in the contacts window, so a request made while that window does not exist is
    // dropped without a message.
    if (frmContacts == nullptr) return;
    switch (page) {
    case PageCarTuning: frmContacts->ShowCarTuning(object, place); break;
    case PageCarDisguise: frmContacts->ShowCarDisguise(object, place); break;
    case PagePersonDisguise: frmContacts->ShowPersonDisguise(object, place); break;
    }
}
