// Random decisions the whole program shares, the money text, a bounded string copy, the settings accessors,
// and the settings mirrored from the store. The game state and its rules live in world/State.h.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/core/System.h"

// ---- Settings, mirrored from the settings store ----
extern bool MuteSound;
extern bool MuteMusic;
extern int32_t SoundVolume; // hundredths of a decibel, -7000 to 0
extern int32_t MusicVolume;
extern bool HideSkillUsage;
extern bool Speedup;
extern int32_t StartsCount;

// The game's own files (pictures, sounds, music, help, the default user data), ending in '/'.
extern AnsiString AppFolder;
// Where the player's files are kept (Save/, UserData/), ending in '/': AppFolder itself for a game run from its
// own folder, the player's data folder for an installed one (rules/GameFolders.h).
extern AnsiString PlayerFolder;

// ---- Random decisions ----
int32_t RangeTop(int32_t n);
int32_t RandomInRange(int32_t n);
bool Chance(double p);

namespace detail {
AnsiString PickText(std::initializer_list<AnsiString> texts);
int32_t PickInt(std::initializer_list<int32_t> values);
} // namespace detail

inline AnsiString RandomOf2(const AnsiString& a, const AnsiString& b) { return detail::PickText({a, b}); }
inline AnsiString RandomOf3(const AnsiString& a, const AnsiString& b, const AnsiString& c) {
    return detail::PickText({a, b, c});
}
inline AnsiString RandomOf4(const AnsiString& a, const AnsiString& b, const AnsiString& c, const AnsiString& d) {
    return detail::PickText({a, b, c, d});
}
inline AnsiString RandomOf5(const AnsiString& a, const AnsiString& b, const AnsiString& c, const AnsiString& d,
                            const AnsiString& e) {
    return detail::PickText({a, b, c, d, e});
}
inline AnsiString RandomOf6(const AnsiString& a, const AnsiString& b, const AnsiString& c, const AnsiString& d,
                            const AnsiString& e, const AnsiString& f) {
    return detail::PickText({a, b, c, d, e, f});
}
inline AnsiString RandomOf7(const AnsiString& a, const AnsiString& b, const AnsiString& c, const AnsiString& d,
                            const AnsiString& e, const AnsiString& f, const AnsiString& g) {
    return detail::PickText({a, b, c, d, e, f, g});
}
inline AnsiString RandomOf8(const AnsiString& a, const AnsiString& b, const AnsiString& c, const AnsiString& d,
                            const AnsiString& e, const AnsiString& f, const AnsiString& g, const AnsiString& h) {
    return detail::PickText({a, b, c, d, e, f, g, h});
}
inline int32_t RandomIntOf2(int32_t a, int32_t b) { return detail::PickInt({a, b}); }
inline int32_t RandomIntOf3(int32_t a, int32_t b, int32_t c) { return detail::PickInt({a, b, c}); }
inline int32_t RandomIntOf4(int32_t a, int32_t b, int32_t c, int32_t d) { return detail::PickInt({a, b, c, d}); }
inline int32_t RandomIntOf5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    return detail::PickInt({a, b, c, d, e});
}
inline int32_t RandomIntOf6(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
    return detail::PickInt({a, b, c, d, e, f});
}
inline int32_t RandomIntOf7(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) {
    return detail::PickInt({a, b, c, d, e, f, g});
}
inline int32_t RandomIntOf8(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
    return detail::PickInt({a, b, c, d, e, f, g, h});
}

// Figures read from a file (goodwill, rates, the world level) reach the rules as floats: turned into whole
// numbers they are truncated toward zero, NaN gives 0, and a value past either end of the range stops there.
int32_t TruncatedInt32(long double value);
// A wide sum or product held to the range of int32.
int32_t SaturatedInt32(int64_t value);

AnsiString FormatMoney(int32_t amount);
// Whole percent of a chance, cut toward zero, as the information windows write it. A hair is added first, so that
// a chance made of binary fractions (readiness 30 gives 0.15) or kept in a float (0.39 is held a little below it)
// reads as its whole percent and not one below.
int32_t WholePercent(long double chance);
// Right is inside, Bottom is not.
bool PointInRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y);
// Copies at most size - 1 bytes and zero-fills the rest of the field; never leaves half a GBK character.
char* StrCopyN(char* dest, const AnsiString& source, size_t size);

// ---- Settings store ----
extern const char SettingsKey[];
void WriteRegString(const AnsiString& name, const AnsiString& value);
void WriteRegInteger(const AnsiString& name, int32_t value);
AnsiString ReadRegString(const AnsiString& name);
// 0 when missing or unreadable; a number outside its setting's range reads as that setting's default.
int32_t ReadRegInteger(const AnsiString& name);
