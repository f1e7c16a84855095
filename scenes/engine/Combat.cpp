#include "scenes/engine/Combat.h"

#include "scenes/engine/ActionView.h"
#include "scenes/engine/TurnDriver.h"

void btnOkClick(GActionState& s) {
    if (s.Finished) {
        s.View->CloseScreen();
        return;
    }
    PlayTurn(s, true, true, false);
}

void ReportVehicleMove(GActionState& s, GGroup* group, GGameObject* object) { (void)s, (void)group, (void)object; }
