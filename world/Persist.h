// The game's own files: saved games, the user data and the high scores, and the byte streams they are
// written to and read from: little-endian values with no padding between them, counted strings, and raw
// records laid out field by field at their fixed offsets. A stream remembers its first error; every read
// after it yields zeros, so a loader may read on and check once, and a count or a length from a file is
// never trusted beyond the bytes that are left.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/core/System.h"
#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Records.h"
#include "world/State.h"

static_assert(std::endian::native == std::endian::little, "the files are little-endian, as memory is here");

// The longest counted string a file may hold; the game's own texts are far shorter.
const uint32_t MaxStreamString = 65536;

// The bounds of what a game file may hold, so that whatever the game adds, multiplies or converts from the values
// it loads stays inside its types: one amount of money (cash and a debt may grow to the largest 32-bit amount,
// which the game saturates at), a day or a number of days, a tally of deeds, a rating out of 100, points banked
// toward the next step of Respect, leadership or a skill, a pixel of a panel, an item's stat.
const int64_t MaxMoney = 999'999'999;
const int64_t MaxAmount = std::numeric_limits<int32_t>::max();
const int64_t MaxGameDay = 9'999'999;
const int64_t MaxTally = 9'999'999;
const int64_t MaxRating = 100;
const int64_t MaxProgress = 1'000'000'000;
const int64_t MaxWorldLevel = 10'000; // the daily rise stops at 600
const int64_t MaxPixel = 10'000;
const int64_t MaxItemStat = 1000;
const int64_t MaxGroupCount = 1000;    // of the objects a group holds: no list holds more
const int64_t MaxSceneDistance = 1000; // the action screen keeps a distance within 100

class GWriteStream {
public:
    void Write(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        Data.insert(Data.end(), p, p + size);
    }
    const std::vector<uint8_t>& Bytes() const { return Data; }
    // The bytes given away; the stream is empty after.
    std::vector<uint8_t> TakeBytes() { return std::move(Data); }
    void Reserve(size_t size) { Data.reserve(size); }

private:
    std::vector<uint8_t> Data;
};

class GReadStream {
public:
    GReadStream(const uint8_t* data, size_t size) : Data(data), Size(size) {}

    // Fills dest with the next size bytes; on a short read fills zeros and fails the stream.
    bool Read(void* dest, size_t size);
    // A count of records that follow: refused (the stream fails) above capacity, or when even the
    // smallest record of that kind could not fit that many times in the bytes left.
    bool ReadCount(uint32_t& count, uint32_t capacity, size_t minRecordSize);
    void Fail() { Failed = true; }
    bool Ok() const { return !Failed; }
    size_t Left() const { return Size - Pos; }
    size_t Position() const { return Pos; }

private:
    const uint8_t* Data;
    size_t Size;
    size_t Pos = 0;
    bool Failed = false;
};

inline void WriteByte(GWriteStream& s, uint8_t value) { s.Write(&value, 1); }
inline void WriteByte(GWriteStream& s, bool value) { WriteByte(s, static_cast<uint8_t>(value ? 1 : 0)); }
inline void WriteInt(GWriteStream& s, int32_t value) { s.Write(&value, 4); }
inline void WriteInt(GWriteStream& s, uint32_t value) { s.Write(&value, 4); }
inline void WriteFloat(GWriteStream& s, float value) { s.Write(&value, 4); }
inline void WriteDouble(GWriteStream& s, double value) { s.Write(&value, 8); }
inline void WriteString(GWriteStream& s, const AnsiString& text) {
    WriteInt(s, static_cast<uint32_t>(text.size()));
    s.Write(text.data(), text.size());
}

bool ReadByte(GReadStream& s, uint8_t& value);
bool ReadByte(GReadStream& s, bool& value);
bool ReadInt(GReadStream& s, int32_t& value);
bool ReadInt(GReadStream& s, uint32_t& value);
bool ReadFloat(GReadStream& s, float& value);
bool ReadDouble(GReadStream& s, double& value);
// The text ends at its first zero byte, if any.
bool ReadString(GReadStream& s, AnsiString& text);

