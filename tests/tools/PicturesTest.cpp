// The game's pictures as the build leaves them in Images/: every file the manifest names with its size and
// cells, the facts the windows rely on (transparent keys, mask bytes, water where no pin may stand, cursor
// files), and repeatable bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "platform/Graphics.h"
#include "tools/pictures/Manifest.h"
#include "world/CityMap.h"

namespace {

std::string Images() { return GetExeFolder() + "Images/"; }

struct Px {
    int r, g, b;
    bool operator==(const Px&) const = default;
};

Px At(const TBitmap& b, int x, int y) {
    const uint8_t* p = b.ScanLine(y) + 4 * x;
    return Px{p[2], p[1], p[0]};
}

bool Load(TBitmap& b, const std::string& name) { return b.LoadFromFile(Images() + name); }

std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<unsigned char> d(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(d.data()), static_cast<std::streamsize>(d.size()));
    return d;
}

unsigned U16(const std::vector<unsigned char>& d, size_t at) { return d[at] | d[at + 1] << 8; }
uint32_t U32(const std::vector<unsigned char>& d, size_t at) { return U16(d, at) | U16(d, at + 2) << 16; }

// Distinct colours inside a rectangle: a drawn cell has many, a blank one few.
size_t Colours(const TBitmap& b, int x0, int y0, int w, int h) {
    std::vector<uint32_t> seen;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            Px p = At(b, x, y);
            uint32_t v = p.r << 16 | p.g << 8 | p.b;
            if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
            if (seen.size() > 8) return seen.size();
        }
    return seen.size();
}

// Rows of the button sheets that no window uses, left blank on purpose.
bool UnusedRow(const std::string& sheet, int row) {
    static const std::pair<const char*, int> unused[] = {{"buttons.bmp", 24}, {"buttons.bmp", 29}, {"buttons.bmp", 32},
                                                         {"buttons.bmp", 33}, {"buttons.bmp", 34}, {"buttons4.bmp", 5},
                                                         {"buttons4.bmp", 6}, {"buttons4.bmp", 9}};
    for (auto& u : unused)
        if (sheet == u.first && row == u.second) return true;
    return false;
}

} // namespace

TEST(Pictures, EveryManifestFileExistsWithItsSizeAndDrawnCells) {
    for (const GPictureFile& e : PictureFiles) {
        for (int n = 1; n <= e.Files; ++n) {
            std::string name = PictureFileName(e, n);
            SCOPED_TRACE(name);
            if (e.Kind == GPictureKind::Cursor) {
                EXPECT_TRUE(std::filesystem::exists(Images() + name));
                continue;
            }
            TBitmap b;
            ASSERT_TRUE(Load(b, name));
            EXPECT_EQ(b.Width(), e.Width);
            EXPECT_EQ(b.Height(), e.Height);
            bool rows = e.Kind == GPictureKind::Sheet;
            EXPECT_EQ(rows ? e.CellWidth : e.Cells * e.CellWidth, e.Width);
            EXPECT_EQ(rows ? e.Cells * e.CellHeight : e.CellHeight, e.Height);
            for (int c = 0; c < e.Cells; ++c) {
                if (rows && UnusedRow(name, c + 1)) continue;
                int x = rows ? 0 : c * e.CellWidth, y = rows ? c * e.CellHeight : 0;
                EXPECT_GT(Colours(b, x, y, e.CellWidth, e.CellHeight), 2u) << "cell " << c << " is blank";
            }
        }
    }
}

