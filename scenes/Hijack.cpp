#include "scenes/Hijack.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Msgbox.h"
#include "foundation/Richlabel.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "panels/Group.h"
#include "panels/GroupRules.h"
#include "panels/Items.h"
#include "panels/Objectinfo.h"
#include "platform/Application.h"
#include "rules/Utilities.h"
#include "scenes/HijackHost.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Outcome.h"
#include "scenes/engine/Screen.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/State.h"

TfrmHijack* frmHijack = nullptr;

namespace {

const TColor OutlineColour = 0x343434;
const int CaptionStrip = 21;
const int IconDarkening = 89;
const int GaugeDistanceStyle = 11;
const int GaugeAlarmStyle = 5;

const TControlLook Bold = TControlLook().SetFontStyle(fsBold).SetFontColour(clNavy);
const TControlLook Disabled = TControlLook().SetEnabled(false);

using H = TfrmHijack;
// member, name, left, top, width, height, glyph, hint, handler, caption, look. The buttons come after the frames
// and panels; OK takes its glyph and hint from the turn at the skin step.
const TControlRow<H> HijackButtons[] = {
    {&H::btnOk, "btnOk", 646, 475, 108, 40, {}, "单击关闭当前窗口", &H::btnOkClick, nullptr, &Bold},
    {&H::btnBorderMinimize, "btnBorderMinimize", 705, 2, 18, 18, Sheet4(1), "最小化", &H::btnBorderMinimizeClick},
    {&H::btnBorderRestore, "btnBorderRestore", 721, 2, 18, 18, Sheet4(2), "还原", nullptr, nullptr, &Disabled},
    {&H::btnBorderClose, "btnBorderClose", 737, 2, 18, 18, Sheet4(3), "关闭", &H::btnBorderCloseClick},
};

TfGroup* MakePanel(TfrmHijack* form, const char* name, int left, int top) {
    auto* panel = new TfGroup(form);
    panel->Name = name;
    panel->SetBounds(left, top, GroupPanelWidth, GroupPanelHeight);
    return panel;
}

// A frame is drawn with the brush, so the brush is solid for it whatever the texts before it left.
void Frame(TCanvas* canvas, int left, int top, int right, int bottom, TColor colour) {
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = colour;
    canvas->FrameRect(Rect(left, top, right, bottom));
}

void FrameAround(TCanvas* canvas, const TControl* c, int margin, TColor colour) {
    Frame(canvas, c->Left - margin, c->Top - margin, c->Left + c->Width + margin, c->Top + c->Height + margin, colour);
}

TRect Around(const TControl* c, int margin) {
    return Rect(c->Left - margin, c->Top - margin, c->Left + c->Width + margin, c->Top + c->Height + margin);
}

TPaintKey Keyed(uint64_t v) {
    TPaintKey key;
    key.Add(v);
    return key;
}

TPaintKey Keyed(const AnsiString& text) {
    TPaintKey key;
    key.Add(text);
    return key;
}

// The gauges' places: a distance bar runs along its panel's lower edge, the alarm gauge's texts stand above
// its bar.
const int AlarmGaugeLeft = 6;
const int AlarmGaugeTop = 494;
const int AlarmGaugeWidth = 150;
TRect DistanceBarArea(const TControl* panel) {
    return Rect(panel->Left, panel->Top + panel->Height, panel->Left + panel->Width, panel->Top + panel->Height + 6);
}

// The main window's part of an action, over the main form.
class TMainActionHost : public GActionHost {
public:
    explicit TMainActionHost(THijackHost& main) : main(main) {}
    // An action ended by an exception still frees its screen.
    ~TMainActionHost() override { FreeScreen(); }