// ---- Raw records ----
// A record is copied field by field into a zeroed block of its size, so padding is always written as zero
// and never read; every character array read back ends in a NUL whatever the file held.
//
// Each raw record kind gives one function that names its fields in order:
//     template <class F> void RawFields(F& f, R& r) { f(r.A)(r.B, low, high); }
// A field given with a closed range low .. high holds a number the game counts with or picks a table row by;
// a record is valid when every such field lies in its range and every text ends inside its array.

// A whole number or a real against a closed range of whole numbers; a real that is not finite is outside every one.
template <class T> bool InRange(const T& value, int64_t low, int64_t high) {
    if constexpr (std::is_floating_point_v<T>)
        return value >= static_cast<T>(low) && value <= static_cast<T>(high);
    else
        return static_cast<int64_t>(value) >= low && static_cast<int64_t>(value) <= high;
}

template <class M>
inline constexpr bool IsCharArray = std::is_array_v<M>&& std::is_same_v<std::remove_extent_t<M>, char>;

// Copies the record's fields into a block laid out as the record. The writer only reads the record.
template <class T> struct GRawFields {
    uint8_t* Block;
    const T* Record;
    template <class M> GRawFields& operator()(const M& field) {
        static_assert(std::is_trivially_copyable_v<M>);
        size_t offset = reinterpret_cast<const uint8_t*>(&field) - reinterpret_cast<const uint8_t*>(Record);
        std::memcpy(Block + offset, &field, sizeof(M));
        return *this;
    }
    template <class M> GRawFields& operator()(const M& field, int64_t, int64_t) { return (*this)(field); }
};

template <class T> struct GRawFieldsIn {
    const uint8_t* Block;
    T* Record;
    template <class M> GRawFieldsIn& operator()(M& field) {
        static_assert(std::is_trivially_copyable_v<M>);
        size_t offset = reinterpret_cast<uint8_t*>(&field) - reinterpret_cast<uint8_t*>(Record);
        std::memcpy(&field, Block + offset, sizeof(M));
        if constexpr (IsCharArray<M>) field[std::extent_v<M> - 1] = 0;
        return *this;
    }
    template <class M> GRawFieldsIn& operator()(M& field, int64_t, int64_t) { return (*this)(field); }
};

// True while every field seen lies in its range and every text ends inside its array.
struct GRawCheck {
    bool Valid = true;
    template <class M> GRawCheck& operator()(const M& field) {
        if constexpr (IsCharArray<M>) Valid = Valid && field[std::extent_v<M> - 1] == 0;
        return *this;
    }
    template <class M> GRawCheck& operator()(const M& field, int64_t low, int64_t high) {
        static_assert(std::is_integral_v<M>);
        Valid = Valid && static_cast<int64_t>(field) >= low && static_cast<int64_t>(field) <= high;
        return *this;
    }
};

// Brings each field into its range, to the nearest end of it, and ends every text inside its array.
struct GRawRepair {
    template <class M> GRawRepair& operator()(M& field) {
        if constexpr (IsCharArray<M>) field[std::extent_v<M> - 1] = 0;
        return *this;
    }
    template <class M> GRawRepair& operator()(M& field, int64_t low, int64_t high) {
        static_assert(std::is_integral_v<M>);
        if (static_cast<int64_t>(field) < low) field = static_cast<M>(low);
        if (static_cast<int64_t>(field) > high) field = static_cast<M>(high);
        return *this;
    }
};

template <class T> void WriteRaw(GWriteStream& s, const T& record) {
    uint8_t block[sizeof(T)] = {};
    GRawFields<T> f{block, &record};
    RawFields(f, const_cast<T&>(record));
    s.Write(block, sizeof(T));
}

