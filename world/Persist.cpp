/*
 * Reads and writes three kinds of binary file: the user data tables, the high scores and saved
 * games. A save builds the whole file in memory and then hands it to WriteFileDurably; a load
 * reads the whole file into memory, checks its leading tag and parses the bytes. A failed read
 * marks the stream for good, so a parser can read many fields and check once at the end. Saved
 * games pass through WorldFields, which is driven by either GStreamWriter or GStreamReader, so
 * both directions meet the fields in the same order. The writer brings values into range, while
 * the reader mostly refuses bad ones. Loading a game frees the current world before the global
 * lists are filled again.
 */
#include "world/Persist.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

#include "platform/core/DiskWriter.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"

// Row i is named by object id i + 1, so id 1 is entry 0. Only the first PersonTemplateCount rows
// are in use.
GPersonTemplate PersonTemplates[MaxPersonTemplates] = {};
int32_t PersonTemplateCount = 0;
GCarModel CarModels[MaxCarModels] = {};
int32_t CarModelCount = 0;
// A row counts only when its Used field is not 0, so zeroing the array empties every table.
GHighScore HighScores[HighScoreTables][HighScoresPerTable] = {};

namespace {

// No saved game comes near this; a larger file is not one of ours.
const size_t MaxFileSize = 64u << 20;

void FileMessage(const AnsiString& text) { Host().ShowSystemMessage(text, GameCaption, MB_ICONERROR); }

// A directory or other special file gives false, so a load reports it as not existing. A link to a
// regular file passes, because stat follows links.
bool FileExists(const AnsiString& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Missing stands apart from the failures because LoadHighScores takes it as a normal first start,
// while the other loaders report it.
enum class ReadResult { Ok, Missing, CannotOpen, CannotRead };

// Collects the file in pieces of 65536 bytes; one of 100000 bytes takes reads of 65536 and 34464.
// After CannotRead the vector may hold part of the file, so its bytes are to be used only with Ok.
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
        // Checked after each piece, so memory use passes the limit by one buffer at most, even if
        // the file grows while it is read.
        if (bytes.size() > MaxFileSize) {
            ok = false;
            break;
        }
        // A short read means either the end or an error, and only ferror tells them apart. A file
        // of exactly 65536 bytes ends with a second read of 0 bytes.
        if (n < sizeof(buffer)) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok ? ReadResult::Ok : ReadResult::CannotRead;
}

enum class WriteResult { Ok, CannotCreate, CannotWrite };

// A whole new file or the old one, whatever happens on the way (WriteFileDurably).
WriteResult WriteFileSafely(const AnsiString& path, const std::vector<uint8_t>& bytes) {
    // The error number is required by the call but dropped here; callers learn only whether
    // creating or writing failed.
    int error = 0;
    switch (WriteFileDurably(path, bytes, error)) {
    case TDurableWrite::Written: return WriteResult::Ok;
    case TDurableWrite::NotCreated: return WriteResult::CannotCreate;
    case TDurableWrite::NotWritten: break;
    }
    return WriteResult::CannotWrite;
}

// Tags compare without regard to ASCII letter case; the tag is plain ASCII.
bool ReadTag(GReadStream& s, const char* tag) {
    AnsiString text;
    if (!ReadString(s, text)) return false;
    AnsiString expected = tag;
    // Lengths must agree first, so a text that merely begins with the tag is refused and the loop
    // can index both strings.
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
    // Comparing with the bytes left, rather than adding size to Pos, cannot overflow. Once Failed
    // is set each later read fails too, and the zeroed destination means callers never see
    // uninitialised bytes.
    if (Failed || size > Size - Pos) {
        Failed = true;
        std::memset(dest, 0, size);
        return false;
    }
    std::memcpy(dest, Data + Pos, size);
    Pos += size;
    return true;
}

// Reads a record count and refuses one above the capacity or too large for the bytes left. With
// 4000 bytes left and records of at least 50, a count of 100 fails because only 80 fit. A
// minRecordSize of 0 turns the second test off. The count is 0 after any failure, so a loop over
// it does nothing.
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

// Any byte other than 0 reads as true; a failed read gives false, because the byte is zeroed.
bool ReadByte(GReadStream& s, bool& value) {
    uint8_t b = 0;
    bool ok = ReadByte(s, b);
    value = b != 0;
    return ok;
}

// The four bytes are copied as they lie, so the file holds numbers in the machine's own byte
// order.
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

// Both ways of failing leave 0 in value: Read zeroes it when bytes run out, and a NaN or infinity
// is replaced here before the stream is failed.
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
    // The length is checked against both the limit and the bytes left before the text is resized,
    // so a damaged length cannot cause a huge allocation.
    if (!s.ReadCount(n, MaxStreamString, 1)) return false;
    text.resize(n);
    if (!s.Read(text.data(), n)) {
        text.clear();
        return false;
    }
    // Cuts the text at its first zero byte, so its size agrees with what c_str() shows. The stream
    // has still moved past all n bytes, keeping the next field aligned.
    size_t zero = text.find('\0');
    if (zero != AnsiString::npos) text.resize(zero);
    return true;
}

