// The questions the turn keeps asking of the scene: which enemy panel is free, how many groups of each sort
// are on the scene, whether the target is taken and whether the crew is still free; and the choice lines.
#include <cstdlib>
#include <vector>

#include "rules/Random.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Objects.h"

namespace {

// A null panel counts as inactive, so entries of EnemyGroups can be passed in unchecked.
bool IsActive(const GGroup* group) { return group != nullptr && group->Derived.Able > 0; }

// The sort is decided by holds alone; all only lifts the demand that someone in the group is still
// able. A mixed group counts once for each sort it holds, so the four counts below may add up to
// more than the number of groups.
template <class Holds> int32_t CountEnemyGroups(const GActionState& s, bool all, Holds holds) {
    int32_t n = 0;
    for (const GGroup* group : s.EnemyGroups) {
        if (group == nullptr || !holds(group->Derived)) continue;
        if (all || IsActive(group)) ++n;
    }
    return n;
}

} // namespace

// A panel whose group could not be made is null and is not free. Callers must test for -1 before
// using the result as an index.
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

// Racers and civilians alone do not make a group hostile here. The distance is signed, so groups
// at -10 and 10 both count while one at 11 does not.
int32_t CountHostileGroupsInRange(const GActionState& s) {
    int32_t n = 0;
    for (const GGroup* group : s.EnemyGroups) {
        if (!IsActive(group) || (group->Derived.Lawmen == 0 && group->Derived.Gangsters == 0)) continue;
        if (std::abs(group->SceneDistance) < 11) ++n;
    }
    return n;
}

// Looks at active groups with racers only. The count leaves out groups at negative distance, but
// the farthest may be one of them: with a single group at -5 the count is 0 and its panel is still
// returned. With distances -5, 3 and 3 the count is 2 and the last panel wins.
int32_t FindFarthestEnemyGroup(const GActionState& s, int32_t& count) {
    count = 0;
    int32_t farthest = -1;
    for (int32_t k = 0; k < EnemyPanelCount; ++k) {
        const GGroup* group = s.EnemyGroups[k];
        if (!IsActive(group) || group->Derived.Racers == 0) continue;
        if (group->SceneDistance >= 0) ++count;
        // A tie goes to the later panel.
        if (farthest < 0 || group->SceneDistance >= s.EnemyGroups[farthest]->SceneDistance) farthest = k;
    }
    return farthest;
}

// Groups with civilians are candidates only if the victim is hostile and has not submitted, or if
// no active group is free of civilians.
int32_t PickNearestEnemyGroup(const GActionState& s, int32_t& distance) {
    bool civiliansMayBeHit = s.VictimHostile && !s.VictimSubmitted;
    if (!civiliansMayBeHit) {
        civiliansMayBeHit = true;
        for (const GGroup* group : s.EnemyGroups) {
            if (IsActive(group) && group->Derived.Civilians == 0) civiliansMayBeHit = false;
        }
    }
    auto candidate = [&](const GGroup* group) {
        return IsActive(group) && (group->Derived.Civilians == 0 || civiliansMayBeHit);
    };
    // 100 is also the reach: a group at exactly 100 can still be picked, one farther off cannot.
    // Without a candidate the distance is given as 100 and the result is -1.
    int32_t nearest = 100;
    for (const GGroup* group : s.EnemyGroups) {
        if (candidate(group) && std::abs(group->SceneDistance) < nearest) nearest = std::abs(group->SceneDistance);
    }
    // Everyone within close range counts as near.
    if (nearest < 11) nearest = 10;
    // The raised value is what the caller gets. Groups at 4, -8 and 15 give distance 10 and a draw
    // between the first two; groups at 30 and 35 give 30 and only the first.
    distance = nearest;
    std::vector<int32_t> near;
    for (int32_t k = 0; k < EnemyPanelCount; ++k) {
        if (candidate(s.EnemyGroups[k]) && std::abs(s.EnemyGroups[k]->SceneDistance) <= nearest) near.push_back(k);
    }
    if (near.empty()) return -1;
    return near[Random(static_cast<int32_t>(near.size()))];
}

// The crew car's first action flag counts only while there is a target car.
bool IsTargetTaken(const GActionState& s) {
    if (s.TargetCar == nullptr) return false;
    if (s.TargetCar->GangOwned) return true;
    return s.CrewCar != nullptr && s.CrewCar->ActionFlags[0] != 0;
}

// Only a caught member counts here, not a dead one, whereas AllCrewOut accepts either. Without a
// crew group this answers false and AllCrewOut true.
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

// Shown, ShownText and Chosen keep their old values until UpdateChoices derives them again.
void ClearChoices(GActionState& s) {
    for (GNextWorkAction& line : s.Choices) {
        line.StepCode = NoStep;
        line.Label.clear();
        line.LabelEmpty = 0;
    }
}

// Lines are numbered from 1, and a number out of range is ignored. A line given NoStep stays
// hidden whatever its label.
void SetChoice(GActionState& s, int32_t line, uint32_t stepCode, const AnsiString& label) {
    if (line < 1 || line > ChoiceCount) return;
    GNextWorkAction& choice = s.Choices[line - 1];
    choice.StepCode = stepCode;
    choice.Label = label;
    choice.LabelEmpty = label.empty() ? 1 : 0;
}
