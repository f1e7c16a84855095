#include "world/Persist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"

GPersonTemplate PersonTemplates[MaxPersonTemplates] = {};
int32_t PersonTemplateCount = 0;
GCarModel CarModels[MaxCarModels] = {};
int32_t CarModelCount = 0;
GHighScore HighScores[HighScoreTables][HighScoresPerTable] = {};

namespace {

const char Caption[] = "Kestrane Ⅵ";
// No saved game comes near this; a larger file is not one of ours.
const size_t MaxFileSize = 64u << 20;

void FileMessage(const AnsiString& text) { Host().ShowSystemMessage(text, Caption, MB_ICONERROR); }

bool FileExists(const AnsiString& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

enum class ReadResult { Ok, Missing, CannotOpen, CannotRead };

ReadResult ReadWholeFile(const AnsiString& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!FileExists(path)) return ReadResult::Missing;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return ReadResult::CannotOpen;
    uint8_t buffer[65536];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof(buffer), file);
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > MaxFileSize) {
            ok = false;
            break;
        }
        if (n < sizeof(buffer)) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok ? ReadResult::Ok : ReadResult::CannotRead;
}

enum class WriteResult { Ok, CannotCreate, CannotWrite };

// The bytes go to a file beside the target, which replaces it only once every write, the flush and the
// close have succeeded: a failed save never costs the player the file he had.
WriteResult WriteFileSafely(const AnsiString& path, const std::vector<uint8_t>& bytes) {
    size_t slash = path.rfind('/');
    if (slash != AnsiString::npos && slash > 0) {
        AnsiString folder = path.substr(0, slash);
        struct stat st;
        if (stat(folder.c_str(), &st) != 0) mkdir(folder.c_str(), 0777);
    }
    AnsiString temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) return WriteResult::CannotCreate;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        return WriteResult::CannotWrite;
    }
    return WriteResult::Ok;
}

