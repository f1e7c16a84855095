#include "scenes/engine/TurnDriver.h"

// The scene is not played yet: an action shows its screen, and the screen can be closed.
void StartAction(GActionState& s) { (void)s; }

void FinishAction(GActionState& s) { (void)s; }

void PlayTurn(GActionState& s, bool crewActs, bool enemiesAct, bool afterMove) {
    (void)crewActs, (void)enemiesAct, (void)afterMove;
    if (s.Busy) return;
}
