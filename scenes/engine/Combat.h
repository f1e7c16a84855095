// What a group does in its turn besides acting on the target: attacking, moving and racing, the other turn
// actions; the OK button, the leaders' extra or lost moves, and cars moved between the crew's panels.
#pragma once

#include <cstdint>

#include "scenes/engine/ActionState.h"

// Every member of the attacking group strikes or shoots at the target group (turn action 12 only).
void DoAttack(GActionState& s, GGroup* attacker, int32_t turnAction, GGroup* target);
// One attack: the weapon by range and cars, the hit, armour or the car part hit, damage, knock-out and death.
// The distance is the enemy group's scene distance; the cars are the groups' current cars, or null.
void ResolveAttack(GActionState& s, GCar* attackerCar, GPerson* attacker, int32_t distance, GGroup* targetGroup,
                   GPerson* victim, GCar* targetCar, GGroup* attackingGroup, int32_t turnAction);
// Turn actions 9 to 11; the crew passes the turn's alarm increment, an enemy group null.
void DoMove(GActionState& s, GGroup* group, int32_t turnAction, int32_t* increment);
// Turn actions 0, 2 to 8 and 13; the crew passes the turn's alarm increment, an enemy group null.
void DoTurnAction(GActionState& s, GGroup* group, int32_t turnAction, int32_t* increment);

// The OK button (and Space): closes a finished action, moves the crew's car, or plays a turn.
void btnOkClick(GActionState& s);
void ApplyLeaderEffect(GActionState& s, GGroup* group, bool extra);
// Narrates a car that came into the group.
void ReportVehicleMove(GActionState& s, GGroup* group, GGameObject* object);