template <class T> bool ReadRaw(GReadStream& s, T& record) {
    uint8_t block[sizeof(T)];
    if (!s.Read(block, sizeof(T))) return false;
    GRawFieldsIn<T> f{block, &record};
    RawFields(f, record);
    return true;
}

template <class T> bool IsValidRecord(const T& record) {
    GRawCheck f;
    RawFields(f, const_cast<T&>(record));
    return f.Valid;
}

template <class T> void RepairRecord(T& record) {
    GRawRepair f;
    RawFields(f, record);
}

// The ranges of the user data's records. Every loader and every set-up rule brings a template or a model into
// them, so a person or a car of the world always has a valid copy of its row.
const uint8_t LastPersonType = PersonRacer;
const uint8_t LastCarSetType = SetGang;
const uint8_t LastBodyStyle = 19;
const uint32_t MaxCarSeats = 5; // a crew's panel holds its car and five persons
const uint32_t MaxCarSpeed = 100;
const int32_t MaxPrimeCost = 99999999; // any price the game derives from it stays a whole number of dollars
const uint8_t LastCrewWhereabouts = CrewOnFoot;

template <class F> void RawFields(F& f, GPersonTemplate& r) {
    f(r.Name)(r.PersonType, 0, LastPersonType)(r.Male, 0, 1)(r.PictureId);
}
template <class F> void RawFields(F& f, GCarModel& r) {
    f(r.Name)(r.SetType, 0, LastCarSetType)(r.BodyStyle, 0, LastBodyStyle)(r.Seats, 1, MaxCarSeats);
    f(r.PrimeCost, 0, MaxPrimeCost)(r.Engine)(r.Speed, 0, MaxCarSpeed)(r.PictureId);
}
template <class F> void RawFields(F& f, GHighScore& r) {
    f(r.Used)(r.GameId)(r.Name)(r.Profession)(r.Days)(r.Cash)(r.Respect)(r.CheatUsed)(r.AdvancedMode)(r.CrimeCounts);
}
template <class F> void RawFields(F& f, GCell& r) { f(r.X, -MaxPixel, MaxPixel)(r.Y, -MaxPixel, MaxPixel); }
template <class F> void RawFields(F& f, GItemInfo& r) {
    f(r.Name)(r.Description)(r.Price, -MaxMoney, MaxMoney)(r.Category)(r.Skill);
    for (int32_t& stat : r.Stats) f(stat, -MaxItemStat, MaxItemStat);
    f(r.PreferredSection)(r.Placeholder);
}
template <class F> void RawFields(F& f, GTraceSlot& r) {
    f(r.Changed)(r.Weight, -MaxRating, MaxRating)(r.Price, -MaxMoney, MaxMoney)(r.Trackable)(r.OnRecord);
    f(r.RecordIsOfChange)(r.DayRecorded, -MaxGameDay, MaxGameDay)(r.Witnessed);
}
template <class F> void RawFields(F& f, GTuningSlot& r) {
    f(r.Installed)(r.Points, -MaxRating, MaxRating)(r.Price, -MaxMoney, MaxMoney);
}
template <class F> void RawFields(F& f, GCarSecurity& r) {
    f(r.PhysicalDefence, 0, MaxRating)(r.ElectronicDefence, 0, MaxRating)(r.DoorOpen)(r.WindowOpen)(r.KeyInIgnition);
    f(r.ToughGlass)(r.PedalLock);
    f(r.SteeringLock)(r.BikeLock)(r.CarAlarm)(r.AlarmLight)(r.ImmobiliserA)(r.ImmobiliserB)(r.WiresSleeved);
    f(r.IgnitionGuardHard)(r.WiringHard)(r.DashboardHard)(r.GpsTracker)(r.RemoteKey)(r.RollingCode)(r.CodeGrabbed);
    f(r.StickerText);
}
// The items frame shows a section's items in its cells: its capacity and use never pass them.
template <class F> void RawFields(F& f, GItemSection& r) {
    for (GCell& cell : r.Cells) RawFields(f, cell);
    f(r.Capacity, 0, MaxSectionCells)(r.Used, 0, MaxSectionCells)(r.Placeholder);
}
template <class F> void RawFields(F& f, GGroupDerived& r) {
    f(r.Where, 0, LastCrewWhereabouts)(r.TwoWheeler)(r.CarId)(r.LeaderId)(r.DriverId)(r.PlayerSide);
    for (int32_t* n : {&r.Cars, &r.Lawmen, &r.Gangsters, &r.Civilians, &r.Racers, &r.Members, &r.Able, &r.Objects,
                       &r.MaxCars, &r.PersonPlaces, &r.Capacity})
        f(*n, 0, MaxGroupCount);
    for (GCell& cell : r.Cells) RawFields(f, cell);
}
template <class F> void RawFields(F& f, GCityInfo& r) {
    f(r.Name)(r.Airport)(r.StateCode)(r.PoliceReadiness, 0, MaxRating)(r.MinPoliceReadiness, 0, MaxRating)(r.RaidDue);
    f(r.CrewGroupId)(r.GarageGroupId)(r.HideoutGroupId);
}
template <class F> void RawFields(F& f, GEventRecord& r) { f(r.Day, 0, MaxGameDay)(r.Colour)(r.Text); }

