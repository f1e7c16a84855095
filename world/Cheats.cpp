/*
 * Keeps a sliding window of the last typed characters and applies the effect of a word it ends
 * with. TypeKey shifts the window, MatchCheatWord looks for a word, and UseCheatWord changes the
 * globals, the shown car or the hero and reports sounds and a status update in its outcome.
 */
#include "world/Cheats.h"

#include <algorithm>
#include <cstring>

#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// Each word, matched against the end of the typed characters in this order; a word is one row.
const struct {
    const char* Word;
    TCheatKind Kind;
    int32_t Skill;
} CheatWords[] = {
    {"lucre", CheatCash, 0},   {"renown", CheatRespect, 0}, {"ignite", CheatCar, 0},
    {"adepta", CheatSkill, 1}, {"adeptb", CheatSkill, 2},   {"adeptc", CheatSkill, 3},
    {"adeptd", CheatSkill, 4}, {"adepte", CheatSkill, 5},   {"adeptf", CheatSkill, 6},
};

// Compares the last n places of the window, for "lucre" typed[1] to typed[5]. A word may be at
// most TypedKeyCount long, or the index would fall below 0.
bool EndsWith(const int8_t* typed, const char* word) {
    const int n = static_cast<int>(std::strlen(word));
    for (int i = 0; i < n; ++i)
        if (typed[TypedKeyCount - n + i] != word[i]) return false;
    return true;
}

} // namespace

GCheatWord MatchCheatWord(const int8_t* typed) {
    for (const auto& row : CheatWords)
        if (EndsWith(typed, row.Word)) return {row.Kind, row.Skill};
    return {CheatNone, 0};
}

GObjectInfoOutcome UseCheatWord(const GCheatWord& word, GGameObject* shown) {
    GObjectInfoOutcome o;
    switch (word.Kind) {
    case CheatNone: return o;
    case CheatCash:
        // Added in 64 bits and then held to the int32 range, so cash near the maximum does not
        // wrap.
        Cash = SaturatedInt32(int64_t(Cash) + 100000);
        o.Sounds.push_back(SndCash);
        break;
    case CheatRespect:
        if (!AdvancedMode) return o;
        Respect = std::min(100, Respect + 20);
        o.Sounds.push_back(SndSpark);
        break;
    case CheatCar: {
        GCar* car = AsCar(shown);
        if (car == nullptr) return o;
        car->GangOwned = 1;
        o.Sounds.push_back(GetVehicleStartSound(car->Model));
        break;
    }
    case CheatSkill:
        if (PersonCount < 1) return o;
        Persons[0]->ChangeSkill(word.Skill, 20);
        o.Sounds.push_back(SndSpark);
        break;
    }
    // Reached only by a word that took effect; the refusals above return before the game is
    // marked.
    CheatUsed = true;
    o.StatusUpdate = true;
    o.Done = true;
    return o;
}

GObjectInfoOutcome TypeKey(int8_t* typed, char key, GGameObject* shown) {
    // std::copy allows this overlap because the target starts before the source.
    std::copy(typed + 1, typed + TypedKeyCount, typed);
    typed[TypedKeyCount - 1] = static_cast<int8_t>(key);
    return UseCheatWord(MatchCheatWord(typed), shown);
}