    GActionState* CreateActionScreen() override {
        keptBefore = KeptPictureFiles();
        owned = std::make_unique<TfrmHijack>(main.MainWindow());
        frmHijack = owned.get();
        TfrmHijack* screen = frmHijack;
        THijackHost* m = &main;
        screen->OnArrestDialog = [m, screen](GPerson* hero) { m->ShowArrestDialog(screen, hero); };
        return &frmHijack->State;
    }
    void DestroyActionScreen(GActionState*) override {
        FreeScreen();
        // The screen's pictures, the narrative's and the panels' are gone: the main window runs on less.
        ReturnFreedMemory();
    }
    void EnterActionScreen(GActionState*) override {
        TForm* window = main.MainWindow();
        // The action's caption, set before the screen shows, is its window's title too, as the desktop lists it.
        frmHijack->Caption = frmHijack->State.Caption;
        frmHijack->SetBounds(window->Left, window->Top, frmHijack->Width, frmHijack->Height);
        KeepOnScreen(frmHijack);
        // The panels take the sides that were filled in; the scene set-up shows them anew.
        frmHijack->UpdateGroups(GroupsDeselected);
        RefreshScreen(frmHijack->State);
        window->Hide();
        Application->OnHint = [](TObject* s) {
            if (frmHijack) frmHijack->AppHint(s);
        };
    }
    void ShowActionScreen(GActionState*) override { frmHijack->ShowModal(); }
    void LeaveActionScreen(GActionState*) override {
        // The screen's background, its panels' and its narrative's pictures: no other window shows them, and
        // they go with the screen's bitmaps that share them.
        ForgetPictureFilesBut(keptBefore);
        THijackHost* m = &main;
        Application->OnHint = [m](TObject* s) { m->AppHint(s); };
    }
    void ShowMainWindow(GActionState*) override {
        TForm* window = main.MainWindow();
        window->SetBounds(frmHijack->Left, frmHijack->Top, window->Width, window->Height);
        KeepOnScreen(window);
        window->Show();
    }
    void RaisePoliceReadiness(int32_t city, int32_t n) override { main.RaisePoliceReadiness(city, n); }
    void GameOver() override { main.GameOver(false, 0); }
    void NextDay(int32_t days) override { main.NextDay(days); }
    void UpdateStatus() override { main.UpdateStatus(); }

private:
    THijackHost& main;
    std::unique_ptr<TfrmHijack> owned;
    std::vector<AnsiString> keptBefore;

    void FreeScreen() {
        if (!owned) return;
        owned.reset();
        frmHijack = nullptr;
    }
};

} // namespace

void RunAction(THijackHost& main, int32_t actionCode, GGroup* crew, bool endsDay, GGameObject* target) {
    TMainActionHost host(main);
    PerformAction(host, actionCode, crew, endsDay, target);
    // What the outcome's windows and the main window's first repaint took goes back as well.
    ReturnFreedMemory();
}

TfrmHijack::TfrmHijack(TComponent* AOwner)
    : TSkinnedForm(AOwner, true, "background_crime"), activities(new TBitmap), checkbox(new TBitmap),
      paintBuffer(new TBitmap) {
    Name = "frmHijack";
    BorderStyle = bsNone;
    SetBounds(Left, Top, HijackWidth, HijackHeight);
    Color = clBlack;
    Font->Name = "Arial";
    Font->SetHeight(-13);
    KeyPreview = true;
    ShowHint = true;
    State.View = this;

    ObjectInfo = new TfObjectInfo(this);
    ObjectInfo->Name = "ObjectInfo";
    ObjectInfo->SetBounds(5, 39, ObjectInfo->Width, ObjectInfo->Height);
    fItems = new TfItems(this);
    fItems->Name = "fItems";
    fItems->SetBounds(5, 352, fItems->Width, fItems->Height);
    rlActions = new TfRichLabel(this);
    rlActions->Name = "rlActions";
    rlActions->SetBounds(207, 135, 435, 268);
    fEnemyGroup1 = MakePanel(this, "fEnemyGroup1", 647, 39);
    fEnemyGroup2 = MakePanel(this, "fEnemyGroup2", 537, 39);
    fEnemyGroup3 = MakePanel(this, "fEnemyGroup3", 427, 39);
    fEnemyGroup4 = MakePanel(this, "fEnemyGroup4", 317, 39);
    fEnemyGroup5 = MakePanel(this, "fEnemyGroup5", 207, 39);
    fWorkGroup = MakePanel(this, "fWorkGroup", 647, 134);
    fAlphaGroup = MakePanel(this, "fAlphaGroup", 647, 229);
    fHiddenCarsGroup = MakePanel(this, "fHiddenCarsGroup", 647, 324);
    TfGroup* panels[PanelCount] = {fWorkGroup,   fAlphaGroup,  fHiddenCarsGroup, fEnemyGroup1,
                                   fEnemyGroup2, fEnemyGroup3, fEnemyGroup4,     fEnemyGroup5};
    for (int k = 0; k < PanelCount; ++k) Panels[k] = panels[k];

    MakeControls(this, HijackButtons);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };
    OnPaintAreas = [this](std::vector<TPaintArea>& areas) { FormPaintAreas(areas); };

    MakeBackground();
    LoadImage(activities, "activities");
    LoadImage(checkbox, "checkbox");
    SkinControls(this, HijackButtons);
    SetupButton3(btnOk, OkNextTurn, OkButtonHint(State));
    Cursor = crMain;

    OpenActionScene(State);
    fWorkGroup->SetGroup(State.TargetGroup);
    fAlphaGroup->SetGroup(State.CrewGroup);
    fHiddenCarsGroup->SetGroup(State.HiddenCarsGroup);
    for (int k = 0; k < EnemyPanelCount; ++k) {
        Panels[PanelFirstEnemy + k]->SetGroup(State.EnemyGroups[k]);
        Panels[PanelFirstEnemy + k]->OnSelect = [this](TObject* s) { GroupSelect(s); };
    }
    for (int k = 0; k < PanelFirstEnemy; ++k) {
        Panels[k]->OnSelect = [this](TObject* s) { GroupSelect(s); };
        Panels[k]->OnMoved = [this](GGroup* g, GGameObject* o) { GroupMoved(g, o); };
    }
    ObjectInfo->btnSetLeader->OnClick = [this](TObject* s) { RefuseLeaderChange(s); };
    ObjectInfo->btnSetDriver->OnClick = [this](TObject* s) { SetDriver(s); };
    // The main window is shown anew once the action ends; the screen is shown anew at once.
    ObjectInfo->OnItemRemoved = [this] { RefreshScreen(State); };
    ObjectInfo->Clear();
    fItems->OnChange = [this](TObject* s) { ItemsSelect(s); };
    rlActions->Clear();
    rlActions->Draw();
    FormCreate(this);
}

