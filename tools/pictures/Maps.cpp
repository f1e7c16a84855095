// The seven city maps (a street grid on the 16-pixel cells of the placement grid, blocks of roofs, parks,
// and water over exactly the cells no pin may take), the country map with its seven cities and the map of
// the retirement destinations.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "tools/pictures/Pictures.h"
#include "world/CityMap.h"

namespace {

const Rgb Ink = {28, 22, 18};

struct GCityLook {
    Rgb Ground, Street, Block, Park;
    Rgb Roofs[4];
    double Parks;                                 // share of blocks that are parks
    int Avenue;                                   // every how many streets one is an avenue
    bool Diagonal;                                // a boulevard across the grid
    std::vector<std::pair<double, double>> River; // a thin river, in pixels, that pins may cover
    std::vector<std::pair<int, int>> Water;       // the blocked cells
};

std::vector<std::pair<int, int>> Cells(std::initializer_list<std::pair<int, int>> list) { return list; }

std::vector<GCityLook> CityLooks() {
    std::vector<GCityLook> c(8);
    // 1: desert city, a bright strip down the middle.
    c[1] = {{214, 190, 150},
            {150, 146, 140},
            {200, 180, 140},
            {120, 160, 80},
            {{220, 200, 170}, {190, 170, 150}, {236, 220, 196}, {170, 120, 90}},
            0.04,
            3,
            true,
            {},
            {}};
    // 2: flat and green, a bayou winding across.
    c[2] = {{150, 170, 120},
            {140, 140, 140},
            {170, 170, 150},
            {90, 150, 70},
            {{180, 176, 170}, {150, 130, 120}, {200, 190, 170}, {120, 110, 110}},
            0.14,
            4,
            false,
            {{0, 230}, {60, 210}, {120, 240}, {200, 200}, {260, 226}, {358, 190}},
            {}};
    // 3: sprawl by the ocean; the top cells x 3 to 7 are the sea.
    c[3] = {{200, 186, 150},
            {150, 150, 150},
            {196, 184, 160},
            {110, 150, 80},
            {{210, 120, 90}, {230, 220, 200}, {180, 170, 150}, {200, 150, 110}},
            0.08,
            4,
            true,
            {},
            Cells({{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}})};
    // 4: bright and tropical; the bay in the bottom right corner.
    c[4] = {{180, 200, 150},
            {160, 160, 156},
            {220, 210, 190},
            {80, 170, 90},
            {{240, 200, 180}, {250, 240, 220}, {200, 230, 220}, {230, 180, 150}},
            0.12,
            3,
            false,
            {{0, 120}, {100, 130}, {180, 110}, {358, 130}},
            Cells({{18, 19}, {19, 18}, {19, 19}})};
    // 5: old brick city on a river along the east.
    c[5] = {{170, 160, 130},
            {130, 126, 120},
            {170, 130, 110},
            {90, 140, 70},
            {{150, 80, 60}, {130, 70, 56}, {170, 110, 90}, {110, 100, 96}},
            0.1,
            4,
            false,
            {{0, 60}, {80, 90}, {140, 140}, {200, 170}, {230, 196}},
            Cells({{14, 19}, {15, 18}, {15, 17}, {15, 16}, {15, 15}, {15, 14}, {14, 13}, {14, 12}, {14, 11}, {14, 10},
                   {14, 9},  {15, 8},  {16, 8},  {17, 8},  {18, 8},  {19, 8},  {17, 7},  {17, 6},  {18, 6},  {19, 6}})};
    // 6: harbour city with a river along the north.
    c[6] = {{160, 170, 140},
            {136, 136, 136},
            {176, 160, 140},
            {80, 140, 70},
            {{140, 90, 70}, {160, 150, 140}, {120, 110, 100}, {190, 180, 170}},
            0.12,
            3,
            true,
            {{0, 40}, {90, 56}, {180, 44}, {260, 70}, {358, 60}},
            {}};
    // 7: river city of the plains, wide avenues.
    c[7] = {{170, 180, 130},
            {140, 140, 136},
            {186, 176, 150},
            {100, 160, 80},
            {{170, 160, 150}, {140, 120, 100}, {200, 190, 180}, {150, 150, 160}},
            0.1,
            5,
            false,
            {{0, 24}, {100, 40}, {170, 20}, {250, 36}, {358, 16}},
            {}};
    return c;
}

const Rgb Water = {70, 120, 180};
const Rgb RiverWater = {80, 130, 168};

// The pixels of the city picture that the pins of the blocked cells cover, as the map frame places them, run
// on to the picture's edge where a blocked cell lies in the grid's outer ring.
std::vector<bool> WaterMask(const std::vector<std::pair<int, int>>& cells) {
    std::vector<bool> mask(360 * 360, false);
    const int shift = PinInset - MapPictureInset;
    for (auto [cx, cy] : cells) {
        int x0 = MapCellPixels * cx + shift, y0 = MapCellPixels * cy + shift;
        int x1 = x0 + PinPixels, y1 = y0 + PinPixels;
        if (cx == 0) x0 = 0;
        if (cy == 0) y0 = 0;
        if (cx == MapCells - 1) x1 = 360;
        if (cy == MapCells - 1) y1 = 360;
        for (int y = std::max(0, y0); y < std::min(360, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(360, x1); ++x) mask[y * 360 + x] = true;
    }
    return mask;
}

void CityMap(TBitmap& b, int city, const GCityLook& look) {
    Prepare(b, 360, 360, look.Street);
    Painter p(b);
    Rng rng(city * 1000 + 7);
    p.Grain(0, 0, 360, 360, 0.05, city);
    // Blocks between the streets, which run along every other cell line.
    for (int by = 0; by < 12; ++by)
        for (int bx = 0; bx < 12; ++bx) {
            int x0 = bx * 32, y0 = by * 32;
            int wl = bx % look.Avenue == 0 ? 4 : 2, wt = by % look.Avenue == 0 ? 4 : 2;
            int x1 = x0 + 32 - 2, y1 = y0 + 32 - 2;
            x0 += wl;
            y0 += wt;
            // What each city has that the others lack: the desert round the gambling town and its casinos
            // along the middle avenue, the hills by the ocean, the big park of the plains city.
            bool edge = bx == 0 || by == 0 || bx == 11 || by == 11;
            if ((city == 1 && edge && rng.Chance(0.8)) || (city == 3 && bx < 2 && by < 4)) {
                Rgb sand = city == 1 ? Rgb{222, 196, 150} : Rgb{150, 150, 96};
                p.Rect(x0 - wl, y0 - wt, x1 + 2, y1 + 2, sand);
                for (int t = 0; t < 6; ++t)
                    p.Disc(x0 + rng.Int(28), y0 + rng.Int(28), city == 1 ? 1.2 : 3,
                           city == 1 ? Rgb{150, 140, 90} : Rgb{110, 120, 70});
                rng.Next();
                continue;
            }
            if (city == 1 && (bx == 5 || bx == 6) && by > 1 && by < 10) {
                static const Rgb casino[] = {{230, 190, 60}, {200, 50, 60}, {150, 70, 170}, {240, 240, 230}};
                Rgb c = casino[(bx + by) % 4];
                p.Rect(x0, y0, x1, y1, Shade(c, 0.7));
                p.Rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, c);
                p.Rect(x0 + 4, y0 + 4, x1 - 4, y0 + 8, Shade(c, 1.3));
                if (by % 3 == 0) p.Ellipse((x0 + x1) / 2.0, y1 - 6, 6, 3, Rgb{80, 180, 230});
                continue;
            }
            if (city == 7 && bx >= 7 && bx <= 8 && by >= 6 && by <= 8) {
                p.Rect(x0 - wl, y0 - wt, x1 + 2, y1 + 2, look.Park);
                for (int t = 0; t < 6; ++t) p.Disc(x0 + rng.Int(28), y0 + rng.Int(28), 3, Shade(look.Park, 1.15));
                continue;
            }
            if (rng.Chance(look.Parks)) {
                p.Rect(x0, y0, x1, y1, look.Park);
                for (int t = 0; t < 5; ++t) {
                    double tx = x0 + 3 + rng.Int(std::max(1, x1 - x0 - 6)),
                           ty = y0 + 3 + rng.Int(std::max(1, y1 - y0 - 6));
                    p.Disc(tx + 1, ty + 1, 3, Shade(look.Park, 0.7));
                    p.Disc(tx, ty, 3, Shade(look.Park, 1.15));
                }
                continue;
            }
            p.Rect(x0, y0, x1, y1, look.Block);
            // Buildings: two to four lots, each a roof with its shadow.
            int lots = 2 + rng.Int(3);
            for (int l = 0; l < lots; ++l) {
                bool split = (x1 - x0) > (y1 - y0) ? true : rng.Chance(0.5);
                double a0 = split ? x0 + (x1 - x0) * l / double(lots) : x0;
                double a1 = split ? x0 + (x1 - x0) * (l + 1) / double(lots) : x1;
                double c0 = split ? y0 : y0 + (y1 - y0) * l / double(lots);
                double c1 = split ? y1 : y0 + (y1 - y0) * (l + 1) / double(lots);
                Rgb roof = Shade(look.Roofs[rng.Int(4)], 0.9 + rng.Real() * 0.2);
                p.Rect(a0 + 2, c0 + 2, a1, c1, Shade(look.Block, 0.7));
                p.Rect(a0 + 1, c0 + 1, a1 - 1, c1 - 1, roof);
                p.Rect(a0 + 1, c0 + 1, a1 - 1, c0 + 2, Shade(roof, 1.2));
            }
        }
    // Avenue centre lines.
    for (int k = 0; k <= 12; k += look.Avenue) {
        for (int y = 0; y < 360; y += 8) p.Rect(k * 32 + 1, y, k * 32 + 2, y + 4, Rgb{230, 200, 90});
        for (int x = 0; x < 360; x += 8) p.Rect(x, k * 32 + 1, x + 4, k * 32 + 2, Rgb{230, 200, 90});
    }
    if (look.Diagonal) {
        double sx = city == 1 ? 40 : 0, ex = city == 1 ? 330 : 358;
        p.Line(sx, 358, ex, 0, 7, look.Street);
        p.Line(sx, 358, ex, 0, 1, Rgb{230, 200, 90});
    }
    // Rivers that pins may cover, in a river blue of their own so that they never pass for the water of the
    // blocked cells.
    for (size_t i = 0; i + 1 < look.River.size(); ++i) {
        p.Line(look.River[i].first, look.River[i].second, look.River[i + 1].first, look.River[i + 1].second, 7,
               Shade(RiverWater, 0.8));
        p.Line(look.River[i].first, look.River[i].second, look.River[i + 1].first, look.River[i + 1].second, 5,
               RiverWater);
    }
    if (look.Water.empty()) return;
    // The water of the blocked cells: a beach round the sea and the bay, a darker shore line inside, and
    // rows of short waves.
    std::vector<bool> water = WaterMask(look.Water);
    auto wet = [&](int x, int y) { return x < 0 || y < 0 || x >= 360 || y >= 360 || water[y * 360 + x]; };
    auto near = [&](int x, int y, int d) {
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx) {
                int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < 360 && ny < 360 && water[ny * 360 + nx]) return true;
            }
        return false;
    };
    bool beach = city == 3 || city == 4;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 360; ++x) {
            if (!water[y * 360 + x]) {
                if (beach && near(x, y, 4)) p.Put(x, y, Rgb{236, 214, 160});
                continue;
            }
            bool shore = !wet(x - 1, y) || !wet(x + 1, y) || !wet(x, y - 1) || !wet(x, y + 1);
            // Dashes five pixels long every 16 pixels along every eighth row, each row shifted by half a step.
            bool wave = y % 8 == 4 && (x + (y / 8 % 2) * 8) % 16 < 5 && wet(x - 3, y) && wet(x + 7, y) &&
                        wet(x, y - 3) && wet(x, y + 3);
            p.Put(x, y, shore ? Shade(Water, 0.8) : wave ? Shade(Water, 1.3) : Water);
        }
}