// ---- User data and high scores ----

const int MaxPersonTemplates = 250;
const int MaxCarModels = 300;
const int HighScoreTables = 4; // one per difficulty 1 to 4
const int HighScoresPerTable = 7;
extern GPersonTemplate PersonTemplates[MaxPersonTemplates]; // rows addressed 1-based by object id
extern int32_t PersonTemplateCount;
extern GCarModel CarModels[MaxCarModels];
extern int32_t CarModelCount;
extern GHighScore HighScores[HighScoreTables][HighScoresPerTable];

inline constexpr char UserDataTag[] = "userdata60";
inline constexpr char HighScoresTag[] = "hiscores60";

bool SaveUserData(const AnsiString& path);
bool LoadUserData(const AnsiString& path);
bool SaveHighScores(const AnsiString& path);
// True also when there is no file: a first run has no high scores.
bool LoadHighScores(const AnsiString& path);
AnsiString GetUserDataFileName();
// The folder of the saved games, the autosave and the high scores: "Save" in the program folder.
AnsiString GetSaveFolder();
AnsiString GetScoresFileName();
AnsiString MakePictureFileName(bool small, int32_t number);
// 0 when the name is not of the form MakePictureFileName gives.
int32_t ParsePictureFileName(const AnsiString& name);
uint32_t NewHighScoreId();

// The user-data file's bytes: both whole tables and their counts. The rows in use are written in their valid
// form, as every loader would take them.
void WriteUserData(GWriteStream& s);
// The loaders over a file's bytes; path only names the file in messages.
bool ReadUserData(const uint8_t* data, size_t size, const AnsiString& path);
bool ReadHighScores(const uint8_t* data, size_t size, const AnsiString& path);

// ---- Saved games ----

inline constexpr char GameFileTag[] = "kestrane61";
// The extension the saved-game file boxes give a name typed without one.
inline constexpr char GameFileExt[] = "sav";

// What became of a load: the old world is still whole when the file was refused before it was freed
// (missing, unreadable, another tag); past that a refusal leaves the world empty, and it must not be saved.
enum class GLoadResult { Loaded, RefusedWorldIntact, RefusedWorldFreed };

bool SaveGame(const AnsiString& path);
GLoadResult LoadGame(const AnsiString& path);
// Empties the world lists and the city table without freeing anything; Enemies are left alone.
void ClearWorld();
// Deletes every object of the saved lists; Cities and Enemies are left alone.
void FreeWorld();
AnsiString GetAutosaveFileName();
void DeleteAutosave();
// Where an autosave that could not be loaded is kept ("autosave.bad" beside it, one only), so that a file
// damaged by a disk fault is not lost with the game it held.
AnsiString GetBadAutosaveFileName();
// Moves the file aside as the bad autosave, replacing the one kept before, when it is the autosave; true when
// it was moved. Any other file is left alone.
bool SetAutosaveAside(const AnsiString& path);