// Tags compare without regard to ASCII letter case; the tag is plain ASCII.
bool ReadTag(GReadStream& s, const char* tag) {
    AnsiString text;
    if (!ReadString(s, text)) return false;
    AnsiString expected = tag;
    if (text.size() != expected.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(text[i]);
        unsigned char b = static_cast<unsigned char>(expected[i]);
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

} // namespace

// ---- Streams ----

bool GReadStream::Read(void* dest, size_t size) {
    if (Failed || size > Size - Pos) {
        Failed = true;
        std::memset(dest, 0, size);
        return false;
    }
    std::memcpy(dest, Data + Pos, size);
    Pos += size;
    return true;
}

bool GReadStream::ReadCount(uint32_t& count, uint32_t capacity, size_t minRecordSize) {
    if (!ReadInt(*this, count)) return false;
    if (count > capacity || (minRecordSize > 0 && count > Left() / minRecordSize)) {
        Failed = true;
        count = 0;
        return false;
    }
    return true;
}

bool ReadByte(GReadStream& s, uint8_t& value) { return s.Read(&value, 1); }

bool ReadByte(GReadStream& s, bool& value) {
    uint8_t b = 0;
    bool ok = ReadByte(s, b);
    value = b != 0;
    return ok;
}

bool ReadInt(GReadStream& s, int32_t& value) { return s.Read(&value, 4); }
bool ReadInt(GReadStream& s, uint32_t& value) { return s.Read(&value, 4); }
// The game never stores a value that is not a number; a file that holds one is not ours.
bool ReadFloat(GReadStream& s, float& value) {
    if (!s.Read(&value, 4)) return false;
    if (std::isfinite(value)) return true;
    value = 0;
    s.Fail();
    return false;
}

bool ReadDouble(GReadStream& s, double& value) {
    if (!s.Read(&value, 8)) return false;
    if (std::isfinite(value)) return true;
    value = 0;
    s.Fail();
    return false;
}

bool ReadString(GReadStream& s, AnsiString& text) {
    text.clear();
    uint32_t n = 0;
    if (!s.ReadCount(n, MaxStreamString, 1)) return false;
    text.resize(n);
    if (!s.Read(text.data(), n)) {
        text.clear();
        return false;
    }
    size_t zero = text.find('\0');
    if (zero != AnsiString::npos) text.resize(zero);
    return true;
}

// ---- User data and high scores ----

AnsiString GetUserDataFileName() { return AppFolder + "UserData" + "/" + "userdata.dat"; }
AnsiString GetScoresFileName() { return AppFolder + "Save" + "/" + "scores.dat"; }

bool SaveUserData(const AnsiString& path) {
    GWriteStream s;
    WriteString(s, UserDataTag);
    for (const GPersonTemplate& t : PersonTemplates) WriteRaw(s, t);
    WriteInt(s, PersonTemplateCount);
    for (const GCarModel& m : CarModels) WriteRaw(s, m);
    WriteInt(s, CarModelCount);
    switch (WriteFileSafely(path, s.Bytes())) {
    case WriteResult::Ok: return true;
    case WriteResult::CannotCreate: FileMessage("Cannot create " + path + "."); return false;
    case WriteResult::CannotWrite: break;
    }
    FileMessage("Cannot write user data to " + path + ".");
    return false;
}

bool ReadUserData(const uint8_t* data, size_t size, const AnsiString& path) {
    GReadStream s(data, size);
    if (!ReadTag(s, UserDataTag)) {
        FileMessage(path + " is not a valid user data file, or saved with an older version of Kestrane.");
        return false;
    }
    // Read into copies, so a bad file leaves no half-read rows behind.
    std::vector<GPersonTemplate> templates(MaxPersonTemplates);
    std::vector<GCarModel> models(MaxCarModels);
    uint32_t templateCount = 0;
    uint32_t modelCount = 0;
    for (GPersonTemplate& t : templates) ReadRaw(s, t);
    s.ReadCount(templateCount, MaxPersonTemplates, 0);
    for (GCarModel& m : models) ReadRaw(s, m);
    s.ReadCount(modelCount, MaxCarModels, 0);
    if (!s.Ok()) {
        FileMessage("Cannot read from " + path + ".");
        PersonTemplateCount = 0;
        CarModelCount = 0;
        return false;
    }
    std::copy(templates.begin(), templates.end(), PersonTemplates);
    std::copy(models.begin(), models.end(), CarModels);
    PersonTemplateCount = static_cast<int32_t>(templateCount);
    CarModelCount = static_cast<int32_t>(modelCount);
    return true;
}

bool LoadUserData(const AnsiString& path) {
    std::vector<uint8_t> bytes;
    switch (ReadWholeFile(path, bytes)) {
    case ReadResult::Ok: return ReadUserData(bytes.data(), bytes.size(), path);
    case ReadResult::Missing: FileMessage(path + " does not exist."); return false;
    case ReadResult::CannotOpen: FileMessage("Cannot open " + path + " for reading."); return false;
    case ReadResult::CannotRead: break;
    }
    FileMessage("Cannot read from " + path + ".");
    PersonTemplateCount = 0;
    CarModelCount = 0;
    return false;
}

bool SaveHighScores(const AnsiString& path) {
    GWriteStream s;
    WriteString(s, HighScoresTag);
    for (const auto& table : HighScores)
        for (const GHighScore& h : table) WriteRaw(s, h);
    switch (WriteFileSafely(path, s.Bytes())) {
    case WriteResult::Ok: return true;
    case WriteResult::CannotCreate: FileMessage("Cannot create " + path + "."); return false;
    case WriteResult::CannotWrite: break;
    }
    FileMessage("Cannot write user data to " + path + ".");
    return false;
}

bool ReadHighScores(const uint8_t* data, size_t size, const AnsiString& path) {
    std::memset(HighScores, 0, sizeof(HighScores));
    GReadStream s(data, size);
    if (!ReadTag(s, HighScoresTag)) {
        FileMessage("The high scores table is reset because it was saved with an older version of the game.");
        return false;
    }
    GHighScore read[HighScoreTables][HighScoresPerTable] = {};
    for (auto& table : read)
        for (GHighScore& h : table) ReadRaw(s, h);
    if (!s.Ok()) {
        FileMessage("Cannot read from " + path + ".");
        return false;
    }
    std::memcpy(HighScores, read, sizeof(HighScores));
    return true;
}

bool LoadHighScores(const AnsiString& path) {
    std::memset(HighScores, 0, sizeof(HighScores));
    std::vector<uint8_t> bytes;
    switch (ReadWholeFile(path, bytes)) {
    case ReadResult::Ok: return ReadHighScores(bytes.data(), bytes.size(), path);
    case ReadResult::Missing: return true;
    case ReadResult::CannotOpen: FileMessage("Cannot open " + path + " for reading."); return false;
    case ReadResult::CannotRead: break;
    }
    FileMessage("Cannot read from " + path + ".");
    return false;
}

AnsiString MakePictureFileName(bool small, int32_t number) {
    char name[32];
    std::snprintf(name, sizeof(name), small ? "%04ds.bmp" : "%04d.bmp", number);
    return name;
}

int32_t ParsePictureFileName(const AnsiString& name) {
    if (name.size() < 8) return 0;
    if (name[4] != '.' && !(name[4] == 's' && name[5] == '.')) return 0;
    int32_t number = 0;
    for (size_t i = 0; i < 4 && name[i] >= '0' && name[i] <= '9'; ++i) number = number * 10 + (name[i] - '0');
    return number;
}

uint32_t NewHighScoreId() {
    for (uint32_t id = 1; id <= 999; ++id) {
        bool taken = false;
        for (const auto& table : HighScores)
            for (const GHighScore& h : table) taken = taken || (h.Used != 0 && h.GameId == id);
        if (!taken) return id;
    }
    return 1;
}

// ---- Saved games ----

namespace {

// A value read from a file that indexes a table must lie in its range, or the file is refused.
template <class T> void Check(GReadStream& s, T value, int64_t low, int64_t high) {
    if (static_cast<int64_t>(value) < low || static_cast<int64_t>(value) > high) s.Fail();
}

void WriteU32(GWriteStream& s, int32_t value) { WriteInt(s, static_cast<uint32_t>(value)); }

void ReadU32(GReadStream& s, int32_t& value) {
    uint32_t v = 0;
    ReadInt(s, v);
    value = static_cast<int32_t>(v);
}

template <class T, size_t N> void WriteRawArray(GWriteStream& s, const T (&records)[N]) {
    for (const T& r : records) WriteRaw(s, r);
}

template <class T, size_t N> void ReadRawArray(GReadStream& s, T (&records)[N]) {
    for (T& r : records) ReadRaw(s, r);
}

template <size_t N> void WriteInts(GWriteStream& s, const int32_t (&values)[N]) {
    for (int32_t v : values) WriteInt(s, v);
}
template <size_t N> void WriteInts(GWriteStream& s, const uint32_t (&values)[N]) {
    for (uint32_t v : values) WriteInt(s, v);
}
template <size_t N> void WriteFloats(GWriteStream& s, const float (&values)[N]) {
    for (float v : values) WriteFloat(s, v);
}
template <size_t N> void ReadInts(GReadStream& s, int32_t (&values)[N]) {
    for (int32_t& v : values) ReadInt(s, v);
}
template <size_t N> void ReadInts(GReadStream& s, uint32_t (&values)[N]) {
    for (uint32_t& v : values) ReadInt(s, v);
}
template <size_t N> void ReadFloats(GReadStream& s, float (&values)[N]) {
    for (float& v : values) ReadFloat(s, v);
}

void WriteObjectTail(GWriteStream& s, const GGameObject& o) {
    WriteItems(s, o);
    WriteInt(s, o.GroupId);
    WriteInt(s, o.ObjectId);
    WriteString(s, o.Name);
    WriteString(s, o.Description);
    WriteString(s, o.PictureStrip);
}

void ReadObjectTail(GReadStream& s, GGameObject& o) {
    ReadItems(s, o);
    ReadInt(s, o.GroupId);
    ReadInt(s, o.ObjectId);
    ReadString(s, o.Name);
    ReadString(s, o.Description);
    ReadString(s, o.PictureStrip);
}

void CheckTemplate(GReadStream& s, const GPersonTemplate& t) { Check(s, t.PersonType, 0, 9); }

void CheckModel(GReadStream& s, const GCarModel& m) {
    Check(s, m.SetType, 0, 3);
    Check(s, m.BodyStyle, 0, 19);
    Check(s, m.Seats, 1, 5);
}

void WritePerson(GWriteStream& s, const GPerson& p, const GContact* contact) {
    WriteRaw(s, p.Template);
    WriteByte(s, p.Hero);
    WriteByte(s, p.Caught);
    WriteInt(s, p.Arrests);
    WriteByte(s, p.Profession);
    WriteInt(s, p.Health);
    WriteInt(s, p.Wage);
    WriteInt(s, p.Share);
    WriteInt(s, p.Money);
    WriteInt(s, p.HireDay);
    if (contact != nullptr) {
        WriteByte(s, contact->Hired);
        WriteByte(s, contact->Dead);
        WriteByte(s, contact->Jailed);
    }
    WriteByte(s, p.DisguisedToday);
    WriteRawArray(s, p.FeatureSlots);
    WriteInt(s, p.Leadership);
    WriteFloat(s, p.LeadershipProgress);
    WriteInts(s, p.Skills);
    WriteFloats(s, p.SkillProgress);
    WriteInts(s, p.CrimeCounters);
    WriteObjectTail(s, p);
}

void ReadPerson(GReadStream& s, GPerson& p, GContact* contact) {
    ReadRaw(s, p.Template);
    CheckTemplate(s, p.Template);
    ReadByte(s, p.Hero);
    ReadByte(s, p.Caught);
    ReadInt(s, p.Arrests);
    ReadByte(s, p.Profession);
    Check(s, p.Profession, 0, SkillCount);
    ReadInt(s, p.Health);
    ReadInt(s, p.Wage);
    ReadInt(s, p.Share);
    ReadInt(s, p.Money);
    ReadInt(s, p.HireDay);
    if (contact != nullptr) {
        ReadByte(s, contact->Hired);
        ReadByte(s, contact->Dead);
        ReadByte(s, contact->Jailed);
    }
    ReadByte(s, p.DisguisedToday);
    ReadRawArray(s, p.FeatureSlots);
    ReadInt(s, p.Leadership);
    ReadFloat(s, p.LeadershipProgress);
    ReadInts(s, p.Skills);
    ReadFloats(s, p.SkillProgress);
    ReadInts(s, p.CrimeCounters);
    ReadObjectTail(s, p);
}

void WriteQuest(GWriteStream& s, const GQuest& q) {
    WriteByte(s, q.Kind);
    WriteInt(s, q.GiverId);
    WriteByte(s, q.GiverPlaceType);
    WriteString(s, q.Text);
    WriteU32(s, q.Reward);
    WriteU32(s, q.PriceMultiplier);
    WriteU32(s, q.DaysLeft);
    WriteU32(s, q.Delivered);
    WriteU32(s, q.Count);
    WriteString(s, q.TargetName);
    WriteString(s, q.ItemName);
    WriteU32(s, q.MinCondition);
    WriteByte(s, q.Skill);
    WriteU32(s, q.SkillLevel);
}

void ReadQuest(GReadStream& s, GQuest& q) {
    ReadByte(s, q.Kind);
    Check(s, q.Kind, 1, 6);
    ReadInt(s, q.GiverId);
    ReadByte(s, q.GiverPlaceType);
    Check(s, q.GiverPlaceType, 0, 12);
    ReadString(s, q.Text);
    ReadU32(s, q.Reward);
    ReadU32(s, q.PriceMultiplier);
    ReadU32(s, q.DaysLeft);
    ReadU32(s, q.Delivered);
    ReadU32(s, q.Count);
    ReadString(s, q.TargetName);
    ReadString(s, q.ItemName);
    ReadU32(s, q.MinCondition);
    ReadByte(s, q.Skill);
    Check(s, q.Skill, 0, SkillCount);
    ReadU32(s, q.SkillLevel);
}

void WriteDebt(GWriteStream& s, const GDebt& d) {
    WriteInt(s, d.LenderId);
    WriteByte(s, d.LenderPlaceType);
    WriteInt(s, d.GroupId);
    WriteU32(s, d.Amount);
    WriteU32(s, d.DaysLeft);
    WriteDouble(s, d.DailyRate);
    WriteString(s, d.Reason);
}

void ReadDebt(GReadStream& s, GDebt& d) {
    ReadInt(s, d.LenderId);
    ReadByte(s, d.LenderPlaceType);
    Check(s, d.LenderPlaceType, 0, 12);
    ReadInt(s, d.GroupId);
    ReadU32(s, d.Amount);
    ReadU32(s, d.DaysLeft);
    ReadDouble(s, d.DailyRate);
    ReadString(s, d.Reason);
}

void WriteGroup(GWriteStream& s, const GGroup& g) {
    WriteInt(s, g.Id);
    WriteByte(s, g.Kind);
    WriteString(s, g.Name);
    WriteByte(s, g.EnemyGroup);
    WriteU32(s, g.SceneDistance);
    WriteRaw(s, g.Derived);
    WriteInt(s, g.City);
    WriteU32(s, g.PinX);
    WriteU32(s, g.PinY);
    WriteByte(s, g.Hidden);
    WriteByte(s, g.Fixed);
    WriteU32(s, g.Level);
    WriteU32(s, g.PriceBase);
    WriteU32(s, g.GoodwillScale);
    WriteDouble(s, g.Goodwill);
    WriteInt(s, g.ChosenLeaderId);
    WriteInt(s, g.ChosenDriverId);
}

void ReadGroup(GReadStream& s, GGroup& g) {
    ReadInt(s, g.Id);
    ReadByte(s, g.Kind);
    Check(s, g.Kind, 1, 22);
    ReadString(s, g.Name);
    ReadByte(s, g.EnemyGroup);
    ReadU32(s, g.SceneDistance);
    ReadRaw(s, g.Derived);
    Check(s, g.Derived.Where, 0, 4);
    ReadInt(s, g.City);
    Check(s, g.City, 0, CityCount);
    ReadU32(s, g.PinX);
    Check(s, g.PinX, 0, 19);
    ReadU32(s, g.PinY);
    Check(s, g.PinY, 0, 19);
    ReadByte(s, g.Hidden);
    ReadByte(s, g.Fixed);
    ReadU32(s, g.Level);
    ReadU32(s, g.PriceBase);
    ReadU32(s, g.GoodwillScale);
    ReadDouble(s, g.Goodwill);
    ReadInt(s, g.ChosenLeaderId);
    ReadInt(s, g.ChosenDriverId);
}

void WriteCar(GWriteStream& s, const GCar& c) {
    WriteRaw(s, c.Model);
    WriteU32(s, c.StayDays);
    WriteByte(s, c.GangOwned);
    WriteInt(s, c.Condition);
    WriteByte(s, c.TunedToday);
    WriteByte(s, c.DisguisedToday);
    WriteRawArray(s, c.TuningSlots);
    WriteRawArray(s, c.EvidenceSlots);
    WriteRaw(s, c.Security);
    WriteObjectTail(s, c);
}

void ReadCar(GReadStream& s, GCar& c) {
    ReadRaw(s, c.Model);
    CheckModel(s, c.Model);
    ReadU32(s, c.StayDays);
    ReadByte(s, c.GangOwned);
    ReadInt(s, c.Condition);
    ReadByte(s, c.TunedToday);
    ReadByte(s, c.DisguisedToday);
    ReadRawArray(s, c.TuningSlots);
    ReadRawArray(s, c.EvidenceSlots);
    ReadRaw(s, c.Security);
    ReadObjectTail(s, c);
}

void WriteMiscPlace(GWriteStream& s, const GMiscPlace& m) {
    WriteByte(s, m.PlaceType);
    WriteU32(s, m.StayDays);
    WriteU32(s, m.GangThreat);
    WriteInt(s, m.Wealth);
    WriteInt(s, m.Security);
    WriteByte(s, m.DoorOpen);
    WriteByte(s, m.Alarm);
    WriteByte(s, static_cast<uint8_t>(0));
    WriteByte(s, static_cast<uint8_t>(0));
    WriteObjectTail(s, m);
}

void ReadMiscPlace(GReadStream& s, GMiscPlace& m) {
    ReadByte(s, m.PlaceType);
    Check(s, m.PlaceType, 1, 6);
    ReadU32(s, m.StayDays);
    ReadU32(s, m.GangThreat);
    ReadInt(s, m.Wealth);
    ReadInt(s, m.Security);
    ReadByte(s, m.DoorOpen);
    ReadByte(s, m.Alarm);
    uint8_t padding[2];
    s.Read(padding, 2);
    ReadObjectTail(s, m);
}

void WriteServPlace(GWriteStream& s, const GServPlace& p) {
    WriteByte(s, p.PlaceType);
    WriteObjectTail(s, p);
}

void ReadServPlace(GReadStream& s, GServPlace& p) {
    ReadByte(s, p.PlaceType);
    Check(s, p.PlaceType, 1, 12);
    ReadObjectTail(s, p);
}

// The fewest bytes a record of its kind takes in the file: a default object written out.
template <class T, class W> size_t SmallestRecord(W write) {
    T object;
    GWriteStream s;
    write(s, object);
    return s.Bytes().size();
}

// Reads a counted list of objects; each enters its list only when it was read whole, so nothing is lost
// or freed twice when the file breaks off.
template <class T, size_t N, class R>
void ReadList(GReadStream& s, T* (&list)[N], int32_t& count, size_t smallest, R read) {
    uint32_t n = 0;
    if (!s.ReadCount(n, N, smallest)) return;
    for (uint32_t i = 0; i < n && s.Ok(); ++i) {
        auto object = std::make_unique<T>();
        read(s, *object);
        if (!s.Ok()) return;
        list[count++] = object.release();
    }
}

template <class T, size_t N, class W> void WriteList(GWriteStream& s, T* const (&list)[N], int32_t count, W write) {
    uint32_t n = static_cast<uint32_t>(std::clamp<int32_t>(count, 0, N));
    WriteInt(s, n);
    for (uint32_t i = 0; i < n; ++i) write(s, *list[i]);
}

template <class T, size_t N> void DeleteAll(T* (&list)[N], int32_t& count) {
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(N); ++i) {
        delete list[i];
        list[i] = nullptr;
    }
    count = 0;
}

bool GroupInCity(uint32_t id, uint32_t city) {
    for (int32_t i = 0; i < GroupCount; ++i)
        if (Groups[i]->Id == id) return Groups[i]->City == city;
    return false;
}

bool ReadWorld(GReadStream& s) {
    uint32_t value = 0;
    ReadInt(s, value);
    Difficulty = static_cast<int32_t>(value);
    Check(s, value, 1, 4);
    ReadInt(s, GameId);
    ReadByte(s, AdvancedMode);
    ReadInt(s, Respect);
    ReadFloat(s, RespectProgress);
    ReadInt(s, Cash);
    ReadInt(s, value);
    CurrentCity = static_cast<int32_t>(value);
    Check(s, value, 1, CityCount);
    ReadU32(s, GameDay);
    ReadFloat(s, WorldLevel);
    ReadByte(s, CheatUsed);
    ReadInts(s, CrimeCounts);
    if (!s.Ok()) return false;

    uint32_t events = 0;
    if (!s.ReadCount(events, MaxEvents, sizeof(GEventRecord))) return false;
    for (uint32_t i = 0; i < events; ++i) ReadRaw(s, EventLog[i]);
    if (!s.Ok()) return false;
    EventCount = static_cast<int32_t>(events);

    // The smallest record of each kind, worked out once: the lists' counts are checked against them.
    static const size_t smallestPerson =
        SmallestRecord<GPerson>([](GWriteStream& w, const GPerson& p) { WritePerson(w, p, nullptr); });
    static const size_t smallestContact =
        SmallestRecord<GContact>([](GWriteStream& w, const GContact& c) { WritePerson(w, c, &c); });
    static const size_t smallestQuest = SmallestRecord<GQuest>(WriteQuest);
    static const size_t smallestDebt = SmallestRecord<GDebt>(WriteDebt);
    static const size_t smallestGroup = SmallestRecord<GGroup>(WriteGroup);
    static const size_t smallestCar = SmallestRecord<GCar>(WriteCar);
    static const size_t smallestMiscPlace = SmallestRecord<GMiscPlace>(WriteMiscPlace);
    static const size_t smallestServPlace = SmallestRecord<GServPlace>(WriteServPlace);

    ReadList(s, Persons, PersonCount, smallestPerson, [](GReadStream& r, GPerson& p) { ReadPerson(r, p, nullptr); });
    ReadList(s, Contacts, ContactCount, smallestContact, [](GReadStream& r, GContact& c) { ReadPerson(r, c, &c); });
    GCityInfo cities[CityCount] = {};
    ReadRawArray(s, cities);
    ReadList(s, Quests, QuestCount, smallestQuest, ReadQuest);
    ReadList(s, Debts, DebtCount, smallestDebt, ReadDebt);
    ReadList(s, Groups, GroupCount, smallestGroup, ReadGroup);
    ReadList(s, Cars, CarCount, smallestCar, ReadCar);
    ReadList(s, MiscPlaces, MiscPlaceCount, smallestMiscPlace, ReadMiscPlace);
    ReadList(s, ServPlaces, ServPlaceCount, smallestServPlace, ReadServPlace);
    if (!s.Ok()) return false;

    // Every city's crew, garage and hideout must be groups of that city.
    for (uint32_t c = 0; c < CityCount; ++c) {
        const GCityInfo& city = cities[c];
        if (!GroupInCity(city.CrewGroupId, c + 1) || !GroupInCity(city.GarageGroupId, c + 1) ||
            !GroupInCity(city.HideoutGroupId, c + 1))
            return false;
    }
    std::memcpy(Cities, cities, sizeof(Cities));
    return true;
}

} // namespace