TfrmHijack::~TfrmHijack() {
    // The panels let go of the groups before they are deleted.
    for (TfGroup* panel : Panels) panel->SetGroup(nullptr);
    ObjectInfo->Clear();
    fItems->SetObject(nullptr);
    CloseActionScene(State);
    delete activities;
    delete checkbox;
    delete paintBuffer;
    if (frmHijack == this) frmHijack = nullptr;
}

// ---- The engine's view ----

void TfrmHijack::AddNarrativeLine(const AnsiString& text, uint32_t colour) {
    rlActions->AddLine(static_cast<TColor>(colour), text.c_str());
    rlActions->Draw();
    rlActions->ScrollToEnd();
    Invalidate();
}

void TfrmHijack::PlaySound(int32_t number, int32_t distance) {
    if (SoundManager) SoundManager->Play(static_cast<uint8_t>(number), distance);
}

void TfrmHijack::StopSound(int32_t number) {
    if (SoundManager) SoundManager->Stop(static_cast<uint8_t>(number));
}

void TfrmHijack::StopLoops() {
    if (SoundManager) SoundManager->StopLoops();
}

void TfrmHijack::ProcessMessages() {
    // A turn goes on changing the screen after each pump: the screen is painted when the turn waits (a pause in
    // the narrative, a sound with a wait) or ends.
    if (Application) Application->ProcessMessagesPaintingLater();
}

void TfrmHijack::Wait(uint32_t milliseconds) {
    // On the application's clock: the headless back end of the tests passes the pause at once.
    if (OnSleep)
        OnSleep(milliseconds);
    else
        Application->Pause(milliseconds);
}

void TfrmHijack::SetBusyCursor(bool busy) {
    if (!Screen) return;
    if (busy) {
        savedCursor = Screen->Cursor;
        Screen->Cursor = crHourGlass;
    } else {
        Screen->Cursor = savedCursor;
    }
}

int32_t TfrmHijack::ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) {
    return ::ShowMsgBox(text, caption, static_cast<unsigned>(flags));
}

void TfrmHijack::ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) {
    if (Application) Application->MessageBox(text, caption, static_cast<unsigned>(flags));
}

void TfrmHijack::ShowArrestDialog(GPerson* hero) {
    if (OnArrestDialog) OnArrestDialog(hero);
}