// The game file over bytes: the writer of SaveGame, and the loader of LoadGame after the file was read.
void WriteGame(GWriteStream& s);
GLoadResult ReadGame(const uint8_t* data, size_t size, const AnsiString& path);

class GGameObject;
void WriteItems(GWriteStream& s, const GGameObject& object);
bool ReadItems(GReadStream& s, GGameObject& object);

// ---- Stream records ----
// Each record of the game file is described once, its fields in file order: f(value) for a value stored as it
// lies in memory (numbers, texts as counted strings, raw records and arrays of them), f(value, low, high) for a
// number the game picks a table row or an array slot by or counts with (whole or real), and f.List(list, count)
// for a count followed by that many records. The writer, the reader and the tests' checks all walk these descriptions.
// The reader refuses a value outside its range, a number that is not finite, and a count or a length that does not fit;
// it brings a template or model copy into range as the user-data loader does. The writer writes each value as the
// reader takes it back, so whatever the game saves loads again.

// The quest kinds: QuestCarOrder ... QuestTracker.
const uint8_t LastQuestKind = QuestTracker;

// Records the game gives a valid form when a file holds them outside it, rather than refusing the file: a
// user-data file may come from another program, and game files keep copies of its rows.
template <class T> inline constexpr bool IsRepairedOnLoad = false;
template <> inline constexpr bool IsRepairedOnLoad<GPersonTemplate> = true;
template <> inline constexpr bool IsRepairedOnLoad<GCarModel> = true;

template <class F> void StreamFields(F& f, GBagItem& r) {
    f(r.Info)(r.ItemId)(r.Section, 0, ItemSectionCount - 1)(r.Name)(r.Count, 0, MaxMoney);
}

// Any object's items and their sections, then what every object keeps.
template <class F> void ItemFields(F& f, GGameObject& r) { f.List(r.Items, r.ItemCount)(r.ItemSections); }
template <class F> void ObjectFields(F& f, GGameObject& r) {
    ItemFields(f, r);
    f(r.GroupId)(r.ObjectId)(r.Name)(r.Description)(r.PictureStrip);
}

// A contact's record is a person's with his three flags after the hire day.
template <class F> void PersonFields(F& f, GPerson& r, GContact* contact) {
    f(r.Template)(r.Hero)(r.Caught)(r.Arrests, 0, MaxTally)(r.Profession, 0, SkillCount)(r.Health, 0, MaxRating);
    f(r.Wage, -MaxMoney, MaxMoney)(r.Share, -MaxRating, MaxRating)(r.Money, 0, MaxAmount)(r.HireDay, 0, MaxGameDay);
    if (contact != nullptr) f(contact->Hired)(contact->Dead)(contact->Jailed);
    f(r.DisguisedToday)(r.FeatureSlots)(r.Leadership, -MaxRating, MaxRating);
    f(r.LeadershipProgress, -MaxProgress, MaxProgress);
    for (int32_t& skill : r.Skills) f(skill, 0, MaxRating);
    for (float& progress : r.SkillProgress) f(progress, -MaxProgress, MaxProgress);
    for (uint32_t& deeds : r.CrimeCounters) f(deeds, 0, MaxTally);
    ObjectFields(f, r);
}
template <class F> void StreamFields(F& f, GPerson& r) { PersonFields(f, r, nullptr); }
template <class F> void StreamFields(F& f, GContact& r) { PersonFields(f, r, &r); }