void WriteItems(GWriteStream& s, const GGameObject& object) {
    uint32_t n = static_cast<uint32_t>(std::clamp<int32_t>(object.ItemCount, 0, MaxItems));
    WriteInt(s, n);
    for (uint32_t i = 0; i < n; ++i) {
        const GBagItem& item = *object.Items[i];
        WriteRaw(s, item.Info);
        WriteInt(s, item.ItemId);
        WriteByte(s, item.Section);
        WriteString(s, item.Name);
        WriteU32(s, item.Count);
    }
    WriteRawArray(s, object.ItemSections);
}

bool ReadItems(GReadStream& s, GGameObject& object) {
    static const size_t smallestItem = [] {
        GWriteStream w;
        GBagItem item;
        WriteRaw(w, item.Info);
        WriteInt(w, item.ItemId);
        WriteByte(w, item.Section);
        WriteString(w, item.Name);
        WriteU32(w, item.Count);
        return w.Bytes().size();
    }();
    uint32_t n = 0;
    if (!s.ReadCount(n, MaxItems, smallestItem)) return false;
    for (uint32_t i = 0; i < n; ++i) {
        auto item = std::make_unique<GBagItem>();
        ReadRaw(s, item->Info);
        ReadInt(s, item->ItemId);
        ReadByte(s, item->Section);
        Check(s, item->Section, 0, ItemSectionCount - 1);
        ReadString(s, item->Name);
        ReadU32(s, item->Count);
        if (!s.Ok()) return false;
        object.Items[object.ItemCount++] = item.release();
    }
    ReadRawArray(s, object.ItemSections);
    for (const GItemSection& section : object.ItemSections) {
        Check(s, section.Capacity, 0, MaxSectionCells);
        Check(s, section.Used, 0, MaxSectionCells);
    }
    return s.Ok();
}