// ---- User data and high scores ----

AnsiString GetUserDataFileName() { return PlayerFolder + "UserData" + "/" + "userdata.dat"; }
AnsiString GetSaveFolder() { return PlayerFolder + "Save"; }

AnsiString GetScoresFileName() { return GetSaveFolder() + "/" + "scores.dat"; }

namespace {

// A whole table: the rows in use in their valid form, the rest as they lie.
template <class T, size_t N> void WriteTable(GWriteStream& s, const T (&table)[N], int32_t count) {
    // The count is clamped both for choosing rows to repair and for the number stored, so
    // ReadCount will accept it on loading.
    const size_t used = static_cast<size_t>(std::clamp<int32_t>(count, 0, N));
    for (size_t i = 0; i < N; ++i) {
        // The repair works on a copy; saving does not alter the table in memory.
        T row = table[i];
        if (i < used) RepairRecord(row);
        WriteRaw(s, row);
    }
    WriteInt(s, static_cast<uint32_t>(used));
}

} // namespace

// The layout is the tag, all person rows, their count, all car rows, their count. ReadUserData
// depends on exactly this order and on the full table sizes.
void WriteUserData(GWriteStream& s) {
    WriteString(s, UserDataTag);
    WriteTable(s, PersonTemplates, PersonTemplateCount);
    WriteTable(s, CarModels, CarModelCount);
}

bool SaveUserData(const AnsiString& path) {
    GWriteStream s;
    WriteUserData(s);
    switch (WriteFileSafely(path, s.Bytes())) {
    case WriteResult::Ok: return true;
    case WriteResult::CannotCreate: FileMessage("Cannot create " + path + "."); return false;
    case WriteResult::CannotWrite: break;
    }
    FileMessage("Cannot write user data to " + path + ".");
    return false;
}

// A wrong tag leaves the tables in memory as they were, a file that breaks off sets both counts to
// 0, and a good file replaces both tables. The path serves only for the messages.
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
    // The rows come before their count, so there is nothing left to measure it against: 0 switches
    // that test off and only the capacity applies.
    s.ReadCount(templateCount, MaxPersonTemplates, 0);
    for (GCarModel& m : models) ReadRaw(s, m);
    s.ReadCount(modelCount, MaxCarModels, 0);
    // One check covers all the reads above, since a failure sticks to the stream.
    if (!s.Ok()) {
        FileMessage("Cannot read from " + path + ".");
        PersonTemplateCount = 0;
        CarModelCount = 0;
        return false;
    }
    // A row in use with a value out of its range, which another program may have written, is brought into range
    // rather than costing the player the whole file: the persons and cars made from it are then valid too.
    for (uint32_t i = 0; i < templateCount; ++i) RepairRecord(templates[i]);
    for (uint32_t i = 0; i < modelCount; ++i) RepairRecord(models[i]);
    std::copy(templates.begin(), templates.end(), PersonTemplates);
    std::copy(models.begin(), models.end(), CarModels);
    PersonTemplateCount = static_cast<int32_t>(templateCount);
    CarModelCount = static_cast<int32_t>(modelCount);
    return true;
}

// A missing or unopenable file leaves the tables alone; a file that opens but cannot be read sets
// both counts to 0, as a broken one does in ReadUserData.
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

// Writes every row, used or not, so the file has a fixed size and needs no counts.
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

