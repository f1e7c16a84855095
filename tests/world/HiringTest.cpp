/*
 * Tests how people offer themselves for hire: RollContactTerms turns a skill and two draws into a
 * wage or a share, and ReceiveContactCalls lets strangers call in over a number of days. Scripted
 * draws fix the exact boundaries, and a seeded run of 400 days then checks the wider rules. The
 * second test replaces the first four person templates, which are global, and puts them back at
 * the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Hiring.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

class Hiring : public CityWorldTest {
protected:
};

TEST_F(Hiring, CallTermsComeFromTheSkillAndTwoDraws) {
    GContact* c = AddContact(5, 2);
    c->Skills[SkillShooting - 1] = 50;
    struct Case {
        const char* name;
        int32_t skill;
        // The second draw decides between the two: 4999 still gives a share and 5000 a wage.
        std::vector<int32_t> draws; // the spread, then the share-or-wage chance
        int32_t wage, share;
    } cases[] = {
        {"lowest share", 50, {0, 4999}, 0, 12},
        {"highest share", 50, {399, 4999}, 0, 17},
        {"lowest wage", 50, {0, 5000}, 120, 0},
        {"highest wage, rounded down to tens", 50, {399, 5000}, 170, 0},
        {"no skill never asks for a share", 0, {200, 0}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c->Skills[SkillShooting - 1] = k.skill;
        // Neither result can be -1, so both fields are shown to be written, the unused one with 0.
        c->Wage = c->Share = -1;
        // Each scripted draw names its purpose, its range and the number it returns, in the order
        // the code asks for them.
        ScriptedRandom draws(
            {{"the terms' spread", 400, k.draws[0]}, {"a share instead of a wage", ChanceRange, k.draws[1]}});
        RollContactTerms(c);
        EXPECT_EQ(c->Wage, k.wage);
        EXPECT_EQ(c->Share, k.share);
    }
}

TEST_F(Hiring, CallsAreRolledOnceADayAndKnownPeopleDoNotCall) {
    GPersonTemplate saved[4];
    std::copy(PersonTemplates, PersonTemplates + 4, saved);
    const int32_t savedCount = PersonTemplateCount;
    PersonTemplateCount = 4;
    const char* names[] = {"阿强", "阿珍", "阿明", "阿亮"};
    for (int i = 0; i < 4; ++i) {
        PersonTemplates[i] = GPersonTemplate{};
        StrCopyN(PersonTemplates[i].Name, names[i], sizeof(PersonTemplates[i].Name));
    }
    // Template row 3 is in the crew and row 2 is already a contact, which leaves rows 1 and 4 as
    // strangers.
    MakePerson(MakeGroup(GroupCrew, 1), 3);
    AddContact(2, 1);
    {
        // A draw of 500 is the first that brings no call, and such a day uses no second draw.
        ScriptedRandom draws(Repeat("a call comes", ChanceRange, 500, 3)); // three days without a call
        ReceiveContactCalls(3);
    }
    {
        // calls from the known contact, then from the crew member
        ScriptedRandom draws({{"a call comes", ChanceRange, 499},
                              {"who calls", 4, 1},
                              {"a call comes", ChanceRange, 499},
                              {"who calls", 4, 2}});
        ReceiveContactCalls(2);
    }
    EXPECT_EQ(ContactCount, 1);
    EXPECT_EQ(EventCount, 0);

    RandSeed(11);
    // Long enough for both strangers to turn up with this seed; further draws of the same people
    // add nothing.
    ReceiveContactCalls(400);
    ASSERT_EQ(ContactCount, 3) << "the two strangers called, each once";
    ASSERT_EQ(EventCount, 2);
    // Starts at 1 because the contact at 0 was added by hand. That one wrote no event, so contact
    // i belongs to log line i - 1.
    for (int32_t i = 1; i < 3; ++i) {
        const GContact* c = Contacts[i];
        SCOPED_TRACE(c->GetName());
        EXPECT_TRUE(c->ObjectId == 1 || c->ObjectId == 4);
        EXPECT_GE(c->Profession, 1);
        EXPECT_LE(c->Profession, 6);
        EXPECT_GE(c->Leadership, -25);
        EXPECT_LE(c->Leadership, 25);
        // A contact asks for a wage or a share but not both; both are 0 when the skill is 0.
        EXPECT_TRUE(c->Wage == 0 || c->Share == 0);
        EXPECT_EQ(c->Wage % 10, 0);
        const AnsiString line = EventLog[i - 1].Text;
        EXPECT_EQ(line.rfind(c->GetName() + "，给你留言: ", 0), 0u) << line;
        EXPECT_NE(line.find(GetProfessionName(c->Profession)), AnsiString::npos) << line;
    }
    EXPECT_NE(Contacts[1]->ObjectId, Contacts[2]->ObjectId);
    PersonTemplateCount = savedCount;
    std::copy(saved, saved + 4, PersonTemplates);
}

} // namespace