void WriteGame(GWriteStream& s) {
    WriteString(s, GameFileTag);
    WriteU32(s, Difficulty);
    WriteInt(s, GameId);
    WriteByte(s, AdvancedMode);
    WriteInt(s, Respect);
    WriteFloat(s, RespectProgress);
    WriteInt(s, Cash);
    WriteU32(s, CurrentCity);
    WriteU32(s, GameDay);
    WriteFloat(s, WorldLevel);
    WriteByte(s, CheatUsed);
    WriteInts(s, CrimeCounts);
    uint32_t events = static_cast<uint32_t>(std::clamp<int32_t>(EventCount, 0, MaxEvents));
    WriteInt(s, events);
    for (uint32_t i = 0; i < events; ++i) WriteRaw(s, EventLog[i]);
    WriteList(s, Persons, PersonCount, [](GWriteStream& w, const GPerson& p) { WritePerson(w, p, nullptr); });
    WriteList(s, Contacts, ContactCount, [](GWriteStream& w, const GContact& c) { WritePerson(w, c, &c); });
    WriteRawArray(s, Cities);
    WriteList(s, Quests, QuestCount, WriteQuest);
    WriteList(s, Debts, DebtCount, WriteDebt);
    WriteList(s, Groups, GroupCount, WriteGroup);
    WriteList(s, Cars, CarCount, WriteCar);
    WriteList(s, MiscPlaces, MiscPlaceCount, WriteMiscPlace);
    WriteList(s, ServPlaces, ServPlaceCount, WriteServPlace);
}

