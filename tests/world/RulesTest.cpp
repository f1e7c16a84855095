/*
 * Checks the rules for sharing income, practising skills, gaining respect and leadership, and
 * police investigations. Each test sets global game values and builds a small world of groups,
 * persons and cars, calls one rule, then looks at both the changed state and the message text.
 * Expected numbers are written out for the ends of each range, where amounts are capped and
 * progress is handled differently. Where the rules choose among several wordings, the tests accept
 * each of them.
 */
#include <gtest/gtest.h>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Rules.h"
#include "world/State.h"

namespace {

// Gives each test a crew group with the hero as person 1. The global values set here are the ones
// the rules read, so a test that changes them need not put them back for the next test in this
// fixture.
class Rules : public WorldTest {
protected:
    GGroup* crew = nullptr;
    GPerson* hero = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        Cash = 0;
        Respect = 0;
        RespectProgress = 0;
        // With this off, practice reports the use of a skill as well as a gained point; one test
        // turns it on to see the shorter text.
        HideSkillUsage = false;
        AdvancedMode = true;
        crew = MakeGroup(2);
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        hero->Name = "Hero";
        hero->Share = 50; // the hero never takes a share
    }
};

// Income is added to cash first, then each member takes his share as a percentage of the income
// for as long as cash lasts. With 1000 and two shares of 60, the first gets 600 and the second the
// remaining 400. From -5000 the income only brings cash to -4000, so nothing is paid. The sentence
// gives the total paid and is left out when that is 0.
TEST_F(Rules, SharesArePaidFromIncomeNeverBeyondCash) {
    struct Case {
        const char* what;
        int32_t cashBefore, income;
        std::vector<int32_t> shares;
        int32_t cashAfter;
        std::vector<uint32_t> paid;
        const char* text;
    } cases[] = {
        {"one member at share 10", 0, 1000, {10}, 900, {100}, "你拿出了$100分给团伙同伴。\n"},
        {"shares beyond cash pay what is left", 0, 1000, {60, 60}, 0, {600, 400}, "你拿出了$1,000分给团伙同伴。\n"},
        {"cash already negative pays nothing", -5000, 1000, {10}, -4000, {0}, "\n"},
        {"share 0 pays nothing", 0, 1000, {0}, 1000, {0}, "\n"},
        {"no income adds only the line break", 300, 0, {10}, 300, {0}, "\n"},
        {"negative income leaves cash alone", 300, -50, {10}, 300, {0}, "\n"},
    };
    // The world is built anew for every case, so money paid earlier does not count. The pointers
    // from SetUp are replaced too, because the world they belonged to has been cleared.
    for (const Case& c : cases) {
        ClearTestWorld();
        crew = MakeGroup(2);
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        hero->Share = 50;
        std::vector<GPerson*> members;
        for (int32_t share : c.shares) {
            // Ids go on from 2 because the hero already has 1.
            members.push_back(MakePerson(crew, 2 + static_cast<uint32_t>(members.size())));
            members.back()->Share = share;
        }
        Cash = c.cashBefore;
        EXPECT_EQ(ShareIncome(c.income, "A"), AnsiString("A") + c.text) << c.what;
        EXPECT_EQ(Cash, c.cashAfter) << c.what;
        for (size_t i = 0; i < members.size(); ++i)
            EXPECT_EQ(members[i]->Money, c.paid[i]) << c.what << " member " << i;
        EXPECT_EQ(hero->Money, 0u) << c.what;
    }
}

TEST_F(Rules, NonCrewPersonsTakeNoShare) {
    // He is in the crew's own group and has a share of 50; only the third argument sets him apart
    // from a paid member. All of the income stays in cash.
    GPerson* racer = MakePerson(crew, 2, 9);
    racer->Share = 50;
    EXPECT_EQ(ShareIncome(1000, ""), "\n");
    EXPECT_EQ(Cash, 1000);
    EXPECT_EQ(racer->Money, 0u);
}

