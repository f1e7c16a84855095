// The action screen: the modal window in which one theft, robbery, race or fight is played, in the main
// window's place. It owns the action's state and shows it: eight group panels, the details and items of the
// selection, the narrative, the turn-action icons, the choice lines, the alarm and the OK button. Its rules
// are the engine's (scenes/engine); the form paints, dispatches, and is the engine's view.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/SkinnedForm.h"
#include "platform/Controls.h"
#include "scenes/engine/ActionState.h"
#include "scenes/engine/ActionView.h"

class TfGroup;
class TfItems;
class TfObjectInfo;
class TfRichLabel;
class THijackHost;
class GBagItem;
class GGameObject;
class GGroup;

class TfrmHijack : public TSkinnedForm, public GActionView {
public:
    explicit TfrmHijack(TComponent* AOwner);
    ~TfrmHijack() override;

    GActionState State;

    TfObjectInfo* ObjectInfo;
    TfItems* fItems;
    TfRichLabel* rlActions;
    TfGroup* fEnemyGroup1;
    TfGroup* fEnemyGroup2;
    TfGroup* fEnemyGroup3;
    TfGroup* fEnemyGroup4;
    TfGroup* fEnemyGroup5;
    TfGroup* fWorkGroup;
    TfGroup* fAlphaGroup;
    TfGroup* fHiddenCarsGroup;
    // fWorkGroup, fAlphaGroup, fHiddenCarsGroup, then the five enemy panels.
    TfGroup* Panels[PanelCount];
    TSpeedButton* btnOk;
    TSpeedButton* btnBorderMinimize;
    TSpeedButton* btnBorderRestore;
    TSpeedButton* btnBorderClose;

    // The hero's arrest dialog; the main window's action sets it. Without it the arrest is only logged.
    std::function<void(GPerson* hero)> OnArrestDialog;
    // The narrative's pauses; tests replace it.
    std::function<void(uint32_t milliseconds)> OnSleep;

    // ---- The engine's view ----
    void AddNarrativeLine(const AnsiString& text, uint32_t colour) override;
    void PlaySound(int32_t number, int32_t distance) override;
    void StopSound(int32_t number) override;
    void StopLoops() override;
    void ProcessMessages() override;
    void Wait(uint32_t milliseconds) override;
    void SetBusyCursor(bool busy) override;
    int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) override;
    void ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) override;
    void ShowArrestDialog(GPerson* hero) override;
    void UpdateGroups(GGroupsUpdate update) override;
    bool PanelHasSelection(int32_t panel) override;
    void RedrawFrames() override;
    void Repaint() override { Invalidate(); }
    void CloseScreen() override { ModalResult = mrOk; }
    // The panels, the details and the items let go of what the world is about to free.
    void LetGoOf(const GGameObject* object) override;
    void LetGoOf(const GBagItem* item) override;
    void LetGoOf(const GGroup* group) override;

    void GroupSelect(TObject* Sender);
    void GroupMoved(GGroup* Group, GGameObject* Object);
    void ItemsSelect(TObject* Sender);
    void RefuseLeaderChange(TObject* Sender);
    void SetDriver(TObject* Sender);
    void AppHint(TObject* Sender);

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyPress(TObject* Sender, char& Key);
    // Paints on one picture kept for the life of the screen, and its caption is the action's, over the frames.
    // A paint held to part of the screen composes only that part.
    void FormPaint(TObject* Sender) override;
    // Each place FormPaint draws something that changes, keyed by what it draws there, so the screen is painted
    // only where a turn changed it.
    void FormPaintAreas(std::vector<TPaintArea>& areas);
    // The OK button follows the turn before the screen looks for what changed.
    void PreparePaint() override;
    // A press below the caption strip is the screen's click, and a move shows the hint of a turn icon.
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
    void btnBorderMinimizeClick(TObject* Sender);
    void btnBorderCloseClick(TObject* Sender);
    void btnOkClick(TObject* Sender);

private:
    void FollowTurnWithOkButton();
    // The item (the items frame's selection) is no longer in its object's bag.
    bool ItemLeftTheItemsFrame(const GBagItem* item) const;
    TBitmap* activities;
    TBitmap* checkbox;
    TBitmap* paintBuffer;
    TCursor savedCursor = crDefault;
};

// Set while an action screen exists.
extern TfrmHijack* frmHijack;

// The main window's action: builds the screen, runs it in the main window's place and applies the outcome.
void RunAction(THijackHost& main, int32_t actionCode, GGroup* crew, bool endsDay, GGameObject* target);
