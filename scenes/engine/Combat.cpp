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

// Until the fights, moves and the other turn actions are played, a group's turn does nothing.
void DoAttack(GActionState& s, GGroup* attacker, int32_t turnAction, GGroup* target) {
    (void)s, (void)attacker, (void)turnAction, (void)target;
}

void DoMove(GActionState& s, GGroup* group, int32_t turnAction, int32_t* increment) {
    (void)s, (void)group, (void)turnAction, (void)increment;
}

void DoTurnAction(GActionState& s, GGroup* group, int32_t turnAction, int32_t* increment) {
    (void)s, (void)group, (void)turnAction, (void)increment;
}

void ApplyLeaderEffect(GActionState& s, GGroup* group, bool extra) { (void)s, (void)group, (void)extra; }
