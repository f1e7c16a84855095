#include "platform/core/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char Header[] = "kestrane-settings 1";

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return false;
        }
    }
    return true;
}

bool ParseInteger(const std::string& s, int32_t& v) {
    if (s.empty() || s.size() > 11) return false;
    char* end = nullptr;
    long long x = std::strtoll(s.c_str(), &end, 10);
    if (*end != 0 || x < INT32_MIN || x > INT32_MAX) return false;
    v = static_cast<int32_t>(x);
    return true;
}

// A key file is read from the disk once; it is read again only when it changed on the disk since (another
// program wrote it), which its identity, size and time of change tell without opening it.
struct KeyStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t changedNs = 0;
    bool operator==(const KeyStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && changedNs == o.changedNs;
    }
};

bool StampOf(const std::string& file, KeyStamp& stamp) {
    struct stat st;
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.changedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

} // namespace

struct TRegistry::LoadedKey {
    KeyStamp stamp;
    std::map<AnsiString, Value> values;
    // Written by this program, its stamp not yet taken from the disk.
    bool ours = false;
};

uint64_t TRegistry::fileReads = 0;
uint64_t TRegistry::fileWrites = 0;

std::map<std::string, TRegistry::LoadedKey>& TRegistry::Loaded() {
    // Never destroyed: the windows still open when the program ends through exit() write their settings after
    // the exit handlers have run, and a cache destroyed by then would be read freed.
    static auto* loaded = new std::map<std::string, LoadedKey>();
    return *loaded;
}

// One line of "type TAB name TAB value"; false when it cannot be read.
bool TRegistry::ParseLine(const std::string& line, AnsiString& name, Value& v) {
    size_t t1 = line.find('\t');
    size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos || t1 != 1) return false;
    if (!Unescape(line.substr(2, t2 - 2), name)) return false;
    if (line[0] == 'i') {
        v.isInteger = true;
        return ParseInteger(line.substr(t2 + 1), v.integer);
    }
    if (line[0] == 's') return Unescape(line.substr(t2 + 1), v.text);
    return false;
}

bool TRegistry::ReadKeyFile(const std::string& file, std::map<AnsiString, Value>& read) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return false;
    ++fileReads;
    read.clear();
    // The file is streamed: a line longer than any value needs is passed over without being held.
    std::string line;
    bool tooLong = false, headerSeen = false, foreign = false;
    int lineNumber = 0, skipped = 0, firstSkipped = 0;
    auto endLine = [&]() {
        ++lineNumber;
        bool good = !tooLong;
        if (!headerSeen) {
            headerSeen = true;
            // A damaged or foreign file counts as an empty key.
            if (!good || line != Header) foreign = true;
        } else if (!foreign && (!line.empty() || !good)) {
            AnsiString name;
            Value v;
            if (good && ParseLine(line, name, v))
                read[name] = v;
            else if (++skipped == 1)
                firstSkipped = lineNumber;
        }
        line.clear();
        tooLong = false;
    };
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), in)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            char c = chunk[i];
            if (c == '\n') {
                endLine();
            } else if (!tooLong) {
                if (line.size() < MaxLineBytes)
                    line += c;
                else
                    tooLong = true, line.clear();
            }
        }
    }
    if (!line.empty() || tooLong) endLine();
    std::fclose(in);
    if (foreign && lineNumber > 0)
        std::fprintf(stderr, "Settings: %s is not a settings file; its settings are not read.\n", file.c_str());
    else if (skipped > 0)
        std::fprintf(stderr,
                     "Settings: %d unreadable line%s of %s skipped (the first is line %d); the other settings are "
                     "kept.\n",
                     skipped, skipped == 1 ? "" : "s", file.c_str(), firstSkipped);
    return true;
}