// Clears the scores first, so any refusal leaves empty tables rather than the former ones.
bool ReadHighScores(const uint8_t* data, size_t size, const AnsiString& path) {
    std::memset(HighScores, 0, sizeof(HighScores));
    GReadStream s(data, size);
    if (!ReadTag(s, HighScoresTag)) {
        FileMessage("The high scores table is reset because it was saved with an older version of the game.");
        return false;
    }
    // Rows go into a local copy, so a file that breaks off cannot leave some scores filled in.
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

// A missing file is a success with empty tables and no message.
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

// Pads the number to at least four digits: 7 gives "0007.bmp", or "0007s.bmp" when small. Larger
// numbers are not cut, and the buffer has room for any int32_t.
AnsiString MakePictureFileName(bool small, int32_t number) {
    char name[32];
    std::snprintf(name, sizeof(name), small ? "%04ds.bmp" : "%04d.bmp", number);
    return name;
}

// Takes the number back out of such a name: "0012s.bmp" gives 12. The dot must follow four
// characters, or four and an "s"; the extension itself is not compared. Digits stop at the first
// other character, and 0 stands for no number.
int32_t ParsePictureFileName(const AnsiString& name) {
    if (name.size() < 8) return 0;
    if (name[4] != '.' && !(name[4] == 's' && name[5] == '.')) return 0;
    int32_t number = 0;
    for (size_t i = 0; i < 4 && name[i] >= '0' && name[i] <= '9'; ++i) number = number * 10 + (name[i] - '0');
    return number;
}

// Gives the lowest id from 1 to 999 that no used row holds in any table: with 1, 2 and 4 taken it
// gives 3. If all are taken it falls back to 1.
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

// Declared ahead because GStreamReader::List calls it, while its body needs GStreamWriter.
template <class T> size_t SmallestRecord();

// Writes each field as the reader takes it back: a number clamped into its range, a number that is not finite
// as 0, a text no longer than a counted string may be, a list no longer than its capacity, and a raw record
// in its valid form.
struct GStreamWriter {
    GWriteStream& S;

    // Picks the encoding by type at compile time. The order of the tests matters: bool and
    // floating types are arithmetic too, so they must be caught before the plain number branch.
    // Arrays go element by element without a count, their length being fixed by the type.
    template <class T> GStreamWriter& operator()(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            WriteByte(S, value);
        } else if constexpr (std::is_floating_point_v<T>) {
            const T finite = std::isfinite(value) ? value : T(0);
            S.Write(&finite, sizeof(T));
        } else if constexpr (std::is_arithmetic_v<T>) {
            S.Write(&value, sizeof(T));
        } else if constexpr (std::is_same_v<T, AnsiString>) {
            WriteString(S, value.size() > MaxStreamString ? value.substr(0, MaxStreamString) : value);
        } else if constexpr (std::is_array_v<T>) {
            for (const auto& element : value) (*this)(element);
        } else if (IsValidRecord(value)) {
            WriteRaw(S, value);
        } else {
            T valid = value;
            RepairRecord(valid);
            WriteRaw(S, valid);
        }
        return *this;
    }

    template <class T> GStreamWriter& operator()(const T& value, int64_t low, int64_t high) {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
        if constexpr (std::is_floating_point_v<T>) {
            const T finite = std::isfinite(value) ? value : T(0);
            const T clamped = std::clamp(finite, static_cast<T>(low), static_cast<T>(high));
            S.Write(&clamped, sizeof(T));
        } else {
            // Clamps as a 64-bit number before narrowing: a uint8_t of 200 with limits 0 and 100
            // is stored as 100.
            const T clamped = static_cast<T>(std::clamp<int64_t>(static_cast<int64_t>(value), low, high));
            S.Write(&clamped, sizeof(T));
        }
        return *this;
    }

    // The size must not exceed 8, the length of the buffer; the reader skips the same number of
    // bytes.
    GStreamWriter& Padding(size_t size) {
        const uint8_t zeros[8] = {};
        S.Write(zeros, size);
        return *this;
    }

    // Writes the count, then each record, following pointers where the list holds them. Entries
    // below the count must therefore not be null.
    template <class A> GStreamWriter& List(A& list, const int32_t& count) {
        constexpr int32_t capacity = static_cast<int32_t>(std::extent_v<A>);
        const uint32_t n = static_cast<uint32_t>(std::clamp<int32_t>(count, 0, capacity));
        WriteInt(S, n);
        for (uint32_t i = 0; i < n; ++i) {
            if constexpr (std::is_pointer_v<std::remove_extent_t<A>>)
                VisitRecord(*this, *list[i]);
            else
                VisitRecord(*this, list[i]);
        }
        return *this;
    }
};

