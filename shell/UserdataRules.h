// The user-data editor's rules, apart from its window: reading the number fields, what makes a person
// template or a car model savable, the rows a delete keeps, and which picture files of the UserData folder
// are the editor's own to remove.
#pragma once

#include <cstdint>
#include <set>

#include "platform/core/System.h"
#include "world/Persist.h"
#include "world/Records.h"

// The ranges of types, body styles, seats, prime cost and speed are the user data's own (world/Persist.h).
const uint32_t MaxPictureId = 999;
// What a number field holds after a text that no 32-bit number can stand for: refused by every range.
const int32_t NumberOutOfRange = INT32_MIN;

// A decimal read the way the C library reads one (leading blanks, an optional sign, the digits up to the
// first other character, 0 when there are none), but a number too large for 32 bits becomes
// NumberOutOfRange instead of wrapping round.
int32_t ReadEditNumber(const AnsiString& text);
// The field's value as the edit shows it: the fields keep signed numbers in their unsigned slots.
inline int32_t FieldNumber(uint32_t field) { return static_cast<int32_t>(field); }
inline uint32_t NumberField(int32_t number) { return static_cast<uint32_t>(number); }

// The text without leading and trailing blanks and control characters.
AnsiString TrimBlanks(const AnsiString& text);

// Which edit a refusal points at.
enum class GUserDataField { None, Name, Speed, Seats, PrimeCost };

struct GUserDataError {
    GUserDataField Field = GUserDataField::None;
    AnsiString Text;
};

// None when the record can be saved; otherwise the first failing field with its message.
GUserDataError CheckPersonTemplate(const GPersonTemplate& t);
GUserDataError CheckCarModel(const GCarModel& m);

// Removes the shown record at position `current` of `shown` (rows of one type in table order): each later
// record of that type moves into the row of the one before, then the row of the type's last record is
// taken out of the table. Records of other types keep their rows' order and contents.
template <class T>
void DeleteShownRecord(T* table, int32_t& count, const int32_t* shown, int32_t shownCount, int32_t current) {
    if (current < 0 || current >= shownCount) return;
    for (int32_t i = current; i + 1 < shownCount; ++i) table[shown[i]] = table[shown[i + 1]];
    int32_t last = shown[shownCount - 1];
    for (int32_t r = last; r + 1 < count; ++r) table[r] = table[r + 1];
    --count;
    table[count] = T{};
}

// The picture id of a file the editor writes: exactly four digits naming 1 to 999, then ".bmp" or
// "s.bmp"; 0 for any other name, which the editor never touches.
uint32_t OwnPictureId(const AnsiString& fileName);
// The file names of a folder listing that the sweep deletes: the editor's own pictures of ids no record
// uses.
std::set<AnsiString> PicturesToSweep(const std::set<AnsiString>& fileNames, const std::set<uint32_t>& usedIds);