std::string TRegistry::KeyFile(const AnsiString& key) {
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    std::string path = key;
    for (char& c : path)
        if (c == '\\') c = '/';
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (path.rfind("Software/", 0) == 0) path.erase(0, 9);
    // A key never leaves the store's folder.
    std::string clean;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") continue;
        if (!clean.empty()) clean += '/';
        clean += part;
    }
    return base + "/" + clean + ".conf";
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
    CloseKey();
    file = KeyFile(key);
    KeyStamp stamp;
    auto& cache = Loaded();
    auto it = cache.find(file);
    if (it != cache.end() && it->second.ours) {
        // The key as this program last wrote it, on its way to the disk or there. Once the writer is done the
        // file's stamp is its own, and a later change by another program is read again.
        if (Writer().Report().Idle && StampOf(file, stamp)) {
            it->second.stamp = stamp;
            it->second.ours = false;
        }
        values = it->second.values;
        open = true;
        return true;
    }
    if (!StampOf(file, stamp)) {
        if (!canCreate) return false;
        std::error_code ec;
        fs::create_directories(fs::path(file).parent_path(), ec);
        values.clear();
        Store();
        open = true;
        return true;
    }
    if (it == cache.end() || !(it->second.stamp == stamp)) {
        LoadedKey fresh;
        fresh.stamp = stamp;
        if (!ReadKeyFile(file, fresh.values)) return false;
        it = cache.insert_or_assign(file, std::move(fresh)).first;
    }
    values = it->second.values;
    open = true;
    return true;
}

uint64_t TRegistry::FileReads() { return fileReads; }

uint64_t TRegistry::FileWrites() { return fileWrites; }

void TRegistry::CloseKey() {
    open = false;
    values.clear();
}

AnsiString TRegistry::ReadString(const AnsiString& name) {
    if (!open) throw ERegistryException("key not open");
    auto it = values.find(name);
    if (it == values.end()) return AnsiString();
    if (it->second.isInteger) throw ERegistryException("value is not a text");
    return it->second.text;
}

int32_t TRegistry::ReadInteger(const AnsiString& name) {
    if (!open) throw ERegistryException("key not open");
    auto it = values.find(name);
    if (it == values.end() || !it->second.isInteger) throw ERegistryException("no integer value");
    return it->second.integer;
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
    if (!open) throw ERegistryException("key not open");
    Value v;
    v.text = value;
    Put(name, v);
}

void TRegistry::WriteInteger(const AnsiString& name, int32_t value) {
    if (!open) throw ERegistryException("key not open");
    Value v;
    v.isInteger = true;
    v.integer = value;
    Put(name, v);
}

void TRegistry::Put(const AnsiString& name, const Value& v) {
    // A value written as it already stands leaves the file alone: a session writes back every setting it
    // read, and most of them never change.
    auto it = values.find(name);
    if (it != values.end() && it->second.isInteger == v.isInteger &&
        (v.isInteger ? it->second.integer == v.integer : it->second.text == v.text))
        return;
    values[name] = v;
    Store();
}

void TRegistry::Store() {
    ++fileWrites;
    std::ostringstream out;
    out << Header << '\n';
    for (const auto& [name, v] : values) {
        out << (v.isInteger ? 'i' : 's') << '\t' << Escape(name) << '\t';
        if (v.isInteger)
            out << v.integer;
        else
            out << Escape(v.text);
        out << '\n';
    }
    const std::string text = out.str();
    TellWriteFailure();
    Writer().Hand(file, std::vector<uint8_t>(text.begin(), text.end()));
    // What was handed is what the next open reads, on its way to the disk or there: no need to read it back.
    LoadedKey kept;
    kept.values = values;
    kept.ours = true;
    Loaded().insert_or_assign(file, std::move(kept));
}

TDiskWriter& TRegistry::Writer() {
    // Never destroyed, as the cache: a window closed after the exit handlers may still write a setting.
    static auto* writer = new TDiskWriter();
    return *writer;
}

void TRegistry::FinishWrites() {
    Writer().Wait();
    TellWriteFailure();
    // What is on the disk now is this program's: a change seen from here on is another program's.
    for (auto& [file, key] : Loaded())
        if (key.ours && StampOf(file, key.stamp)) key.ours = false;
}

void TRegistry::TellWriteFailure() {
    static int told = 0;
    const TDiskWriter::TReport report = Writer().Report();
    if (report.Error == told) return;
    told = report.Error;
    if (report.Error != 0)
        std::fprintf(stderr, "Settings: cannot write %s: %s; the settings before stay.\n", report.Path.c_str(),
                     std::strerror(report.Error));
}