// The country: the lower 48 states in rough outline, the seven cities where the travel dialog puts their pins.
void CountryMap(TBitmap& b) {
    Prepare(b, 312, 206, Paper);
    Painter p(b);
    std::vector<double> land = {
        22,  14,  120, 14,  170, 16,  196, 26,  210, 40,  224, 34,  240, 44,  258, 36,  270, 30,  286, 20,  298, 10,
        306, 16,  304, 28,  294, 38,  294, 48,  282, 52,  272, 58,  266, 66,  264, 76,  266, 84,  262, 96,  272, 104,
        282, 116, 276, 128, 266, 138, 262, 150, 268, 164, 272, 180, 268, 196, 262, 198, 254, 186, 246, 172, 240, 164,
        226, 164, 212, 166, 200, 168, 186, 168, 172, 174, 162, 180, 152, 190, 148, 198, 138, 188, 128, 172, 116, 158,
        104, 158, 96,  150, 70,  148, 40,  146, 30,  140, 24,  126, 18,  108, 14,  86,  14,  60,  18,  36};
    p.Poly(land, Rgb{226, 214, 170});
    // The mountains of the west, the great river down the middle.
    for (int i = 0; i < 9; ++i) {
        double x = 52 + (i % 3) * 12 + (i / 3) * 6, y = 40 + (i / 3) * 28;
        p.Poly({x - 6, y + 6, x, y - 4, x + 6, y + 6}, Rgb{196, 176, 130});
    }
    p.PolyLine({186, 20, 182, 50, 188, 80, 184, 110, 190, 140, 186, 170}, 1.6, Water);
    p.PolyLine({130, 60, 150, 90, 184, 110}, 1.2, Water);
    p.PolyLine(land, 1.6, Rgb{110, 80, 50}, true);
    // The Great Lakes.
    p.Ellipse(200, 30, 12, 4, Water);
    p.Ellipse(216, 46, 4, 10, Water);
    p.Ellipse(232, 46, 6, 4, Water);
    p.Ellipse(248, 40, 8, 3, Water);
}

