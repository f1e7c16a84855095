/*
 * Tests the rules that fill in newly made groups, persons, cars and places, and the pickers that
 * choose a variant or a table row for them. Many results hang on chance, so a test hands
 * ScriptedRandom the draws by name, range and value in the order the rules make them; a draw
 * added, dropped or moved in the rules has to be matched in these scripts. Where the draws do not
 * matter, RandSeed gives a repeatable run instead, and RandomDrawCount shows that a refused pick
 * drew nothing. WorldLevel, Difficulty and AdvancedMode are globals that steer the results, so a
 * test sets those it depends on first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>

#include "rules/Utilities.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Setup.h"
#include "world/State.h"

namespace {

// Holds the game-state globals the set-up rules read and puts them back.
class SetupTest : public WorldTest {
protected:
    // These initialisers run when the fixture is built, which GoogleTest does anew for each test,
    // so the values are taken before a test body can change them. TearDown also runs after a
    // failed ASSERT has left the body early.
    bool savedMode = AdvancedMode;
    float savedLevel = WorldLevel;
    int32_t savedDifficulty = Difficulty;
    void TearDown() override {
        AdvancedMode = savedMode;
        WorldLevel = savedLevel;
        Difficulty = savedDifficulty;
        WorldTest::TearDown();
    }
};

GCarModel Model(const char* name, uint8_t bodyStyle, uint32_t primeCost, uint8_t setType = 0, uint32_t seats = 4,
                const char* engine = "") {
    // Value-initialised, so a field not set below is zero. With the default set type 0 a car makes
    // no tuning or nitrous draws, which keeps the scripts short.
    GCarModel m{};
    StrCopyN(m.Name, name, sizeof(m.Name));
    StrCopyN(m.Engine, engine, sizeof(m.Engine));
    m.BodyStyle = bodyStyle;
    m.PrimeCost = primeCost;
    m.SetType = setType;
    m.Seats = seats;
    return m;
}

// Fail never wins, but Succeed does not always win: where the chance itself is zero it loses too,
// as the alarm of the house without security shows.
const int32_t Succeed = 0, Fail = 10000; // Chance draws

// A car's security draws, in the order they are made: the spread of each rating, then a chance per device. The
// key is drawn only for a car left open, the alarm light only for a car's alarm, the sticker only for a car.
TDraws Ratings(int32_t physical, int32_t electronic) {
    // The spread is the draw less 10, so the 21 values reach from -10 to 10: a draw of 0 takes ten
    // points off the base rating, 10 leaves it as it is and 20 adds ten.
    return {{"the physical rating's spread", 21, physical}, {"the electronic rating's spread", 21, electronic}};
}
TDraws Devices(std::initializer_list<const char*> devices, int32_t value) {
    TDraws draws;
    // The names go into the script in the order given, so the lists below have to follow the order
    // in which the rules draw.
    for (const char* d : devices) draws.push_back({d, ChanceRange, value});
    return draws;
}
const std::initializer_list<const char*> DoorAndWindow = {"the door is open", "the window is open"};
const std::initializer_list<const char*> Key = {"the key is in the ignition"};
// These five are drawn even where the result cannot be used: the bike lock for a car, the tough
// glass for a two-wheeler, the pedal lock for a car that stands open.
const std::initializer_list<const char*> LocksAndAlarm = {"tough glass", "a pedal lock", "a steering lock",
                                                          "a bike lock", "a car alarm"};
const std::initializer_list<const char*> AlarmLight = {"an alarm light"};
// The second immobiliser is drawn even after the first has been fitted and is then left out, so a
// script needs all nine draws for a car.
const std::initializer_list<const char*> Immobilisers = {
    "the first immobiliser", "the second immobiliser", "sleeved wires", "a hard ignition guard", "hard wiring",
    "a hard dashboard",      "a GPS tracker",          "a remote key",  "a rolling code"};
const std::initializer_list<const char*> Sticker = {"a sticker"};

// A house's draws: its description, its wealth and security (0 to 49, or 50 to 100 for a luxury house), the
// open door and the alarm.
TDraws HouseDraws(bool luxury, int32_t description, int32_t wealth, int32_t security, int32_t door, int32_t alarm) {
    // The luxury range is one wider because both of its ends can come up: the draw of 0 to 50 is
    // added to 50, so a draw of 50 gives 100.
    const int32_t spread = luxury ? 51 : 50;
    return {{"the house's description", 3, description},
            {"the house's wealth", spread, wealth},
            {"the house's security", spread, security},
            {"the door is open", ChanceRange, door},
            {"the house has an alarm", ChanceRange, alarm}};
}

TEST_F(SetupTest, GroupKindsTakeTheirNamesAndNumbers) {
    struct Case {
        uint8_t kind;
        const char* name;
        int32_t level, priceBase, goodwillScale;
    } cases[] = {
        {1, "行动目标", 0, 0, 0},
        {2, "作案团伙", 0, 0, 0},
        {4, "停车库", 0, 14, 175000},
        {5, "藏身处", 0, 29, 350000},
        {13, "当地黑帮", 0, 0, 0},
        {15, "医院", 6, 60, 3000},
        {16, "学校", 6, 120, 6000},
        {17, "黑店", 0, 0, 400000},
        {18, "车辆技师", 6, 240, 87000},
        {19, "涉黑警员", 0, 0, 100000},
        {21, "线人", 0, 0, 30000},
        {22, "高利贷商人", 0, 0, 200000},
        {0, "", 0, 0, 0},
        {23, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        GGroup group;
        group.Kind = c.kind;
        // Stale values go in first, so the zeros expected in the table, and the unknown kinds 0
        // and 23, prove that the fields are overwritten and not just left alone.
        group.Name = "old";
        group.Level = 3;
        group.PriceBase = 9;
        group.GoodwillScale = 9;
        SetupGroupKind(&group);
        EXPECT_EQ(group.Name, c.name) << int(c.kind);
        EXPECT_EQ(group.Level, c.level) << int(c.kind);
        EXPECT_EQ(group.PriceBase, c.priceBase) << int(c.kind);
        EXPECT_EQ(group.GoodwillScale, c.goodwillScale) << int(c.kind);
    }
    // A null group is accepted; the check is simply that the call returns.
    SetupGroupKind(nullptr);
}

TEST_F(SetupTest, FeatureSlotsWeighTheFaceMostAndChangeItFree) {
    // The weights add up to 100. Slot 0 weighs most and has the price 0, and ServicesTest shows an
    // offer for that slot at price 0 being turned down, not given away.
    const int32_t weights[5] = {40, 15, 15, 10, 20};
    const int32_t prices[5] = {0, 300, 300, 200, 400};
    for (bool advanced : {false, true}) {
        AdvancedMode = advanced;
        GPerson person;
        for (int32_t slot = 0; slot < 5; ++slot) {
            SetupPersonFeatureSlot(slot, &person);
            EXPECT_EQ(person.FeatureSlots[slot].Weight, weights[slot]) << slot;
            EXPECT_EQ(person.FeatureSlots[slot].Price, prices[slot]) << slot;
            // For a person the mode alone decides, in all five slots. A car's evidence also needs
            // a slot number of 8 or more.
            EXPECT_EQ(person.FeatureSlots[slot].Trackable, advanced ? 1 : 0) << slot;
        }
        SetupPersonFeatureSlot(5, &person); // no such slot: nothing happens
    }
}

TEST_F(SetupTest, TuningAndEvidencePricesFollowThePrimeCost) {
    struct Case {
        uint32_t prime;
        int32_t tuning[11];
        int32_t evidence[13];
    } cases[] = {
        {10000,
         {2200, 2200, 1100, 1100, 1100, 1100, 2200, 2200, 2200, 5500, 1100},
         {600, 600, 300, 300, 300, 300, 300, 300, 0, 900, 300, 300, 300}},
        {12345,
         {2240, 2240, 1120, 1120, 1120, 1120, 2240, 2240, 2240, 5610, 1120},
         {640, 640, 320, 320, 320, 320, 320, 320, 0, 970, 320, 320, 320}},
        {0,
         {2000, 2000, 1000, 1000, 1000, 1000, 2000, 2000, 2000, 5000, 1000},
         {400, 400, 200, 200, 200, 200, 200, 200, 0, 600, 200, 200, 200}},
    };
    // The points add up to 100. The prices in the table fit points x (200 + prime / 500), cut down
    // to a multiple of ten: a prime cost of 12345 gives 224.69 a point, so 25 points come to
    // 5617.25 and cost 5610.
    const int32_t points[11] = {10, 10, 5, 5, 5, 5, 10, 10, 10, 25, 5};
    // These add up to 100 too, and the prices fit weight x (40 + prime / 500), again cut down to
    // tens: for 12345 a weight of 15 comes to 970.35 and costs 970. Slot 8 stands outside the
    // formula, with the largest weight and a price of 0 in all three rows.
    const int32_t weights[13] = {10, 10, 5, 5, 5, 5, 5, 5, 20, 15, 5, 5, 5};
    for (const Case& c : cases) {
        for (bool advanced : {false, true}) {
            AdvancedMode = advanced;
            GCar car;
            car.Model.PrimeCost = c.prime;
            for (int32_t slot = 0; slot < 11; ++slot) {
                SetupCarTuningSlot(slot, &car);
                EXPECT_EQ(car.TuningSlots[slot].Points, points[slot]) << slot;
                EXPECT_EQ(car.TuningSlots[slot].Price, c.tuning[slot]) << c.prime << " tuning " << slot;
            }
            for (int32_t slot = 0; slot < 13; ++slot) {
                SetupCarEvidenceSlot(slot, &car);
                EXPECT_EQ(car.EvidenceSlots[slot].Weight, weights[slot]) << slot;
                EXPECT_EQ(car.EvidenceSlots[slot].Price, c.evidence[slot]) << c.prime << " evidence " << slot;
                EXPECT_EQ(car.EvidenceSlots[slot].Trackable, advanced && slot >= 8 ? 1 : 0) << slot;
            }
            // The numbers just past the last slots, 10 and 12. Both calls have to return without
            // touching the car.
            SetupCarTuningSlot(11, &car);
            SetupCarEvidenceSlot(13, &car);
        }
    }
}

// Persons: the budget shows in the skills when every roll draws 0 and there is no profession (b / 6 each).
TEST_F(SetupTest, SkillBudgetsByDifficultyTypeAndWorldLevel) {
    // Row t + 1 holds person type t, because ObjectId counts the table's rows from 1. Row 9 in the
    // cases below is therefore type 8.
    GPersonTemplate table[9] = {};
    for (uint8_t t = 0; t <= 8; ++t) {
        StrCopyN(table[t].Name, "Row " + IntToStr(t + 1), sizeof(table[t].Name));
        table[t].PersonType = t;
    }
    // Without a hero the budget is the whole part of the world level plus the draw, with 100 taken
    // off for type 1 and 100 added for type 8: 140 + 60 - 100 = 100 for the passer-by, 20 + 60 =
    // 80 for the gangster, 400 + 100 + 100 = 600 for the late gang boss. The officer's 0 + 30 is
    // raised to the least budget, 50. A hero's budget goes by difficulty alone.
    struct Case {
        const char* what;
        uint32_t row;
        bool hero;
        int32_t difficulty;
        float worldLevel;
        std::vector<int32_t> budgetDraw;
        int32_t budget;
    } cases[] = {
        {"easy hero", 1, true, 1, 300, {}, 200},
        {"normal hero whatever the level", 1, true, 2, 600, {}, 100},
        {"hard hero", 1, true, 3, 0, {}, 75},
        {"miracle hero", 1, true, 4, 0, {}, 50},
        {"hero of an unknown difficulty", 1, true, 0, 0, {}, 100},
        {"crew member at least fifty", 1, false, 2, 0, {100}, 50},
        {"passer-by loses a hundred", 2, false, 2, 140.9f, {60}, 100},
        {"police officer", 6, false, 2, 0, {30}, 50},
        {"gangster", 8, false, 2, 20.7f, {60}, 80},
        {"senior police officer", 7, false, 2, 0, {0}, 100},
        {"gang boss at the top", 9, false, 2, 0, {100}, 200},
        {"gang boss late in the game", 9, false, 2, 400, {100}, 600},
        // A world level from a damaged file: unreadable counts as none, a huge one gives full skills, a hugely
        // negative one the least budget.
        {"gang boss at an unreadable level", 9, false, 2, std::numeric_limits<float>::quiet_NaN(), {100}, 200},
        {"gang boss at a huge level", 9, false, 2, 1e30f, {100}, 600},
        {"passer-by at a hugely negative level", 2, false, 2, -1e30f, {60}, 50},
    };
    for (const Case& c : cases) {
        Difficulty = c.difficulty;
        WorldLevel = c.worldLevel;
        GPerson person;
        person.ObjectId = c.row;
        person.Hero = c.hero ? 1 : 0;
        person.Name = "Hero";
        {
            TDraws budget;
            // A hero's list is empty, so that script begins directly with the six skill shares.
            for (int32_t v : c.budgetDraw) budget.push_back({"the skill budget's spread", 101, v});
            ScriptedRandom draws(budget + Repeat("a skill's share", 200, 0, 6));
            SetupPerson(&person, table, 9);
        }
        // Integer division drops the remainder: a budget of 200 gives 33 a skill and 50 gives 8.
        // The largest budget here, 600, just reaches the cap of 100.
        for (int32_t s = 1; s <= 6; ++s)
            EXPECT_EQ(person.GetSkill(s), std::min(c.budget / 6, 100)) << c.what << " skill " << s;
        // A hero keeps the name set before the call; the others take theirs from the template row.
        EXPECT_EQ(person.Name, c.hero ? "Hero" : "Row " + IntToStr(c.row)) << c.what;
    }
}

TEST_F(SetupTest, PersonsStartUnknownToThePoliceWithTheirSections) {
    AdvancedMode = true;
    GPersonTemplate table[1] = {};
    StrCopyN(table[0].Name, "Sam", sizeof(table[0].Name));
    table[0].PersonType = 7;
    GPerson person;
    person.ObjectId = 1;
    // Slot 2 starts out with a record, so the loop below shows that set-up clears old marks and
    // does not rely on a new person's zeros.
    person.FeatureSlots[2].OnRecord = 1;
    person.FeatureSlots[2].DayRecorded = 12;
    RandSeed(5);
    SetupPerson(&person, table, 1);
    EXPECT_EQ(person.Template.PersonType, 7);
    EXPECT_EQ(person.PictureStrip, "persons");
    EXPECT_EQ(person.ItemSections[1].Capacity, 2);
    for (const GTraceSlot& s : person.FeatureSlots) {
        // Changed starts at 1 while the record fields start at 0. Trackable is 1 because
        // AdvancedMode was switched on above.
        EXPECT_EQ(s.Changed, 1);
        EXPECT_EQ(s.OnRecord, 0);
        EXPECT_EQ(s.RecordIsOfChange, 0);
        EXPECT_EQ(s.DayRecorded, 0);
        EXPECT_EQ(s.Witnessed, 0);
        EXPECT_EQ(s.Trackable, 1);
    }
}

TEST_F(SetupTest, ATemplateRowOutsideTheTableGivesAnEmptyTemplate) {
    GPersonTemplate table[2] = {};
    StrCopyN(table[0].Name, "First", sizeof(table[0].Name));
    // Both rows carry type 8, so the type 0 expected below cannot have come from either of them.
    table[0].PersonType = 8;
    table[1].PersonType = 8;
    // Rows count from 1, so in a table of two the id 0 is as far outside as 3.
    for (uint32_t id : {0u, 3u, 250u, 100000u}) {
        GPerson person;
        person.ObjectId = id;
        RandSeed(id);
        SetupPerson(&person, table, 2);
        EXPECT_EQ(person.Name, "") << id;
        EXPECT_EQ(person.Template.PersonType, 0) << id;
    }
    GCarModel models[1] = {Model("Coupe", 2, 5000)};
    for (uint32_t id : {0u, 2u, 300u}) {
        GCar car;
        car.ObjectId = id;
        RandSeed(id);
        SetupCar(&car, models, 1);
        EXPECT_EQ(car.Name, "") << id;
        EXPECT_EQ(car.Model.PrimeCost, 0u) << id;
    }
    GCar car;
    car.ObjectId = 1;
    // The id 1 would fit the stated count of 5, so the missing table has to be noticed by itself,
    // before a row is read.
    SetupCar(&car, nullptr, 5);
    EXPECT_EQ(car.Name, "");
}

TEST_F(SetupTest, CarDescriptionsNameStyleSeatsAndEngine) {
    // The style word follows BodyStyle and not the name, so the Roadster with style 15 is called a
    // bus. One seat has a word of its own while two are written as a number, an empty engine drops
    // out together with its comma, and style 12 gains a sentence about towing.
    GCarModel models[] = {
        Model("Roadster", 15, 1000, 0, 1, "V8 5.0L"),
        Model("Hauler", 12, 1000, 0, 2),
        Model("Scoot", 18, 1000, 0, 2),
    };
    const char* descriptions[] = {
        "Roadster,\nbus, 单人座, V8 5.0L.",
        "Hauler,\n牵引车, 2人座. 可牵引停泊于中心商业区的轿车。",
        "Scoot,\n踏板车, 2人座.",
    };
    for (uint32_t id = 1; id <= 3; ++id) {
        GCar car;
        car.ObjectId = id;
        RandSeed(id);
        SetupCar(&car, models, 3);
        EXPECT_EQ(car.Name, models[id - 1].Name);
        EXPECT_EQ(car.Description, descriptions[id - 1]);
        EXPECT_EQ(car.PictureStrip, "cars");
    }
}

// A car whose prime cost is 1000 is worth 500 when new, in the first band (35, 21).
TEST_F(SetupTest, SecurityWhenEveryDrawIsZero) {
    // Level 0 halves the base ratings; level 600, used further down, gives them in full.
    WorldLevel = 0;
    GCarModel models[] = {Model("Sedan", 4, 1000), Model("Cruiser", 16, 1000)};
    GCar car;
    car.ObjectId = 1;
    {
        // Succeed opens the door and the window, which brings in the key draw. The locks, alarm
        // and immobilisers are still drawn although the open car gets none of them, and with no
        // alarm fitted the sticker comes from the 39 slogans.
        ScriptedRandom draws(Ratings(0, 0) + Devices(DoorAndWindow, Succeed) + Devices(Key, Succeed) +
                             Devices(LocksAndAlarm, Succeed) + Devices(Immobilisers, Succeed) +
                             Devices(Sticker, Succeed) + TDraws{{"which slogan", 39, 0}});
        SetupCar(&car, models, 2);
    }
    const GCarSecurity& s = car.Security;
    EXPECT_EQ(s.PhysicalDefence, 7);   // trunc(0.5 x 35) - 10
    EXPECT_EQ(s.ElectronicDefence, 1); // trunc(0.5 x 21) - 10, raised to 1
    EXPECT_EQ(s.DoorOpen, 1);
    EXPECT_EQ(s.WindowOpen, 1);
    EXPECT_EQ(s.KeyInIgnition, 1);
    EXPECT_EQ(s.ToughGlass, 1);
    // An open car is never locked up.
    EXPECT_EQ(s.PedalLock + s.SteeringLock + s.CarAlarm + s.AlarmLight + s.ImmobiliserA + s.ImmobiliserB, 0);
    EXPECT_EQ(s.BikeLock, 0);
    EXPECT_EQ(s.WiresSleeved + s.IgnitionGuardHard + s.WiringHard + s.DashboardHard, 4);
    EXPECT_EQ(s.GpsTracker + s.RemoteKey + s.RollingCode, 3);
    EXPECT_EQ(s.CodeGrabbed, 0);
    EXPECT_STREQ(s.StickerText, "别跟太紧，我也不知道要去哪儿。");

    GCar bike;
    bike.ObjectId = 2;
    {
        // no alarm light and no sticker are drawn for a two-wheeler
        ScriptedRandom draws(Ratings(0, 0) + Devices(DoorAndWindow, Succeed) + Devices(Key, Succeed) +
                             Devices(LocksAndAlarm, Succeed) + Devices(Immobilisers, Succeed));
        SetupCar(&bike, models, 2);
    }
    // Both devices won their draws, so the body style decides: glass is refused to a two-wheeler,
    // while its bike lock is fitted even though the bike stands open.
    EXPECT_EQ(bike.Security.ToughGlass, 0);
    EXPECT_EQ(bike.Security.BikeLock, 1);
    EXPECT_EQ(bike.Security.StickerText[0], 0);
}

TEST_F(SetupTest, SecurityWhenEveryDrawIsTheLargest) {
    WorldLevel = 0;
    GCarModel models[] = {Model("Sedan", 4, 1000)};
    GCar car;
    car.ObjectId = 1;
    // Fills the sticker with junk, so the last loop of this test proves that the whole buffer is
    // cleared and not just its first byte.
    std::memset(car.Security.StickerText, 'x', sizeof(car.Security.StickerText));
    {
        // Chance never wins with the draw 10000: no key is drawn for a closed car, no light without alarm
        ScriptedRandom draws(Ratings(20, 20) + Devices(DoorAndWindow, Fail) + Devices(LocksAndAlarm, Fail) +
                             Devices(Immobilisers, Fail) + Devices(Sticker, Fail));
        SetupCar(&car, models, 1);
    }
    const GCarSecurity& s = car.Security;
    // The halved bases, 17 and 10, each with the largest spread of 10 added.
    EXPECT_EQ(s.PhysicalDefence, 27);
    EXPECT_EQ(s.ElectronicDefence, 20);
    // The loop reads nineteen one-byte fields in a row from DoorOpen on, so it depends on their
    // order in GCarSecurity: a field put in between shifts what is checked.
    const uint8_t* devices = &s.DoorOpen;
    for (int d = 0; d < 19; ++d) EXPECT_EQ(devices[d], 0) << d;
    EXPECT_EQ(s.StickerText[0], 0);
    for (char c : s.StickerText) EXPECT_EQ(c, 0);
}

TEST_F(SetupTest, ALockedCarWithAnAlarmWearsAWarning) {
    WorldLevel = 600;
    GCarModel models[] = {Model("Limo", 4, 100000)};
    GCar car;
    car.ObjectId = 1;
    {
        // The prime cost of 100000 brings in the navigator draw, which comes ahead of the ratings.
        // The scripts of the cheap sedans above begin with the ratings.
        TDraws script = {{"a navigator comes with it", ChanceRange, Fail}};
        script = script + Ratings(10, 10);                 // ratings at their base: (87, 85)
        script = script + Devices(DoorAndWindow, Fail);    // door and window shut, no key drawn
        script = script + Devices(LocksAndAlarm, Succeed); // glass, pedal, steering, bike, alarm
        script = script + Devices(AlarmLight, Succeed);
        script = script + Devices(Immobilisers, Succeed); // immobilisers to rolling code
        // With an alarm fitted the sticker comes from six alarm warnings and not from the slogans;
        // the draw of 3 takes the fourth.
        script = script + Devices(Sticker, Succeed) + TDraws{{"which alarm sticker", 6, 3}};
        ScriptedRandom draws(script);
        SetupCar(&car, models, 1);
    }
    const GCarSecurity& s = car.Security;
    EXPECT_EQ(s.PhysicalDefence, 87);
    EXPECT_EQ(s.ElectronicDefence, 85);
    EXPECT_EQ(s.DoorOpen + s.WindowOpen + s.KeyInIgnition, 0);
    EXPECT_EQ(s.ToughGlass + s.PedalLock + s.SteeringLock + s.CarAlarm + s.AlarmLight, 5);
    EXPECT_EQ(s.BikeLock, 0);
    EXPECT_EQ(s.ImmobiliserA, 1);
    EXPECT_EQ(s.ImmobiliserB, 0); // one immobiliser is enough
    EXPECT_STREQ(s.StickerText, "内有警铃，请勿自辱");
}

TEST_F(SetupTest, RatingBandsByTheNewCarsValue) {
    WorldLevel = 600; // f = 1: the draw of 10 leaves the base ratings
    // The rows sit in pairs on the two sides of a band's edge. The value is cut down to whole
    // hundreds first: 3998 halves to 1999, counts as 1900 and stays at (40, 26), while 4000 halves
    // to 2000 and moves up to (50, 32).
    struct Case {
        uint32_t prime; // a new car is worth half of it, in hundreds
        int32_t physical, electronic;
    } cases[] = {
        {1800, 35, 21},  {2000, 40, 26},  {3998, 40, 26},     {4000, 50, 32},
        {39800, 84, 80}, {40000, 87, 85}, {2199800, 95, 100}, {2200000, 100, 100},
    };
    for (const Case& c : cases) {
        GCarModel models[] = {Model("Car", 4, c.prime)};
        GCar car;
        car.ObjectId = 1;
        {
            TDraws script;
            // The dearer rows need the navigator draw in the script. No row lies between 4000 and
            // 39800, so this test does not pin down where the limit runs.
            if (c.prime > 8000) script.push_back({"a navigator comes with it", ChanceRange, Fail});
            ScriptedRandom draws(script + Ratings(10, 10) + Devices(DoorAndWindow, Fail) +
                                 Devices(LocksAndAlarm, Fail) + Devices(Immobilisers, Fail) + Devices(Sticker, Fail));
            SetupCar(&car, models, 1);
        }
        // Whole-number division, so the order of the steps matters: dividing by 100 and then
        // multiplying drops the odd part, which makes 1900 of 1999.
        EXPECT_EQ(car.GetPrice(100.0), int32_t(c.prime / 2 / 100 * 100)) << c.prime;
        EXPECT_EQ(car.Security.PhysicalDefence, c.physical) << c.prime;
        EXPECT_EQ(car.Security.ElectronicDefence, c.electronic) << c.prime;
    }
}

TEST_F(SetupTest, RacingCarsMayComeTunedWithNitrousAndRichCarsWithANavigator) {
    WorldLevel = 0;
    GCarModel models[] = {Model("Racer", 0, 9000, 1), Model("Racebike", 17, 9000, 1)};
    GCar car;
    car.ObjectId = 1;
    {
        TDraws tuning;
        // One draw for each of the eleven tuning slots, made because the set type is 1. The wins
        // in slots 0, 2 and 9 are worth 10, 5 and 25 points, the tuning of 40 expected below.
        for (int32_t slot : {Succeed, Fail, Succeed, Fail, Fail, Fail, Fail, Fail, Fail, Succeed, Fail})
            tuning.push_back({"a tuning slot is installed", ChanceRange, slot});
        TDraws items = {{"nitrous comes with it", ChanceRange, Succeed},
                        {"which nitrous", 2, 1}, // 52
                        {"a navigator comes with it", ChanceRange, Succeed},
                        {"which navigator", 2, 0}}; // 5
        ScriptedRandom draws(tuning + items + Ratings(0, 0) + Devices(DoorAndWindow, Fail) +
                             Devices(LocksAndAlarm, Fail) + Devices(Immobilisers, Fail) + Devices(Sticker, Fail));
        SetupCar(&car, models, 2);
    }
    EXPECT_EQ(car.TuningSlots[0].Installed, 1);
    EXPECT_EQ(car.TuningSlots[1].Installed, 0);
    EXPECT_EQ(car.TuningSlots[9].Installed, 1);
    EXPECT_EQ(car.GetTuning(), 10 + 5 + 25);
    ASSERT_NE(car.FindItemByCategory(14, true), nullptr);
    EXPECT_EQ(car.FindItemByCategory(14, true)->ItemId, 52u);
    ASSERT_NE(car.FindItemByCategory(5, true), nullptr);
    EXPECT_EQ(car.FindItemByCategory(5, true)->ItemId, 5u);

    // A two-wheeler has neither section: the chances are drawn, nothing is added.
    GCar bike;
    bike.ObjectId = 2;
    {
        // No draw for which nitrous or which navigator follows the two wins, because an item is
        // chosen only when there is a section to hold it.
        ScriptedRandom draws(Repeat("a tuning slot is installed", ChanceRange, Fail, 11) +
                             TDraws{{"nitrous comes with it", ChanceRange, Succeed},
                                    {"a navigator comes with it", ChanceRange, Succeed}} +
                             Ratings(0, 0) + Devices(DoorAndWindow, Fail) + Devices(LocksAndAlarm, Fail) +
                             Devices(Immobilisers, Fail));
        SetupCar(&bike, models, 2);
    }
    EXPECT_EQ(bike.FindItemByCategory(14, false), nullptr);
    EXPECT_EQ(bike.FindItemByCategory(5, false), nullptr);
}

TEST_F(SetupTest, AWorldLevelBeyondReasonStillGivesRatingsInRange) {
    GCarModel models[] = {Model("Sedan", 4, 1000)};
    // The limits apply to the finished rating and not to the factor: with the factor held at 1,
    // the base of 35 could reach 45 at most and not the 100 expected at 1e30.
    struct Case {
        float level;
        int32_t lowest, highest;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1, 10}, // no factor: only the draw of -10 to 10
        {1e30f, 100, 100},
        {-1e30f, 1, 1},
    };
    RandSeed(7);
    for (const Case& c : cases) {
        WorldLevel = c.level;
        GCar car;
        car.ObjectId = 1;
        SetupCar(&car, models, 1);
        for (int32_t rating : {car.Security.PhysicalDefence, car.Security.ElectronicDefence}) {
            EXPECT_GE(rating, c.lowest) << c.level;
            EXPECT_LE(rating, c.highest) << c.level;
        }
    }
}

TEST_F(SetupTest, TenThousandRandomCarsKeepTheSecurityRules) {
    const std::set<std::string> warnings = {"注意！自动警报器",   "警报已安装 － 勿扰",       "三思！已装报警系统",
                                            "内有警铃，请勿自辱", "警告！车内有电子报警系统", "我有电子狗……"};
    GCarModel models[20];
    for (uint8_t style = 0; style < 20; ++style) models[style] = Model("Any", style, 0);
    // A fixed seed makes the run repeatable, so the index i printed by a failed check leads to the
    // same car again.
    RandSeed(20260);
    // The counters guard against an empty success: the checks below that stand under a condition
    // would also pass if no car ever met it.
    int alarms = 0, open = 0, bikeLocks = 0, stickers = 0;
    for (int i = 0; i < 10000; ++i) {
        WorldLevel = float(Random(601));
        GCarModel& m = models[Random(20)];
        // Written into the shared table row, which SetupCar then looks up through the ObjectId, so
        // a model that comes up again gets a new price and set type.
        m.PrimeCost = uint32_t(Random(3000000));
        m.SetType = uint8_t(Random(4));
        GCar car;
        // The pointer difference gives the row counted from 0, while ObjectId counts from 1.
        car.ObjectId = uint32_t(&m - models) + 1;
        SetupCar(&car, models, 20);
        const GCarSecurity& s = car.Security;
        const bool twoWheeler = IsMotorbikeModel(car.Model);
        ASSERT_GE(s.PhysicalDefence, 1);
        ASSERT_LE(s.PhysicalDefence, 100);
        ASSERT_GE(s.ElectronicDefence, 1);
        ASSERT_LE(s.ElectronicDefence, 100);
        // An open window does not count here by itself; an open door or a key in the ignition is
        // what rules out the alarm, locks and immobilisers. The bike lock is left out of the sum
        // because an open two-wheeler may still have one.
        if (s.DoorOpen || s.KeyInIgnition) {
            ASSERT_EQ(s.CarAlarm + s.PedalLock + s.SteeringLock + s.ImmobiliserA + s.ImmobiliserB, 0) << i;
            ++open;
        }
        if (s.KeyInIgnition) {
            ASSERT_TRUE(s.DoorOpen || s.WindowOpen) << i;
        }
        ASSERT_FALSE(s.ImmobiliserA && s.ImmobiliserB) << i;
        if (s.AlarmLight) {
            ASSERT_TRUE(s.CarAlarm) << i;
        }
        if (twoWheeler) {
            ASSERT_EQ(s.ToughGlass + s.AlarmLight, 0) << i;
            ASSERT_EQ(s.StickerText[0], 0) << i;
        } else {
            ASSERT_EQ(s.BikeLock, 0) << i;
        }
        ASSERT_EQ(s.CodeGrabbed, 0);
        // strnlen stops at the size of the buffer, so a smaller result proves that there is a
        // terminator inside it.
        ASSERT_LT(strnlen(s.StickerText, sizeof(s.StickerText)), sizeof(s.StickerText));
        // A car with an alarm may go without a sticker, but one that it does wear has to be among
        // the alarm warnings.
        if (s.CarAlarm && s.StickerText[0]) {
            ASSERT_EQ(warnings.count(s.StickerText), 1u) << s.StickerText;
        }
        alarms += s.CarAlarm;
        bikeLocks += s.BikeLock;
        stickers += s.StickerText[0] != 0;
    }
    // The rules leave room for every device to turn up.
    EXPECT_GT(alarms, 0);
    EXPECT_GT(open, 0);
    EXPECT_GT(bikeLocks, 0);
    EXPECT_GT(stickers, 0);
}

TEST_F(SetupTest, HousesByVariant) {
    // Variants 1 and 10 are ordinary houses, 11 and 20 luxury ones, so the rows stand at both ends
    // of each group. The same winning door draw opens the house of wealth 50 and leaves the one of
    // wealth 100 shut, so the door cannot be read from the draw alone.
    struct Case {
        uint32_t variant;
        TDraws script;
        const char* name;
        int32_t wealth, security;
        uint8_t door, alarm;
    } cases[] = {
        {10, HouseDraws(false, 2, 49, 49, Succeed, Fail), "寻常住所", 49, 49, 1, 0},
        {1, HouseDraws(false, 0, 0, 0, Fail, Succeed), "寻常住所", 0, 0, 0,
         0}, // no security, no alarm whatever the draw
        {11, HouseDraws(true, 0, 50, 0, Succeed, Succeed), "奢豪宅邸", 100, 50, 0, 1},
        {20, HouseDraws(true, 1, 0, 50, Succeed, Succeed), "奢豪宅邸", 50, 100, 1, 1},
    };
    for (const Case& c : cases) {
        GMiscPlace place;
        place.PlaceType = 3;
        place.ObjectId = c.variant;
        {
            ScriptedRandom draws(c.script);
            SetupMiscPlace(&place);
        }
        EXPECT_EQ(place.Name, c.name) << c.variant;
        EXPECT_EQ(place.PictureStrip, "houses");
        EXPECT_EQ(place.Wealth, c.wealth) << c.variant;
        EXPECT_EQ(place.Security, c.security) << c.variant;
        EXPECT_EQ(place.DoorOpen, c.door) << c.variant;
        EXPECT_EQ(place.Alarm, c.alarm) << c.variant;
        EXPECT_EQ(place.ItemSections[0].Capacity, 15);
    }
}

TEST_F(SetupTest, StreetPlacesTakeNameDescriptionAndStrip) {
    struct Case {
        uint8_t type;
        int32_t descriptions; // the type's descriptions to draw from
        int32_t draw;
        const char* name;
        const char* description;
        const char* strip;
    } cases[] = {
        {1, 3, 2, "ATM", "位于商业路段的ATM取款机。地方很隐蔽，适合快速下手。", "crowds"},
        {2, 4, 1, "飚车场所", "地下飚车的场所。多年来一直是非法飚车的天堂。", "raceareas"},
        {4, 4, 3, "银行", "一家银行。想想吧，数百上千万的现金就藏在里面！", "banks"},
        {5, 4, 0, "购物中心", "一间购物中心。放心抢吧，记得赶在警察上门前离开。", "shops"},
    };
    for (const Case& c : cases) {
        GMiscPlace place;
        place.PlaceType = c.type;
        {
            // The number of descriptions is the range of the scripted draw, so giving a type one
            // more description means changing its row above.
            ScriptedRandom draws({{"the place's description", c.descriptions, c.draw}});
            SetupMiscPlace(&place);
        }
        EXPECT_EQ(place.Name, c.name);
        EXPECT_EQ(place.Description, c.description);
        EXPECT_EQ(place.PictureStrip, c.strip);
    }
    GMiscPlace atm;
    atm.PlaceType = 1;
    // The description drawn has no bearing on the capacity, so a seed takes the place of a script.
    RandSeed(1);
    SetupMiscPlace(&atm);
    EXPECT_EQ(atm.ItemSections[8].Capacity, 1);

    GMiscPlace gang;
    gang.PlaceType = 6;
    {
        // A gang draws the name of its boss where the other street places draw a description; the
        // text expected below repeats the name drawn.
        ScriptedRandom draws({{"the boss's moniker", 164, 0}});
        SetupMiscPlace(&gang);
    }
    EXPECT_EQ(gang.Name, "Big Mike");
    EXPECT_EQ(gang.Description, "Big Mike，黑帮老大。势力遍及数个街区。如果你不幸成了他的眼中钉，就等着被人收拾吧。"
                                "若觉得自己够强，不妨将其火并。");
    EXPECT_EQ(gang.PictureStrip, "gangs");

    GMiscPlace unknown;
    unknown.PlaceType = 7;
    // Seeding restarts the draw count, so the 0 expected below covers this one call.
    RandSeed(1);
    SetupMiscPlace(&unknown);
    EXPECT_EQ(RandomDrawCount(), 0u);
    EXPECT_EQ(unknown.Name, "");
}

TEST_F(SetupTest, ServicePlacesByType) {
    // The cities are blanked so that SetupCity(4) is the only source of city data. The officer and
    // the airport take their texts from city 4, reached through the group of the place.
    for (GCityInfo& c : Cities) c = GCityInfo{};
    SetupCity(4);
    GGroup* group = MakeGroup(19, 4);
    struct Case {
        uint8_t type;
        uint32_t variant;
        const char* name;
        const char* description;
        const char* strip;
    } cases[] = {
        {1, 1, "医师", "外科医师。", "doctors"},
        {4, 2, "改装匠", "车辆改装。", "forgers"},
        {5, 3, "教员 - 教授间谍速成", "那个间谍速成.", "trainings"},
        {6, 1, "地下黑店", "贩卖武器及作案工具.", "stores"},
        {7, 3, "老疤", "老疤，黑店老板.", "dealers"},
        {9, 1, "涉黑警员", "所属辖区： 迈阿密.", "officials"},
        {10, 1, "城市机场", "迈阿密机场（佛罗里达，迈阿密）", "airports"},
        {12, 5, "阿飞", "阿飞，一名线人.", "informers"},
    };
    for (const Case& c : cases) {
        GServPlace place;
        place.PlaceType = c.type;
        place.ObjectId = c.variant;
        place.GroupId = group->Id;
        // These names follow from the type and the variant, so no draws are scripted for them.
        SetupServPlace(&place);
        EXPECT_EQ(place.Name, c.name) << int(c.type);
        EXPECT_EQ(place.Description, c.description) << int(c.type);
        EXPECT_EQ(place.PictureStrip, c.strip) << int(c.type);
        EXPECT_EQ(place.ItemSections[0].Capacity, 15) << int(c.type);
    }
    // Unlike the places above, a lender draws its moniker, and it is set up here without a group.
    GServPlace lender;
    lender.PlaceType = 11;
    {
        ScriptedRandom draws({{"the lender's moniker", 164, 1}});
        SetupServPlace(&lender);
    }
    EXPECT_EQ(lender.Name, "Fat Sal");
    EXPECT_EQ(lender.Description, "Fat Sal，高利贷商人.");
}

TEST_F(SetupTest, StreetVariantsMayRepeatButGangsNever) {
    uint32_t variant = 0;
    {
        // The draw counts from 0 and the variants from 1, so the highest draw, 9, gives variant
        // 10.
        ScriptedRandom draws({{"which bank", 10, 9}});
        EXPECT_TRUE(PickMiscPlaceVariant(4, variant));
        EXPECT_EQ(variant, 10u);
    }
    // Neither number is a type of street place, so the pick fails without using up a draw.
    for (uint8_t type : {uint8_t(0), uint8_t(7)}) {
        RandSeed(1);
        EXPECT_FALSE(PickMiscPlaceVariant(type, variant));
        EXPECT_EQ(RandomDrawCount(), 0u);
    }
    GGroup* group = MakeGroup(13, 1);
    for (uint32_t v : {1u, 2u, 4u}) {
        ASSERT_NE(AddMiscPlace(group, 6, v), nullptr);
    }
    {
        ScriptedRandom draws({{"which free gang", 11, 1}}); // free gangs 3, 5, 6, ...: the second is 5
        EXPECT_TRUE(PickMiscPlaceVariant(6, variant));
        EXPECT_EQ(variant, 5u);
    }
    // Together with 1, 2 and 4 these eleven make up all 14 gangs. Each goes into a new group, so
    // the search for a free one has to look beyond a single group.
    for (uint32_t v : {3u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u}) {
        RandSeed(v);
        ASSERT_NE(AddMiscPlace(MakeGroup(13, 1), 6, v), nullptr);
    }
    RandSeed(2);
    // With no gang free there is no range to draw from, so the pick has to fail before it draws.
    EXPECT_FALSE(PickMiscPlaceVariant(6, variant));
    EXPECT_EQ(RandomDrawCount(), 0u);
}

TEST_F(SetupTest, ServiceVariantsAreFreeOnesOnly) {
    uint32_t variant = 0;
    GGroup* group = MakeGroup(17, 1);
    for (uint32_t v = 1; v <= 5; ++v) ASSERT_NE(AddServPlace(group, 5, v), nullptr); // trainers 1 to 5 of 6
    {
        // A single candidate is still drawn for, with a range of 1, so the draw has to stand in
        // the script although it can change nothing.
        ScriptedRandom draws({{"which free trainer", 1, 0}});
        EXPECT_TRUE(PickServPlaceVariant(5, variant));
        EXPECT_EQ(variant, 6u);
    }
    ASSERT_NE(AddServPlace(group, 5, 6), nullptr);
    // Type 5 has just lost its last free variant, while 0 and 13 are not service types at all. All
    // three fail in the same way, without a draw.
    for (uint8_t type : {uint8_t(5), uint8_t(0), uint8_t(13)}) {
        RandSeed(1);
        EXPECT_FALSE(PickServPlaceVariant(type, variant)) << int(type);
        EXPECT_EQ(RandomDrawCount(), 0u);
    }
}

TEST_F(SetupTest, TemplateAndModelPickersChooseAmongMatchingRows) {
    const int32_t savedTemplates = PersonTemplateCount, savedModels = CarModelCount;
    // Four rows of each table are saved because four are overwritten. The checks in this test use
    // EXPECT and not ASSERT, so a failure cannot skip the restoring at the end.
    GPersonTemplate savedTemplate[4];
    GCarModel savedModel[4];
    std::memcpy(savedTemplate, PersonTemplates, sizeof(savedTemplate));
    std::memcpy(savedModel, CarModels, sizeof(savedModel));

    const uint8_t types[4] = {1, 7, 1, 9};
    for (int i = 0; i < 4; ++i) PersonTemplates[i].PersonType = types[i];
    PersonTemplateCount = 3; // the fourth row is not in use
    uint32_t row = 0;
    {
        // Rows 1 and 3 match, and the draw of 1 takes the second of them. The answer counts from
        // 1, like the ObjectId that set-up uses to find a row.
        ScriptedRandom draws({{"which template of the type", 2, 1}});
        EXPECT_TRUE(PickPersonTemplate(1, row));
        EXPECT_EQ(row, 3u);
    }
    RandSeed(1);
    // Type 9 stands in the fourth row alone, which the count of 3 shuts out.
    EXPECT_FALSE(PickPersonTemplate(9, row));
    EXPECT_EQ(RandomDrawCount(), 0u);

    CarModels[0] = Model("Bike", 17, 100, 1);
    CarModels[1] = Model("Quad", 19, 100, 1);
    CarModels[2] = Model("Sedan", 4, 100, 0);
    CarModels[3] = Model("Racer", 0, 100, 1);
    CarModelCount = 3;
    {
        // Bike and Quad are the two models of set 1. The Racer belongs to the set as well but lies
        // past the count, so the range is 2 and not 3.
        ScriptedRandom draws({{"which model of the set", 2, 1}});
        EXPECT_TRUE(PickCarModel(1, false, row));
        EXPECT_EQ(row, 2u);
    }
    RandSeed(1);
    EXPECT_FALSE(PickCarModel(1, true, row)); // only two-wheelers race here
    EXPECT_EQ(RandomDrawCount(), 0u);
    {
        // Racing leaves out styles 17 and 19, which emptied set 1 above. Set 0 holds the Sedan
        // alone, so its range is 1 and the answer is row 3.
        ScriptedRandom draws({{"which racing model", 1, 0}});
        EXPECT_TRUE(PickCarModel(0, true, row));
        EXPECT_EQ(row, 3u);
    }

    PersonTemplateCount = savedTemplates;
    CarModelCount = savedModels;
    std::memcpy(PersonTemplates, savedTemplate, sizeof(savedTemplate));
    std::memcpy(CarModels, savedModel, sizeof(savedModel));
}

} // namespace