template <class F> void StreamFields(F& f, GQuest& r) {
    f(r.Kind, 1, LastQuestKind)(r.GiverId)(r.GiverPlaceType, 0, ServInformer)(r.Text)(r.Reward, -MaxMoney, MaxMoney);
    f(r.PriceMultiplier, -MaxRating, MaxRating)(r.DaysLeft, -MaxGameDay, MaxGameDay)(r.Delivered, -MaxTally, MaxTally);
    f(r.Count, -MaxTally, MaxTally)(r.TargetName)(r.ItemName)(r.MinCondition, -MaxRating, MaxRating);
    f(r.Skill, 0, SkillCount)(r.SkillLevel, -MaxItemStat, MaxItemStat);
}

template <class F> void StreamFields(F& f, GDebt& r) {
    f(r.LenderId)(r.LenderPlaceType, 0, ServInformer)(r.GroupId)(r.Amount, -MaxMoney, MaxAmount);
    f(r.DaysLeft, -MaxGameDay, MaxGameDay)(r.DailyRate, 0, 1)(r.Reason);
}

template <class F> void StreamFields(F& f, GGroup& r) {
    f(r.Id)(r.Kind, 1, GroupKindCount)(r.Name)(r.EnemyGroup)(r.SceneDistance, -MaxSceneDistance, MaxSceneDistance);
    f(r.Derived)(r.City, 0, CityCount)(r.PinX, 0, MapCells - 1)(r.PinY, 0, MapCells - 1)(r.Hidden)(r.Fixed);
    f(r.Level, 0, MaxRating)(r.PriceBase, 0, MaxMoney)(r.GoodwillScale, 0, MaxMoney)(r.Goodwill, 0, MaxRating);
    f(r.ChosenLeaderId)(r.ChosenDriverId);
}

// The two action flags are not kept.
template <class F> void StreamFields(F& f, GCar& r) {
    f(r.Model)(r.StayDays, -MaxGameDay, MaxGameDay)(r.GangOwned)(r.Condition, 0, MaxRating)(r.TunedToday);
    f(r.DisguisedToday)(r.TuningSlots)(r.EvidenceSlots)(r.Security);
    ObjectFields(f, r);
}

// Wealth, security, door open and alarm lie as in a 12-byte block: two padding bytes follow them.
template <class F> void StreamFields(F& f, GMiscPlace& r) {
    f(r.PlaceType, 1, MiscGang)(r.StayDays, -MaxGameDay, MaxGameDay)(r.GangThreat, -MaxRating, MaxRating);
    f(r.Wealth, -MaxRating, MaxRating)(r.Security, -MaxRating, MaxRating)(r.DoorOpen)(r.Alarm).Padding(2);
    ObjectFields(f, r);
}

template <class F> void StreamFields(F& f, GServPlace& r) {
    f(r.PlaceType, 1, ServInformer);
    ObjectFields(f, r);
}

// The whole file after its tag. The city table is given apart, so a loader can keep it until the file was
// read whole.
template <class F> void WorldFields(F& f, GCityInfo (&cities)[CityCount]) {
    f(Difficulty, 1, HighScoreTables)(GameId)(AdvancedMode)(Respect, -MaxRating, MaxRating);
    f(RespectProgress, -MaxProgress, MaxProgress)(Cash, -MaxMoney, MaxAmount)(CurrentCity, 1, CityCount);
    f(GameDay, 0, MaxGameDay)(WorldLevel, 0, MaxWorldLevel)(CheatUsed);
    for (uint32_t& deeds : CrimeCounts) f(deeds, 0, MaxTally);
    f.List(EventLog, EventCount).List(Persons, PersonCount).List(Contacts, ContactCount)(cities);
    f.List(Quests, QuestCount).List(Debts, DebtCount).List(Groups, GroupCount).List(Cars, CarCount);
    f.List(MiscPlaces, MiscPlaceCount).List(ServPlaces, ServPlaceCount);
}

// A record kind with a stream description; any other record is raw.
template <class F, class T>
concept HasStreamFields = requires(F& f, T& r) {
    StreamFields(f, r);
};

template <class F, class T> void VisitRecord(F& f, T& r) {
    if constexpr (HasStreamFields<F, T>)
        StreamFields(f, r);
    else
        f(r);
}