void TfrmHijack::UpdateGroups(GGroupsUpdate update) {
    if (update.ResetItems) fItems->Reset();
    if (update.ClearSelections) {
        for (TfGroup* panel : Panels) panel->ClearSelection(false);
    }
    for (int k = 0; k < PanelCount; ++k) {
        if (Panels[k]->Group != GetPanelGroup(State, k)) Panels[k]->SetGroup(GetPanelGroup(State, k));
    }
    // An item taken from the shown object (loot gone into the crew's bags) is no longer the object's to show.
    if (ItemLeftTheItemsFrame(fItems->SelectedItem)) fItems->ClearSelection(false);
    bool shown = false;
    if (fItems->SelectedItem != nullptr) {
        ObjectInfo->ShowItem(fItems->Object, fItems->SelectedItem);
        shown = true;
    }
    // The enemy panels first, then the own ones.
    const int order[PanelCount] = {3, 4, 5, 6, 7, 0, 1, 2};
    GGameObject* lastOwnSelection = nullptr;
    for (int k : order) {
        TfGroup* panel = Panels[k];
        if (panel->HasSelection()) {
            panel->ShowSelection = shown ? 0 : 1;
            if (!shown) {
                ObjectInfo->ShowObject(panel->SelectedGroup, panel->SelectedObject);
                shown = true;
            }
            fItems->SetObject(panel->SelectedObject);
            if (k < PanelFirstEnemy) lastOwnSelection = panel->SelectedObject;
        }
        panel->Visible = IsPanelVisible(State, k);
    }
    for (int k = 0; k < PanelFirstEnemy; ++k) {
        if (Panels[k]->Group == nullptr) continue;
        Panels[k]->ActiveObject = lastOwnSelection;
        Panels[k]->ActiveItem = fItems->SelectedItem;
    }
    if (!shown) ObjectInfo->Clear();
    Invalidate();
}

bool TfrmHijack::PanelHasSelection(int32_t panel) {
    if (panel < 0 || panel >= PanelCount) return false;
    TfGroup* shown = Panels[panel];
    if (shown->HasSelection()) return true;
    // The details and the items follow the panels' selections; should either still show one of the group's
    // objects or its items, the panel counts as holding it, so that the screen lets go before they leave.
    // Only pointers are compared: nothing here reads what may be about to go.
    GGroup* group = shown->Group;
    if (group == nullptr) return false;
    if (ObjectInfo->Group == group) return true;
    for (GGameObject* object : GetGroupObjects(group)) {
        if (ObjectInfo->Object == object || ObjectInfo->ItemOwner == object || fItems->Object == object) return true;
        for (GBagItem* item : {ObjectInfo->Item, fItems->SelectedItem}) {
            if (item != nullptr && object->IndexOfItem(item) >= 0) return true;
        }
    }
    return false;
}

bool TfrmHijack::ItemLeftTheItemsFrame(const GBagItem* item) const {
    return item != nullptr && (fItems->Object == nullptr || fItems->Object->IndexOfItem(item) < 0);
}

void TfrmHijack::RedrawFrames() {
    // The frames are drawn from the world as it now is: an item that changed hands is shown no more.
    if (ItemLeftTheItemsFrame(fItems->SelectedItem)) UpdateGroups(GroupsKeepSelections);
    ObjectInfo->Refresh();
    for (TfGroup* panel : Panels) panel->Redraw();
    fItems->Draw();
}

// ---- Frames ----

void TfrmHijack::GroupSelect(TObject* Sender) {
    for (TfGroup* panel : Panels) {
        if (panel != Sender) panel->ClearSelection(false);
    }
    UpdateGroups(GroupsItemsReset);
    RefreshScreen(State);
}

void TfrmHijack::GroupMoved(GGroup* Group, GGameObject* Object) { ::GroupMoved(State, Group, Object); }

void TfrmHijack::ItemsSelect(TObject*) {
    UpdateGroups(GroupsKeepSelections);
    RefreshScreen(State);
}

void TfrmHijack::LetGoOf(const GGameObject* object) {
    for (TfGroup* panel : Panels) panel->LetGoOf(object);
    fItems->LetGoOf(object);
    ObjectInfo->LetGoOf(object);
}

void TfrmHijack::LetGoOf(const GBagItem* item) {
    for (TfGroup* panel : Panels) panel->LetGoOf(item);
    fItems->LetGoOf(item);
    ObjectInfo->LetGoOf(item);
}

void TfrmHijack::LetGoOf(const GGroup* group) {
    for (TfGroup* panel : Panels) panel->LetGoOf(group);
    ObjectInfo->LetGoOf(group);
}

void TfrmHijack::RefuseLeaderChange(TObject*) { ::RefuseLeaderChange(State); }

