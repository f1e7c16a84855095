#include "world/Persist.h"

// ---- Streams ----

void GWriteStream::Write(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    Data.insert(Data.end(), p, p + size);
}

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

void WriteByte(GWriteStream& s, uint8_t value) { s.Write(&value, 1); }
void WriteByte(GWriteStream& s, bool value) { WriteByte(s, static_cast<uint8_t>(value ? 1 : 0)); }
void WriteInt(GWriteStream& s, int32_t value) { s.Write(&value, 4); }
void WriteInt(GWriteStream& s, uint32_t value) { s.Write(&value, 4); }
void WriteFloat(GWriteStream& s, float value) { s.Write(&value, 4); }
void WriteDouble(GWriteStream& s, double value) { s.Write(&value, 8); }

void WriteString(GWriteStream& s, const AnsiString& text) {
    WriteInt(s, static_cast<uint32_t>(text.size()));
    s.Write(text.data(), text.size());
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