// Where the retirement dialog writes the destinations' names on this map, in its pixels: the dialog's label
// points less the map's corner (60, 100) and plus the 20 pixels it draws everything lower. The names are in
// Arial 9, a Chinese character 12 pixels wide and the line 14 high.
struct GMapLabel {
    int x, y, characters;
};
const GMapLabel DestinationLabels[] = {{18, 160, 3}, {48, 48, 9}, {96, 136, 4}, {188, 128, 3}};

// The destinations of a retirement: ocean, the west of the continent, islands; each destination's name on a
// paper ground, which navy reads on where the sea would swallow it, and no coast or island runs under a name.
// Each pin's point comes down onto the top edge of its name's ground.
void WorldMap(TBitmap& b) {
    Prepare(b, 260, 180, Water);
    Painter p(b);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 260; ++x) {
            double n = Fractal(x / 30.0, y / 30.0, 77, 3);
            p.Put(x, y, Shade(Mix(Rgb{60, 110, 170}, Rgb{90, 150, 200}, n), 1.0));
        }
    std::vector<double> land = {96,  0,   260, 0,   260, 84,  240, 90,  232, 96,  230, 108, 226, 112, 220, 104, 214,
                                96,  200, 96,  188, 100, 182, 110, 180, 124, 186, 140, 202, 150, 214, 158, 224, 172,
                                218, 180, 190, 180, 170, 162, 156, 148, 146, 134, 140, 118, 138, 108, 142, 124, 138,
                                130, 134, 118, 128, 104, 124, 90,  118, 74,  118, 56,  114, 40,  104, 24};
    const Rgb coast{90, 70, 40};
    p.Poly(land, Rgb{190, 180, 120});
    p.PolyLine(land, 1.2, coast, true);
    // Mountains near the ski resort, beside its pin and above its name; the islands of Hawaii under their pin.
    for (int i = 0; i < 4; ++i) p.Poly({134.0 + i * 8, 44, 139.0 + i * 8, 34, 144.0 + i * 8, 44}, Rgb{240, 240, 240});
    for (auto [x, y, r] : {std::tuple{9.0, 176.0, 2.6}, {3.0, 174.0, 1.8}, {14.0, 178.0, 1.6}})
        p.DiscO(x, y, r, Rgb{190, 180, 120}, coast, 1);
    // The small islands lie east of the peninsula's tip (226, 112), the long one south-east of it, clear of the
    // name beside the tip.
    for (auto [x, y] : {std::pair{240.0, 104.0}, {245.0, 110.0}, {250.0, 116.0}, {243.0, 120.0}})
        p.EllipseO(x, y, 3, 1.6, Rgb{210, 200, 140}, coast, 0.8);
    p.EllipseO(243, 138, 13, 3, Rgb{190, 180, 120}, coast, 1);
    // The grounds: one pixel of edge two rows above the name and three columns beside it, and a row below.
    for (const GMapLabel& l : DestinationLabels) {
        const double right = l.x + 12.0 * l.characters;
        p.BoxO(l.x - 2.5, l.y - 1.5, right + 1.5, l.y + 14.5, 2, Rgb{242, 232, 200}, Rgb{120, 92, 56}, 1);
    }
    p.Grain(0, 0, 260, 180, 0.03, 78);
}

} // namespace

void DrawMaps(const std::string& dir) {
    std::vector<GCityLook> looks = CityLooks();
    for (int city = 1; city <= 7; ++city) {
        TBitmap b;
        CityMap(b, city, looks[city]);
        char name[32];
        std::snprintf(name, sizeof name, "city%02d.bmp", city);
        Save(b, dir + name);
    }
    TBitmap b;
    CountryMap(b);
    Save(b, dir + "map_usa.bmp");
    WorldMap(b);
    Save(b, dir + "map_world.bmp");
}