// Reads each field and refuses, by failing the stream, what the running game could not use safely.
struct GStreamReader {
    GReadStream& S;

    // The branches must consume the same number of bytes per type as GStreamWriter writes, or
    // every later field is read from the wrong place.
    template <class T> GStreamReader& operator()(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            ReadByte(S, value);
        } else if constexpr (std::is_same_v<T, float>) {
            ReadFloat(S, value);
        } else if constexpr (std::is_same_v<T, double>) {
            ReadDouble(S, value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            S.Read(&value, sizeof(T));
        } else if constexpr (std::is_same_v<T, AnsiString>) {
            ReadString(S, value);
        } else if constexpr (std::is_array_v<T>) {
            for (auto& element : value) (*this)(element);
        } else {
            ReadRaw(S, value);
            // Record types marked IsRepairedOnLoad are brought into range; an invalid record of
            // another type fails the whole load.
            if constexpr (IsRepairedOnLoad<T>)
                RepairRecord(value);
            else if (!IsValidRecord(value))
                S.Fail();
        }
        return *this;
    }

    template <class T> GStreamReader& operator()(T& value, int64_t low, int64_t high) {
        (*this)(value);
        // An out-of-range value is refused, not clamped, and stays in the field, so nothing read
        // may be used before the stream is checked.
        if (!InRange(value, low, high)) S.Fail();
        return *this;
    }

    GStreamReader& Padding(size_t size) {
        uint8_t ignored[8];
        S.Read(ignored, size);
        return *this;
    }

    // Each object enters its list only when it was read whole, so nothing is lost or freed twice when the file
    // breaks off.
    template <class A> GStreamReader& List(A& list, int32_t& count) {
        using Element = std::remove_extent_t<A>;
        uint32_t n = 0;
        if constexpr (std::is_pointer_v<Element>) {
            using Record = std::remove_pointer_t<Element>;
            // The smallest record size lets ReadCount refuse an impossible count before any record
            // is allocated.
            if (!S.ReadCount(n, std::extent_v<A>, SmallestRecord<Record>())) return *this;
            for (uint32_t i = 0; i < n && S.Ok(); ++i) {
                // The unique_ptr owns the record while it is read, so breaking off frees it.
                auto record = std::make_unique<Record>();
                VisitRecord(*this, *record);
                if (!S.Ok()) break;
                // Ownership passes to the list here. Records are appended at count, so it must be
                // 0 beforehand; ReplaceWorld sees to that by calling FreeWorld.
                list[count++] = record.release();
            }
        } else {
            if (!S.ReadCount(n, std::extent_v<A>, SmallestRecord<Element>())) return *this;
            for (uint32_t i = 0; i < n; ++i) VisitRecord(*this, list[i]);
            // Records held by value are read in place, and the count is raised only when all of
            // them were read.
            if (S.Ok()) count = static_cast<int32_t>(n);
        }
        return *this;
    }
};

// The fewest bytes a record of its kind takes in the file: a default record written out. A count that could
// not fit in the bytes left is refused before anything is made.
template <class T> size_t SmallestRecord() {
    // Measured on the first call for each type and kept, so later lists of that type cost nothing
    // extra.
    static const size_t size = [] {
        T record{};
        GWriteStream w;
        GStreamWriter f{w};
        VisitRecord(f, record);
        return w.Bytes().size();
    }();
    return size;
}

template <class T, size_t N> void DeleteAll(T* (&list)[N], int32_t& count) {
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(N); ++i) {
        // Groups and world objects are announced while still intact, before the delete; quests and
        // debts are simply deleted.
        if constexpr (std::is_base_of_v<GGameObject, T> || std::is_same_v<GGroup, T>)
            if (list[i] != nullptr) AboutToFree(list[i]);
        delete list[i];
        list[i] = nullptr;
    }
    count = 0;
}

