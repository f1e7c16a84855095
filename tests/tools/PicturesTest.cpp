// The game's pictures as the build leaves them in Images/: every file the manifest names with its size and
// cells, the facts the windows rely on (transparent keys, mask bytes, water where no pin may stand, cursor
// files), repeatable bytes, and a contact sheet to look at.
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

// Water lies under exactly the cells no pin may take (and pins never stand in the sea).
TEST(Pictures, CityMapsShowWaterOnTheirBlockedCells) {
    struct Case {
        int city;
        std::vector<std::pair<int, int>> water, land;
    };
    const std::vector<Case> cases = {
        {3, {{3, 0}, {7, 0}, {5, 1}, {3, 1}, {7, 1}}, {{2, 0}, {8, 1}, {5, 2}}},
        {4, {{18, 19}, {19, 18}, {19, 19}}, {{18, 18}, {17, 19}}},
        {5, {{14, 19}, {15, 16}, {14, 11}, {19, 8}, {17, 7}, {18, 6}}, {{16, 12}, {18, 14}, {3, 3}}},
    };
    auto blue = [](Px p) { return p.b > p.r + 40 && p.b > p.g + 20; };
    for (const Case& c : cases) {
        char name[32];
        std::snprintf(name, sizeof name, "city%02d.bmp", c.city);
        SCOPED_TRACE(name);
        TBitmap b;
        ASSERT_TRUE(Load(b, name));
        // The map draws the picture at (1, 1), so cell (x, y) begins at picture pixel 16x - 1.
        for (auto [x, y] : c.water) EXPECT_TRUE(blue(At(b, 16 * x + 7, 16 * y + 7))) << x << "," << y;
        for (auto [x, y] : c.land) EXPECT_FALSE(blue(At(b, 16 * x + 7, 16 * y + 7))) << x << "," << y;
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
