/*
 * Checks that a saved game loads back as the same world, and that damaged or out-of-range files
 * are refused or repaired. Helpers fill the game's global lists with known or random records.
 * SaveToBytes runs the game's own writer, while SaveAsItLies walks the same field descriptions
 * without range limits, which lets a test produce a file the writer would not. The usual path is
 * to build a world, change a value, write it, read it with ReadGame, then compare globals,
 * recorded messages and a second save. Because the world is global, it is freed before it is
 * cleared, and the fixture empties it after a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <type_traits>
#include <typeinfo>

#include "rules/GameFolders.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "support/FileHelpers.h"
#include "support/MessageRecorder.h"
#include "support/TempFolder.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/Setup.h"
#include "world/State.h"

namespace {

// The tag is a four-byte length and ten characters. The game state is eight four-byte values and
// two one-byte flags, 8 * 4 + 2 = 34. The crime counts are twelve four-byte numbers. The sum, 96,
// is where the event count starts.
const size_t HeaderSize = 14 + 34 + 48; // tag, game state, crime counts

// Appends to whatever the object already holds, so ItemCount plus n must stay within the Items
// array; nothing here checks it. Ids run upwards from firstId, which lets a test prove item order:
// firstId 51 with n = 3 gives 51, 52 and 53.
void FillItems(GGameObject& o, int n, uint32_t firstId) {
    for (int i = 0; i < n; ++i) {
        auto* item = new GBagItem;
        GetItemInfo(firstId + i, &item->Info);
        item->ItemId = firstId + i;
        // Wraps round the sections, so an item count above the number of sections still gives
        // valid section numbers.
        item->Section = static_cast<uint8_t>(i % ItemSectionCount);
        item->Name = "物品" + std::to_string(i);
        item->Count = 3 + i;
        o.Items[o.ItemCount++] = item;
    }
    // Gives the sections different values, so that a mix-up between two of them would show in the
    // bytes. Section 2, for example, has capacity 3, 2 used, and its cell 2 at {14, -2}. Used
    // stays below Capacity.
    for (int s = 0; s < ItemSectionCount; ++s) {
        o.ItemSections[s].Capacity = s + 1;
        o.ItemSections[s].Used = s;
        o.ItemSections[s].Placeholder = 100 + s;
        o.ItemSections[s].Cells[s] = {s * 7, -s};
    }
}

// The ids are plain numbers, not pointers: an object belongs to the group whose Id equals its
// GroupId, so callers pass the id of a group they create themselves.
void FillObject(GGameObject& o, uint32_t group, uint32_t objectId, const char* name) {
    o.GroupId = group;
    o.ObjectId = objectId;
    o.Name = name;
    o.Description = AnsiString("说明，") + name;
    o.PictureStrip = "strip";
}

// The seed makes persons distinguishable: it goes into the template name, the picture, the skills
// and the object id. Seed 0 is the hero. Object ids are 5 + seed, so seeds 0 and 1 give 5 and 6,
// the leader and driver ids that FillGroup writes.
void FillPerson(GPerson& p, uint32_t group, int seed) {
    StrCopyN(p.Template.Name, "模板" + std::to_string(seed), sizeof(p.Template.Name));
    // The remainder keeps the type within 0 to 9; 10 is the first value outside the range.
    p.Template.PersonType = static_cast<uint8_t>(seed % 10);
    p.Template.Male = 1;
    p.Template.PictureId = 40 + seed;
    p.Hero = seed == 0;
    p.Caught = 1;
    p.Arrests = 2;
    p.Profession = ProfessionDriver;
    p.Health = 77;
    p.Wage = -12;
    p.Share = 15;
    p.Money = 900;
    p.HireDay = 11;
    p.DisguisedToday = 1;
    for (int i = 0; i < FeatureSlotCount; ++i) p.FeatureSlots[i] = {1, {}, 40 - i, 20 * i, 1, 0, 1, {}, 9 + i, 1, {}};
    p.Leadership = -3;
    // This quarter, and the multiples of an eighth below, are exact in binary floating point, so
    // no rounding can blur a comparison after loading.
    p.LeadershipProgress = 0.25f;
    for (int i = 0; i < SkillCount; ++i) {
        // With seed 1 the sixth skill becomes 10 * 5 + 1 = 51, the number the round-trip test
        // looks for.
        p.Skills[i] = 10 * i + seed;
        p.SkillProgress[i] = 0.125f * i;
    }
    p.CrimeCounters[1] = 3;
    p.CrimeCounters[11] = 4;
    FillItems(p, 2, 3);
    FillObject(p, group, 5 + seed, seed == 0 ? "英雄" : "队员");
}

// Fills a group with values that are in range but mostly not zero, so a field lost in saving or
// loading would show. The caller must pass a unique id and a city from 1 to CityCount, and must
// put the group into the list itself.
void FillGroup(GGroup& g, uint32_t id, uint8_t kind, uint32_t city) {
    g.Id = id;
    g.Kind = kind;
    g.Name = "组";
    g.EnemyGroup = 0;
    g.SceneDistance = 2;
    g.Derived.Where = CrewInCar;
    g.Derived.CarId = 8;
    g.Derived.LeaderId = 5;
    g.Derived.DriverId = 6;
    g.Derived.Members = 2;
    // The negative coordinate shows that the sign survives saving.
    g.Derived.Cells[5] = {-1, 64};
    g.City = city;
    // Pins lie on a grid whose columns run from 0 to 19, so the remainder keeps a large id on it:
    // id 22 gives column 2.
    g.PinX = static_cast<int32_t>(id % 20);
    g.PinY = 19;
    g.Hidden = 1;
    g.Fixed = 1;
    g.Level = 1;
    g.PriceBase = 14;
    g.GoodwillScale = 175000;
    g.Goodwill = 37.5;
    g.ChosenLeaderId = 5;
    g.ChosenDriverId = 6;
}

// Every city with its crew, garage and hideout, and the game state at values that show in the file.
void MakeBaseWorld() {
    // The order matters. FreeWorld deletes the records that the lists still reach but leaves the
    // cities' group ids standing; ClearWorld resets those as well but deletes nothing. Clearing
    // first would empty the lists and leak the old records.
    FreeWorld();
    ClearWorld();
    Difficulty = 2;
    GameId = 0x1234;
    AdvancedMode = true;
    Respect = -3;
    RespectProgress = 0.5f;
    Cash = 100000;
    CurrentCity = 3;
    GameDay = 17;
    WorldLevel = 2.0f;
    CheatUsed = false;
    std::memset(CrimeCounts, 0, sizeof(CrimeCounts));
    CrimeCounts[1] = 5;
    for (uint32_t c = 1; c <= CityCount; ++c) {
        SetupCity(static_cast<int32_t>(c));
        Cities[c - 1].PoliceReadiness = 15;
        Cities[c - 1].MinPoliceReadiness = 10;
        Cities[c - 1].RaidDue = 1;
        // The kinds stand in the same order as the id pointers below them: crew, garage, hideout.
        const uint8_t kinds[3] = {2, 4, 5};
        uint32_t* ids[3] = {&Cities[c - 1].CrewGroupId, &Cities[c - 1].GarageGroupId, &Cities[c - 1].HideoutGroupId};
        for (int k = 0; k < 3; ++k) {
            auto* g = new GGroup;
            // Ids are one more than the list index, so city c gets 3c - 2, 3c - 1 and 3c. City 3
            // has crew group 7, which several tests expect, and seven cities fill indexes 0 to 20.
            FillGroup(*g, static_cast<uint32_t>(GroupCount + 1), kinds[k], c);
            *ids[k] = g->Id;
            Groups[GroupCount++] = g;
        }
    }
}

// One object of every kind that the file keeps, with its items.
void MakeFullWorld() {
    // The tests reach into this world by fixed index, so the order of creation is part of what
    // they rely on: Persons[0] is the hero, Persons[1] the member, and Groups[21] the street
    // group. Adding a record in front of these breaks the tests that name them.
    MakeBaseWorld();
    AddEvent("第一天", 0x008000, false);
    // Longer than the log keeps: after loading, the tests expect 511 of these 600 characters.
    AddEvent(AnsiString(600, 'x'), 0x000080, true);

    auto* hero = new GPerson;
    // Cities[2] is city 3, the current city, so hero and member both belong to the crew in play.
    FillPerson(*hero, Cities[2].CrewGroupId, 0);
    Persons[PersonCount++] = hero;
    auto* member = new GPerson;
    FillPerson(*member, Cities[2].CrewGroupId, 1);
    Persons[PersonCount++] = member;

    auto* contact = new GContact;
    // Group 0 matches no group made here, as ids start at 1. Seed 2 gives the contact object id 7,
    // apart from the 5 and 6 of hero and member.
    FillPerson(*contact, 0, 2);
    contact->Hired = 1;
    contact->Dead = 0;
    contact->Jailed = 1;
    Contacts[ContactCount++] = contact;

    auto* quest = new GQuest;
    quest->Kind = QuestTheft;
    quest->GiverId = 4;
    quest->GiverPlaceType = 7;
    quest->Text = "偷一幅画";
    quest->Reward = 5000;
    quest->PriceMultiplier = 3;
    quest->DaysLeft = 9;
    quest->Delivered = 1;
    quest->Count = 2;
    quest->TargetName = "目标";
    quest->ItemName = "画";
    quest->MinCondition = 60;
    quest->Skill = SkillLockPicking;
    quest->SkillLevel = 40;
    Quests[QuestCount++] = quest;

    auto* debt = new GDebt;
    debt->LenderId = 3;
    debt->LenderPlaceType = 8;
    // Names the street group created further down. The link is by id, so the group need not exist
    // yet.
    debt->GroupId = 22;
    debt->Amount = 32100;
    debt->DaysLeft = 120;
    debt->DailyRate = 0.015;
    debt->Reason = "，因为我的公司倒闭了";
    Debts[DebtCount++] = debt;

    auto* street = new GGroup;
    // The base world holds 21 groups, so id 22 continues the numbering at index 21. The debt, the
    // car, the house and the boss all refer to this id.
    FillGroup(*street, 22, 9, 3);
    street->Hidden = 0;
    street->Fixed = 0;
    Groups[GroupCount++] = street;

    auto* car = new GCar;
    StrCopyN(car->Model.Name, "Caldor Mistral", sizeof(car->Model.Name));
    StrCopyN(car->Model.Engine, "2.0升", sizeof(car->Model.Engine));
    car->Model.SetType = 1;
    car->Model.BodyStyle = 17;
    car->Model.Seats = 2;
    car->Model.PrimeCost = 14000;
    car->Model.Speed = 45;
    car->StayDays = 999;
    car->GangOwned = 1;
    car->Condition = 88;
    car->TunedToday = 1;
    car->DisguisedToday = 1;
    // Odd and even slots differ in their first member, and the other numbers grow with the index,
    // so swapped slots would change the bytes. The empty braces zero the member they stand for.
    for (int i = 0; i < TuningSlotCount; ++i) car->TuningSlots[i] = {static_cast<uint8_t>(i % 2), {}, 5 * i, 100 * i};
    for (int i = 0; i < EvidenceSlotCount; ++i) car->EvidenceSlots[i] = {1, {}, i, 2 * i, 0, 1, 0, {}, 3, 1, {}};
    car->Security.PhysicalDefence = 44;
    car->Security.ElectronicDefence = 55;
    car->Security.CarAlarm = 1;
    car->Security.CodeGrabbed = 1;
    StrCopyN(car->Security.StickerText, "注意！自动警报器", sizeof(car->Security.StickerText));
    car->ActionFlags[0] = 1; // never saved
    FillItems(*car, 3, 51);
    FillObject(*car, 22, 4, "Caldor Mistral");
    Cars[CarCount++] = car;

    auto* house = new GMiscPlace;
    house->PlaceType = 3;
    house->StayDays = 24;
    house->GangThreat = 7;
    house->Wealth = 61;
    house->Security = 33;
    house->DoorOpen = 1;
    house->Alarm = 1;
    FillItems(*house, 1, 117);
    FillObject(*house, 22, 12, "奢豪宅邸");
    MiscPlaces[MiscPlaceCount++] = house;

    auto* boss = new GServPlace;
    boss->PlaceType = 8;
    FillObject(*boss, 22, 3, "老大");
    ServPlaces[ServPlaceCount++] = boss;
}

std::vector<uint8_t> SaveToBytes() {
    // Writes to memory through the game's own writer, which brings values that are out of range to
    // ones the loader accepts. Use SaveAsItLies where the bad value itself must reach the bytes.
    GWriteStream s;
    WriteGame(s);
    return s.Bytes();
}

// The game file's descriptions walked by the tests' own visitors.

template <class A> auto& Entry(A& list, int32_t i) {
    // Some lists are arrays of pointers to records, others, such as the event log, hold the
    // records themselves. Both cases give a reference, so the visitors' List functions need only
    // one loop.
    if constexpr (std::is_pointer_v<std::remove_extent_t<A>>)
        return *list[i];
    else
        return list[i];
}

// Writes every value as it lies, in range or not: the bytes of a file some other build or program wrote.
struct AsItLies {
    // Held by reference, so the stream must outlive the visitor, and what the walk writes lands in
    // the caller's stream.
    GWriteStream& S;
    template <class T> AsItLies& operator()(const T& value) {
        // The order of the tests matters: bool counts as an arithmetic type too, so it has to be
        // caught first to go out as a single byte. Arrays call the visitor again for their
        // elements, and whatever is left is written as a raw record.
        if constexpr (std::is_same_v<T, bool>)
            WriteByte(S, value);
        else if constexpr (std::is_arithmetic_v<T>)
            S.Write(&value, sizeof(T));
        else if constexpr (std::is_same_v<T, AnsiString>)
            WriteString(S, value);
        else if constexpr (std::is_array_v<T>)
            for (const auto& element : value) (*this)(element);
        else
            WriteRaw(S, value);
        // Returning the visitor lets the field descriptions chain their calls.
        return *this;
    }
    // Drops the bounds on purpose. This is the whole difference from the game's writer: a Goodwill
    // of 100.25 goes out as 100.25 and the loader gets to judge it.
    template <class T> AsItLies& operator()(const T& value, int64_t, int64_t) { return (*this)(value); }
    // Writes zeros rather than memory contents, so two saves of equal worlds stay equal byte for
    // byte.
    AsItLies& Padding(size_t size) {
        for (size_t i = 0; i < size; ++i) WriteByte(S, static_cast<uint8_t>(0));
        return *this;
    }
    // The count goes first as four bytes, then that many records. It is taken as it is, so it must
    // not exceed the entries the array really has; a negative one is written but followed by no
    // records.
    template <class A> AsItLies& List(A& list, const int32_t& count) {
        WriteInt(S, static_cast<uint32_t>(count));
        for (int32_t i = 0; i < count; ++i) VisitRecord(*this, Entry(list, i));
        return *this;
    }
};

// Produces the tag and then the same walk over the world's fields as a normal save. For a world
// with its values in range the result must equal SaveToBytes, which ExpectSavedWorldLoadsBack
// asserts.
std::vector<uint8_t> SaveAsItLies() {
    GWriteStream s;
    WriteString(s, GameFileTag);
    AsItLies f{s};
    WorldFields(f, Cities);
    return s.Bytes();
}

// Names the first value of the world that the loader would not take back as it is.
struct OutOfRange {
    // Stays empty until something is found, so an empty text means the world is valid.
    std::string First;
    // Position in the walk, used in the message to find the culprit. An array counts as one value
    // itself and then one for each element, so an array of three numbers advances it by four.
    size_t Seen = 0;
    void Note(const char* what) {
        // Later findings are ignored, as the first is enough to fail a test.
        if (First.empty()) First = std::string(what) + " (value " + std::to_string(Seen) + " of the walk)";
    }
    // Handles values that come without bounds. Plain integers and flags pass, since any bits will
    // do for them; reals must be finite, and texts no longer than the stream allows. The text test
    // has to come before the class test, because a text is a class as well and would otherwise be
    // judged as a raw record.
    template <class T> OutOfRange& operator()(const T& value) {
        ++Seen;
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) Note("a number that is not finite");
        } else if constexpr (std::is_same_v<T, AnsiString>) {
            if (value.size() > MaxStreamString) Note("a text too long");
        } else if constexpr (std::is_array_v<T>) {
            for (const auto& element : value) (*this)(element);
        } else if constexpr (std::is_class_v<T>) {
            if (!IsValidRecord(value)) Note(typeid(T).name());
        }
        return *this;
    }
    // Both bounds are allowed values: goodwill of exactly 100 passes and 100.25 is noted.
    template <class T> OutOfRange& operator()(const T& value, int64_t low, int64_t high) {
        ++Seen;
        if (!InRange(value, low, high)) Note("a number out of its range");
        return *this;
    }
    OutOfRange& Padding(size_t) { return *this; }
    template <class A> OutOfRange& List(A& list, const int32_t& count) {
        // A wrong count is noted, but the loop below still stops at the array's end, so checking a
        // broken world does not read past it. A negative count runs no loop.
        if (count < 0 || count > int32_t(std::extent_v<A>)) Note("a list beyond its capacity");
        for (int32_t i = 0; i < count && i < int32_t(std::extent_v<A>); ++i) VisitRecord(*this, Entry(list, i));
        return *this;
    }
};

std::string FirstValueOutOfRange() {
    OutOfRange f;
    WorldFields(f, Cities);
    return f.First;
}

// Gives each test an empty folder of its own and a recorder for the messages the game would show.
// Take hands over the recorded text and empties the recorder, so a message nobody asked for turns
// up at the next check.
class GameFile : public ::testing::Test {
protected:
    // The tests here load worlds and user data of every kind: the next test starts from nothing.
    void TearDown() override {
        // FreeWorld must run while the counts still tell how many records there are; ClearWorld
        // then resets what it leaves, such as the cities' group ids.
        FreeWorld();
        ClearWorld();
        // Enemies are not part of the saved world and neither call above deletes them, so they are
        // freed here.
        for (int i = 0; i < EnemyCount; ++i) delete Enemies[i];
        EnemyCount = 0;
        Difficulty = 0;
        CurrentCity = 0;
        GameDay = 0;
        WorldLevel = 0;
        AdvancedMode = false;
        // The user-data tests fill these tables. Rows left over would change what later tests get
        // when they make persons and cars.
        std::memset(PersonTemplates, 0, sizeof(PersonTemplates));
        std::memset(CarModels, 0, sizeof(CarModels));
        PersonTemplateCount = 0;
        CarModelCount = 0;
    }
    TempFolder Folder;
    MessageRecorder Recorder;
};

TEST_F(GameFile, EmptyWorldHasTheLaidOutSizeAndHeader) {
    FreeWorld();
    ClearWorld();
    MakeBaseWorld();
    // Removes the groups but leaves the cities as they were set up, so the file consists of the
    // header, the city records and nothing but zero counts.
    for (int i = 0; i < GroupCount; ++i) delete Groups[i];
    GroupCount = 0;
    std::string path = Folder.Path + "Save/empty.sav"; // the folder is made when missing
    ASSERT_TRUE(SaveGame(path));
    EXPECT_EQ(Recorder.Take(), "");
    std::vector<uint8_t> b = ReadFileBytes(path);
    // Nine lists are saved with a four-byte count each, three ahead of the cities and six behind
    // them; the seven city records take 280 bytes each. Together that is 96 + 12 + 1960 + 24 =
    // 2092.
    ASSERT_EQ(b.size(), HeaderSize + 3 * 4 + 7 * 280 + 6 * 4);
    // Numbers lie with the low byte first: 100000 is 0x186A0 and appears as A0 86 01 00, and -3
    // appears as FD FF FF FF. The array fixes the file layout, so a change here means that
    // existing saves no longer load.
    const uint8_t golden[] = {
        10,   0,    0,    0,    'k', 'e', 's', 't', 'r', 'a', 'n', 'e', '6', '1', // tag
        2,    0,    0,    0,                                                      // Difficulty
        0x34, 0x12, 0,    0,                                                      // GameId
        1,                                                                        // AdvancedMode
        0xFD, 0xFF, 0xFF, 0xFF,                                                   // Respect -3
        0,    0,    0,    0x3F,                                                   // RespectProgress 0.5
        0xA0, 0x86, 0x01, 0,                                                      // Cash 100000
        3,    0,    0,    0,                                                      // CurrentCity
        17,   0,    0,    0,                                                      // GameDay
        0,    0,    0,    0x40,                                                   // WorldLevel 2.0
        0,                                                                        // CheatUsed
        0,    0,    0,    0,    5,   0,   0,   0,                                 // CrimeCounts 0 and 1
    };
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + sizeof(golden)),
              std::vector<uint8_t>(golden, golden + sizeof(golden)));
    EXPECT_EQ(U32At(b, HeaderSize), 0u); // no events
    // Skips the three counts in front of the cities, giving offset 108.
    size_t cities = HeaderSize + 12;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[cities])), std::string(Cities[0].Name));
    // Two records of 280 bytes lead to city 3, and its readiness lies 256 bytes into the record,
    // so the number is read at 108 + 560 + 256 = 924.
    EXPECT_EQ(U32At(b, cities + 2 * 280 + 256), 15u); // city 3's police readiness
    EXPECT_EQ(b[cities + 264], 1);                    // raid due
    EXPECT_EQ(b[cities + 265], 0);                    // padding written as zero
    // A successful save leaves no working file behind.
    EXPECT_FALSE(FileExists(path + ".tmp"));
}

TEST_F(GameFile, WorldWithEveryRecordKindRoundTripsToIdenticalBytes) {
    MakeFullWorld();
    // The enemy list is neither saved nor freed with the world. The test checks at the end that
    // the same pointer is still there.
    auto* enemy = new GPerson;
    enemy->Name = "敌人";
    Enemies[EnemyCount++] = enemy;
    GGameObject linked;
    // A pointer cannot be meaningful in a file, so the loaded car must have none. The object it
    // names here lives on the stack and belongs to the test.
    Cars[0]->Link = &linked;

    std::string path = Folder.Path + "game.sav";
    ASSERT_TRUE(SaveGame(path));
    std::vector<uint8_t> first = ReadFileBytes(path);
    // Copied before FreeWorld deletes the group, for the byte comparison after loading.
    GGroupDerived derived = Groups[21]->Derived;
    FreeWorld();
    ClearWorld();
    // Without this, the check for 100000 below would pass even if loading left the cash alone.
    Cash = 0;
    ASSERT_EQ(LoadGame(path), GLoadResult::Loaded);
    EXPECT_EQ(Recorder.Take(), "");

    EXPECT_EQ(Cash, 100000);
    EXPECT_EQ(CurrentCity, 3);
    EXPECT_EQ(EventCount, 2);
    // The 600 characters put in were cut to 511 when the event was added.
    EXPECT_EQ(std::string(EventLog[1].Text), std::string(511, 'x'));
    ASSERT_EQ(PersonCount, 2);
    EXPECT_EQ(Persons[0]->Name, "英雄");
    EXPECT_EQ(Persons[1]->Skills[SkillElectronics - 1], 51);
    ASSERT_EQ(ContactCount, 1);
    EXPECT_EQ(Contacts[0]->Jailed, 1);
    EXPECT_EQ(Contacts[0]->DisguisedToday, 1);
    ASSERT_EQ(GroupCount, 22);
    EXPECT_EQ(std::memcmp(&Groups[21]->Derived, &derived, sizeof(derived)), 0);
    EXPECT_EQ(Cities[2].CrewGroupId, 7u);
    ASSERT_EQ(CarCount, 1);
    EXPECT_EQ(Cars[0]->Link, nullptr);
    EXPECT_EQ(Cars[0]->ActionFlags[0], 0);
    ASSERT_EQ(Cars[0]->ItemCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Cars[0]->Items[i]->ItemId, 51u + i) << "item order";
    EXPECT_STREQ(Cars[0]->Security.StickerText, "注意！自动警报器");
    EXPECT_EQ(MiscPlaces[0]->Wealth, 61);
    EXPECT_EQ(ServPlaces[0]->PlaceType, 8);
    // An exact comparison is right here, since the eight bytes of the number are saved and read
    // back without any arithmetic.
    EXPECT_EQ(Debts[0]->DailyRate, 0.015);
    EXPECT_EQ(Quests[0]->ItemName, "画");
    ASSERT_EQ(EnemyCount, 1);
    EXPECT_EQ(Enemies[0], enemy);

    ASSERT_TRUE(SaveGame(path));
    // Stronger than the single checks above: any saved field that got lost or altered in loading
    // would change the second file.
    EXPECT_EQ(ReadFileBytes(path), first);
    // Keeps the file as a starting input for the save-game fuzzer, along with a small world that
    // holds the cities and their groups.
    WriteFuzzSeed("savegame", "every-record-kind.sav", first);
    MakeBaseWorld();
    WriteFuzzSeed("savegame", "cities-only.sav", SaveToBytes());
}

TEST_F(GameFile, RefusalsSayWhetherTheOldWorldWasFreed) {
    MakeFullWorld();
    const std::vector<uint8_t> good = SaveToBytes();
    std::string path = Folder.Path + "game.sav";
    std::vector<uint8_t> capitals = good;
    // Starts at 4 to leave the length in place. The tag is compared without regard to case, so
    // this file has to load.
    std::memcpy(&capitals[4], "KESTRANE61", 10);
    std::vector<uint8_t> older = good;
    // Byte 13 is the last of the ten tag characters, so the tag now ends in 60 instead of 61.
    older[13] = '0';
    std::vector<uint8_t> badCity = good;
    // The sum walks over the tag, Difficulty, GameId, AdvancedMode, Respect, its progress and Cash
    // to offset 35, where CurrentCity lies. With seven cities, 8 is the first value too high.
    PutU32At(badCity, 14 + 4 + 4 + 1 + 4 + 4 + 4, 8);
    std::vector<uint8_t> badDifficulty = good;
    PutU32At(badDifficulty, 14, 5);
    const std::string notOurs = path + " is not a valid game file, or saved with an older version of Kestrane.";
    const std::string unreadable = "Cannot read from " + path + ".";
    struct Case {
        const char* name;
        bool write;
        std::vector<uint8_t> bytes;
        std::string message;
        GLoadResult result;
    };
    // The dividing line is the tag. A file that fails before or at the tag leaves the running game
    // alone; once the tag is accepted the old world is given up, and a later error leaves an empty
    // one. Callers need the two results kept apart to know whether there is still a game to go on
    // with.
    const Case cases[] = {
        {"missing file", false, {}, path + " does not exist.", GLoadResult::RefusedWorldIntact},
        {"older tag", true, older, notOurs, GLoadResult::RefusedWorldIntact},
        {"empty file", true, {}, notOurs, GLoadResult::RefusedWorldIntact},
        {"tag in capitals", true, capitals, "", GLoadResult::Loaded},
        {"current city 8", true, badCity, unreadable, GLoadResult::RefusedWorldFreed},
        {"difficulty 5", true, badDifficulty, unreadable, GLoadResult::RefusedWorldFreed},
        {"cut in the last record", true, std::vector<uint8_t>(good.begin(), good.end() - 3), unreadable,
         GLoadResult::RefusedWorldFreed},
    };
    for (const Case& c : cases) {
        MakeFullWorld();
        // Differs from the 100000 in the file, so the cash tells whether the old game is still
        // running or the file was loaded.
        Cash = 4242;
        // Removes the file of the previous case; otherwise a case that writes none would read that
        // one.
        std::remove(path.c_str());
        if (c.write) WriteFileBytes(path, c.bytes);
        EXPECT_EQ(LoadGame(path), c.result) << c.name;
        // Has to come before Take, which empties the recorder.
        if (!Recorder.Messages.empty()) {
            EXPECT_EQ(Recorder.Messages[0].Caption, "Kestrane Ⅵ") << c.name;
            EXPECT_EQ(Recorder.Messages[0].Flags, MB_ICONERROR) << c.name;
        }
        EXPECT_EQ(Recorder.Take(), c.message) << c.name;
        switch (c.result) {
        case GLoadResult::RefusedWorldIntact: // the running game exactly as it was
            EXPECT_EQ(Cash, 4242) << c.name;
            EXPECT_EQ(PersonCount, 2) << c.name;
            EXPECT_EQ(GroupCount, 22) << c.name;
            EXPECT_EQ(EventCount, 2) << c.name;
            // Compares sizes and not bytes, because the cash was changed to 4242 after the good
            // file was made.
            EXPECT_EQ(SaveToBytes().size(), good.size()) << c.name;
            break;
        case GLoadResult::RefusedWorldFreed: // nothing half-read stays behind
            EXPECT_EQ(PersonCount + ContactCount + GroupCount + CarCount + EventCount, 0) << c.name;
            break;
        case GLoadResult::Loaded: EXPECT_EQ(Cash, 100000) << c.name; break;
        }
    }
}

TEST_F(GameFile, EveryCutOfASmallSavedWorldIsRefusedCleanly) {
    MakeFullWorld();
    const std::vector<uint8_t> bytes = SaveToBytes();
    // Tries the file cut at each possible length. Below 14 bytes the tag is incomplete and the
    // world stays; from 14 on the tag is accepted, the world is freed and the reader runs out of
    // data later. The first case to free the world is therefore the cut at 14.
    for (size_t size = 0; size < bytes.size(); ++size) {
        // Reads straight from memory; the name serves for the message.
        GLoadResult result = ReadGame(bytes.data(), size, "cut.sav");
        GLoadResult expected = size < 14 ? GLoadResult::RefusedWorldIntact : GLoadResult::RefusedWorldFreed;
        ASSERT_EQ(result, expected) << "cut at " << size;
        ASSERT_EQ(Recorder.Take(), size < 14 ? "cut.sav is not a valid game file, or saved with an older version of "
                                               "Kestrane."
                                             : "Cannot read from cut.sav.")
            << "cut at " << size;
        // Shorter cuts leave the full world in place, so its lists are not empty there.
        if (size >= 14) {
            ASSERT_EQ(PersonCount + GroupCount + CarCount + ServPlaceCount, 0);
        }
    }
    // Shows that the refusals came from the cuts and not from the data itself.
    EXPECT_EQ(ReadGame(bytes.data(), bytes.size(), "whole.sav"), GLoadResult::Loaded);
}

// A file whose list holds one record more than the list can: made from a world with the list full by
// repeating its first record, so nothing but the count is wrong.
TEST_F(GameFile, EachCountAtItsCapacityPlusOneIsRefused) {
    struct Case {
        const char* name;
        int capacity;
        std::function<void(int)> fill; // brings the list to n entries over the base world
    };
    // Kept under a name because the case for the items of one object needs a person first and
    // calls it too.
    auto persons = [](int n) {
        // Adds just what the list lacks, so filling to capacity - 1 and then to capacity adds
        // exactly one record and leaves the earlier ones untouched. The other list fillers rely on
        // the same rule.
        while (PersonCount < n) {
            auto* p = new GPerson;
            FillPerson(*p, 1, 1);
            Persons[PersonCount++] = p;
        }
    };
    const Case cases[] = {
        {"events", MaxEvents,
         [](int n) {
             while (EventCount < n) AddEvent("事", 0, false);
         }},
        {"persons", MaxPersons, persons},
        {"contacts", MaxContacts,
         [](int n) {
             while (ContactCount < n) {
                 auto* c = new GContact;
                 FillPerson(*c, 0, 2);
                 Contacts[ContactCount++] = c;
             }
         }},
        {"quests", MaxQuests,
         [](int n) {
             while (QuestCount < n) {
                 auto* q = new GQuest;
                 // Kind 0 is refused by the loader, so a bare quest would make the file fail for a
                 // reason other than its count.
                 q->Kind = QuestCarOrder;
                 Quests[QuestCount++] = q;
             }
         }},
        {"debts", MaxDebts,
         [](int n) {
             while (DebtCount < n) Debts[DebtCount++] = new GDebt{};
         }},
        {"groups", MaxGroups,
         [](int n) {
             while (GroupCount < n) {
                 auto* g = new GGroup;
                 FillGroup(*g, static_cast<uint32_t>(GroupCount + 1), 9, 1);
                 Groups[GroupCount++] = g;
             }
         }},
        {"cars", MaxCars,
         [](int n) {
             while (CarCount < n) {
                 auto* c = new GCar;
                 // A car needs a seat count in range; otherwise it would be changed on its way
                 // through the file.
                 c->Model.Seats = 2;
                 Cars[CarCount++] = c;
             }
         }},
        {"misc places", MaxMiscPlaces,
         [](int n) {
             while (MiscPlaceCount < n) {
                 auto* m = new GMiscPlace;
                 m->PlaceType = 1;
                 MiscPlaces[MiscPlaceCount++] = m;
             }
         }},
        {"service places", MaxServPlaces,
         [](int n) {
             while (ServPlaceCount < n) {
                 auto* s = new GServPlace;
                 s->PlaceType = 10;
                 ServPlaces[ServPlaceCount++] = s;
             }
         }},
        {"items of one object", MaxItems,
         [&persons](int n) {
             persons(1);
             GPerson& p = *Persons[0];
             // Replaces the person's two items instead of adding to them, so the list holds
             // exactly n. The old items are deleted first because the count alone decides which
             // entries are still reachable.
             for (int i = 0; i < p.ItemCount; ++i) delete p.Items[i];
             p.ItemCount = 0;
             FillItems(p, n, 1);
         }},
    };
    for (const Case& c : cases) {
        // Where the list's count lies, and how long one record is: the first byte that differs when the
        // list grows from one short of capacity to capacity is the low byte of its count.
        MakeBaseWorld();
        c.fill(c.capacity - 1);
        std::vector<uint8_t> before = SaveToBytes();
        c.fill(c.capacity);
        std::vector<uint8_t> full = SaveToBytes();
        // Everything before the count is the same in both saves. Neighbouring numbers differ in
        // their lowest bit, and the low byte comes first, so the first difference lies at the
        // start of the count.
        size_t at = 0;
        while (at < before.size() && before[at] == full[at]) ++at;
        // The growth in size is what the one added record takes up in the file.
        size_t record = full.size() - before.size();
        // Guards the search above: the four bytes found must really hold the capacity before they
        // are changed.
        ASSERT_EQ(U32At(full, at), static_cast<uint32_t>(c.capacity)) << c.name;

        // A full list is still valid, which puts the limit at exactly one more.
        EXPECT_EQ(ReadGame(full.data(), full.size(), "full.sav"), GLoadResult::Loaded) << c.name;
        std::vector<uint8_t> over = full;
        PutU32At(over, at, static_cast<uint32_t>(c.capacity + 1));
        // Raises the number of records to match the raised count, so the file is not refused
        // merely for being too short. The bytes come from the other vector because inserting a
        // range of a vector into itself is not allowed.
        over.insert(over.begin() + at + 4, full.begin() + at + 4, full.begin() + at + 4 + record);
        EXPECT_EQ(ReadGame(over.data(), over.size(), "over.sav"), GLoadResult::RefusedWorldFreed) << c.name;
        EXPECT_EQ(Recorder.Take(), "Cannot read from over.sav.") << c.name;
    }
}

TEST_F(GameFile, ValuesThatIndexTablesAreRangeCheckedAndUserDataCopiesRepaired) {
    // Each row breaks one value of a saved world in the file, as another build or program might have written
    // it. What would pick a table row or an array slot outside its table is refused; a template or model copy
    // is brought into range as the user-data loader brings its rows.
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<bool()> repaired; // null: the file is refused
    };
    // The rows index the world of MakeFullWorld: Groups[21] is the street group and Groups[0] the
    // crew of city 1. The two crew group rows show that a city's group id must name a group that
    // exists and belongs to that very city. Rows with a second function break a copy of a template
    // or car model, which the loader moves to the nearest valid value: 6 seats become MaxCarSeats,
    // and 0 seats become 1.
    const Case cases[] = {
        {"item section 9", [] { Cars[0]->Items[0]->Section = 9; }, nullptr},
        {"section capacity 16", [] { Persons[0]->ItemSections[0].Capacity = 16; }, nullptr},
        {"section use -1", [] { MiscPlaces[0]->ItemSections[8].Used = -1; }, nullptr},
        {"group kind 23", [] { Groups[21]->Kind = 23; }, nullptr},
        {"group city 8", [] { Groups[21]->City = 8; }, nullptr},
        {"crew whereabouts 5", [] { Groups[0]->Derived.Where = 5; }, nullptr},
        {"pin off the grid", [] { Groups[21]->PinX = 20; }, nullptr},
        {"crew group of another city", [] { Cities[0].CrewGroupId = Cities[1].CrewGroupId; }, nullptr},
        {"crew group that does not exist", [] { Cities[6].HideoutGroupId = 999; }, nullptr},
        {"misc place type 7", [] { MiscPlaces[0]->PlaceType = 7; }, nullptr},
        {"service place type 13", [] { ServPlaces[0]->PlaceType = 13; }, nullptr},
        {"profession 7", [] { Persons[1]->Profession = 7; }, nullptr},
        {"goodwill not a number", [] { Groups[0]->Goodwill = std::nan(""); }, nullptr},
        {"world level infinite", [] { WorldLevel = INFINITY; }, nullptr},
        {"quest kind 0", [] { Quests[0]->Kind = 0; }, nullptr},
        {"quest skill 7", [] { Quests[0]->Skill = 7; }, nullptr},
        {"lender place type 13", [] { Debts[0]->LenderPlaceType = 13; }, nullptr},
        {"difficulty 0", [] { Difficulty = 0; }, nullptr},
        {"car body style 20", [] { Cars[0]->Model.BodyStyle = 20; },
         [] { return Cars[0]->Model.BodyStyle == LastBodyStyle; }},
        {"car without seats", [] { Cars[0]->Model.Seats = 0; }, [] { return Cars[0]->Model.Seats == 1u; }},
        {"car with 6 seats", [] { Cars[0]->Model.Seats = 6; }, [] { return Cars[0]->Model.Seats == MaxCarSeats; }},
        {"car set type 4", [] { Cars[0]->Model.SetType = 4; }, [] { return Cars[0]->Model.SetType == LastCarSetType; }},
        {"a prime cost past the dearest", [] { Cars[0]->Model.PrimeCost = 4'000'000'000u; },
         [] { return Cars[0]->Model.PrimeCost == uint32_t(MaxPrimeCost); }},
        {"person type 10", [] { Contacts[0]->Template.PersonType = 10; },
         [] { return Contacts[0]->Template.PersonType == LastPersonType; }},
    };
    for (const Case& c : cases) {
        MakeFullWorld();
        c.breakIt();
        // The game's own writer would put the value back into range, and the loader would have
        // nothing to object to.
        std::vector<uint8_t> bytes = SaveAsItLies();
        if (c.repaired == nullptr) {
            EXPECT_EQ(ReadGame(bytes.data(), bytes.size(), "bad.sav"), GLoadResult::RefusedWorldFreed) << c.name;
            EXPECT_EQ(Recorder.Take(), "Cannot read from bad.sav.") << c.name;
            continue;
        }
        ASSERT_EQ(ReadGame(bytes.data(), bytes.size(), "old.sav"), GLoadResult::Loaded) << c.name;
        EXPECT_EQ(Recorder.Take(), "") << c.name;
        EXPECT_TRUE(c.repaired()) << c.name;
        // Saved again, the repaired game is one the loader takes back unchanged.
        std::vector<uint8_t> saved = SaveToBytes();
        // Two things must hold after a repair: the repaired game is accepted, and another load and
        // save changes nothing more.
        ASSERT_EQ(ReadGame(saved.data(), saved.size(), "again.sav"), GLoadResult::Loaded) << c.name;
        EXPECT_EQ(SaveToBytes(), saved) << c.name;
    }
}

TEST_F(GameFile, ValuesBeyondWhatTheGameCanCountWithAreRefused) {
    // Each row sets one value of a saved world past the bound, or at it, of what the game's arithmetic takes: a
    // store's goodwill read as -3.98e22 would be turned into a whole number it does not fit at the first look at
    // the store, and wages and fees near the largest 32-bit amount overflow the day's costs.
    struct Case {
        const char* name;
        std::function<void()> setIt;
        bool loads;
    };
    // Several rows come in pairs around a bound. Goodwill of 100 loads and 100.25 does not; day
    // 9,999,999 loads and day 10,000,000 does not; a wage of 999,999,999 loads and one dollar more
    // does not. Cash and debts may go up to the largest 32-bit number, so not all amounts share
    // one bound.
    const Case cases[] = {
        {"a store's goodwill of -3.98e22", [] { Groups[21]->Goodwill = -3.98e22; }, false},
        {"goodwill just above 100", [] { Groups[21]->Goodwill = 100.25; }, false},
        {"goodwill of 100", [] { Groups[21]->Goodwill = 100; }, true},
        {"world level 1e30", [] { WorldLevel = 1e30f; }, false},
        {"Respect progress -1e12", [] { RespectProgress = -1e12f; }, false},
        {"skill progress 3e9", [] { Persons[1]->SkillProgress[SkillStealth - 1] = 3e9f; }, false},
        {"leadership progress at its bound", [] { Persons[1]->LeadershipProgress = 1e9f; }, true},
        {"a daily rate of 150%", [] { Debts[0]->DailyRate = 1.5; }, false},
        {"a daily rate below 0", [] { Debts[0]->DailyRate = -0.01; }, false},
        {"Respect 101", [] { Respect = 101; }, false},
        {"cash at the largest amount", [] { Cash = INT32_MAX; }, true},
        {"cash below -$999,999,999", [] { Cash = -1'000'000'000; }, false},
        {"day -1", [] { GameDay = -1; }, false},
        {"day 10,000,000", [] { GameDay = 10'000'000; }, false},
        {"day 9,999,999", [] { GameDay = 9'999'999; }, true},
        {"a crime count of 10,000,000", [] { CrimeCounts[4] = 10'000'000; }, false},
        {"a member's deeds past the tally", [] { Persons[1]->CrimeCounters[7] = 4'000'000'000u; }, false},
        {"arrests past the tally", [] { Persons[0]->Arrests = 10'000'000; }, false},
        {"a wage of $1,000,000,000", [] { Persons[1]->Wage = 1'000'000'000; }, false},
        {"a wage of $999,999,999", [] { Persons[1]->Wage = 999'999'999; }, true},
        {"health 101", [] { Persons[0]->Health = 101; }, false},
        {"a contact's skill of -1", [] { Contacts[0]->Skills[SkillDriving - 1] = -1; }, false},
        {"a share of 101", [] { Persons[1]->Share = 101; }, false},
        {"leadership -101", [] { Persons[1]->Leadership = -101; }, false},
        {"a hire day past the last day", [] { Contacts[0]->HireDay = 10'000'000; }, false},
        {"a member's savings past the largest amount", [] { Persons[1]->Money = 3'000'000'000u; }, false},
        {"an item count of -1", [] { Cars[0]->Items[1]->Count = -1; }, false},
        {"an item price of $1,000,000,000", [] { Persons[0]->Items[0]->Info.Price = 1'000'000'000; }, false},
        {"an item stat of 1001", [] { MiscPlaces[0]->Items[0]->Info.Stats[2] = 1001; }, false},
        {"a debt at the largest amount", [] { Debts[0]->Amount = INT32_MAX; }, true},
        {"a debt ten million days overdue", [] { Debts[0]->DaysLeft = -10'000'000; }, false},
        {"a quest reward past the money bound", [] { Quests[0]->Reward = INT32_MIN; }, false},
        {"a quest's days left past the last day", [] { Quests[0]->DaysLeft = INT32_MAX; }, false},
        {"a price base of $1,000,000,000", [] { Groups[21]->PriceBase = 1'000'000'000; }, false},
        {"a goodwill scale below 0", [] { Groups[21]->GoodwillScale = -1; }, false},
        {"a level of 101", [] { Groups[2]->Level = 101; }, false},
        {"the farthest scene distance", [] { Groups[21]->SceneDistance = INT32_MIN; }, false},
        {"a group's member count below 0", [] { Groups[0]->Derived.Members = -1; }, false},
        {"a group's capacity past every list", [] { Groups[1]->Derived.Capacity = 1001; }, false},
        {"a panel cell far off", [] { Groups[0]->Derived.Cells[2].X = 1'000'000; }, false},
        {"an item slot far off", [] { Cars[0]->ItemSections[1].Cells[0].Y = -20'000; }, false},
        {"car condition 101", [] { Cars[0]->Condition = 101; }, false},
        {"a car's stay past the last day", [] { Cars[0]->StayDays = INT32_MIN; }, false},
        {"a tuning part's price", [] { Cars[0]->TuningSlots[3].Price = INT32_MIN; }, false},
        {"an evidence slot recorded past the last day", [] { Cars[0]->EvidenceSlots[4].DayRecorded = INT32_MAX; },
         false},
        {"a feature slot's weight of 101", [] { Persons[0]->FeatureSlots[1].Weight = 101; }, false},
        {"a security rating of 101", [] { Cars[0]->Security.ElectronicDefence = 101; }, false},
        {"a police readiness of 101", [] { Cities[4].PoliceReadiness = 101; }, false},
        {"a minimum readiness below 0", [] { Cities[0].MinPoliceReadiness = -1; }, false},
        {"an event dated past the last day", [] { EventLog[0].Day = 10'000'000; }, false},
        {"a house's wealth of 101", [] { MiscPlaces[0]->Wealth = 101; }, false},
        {"a gang threat far below 0", [] { MiscPlaces[0]->GangThreat = INT32_MIN; }, false},
    };
    for (const Case& c : cases) {
        MakeFullWorld();
        c.setIt();
        std::vector<uint8_t> bytes = SaveAsItLies();
        if (!c.loads) {
            EXPECT_EQ(ReadGame(bytes.data(), bytes.size(), "bad.sav"), GLoadResult::RefusedWorldFreed) << c.name;
            EXPECT_EQ(Recorder.Take(), "Cannot read from bad.sav.") << c.name;
            // The refused value may lie behind records already read; those must be gone as well.
            EXPECT_EQ(GroupCount, 0) << c.name;
            continue;
        }
        ASSERT_EQ(ReadGame(bytes.data(), bytes.size(), "edge.sav"), GLoadResult::Loaded) << c.name;
        EXPECT_EQ(Recorder.Take(), "") << c.name;
        // The raw bytes went in and the game's own writer made the comparison, so neither loader
        // nor writer may move a value that lies exactly on its bound.
        EXPECT_EQ(SaveToBytes(), bytes) << c.name << ": a value at its bound loads as it was";
    }
}

TEST_F(GameFile, WhatTheGameHoldsOutOfRangeIsSavedAsTheLoaderTakesItBack) {
    // Should a rule ever leave a value outside its range, the save still loads: the writer writes the value
    // the loader accepts rather than one that would cost the player his game.
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<bool()> loadedAs;
    };
    // The broken value sits in memory this time and goes through the game's writer. Numbers move
    // to the nearest bound, a goodwill that is not a number becomes 0, and a text is cut to
    // MaxStreamString bytes. Some of the same breaks are refused when they stand in a file, as
    // with profession 7.
    const Case cases[] = {
        {"profession 7", [] { Persons[1]->Profession = 7; }, [] { return Persons[1]->Profession == SkillCount; }},
        {"pin at -1", [] { Groups[21]->PinY = -1; }, [] { return Groups[21]->PinY == 0; }},
        {"goodwill not a number", [] { Groups[0]->Goodwill = std::nan(""); }, [] { return Groups[0]->Goodwill == 0; }},
        {"goodwill below 0", [] { Groups[0]->Goodwill = -7.5; }, [] { return Groups[0]->Goodwill == 0; }},
        {"skill progress past its bound", [] { Persons[1]->SkillProgress[SkillActing - 1] = 1e20f; },
         [] { return Persons[1]->SkillProgress[SkillActing - 1] == float(MaxProgress); }},
        {"a wage past the money bound", [] { Persons[1]->Wage = INT32_MAX; },
         [] { return Persons[1]->Wage == MaxMoney; }},
        {"section capacity 99", [] { Cars[0]->ItemSections[2].Capacity = 99; },
         [] { return Cars[0]->ItemSections[2].Capacity == MaxSectionCells; }},
        {"car with 9 seats", [] { Cars[0]->Model.Seats = 9; }, [] { return Cars[0]->Model.Seats == MaxCarSeats; }},
        {"a text past the longest", [] { Quests[0]->Text = AnsiString(MaxStreamString + 5, 'a'); },
         [] { return Quests[0]->Text.size() == MaxStreamString; }},
    };
    for (const Case& c : cases) {
        MakeFullWorld();
        c.breakIt();
        // Proves that the row really puts the world out of range; otherwise it would test nothing.
        EXPECT_NE(FirstValueOutOfRange(), "") << c.name;
        std::vector<uint8_t> saved = SaveToBytes();
        ASSERT_EQ(ReadGame(saved.data(), saved.size(), "kept.sav"), GLoadResult::Loaded) << c.name;
        EXPECT_EQ(Recorder.Take(), "") << c.name;
        EXPECT_TRUE(c.loadedAs()) << c.name;
        // After loading, the world in memory is valid too, not just the file.
        EXPECT_EQ(FirstValueOutOfRange(), "") << c.name;
        EXPECT_EQ(SaveToBytes(), saved) << c.name;
    }
}

TEST_F(GameFile, FailedSaveKeepsThePreviousFileAndSaysSo) {
    MakeFullWorld();
    std::string path = Folder.Path + "autosave.sav";
    ASSERT_TRUE(SaveGame(path));
    std::vector<uint8_t> before = ReadFileBytes(path);
    // A folder with the name of the working file keeps SaveGame from creating that file, so the
    // save fails before the old one is touched.
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0777), 0);
    // Makes the new save differ from the old, so the comparison below would notice if it had got
    // through.
    Cash = 1;
    EXPECT_FALSE(SaveGame(path));
    EXPECT_EQ(Recorder.Take(), "Cannot create " + path + ".");
    EXPECT_EQ(ReadFileBytes(path), before);

    std::string folder = Folder.Path + "taken.sav";
    // Here the working file can be created, but a folder stands where the finished save should go.
    // The failure comes at the later step and has its own message.
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    EXPECT_FALSE(SaveGame(folder));
    EXPECT_EQ(Recorder.Take(), "Cannot write game data to " + folder + ".");
}

TEST_F(GameFile, AutosaveLivesInTheSaveFolderAndGoesQuietly) {
    // The folder is a global setting, so it is remembered here and put back at the end for the
    // tests that follow.
    AnsiString saved = AppFolder;
    UseGameFolders(Folder.Path);
    EXPECT_EQ(GetAutosaveFileName(), Folder.Path + "Save/autosave.sav");
    DeleteAutosave(); // no file: nothing to say
    MakeFullWorld();
    ASSERT_TRUE(SaveGame(GetAutosaveFileName()));
    EXPECT_TRUE(FileExists(GetAutosaveFileName()));
    DeleteAutosave();
    EXPECT_FALSE(FileExists(GetAutosaveFileName()));
    EXPECT_EQ(Recorder.Take(), "");
    UseGameFolders(saved);
}

TEST_F(GameFile, ClearWorldEmptiesWithoutFreeingAndFreeWorldKeepsCitiesAndEnemies) {
    MakeFullWorld();
    auto* enemy = new GPerson;
    Enemies[EnemyCount++] = enemy;
    GPerson* hero = Persons[0];
    // Copied because ClearWorld sets the count to zero, after which nothing tells how many groups
    // there were.
    std::vector<GGroup*> groups(Groups, Groups + GroupCount);
    ClearWorld();
    EXPECT_EQ(PersonCount + GroupCount + EventCount + CarCount, 0);
    EXPECT_EQ(Cities[2].CrewGroupId, 0u);
    EXPECT_EQ(hero->Name, "英雄"); // still alive: ClearWorld frees nothing
    // With the counts at zero the lists no longer reach these objects, and the MakeFullWorld below
    // would not free them, so the test deletes them one by one.
    delete hero;
    delete Persons[1];
    for (GGroup* g : groups) delete g;
    delete Contacts[0];
    delete Quests[0];
    delete Debts[0];
    delete Cars[0];
    delete MiscPlaces[0];
    delete ServPlaces[0];

    MakeFullWorld();
    FreeWorld();
    EXPECT_EQ(PersonCount + ContactCount + QuestCount + DebtCount + GroupCount + CarCount + MiscPlaceCount +
                  ServPlaceCount + EventCount,
              0);
    // City fields outlast FreeWorld, which is why a new world needs ClearWorld as well.
    EXPECT_EQ(Cities[2].CrewGroupId, 7u);
    EXPECT_EQ(EnemyCount, 1);
}

// ---- Every save loads back ----

// The three games that the game once saved and then refused to load, each made as a new player would make it:
// user data that another program wrote, a world with the person or car made from it, saved and loaded. The
// user-data loader brings the row into range (and a missing row gives a valid copy), so the game saves a file
// that loads back to the same bytes. A file saved before, holding the copy as it was, loads as well.
TEST_F(GameFile, GamesWithOddUserDataRowsSaveAndLoadBackToTheSameBytes) {
    // A row describes one kind of bad data and follows it twice: through the rules that make an
    // object from the table, and through a save that already holds the bad copy.
    struct Case {
        const char* name;
        std::function<void(GPersonTemplate&, GCarModel&)> writeRow; // row 1 as the other program wrote it
        bool car;
        uint32_t row;
        std::function<bool(const GGameObject&)> copyIsValid;
        std::function<void(GGameObject&)> asSavedBefore; // the copy the game once saved
    };
    // The rows that capture this by reference are used within the test, while it still exists.
    auto seats = [](const GGameObject& o) { return AsCar(&o)->Model.Seats; };
    const Case cases[] = {
        {"a car model with 6 seats", [](GPersonTemplate&, GCarModel& m) { m.Seats = 6; }, true, 1,
         [&](const GGameObject& o) { return seats(o) == MaxCarSeats; },
         [](GGameObject& o) { AsCar(&o)->Model.Seats = 6; }},
        {"a person template of person type 10", [](GPersonTemplate& t, GCarModel&) { t.PersonType = 10; }, false, 1,
         [](const GGameObject& o) { return AsPerson(&o)->Template.PersonType == LastPersonType; },
         [](GGameObject& o) { AsPerson(&o)->Template.PersonType = 10; }},
        {"a car from a missing model row", [](GPersonTemplate&, GCarModel&) {}, true, 2,
         [&](const GGameObject& o) { return seats(o) == 1u; }, [](GGameObject& o) { AsCar(&o)->Model.Seats = 0; }},
    };
    const std::string userData = Folder.Path + "UserData/userdata.dat";
    const std::string path = Folder.Path + "Save/autosave.sav";
    for (const Case& c : cases) {
        // The other program's file, its row as it wrote it.
        GPersonTemplate t{};
        GCarModel m{};
        StrCopyN(t.Name, "托尼", sizeof(t.Name));
        StrCopyN(m.Name, "Brennic Pico", sizeof(m.Name));
        m.Seats = 4;
        // Runs after the valid values are set, so the row differs from a good one in a single
        // field.
        c.writeRow(t, m);
        GWriteStream file;
        WriteString(file, UserDataTag);
        // The tables are written at full size, with empty rows behind the first, and the number of
        // rows in use follows each table. Row numbers start at 1, so this entry is row 1, and row
        // 2 does not exist for the third case.
        for (int i = 0; i < MaxPersonTemplates; ++i) WriteRaw(file, i == 0 ? t : GPersonTemplate{});
        WriteInt(file, 1u);
        for (int i = 0; i < MaxCarModels; ++i) WriteRaw(file, i == 0 ? m : GCarModel{});
        WriteInt(file, 1u);
        // The result is not checked, since from the second pass on the folder is already there.
        mkdir((Folder.Path + "UserData").c_str(), 0777);
        WriteFileBytes(userData, file.Bytes());
        ASSERT_TRUE(LoadUserData(userData)) << c.name;
        EXPECT_EQ(Recorder.Take(), "") << c.name;

        MakeFullWorld();
        // City numbers start at 1 and the array at 0. For city 3 this finds group 7.
        GGroup* crew = FindGroup(Cities[CurrentCity - 1].CrewGroupId);
        GGameObject* made = c.car ? static_cast<GGameObject*>(AddCar(crew, c.row))
                                  : static_cast<GGameObject*>(AddPerson(crew, c.row, 2, false));
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_TRUE(c.copyIsValid(*made)) << c.name;
        // Loading deletes the object just made and creates a new one, so its place in the list is
        // remembered instead of the pointer.
        const size_t at = static_cast<size_t>(c.car ? CarCount - 1 : PersonCount - 1);

        ASSERT_TRUE(SaveGame(path)) << c.name;
        const std::vector<uint8_t> saved = ReadFileBytes(path);
        ASSERT_EQ(LoadGame(path), GLoadResult::Loaded) << c.name;
        EXPECT_EQ(Recorder.Take(), "") << c.name;
        ASSERT_TRUE(SaveGame(path)) << c.name;
        EXPECT_EQ(ReadFileBytes(path), saved) << c.name;

        // The autosave the game wrote before, with the copy out of range: it loads, the copy repaired.
        GGameObject& loaded = c.car ? static_cast<GGameObject&>(*Cars[at]) : static_cast<GGameObject&>(*Persons[at]);
        // Puts the bad value back into the loaded copy. The raw writer below then keeps it in the
        // file.
        c.asSavedBefore(loaded);
        WriteFileBytes(path, SaveAsItLies());
        ASSERT_EQ(LoadGame(path), GLoadResult::Loaded) << c.name;
        EXPECT_EQ(Recorder.Take(), "") << c.name;
        EXPECT_TRUE(c.copyIsValid(c.car ? static_cast<GGameObject&>(*Cars[at]) : *Persons[at])) << c.name;
        // Writes the seed for one of the rows, the car model with six seats.
        if (c.car && c.row == 1) WriteFuzzSeed("userdata", "six-seats.dat", file.Bytes());
    }
}

// Fills records with values drawn from the whole of each field's range: any bits for a number the game keeps as
// it is, a finite number for a real, a text without zero bytes, and lists from empty to full.
struct RandomFields {
    // Shared by reference, so nested visitors draw from one sequence and the seed fixes the whole
    // world.
    std::mt19937& R;

    // Both ends can occur. The standard leaves the method of drawing to the library, so a seed may
    // give another world with a different standard library.
    int64_t Between(int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(R); }

    // Real numbers are drawn again until finite; a 32-bit one fails when its eight exponent bits
    // are all set, about once in 256 draws. Other types leave the loop after the first draw.
    template <class T> void Bits(T& value) {
        do {
            uint8_t bytes[sizeof(T)];
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(R());
            std::memcpy(&value, bytes, sizeof(T));
            if constexpr (!std::is_floating_point_v<T>) break;
        } while (!std::isfinite(value));
    }

    // Raw records field by field: any bytes in a text's array, up to its last, which ends it.
    struct Raw {
        // Gives nested records the same random sequence as the outer visitor.
        RandomFields& F;
        template <class M> Raw& operator()(M& field) {
            // Zeros may fall in the middle of the array as well. The bytes behind such a zero are
            // no part of the text, yet they belong to the record and have to come back unchanged.
            if constexpr (IsCharArray<M>) {
                for (char& c : field) c = static_cast<char>(F.R());
                field[std::extent_v<M> - 1] = 0;
            } else if constexpr (std::is_array_v<M>) {
                for (auto& element : field) (*this)(element);
            } else if constexpr (std::is_class_v<M>) {
                RawFields(*this, field);
            } else {
                F.Bits(field);
            }
            return *this;
        }
        template <class M> Raw& operator()(M& field, int64_t low, int64_t high) {
            field = static_cast<M>(F.Between(low, high));
            return *this;
        }
    };

    template <class T> RandomFields& operator()(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            // Set from one bit rather than from random bytes, because a bool may hold nothing but
            // true or false.
            value = (R() & 1) != 0;
        } else if constexpr (std::is_arithmetic_v<T>) {
            Bits(value);
        } else if constexpr (std::is_same_v<T, AnsiString>) {
            // An empty text is among the lengths drawn. The characters start at 1, which keeps
            // zero bytes out of the text.
            value.assign(static_cast<size_t>(Between(0, 24)), ' ');
            for (char& c : value) c = static_cast<char>(Between(1, 255));
        } else if constexpr (std::is_array_v<T>) {
            for (auto& element : value) (*this)(element);
        } else {
            Raw raw{*this};
            RawFields(raw, value);
        }
        return *this;
    }
    template <class T> RandomFields& operator()(T& value, int64_t low, int64_t high) {
        // A ranged real is drawn as a real, so fractions between the bounds are tested too.
        if constexpr (std::is_floating_point_v<T>)
            value = static_cast<T>(std::uniform_real_distribution<double>(double(low), double(high))(R));
        else
            value = static_cast<T>(Between(low, high));
        return *this;
    }
    RandomFields& Padding(size_t) { return *this; }

    // Mostly short lists; now and then an empty or a full one.
    template <class A> RandomFields& List(A& list, int32_t& count) {
        constexpr int32_t capacity = static_cast<int32_t>(std::extent_v<A>);
        const int64_t pick = Between(0, 15);
        const int32_t n = pick == 0   ? 0
                          : pick == 1 ? capacity
                                      : static_cast<int32_t>(Between(1, std::min(capacity, 5)));
        // Earlier entries are dropped without being deleted, so the list must be empty before the
        // walk.
        count = 0;
        for (int32_t i = 0; i < n; ++i) {
            if constexpr (std::is_pointer_v<std::remove_extent_t<A>>) {
                // The list owns the new record from here on, and its fields are filled in place.
                auto* record = new std::remove_pointer_t<std::remove_extent_t<A>>;
                list[count++] = record;
                VisitRecord(*this, *record);
            } else {
                VisitRecord(*this, list[count++]);
            }
        }
        return *this;
    }
};

// Saves the world, loads the file and saves again: the loader takes the file, the two saves are the same bytes,
// and the writer wrote every value of the world as it lay.
void ExpectSavedWorldLoadsBack(MessageRecorder& recorder, const std::string& where) {
    // The function expects a valid world. If this fails, the fault lies in how the world came
    // about and not in saving or loading.
    ASSERT_EQ(FirstValueOutOfRange(), "") << where;
    const std::vector<uint8_t> first = SaveToBytes();
    // Equal bytes mean that the writer had to adjust nothing.
    ASSERT_EQ(SaveAsItLies(), first) << where;
    // Replaces the world in memory, so pointers the caller took from the lists before this call
    // are no longer good.
    ASSERT_EQ(ReadGame(first.data(), first.size(), "round.sav"), GLoadResult::Loaded) << where;
    ASSERT_EQ(recorder.Take(), "") << where;
    ASSERT_EQ(SaveToBytes(), first) << where;
}

TEST_F(GameFile, WorldsOfRandomValidRecordsLoadBackToTheSameBytes) {
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        FreeWorld();
        ClearWorld();
        std::mt19937 r(seed);
        RandomFields f{r};
        WorldFields(f, Cities);
        // Every city's crew, garage and hideout are groups of that city.
        while (GroupCount < 3 * CityCount) {
            auto* g = new GGroup;
            StreamFields(f, *g);
            Groups[GroupCount++] = g;
        }
        // Random ids could collide or name no group at all. Numbering from 1 makes them unique,
        // and it has to happen before the cities take their ids.
        for (int32_t i = 0; i < GroupCount; ++i) Groups[i]->Id = static_cast<uint32_t>(i + 1);
        for (uint32_t c = 0; c < CityCount; ++c) {
            uint32_t* ids[3] = {&Cities[c].CrewGroupId, &Cities[c].GarageGroupId, &Cities[c].HideoutGroupId};
            for (uint32_t k = 0; k < 3; ++k) {
                // Groups are handed out in threes: city 3 is c = 2 and gets indexes 6, 7 and 8,
                // with ids 7, 8 and 9. The group's city must be set to match, or the loader
                // refuses the file.
                GGroup* g = Groups[3 * c + k];
                g->City = c + 1;
                *ids[k] = g->Id;
            }
        }
        ExpectSavedWorldLoadsBack(Recorder, "seed " + std::to_string(seed));
        // A fatal failure inside the helper ends just the helper, so the test has to look for it
        // and stop by itself.
        if (HasFatalFailure()) return;
        if (seed <= 2) WriteFuzzSeed("savegame", "random-records-" + std::to_string(seed) + ".sav", SaveToBytes());
    }
}

// User data as another program may write it: random rows in range covering every person type, set type and
// body style, one and five seats; and rows with six seats and person type 10, which the loader repairs.
void LoadRandomUserData(std::mt19937& r, MessageRecorder& recorder) {
    RandomFields f{r};
    std::memset(PersonTemplates, 0, sizeof(PersonTemplates));
    std::memset(CarModels, 0, sizeof(CarModels));
    // The least number drawn gives every person type two rows; the car models below do the same
    // for the body styles.
    PersonTemplateCount = static_cast<int32_t>(f.Between(2 * (LastPersonType + 1), 60));
    for (int32_t i = 0; i < PersonTemplateCount; ++i) {
        f(PersonTemplates[i]);
        // Half the index is the type, so rows 0 and 1 get type 0, rows 2 and 3 type 1, and so on.
        // Rows beyond that keep their random type.
        if (i <= 2 * LastPersonType + 1) PersonTemplates[i].PersonType = static_cast<uint8_t>(i / 2);
    }
    CarModelCount = static_cast<int32_t>(f.Between(2 * (LastBodyStyle + 1), 80));
    for (int32_t i = 0; i < CarModelCount; ++i) {
        GCarModel& m = CarModels[i];
        f(m);
        m.PrimeCost %= 3000000; // the dearest car in town is worth little more
        if (i <= 2 * LastBodyStyle + 1) {
            m.BodyStyle = static_cast<uint8_t>(i / 2);
            m.SetType = static_cast<uint8_t>(i % (LastCarSetType + 1));
            // Takes turns between one seat, the most allowed and the random number already there.
            m.Seats = i % 3 == 0 ? 1 : i % 3 == 1 ? MaxCarSeats : m.Seats;
        }
    }
    // Placed after the loop, so that the rows giving full coverage do not overwrite it. These two
    // values are one past the range, and the checks at the end show that the loader has repaired
    // them.
    CarModels[f.Between(0, CarModelCount - 1)].Seats = MaxCarSeats + 1;
    PersonTemplates[f.Between(0, PersonTemplateCount - 1)].PersonType = LastPersonType + 1;

    GWriteStream s;
    WriteString(s, UserDataTag);
    // Writes the full table, zeroed rows included, followed by the number in use; the reader then
    // overwrites these same globals.
    for (const GPersonTemplate& t : PersonTemplates) WriteRaw(s, t);
    WriteInt(s, PersonTemplateCount);
    for (const GCarModel& m : CarModels) WriteRaw(s, m);
    WriteInt(s, CarModelCount);
    ASSERT_TRUE(ReadUserData(s.Bytes().data(), s.Bytes().size(), "userdata.dat"));
    ASSERT_EQ(recorder.Take(), "");
    for (int32_t i = 0; i < PersonTemplateCount; ++i) ASSERT_TRUE(IsValidRecord(PersonTemplates[i]));
    for (int32_t i = 0; i < CarModelCount; ++i) ASSERT_TRUE(IsValidRecord(CarModels[i]));
}

TEST_F(GameFile, RandomPlayOnRandomUserDataAlwaysSavesAGameThatLoadsBack) {
    int roundTrips = 0, missingRowCars = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        const std::string at = "seed " + std::to_string(seed);
        std::mt19937 r(seed);
        LoadRandomUserData(r, Recorder);
        if (HasFatalFailure()) return;
        RandomFields f{r};
        FreeWorld();
        ClearWorld();
        // Seeds the game's own random numbers, which are separate from the generator that drives
        // the test's choices. Both are needed to repeat a run.
        RandSeed(seed);
        Difficulty = static_cast<int32_t>(f.Between(1, HighScoreTables));
        AdvancedMode = seed % 2 == 0;
        CurrentCity = static_cast<int32_t>(f.Between(1, CityCount));
        GameDay = 1;
        WorldLevel = 0;
        uint32_t heroRow = 0;
        ASSERT_TRUE(PickPersonTemplate(0, heroRow));
        GPerson* hero = AddPerson(nullptr, heroRow, static_cast<uint8_t>(f.Between(1, SkillCount)), true);
        hero->Name = "英雄";
        GCityMap map;
        map.GenerateWorld(hero);
        // Objects made from rows that are not there: the set-up rules still give them valid copies.
        GGroup* crew = FindGroup(Cities[CurrentCity - 1].CrewGroupId);
        ASSERT_NE(crew, nullptr) << at;
        // One past the last row in use. AddCar can return null, so successes are counted and the
        // end of the test demands at least one.
        if (GCar* car = AddCar(crew, static_cast<uint32_t>(CarModelCount + 1))) {
            EXPECT_EQ(car->Model.Seats, 1u) << at;
            ++missingRowCars;
        }
        AddPerson(crew, static_cast<uint32_t>(PersonTemplateCount + 1), 0, false);
        // Beyond the whole table, not just beyond the rows in use.
        AddContact(static_cast<uint32_t>(MaxPersonTemplates + 7), 2);
        crew->Update();

        const int saveDay = static_cast<int>(f.Between(1, 12));
        for (int day = 0; day < 24;) {
            // Fetched anew on each turn, because the round trip below replaces all objects, the
            // hero among them.
            GPerson* h = Persons[0];
            const int32_t n = Random(3) + 1;
            AnsiString text;
            if (f.Between(0, 1) == 0) GPerson::PracticeSkill(h, static_cast<int32_t>(f.Between(1, SkillCount)), text);
            if (f.Between(0, 2) == 0) h->AddItem(static_cast<uint32_t>(f.Between(1, 140)), 1);
            if (f.Between(0, 2) == 0) map.RaisePoliceReadiness(static_cast<int32_t>(f.Between(1, CityCount)), 15);
            if (GroupCount > 0)
                Groups[f.Between(0, GroupCount - 1)]->AddGoodwill(static_cast<int32_t>(f.Between(0, 20)));
            if (CarCount > 0 && f.Between(0, 3) == 0) {
                GCar* car = Cars[f.Between(0, CarCount - 1)];
                // Cars owned by the gang stay, and so do those that a quest refers to.
                if (!car->GangOwned && FindQuestFor(car, nullptr) == -1) DeleteWorldObject(car, -1);
            }
            WorldLevel += static_cast<float>(f.Between(0, 30));
            map.AdvanceDays(n);
            day += n;
            GameDay += n;
            // Saves twice in a run: on the step that reaches or passes saveDay, and at the end.
            // With saveDay 5 and a step from day 4 to 7, the first condition holds because 7 is at
            // least 5 and 4 was below it. As saveDay is at most 12, short steps keep the two saves
            // apart.
            if ((day >= saveDay && day - n < saveDay) || day >= 24) {
                // The loaded world plays on: the map's selection named an object of the old one.
                map.ResetSelection();
                ExpectSavedWorldLoadsBack(Recorder, at + ", day " + std::to_string(day));
                if (HasFatalFailure()) return;
                // A generated world some days into play gives the save fuzzer a whole city to play a day in.
                if (roundTrips == 0) WriteFuzzSeed("savegame", "played-world.sav", SaveToBytes());
                ++roundTrips;
            }
        }
    }
    // 100 seeds with two round trips each; a smaller number would mean that a save point had been
    // skipped.
    EXPECT_EQ(roundTrips, 200);
    EXPECT_GT(missingRowCars, 0);
}

} // namespace