void TfrmHijack::SetDriver(TObject*) { ::SetDriver(State, AsPerson(ObjectInfo->Object)); }

void TfrmHijack::AppHint(TObject*) {
    State.HintText = Application ? Application->Hint() : AnsiString();
    Invalidate();
}

// ---- Form ----

void TfrmHijack::FormCreate(TObject*) { Brush.Style = bsClear; }

void TfrmHijack::FormCloseQuery(TObject*, bool& CanClose) { CanClose = ScreenCloseQuery(State); }

void TfrmHijack::FormClose(TObject*, TCloseAction&) { StopLoops(); }

void TfrmHijack::FormKeyPress(TObject*, char& Key) {
    switch (ScreenKeyPress(State, Key)) {
    case GScreenKey::Close:
        Key = 0;
        ModalResult = mrOk;
        break;
    case GScreenKey::Consumed: Key = 0; break;
    case GScreenKey::Passed: break;
    }
}

void TfrmHijack::FollowTurnWithOkButton() {
    // Hidden while a turn runs, then next turn or close.
    const int glyph = OkButtonGlyph(State);
    if (btnOk->Tag != glyph) SetupButton3(btnOk, glyph, OkButtonHint(State));
}

void TfrmHijack::PreparePaint() { FollowTurnWithOkButton(); }

void TfrmHijack::FormPaint(TObject*) {
    FollowTurnWithOkButton();

    // One off-screen picture for the life of the screen: the narrative repaints it after every line.
    TBitmap& picture = *paintBuffer;
    picture.SetPixelFormat(pf32bit); // the icons are darkened by blending, which takes 32-bit pictures only
    picture.SetSize(Width, Height);
    TCanvas* canvas = picture.Canvas();
    // What lies outside a paint of part of the screen is never shown, so it is not composed either.
    if (Canvas()->Clipped())
        canvas->SetClip(Canvas()->ClipRect());
    else
        canvas->ClearClip();
    const TRect clip = canvas->ClipRect();
    canvas->Draw(0, 0, Background());

    FrameAround(canvas, rlActions, 1, FrameColour);
    FrameAround(canvas, rlActions, 2, OutlineColour);
    FrameAround(canvas, fItems, 1, OutlineColour);
    if (btnOk->Visible) FrameAround(canvas, btnOk, 0, OutlineColour);

    canvas->Pen.Color = OutlineColour;
    canvas->MoveTo(0, Height - 18);
    canvas->LineTo(Width, Height - 18);
    canvas->Pen.Color = clBlack;
    canvas->MoveTo(0, CaptionStrip);
    canvas->LineTo(Width, CaptionStrip);

    canvas->Brush.Style = bsClear;
    canvas->Font.Name = "Arial";
    canvas->Font.Style = 0;
    canvas->Font.Color = clWhite;
    canvas->Font.SetSize(9);
    canvas->TextOut(6, 5, State.Caption);

    canvas->Font.SetSize(8);
    for (int k = 0; k < PanelCount; ++k) {
        TfGroup* panel = Panels[k];
        GGroup* group = GetPanelGroup(State, k);
        if (!panel->Visible || group == nullptr) continue;
        // A distance gauge leaves its own font colour behind.
        canvas->Brush.Style = bsClear;
        canvas->Font.Color = clWhite;
        canvas->TextOut(panel->Left + 2, panel->Top - 15, group->GetName());
        FrameAround(canvas, panel, 1, OutlineColour);
        // The distance is the gauge's value; a group within 10 of the crew shows no bar.
        if (k >= PanelFirstEnemy || group->Kind == GroupTarget)
            DrawGauge(canvas, panel->Left, panel->Top + panel->Height - 11, 0, group->SceneDistance, "",
                      GaugeDistanceStyle);
    }
    canvas->Brush.Style = bsClear;
    canvas->Font.Color = clWhite;
    canvas->TextOut(ObjectInfo->Left + 2, ObjectInfo->Top - 15, ObjectInfo->GetTitle());
    canvas->TextOut(fItems->Left + 2, fItems->Top - 15, fItems->GetCaption());
    canvas->TextOut(6, Height - 17, State.HintText);

    if (!State.Finished) {
        int32_t list[TurnActionCount];
        const int32_t n = GetAvailableTurnActions(State, list);
        for (int32_t i = 0; i < n; ++i) {
            const int x = TurnIconLeft + TurnIconStep * i;
            const int a = list[i];
            canvas->CopyRect(Rect(x, TurnIconTop, x + TurnIconSize, TurnIconTop + TurnIconSize), activities->Canvas(),
                             Rect(a * TurnIconSize, 0, (a + 1) * TurnIconSize, TurnIconSize));
            Frame(canvas, x - 1, TurnIconTop - 1, x + TurnIconSize + 1, TurnIconTop + TurnIconSize + 1, FrameColour);
            const TRect dark = OverlapRect(Rect(x, TurnIconTop, x + TurnIconSize, TurnIconTop + TurnIconSize), clip);
            if (a != State.TurnAction && dark.Right > dark.Left)
                AlphaBlendBitmap(&picture, dark.Left, dark.Top, IconDarkening, nullptr, dark.Height(), dark.Width(), 0,
                                 0, clBlack, nullptr);
        }
        if (n > 0)
            Frame(canvas, TurnIconLeft - 2, TurnIconTop - 2, TurnIconLeft + 1 + TurnIconStep * n,
                  TurnIconTop + TurnIconSize + 2, OutlineColour);
        canvas->Font.SetSize(10);
        for (const GNextWorkAction& line : State.Choices) {
            if (!line.Shown) continue;
            const int cell = line.Chosen ? 0 : 18;
            canvas->CopyRect(Rect(line.X, line.Y, line.X + 18, line.Y + 18), checkbox->Canvas(),
                             Rect(cell, 0, cell + 18, 18));
            Frame(canvas, line.X - 1, line.Y - 1, line.X + 19, line.Y + 19, OutlineColour);
            canvas->Brush.Style = bsClear;
            canvas->Font.Color = clWhite;
            DrawTextInRect(canvas, line.ShownText, line.X + 24, line.Y + 1, ChoiceTextWidth, 0);
        }
    }

    if (State.ActionCode != ActAttack && State.ActionCode != ActAttacked) {
        const int32_t readiness =
            CurrentCity >= 1 && CurrentCity <= CityCount ? Cities[CurrentCity - 1].PoliceReadiness : 0;
        // Readiness is the value and the alarm the second value, so the orange part is the alarm raised beyond it.
        DrawGauge(canvas, AlarmGaugeLeft, AlarmGaugeTop, State.AlarmLevel, readiness, "警方响应指数", GaugeAlarmStyle);
    }

    PaintButtonGlyph(canvas, btnBorderMinimize);
    PaintButtonGlyph(canvas, btnBorderRestore);
    PaintButtonGlyph(canvas, btnBorderClose);
    PaintButtonGlyph(canvas, btnOk);
    Canvas()->Draw(0, 0, &picture);
}