// Each case practises one time fewer than needed, expecting only the usage text, and then once
// more for the point. At skill 99 that is 26 practices without a gain and a 27th that gives it.
TEST_F(Rules, PracticeNeededForAPointGrowsWithTheSkill) {
    struct Case {
        int32_t skill, practices;
    } cases[] = {{0, 1}, {10, 2}, {50, 2}, {80, 5}, {90, 9}, {99, 27}};
    for (const Case& c : cases) {
        // Skill numbers start at 1 while the arrays start at 0, hence the - 1 throughout.
        hero->Skills[SkillShooting - 1] = c.skill;
        hero->SkillProgress[SkillShooting - 1] = 0;
        AnsiString text;
        for (int i = 1; i < c.practices; ++i) {
            EXPECT_TRUE(GPerson::PracticeSkill(hero, SkillShooting, text));
            EXPECT_EQ(text, " (使用 " + GetSkillName(SkillShooting) + ")") << c.skill;
        }
        EXPECT_EQ(hero->Skills[SkillShooting - 1], c.skill) << c.skill;
        EXPECT_TRUE(GPerson::PracticeSkill(hero, SkillShooting, text));
        EXPECT_EQ(hero->Skills[SkillShooting - 1], c.skill + 1) << c.skill;
        EXPECT_EQ(text, " (使用 " + GetSkillName(SkillShooting) + ") (获得了 1 点" + GetSkillName(SkillShooting) + ")")
            << c.skill;
        // Progress starts again from zero after a point; no remainder is carried over.
        EXPECT_EQ(hero->SkillProgress[SkillShooting - 1], 0.0f) << c.skill;
    }
}

