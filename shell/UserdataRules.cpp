/*
 * Turns edit text into numbers, checks person and car records, and picks the picture files no
 * record uses. The record checks return an error naming the field and the message to show, or a
 * default-constructed one when the record passes. The functions keep no state and touch no files,
 * so deleting what the sweep selects is left to the caller.
 */
#include "shell/UserdataRules.h"

#include <cctype>

#include "rules/Utilities.h"

// Parsing stops at the first non-digit: " -12km" gives -12, while empty text or letters give 0,
// not an error.
int32_t ReadEditNumber(const AnsiString& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    bool tooLarge = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Testing after each digit keeps the 64-bit value from overflowing on long input. The sign
        // is not considered, so -2147483648 is also out of range.
        if (value > INT32_MAX) {
            tooLarge = true;
            break;
        }
    }
    if (tooLarge) return NumberOutOfRange;
    return static_cast<int32_t>(negative ? -value : value);
}

AnsiString TrimBlanks(const AnsiString& text) {
    size_t from = 0, to = text.size();
    while (from < to && static_cast<unsigned char>(text[from]) <= ' ') ++from;
    while (to > from && static_cast<unsigned char>(text[to - 1]) <= ' ') --to;
    return text.substr(from, to - from);
}

namespace {
// Stops at the array's end, since a completely filled field may have no terminating zero.
AnsiString FieldText(const char* field, size_t size) {
    size_t n = 0;
    while (n < size && field[n] != 0) ++n;
    return AnsiString(field, n);
}
} // namespace

GUserDataError CheckPersonTemplate(const GPersonTemplate& t) {
    if (TrimBlanks(FieldText(t.Name, sizeof(t.Name))).empty()) return {GUserDataField::Name, "无效的角色姓名。"};
    return {};
}

// Reports only the first failing field, in the order name, speed, seats, cost.
GUserDataError CheckCarModel(const GCarModel& m) {
    if (TrimBlanks(FieldText(m.Name, sizeof(m.Name))).empty()) return {GUserDataField::Name, "无效的车辆名称。"};
    int32_t speed = FieldNumber(m.Speed);
    if (speed < 0 || speed > static_cast<int32_t>(MaxCarSpeed))
        return {GUserDataField::Speed, "无效的速度参数，速度的范围为0～" + IntToStr(MaxCarSpeed) + "。"};
    int32_t seats = FieldNumber(m.Seats);
    if (seats < 1 || seats > static_cast<int32_t>(MaxCarSeats))
        return {GUserDataField::Seats, AnsiString("车内乘员数的范围为1～") + IntToStr(MaxCarSeats) + "."};
    int32_t cost = FieldNumber(m.PrimeCost);
    if (cost < 0 || cost > MaxPrimeCost)
        return {GUserDataField::PrimeCost,
                "参考价格的范围为" + FormatMoney(0) + "～" + FormatMoney(MaxPrimeCost) + "。"};
    return {};
}

// Accepts "0012.bmp" and "0012s.bmp", both giving 12; 0 means the name is not an editor picture.
// The match is case-sensitive.
uint32_t OwnPictureId(const AnsiString& fileName) {
    size_t digits = 4;
    if (fileName.size() != 8 && fileName.size() != 9) return 0;
    for (size_t i = 0; i < digits; ++i)
        if (fileName[i] < '0' || fileName[i] > '9') return 0;
    AnsiString rest = fileName.substr(digits);
    if (rest != ".bmp" && rest != "s.bmp") return 0;
    uint32_t id = static_cast<uint32_t>(std::stoul(fileName.substr(0, digits)));
    return id >= 1 && id <= MaxPictureId ? id : 0;
}

std::set<AnsiString> PicturesToSweep(const std::set<AnsiString>& fileNames, const std::set<uint32_t>& usedIds) {
    std::set<AnsiString> doomed;
    for (const AnsiString& name : fileNames) {
        uint32_t id = OwnPictureId(name);
        // Files with foreign names yield 0 and are kept.
        if (id != 0 && usedIds.count(id) == 0) doomed.insert(name);
    }
    return doomed;
}
