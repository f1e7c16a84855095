// Which turn actions the crew may choose before a turn and which one is suggested, and what each opposing
// group does in its turn.
#include <cstdlib>

#include "rules/Utilities.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"

namespace {

// The turn actions that the crew's items unlock, with the item category that does it.
struct GToolTurnAction {
    // Used as an index into TurnActionTable, so a row has to name a valid turn action.
    int32_t TurnAction;
    uint8_t Category;
};
const GToolTurnAction ToolTurnActions[] = {
    {TurnFitTracker, CatGpsTracker},
    {TurnFitJammer, CatGpsJammer},
    {TurnSpyCamera, CatSpyCamera},
    {TurnPhoto, CatInstantCamera},
};

// Law and gang groups with able members count as hostile at once, before any shot. Civilians count
// only between the victim's turning hostile and its submission: an able civilian group with
// VictimHostile 1 and VictimSubmitted 1 gives false.
bool CanTurnHostile(const GActionState& s) {
    if (CountLawGroups(s, false) > 0 || CountGangGroups(s, false) > 0) return true;
    return CountCivilianGroups(s, false) > 0 && s.VictimHostile && !s.VictimSubmitted;
}

// Picks the suggestion in falling order of claim. The lowest-numbered action both preferred and
// available wins; otherwise the last choice stays while it is still on offer. A result of TurnWait
// is then replaced by the target, by the move that suits the action, or by leaving.
void ChooseDefaultTurnAction(GActionState& s) {
    GTurnActionFlags* table = s.TurnActionTable;
    for (int32_t t = 0; t < TurnActionCount; ++t) {
        if (table[t].Preferred && table[t].Available) {
            s.TurnAction = static_cast<uint8_t>(t);
            break;
        }
    }
    if (!table[s.TurnAction].Available) s.TurnAction = TurnWait;
    // TurnWait is treated as no choice, so even a crew that waited on purpose is offered the
    // target again next turn.
    if (s.TurnAction == TurnWait && table[TurnTarget].Available) s.TurnAction = TurnTarget;
    if (s.TurnAction == TurnWait) {
        if (s.ActionCode == ActRace && table[TurnRace].Available)
            s.TurnAction = TurnRace;
        else if (s.ActionCode == ActAttack && table[TurnApproach].Available)
            s.TurnAction = TurnApproach;
    }
    if (s.TurnAction == TurnWait && table[TurnLeave].Available) s.TurnAction = TurnLeave;
}

} // namespace

// Works in two separate passes. With rereadTools true it sets only Enabled, from the items
// carried, and returns; with false it rebuilds Available from Enabled and the scene. A change of
// tools therefore reaches the offer only after a later call with false.
void UpdateTurnActions(GActionState& s, bool rereadTools) {
    GTurnActionFlags* table = s.TurnActionTable;
    if (rereadTools) {
        for (const GToolTurnAction& row : ToolTurnActions) {
            const bool carried = s.CrewGroup != nullptr && s.CrewGroup->FindItemCarrier(row.Category, false) != nullptr;
            // Written in both directions, so an action whose tool is gone is switched off again.
            table[row.TurnAction].Enabled = carried ? 1 : 0;
        }
        return;
    }
    // Available starts from zero on each pass, while Enabled and Preferred carry over from earlier
    // steps.
    for (GTurnActionFlags& flags : s.TurnActionTable) flags.Available = 0;
    table[TurnWait].Available = 1;
    if (s.CrewGroup != nullptr && s.CrewGroup->Derived.Able > 0) {
        for (GTurnActionFlags& flags : s.TurnActionTable) {
            if (flags.Enabled) flags.Available = 1;
        }
        if (s.Choices[0].StepCode != NoStep && !s.CrewLeaving) table[TurnTarget].Available = 1;
        const int32_t law = CountLawGroups(s, false);
        if (law > 0) table[TurnSurrender].Available = 1;
        const bool hostile = CanTurnHostile(s);
        // Racing is offered only while no able law group is present. Once one appears, the race
        // action falls through to the branch below and may leave instead.
        if (s.ActionCode == ActRace && law == 0) {
            table[TurnRace].Available = 1;
        } else if (!s.Surrounded) {
            table[TurnLeave].Available = 1;
            // Approaching makes sense only while no hostile group is in range; attacking, below,
            // is offered at whatever distance.
            if (hostile && CountHostileGroupsInRange(s) == 0) table[TurnApproach].Available = 1;
        }
        if (hostile) table[TurnAttack].Available = 1;
        ChooseDefaultTurnAction(s);
    }
    // Also covers a crew without able members: it skipped the default choice above and may still
    // hold an action that is no longer on offer.
    if (s.TurnAction >= TurnActionCount || !table[s.TurnAction].Available) s.TurnAction = TurnWait;
}

// Decides by health first, then distance, and lets a running fight override both. An invalid
// panel, an empty one or a group without able members waits.
int32_t ChooseEnemyAction(GActionState& s, int32_t panel) {
    if (panel < 0 || panel >= EnemyPanelCount) return TurnWait;
    const GGroup* group = s.EnemyGroups[panel];
    if (group == nullptr || group->Derived.Able <= 0) return TurnWait;
    // Racers leave here, so neither health nor a fight makes them drop out or attack.
    if (group->Derived.Racers > 0) return s.AlarmLevel < FullAlarm && s.RaceLap < s.RaceLaps ? TurnRace : TurnWait;

    int64_t health = 0;
    for (int32_t i = 0; i < EnemyCount; ++i) {
        if (Enemies[i] != nullptr && Enemies[i]->GroupId == group->Id) health += Enemies[i]->Health;
    }
    // With Members 3 and healths of 20, 30 and 40 the mean is 90 / 3 = 30, below 33, so the group
    // wants to leave whatever its distance.
    const int64_t meanHealth = group->Derived.Members > 0 ? health / group->Derived.Members : 0;
    int32_t choice = TurnWait;
    if (meanHealth < 33)
        choice = TurnLeave;
    else if (group->SceneDistance < -10)
        choice = TurnLeave;
    else if (group->SceneDistance > 10 && s.LeaveTurns < ChaseTurns)
        choice = TurnApproach;

    const GGroupDerived& d = group->Derived;
    const bool fights = ((d.Lawmen > 0 || d.Gangsters > 0) && s.FightStarted) ||
                        (d.Civilians > 0 && s.VictimHostile && !s.VictimSubmitted);
    // A group with nothing else to do attacks for certain; one about to leave or approach attacks
    // half the time.
    if (fights && (Chance(0.5) || choice == TurnWait)) choice = TurnAttack;
    return choice;
}
