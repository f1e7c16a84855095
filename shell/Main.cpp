#include "shell/Main.h"

#include "foundation/Msgbox.h"
#include "foundation/Richlabel.h"
#include "foundation/Sound.h"
#include "shell/Map.h"
#include "world/EventLog.h"
#include "world/Objects.h"

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(TComponent* AOwner) : TForm(AOwner) {
    Name = "frmMain";
    SetBounds(MainDesignedLeft, MainDesignedTop, MainClientWidth, MainClientHeight);
    fMap = new TfMap(this);
    fMap->SetParent(this);
    fMap->SetBounds(207, 76, MapFramePixels, MapFramePixels);
    frameGroup0 = frameGroup1 = frameGroup2 = frameGroup3 = nullptr;
    ObjectInfo = nullptr;
    fItems = nullptr;
    rlEvents = new TfRichLabel(this);
    rlEvents->SetParent(this);
    SetHost(this);
}

TfrmMain::~TfrmMain() {
    if (&Host() == this) SetHost(nullptr);
}

void TfrmMain::StartGame(bool, bool, const AnsiString&) {}
void TfrmMain::ApplyDifficulty() {}
bool TfrmMain::CloseIfQuitRequested() { return false; }
void TfrmMain::FormCreate(TObject*) { Brush.Style = bsClear; }
void TfrmMain::FormShow(TObject*) {}
void TfrmMain::FormCloseQuery(TObject*, bool& CanClose) { CanClose = true; }

void TfrmMain::RefreshPanels(bool, bool, bool, bool) {}
void TfrmMain::fMapGroupSelected(TObject*) {}
void TfrmMain::GroupSelect(TObject*) {}
void TfrmMain::ItemsSelect(TObject*) {}
bool TfrmMain::RemoveItem(GGameObject* owner, GBagItem* item, int32_t index) {
    return GWorldHost::RemoveItem(owner, item, index);
}
bool TfrmMain::DeleteObject(GGameObject* object, int32_t index) { return GWorldHost::DeleteObject(object, index); }
void TfrmMain::AddEvent(const AnsiString& text, TColor colour, bool tomorrow) { ::AddEvent(text, colour, tomorrow); }
void TfrmMain::ShowTodayEvents() {}
void TfrmMain::btnEventsHistoryClick(TObject*) {}

void TfrmMain::UpdateStatus() {}
void TfrmMain::FormPaint(TObject*) {}
void TfrmMain::AppHint(TObject*) { Invalidate(); }
void TfrmMain::SetLeaderClick(TObject*) {}
void TfrmMain::SetDriverClick(TObject*) {}
void TfrmMain::btnMoreDebtClick(TObject*) {}
void TfrmMain::btnQuestsClick(TObject*) {}
void TfrmMain::btnContactsClick(TObject*) {}
void TfrmMain::btnMoreExpensesClick(TObject*) {}
void TfrmMain::btnPoliceReadinessesClick(TObject*) {}
void TfrmMain::btnBorderMinimizeClick(TObject*) {}
void TfrmMain::btnBorderCloseClick(TObject*) { Close(); }
void TfrmMain::btnMenuClick(TObject*) {}
void TfrmMain::PopupHowToPlayClick(TObject*) {}
void TfrmMain::PopupAboutClick(TObject*) {}
void TfrmMain::PopupNewClick(TObject*) {}
void TfrmMain::PopupLoadClick(TObject*) {}
void TfrmMain::PopupSaveClick(TObject*) {}
void TfrmMain::PopupEditCharacterClick(TObject*) {}
void TfrmMain::PopupEditCarsClick(TObject*) {}
void TfrmMain::PopupOptionsClick(TObject*) {}
void TfrmMain::PopupScoresClick(TObject*) {}
void TfrmMain::PopupExitClick(TObject*) { Close(); }
void TfrmMain::FormKeyDown(TObject*, WORD&, TShiftState) {}
void TfrmMain::FormKeyPress(TObject*, char&) {}
void TfrmMain::reEventsKeyPress(TObject*, char& Key) { Key = 0; }
void TfrmMain::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfrmMain::FormMouseMove(TObject*, TShiftState, int, int) {}
void TfrmMain::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}

int32_t TfrmMain::ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) {
    return ::ShowMsgBox(text, caption, static_cast<unsigned>(flags));
}
void TfrmMain::ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) {
    Application->MessageBox(text, caption, static_cast<unsigned>(flags));
}
void TfrmMain::PlaySound(int32_t number, int32_t distance) {
    if (SoundManager) SoundManager->Play(static_cast<uint8_t>(number), distance);
}
GGroup* TfrmMain::GetMapSelectedGroup() { return fMap ? fMap->SelectedGroup : nullptr; }
void TfrmMain::ClearMapSelection(bool notify) {
    if (fMap) fMap->ClearSelection(notify);
}

// ---- Operations whose rules live with the day cycle, travel, the action screen and the game over ----
// Each stays inert until its own unit defines it; an action is refused without a word.
void TfrmMain::btnWaitClick(TObject*) {}
void TfrmMain::NextDay(int32_t) {}
void TfrmMain::BorrowToPay(GGroup*, int32_t) {}
void TfrmMain::fMapRaid(int32_t) {}
void TfrmMain::fMapGangAttack(int32_t, GMiscPlace*) {}
void TfrmMain::fMapLenderVisit(int32_t, GServPlace*) {}
void TfrmMain::btnSwitchClick(TObject*) {}
void TfrmMain::FlyToCity() {}
void TfrmMain::DriveToCity() {}
void TfrmMain::Retire() {}
void TfrmMain::PerformAction(int32_t, GGroup*, bool, GGameObject*) {}
void TfrmMain::ProcessLoot(GGameObject*, bool) {}
void TfrmMain::ProcessArrests(GGroup*, bool) {}
void TfrmMain::GameOver(bool, int32_t) {}
