// The questions the turn keeps asking of the scene: which enemy panel is free, how many groups of each sort
// are on the scene, whether the target is taken and whether the crew is still free; and the choice lines.
#include "scenes/engine/TurnDriver.h"
#include "world/Objects.h"

namespace {

bool IsActive(const GGroup* group) { return group != nullptr && group->Derived.Able > 0; }

template <class Holds> int32_t CountEnemyGroups(const GActionState& s, bool all, Holds holds) {
    int32_t n = 0;
    for (const GGroup* group : s.EnemyGroups) {
        if (group == nullptr || !holds(group->Derived)) continue;
        if (all || IsActive(group)) ++n;
    }
    return n;
}

} // namespace

int32_t FindFreeEnemySlot(const GActionState& s) {
    for (int32_t k = 0; k < EnemyPanelCount; ++k) {
        if (s.EnemyGroups[k] != nullptr && s.EnemyGroups[k]->Derived.Objects == 0) return k;
    }
    return -1;
}

int32_t CountLawGroups(const GActionState& s, bool all) {
    return CountEnemyGroups(s, all, [](const GGroupDerived& d) { return d.Lawmen > 0; });
}

int32_t CountCivilianGroups(const GActionState& s, bool all) {
    return CountEnemyGroups(s, all, [](const GGroupDerived& d) { return d.Civilians > 0; });
}

int32_t CountRacerGroups(const GActionState& s, bool all) {
    return CountEnemyGroups(s, all, [](const GGroupDerived& d) { return d.Racers > 0; });
}

int32_t CountGangGroups(const GActionState& s, bool all) {
    return CountEnemyGroups(s, all, [](const GGroupDerived& d) { return d.Gangsters > 0; });
}

bool IsTargetTaken(const GActionState& s) {
    if (s.TargetCar == nullptr) return false;
    if (s.TargetCar->GangOwned) return true;
    return s.CrewCar != nullptr && s.CrewCar->ActionFlags[0] != 0;
}

bool AnyCrewOut(const GActionState& s) {
    if (s.CrewGroup == nullptr) return false;
    for (int32_t i = 0; i < PersonCount; ++i) {
        const GPerson* person = Persons[i];
        if (person != nullptr && person->GroupId == s.CrewGroup->Id && person->Caught) return true;
    }
    return false;
}

bool AllCrewOut(const GActionState& s) {
    if (s.CrewGroup == nullptr) return true;
    for (int32_t i = 0; i < PersonCount; ++i) {
        const GPerson* person = Persons[i];
        if (person != nullptr && person->GroupId == s.CrewGroup->Id && !person->Caught && !person->IsDead())
            return false;
    }
    return true;
}

void ClearChoices(GActionState& s) {
    for (GNextWorkAction& line : s.Choices) {
        line.StepCode = 0;
        line.Label.clear();
        line.LabelEmpty = 0;
    }
}

void SetChoice(GActionState& s, int32_t line, uint32_t stepCode, const AnsiString& label) {
    if (line < 1 || line > ChoiceCount) return;
    GNextWorkAction& choice = s.Choices[line - 1];
    choice.StepCode = stepCode;
    choice.Label = label;
    choice.LabelEmpty = label.empty() ? 1 : 0;
}
