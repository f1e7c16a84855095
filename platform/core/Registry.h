// A per-user settings store in place of the system registry: each key is one small file under
// $XDG_CONFIG_HOME (or ~/.config), the key path giving the file's path, and each value keeps its type. A key
// file is read once and kept; a line of it that cannot be read is skipped with a warning, the rest kept.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/core/DiskWriter.h"
#include "platform/core/System.h"

enum TRootKey { HKEY_CURRENT_USER };

class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TRegistry {
public:
    TRegistry() = default;

    TRootKey RootKey = HKEY_CURRENT_USER;

    // Opens a key such as "Software\Maker\Product\1.0"; with canCreate a missing key is made. False when the
    // key is missing (and not to be made) or cannot be made.
    bool OpenKey(const AnsiString& key, bool canCreate);
    void CloseKey();

    // A missing value reads as the empty text; a value of another type raises ERegistryException.
    AnsiString ReadString(const AnsiString& name);
    // A missing value or a value of another type raises ERegistryException.
    int32_t ReadInteger(const AnsiString& name);
    // A write that changes the value is handed at once to the settings' writer, a thread that puts the key's
    // file on the disk as the autosave is written (a temporary file, flushed, renamed over the old one, the
    // folder flushed); a failure is told on the standard error once. Writing the value the key already holds
    // writes nothing.
    void WriteString(const AnsiString& name, const AnsiString& value);
    void WriteInteger(const AnsiString& name, int32_t value);

    // The file a key lives in.
    static std::string KeyFile(const AnsiString& key);
    // How many times a key file has been read from the disk since the program started.
    static uint64_t FileReads();
    // How many times a key file has been handed to the writer since the program started.
    static uint64_t FileWrites();
    // Returns once every key file handed to the writer is on the disk (or failed, which is told).
    static void FinishWrites();
    // The longest line a value needs (a long path, escaped); a longer line is skipped unread.
    static constexpr size_t MaxLineBytes = 16384;

private:
    struct Value {
        bool isInteger = false;
        int32_t integer = 0;
        AnsiString text;
    };
    struct LoadedKey;
    void Put(const AnsiString& name, const Value& v);
    void Store();
    static bool ParseLine(const std::string& line, AnsiString& name, Value& v);
    static bool ReadKeyFile(const std::string& file, std::map<AnsiString, Value>& read);
    // The key files read so far, by file.
    static std::map<std::string, LoadedKey>& Loaded();
    static TDiskWriter& Writer();
    static void TellWriteFailure();
    static uint64_t fileReads;
    static uint64_t fileWrites;

    bool open = false;
    std::string file;
    std::map<AnsiString, Value> values;
};
