// The main window's side of the game day: the rest button and the days it runs, and what the map's events (a
// police raid, a gang attack, a lender's visit, played by the world's rules in world/Daycycle.h) ask of the
// window: the action screen and the debt collector's dialog.
#include <memory>

#include "foundation/Sound.h"
#include "platform/Forms.h"
#include "shell/Main.h"
#include "shell/Popup.h"
#include "world/CityMap.h"
#include "world/Daycycle.h"
#include "world/Objects.h"
#include "world/Sounds.h"

void TfrmMain::btnWaitClick(TObject*) {
    if (Busy) return;
    Busy = true;
    // The rest changes the window at once: what the pumps would show is painted once, when it is over, or
    // behind a dialog the day opens.
    btnWait->Hide();
    Application->ProcessMessagesPaintingLater();
    PlaySound(SndNextTurn, 0);
    NextDay(1);
    btnWait->Show();
    Busy = false;
    CloseIfQuitRequested();
}

void TfrmMain::NextDay(int32_t days) {
    const TCursor previous = Screen->Cursor;
    Screen->Cursor = crHourGlass;
    Application->ProcessMessagesPaintingLater();
    ::RestDays(WorldMap(), days);
    ShowTodayEvents();
    UpdateStatus();
    Screen->Cursor = previous;
}

void TfrmMain::BorrowToPay(GGroup* creditor, int32_t amount) { ::BorrowToPay(creditor, amount); }

void TfrmMain::StartAction(int32_t action, GGroup* crew, GGameObject* target) {
    PerformAction(action, crew, false, target);
}

bool TfrmMain::ShowDebtCollector(GServPlace* lender) {
    ModalDialog<TfrmPopup> popup(&frmPopup, this);
    popup->SetupDebtCollection(lender);
    popup->ShowModal();
    return popup->Attack;
}