// An id that no group bears gives false, the same as a group of another city.
bool GroupInCity(uint32_t id, uint32_t city) {
    for (int32_t i = 0; i < GroupCount; ++i)
        if (Groups[i]->Id == id) return Groups[i]->City == city;
    return false;
}

// Fills the global lists directly and only the cities through a copy, so after false the caller
// must free whatever was read.
bool ReadWorld(GReadStream& s) {
    GCityInfo cities[CityCount] = {};
    GStreamReader f{s};
    WorldFields(f, cities);
    if (!s.Ok()) return false;
    // Every city's crew, garage and hideout are found by these ids wherever the gang goes, and the game never
    // deletes them: each must be a group of that city.
    for (uint32_t c = 0; c < CityCount; ++c) {
        // Cities are numbered from 1 in GGroup::City, so entry 0 is checked against city 1. This
        // runs after the lists are read, because it searches Groups.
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
    GStreamWriter f{s};
    // ItemFields serves reading too and so takes a changeable object; GStreamWriter only reads
    // from it, which makes the cast harmless here.
    ItemFields(f, const_cast<GGameObject&>(object));
}

// After false the object may hold only part of its items.
bool ReadItems(GReadStream& s, GGameObject& object) {
    GStreamReader f{s};
    ItemFields(f, object);
    return s.Ok();
}

void WriteGame(GWriteStream& s) {
    s.Reserve(1 << 20); // a played world's file is near this; the stream then seldom grows
    WriteString(s, GameFileTag);
    GStreamWriter f{s};
    WorldFields(f, Cities);
}

// The world is turned into bytes before the disk is touched, and a failure is reported here, so
// callers need no message of their own.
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

namespace {

// Reads the world after the tag over the one in memory; a refusal leaves no half-read world behind.
bool ReplaceWorld(GReadStream& s) {
    // The reader appends to the global lists, so they must be empty first.
    FreeWorld();
    if (ReadWorld(s)) return true;
    // Frees the records that entered the lists before the failure.
    FreeWorld();
    return false;
}

} // namespace

// The tag is checked before anything is freed, so choosing a foreign file costs nothing. Past that
// point a failure has already lost the old world, and the result tells the caller which case it
// is.
GLoadResult ReadGame(const uint8_t* data, size_t size, const AnsiString& path) {
    GReadStream s(data, size);
    if (!ReadTag(s, GameFileTag)) {
        FileMessage(path + " is not a valid game file, or saved with an older version of Kestrane.");
        return GLoadResult::RefusedWorldIntact;
    }
    if (ReplaceWorld(s)) return GLoadResult::Loaded;
    FileMessage("Cannot read from " + path + ".");
    return GLoadResult::RefusedWorldFreed;
}

// Failures to find, open or read the file come before any parsing, so the current world survives
// them.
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

// Only resets counts and city records and deletes nothing. Objects still listed would lose their
// owner; FreeWorld is the one that releases them.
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

// Deletes what the lists own and sets their counts to 0, so a second call in a row does nothing
// more, as when ReplaceWorld frees again after an early failure.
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

AnsiString GetAutosaveFileName() { return GetSaveFolder() + "/" + "autosave.sav"; }

// The result is ignored, so having no autosave is no error.
void DeleteAutosave() { std::remove(GetAutosaveFileName().c_str()); }

AnsiString GetBadAutosaveFileName() { return GetSaveFolder() + "/" + "autosave.bad"; }

// Renames the autosave so that it is no longer found under its usual name, replacing any earlier
// file set aside. True only when path is the autosave and the rename worked; any other saved game
// is left alone.
bool SetAutosaveAside(const AnsiString& path) {
    const AnsiString autosave = GetAutosaveFileName();
    // Device and inode number together identify a file. Both stat calls must succeed before they
    // are compared, and neither runs when the paths are already equal.
    struct stat a {
    }, b{};
    // The same file under another spelling of its path (a file box's choice) counts too.
    const bool same = path == autosave || (::stat(path.c_str(), &a) == 0 && ::stat(autosave.c_str(), &b) == 0 &&
                                           a.st_dev == b.st_dev && a.st_ino == b.st_ino);
    return same && std::rename(autosave.c_str(), GetBadAutosaveFileName().c_str()) == 0;
}