bool SaveGame(const AnsiString& path) {
    GWriteStream s;
    WriteGame(s);
    switch (WriteFileSafely(path, s.Bytes())) {
    case WriteResult::Ok: return true;
    case WriteResult::CannotCreate: FileMessage("Cannot create " + path + "."); return false;
    case WriteResult::CannotWrite: break;
    }
    FileMessage("Cannot write game data to " + path + ".");
    return false;
}

GLoadResult ReadGame(const uint8_t* data, size_t size, const AnsiString& path) {
    GReadStream s(data, size);
    if (!ReadTag(s, GameFileTag)) {
        FileMessage(path + " is not a valid game file, or saved with an older version of Kestrane.");
        return GLoadResult::RefusedWorldIntact;
    }
    FreeWorld();
    if (!ReadWorld(s)) {
        // Leave no half-read world behind: whatever was made is freed again.
        FreeWorld();
        FileMessage("Cannot read from " + path + ".");
        return GLoadResult::RefusedWorldFreed;
    }
    return GLoadResult::Loaded;
}

GLoadResult LoadGame(const AnsiString& path) {
    std::vector<uint8_t> bytes;
    switch (ReadWholeFile(path, bytes)) {
    case ReadResult::Ok: return ReadGame(bytes.data(), bytes.size(), path);
    case ReadResult::Missing: FileMessage(path + " does not exist."); return GLoadResult::RefusedWorldIntact;
    case ReadResult::CannotOpen:
        FileMessage("Cannot open " + path + " for reading.");
        return GLoadResult::RefusedWorldIntact;
    case ReadResult::CannotRead: break;
    }
    FileMessage("Cannot read from " + path + ".");
    return GLoadResult::RefusedWorldIntact;
}

void ClearWorld() {
    EventCount = 0;
    PersonCount = 0;
    ContactCount = 0;
    QuestCount = 0;
    DebtCount = 0;
    GroupCount = 0;
    CarCount = 0;
    MiscPlaceCount = 0;
    ServPlaceCount = 0;
    std::memset(Cities, 0, sizeof(Cities));
}

void FreeWorld() {
    EventCount = 0;
    DeleteAll(Persons, PersonCount);
    DeleteAll(Contacts, ContactCount);
    DeleteAll(Quests, QuestCount);
    DeleteAll(Debts, DebtCount);
    DeleteAll(Groups, GroupCount);
    DeleteAll(Cars, CarCount);
    DeleteAll(MiscPlaces, MiscPlaceCount);
    DeleteAll(ServPlaces, ServPlaceCount);
}

AnsiString GetAutosaveFileName() { return AppFolder + "Save" + "/" + "autosave.sav"; }

void DeleteAutosave() { std::remove(GetAutosaveFileName().c_str()); }
