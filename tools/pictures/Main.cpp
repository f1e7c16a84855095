// Draws every picture of the folder "Images" and the desktop's icons:
// make_pictures <Images folder> [user-data file] [icons folder].
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "tools/pictures/Manifest.h"
#include "tools/pictures/Pictures.h"

namespace {

// A file that cannot be opened gives an empty vector rather than an error; IsUserData then rejects
// it by size.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The user-data layout: tag (u32 10, "userdata60"), 250 person templates of 72 bytes, their count, 300 car
// models of 148 bytes (set type at 64, body style at 65, speed at 140), their count.
constexpr size_t TagBytes = 14;
constexpr size_t PersonBytes = 72, PersonRows = 250;
constexpr size_t CarBytes = 148, CarRows = 300;
// The person count sits between the tables: 14 + 72 * 250 = 18014, so the cars begin at 18018.
constexpr size_t CarsAt = TagBytes + PersonBytes * PersonRows + 4;
constexpr size_t FileBytes = CarsAt + CarBytes * CarRows + 4;

// The size test must come first, since it makes the indexing after it valid. An exact match (62422
// bytes) also keeps every row and count read below within the buffer.
bool IsUserData(const std::vector<unsigned char>& d) {
    return d.size() == FileBytes && d[0] == 10 && d[1] == 0 && d[2] == 0 && d[3] == 0 &&
           std::string(d.begin() + 4, d.begin() + 14) == "userdata60";
}

// Little-endian, and the caller must ensure at + 3 is inside d. The top byte is cast before the
// shift because a promoted int could overflow into its sign bit.
uint32_t U32(const std::vector<unsigned char>& d, size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

} // namespace

// Without a user-data file every strip still shows each kind: the rows run through the person types, more
// crew members and passers-by than bosses.
std::vector<GPersonLook> ReadPersonLooks(const std::string& userData, int rows) {
    static const int spread[] = {0, 1, 2, 0, 3, 7, 1, 5, 0, 9, 4, 1, 6, 2, 0, 7, 8, 1, 5, 9};
    std::vector<GPersonLook> looks(rows);
    for (int i = 0; i < rows; ++i) {
        looks[i].PersonType = spread[i % 20];
        // Rows 1, 4, 7 and so on of each block of 20 are not male; i / 20 restarts the pattern, so
        // row 21 gives 148 % 3 = 1, just as row 1 does.
        looks[i].Male = (i * 7 + i / 20) % 3 != 1;
    }
    std::vector<unsigned char> d = ReadFile(userData);
    if (!IsUserData(d)) return looks;
    // Capped at the table size, so a damaged count cannot lead past the person rows.
    uint32_t count = std::min<uint32_t>(U32(d, TagBytes + PersonBytes * PersonRows), PersonRows);
    // Rows beyond the stored count keep the looks from the spread.
    for (uint32_t i = 0; i < count && static_cast<int>(i) < rows; ++i) {
        size_t at = TagBytes + PersonBytes * i;
        looks[i].PersonType = d[at + 64] <= 9 ? d[at + 64] : 1;
        looks[i].Male = d[at + 65] != 0;
    }
    return looks;
}

std::vector<GCarLook> ReadCarLooks(const std::string& userData, int rows) {
    static const int spread[] = {4, 0, 2, 6, 7, 8, 5, 11, 1, 3, 16, 4, 12, 10, 17, 9, 13, 18, 14, 15, 19, 4};
    std::vector<GCarLook> looks(rows);
    for (int i = 0; i < rows; ++i) {
        looks[i].BodyStyle = spread[i % 22];
        // The first matching test wins: row 36 fits both i % 11 == 3 and i % 7 == 1 and gets 2.
        looks[i].SetType = i % 11 == 3 ? 2 : i % 7 == 1 ? 1 : i % 13 == 5 ? 3 : 0;
    }
    std::vector<unsigned char> d = ReadFile(userData);
    if (!IsUserData(d)) return looks;
    uint32_t count = std::min<uint32_t>(U32(d, CarsAt + CarBytes * CarRows), CarRows);
    for (uint32_t i = 0; i < count && static_cast<int>(i) < rows; ++i) {
        size_t at = CarsAt + CarBytes * i;
        looks[i].SetType = d[at + 64] <= 3 ? d[at + 64] : 0;
        // Styles run from 0 to 19, and anything higher becomes 4, the commonest style in the
        // spread.
        looks[i].BodyStyle = d[at + 65] <= 19 ? d[at + 65] : 4;
        // The cap is applied while the value is unsigned, so a huge number becomes 100 instead of
        // turning negative in the cast.
        looks[i].Speed = static_cast<int>(std::min<uint32_t>(U32(d, at + 140), 100));
    }
    return looks;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_pictures <Images folder> [user-data file] [icons folder]\n");
        return 2;
    }
    std::string dir = argv[1];
    std::string userData = argc > 2 ? argv[2] : "";
    std::string icons = argc > 3 ? argv[3] : "";
    try {
        std::filesystem::create_directories(dir);
        if (dir.back() != '/') dir += '/';
        DrawSkins(dir);
        DrawGlyphs(dir);
        DrawPersons(dir, ReadPersonLooks(userData, PersonStripFiles * 10));
        DrawPlacePeople(dir);
        DrawCars(dir, ReadCarLooks(userData, CarStripFiles * 10));
        DrawPlaces(dir);
        DrawItems(dir);
        DrawMaps(dir);
        DrawScenes(dir);
        WriteCursors(dir);
        DrawIcons(dir, icons);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