void TfrmHijack::FormPaintAreas(std::vector<TPaintArea>& areas) {
    // The background with the frames and rules that stay where they are, under everything else.
    TPaintKey back;
    back.Add(Background());
    back.Add(Rect(Width, Height, 0, 0));
    back.Add(rlActions->BoundsRect());
    back.Add(fItems->BoundsRect());
    areas.push_back(PaintArea(Rect(0, 0, Width, Height), back));

    TBitmap scratch;
    TCanvas* measure = scratch.Canvas();
    measure->Font.Name = "Arial";
    measure->Font.Style = 0;
    measure->Font.SetSize(9);
    areas.push_back(PaintArea(TextPaintBounds(measure, 6, 5, State.Caption), Keyed(State.Caption)));

    measure->Font.SetSize(8);
    for (int k = 0; k < PanelCount; ++k) {
        TfGroup* panel = Panels[k];
        GGroup* group = GetPanelGroup(State, k);
        const bool shown = panel->Visible && group != nullptr;
        const AnsiString name = shown ? group->GetName() : AnsiString();
        areas.push_back(PaintArea(TextPaintBounds(measure, panel->Left + 2, panel->Top - 15, name), Keyed(name)));
        areas.push_back(PaintArea(Around(panel, 1), Keyed(shown)));
        // A bar shows the distance, and none within 10.
        const bool bar =
            shown && (k >= PanelFirstEnemy || group->Kind == GroupTarget) && std::abs(group->SceneDistance) > 10;
        TPaintKey distance = Keyed(bar);
        if (bar) distance.Add(static_cast<uint64_t>(static_cast<uint32_t>(group->SceneDistance)));
        areas.push_back(PaintArea(DistanceBarArea(panel), distance));
    }
    const AnsiString title = ObjectInfo->GetTitle(), caption = fItems->GetCaption();
    areas.push_back(
        PaintArea(TextPaintBounds(measure, ObjectInfo->Left + 2, ObjectInfo->Top - 15, title), Keyed(title)));
    areas.push_back(PaintArea(TextPaintBounds(measure, fItems->Left + 2, fItems->Top - 15, caption), Keyed(caption)));
    areas.push_back(PaintArea(TextPaintBounds(measure, 6, Height - 17, State.HintText), Keyed(State.HintText)));

    int32_t list[TurnActionCount];
    const int32_t n = State.Finished ? 0 : GetAvailableTurnActions(State, list);
    TPaintKey icons = Keyed(static_cast<uint64_t>(n) << 8 | State.TurnAction);
    for (int32_t i = 0; i < n; ++i) icons.Add(static_cast<uint64_t>(list[i]));
    const TRect row = n > 0 ? Rect(TurnIconLeft - 2, TurnIconTop - 2, TurnIconLeft + 1 + TurnIconStep * n,
                                   TurnIconTop + TurnIconSize + 2)
                            : TRect{};
    areas.push_back(PaintArea(row, icons));

    // A choice's text is laid out in its rectangle below the check box's top, as high as its lines.
    measure->Font.SetSize(10);
    for (const GNextWorkAction& line : State.Choices) {
        const bool shown = !State.Finished && line.Shown;
        TPaintKey key = Keyed(static_cast<uint64_t>(shown) << 1 | line.Chosen);
        TRect bounds;
        if (shown) {
            key.Add(line.ShownText);
            key.Add(Rect(line.X, line.Y, 0, 0));
            const int textBottom = line.Y + 1 + GetTextHeight(measure, line.ShownText, ChoiceTextWidth);
            bounds = Rect(line.X - 1, line.Y - 1, line.X + 24 + ChoiceTextWidth, std::max(line.Y + 19, textBottom));
        }
        areas.push_back(PaintArea(bounds, key));
    }

    const bool alarm = State.ActionCode != ActAttack && State.ActionCode != ActAttacked;
    TPaintKey gauge = Keyed(alarm);
    if (alarm) {
        const int32_t readiness =
            CurrentCity >= 1 && CurrentCity <= CityCount ? Cities[CurrentCity - 1].PoliceReadiness : 0;
        gauge.Add(static_cast<uint64_t>(static_cast<uint32_t>(State.AlarmLevel)) << 32 |
                  static_cast<uint32_t>(readiness));
    }
    areas.push_back(PaintArea(
        Rect(AlarmGaugeLeft - 3, AlarmGaugeTop - 6, AlarmGaugeLeft + AlarmGaugeWidth + 3, AlarmGaugeTop + 20), gauge));

    // The glyphs, and the OK button's edge while it shows.
    for (TSpeedButton* b : {btnBorderMinimize, btnBorderRestore, btnBorderClose, btnOk}) {
        TPaintKey key;
        key.Add(b->Glyph());
        key.Add(static_cast<uint64_t>(b->Visible) << 33 | static_cast<uint64_t>(b->Enabled) << 32 |
                static_cast<uint32_t>(b->NumGlyphs));
        areas.push_back(PaintArea(
            UnionRect(b->BoundsRect(), Bounds(b->Left + 1, b->Top + 1, b->Glyph()->Width(), b->Glyph()->Height())),
            key));
    }
}

void TfrmHijack::FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && InCaptionStrip(Y)) {
        TSkinnedForm::FormMouseDown(Sender, Button, Shift, X, Y);
        return;
    }
    ScreenClick(State, X, Y);
}

void TfrmHijack::FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (CaptionDragRunning()) {
        TSkinnedForm::FormMouseMove(Sender, Shift, X, Y);
        return;
    }
    if (State.Finished) return;
    const int32_t turnAction = TurnIconAt(State, X, Y);
    if (turnAction >= 0) {
        State.HintText = TurnIconHint(turnAction);
        Invalidate();
    } else if (!State.HintText.empty()) {
        State.HintText.clear();
        Invalidate();
    }
}

void TfrmHijack::btnBorderMinimizeClick(TObject*) {
    if (Application) Application->Minimize();
}

void TfrmHijack::btnBorderCloseClick(TObject*) { Close(); }

void TfrmHijack::btnOkClick(TObject*) { ::btnOkClick(State); }
