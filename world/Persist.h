// The game's own files: saved games, the user data and the high scores, and the byte streams they are
// written to and read from: little-endian values with no padding between them, counted strings, and raw
// records laid out field by field at their fixed offsets. A stream remembers its first error; every read
// after it yields zeros, so a loader may read on and check once, and a count or a length from a file is
// never trusted beyond the bytes that are left.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/core/System.h"
#include "world/Records.h"

static_assert(std::endian::native == std::endian::little, "the files are little-endian, as memory is here");

// The longest counted string a file may hold; the game's own texts are far shorter.
const uint32_t MaxStreamString = 65536;

class GWriteStream {
public:
    void Write(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        Data.insert(Data.end(), p, p + size);
    }
    const std::vector<uint8_t>& Bytes() const { return Data; }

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

template <class T> struct GRawFields {
    uint8_t* Block;
    const T* Record;
    template <class M> GRawFields& operator()(const M& field) {
        static_assert(std::is_trivially_copyable_v<M>);
        size_t offset = reinterpret_cast<const uint8_t*>(&field) - reinterpret_cast<const uint8_t*>(Record);
        std::memcpy(Block + offset, &field, sizeof(M));
        return *this;
    }
};

template <class T> struct GRawFieldsIn {
    const uint8_t* Block;
    T* Record;
    template <class M> GRawFieldsIn& operator()(M& field) {
        static_assert(std::is_trivially_copyable_v<M>);
        size_t offset = reinterpret_cast<uint8_t*>(&field) - reinterpret_cast<uint8_t*>(Record);
        std::memcpy(&field, Block + offset, sizeof(M));
        if constexpr (std::is_array_v<M> && std::is_same_v<std::remove_extent_t<M>, char>)
            field[std::extent_v<M> - 1] = 0;
        return *this;
    }
};

// Each raw record kind gives one function that names its fields:
//     template <class F> void RawFields(F& f, R& r) { f(r.A)(r.B); }
// The writer only reads the record it is given.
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

template <class F> void RawFields(F& f, GPersonTemplate& r) { f(r.Name)(r.PersonType)(r.Male)(r.PictureId); }
template <class F> void RawFields(F& f, GCarModel& r) {
    f(r.Name)(r.SetType)(r.BodyStyle)(r.Seats)(r.PrimeCost)(r.Engine)(r.Speed)(r.PictureId);
}
template <class F> void RawFields(F& f, GHighScore& r) {
    f(r.Used)(r.GameId)(r.Name)(r.Profession)(r.Days)(r.Cash)(r.Respect)(r.CheatUsed)(r.AdvancedMode)(r.CrimeCounts);
}
template <class F> void RawFields(F& f, GCell& r) { f(r.X)(r.Y); }
template <class F> void RawFields(F& f, GItemInfo& r) {
    f(r.Name)(r.Description)(r.Price)(r.Category)(r.Skill)(r.Stats)(r.PreferredSection)(r.Placeholder);
}
template <class F> void RawFields(F& f, GTraceSlot& r) {
    f(r.Changed)(r.Weight)(r.Price)(r.Trackable)(r.OnRecord)(r.RecordIsOfChange)(r.DayRecorded)(r.Witnessed);
}
template <class F> void RawFields(F& f, GTuningSlot& r) { f(r.Installed)(r.Points)(r.Price); }
template <class F> void RawFields(F& f, GCarSecurity& r) {
    f(r.PhysicalDefence)(r.ElectronicDefence)(r.DoorOpen)(r.WindowOpen)(r.KeyInIgnition)(r.ToughGlass)(r.PedalLock);
    f(r.SteeringLock)(r.BikeLock)(r.CarAlarm)(r.AlarmLight)(r.ImmobiliserA)(r.ImmobiliserB)(r.WiresSleeved);
    f(r.IgnitionGuardHard)(r.WiringHard)(r.DashboardHard)(r.GpsTracker)(r.RemoteKey)(r.RollingCode)(r.CodeGrabbed);
    f(r.StickerText);
}
template <class F> void RawFields(F& f, GItemSection& r) { f(r.Cells)(r.Capacity)(r.Used)(r.Placeholder); }
template <class F> void RawFields(F& f, GGroupDerived& r) {
    f(r.Where)(r.TwoWheeler)(r.CarId)(r.LeaderId)(r.DriverId)(r.PlayerSide)(r.Cars)(r.Lawmen)(r.Gangsters);
    f(r.Civilians)(r.Racers)(r.Members)(r.Able)(r.Objects)(r.MaxCars)(r.PersonPlaces)(r.Capacity)(r.Cells);
}
template <class F> void RawFields(F& f, GCityInfo& r) {
    f(r.Name)(r.Airport)(r.StateCode)(r.PoliceReadiness)(r.MinPoliceReadiness)(r.RaidDue)(r.CrewGroupId);
    f(r.GarageGroupId)(r.HideoutGroupId);
}
template <class F> void RawFields(F& f, GEventRecord& r) { f(r.Day)(r.Colour)(r.Text); }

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
AnsiString GetScoresFileName();
AnsiString MakePictureFileName(bool small, int32_t number);
// 0 when the name is not of the form MakePictureFileName gives.
int32_t ParsePictureFileName(const AnsiString& name);
uint32_t NewHighScoreId();

// The loaders over a file's bytes; path only names the file in messages.
bool ReadUserData(const uint8_t* data, size_t size, const AnsiString& path);
bool ReadHighScores(const uint8_t* data, size_t size, const AnsiString& path);

// ---- Saved games ----

inline constexpr char GameFileTag[] = "kestrane61";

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

// The game file over bytes: the writer of SaveGame, and the loader of LoadGame after the file was read.
void WriteGame(GWriteStream& s);
GLoadResult ReadGame(const uint8_t* data, size_t size, const AnsiString& path);

class GGameObject;
void WriteItems(GWriteStream& s, const GGameObject& object);
bool ReadItems(GReadStream& s, GGameObject& object);
