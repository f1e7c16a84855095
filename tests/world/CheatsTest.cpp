/*
 * Feeds typed keys to the cheat matcher and checks that the end of the buffer decides: xlucre
 * matches, lucrex does not. After adept the last letter picks the skill: a gives 1, f gives 6 and
 * g matches nothing.
 */
#include <gtest/gtest.h>

#include "world/Cheats.h"

namespace {

TEST(CheatWords, TheEndOfTheTypedKeysPicksTheWord) {
    struct Case {
        const char* typed;
        TCheatKind kind;
        int32_t skill;
    } cases[] = {
        {"xlucre", CheatCash, 0},  {"renown", CheatRespect, 0}, {"ignite", CheatCar, 0},  {"adepta", CheatSkill, 1},
        {"adeptf", CheatSkill, 6}, {"adeptg", CheatNone, 0},    {"lucrex", CheatNone, 0}, {"LUCRE!", CheatNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        int8_t typed[TypedKeyCount];
        for (int i = 0; i < TypedKeyCount; ++i) typed[i] = static_cast<int8_t>(c.typed[i]);
        GCheatWord w = MatchCheatWord(typed);
        EXPECT_EQ(w.Kind, c.kind);
        EXPECT_EQ(w.Skill, c.skill);
    }
}

} // namespace
