/*
 * Plays single steps of a crime scene, from one attack up to a whole car theft, and checks what
 * they leave behind: health, positions, items, crime counters, narrative lines and sounds. A
 * fixture builds a small world with a crew of one, the tests add enemies, cars or places to it,
 * and then they call the engine directly. Chance is mostly taken out by scripts that list the
 * expected draws with their ranges and values, so the tables also pin which rolls happen and in
 * what order. Tests that press OK without a script rely on the fixed seed and check only results
 * that do not hang on the wording drawn.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Outcome.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/TurnDriver.h"
#include "support/CaseNames.h"
#include "support/CrimeScene.h"
#include "support/RecordingActionView.h"
#include "support/SavedTables.h"
#include "support/ScriptedRandom.h"
#include "support/TextContains.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Persist.h"
#include "world/Setup.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// Scripted draws: a text pick or a chance that comes true take 0; a chance that fails takes the top value.
const int32_t Pick = 0, Yes = 0, No = 10000;

// The draws of an attack, in the order it makes them: a shot's wording, whether it hits, the damage above the
// weapon's base, the vest, then the wound's line with its word for "already"; a blow has no wording and rolls
// its damage after the line.
TDraw ShotWording() { return {"the shot's wording", 2, Pick}; }
// A chance is settled by the draw alone, so a case passes Yes or No here and need not work out the
// chance from weapon, skill and distance.
TDraw Hits(int32_t draw) { return {"the attack hits", ChanceRange, draw}; }
// The range is 15, so `above` runs from 0 to 14. With a base of 14 a hit takes between 14 and 28
// points, which is where the healths 86 and 72 in the table of hits come from.
TDraw Damage(int32_t above) { return {"the damage above the weapon's base", 15, above}; }
TDraw VestWorks(int32_t draw) { return {"the vest works", ChanceRange, draw}; }
TDraw Already() { return {"the word for already", 2, Pick}; }
TDraw ShotWound() { return {"the shot's wound", 8, Pick}; }
TDraw BlowWound() { return {"the blow's wound", 7, Pick}; }
// The draws of a loot: the search's wording, then a slip of the crew and its line.
TDraw SearchWording(int32_t wordings = 2) { return {"the search's wording", wordings, Pick}; }
// Drawn after the finds of a loot. When it comes true, a further draw for the slip's line has to
// follow it in the script.
TDraw Slips(int32_t draw) { return {"the crew slips", ChanceRange, draw}; }

// A scene with its five enemy panels and a crew of the hero alone, who shoots and sneaks fairly well.
class CombatTest : public CrimeSceneTest {
public:
    // The base fixture is set up first, then the world tables, then the crew, and the scene is
    // opened last. CrewGroup and ActionCode are set after OpenScene because they belong to the
    // opened scene. Tests of other crimes overwrite ActionCode themselves.
    void SetUp() override {
        CrimeSceneTest::SetUp();
        // Some tests let the generator draw part or all of the values, so a fixed seed keeps their
        // runs repeatable.
        RandSeed(5);
        // Persons of every type and police cars for the spawners.
        EveryPersonTemplate();
        // The table holds a single model, a police car, and the count must agree with the entries
        // filled in.
        CarModelCount = 1;
        CarModels[0] = GCarModel{};
        StrCopyN(CarModels[0].Name, "Squad car", sizeof(CarModels[0].Name));
        CarModels[0].SetType = SetPolice;
        CarModels[0].Seats = 4;
        // The test of the leader's check switches this on for itself, as that check needs it.
        AdvancedMode = false;
        ActionScreenOpen = true;
        Cash = 0;
        CurrentCity = 1;
        Cities[0] = GCityInfo{};
        Cities[0].PoliceReadiness = 30;
        crew = MakeGroup(GroupCrew);
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        for (int32_t& skill : hero->Skills) skill = 50;
        crew->Update();
        OpenScene();
        s.CrewGroup = crew;
        s.ActionCode = ActStealParked;
    }
    // SetUp raises ActionScreenOpen for each test, so it is lowered here to leave nothing open
    // behind it.
    void TearDown() override {
        CrimeSceneTest::TearDown();
        ActionScreenOpen = false;
    }

    // A person of the type in enemy panel `panel` at the distance.
    GPerson* Enemy(int32_t panel, uint8_t type, int32_t distance, const char* name = "Cop") {
        // Calling this twice for one panel puts two persons in the same group, and the later call
        // overwrites the group's distance and name. A test that wants its own group name must
        // therefore set it after the last call. The ids begin at 100 to stay clear of the crew's 1
        // and 2.
        GGroup* group = s.EnemyGroups[panel];
        GPerson* person = MakePerson(group, 100 + static_cast<uint32_t>(EnemyCount), type);
        person->Name = name;
        group->SceneDistance = distance;
        group->Name = "Group" + IntToStr(panel);
        group->Update();
        return person;
    }
    // A refused item is reported with its id, but the test runs on and the caller gets the null
    // back.
    static GBagItem* Give(GGameObject* owner, uint32_t itemId, int32_t count = 1) {
        GBagItem* item = owner->AddItem(itemId, count);
        EXPECT_NE(item, nullptr) << "item " << itemId;
        return item;
    }
    // The group is updated once the car is in it, and tests then read the driver from
    // crew->Derived.DriverId.
    GCar* CrewCar() {
        GCar* car = MakeCar(crew, 1);
        car->Name = "Crew car";
        car->Condition = 100;
        crew->Update();
        return car;
    }
    // The car is made known twice: as a member of the target group and through s.TargetCar. Its
    // condition of 50 tells it apart from the crew's car, which starts at 100.
    GCar* TargetCar() {
        GCar* car = MakeCar(s.TargetGroup, 2, 4, 0, false);
        car->Name = "Target car";
        car->Condition = 50;
        s.TargetGroup->Update();
        s.TargetCar = car;
        return car;
    }
    // The type is set before the item sections are laid out, and the sections must exist before a
    // test puts goods into the place. The place is entered in MiscPlaces and tied to the target
    // group by its GroupId before that group is updated.
    GMiscPlace* Place(uint8_t placeType) {
        auto* place = new GMiscPlace;
        place->PlaceType = placeType;
        place->Name = "Place";
        place->SetupItemSections();
        place->GroupId = s.TargetGroup->Id;
        MiscPlaces[MiscPlaceCount++] = place;
        s.TargetGroup->Update();
        s.TargetPlace = place;
        return place;
    }
    // The items an owner holds, placeholders left out.
    static int32_t Real(const GGameObject* owner) {
        // Empty slots have records of their own in Items, so ItemCount is not the number of things
        // held. An emptied car can still have a positive ItemCount while this returns 0.
        int32_t n = 0;
        for (int32_t i = 0; i < owner->ItemCount; ++i) n += owner->Items[i]->Info.Placeholder ? 0 : 1;
        return n;
    }
    // Counts records, not their amounts: a pile of 300 dollars adds 1. Two separate piles add 2,
    // as the bank test expects.
    int32_t Held(const GGameObject* owner, uint8_t category) const {
        int32_t n = 0;
        for (int32_t i = 0; i < owner->ItemCount; ++i) n += owner->Items[i]->Info.Category == category ? 1 : 0;
        return n;
    }
    // The hero attacks the victim of enemy panel 0 with a turn of attack.
    void Attack(GPerson* victim, int32_t distance, GCar* attackerCar = nullptr, GCar* targetCar = nullptr) {
        // Calls the resolution of one attack on a known victim. DoAttack, by contrast, first draws
        // which member of the other side is hit, so its script has one draw more at the front.
        ResolveAttack(s, attackerCar, hero, distance, s.EnemyGroups[0], victim, targetCar, crew, TurnAttack);
    }
};

// ---- Combat ----

struct AnAttackOutOfReachWritesItsLineAndNothingElseCase {
    const char* name;
    int32_t distance;
    // True puts both sides in cars, the crew's own and one in the enemy group. False leaves both
    // on foot, with null for either car.
    bool cars;
    const char* line;
};
// The two refusals differ in their reason: the first says the target is beyond the reach of a
// close weapon, the second that he cannot be hurt as he carries no gun. The same knife does land
// at a distance of 5 in the tests further down.
const AnAttackOutOfReachWritesItsLineAndNothingElseCase AnAttackOutOfReachWritesItsLineAndNothingElseCases[] = {
    {"a knife against police 11 away", 11, false, "你只有近身武器，那个cop在其攻击范围之外。\n"},
    {"a knife from a car at a car alongside", -4, true, "你无法伤及那个cop，因为对方没带枪。\n"},
};
// Each table gets a fixture class of its own, since googletest ties a parameterised suite to its
// class. CombatTest brings the scene and WithParamInterface brings GetParam for the row being run.
class AnAttackOutOfReachWritesItsLineAndNothingElse
    : public CombatTest,
      public ::testing::WithParamInterface<AnAttackOutOfReachWritesItsLineAndNothingElseCase> {};

TEST_P(AnAttackOutOfReachWritesItsLineAndNothingElse, EachCase) {
    const AnAttackOutOfReachWritesItsLineAndNothingElseCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Give(hero, ItemCombatDagger);
    GPerson* cop = Enemy(0, PersonPolice, c.distance);
    GCar* mine = c.cars ? CrewCar() : nullptr;
    GCar* theirs = c.cars ? MakeCar(s.EnemyGroups[0], 3) : nullptr;
    {
        // The script is empty because an attack out of reach is turned down before it rolls for a
        // hit or picks a wording.
        ScriptedRandom none({});
        Attack(cop, c.distance, mine, theirs);
    }
    // An assertion that stops the test, because the next check reads Lines[0] and there must be
    // one to read.
    ASSERT_EQ(view.Lines.size(), 1u);
    EXPECT_EQ(view.Lines[0].Text, c.line);
    EXPECT_TRUE(view.Sounds.empty());
    EXPECT_EQ(cop->Health, 100);
}
// The prefix becomes the start of the full test name, so the filter CombatTest* picks these rows
// together with the plain CombatTest tests.
INSTANTIATE_TEST_SUITE_P(CombatTest, AnAttackOutOfReachWritesItsLineAndNothingElse,
                         ::testing::ValuesIn(AnAttackOutOfReachWritesItsLineAndNothingElseCases), TCaseName());

// The pistol: damage base 14, accuracy 55; the knife: 14, 50; the vest works for half of the shots.
struct AHitsDamageLiesInItsBoundsAndAWorkingVestHalvesItCase {
    const char* name;
    uint32_t weapon;
    int32_t distance;
    bool vest;
    TDraws draws;
    // What is left of the 100 points the victim starts with, not the damage done.
    int32_t health;
    int32_t sound;
};
// The halving drops the remainder: 14 + 13 = 27, a working vest lets 13 through, and 100 - 13
// leaves 87. Without its help 73 are left. A working vest also replaces the wound's two draws with
// one for its own line. Against the knife no vest draw is listed even when one is worn, and 14 + 3
// = 17 leaves 83 in both rows. A miss stops after the hit roll.
const AHitsDamageLiesInItsBoundsAndAWorkingVestHalvesItCase AHitsDamageLiesInItsBoundsAndAWorkingVestHalvesItCases[] = {
    {"a pistol's lowest roll",
     ItemPistolBeretta,
     20,
     false,
     {ShotWording(), Hits(Yes), Damage(0), Already(), ShotWound()},
     86,
     46},
    {"a pistol's highest roll",
     ItemPistolBeretta,
     20,
     false,
     {ShotWording(), Hits(Yes), Damage(14), Already(), ShotWound()},
     72,
     46},
    {"a vest that works halves 27 to 13",
     ItemPistolBeretta,
     20,
     true,
     {ShotWording(), Hits(Yes), Damage(13), VestWorks(Yes), {"the vest's line", 3, Pick}},
     87,
     47},
    {"a vest that fails lets all 27 through",
     ItemPistolBeretta,
     20,
     true,
     {ShotWording(), Hits(Yes), Damage(13), VestWorks(No), Already(), ShotWound()},
     73,
     46},
    {"a missed shot", ItemPistolBeretta, 20, false, {ShotWording(), Hits(No)}, 100, 50},
    {"a knife at close range", ItemCombatDagger, 5, false, {Hits(Yes), Already(), BlowWound(), Damage(3)}, 83, 55},
    {"a vest is no help against a knife",
     ItemCombatDagger,
     5,
     true,
     {Hits(Yes), Already(), BlowWound(), Damage(3)},
     83,
     55},
};
class AHitsDamageLiesInItsBoundsAndAWorkingVestHalvesIt
    : public CombatTest,
      public ::testing::WithParamInterface<AHitsDamageLiesInItsBoundsAndAWorkingVestHalvesItCase> {};

TEST_P(AHitsDamageLiesInItsBoundsAndAWorkingVestHalvesIt, EachCase) {
    const AHitsDamageLiesInItsBoundsAndAWorkingVestHalvesItCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Give(hero, c.weapon);
    GPerson* cop = Enemy(0, PersonPolice, c.distance);
    // The vest is given in the knife case too. That row would ask for an unlisted draw if blows
    // rolled for it.
    if (c.vest) Give(cop, ItemVest);
    {
        ScriptedRandom draws(c.draws);
        Attack(cop, c.distance);
    }
    EXPECT_EQ(cop->Health, c.health);
    EXPECT_TRUE(Played(c.sound));
    // While the victim still stands, the line break is written as a piece of its own after the
    // wound's text. When he falls, the last piece is the line about his fall instead.
    EXPECT_EQ(view.Lines.back().Text, "\n") << "the attack ends its line";
}
INSTANTIATE_TEST_SUITE_P(CombatTest, AHitsDamageLiesInItsBoundsAndAWorkingVestHalvesIt,
                         ::testing::ValuesIn(AHitsDamageLiesInItsBoundsAndAWorkingVestHalvesItCases), TCaseName());

struct AFallenVictimIsKnockedOutOrKilledAndTheBossAlwaysDiesCase {
    const char* name;
    uint8_t type;
    int32_t knockOut; // the draw of the knock-out chance (66 in 100)
    int32_t health;
    const char* line;
};
// Health 1 stands for knocked out and 0 for dead. For the boss the chance is still drawn and even
// comes true, yet he ends at 0, so his kind is looked at after the roll and not in place of it.
const AFallenVictimIsKnockedOutOrKilledAndTheBossAlwaysDiesCase
    AFallenVictimIsKnockedOutOrKilledAndTheBossAlwaysDiesCases[] = {
        {"an officer knocked out", PersonPolice, Yes, 1, "那个cop正已昏迷不醒。\n"},
        {"an officer killed", PersonPolice, No, 0, "那个cop正倒下。\n"},
        {"the boss knocked out dies all the same", PersonGangBoss, Yes, 0, "Cop正倒下。\n"},
};
class AFallenVictimIsKnockedOutOrKilledAndTheBossAlwaysDies
    : public CombatTest,
      public ::testing::WithParamInterface<AFallenVictimIsKnockedOutOrKilledAndTheBossAlwaysDiesCase> {};

TEST_P(AFallenVictimIsKnockedOutOrKilledAndTheBossAlwaysDies, EachCase) {
    const AFallenVictimIsKnockedOutOrKilledAndTheBossAlwaysDiesCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Give(hero, ItemPistolBeretta);
    GPerson* victim = Enemy(0, c.type, 20);
    // The lowest hit of a pistol takes 14 points, so 10 is little enough for any hit to bring the
    // victim down.
    victim->Health = 10;
    // The scene keeps its own pointer to the boss besides the person's type, and both are set here
    // as they would be in play.
    if (c.type == PersonGangBoss) s.GangBoss = victim;
    {
        ScriptedRandom draws({ShotWording(),
                              Hits(Yes),
                              Damage(0),
                              Already(),
                              ShotWound(),
                              {"the fallen victim is only knocked out", ChanceRange, c.knockOut}});
        Attack(victim, 20);
    }
    EXPECT_EQ(victim->Health, c.health);
    EXPECT_EQ(view.Lines.back().Text, c.line);
    EXPECT_EQ(view.Lines.back().Colour, NarrGreen);
    // The sound of the fall comes after the sound of the shot, hence the look at the last one.
    EXPECT_EQ(view.Sounds.back(), 57);
    // A dead boss makes the photo the suggested next move and brings 20 points. An ordinary
    // officer brings neither, dead or knocked out.
    EXPECT_EQ(s.TurnActionTable[TurnPhoto].Preferred, c.type == PersonGangBoss ? 1 : 0);
    EXPECT_EQ(s.OutcomePoints, c.type == PersonGangBoss ? 20 : 0);
}
INSTANTIATE_TEST_SUITE_P(CombatTest, AFallenVictimIsKnockedOutOrKilledAndTheBossAlwaysDies,
                         ::testing::ValuesIn(AFallenVictimIsKnockedOutOrKilledAndTheBossAlwaysDiesCases), TCaseName());

struct WoundingAVictimCountsOneCrimeOfItsKindCase {
    const char* name;
    uint8_t type;
    // An index into the hero's CrimeCounters. The test walks through 9 to 11, so a new kind
    // outside that span would need the loop widened.
    int32_t crime;
};
const WoundingAVictimCountsOneCrimeOfItsKindCase WoundingAVictimCountsOneCrimeOfItsKindCases[] = {
    {"an officer", PersonPolice, 9},
    {"a passer-by", PersonPasserBy, 10},
    {"a gangster", PersonGangster, 11},
};
class WoundingAVictimCountsOneCrimeOfItsKind
    : public CombatTest,
      public ::testing::WithParamInterface<WoundingAVictimCountsOneCrimeOfItsKindCase> {};

TEST_P(WoundingAVictimCountsOneCrimeOfItsKind, EachCase) {
    const WoundingAVictimCountsOneCrimeOfItsKindCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Give(hero, ItemPistolBeretta);
    GPerson* victim = Enemy(0, c.type, 20);
    // The second shot is the point of the test: it wounds the same victim again, 100 - 14 - 14 =
    // 72, and must not raise the counter to 2.
    for (int shot = 0; shot < 2; ++shot) {
        ScriptedRandom draws({ShotWording(), Hits(Yes), Damage(0), Already(), ShotWound()});
        Attack(victim, 20);
    }
    EXPECT_EQ(victim->Health, 72) << "both shots hit";
    // The other two kinds are checked for 0 as well, so a wound that is counted under two kinds at
    // once fails.
    for (int32_t kind = 9; kind <= 11; ++kind)
        EXPECT_EQ(hero->CrimeCounters[kind], kind == c.crime ? 1u : 0u) << "kind " << kind;
}
INSTANTIATE_TEST_SUITE_P(CombatTest, WoundingAVictimCountsOneCrimeOfItsKind,
                         ::testing::ValuesIn(WoundingAVictimCountsOneCrimeOfItsKindCases), TCaseName());

// The roll for where the car is hit comes first; a hit names the attacker with its word for "already", a
// crash names only the car and draws no such word.
TEST_F(CombatTest, AShotAtACarMarksItAndLowersItsCondition) {
    struct Case {
        const char* name;
        TDraws where;
        int32_t slot;
        // Zero means that no sound is expected for the case, and the check for one is then
        // skipped.
        int32_t sound;
    } cases[] = {
        {"bullet holes",
         {{"the shot leaves bullet holes", ChanceRange, Yes}, Already(), {"the part hit", 6, Pick}},
         EvidenceBulletHoles,
         48},
        {"a window broken",
         {{"the shot leaves bullet holes", ChanceRange, No},
          {"the shot breaks glass", ChanceRange, Yes},
          Already(),
          {"the glass hit", 6, Pick}},
         EvidenceRearWindow,
         49},
        {"a crash",
         {{"the shot leaves bullet holes", ChanceRange, No},
          {"the shot breaks glass", ChanceRange, No},
          {"the bumper rather than the fender", ChanceRange, Yes},
          {"the crash", 6, Pick}},
         EvidenceBumper,
         0},
    };
    Give(hero, ItemPistolBeretta);
    GPerson* cop = Enemy(0, PersonPolice, 20);
    GCar* car = MakeCar(s.EnemyGroups[0], 3);
    car->Name = "Squad car";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One car serves all the cases, so its condition goes back to 50 each time. Otherwise the
        // losses would add up, to 44, then 38.
        car->Condition = 50;
        // The shot marks a part by clearing its Changed flag. Raising all the flags first lets the
        // loop below see both that the right slot was cleared and that no other was touched.
        for (auto& slot : car->EvidenceSlots) slot.Changed = 1;
        view.Lines.clear();
        view.Sounds.clear();
        {
            // With a target car present, the first roll decides between the car and the person,
            // ahead of the shot's wording. The parts are joined in drawing order: aim, wording,
            // hit, place, loss. The loss is the drawn value itself, so a 6 takes the condition
            // from 50 to 44, and no weapon damage is rolled.
            ScriptedRandom draws(TDraws{{"the shot is aimed at the car", ChanceRange, Yes}, ShotWording(), Hits(Yes)} +
                                 c.where + TDraws{{"the condition lost", 7, 6}});
            Attack(cop, 20, nullptr, car);
        }
        EXPECT_EQ(car->Condition, 44u);
        for (int32_t slot = 0; slot < int32_t(std::size(car->EvidenceSlots)); ++slot)
            EXPECT_EQ(car->EvidenceSlots[slot].Changed, slot == c.slot ? 0 : 1) << "slot " << slot;
        EXPECT_EQ(cop->Health, 100);
        EXPECT_FALSE(Contains(view.AllText(), "对着")) << "the shot was not aimed at the officer";
        if (c.sound != 0) {
            EXPECT_TRUE(Played(c.sound));
        }
    }
}

TEST_F(CombatTest, AnEnemyGroupsAttackHurtsTheCrewAndCountsNoCrime) {
    GPerson* cop = Enemy(0, PersonPolice, 5);
    Give(cop, ItemCombatDagger);
    {
        // The victim is picked from the crew, which has one member, so the range is 1. The knife's
        // lowest blow then takes 14 points and leaves the hero 86.
        ScriptedRandom draws({{"the crew's member hit", 1, 0}, Hits(Yes), Already(), BlowWound(), Damage(0)});
        DoAttack(s, s.EnemyGroups[0], TurnAttack, crew);
    }
    EXPECT_EQ(hero->Health, 86);
    EXPECT_EQ(view.Lines[1].Colour, NarrMaroon) << "a hit on the crew is bad news";
    // The counters hold the hero's own crimes, so being stabbed by the other side must leave them
    // all at zero.
    for (uint32_t count : hero->CrimeCounters) EXPECT_EQ(count, 0u);
}

// ---- Movement ----

struct NitrousFiresOncePerActionAndMayWreckTheCarCase {
    const char* name;
    int32_t failure; // the draw of the failure chance (5 in 100 for reliability 95)
};
const NitrousFiresOncePerActionAndMayWreckTheCarCase NitrousFiresOncePerActionAndMayWreckTheCarCases[] = {
    {"a boost that works", No},
    {"a boost that blows up", Yes},
};
class NitrousFiresOncePerActionAndMayWreckTheCar
    : public CombatTest,
      public ::testing::WithParamInterface<NitrousFiresOncePerActionAndMayWreckTheCarCase> {};

TEST_P(NitrousFiresOncePerActionAndMayWreckTheCar, EachCase) {
    const NitrousFiresOncePerActionAndMayWreckTheCarCase& c = GetParam();
    SCOPED_TRACE(c.name);
    GCar* car = CrewCar();
    GBagItem* nitrous = Give(car, ItemNitrous);
    // The rest only makes sense for a bottle fitted in its proper section, so the test stops here
    // if the car put it elsewhere.
    ASSERT_EQ(nitrous->Section, nitrous->Info.PreferredSection);
    // The rival starts level with the crew. The distance afterwards is then exactly the ground the
    // crew has gained, as a negative number.
    Enemy(0, PersonRacer, 0, "Rival");
    s.ActionCode = ActRace;
    s.RaceLaps = 6;
    s.StraightLapA = 2;
    s.StraightLapB = 4;
    s.RaceLap = 3; // the coming lap is the second straight: a boost is always wanted
    GPerson* driver = crew->FindMember(crew->Derived.DriverId);
    // Taken before the move because a failed boost wrecks the car. It serves both as the range of
    // the step's draw and as the measure of the expected distance.
    const int32_t speed = GetMoveSpeed(car, driver);
    int32_t increment = 5;
    {
        // A step draw of 0 makes the move equal to the plain speed, and a boost doubles it: at a
        // speed of 20 the rival would stand at -40. A boost that blows up gains nothing this turn,
        // leaving the distance at 0. The outcome line is drawn from five in both cases.
        ScriptedRandom draws({{"the step above the speed", speed + 1, 0},
                              {"the police notice the race", ChanceRange, No},
                              {"the boost's wording", 3, Pick},
                              {"the nitrous blows up", ChanceRange, c.failure},
                              {"the boost's outcome", 5, Pick}});
        DoMove(s, crew, TurnRace, &increment);
    }
    const bool works = c.failure == No;
    EXPECT_EQ(s.EnemyGroups[0]->SceneDistance, works ? -2 * speed : 0);
    EXPECT_EQ(car->Condition, works ? 100u : 0u);
    // A working boost does not use the bottle up, so what stops the second boost is the
    // once-per-action rule and not a missing item.
    EXPECT_EQ(Held(car, CatNitrous), works ? 1 : 0);
    // The increment of the alarm stays as it was because the draw that the police notice the race
    // fails.
    EXPECT_EQ(increment, 5);
    const int32_t after = GetMoveSpeed(car, driver); // a wrecked car is slower
    {
        // the same lap again: the boost is still wanted, but the nitrous was used in this action
        ScriptedRandom draws(
            {{"the step above the speed", after + 1, 0}, {"the police notice the race", ChanceRange, No}});
        DoMove(s, crew, TurnRace, &increment);
    }
    // The second lap adds one plain step to the first result. A second boost would have added
    // twice the speed and asked for draws that the script does not hold.
    EXPECT_EQ(s.EnemyGroups[0]->SceneDistance, (works ? -2 * speed : 0) - after);
}
INSTANTIATE_TEST_SUITE_P(CombatTest, NitrousFiresOncePerActionAndMayWreckTheCar,
                         ::testing::ValuesIn(NitrousFiresOncePerActionAndMayWreckTheCarCases), TCaseName());

struct AGpsUnitShakesOffThePursuersOfAnEscapeCase {
    const char* name;
    int32_t gps; // the draw of the unit's reliability chance (3 in 100)
    // Counted in steps of the car's speed, not in units of distance: the group ends at 20 + 1 *
    // speed after an ordinary move and at 20 + 1000 * speed when the unit finds a way.
    int32_t distance;
};
const AGpsUnitShakesOffThePursuersOfAnEscapeCase AGpsUnitShakesOffThePursuersOfAnEscapeCases[] = {
    {"the unit finds a way out", Yes, 1000},
    {"the unit is no help", No, 1},
};
class AGpsUnitShakesOffThePursuersOfAnEscape
    : public CombatTest,
      public ::testing::WithParamInterface<AGpsUnitShakesOffThePursuersOfAnEscapeCase> {};

TEST_P(AGpsUnitShakesOffThePursuersOfAnEscape, EachCase) {
    const AGpsUnitShakesOffThePursuersOfAnEscapeCase& c = GetParam();
    SCOPED_TRACE(c.name);
    GCar* car = CrewCar();
    Give(car, ItemNavigatorC330);
    Enemy(0, PersonPolice, 20);
    const int32_t speed = GetMoveSpeed(car, crew->FindMember(crew->Derived.DriverId));
    int32_t increment = 5;
    {
        // The boost is rolled for even though this car has no nitrous, so its draw has to stand in
        // the script before the unit's.
        TDraws draws{{"the escape's wording", 6, Pick},
                     {"the step above the speed", speed + 1, 0},
                     {"the pursuer", 1, 0},
                     {"the crew boosts", ChanceRange, No},
                     {"the unit finds a way", ChanceRange, c.gps}};
        // The unit's line is drawn only when it finds a way, so the list is completed here instead
        // of being the same for both cases.
        if (c.gps == Yes) draws.push_back({"the unit's line", 6, Pick});
        ScriptedRandom script(draws);
        DoMove(s, crew, TurnLeave, &increment);
    }
    // In an escape the distance to the pursuers grows, whereas in the race above the crew's
    // progress makes it fall.
    EXPECT_EQ(s.EnemyGroups[0]->SceneDistance, 20 + c.distance * speed);
    EXPECT_EQ(Contains(view.AllText(), "高明-任我行c330"), c.gps == Yes);
}
INSTANTIATE_TEST_SUITE_P(CombatTest, AGpsUnitShakesOffThePursuersOfAnEscape,
                         ::testing::ValuesIn(AGpsUnitShakesOffThePursuersOfAnEscapeCases), TCaseName());

// ---- Turn actions ----

TEST_F(CombatTest, LootEmptiesACar) {
    // A car theft: everything in the car, and one theft from a car counted.
    GCar* car = TargetCar();
    Give(car, ItemPileOfDollars, 300);
    Give(car, ItemJewels1);
    {
        ScriptedRandom draws({SearchWording(), Already(), Already(), Slips(No)}); // a word for each find
        // Null stands for no increment to raise. The tests in which the crew slips pass a real
        // one, since a slip adds 10 to it.
        DoTurnAction(s, crew, TurnLoot, nullptr);
    }
    EXPECT_EQ(Real(car), 0);
    EXPECT_EQ(Held(hero, CatCash), 1);
    EXPECT_EQ(Held(hero, CatValuables), 1);
    EXPECT_EQ(hero->CrimeCounters[4], 1u);
}

// A pickpocketing: the victim's bag only; his gun and vest stay on him.
TEST_F(CombatTest, LootLeavesWhatAVictimWears) {
    s.ActionCode = ActPickpocket;
    GPerson* victim = Enemy(0, PersonPasserBy, 5, "Mark");
    s.Victim = victim;
    Give(victim, ItemMensBillfold1, 80);
    Give(victim, ItemPistolBeretta);
    Give(victim, ItemVest);
    int32_t increment = 5;
    {
        // A single word for a find is listed although the victim has three items: the gun and the
        // vest are passed over without a draw.
        ScriptedRandom draws({SearchWording(), Already(), Slips(Yes), {"the slip's line", 4, Pick}});
        DoTurnAction(s, crew, TurnLoot, &increment);
    }
    EXPECT_EQ(Held(hero, CatWallet), 1);
    EXPECT_EQ(Real(victim), 2);
    EXPECT_NE(victim->FindItemByCategory(CatFirearm, true), nullptr);
    EXPECT_NE(victim->FindItemByCategory(CatArmour, true), nullptr);
    EXPECT_EQ(hero->CrimeCounters[5], 1u);
    EXPECT_EQ(s.OutcomePoints, 10);
    // The slip adds 10 to the 5 passed in.
    EXPECT_EQ(increment, 15) << "the slip raises the alarm";
    EXPECT_EQ(s.Choices[0].StepCode, 1101u);
}

TEST_F(CombatTest, LootLooksAtEachItemOnce) {
    // A full bag: each item is refused once, and the walk ends.
    for (int i = 0; i < 9; ++i) Give(hero, ItemJewels1);
    GCar* car = TargetCar();
    Give(car, ItemPileOfDollars, 300);
    Give(car, ItemJewels1);
    {
        // No words for finds are listed, as neither item fits in the bag and a refusal draws
        // nothing.
        ScriptedRandom draws({SearchWording(), Slips(No)});
        DoTurnAction(s, crew, TurnLoot, nullptr);
    }
    int32_t refusals = 0;
    // Looks for the message that there is no room left. Two items must give exactly two refusals;
    // a walk that began again after each refusal would repeat them or never end.
    for (const auto& line : view.Lines) refusals += Contains(line.Text, "没有多余的空间安放") ? 1 : 0;
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(Real(car), 2);
}

// Two worthless cards destroyed as they are taken neither hide nor repeat the wallet after them.
TEST_F(CombatTest, LootGoesOnPastWorthlessCardsItDestroys) {
    s.ActionCode = ActPickpocket;
    s.Victim = Enemy(0, PersonPasserBy, 5, "Mark");
    Give(s.Victim, ItemMasterCard1, 100);
    Give(s.Victim, ItemMasterCard1 + 1, 200);
    Give(s.Victim, ItemMensBillfold1, 80);
    {
        // each find's word and, for a card, the PIN
        ScriptedRandom draws({SearchWording(),
                              Already(),
                              {"the PIN is written down", ChanceRange, No},
                              Already(),
                              {"the PIN is written down", ChanceRange, No},
                              Already(),
                              Slips(No)});
        DoTurnAction(s, crew, TurnLoot, nullptr);
    }
    // The destroyed cards are gone from the victim as well, so an empty victim and a hero without
    // cards belong together here.
    EXPECT_EQ(Real(s.Victim), 0);
    EXPECT_EQ(Held(hero, CatBankCard), 0);
    EXPECT_EQ(Held(hero, CatWallet), 1);
}

TEST_F(CombatTest, ABankGivesOneItemATurnFromTheCountersThenTheVault) {
    s.ActionCode = ActBankRobbery;
    GMiscPlace* bank = Place(MiscBank);
    Give(bank, ItemJewels1);
    Give(bank, ItemPileOfDollars, 1000);
    Give(bank, ItemPileOfDollars + 1, 500);
    struct Turn {
        int32_t takes; // items taken this turn
        uint32_t next; // the choice line offered next, 0 for leaving
    };
    // Three items are spread over five turns. Two turns take one each, the third takes nothing and
    // leads on to the next stage with choice 1608, the fourth takes the last item, and the fifth
    // finds nothing more and suggests leaving.
    const Turn turns[] = {{1, 1606}, {1, 1606}, {0, 1608}, {1, 1609}, {0, 0}};
    int32_t taken = 0;
    for (const Turn& turn : turns) {
        SCOPED_TRACE(taken);
        // A loot disables itself, as the last check of the loop shows, so each turn has to enable
        // it anew.
        s.TurnActionTable[TurnLoot].Enabled = 1;
        // Cleared so that a turn which offers no choice is seen as 0 and not as the choice left
        // over from the turn before.
        s.Choices[0].StepCode = 0;
        {
            // A bank's search picks from three wordings where the other loots here pick from two,
            // and it rolls for no slip. The word for a find follows only in a turn that takes
            // something.
            TDraws draws{SearchWording(3)};
            if (turn.takes > 0) draws.push_back(Already());
            ScriptedRandom script(draws);
            DoTurnAction(s, crew, TurnLoot, nullptr);
        }
        taken += turn.takes;
        EXPECT_EQ(Real(bank), 3 - taken);
        EXPECT_EQ(s.Choices[0].StepCode, turn.next);
        EXPECT_EQ(s.TurnActionTable[TurnLeave].Preferred, turn.next == 0 ? 1 : 0);
        EXPECT_EQ(s.TurnActionTable[TurnLoot].Enabled, 0);
    }
    EXPECT_EQ(Held(hero, CatCash), 2) << "the cash came first";
    EXPECT_EQ(hero->CrimeCounters[8], 1u) << "the robbery counts once";
    // The points, too, are given once for the whole robbery and not for each of its turns.
    EXPECT_EQ(s.OutcomePoints, 20);
}

TEST_F(CombatTest, AShopGivesItsTillsCashThenTheCrewLeaves) {
    s.ActionCode = ActShopRobbery;
    GMiscPlace* shop = Place(MiscShop);
    Give(shop, ItemPileOfDollars, 400);
    Give(shop, ItemJewels1);
    {
        ScriptedRandom draws({SearchWording(), Already()});
        DoTurnAction(s, crew, TurnLoot, nullptr);
    }
    EXPECT_EQ(s.Choices[0].StepCode, 1705u);
    EXPECT_EQ(s.CashTaken, 0);
    {
        ScriptedRandom draws({SearchWording()});
        DoTurnAction(s, crew, TurnLoot, nullptr);
    }
    // The mark is not set by the turn that takes the cash but by the next one, which finds the
    // till empty. That turn draws only its wording.
    EXPECT_EQ(s.CashTaken, 1);
    EXPECT_EQ(s.TurnActionTable[TurnLeave].Preferred, 1);
    EXPECT_EQ(Real(shop), 1) << "the goods stay on the shelves";
    EXPECT_EQ(hero->CrimeCounters[7], 1u);
}

struct APickpocketedCardIsKeptOnlyWithItsPinCase {
    const char* name;
    bool spyCamera;
    TDraws pin; // the draws after the find
    bool kept;
};
// The camera is asked only after the first chance has failed, and only if there is one. The row
// without a camera therefore ends after one draw, and the row with the PIN written down never
// comes to the camera.
const APickpocketedCardIsKeptOnlyWithItsPinCase APickpocketedCardIsKeptOnlyWithItsPinCases[] = {
    {"the PIN written on the card",
     false,
     {{"the PIN is written down", ChanceRange, Yes}, {"where it is written", 5, Pick}},
     true},
    {"no PIN and no camera", false, {{"the PIN is written down", ChanceRange, No}}, false},
    {"the spy camera saw the PIN",
     true,
     {{"the PIN is written down", ChanceRange, No}, {"the spy camera saw it", ChanceRange, Yes}},
     true},
    {"the spy camera missed it",
     true,
     {{"the PIN is written down", ChanceRange, No}, {"the spy camera saw it", ChanceRange, No}},
     false},
};
class APickpocketedCardIsKeptOnlyWithItsPin
    : public CombatTest,
      public ::testing::WithParamInterface<APickpocketedCardIsKeptOnlyWithItsPinCase> {};

TEST_P(APickpocketedCardIsKeptOnlyWithItsPin, EachCase) {
    const APickpocketedCardIsKeptOnlyWithItsPinCase& c = GetParam();
    SCOPED_TRACE(c.name);
    s.ActionCode = ActPickpocket;
    s.Victim = Enemy(0, PersonPasserBy, 5, "Mark");
    Give(s.Victim, ItemMasterCard1, 700);
    // The cash machine stands there in all the rows, so the camera inside it is the one thing that
    // differs.
    GMiscPlace* atm = Place(MiscAtm);
    if (c.spyCamera) Give(atm, ItemHighFrequencySpyCamera);
    {
        ScriptedRandom script(TDraws{SearchWording(), Already()} + c.pin + TDraws{Slips(No)});
        DoTurnAction(s, crew, TurnLoot, nullptr);
    }
    EXPECT_EQ(Held(hero, CatBankCard), c.kept ? 1 : 0);
    // The card leaves the victim either way. Without its PIN it is destroyed rather than put back.
    EXPECT_EQ(Real(s.Victim), 0);
    EXPECT_EQ(s.TurnActionTable[TurnCashOut].Preferred, c.kept ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(CombatTest, APickpocketedCardIsKeptOnlyWithItsPin,
                         ::testing::ValuesIn(APickpocketedCardIsKeptOnlyWithItsPinCases), TCaseName());

TEST_F(CombatTest, CashOutUsesUpEveryCardTheCrewHolds) {
    GPerson* mate = MakePerson(crew, 2);
    mate->Name = "Mate";
    crew->Update();
    Give(hero, ItemMasterCard1, 100);
    Give(hero, ItemMasterCard1 + 1, 200);
    Give(hero, ItemJewels1);
    // The jewels lie between the cards on purpose: the walk has to get past an item that is no
    // card without losing the next one or taking the jewels.
    Give(hero, ItemMasterCard1 + 2, 300);
    Give(mate, ItemMasterCard1 + 3, 400);
    s.ActionCode = ActPickpocket;
    {
        ScriptedRandom draws(Repeat("the word for already", 2, Pick, 4) + TDraws{Slips(No)}); // one per card
        DoTurnAction(s, crew, TurnCashOut, nullptr);
    }
    EXPECT_EQ(Held(hero, CatBankCard) + Held(mate, CatBankCard), 0);
    EXPECT_EQ(Held(hero, CatValuables), 1);
    // SetUp starts Cash at 0, so the sum is just the four cards: 100 + 200 + 300 from the hero and
    // 400 from his mate.
    EXPECT_EQ(Cash, 1000);
    EXPECT_TRUE(Played(72));
    EXPECT_EQ(s.OutcomePoints, 10);
    EXPECT_EQ(s.TurnActionTable[TurnTarget].Preferred, 1);
    EXPECT_EQ(s.Choices[0].StepCode, 1101u);
}

// Without a card only the no-card line is written, and the crew may still be seen.
TEST_F(CombatTest, CashOutWithoutACardWritesOnlyItsLine) {
    s.ActionCode = ActPickpocket;
    int32_t increment = 5;
    {
        // The slip's line is picked from three here, while the slip of a pickpocketing loot picks
        // from four.
        ScriptedRandom draws({Slips(Yes), {"the slip's line", 3, Pick}});
        DoTurnAction(s, crew, TurnCashOut, &increment);
    }
    EXPECT_TRUE(Contains(view.AllText(), "手头没有可提现金的银行卡。\n"));
    EXPECT_EQ(view.Lines.back().Colour, NarrMaroon);
    EXPECT_EQ(increment, 15);
}

struct TheTrackerNeedsNoWitnessesTheJammerDoesNotCase {
    const char* name;
    uint32_t device;
    bool witness;
    bool fitted;
};
const TheTrackerNeedsNoWitnessesTheJammerDoesNotCase TheTrackerNeedsNoWitnessesTheJammerDoesNotCases[] = {
    {"a tracker fitted unseen", ItemPocketTracker, false, true},
    {"a tracker in front of a passer-by", ItemPocketTracker, true, false},
    {"a jammer in front of a passer-by", ItemGpsJammer, true, true},
};
class TheTrackerNeedsNoWitnessesTheJammerDoesNot
    : public CombatTest,
      public ::testing::WithParamInterface<TheTrackerNeedsNoWitnessesTheJammerDoesNotCase> {};

TEST_P(TheTrackerNeedsNoWitnessesTheJammerDoesNot, EachCase) {
    const TheTrackerNeedsNoWitnessesTheJammerDoesNotCase& c = GetParam();
    SCOPED_TRACE(c.name);
    GCar* car = TargetCar();
    Give(hero, c.device);
    if (c.witness) Enemy(0, PersonPasserBy, 30, "Nosy");
    {
        // Fitting a device draws nothing, neither when it works nor when a witness prevents it.
        ScriptedRandom none({});
        DoTurnAction(s, crew, c.device == ItemPocketTracker ? TurnFitTracker : TurnFitJammer, nullptr);
    }
    const uint8_t category = c.device == ItemPocketTracker ? CatGpsTracker : CatGpsJammer;
    EXPECT_EQ(car->FindItemByCategory(category, true) != nullptr, c.fitted);
    EXPECT_EQ(Held(hero, category), c.fitted ? 0 : 1);
    // A refusal ends on the sound of the next turn. A fitted device ends on its own, 77 for the
    // tracker and 78 for the jammer.
    EXPECT_EQ(view.Sounds.back(), !c.fitted ? SndNextTurn : c.device == ItemPocketTracker ? 77 : 78);
    if (!c.fitted) {
        EXPECT_EQ(view.Lines.back().Text, "有人正盯着你看，现在无法暗中下手！\n");
    }
    // Each device has its own record of who fitted it, and a refused attempt must leave that
    // record null.
    EXPECT_EQ(c.device == ItemPocketTracker ? s.TrackerInstaller : s.JammerInstaller, c.fitted ? hero : nullptr);
}
INSTANTIATE_TEST_SUITE_P(CombatTest, TheTrackerNeedsNoWitnessesTheJammerDoesNot,
                         ::testing::ValuesIn(TheTrackerNeedsNoWitnessesTheJammerDoesNotCases), TCaseName());

// The items frame showing one item of an object, selected or under the pointer: it lets go when the screen resets
// its items or the world says it frees the item, and counts every call that finds the item gone from its owner
// while it still shows it.
class ItemShowingView : public RecordingActionView {
public:
    // Has to be set before Shown, because the check asks the owner about the item as soon as one
    // is shown.
    GGameObject* Owner = nullptr;
    GBagItem* Shown = nullptr;
    int Outlived = 0;

    void AddNarrativeLine(const AnsiString& text, uint32_t colour) override {
        Check();
        RecordingActionView::AddNarrativeLine(text, colour);
    }
    void PlaySound(int32_t number, int32_t distance) override {
        Check();
        RecordingActionView::PlaySound(number, distance);
    }
    // The reset is honoured before the check: an update that tells the frame to drop its items
    // must not count as showing a stale one.
    void UpdateGroups(GGroupsUpdate update) override {
        if (update.ResetItems) Shown = nullptr;
        Check();
        RecordingActionView::UpdateGroups(update);
    }
    void RedrawFrames() override {
        Check();
        RecordingActionView::RedrawFrames();
    }
    void Repaint() override {
        Check();
        RecordingActionView::Repaint();
    }
    // No check is made here, since this call is itself the notice to let go. The pointer is
    // compared and cleared before the recorder gets the call.
    void LetGoOf(const GBagItem* item) override {
        if (item == Shown) Shown = nullptr;
        RecordingActionView::LetGoOf(item);
    }

private:
    // The pointer is only compared: the item it names may be gone.
    void Check() {
        // A negative index means that the owner no longer has the record. The search goes by the
        // pointer's value, so a freed item is never read.
        if (Shown == nullptr || Owner->IndexOfItem(Shown) >= 0) return;
        ++Outlived;
        // Forgetting the item after counting it keeps one stale record from being counted again by
        // each later call.
        Shown = nullptr;
    }
};

struct AFittedDeviceLetsTheScreenGoOfTheEmptySlotItFillsCase {
    const char* name;
    uint32_t device;
    int32_t turnAction;
};
const AFittedDeviceLetsTheScreenGoOfTheEmptySlotItFillsCase AFittedDeviceLetsTheScreenGoOfTheEmptySlotItFillsCases[] = {
    {"a tracker into the car", ItemPocketTracker, TurnFitTracker},
    {"a jammer into the car", ItemGpsJammer, TurnFitJammer},
};
class AFittedDeviceLetsTheScreenGoOfTheEmptySlotItFills
    : public CombatTest,
      public ::testing::WithParamInterface<AFittedDeviceLetsTheScreenGoOfTheEmptySlotItFillsCase> {};

TEST_P(AFittedDeviceLetsTheScreenGoOfTheEmptySlotItFills, EachCase) {
    const AFittedDeviceLetsTheScreenGoOfTheEmptySlotItFillsCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // The car the gang has just taken: the items frame shows all its items, the empty slots too.
    GCar* receiver = TargetCar();
    receiver->GangOwned = 1;
    Give(hero, c.device);
    const int32_t section = static_cast<int32_t>(ItemInfo(c.device).PreferredSection);
    ItemShowingView shows;
    shows.Owner = receiver;
    // Looks for the placeholder in the section the device will go to. That is the record which
    // fitting the device removes from the car.
    for (int32_t i = 0; i < receiver->ItemCount; ++i)
        if (receiver->Items[i]->Section == section) shows.Shown = receiver->Items[i];
    ASSERT_NE(shows.Shown, nullptr) << "the empty slot";
    ASSERT_NE(shows.Shown->Info.Placeholder, 0);
    // The scene and the world reach the screen by separate pointers, so both are turned to this
    // view. The assertions that can end the test early stand above, before either pointer is set.
    s.View = &shows;
    SetActionListener(&shows); // as while the action plays
    {
        ScriptedRandom none({});
        DoTurnAction(s, crew, c.turnAction, nullptr);
    }
    // Both pointers are put back before the view goes out of scope at the end of the test, as they
    // would otherwise point to a dead object during TearDown.
    SetActionListener(nullptr);
    s.View = &view;
    EXPECT_EQ(receiver->ItemSections[section].Used, 1) << "the device is fitted";
    EXPECT_EQ(shows.Outlived, 0) << "the slot's record went while the screen showed it";
    EXPECT_EQ(shows.Shown, nullptr);
}
INSTANTIATE_TEST_SUITE_P(CombatTest, AFittedDeviceLetsTheScreenGoOfTheEmptySlotItFills,
                         ::testing::ValuesIn(AFittedDeviceLetsTheScreenGoOfTheEmptySlotItFillsCases), TCaseName());

struct APhotoNeedsTheCameraInHandCase {
    const char* name;
    bool camera;
    bool inHand;
    const char* line;
};
// No row has a camera in hand without having one at all, so `inHand` also says whether a photo is
// taken.
const APhotoNeedsTheCameraInHandCase APhotoNeedsTheCameraInHandCases[] = {
    {"no camera at all", false, false, "团伙中没人带着照相机，无法拍摄照片。\n"},
    {"the camera in the bag", true, false, "必须先将照相机拿在手中，才能拍摄。\n"},
    {"the camera in hand", true, true, "你已将照片——Target car放入你背包。\n"},
};
class APhotoNeedsTheCameraInHand : public CombatTest,
                                   public ::testing::WithParamInterface<APhotoNeedsTheCameraInHandCase> {};

TEST_P(APhotoNeedsTheCameraInHand, EachCase) {
    const APhotoNeedsTheCameraInHandCase& c = GetParam();
    SCOPED_TRACE(c.name);
    TargetCar();
    if (c.camera) {
        GBagItem* camera = Give(hero, ItemInstantCameraOneStep);
        AnsiString message;
        if (!c.inHand) {
            // Giving the hero a camera leaves it in his hand, which is what the third row uses.
            // For the second row it has to be moved to section 0, the bag.
            ASSERT_TRUE(hero->MoveItem(0, hero, hero->IndexOfItem(camera), message));
        }
    }
    {
        // Only a photo that is really taken draws a word for its line; the two refusals draw
        // nothing.
        ScriptedRandom draws(c.inHand ? TDraws{Already()} : TDraws{});
        DoTurnAction(s, crew, TurnPhoto, nullptr);
    }
    EXPECT_EQ(view.Lines.back().Text, c.line);
    const GBagItem* photo = hero->FindItemByCategory(CatQuestLoot, false);
    EXPECT_EQ(photo != nullptr && photo->ItemId == 161, c.inHand);
}
INSTANTIATE_TEST_SUITE_P(CombatTest, APhotoNeedsTheCameraInHand, ::testing::ValuesIn(APhotoNeedsTheCameraInHandCases),
                         TCaseName());

TEST_F(CombatTest, ADeadBossIsPhotographedUnderHisName) {
    Give(hero, ItemInstantCameraOneStep);
    GPerson* boss = Enemy(0, PersonGangBoss, 5, "Big Tony");
    // His health is set directly instead of shooting him, so the script needs only the photo's own
    // draw.
    boss->SetHealth(0);
    s.GangBoss = boss;
    {
        ScriptedRandom draws({Already()});
        DoTurnAction(s, crew, TurnPhoto, nullptr);
    }
    const GBagItem* photo = hero->FindItemByCategory(CatQuestLoot, false);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->ItemId, 147u);
    EXPECT_EQ(photo->GetName(), "照片——Big Tony的尸体");
}

// ---- Leaders and the OK button ----

struct LeaderLinesByKindAndSideCase {
    const char* name;
    const char* enemy; // the enemy group's name, or null for the crew
    bool extra;
    // The value drawn for the line's row, counted from 0 to 5.
    int32_t row;
    const char* line;
    uint32_t colour;
    int32_t sound;
};
// The colour follows the crew's advantage: green for its own extra move or an enemy's lost turn,
// maroon for the other two. Only the crew's own events have a sound, and 0 stands for none.
const LeaderLinesByKindAndSideCase LeaderLinesByKindAndSideCases[] = {
    {"the hero's extra move", nullptr, true, 0, "小组成员统一服从，为下一步行动赢回了额外的时间！\n", NarrGreen, 34},
    {"the hero's lost turn", nullptr, false, 5, "我方痛失一次机会！如果不是因为有个糊涂组长，也许不至于此。\n",
     NarrMaroon, 35},
    {"an enemy's extra move", "Gang A", true, 2, "额外的机会！ Tony为gang a一方赢得了主动权！\n", NarrMaroon, 0},
    // The second byte of 丄 is an upper-case A: only ASCII letters are lowered.
    {"an enemy's lost turn", "丄Gang A", false, 2, "由于临阵无方,Tony让丄gang a队友白白耗费了一回合。\n", NarrGreen, 0},
};
class LeaderLinesByKindAndSide : public CombatTest,
                                 public ::testing::WithParamInterface<LeaderLinesByKindAndSideCase> {};

TEST_P(LeaderLinesByKindAndSide, EachCase) {
    const LeaderLinesByKindAndSideCase& c = GetParam();
    SCOPED_TRACE(c.name);
    GGroup* group = crew;
    // A crew of one has no leader: the hero leads a mate.
    MakePerson(crew, 2);
    crew->ChosenLeaderId = hero->ObjectId;
    crew->Update();
    if (c.enemy != nullptr) {
        Enemy(0, PersonGangster, 10, "Sid");
        // Tony joins after Sid and is given the leadership, so a line that simply named the
        // group's first member would be caught.
        Enemy(0, PersonGangster, 10, "Tony")->Leadership = 40;
        group = s.EnemyGroups[0];
        // The name is set after both persons are in, because Enemy renames the group each time it
        // is called.
        group->Name = c.enemy;
    }
    {
        ScriptedRandom draws({{"the leader line's row", 6, c.row}});
        ApplyLeaderEffect(s, group, c.extra);
    }
    ASSERT_EQ(view.Lines.size(), 1u);
    EXPECT_EQ(view.Lines[0].Text, c.line);
    EXPECT_EQ(view.Lines[0].Colour, c.colour);
    // The whole list is compared, so an enemy's event that played any sound would fail against the
    // empty one.
    EXPECT_EQ(view.Sounds, c.sound == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.sound});
}
INSTANTIATE_TEST_SUITE_P(CombatTest, LeaderLinesByKindAndSide, ::testing::ValuesIn(LeaderLinesByKindAndSideCases),
                         TCaseName());

TEST_F(CombatTest, OkParksTheCrewsCarBeforeActingOnTheTargetAndFetchesItToLeave) {
    GCar* car = CrewCar();
    s.CrewCar = car;
    Enemy(0, PersonPolice, 90); // the police far off keep the action going
    s.TurnAction = TurnTarget;
    // No draws are scripted here. The checks keep to the fixed part of the parking line, up to the
    // place where the car is left, as the rest may vary.
    btnOkClick(s);
    EXPECT_EQ(car->GroupId, s.HiddenCarsGroup->Id);
    EXPECT_TRUE(Contains(view.AllText(), "你的人把Crew car停在"));
    EXPECT_EQ(s.Busy, 0);

    // Emptied so that Lines[0] below is the first line of the second press.
    view.Lines.clear();
    s.TurnAction = TurnLeave;
    btnOkClick(s);
    EXPECT_EQ(car->GroupId, crew->Id);
    ASSERT_FALSE(view.Lines.empty());
    EXPECT_EQ(view.Lines[0].Colour, NarrGrey);
    EXPECT_TRUE(Contains(view.Lines[0].Text, "Crew car."));
    // Fetching the car takes up the whole press, and leaving needs another one.
    EXPECT_FALSE(s.CrewLeaving) << "getting in costs the crew its turn";
}

TEST_F(CombatTest, TheLeadersCheckGivesNoTwoExtraTurnsInARow) {
    AdvancedMode = true;
    MakePerson(crew, 2);
    crew->ChosenLeaderId = hero->ObjectId;
    crew->Update();
    s.EpiloguePending = 0;
    struct Press {
        int32_t leadership;
        TDraws draws;
        uint8_t extraTaken;
        const char* line; // the leader line written, or "" for none
    };
    // The rows are one sequence, as ExtraTurnTaken carries over from press to press. The first
    // sets it to 1, the second finds it set, makes no check and clears it to 0, so the third may
    // check again. The sign of the leadership decides between an extra turn and a lost one, and at
    // 0 a check that comes true has no effect.
    const Press presses[] = {
        {100,
         {{"the leader's check", ChanceRange, Yes}, {"the leader line's row", 6, 0}},
         1,
         "小组成员统一服从，为下一步行动赢回了额外的时间！\n"},
        {100, {}, 0, ""}, // no check right after an extra turn
        {-100,
         {{"the leader's check", ChanceRange, Yes}, {"the leader line's row", 6, 0}},
         0,
         "由于众人不肯听从，本回合被迫待命。\n"},
        {-100,
         {{"the leader's check", ChanceRange, Yes}, {"the leader line's row", 6, 0}},
         0,
         "由于众人不肯听从，本回合被迫待命。\n"},               // lost turns may follow each other
        {0, {{"the leader's check", ChanceRange, Yes}}, 0, ""}, // without leadership nothing happens
    };
    int32_t n = 0;
    for (const Press& press : presses) {
        SCOPED_TRACE(n++);
        hero->Leadership = press.leadership;
        view.Lines.clear();
        view.Sounds.clear();
        s.Finished = 0;                // nobody opposes the crew: the action goes on by hand
        s.TurnAction = TurnFitTracker; // noticeable, and without a tracker it draws nothing more
        {
            ScriptedRandom draws(press.draws);
            btnOkClick(s);
        }
        EXPECT_EQ(s.ExtraTurnTaken, press.extraTaken);
        int32_t leaderLines = 0;
        // The whole line must match, and it must appear exactly once where one is expected. For
        // the rows with an empty text, no line may be empty.
        for (const auto& line : view.Lines) leaderLines += line.Text == press.line ? 1 : 0;
        EXPECT_EQ(leaderLines, *press.line == 0 ? 0 : 1);
        const bool crewActed = Contains(view.AllText(), "需要一件特别的工具");
        // The message that a special tool is needed shows that the crew got to act. It is missing
        // when the turn was lost, which here means a leadership below 0.
        EXPECT_EQ(crewActed, press.leadership >= 0);
    }
}

// The stolen car carries its own tracker; the crew fits a jammer of the given effectiveness and leaves.
class TrackerTest : public CombatTest {
public:
    std::unique_ptr<ScriptedActionHost> actions = std::make_unique<ScriptedActionHost>();
    GGroup* street = nullptr;
    GCar* car = nullptr;

    // The first OK's draws start with `firstOk` when it is given; the generator draws the rest.
    void Run(int32_t jammerEffect, const std::function<void(GActionState&, RecordingActionView&)>& afterFirstOk,
             const TDraws& firstOk = {}) {
        GGroup* garage = MakeGroup(GroupGarage);
        Cities[0].GarageGroupId = garage->Id;
        GameDay = 10;
        street = MakeGroup(GroupCarPark);
        car = MakeCar(street, 50, 4, 0, false);
        car->Name = "Target car";
        car->Security.GpsTracker = 1;
        street->Update();
        GBagItem* jammer = Give(hero, ItemGpsJammer);
        // The chance that the jammer beats the car's tracker. The tests use 100, 50 and 0 to make
        // it work, leave it open or make it fail.
        jammer->Info.Stats[3] = jammerEffect;
        // The lambda holds Run's own parameters by reference, so it may only be called while Run
        // is still active, as it is inside PerformAction.
        actions->Play = [&](GActionState& scene, RecordingActionView& screenView) {
            DoTurnAction(scene, scene.CrewGroup, TurnFitJammer, nullptr);
            // From here to Finished the theft is set up by hand: the car belongs to the gang, it
            // goes to the crew's group, and the action counts as finished. The OK that follows is
            // then the closing one, in which the tracker comes into play.
            scene.TargetCar->GangOwned = 1;
            MoveToGroup(scene.CrewGroup, scene.TargetGroup, scene.TargetCar);
            scene.CrewMoved = 1;
            scene.Finished = 1;
            if (firstOk.empty()) {
                btnOkClick(scene);
            } else {
                // The script covers the first draws of this OK, and after them the generator takes
                // over. It ends with the block, so the callback runs without it.
                ScriptedRandom draws(firstOk, ScriptedRandom::ThenGenerator);
                btnOkClick(scene);
            }
            afterFirstOk(scene, screenView);
        };
        // SetUp raised the flag for tests that work on a ready scene. Here PerformAction has to
        // start with it down.
        ActionScreenOpen = false;
        PerformAction(*actions, ActStealParked, crew, false, car);
    }
};

TEST_F(TrackerTest, AWorkingJammerClosesTheActionAndIsHandedBack) {
    // The starting values are the opposite of what is expected, so the test also fails if the
    // callback is never run. They are copied inside it to catch the state right after the first
    // OK.
    bool closedAtOnce = false;
    uint8_t raised = 1;
    Run(100, [&](GActionState& scene, RecordingActionView& screenView) {
        closedAtOnce = screenView.Closes == 1;
        raised = scene.TrackerAlarmRaised;
    });
    EXPECT_TRUE(closedAtOnce);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(Contains(actions->Kept->View.AllText(), "这台GPS干扰器"));
    const GBagItem* jammer = hero->FindItemByCategory(CatGpsJammer, false);
    ASSERT_NE(jammer, nullptr) << "the jammer went back to the hero";
    // Section 0 is the bag, so the jammer comes back as a carried item.
    EXPECT_EQ(jammer->Section, 0);
    EXPECT_TRUE(car->GangOwned);
}

TEST_F(TrackerTest, TheTrackerBringsThePoliceAndTheActionGoesOn) {
    int32_t closesAfterEvent = -1, lawGroups = 0, alarm = 0;
    uint8_t finished = 1, raised = 0, epilogue = 0;
    int32_t closesAtTheEnd = -1;
    // With an effect of 0 the jammer fails, which leads to the police without any scripted draws.
    Run(0, [&](GActionState& scene, RecordingActionView& screenView) {
        closesAfterEvent = screenView.Closes;
        lawGroups = CountLawGroups(scene, true);
        alarm = scene.AlarmLevel;
        finished = scene.Finished;
        raised = scene.TrackerAlarmRaised;
        epilogue = scene.EpiloguePending;
        // Finished anew, the next OK closes the action without a second event.
        scene.Finished = 1;
        btnOkClick(scene);
        closesAtTheEnd = screenView.Closes;
    });
    EXPECT_EQ(closesAfterEvent, 0);
    EXPECT_GE(lawGroups, 1);
    // The event raises the alarm to 100 and clears Finished, so the closing OK turns into one more
    // round of the scene.
    EXPECT_EQ(alarm, 100);
    EXPECT_EQ(finished, 0) << "the police keep the action open";
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(epilogue, 1);
    EXPECT_EQ(closesAtTheEnd, 1);
    const AnsiString& text = actions->Kept->View.AllText();
    EXPECT_TRUE(Contains(text, "那台GPS干扰器没发挥应有的效用...\n"));
}

// Each line is told in the order its parts are drawn, whatever order a compiler evaluates an expression in.
struct TheTrackersLinesAreDrawnInTheOrderTheyReadCase {
    const char* name;
    int32_t jammerEffect;
    TDraws draws;
    const char* line;
};
// Both parts of a line are picked from four wordings, so a swapped order would not show in the
// ranges. The values differ for that reason, 1 and 3, then 0 and 3: drawn the other way round,
// they would give another text.
const TheTrackersLinesAreDrawnInTheOrderTheyReadCase TheTrackersLinesAreDrawnInTheOrderTheyReadCases[] = {
    {"the jammer works",
     100,
     {{"the jammer works", ChanceRange, Yes}, {"how the tracker is found", 4, 1}, {"how the jammer runs", 4, 3}},
     "虽然费了个把钟头，但经过缜密细致的搜查，你的人从Target car之内找到1个隐藏的GPS跟踪器，然后把它扔了出去。"
     "这台GPS干扰器令得其他GPS设备全部工作失常。\n"},
    {"the police come",
     50,
     {{"the jammer works", ChanceRange, No}, {"the bad news", 4, 0}, {"how the police know", 4, 3}},
     "没过几个小时，坏消息就自己找上了门。车里有隐藏的GPS！ 附近的警察都已获悉失窃的Target car……他们来了！\n"},
};
class TheTrackersLinesAreDrawnInTheOrderTheyRead
    : public TrackerTest,
      public ::testing::WithParamInterface<TheTrackersLinesAreDrawnInTheOrderTheyReadCase> {};

TEST_P(TheTrackersLinesAreDrawnInTheOrderTheyRead, EachCase) {
    const TheTrackersLinesAreDrawnInTheOrderTheyReadCase& c = GetParam();
    // Only the draws of the first OK matter here, so the callback does nothing.
    Run(
        c.jammerEffect, [](GActionState&, RecordingActionView&) {}, c.draws);
    EXPECT_TRUE(Contains(actions->Kept->View.AllText(), c.line)) << actions->Kept->View.AllText();
}
INSTANTIATE_TEST_SUITE_P(CombatTest, TheTrackersLinesAreDrawnInTheOrderTheyRead,
                         ::testing::ValuesIn(TheTrackersLinesAreDrawnInTheOrderTheyReadCases), TCaseName());

TEST_F(CombatTest, ASurrenderIsToldInTheOrderItIsDrawn) {
    {
        // Both picks have a range of 3, and the differing values 0 and 2 are what give away a
        // swapped order.
        ScriptedRandom draws({{"how the crew gives up", 3, 0}, {"the rights read out", 3, 2}});
        DoTurnAction(s, crew, TurnSurrender, nullptr);
    }
    ASSERT_EQ(view.Lines.size(), 1u);
    EXPECT_EQ(view.Lines[0].Text, crew->GetName() + "决定放弃...“如果你请不起律师，我们会为你指定一个。”\n");
    EXPECT_EQ(view.Lines[0].Colour, NarrMaroon);
    EXPECT_TRUE(hero->Caught);
}

} // namespace
