// The main window's side of the game day: the rest button and the days it runs, and the map events (a police
// raid, a gang attack, a lender's visit) handed to the day's rules in world/Daycycle.h with the dialogs and the
// action screen they may need.
#include <memory>

#include "foundation/Sound.h"
#include "platform/Forms.h"
#include "shell/Main.h"
#include "shell/Map.h"
#include "shell/Popup.h"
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
    ::RestDays(*fMap, days);
    ShowTodayEvents();
    UpdateStatus();
    Screen->Cursor = previous;
}

void TfrmMain::BorrowToPay(GGroup* creditor, int32_t amount) { ::BorrowToPay(creditor, amount); }

namespace {

GMapEventActions MainWindowActions(TfrmMain* main) {
    GMapEventActions a;
    a.PerformAction = [main](int32_t action, GGroup* crew, GGameObject* target) {
        main->PerformAction(action, crew, false, target);
    };
    a.ShowDebtCollector = [main](GServPlace* lender) {
        ModalDialog<TfrmPopup> popup(&frmPopup, main);
        popup->SetupDebtCollection(lender);
        popup->ShowModal();
        return popup->Attack;
    };
    a.UpdateStatus = [main]() { main->UpdateStatus(); };
    return a;
}

} // namespace

void TfrmMain::fMapRaid(int32_t city) { HandleRaid(city, MainWindowActions(this)); }

void TfrmMain::fMapGangAttack(int32_t city, GMiscPlace* gang) { HandleGangAttack(city, gang, MainWindowActions(this)); }

void TfrmMain::fMapLenderVisit(int32_t city, GServPlace* lender) {
    HandleLenderVisit(city, lender, MainWindowActions(this));
}
