/*
 * Turns draws from Random() into game decisions, brings wide or floating figures into int32,
 * formats money, copies text into fixed fields, and reads and writes the settings under one key.
 * Each settings accessor opens the key for itself and swallows exceptions, so a failed write is
 * silent and a failed read gives an empty text or 0. The accessors never touch the mirrored
 * variables defined here; keeping the two in step is the caller's work.
 */
#include "rules/Utilities.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Charset.h"
#include "platform/core/Registry.h"
#include "rules/Random.h"

bool MuteSound = false;
bool MuteMusic = false;
int32_t SoundVolume = 0;
int32_t MusicVolume = 0;
bool HideSkillUsage = false;
bool Speedup = false;
int32_t StartsCount = 0;

AnsiString AppFolder;
AnsiString PlayerFolder;

const char SettingsKey[] = "Software\\QuarnoGames\\Kestrane\\6.0";

// The highest value RandomInRange(n) can draw for n >= 0: with n = 5 it gives 5 + (0..5), so 5 to
// 10.
int32_t RangeTop(int32_t n) { return 2 * n; }

int32_t RandomInRange(int32_t n) {
    // Below -1 there is no range to draw from.
    if (n + 1 <= 0) return n;
    return n + Random(n + 1);
}

// Compares p in ten-thousandths with a draw from 0 to 10000: p = 0.25 gives t = 2500 and succeeds
// for r from 0 to 2499. A p of 0 or less, or NaN, never succeeds, yet still uses up one draw.
bool Chance(double p) {
    double scaled = p * 10000.0;
    int32_t t;
    // Converting a double outside int32's range is undefined, so the ends are cut off before the
    // cast.
    if (std::isnan(scaled) || scaled <= -1e9)
        t = -1000000000;
    else if (scaled >= 1e9)
        t = 1000000000;
    else
        t = static_cast<int32_t>(std::trunc(scaled));
    int32_t r = Random(10001);
    return t > r;
}

namespace detail {

// The list must not be empty, as Random(0) would still give index 0. A scripted draw is used as
// the index unchecked, so a test must keep it below the number of texts.
AnsiString PickText(std::initializer_list<AnsiString> texts) {
    int32_t k = Random(static_cast<int32_t>(texts.size()));
    return *(texts.begin() + k);
}

int32_t PickInt(std::initializer_list<int32_t> values) {
    int32_t k = Random(static_cast<int32_t>(values.size()));
    return *(values.begin() + k);
}

} // namespace detail

int32_t TruncatedInt32(long double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<long double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<long double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(value));
}

int32_t SaturatedInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A float 0.39 comes to about 38.999999 here; the added 0.0001 lifts it past 39 before the cut.
int32_t WholePercent(long double chance) { return TruncatedInt32(chance * 100 + 1e-4L); }

AnsiString FormatMoney(int32_t amount) {
    // Widened first, because the lowest int32 has no positive counterpart in 32 bits.
    int64_t value = amount;
    AnsiString text;
    if (value < 0) {
        text += "-";
        value = -value;
    }
    text += "$";
    AnsiString digits = std::to_string(value);
    size_t l = digits.size();
    // An int32 has at most ten digits, so two commas are enough: 1234567 gives $1,234,567 and
    // -1500 gives -$1,500.
    if (l >= 7)
        text += digits.substr(0, l - 6) + "," + digits.substr(l - 6, 3) + "," + digits.substr(l - 3);
    else if (l >= 4)
        text += digits.substr(0, l - 3) + "," + digits.substr(l - 3);
    else
        text += digits;
    return text;
}

bool PointInRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y) {
    return left <= x && x <= right && top <= y && y < bottom;
}

char* StrCopyN(char* dest, const AnsiString& source, size_t size) {
    if (size == 0) return dest;
    size_t n = std::min(source.size(), size - 1);
    if (n < source.size()) {
        // Count whole characters up to the cut; a lead byte left alone at the end is dropped.
        size_t i = 0;
        // The walk starts at the front because a GBK trail byte can have the value of a lead byte.
        // With size 4 and two double-byte characters, n starts at 3, the second character would
        // end at 4, and the copy stops at 2.
        while (i < n) {
            size_t len = IsGbkLeadByte(static_cast<unsigned char>(source[i])) ? 2 : 1;
            if (i + len > n) break;
            i += len;
        }
        n = i;
    }
    std::memcpy(dest, source.data(), n);
    // n is at most size - 1, so at least one zero ends the text.
    std::memset(dest + n, 0, size - n);
    return dest;
}

void WriteRegString(const AnsiString& name, const AnsiString& value) {
    try {
        TRegistry reg;
        reg.RootKey = HKEY_CURRENT_USER;
        if (!reg.OpenKey(SettingsKey, true)) return;
        reg.WriteString(name, value);
        reg.CloseKey();
    } catch (...) {
    }
}

// Stores the number without a range check; one outside its row in SettingRanges is replaced only
// when it is read back.
void WriteRegInteger(const AnsiString& name, int32_t value) {
    try {
        TRegistry reg;
        reg.RootKey = HKEY_CURRENT_USER;
        if (!reg.OpenKey(SettingsKey, true)) return;
        reg.WriteInteger(name, value);
        reg.CloseKey();
    } catch (...) {
    }
}

AnsiString ReadRegString(const AnsiString& name) {
    AnsiString result;
    try {
        TRegistry reg;
        reg.RootKey = HKEY_CURRENT_USER;
        if (reg.OpenKey(SettingsKey, false)) {
            result = reg.ReadString(name);
            reg.CloseKey();
        }
    } catch (...) {
        return AnsiString();
    }
    return result;
}

namespace {

// The integer settings whose values have a range: a stored number outside it (a damaged or hand-edited
// file) reads as the setting's default, the value a missing one has, so no caller adds to or subtracts from
// a number it cannot hold. The others (the window's place, the on-off flags) take any number.
struct SettingRange {
    const char* name;
    int32_t low, high, fallback;
};

// StartsCount stops one below the int32 maximum so that the next count still fits.
const SettingRange SettingRanges[] = {
    {"SoundVolume", -7000 + 2000, 0 + 2000, 0}, // the effect volume plus 2000
    {"MusicVolume", -7000, 0, 0},
    {"StartsCount", 0, std::numeric_limits<int32_t>::max() - 1, 0}, // counted up at every game start
    {"PrevPersonID", 0, 250, 0},                                    // a template row, 1-based
    {"PrevDifficulty", 0, 4, 0},
    {"PrevProfession", 0, 6, 0},
    {"PrevMode", 0, 2, 0},
};

// Both bounds are allowed values. A number outside them becomes the fallback, not the nearest
// bound: a PrevPersonID of 251 reads as 0, not 250.
int32_t InRange(const AnsiString& name, int32_t value) {
    for (const SettingRange& r : SettingRanges)
        if (name == r.name) return value < r.low || value > r.high ? r.fallback : value;
    return value;
}

} // namespace

int32_t ReadRegInteger(const AnsiString& name) {
    int32_t result = 0;
    try {
        TRegistry reg;
        reg.RootKey = HKEY_CURRENT_USER;
        if (reg.OpenKey(SettingsKey, false)) {
            result = InRange(name, reg.ReadInteger(name));
            reg.CloseKey();
        }
    } catch (...) {
        // Failures give 0 without consulting the table, which agrees with it only while every
        // fallback there is 0.
        return 0;
    }
    return result;
}
