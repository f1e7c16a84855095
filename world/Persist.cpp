#include "world/Persist.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "world/Host.h"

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
bool ReadFloat(GReadStream& s, float& value) { return s.Read(&value, 4); }
bool ReadDouble(GReadStream& s, double& value) { return s.Read(&value, 8); }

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