// What the windows take for granted, from the way they load and cut each picture.
TEST(Pictures, SizesTheWindowsCutFrom) {
    struct Case {
        const char* name;
        int minW, maxW, minH, maxH;
    };
    static const Case cases[] = {
        {"background.bmp", 692, 99999, 555, 99999},       // the widest and the tallest window
        {"background_crime.bmp", 758, 99999, 533, 99999}, // the action screen
        {"background_caption.bmp", 758, 99999, 20, 99999},
        {"assorted.bmp", 24, 99999, 12, 99999},
        {"persons01.bmp", 520, 520, 100, 100},   // frames of 52 x 100
        {"persons25.bmp", 520, 520, 100, 100},   // 250 template rows
        {"cars30.bmp", 1300, 1300, 100, 100},    // 300 car models, frames of 130 x 100
        {"cars01s.bmp", 320, 320, 1, 31},        // copied one pixel down onto a 32 x 32 tile
        {"buttons.bmp", 98, 98, 35 * 24, 99999}, // row 35, the police computer
        {"buttons2.bmp", 53, 53, 6 * 24, 99999},
        {"buttons3.bmp", 106, 106, 2 * 38, 99999},
        {"buttons4.bmp", 32, 32, 10 * 16, 99999}, // rows 7, 8 and 10: the person buttons
        {"city07.bmp", 360, 360, 360, 360},
        {"mapgroups03s.bmp", 64, 64, 32, 32},   // kinds 21 and 22
        {"bagitems13.bmp", 900, 900, 100, 100}, // ids 121 to 129
        {"activities.bmp", 504, 504, 36, 36},
        {"checkbox.bmp", 36, 36, 18, 18},
        {"arrested.bmp", 400, 400, 100, 100},
        {"selmap_a.bmp", 46, 46, 46, 46},
        {"dragobject_a.bmp", 36, 36, 36, 36},
        {"selgroup_a.bmp", 104, 104, 70, 70},
        {"items_bgcar.bmp", 198, 99999, 110, 99999},
        {"map_usa.bmp", 1, 316, 1, 207}, // from (8, 84) to the picture at x 324 and the buttons at y 291
        {"map_world.bmp", 1, 264, 1, 190},
        {"nopersonimage.bmp", 100, 100, 100, 100},
        {"nocarimage.bmp", 130, 130, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap b;
        ASSERT_TRUE(Load(b, c.name));
        EXPECT_GE(b.Width(), c.minW);
        EXPECT_LE(b.Width(), c.maxW);
        EXPECT_GE(b.Height(), c.minH);
        EXPECT_LE(b.Height(), c.maxH);
    }
}

// Person frames are drawn over the panel colour with their bottom-left pixel as the key, and their face
// square is cut raw as the small portrait; map pins and icons key out their corner.
TEST(Pictures, KeyedPicturesCarryTheirKeyInTheBottomLeftPixel) {
    struct Case {
        const char* name;
        int cell, cellH, cells;
        Px key;
    };
    const Px paper{218, 185, 132}, magenta{255, 0, 255};
    static const Case cases[] = {
        {"persons01.bmp", 52, 100, 10, paper},    {"persons13.bmp", 52, 100, 10, paper},
        {"mapgroups01.bmp", 100, 100, 10, paper}, {"mapgroups02s.bmp", 32, 32, 10, magenta},
        {"msgboxe.bmp", 50, 50, 1, paper},        {"pin_focused.bmp", 16, 16, 1, paper},
        {"map_usa.bmp", 312, 206, 1, paper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap b;
        ASSERT_TRUE(Load(b, c.name));
        for (int f = 0; f < c.cells; ++f) {
            EXPECT_EQ(At(b, f * c.cell, c.cellH - 1), c.key) << "frame " << f;
            EXPECT_NE(At(b, f * c.cell + c.cell / 2, c.cellH / 2), c.key) << "frame " << f << " has no figure";
        }
    }
    // The face of every person frame fills most of its square.
    TBitmap b;
    ASSERT_TRUE(Load(b, "persons01.bmp"));
    for (int f = 0; f < 10; ++f) {
        int figure = 0;
        for (int y = 4; y < 36; ++y)
            for (int x = 10 + 52 * f; x < 42 + 52 * f; ++x) figure += !(At(b, x, y) == paper);
        EXPECT_GT(figure, 32 * 32 / 2) << "frame " << f;
    }
}

TEST(Pictures, MasksWeighWithTheirBlueByte) {
    struct Case {
        const char* name;
        int clearX, clearY; // a point the mark leaves alone
        int fullX, fullY;   // a point it covers fully
    };
    static const Case cases[] = {
        {"selmap_a.bmp", 23, 23, 23, 3},    // a ring round the pin
        {"sellabel_a.bmp", 0, 0, 62, 11},   // the whole label but its corners
        {"selobject_a.bmp", 15, 15, 0, 15}, // a glow along the edge; the icon shows through
        {"dropobject_a.bmp", 16, 16, 0, 0}, {"dragobject_a.bmp", 18, 18, 1, 18}, // the two pixels around the slot
        {"selgroup_a.bmp", 52, 35, 0, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap b;
        ASSERT_TRUE(Load(b, c.name));
        EXPECT_EQ(At(b, c.clearX, c.clearY).b, 0);
        EXPECT_EQ(At(b, c.fullX, c.fullY).b, 255);
    }
}

// The water of every city map lies exactly on the pins of the cells no pin may take, as the map frame places
// pins over the picture, and runs on to the picture's edge from the grid's outer ring (the sea and the bays
// meet the map's edge); the rivers that pins may cover are of a blue of their own.
TEST(Pictures, CityMapWaterCoversExactlyTheBlockedCellsPins) {
    GCityMap map;
    const int side = 360; // the city picture
    const int shift = PinInset - MapPictureInset;
    auto blue = [](Px p) { return p.b > p.r + 40 && p.b > p.g + 20; };
    auto sea = [](Px p) {
        auto near = [&](Px c) {
            return std::abs(p.r - c.r) <= 6 && std::abs(p.g - c.g) <= 6 && std::abs(p.b - c.b) <= 6;
        };
        return near(Px{70, 120, 180}) || near(Px{91, 156, 234});
    };
    int blockedCities = 0;
    for (int city = 1; city <= 7; ++city) {
        char name[32];
        std::snprintf(name, sizeof name, "city%02d.bmp", city);
        SCOPED_TRACE(name);
        TBitmap b;
        ASSERT_TRUE(Load(b, name));
        ASSERT_EQ(b.Width(), side);
        std::vector<bool> water(side * side, false);
        bool blocked = false;
        for (int cy = 0; cy < MapCells; ++cy)
            for (int cx = 0; cx < MapCells; ++cx) {
                if (map.IsCellFree(city, cx, cy)) continue;
                blocked = true;
                int x0 = cx == 0 ? 0 : MapCellPixels * cx + shift, y0 = cy == 0 ? 0 : MapCellPixels * cy + shift;
                int x1 = cx == MapCells - 1 ? side : MapCellPixels * cx + shift + PinPixels;
                int y1 = cy == MapCells - 1 ? side : MapCellPixels * cy + shift + PinPixels;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) water[y * side + x] = true;
            }
        blockedCities += blocked;
        int dry = 0, stray = 0;
        std::string first;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                Px p = At(b, x, y);
                bool wrong = water[y * side + x] ? !blue(p) : sea(p);
                if (!wrong) continue;
                (water[y * side + x] ? dry : stray)++;
                if (first.empty()) first = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(dry, 0) << "land on a blocked cell's pin, first at " << first;
        EXPECT_EQ(stray, 0) << "sea outside the blocked cells' pins, first at " << first;
    }
    EXPECT_EQ(blockedCities, 3); // the sea of city 3, the bay of city 4, the river of city 5
}

// The places and the people of a trade stand side by side on the map and in the object frame: no two frames
// of a strip may look alike, measured as the share of pixels that differ plainly between them.
TEST(Pictures, FramesOfAPlaceOrTradeStripDifferAtAGlance) {
    static const char* const strips[] = {"crowds01",  "raceareas01", "houses01",    "houses02",  "banks01",
                                         "shops01",   "gangs01",     "gangs02",     "doctors01", "stylists01",
                                         "repairs01", "forgers01",   "trainings01", "stores01",  "dealers01",
                                         "bosses01",  "officials01", "airports01",  "lenders01", "informers01"};
    const int cell = 100;
    for (const char* strip : strips) {
        SCOPED_TRACE(strip);
        TBitmap b;
        ASSERT_TRUE(Load(b, std::string(strip) + ".bmp"));
        int frames = b.Width() / cell;
        for (int i = 0; i < frames; ++i)
            for (int j = i + 1; j < frames; ++j) {
                int differ = 0;
                for (int y = 0; y < b.Height(); ++y)
                    for (int x = 0; x < cell; ++x) {
                        Px p = At(b, i * cell + x, y), q = At(b, j * cell + x, y);
                        differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
                    }
                EXPECT_GT(differ, cell * b.Height() * 4 / 100) << "frames " << i + 1 << " and " << j + 1;
            }
    }
}

TEST(Pictures, CursorsAreWindowsCursorFiles) {
    for (const char* name :
         {"crmain.cur", "crdragone.cur", "crdragmany.cur", "crdragmoney.cur", "crdragreject.cur", "crdragquest.cur"}) {
        SCOPED_TRACE(name);
        std::vector<unsigned char> d = Bytes(Images() + name);
        ASSERT_GE(d.size(), 62u);
        EXPECT_EQ(U16(d, 0), 0u);
        EXPECT_EQ(U16(d, 2), 2u); // a cursor, not an icon
        EXPECT_EQ(U16(d, 4), 1u);
        EXPECT_EQ(d[6], 32);
        EXPECT_EQ(d[7], 32);
        EXPECT_LT(U16(d, 10), 32u); // hot spot inside
        EXPECT_LT(U16(d, 12), 32u);
        uint32_t size = U32(d, 14), offset = U32(d, 18);
        ASSERT_EQ(offset + size, d.size());
        EXPECT_EQ(U32(d, offset), 40u);
        EXPECT_EQ(U32(d, offset + 8), 64u); // colour and mask rows together
        EXPECT_EQ(U16(d, offset + 14), 32u);
        // The hot spot is on the drawn arrow, and the far corner is clear in the AND mask.
        size_t xorRow = offset + 40 + (31 - U16(d, 12)) * 128 + U16(d, 10) * 4;
        EXPECT_EQ(d[xorRow + 3], 255);
        size_t andRow = offset + 40 + 32 * 32 * 4 + (31 - 31) * 4;
        EXPECT_EQ(d[andRow + 3] & 1, 1);
    }
}

// Running the generator again gives the same bytes.
TEST(Pictures, GeneratorRepeatsItsBytes) {
    std::string tool = GetExeFolder() + "../tools/make_pictures";
    ASSERT_TRUE(std::filesystem::exists(tool));
    std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("kestrane_pictures_" + std::to_string(getpid()));
    std::filesystem::remove_all(out);
    std::string command = tool + " " + out.string() + " " + GetExeFolder() + "UserData/userdata.dat";
    ASSERT_EQ(std::system(command.c_str()), 0);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        ++files;
        std::string name = entry.path().filename().string();
        EXPECT_EQ(Bytes(entry.path().string()), Bytes(Images() + name)) << name;
    }
    EXPECT_GT(files, 200u);
    std::filesystem::remove_all(out);
}

// The icon is the title's seal on nothing: clear in its corners, whole in its middle, with the ring's gold at its
// edge, for the windows (a 32-bit bitmap) and at each of the desktop's sizes (PNG pictures the install takes).
TEST(Pictures, TheIconIsTheTitlesSealOnNothingAtEverySize) {
    TBitmap icon;
    ASSERT_TRUE(Load(icon, "kestrane.bmp"));
    ASSERT_EQ(icon.PixelFormat(), pf32bit);
    auto alpha = [&](int x, int y) { return icon.ScanLine(y)[4 * x + 3]; };
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
    EXPECT_EQ(alpha(32, 32), 255);
    const Px ring = At(icon, 32, 2); // the ring's top, 2 pixels in
    EXPECT_GT(ring.r, ring.b + 60) << "gold";
    EXPECT_EQ(alpha(32, 2), 255);
    const std::string icons = GetExeFolder() + "../icons/hicolor/";
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::vector<unsigned char> png = Bytes(icons + name + "/apps/kestrane.png");
        ASSERT_GT(png.size(), 33u) << name;
        EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG") << name;
        // IHDR: the width and height big-endian, 8 bits, colour type 6 (RGBA).
        auto be = [&](size_t at) {
            return uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        };
        EXPECT_EQ(be(16), uint32_t(size)) << name;
        EXPECT_EQ(be(20), uint32_t(size)) << name;
        EXPECT_EQ(png[24], 8) << name;
        EXPECT_EQ(png[25], 6) << name;
    }
}
