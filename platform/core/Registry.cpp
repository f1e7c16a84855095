#include "platform/core/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

} // namespace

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
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (!canCreate) return false;
        fs::create_directories(fs::path(file).parent_path(), ec);
        try {
            values.clear();
            Store();
        } catch (const ERegistryException&) {
            return false;
        }
        open = true;
        return true;
    }
    values.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    // A damaged or foreign file counts as an empty key.
    if (std::getline(in, line) && line == Header) {
        std::map<AnsiString, Value> read;
        bool good = true;
        while (good && std::getline(in, line)) {
            if (line.empty()) continue;
            size_t t1 = line.find('\t');
            size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
            if (t2 == std::string::npos || t1 != 1) {
                good = false;
                break;
            }
            std::string name, text;
            Value v;
            good = Unescape(line.substr(2, t2 - 2), name);
            if (line[0] == 'i') {
                v.isInteger = true;
                good = good && ParseInteger(line.substr(t2 + 1), v.integer);
            } else if (line[0] == 's') {
                good = good && Unescape(line.substr(t2 + 1), v.text);
            } else {
                good = false;
            }
            if (good) read[name] = v;
        }
        if (good) values = std::move(read);
    }
    open = true;
    return true;
}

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
    values[name] = v;
    Store();
}

void TRegistry::WriteInteger(const AnsiString& name, int32_t value) {
    if (!open) throw ERegistryException("key not open");
    Value v;
    v.isInteger = true;
    v.integer = value;
    values[name] = v;
    Store();
}

void TRegistry::Store() {
    std::string temp = file + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw ERegistryException("cannot write settings");
        out << Header << '\n';
        for (const auto& [name, v] : values) {
            out << (v.isInteger ? 'i' : 's') << '\t' << Escape(name) << '\t';
            if (v.isInteger)
                out << v.integer;
            else
                out << Escape(v.text);
            out << '\n';
        }
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            throw ERegistryException("cannot write settings");
        }
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        std::remove(temp.c_str());
        throw ERegistryException("cannot write settings");
    }
}