TEST_F(Rules, PracticeEdgesAndRefusals) {
    AnsiString text = "old";
    hero->Skills[SkillActing - 1] = 100;
    for (int i = 0; i < 36; ++i) EXPECT_TRUE(GPerson::PracticeSkill(hero, SkillActing, text));
    // Progress counts the practices themselves, not fractions of a point. At 0.0277 each, 36 of
    // them come to 0.9972, just short of one.
    EXPECT_EQ(hero->SkillProgress[SkillActing - 1], 36.0f);
    EXPECT_TRUE(
        GPerson::PracticeSkill(hero, SkillActing, text)); // 0.0277 x 37 reaches a point a full skill cannot take
    EXPECT_EQ(hero->Skills[SkillActing - 1], 100);
    EXPECT_EQ(text, " (使用 " + GetSkillName(SkillActing) + ")");
    EXPECT_EQ(hero->SkillProgress[SkillActing - 1], 0.0f) << "a full skill drops its progress";

    HideSkillUsage = true;
    hero->Skills[SkillStealth - 1] = 50;
    // Skill 50 needs two practices. With usage hidden the first has nothing to tell, so it returns
    // false with an empty text, though it still counts: the next one brings the point.
    EXPECT_FALSE(GPerson::PracticeSkill(hero, SkillStealth, text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(GPerson::PracticeSkill(hero, SkillStealth, text));
    EXPECT_EQ(text, " (获得了 1 点" + GetSkillName(SkillStealth) + ")");

    GPerson* guard = MakePerson(crew, 3, 4);
    // Numbers outside the skill range must be refused before they are used as an index; 0 would
    // already point in front of the array.
    for (int32_t skill : {0, 7, -1}) EXPECT_FALSE(GPerson::PracticeSkill(hero, skill, text)) << skill;
    EXPECT_FALSE(GPerson::PracticeSkill(guard, SkillActing, text));
    EXPECT_EQ(guard->SkillProgress[SkillActing - 1], 0.0f);
    EXPECT_FALSE(GPerson::PracticeSkill(nullptr, SkillActing, text));
}

// The nearer respect is to the end it moves towards, the less the same points bring: 4 points give
// 2 at 0 but only 1 at 50. Points too few for a whole step are kept as progress with their sign,
// so 2 and then 2 more at 50 give one point, after which progress is 0. At 100 or -100 progress
// still grows, but nothing changes and no text is made.
TEST_F(Rules, RespectMovesByRoomLeftAndStopsAtItsEnds) {
    struct Case {
        const char* what;
        int32_t respect;
        float progress;
        int32_t points;
        bool changed;
        int32_t after;
        float progressAfter;
        const char* text;
    } cases[] = {
        {"loss at 0", 0, 0, -5, true, -2, 0, "你不幸丧失了2点声望"},
        {"gain at 0", 0, 0, 4, true, 2, 0, "你已经获得了2点声望"},
        {"small gain builds progress", 50, 0, 2, false, 50, 2, ""},
        {"progress carries over", 50, 2, 2, true, 51, 0, "你已经获得了1点声望"},
        {"gain at the top", 100, 0, 50, false, 100, 50, ""},
        {"loss at the bottom", -100, 0, -50, false, -100, -50, ""},
        {"gain capped at 100", 99, 0, 50, true, 100, 0, "你已经获得了5点声望"},
        {"loss capped at -100", -95, 0, -200, true, -100, 0, "你不幸丧失了24点声望"},
    };
    // The text names the points worked out before capping, which can exceed the real change: 99 to
    // 100 is reported as 5 points, and -95 to -100 as 24.
    for (const Case& c : cases) {
        Respect = c.respect;
        RespectProgress = c.progress;
        AnsiString text;
        EXPECT_EQ(AddRespect(c.points, text), c.changed) << c.what;
        EXPECT_EQ(Respect, c.after) << c.what;
        EXPECT_FLOAT_EQ(RespectProgress, c.progressAfter) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST_F(Rules, LeadershipStopsAtItsEndsWhileProgressGrows) {
    GPerson* member = MakePerson(crew, 2);
    member->Name = "Ann";
    AnsiString text;
    member->Leadership = 100;
    EXPECT_FALSE(GPerson::AddLeadership(member, 10, text));
    EXPECT_FALSE(GPerson::AddLeadership(member, 10, text));
    EXPECT_EQ(member->Leadership, 100);
    // Both calls added their 10 points although neither could raise the value.
    EXPECT_FLOAT_EQ(member->LeadershipProgress, 20);

    member->Leadership = -100;
    member->LeadershipProgress = 0;
    EXPECT_FALSE(GPerson::AddLeadership(member, -10, text));
    EXPECT_EQ(member->Leadership, -100);
    EXPECT_FLOAT_EQ(member->LeadershipProgress, -10);

    member->Leadership = 0;
    member->LeadershipProgress = 0;
    EXPECT_TRUE(GPerson::AddLeadership(member, 3, text)); // (100 x 0.8 x 0.01 + 0.2) x 3 = 3
    EXPECT_EQ(member->Leadership, 3);
    // Two wordings are possible for the same gain, so the check takes either and prints the text
    // if it is neither.
    EXPECT_TRUE(text == "Ann已获得了3点领导力" || text == "Ann已经获得了3点领导力") << text;
    EXPECT_TRUE(GPerson::AddLeadership(member, -2, text)); // room 97: (0.776 + 0.2) x -2 = -1.952
    // The fraction is dropped towards zero, so -1.952 takes one point and 3 becomes 2. The room is
    // measured from the size of the value, 100 - 3 = 97, even for a loss; measured down to -100 it
    // would be 103, giving -2.048 and a result of 1.
    EXPECT_EQ(member->Leadership, 2);
    EXPECT_NE(text.find("丧失了1点领导力"), AnsiString::npos);

    GPerson* racer = MakePerson(crew, 3, 9);
    EXPECT_FALSE(GPerson::AddLeadership(racer, 50, text));
    EXPECT_EQ(racer->Leadership, 0);
    EXPECT_FALSE(GPerson::AddLeadership(nullptr, 50, text));
}

// A slot goes on record only when it is trackable and not changed, and only for the gang's own
// persons and cars. The hero's four slots cover a plain hit, a changed one, an untrackable one and
// a second hit.
TEST_F(Rules, InvestigationRecordsOnlyTrackableUnchangedSlots) {
    GameDay = 17;
    GGroup* garage = MakeGroup(4);
    GCar* car = MakeCar(garage, 1);
    car->Name = "Van";
    GCar* street = MakeCar(MakeGroup(6), 2, 4, 0, false);
    hero->FeatureSlots[0].Trackable = 1;
    hero->FeatureSlots[1].Trackable = 1;
    hero->FeatureSlots[1].Changed = 1;
    hero->FeatureSlots[2].Trackable = 0;
    hero->FeatureSlots[3].Trackable = 1;
    car->EvidenceSlots[12].Trackable = 1;
    street->EvidenceSlots[0].Trackable = 1;
    // An entry is put in beforehand to show that the call empties the list before adding its own
    // lines.
    std::vector<AnsiString> findings = {"stale"};
    // A chance of 1.0 finds every slot that qualifies, so the findings are certain; only the
    // closing sentence still varies.
    AnsiString text = RunPoliceInvestigation("News", findings, 1.0f);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0], "Hero: 面部特征, 眼睛颜色.\n");
    EXPECT_EQ(findings[1], "Van: 车辆引擎编号.\n");
    EXPECT_TRUE(text == "News他们已经知道了有关你的部分线索...\n" || text == "News他们已掌握了部分有关你的信息...\n" ||
                text == "News他们已将有关你的信息广为散布...\n")
        << text;
    EXPECT_EQ(hero->FeatureSlots[0].OnRecord, 1);
    // The day comes from GameDay, set to 17 above.
    EXPECT_EQ(hero->FeatureSlots[0].DayRecorded, 17);
    EXPECT_EQ(hero->FeatureSlots[0].RecordIsOfChange, 0);
    EXPECT_EQ(hero->FeatureSlots[1].OnRecord, 0) << "a changed slot";
    EXPECT_EQ(hero->FeatureSlots[2].OnRecord, 0) << "an untrackable slot";
    EXPECT_EQ(street->EvidenceSlots[0].OnRecord, 0) << "a car that is not the gang's";
}

// The feature names and the last five evidence names end in a comma, the first eight evidence names do not: a
// line of findings has one ", " between names and one full stop at its end, whichever they are.
TEST_F(Rules, InvestigationFindingsReadAsOneListEndingInAFullStop) {
    struct Case {
        const char* what;
        std::vector<int> features, evidence;
        // Given without the line break, which is added in the comparison at the end.
        const char* line;
    } cases[] = {
        {"three features", {0, 2, 4}, {}, "Hero: 面部特征, 发型, 穿戴装饰."},
        {"one feature", {1}, {}, "Hero: 头发颜色."},
        {"evidence without commas", {}, {0, 7}, "Van: 侧面车窗破碎, 无法出具车辆保险证明."},
        {"evidence with and without", {}, {5, 8, 12}, "Van: 车体有子弹贯穿的痕迹, 车辆制造商及生产型号, 车辆引擎编号."},
        {"one evidence with a comma", {}, {9}, "Van: 车辆颜色."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty world, so slots marked in an earlier case cannot add
        // names to this line.
        ClearTestWorld();
        crew = MakeGroup(2);
        hero = MakePerson(crew, 1);
        hero->Name = "Hero";
        GCar* car = MakeCar(MakeGroup(4), 1);
        car->Name = "Van";
        for (int slot : c.features) hero->FeatureSlots[slot].Trackable = 1;
        for (int slot : c.evidence) car->EvidenceSlots[slot].Trackable = 1;
        std::vector<AnsiString> findings;
        RunPoliceInvestigation("", findings, 1.0f);
        // Whoever has no trackable slot gets no line, so each case yields one although both the
        // hero and the van exist.
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(findings[0], AnsiString(c.line) + "\n");
    }
}

TEST_F(Rules, InvestigationWithNothingTrackable) {
    // The simplified mode: no slot is trackable, so nothing is drawn and nothing recorded.
    RandSeed(1);
    // The list is shared by both calls below: it must stay empty after the first and hold one line
    // after the second.
    std::vector<AnsiString> findings;
    EXPECT_EQ(RunPoliceInvestigation("News", findings, 0.5f), "News\n");
    EXPECT_TRUE(findings.empty()) << "the police news says nothing of an empty search";
    // At a chance of 0.5 a single trackable slot would need a random number, so a count of zero
    // shows that no slot reached the draw. It is read before the next call, whose choice of
    // wording may draw by itself.
    EXPECT_EQ(RandomDrawCount(), 0u);

    // Here an empty search does give a finding, one of three sentences, while the returned text is
    // still just the opening and a line break.
    EXPECT_EQ(RunPoliceInvestigation("DB", findings, 1.0f), "DB\n");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_TRUE(findings[0] == "他们没得到你的任何线索。\n" ||
                findings[0] == "就你而言，他们并没掌握什么有价值的线索。\n" ||
                findings[0] == "很显然，他们对你的情况一无所获。\n")
        << findings[0];
}

} // namespace
