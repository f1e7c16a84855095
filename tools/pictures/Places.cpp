// Places by variant (ATM spots, race areas, homes and mansions, banks, shopping centres, airports and the
// underground stores) and the map-group icons by group kind: round badges that read on the city maps.
#include <cmath>
#include <functional>

#include "tools/pictures/Pictures.h"

namespace {

// Outline colour of the buildings and props, also used for the dark rim of the map badges.
const Rgb Ink = {28, 22, 18};
const Rgb Glass = {150, 190, 214};
// Night colour of the windows, shared by the street lamps of the race areas and the bulb in the
// stores.
const Rgb Lit = {250, 220, 120};

// Day, dusk or night by variant.
int TimeOf(int v) { return v % 3; }

// Paints the top 80 units and leaves the ground below to the caller. The time of day comes from v
// % 3, so v = 1 is dusk, v = 2 night and v = 3 day; RaceArea passes 1 or 2 itself to pick the
// light it wants.
void Sky(Painter& p, int v) {
    static const Rgb tops[] = {{110, 160, 220}, {220, 130, 80}, {20, 26, 60}};
    static const Rgb bottoms[] = {{200, 224, 240}, {250, 210, 140}, {60, 60, 100}};
    int t = TimeOf(v);
    p.Gradient(0, 0, 100, 80, tops[t], bottoms[t]);
    if (t == 2) {
        // The seed depends on v alone, so the large and the small copy of a picture ask for the
        // same stars. RaceArea passes 2 for each of its nights, and those therefore share one
        // pattern.
        Rng rng(v * 13);
        for (int i = 0; i < 12; ++i) p.Disc(rng.Int(100), rng.Int(50), 0.8, Rgb{240, 240, 220});
    }
}

// Follows the same v % 3 as Sky, so the panes light up exactly when the sky behind them is dark.
Rgb WindowColour(int v) { return TimeOf(v) == 2 ? Lit : Glass; }

// At 32 pixels a caption drawn to scale is a smudge: the small pictures carry a sign plate with the name in
// the bitmap strikes of the Chinese face, which stay sharp at 11 pixels.
bool Small(const Painter& p) { return p.Scale() < 0.5; }
const char* const SharpFace = "WenQuanYi Zen Hei Sharp";

// Splits the area into cols by rows cells and insets each pane by 20% at the left, right and top
// and 15% at the bottom. For the mansion's upper row, 10 to 90 by 38 to 58 in six columns, a cell
// is 13.33 by 20, and the first pane runs from 12.67 to 20.67 across and 42 to 55 down.
void Windows(Painter& p, double x0, double y0, double x1, double y1, int cols, int rows, Rgb c, Rgb frame) {
    double w = (x1 - x0) / cols, h = (y1 - y0) / rows;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k)
            p.BoxO(x0 + k * w + w * 0.2, y0 + r * h + h * 0.2, x0 + (k + 1) * w - w * 0.2, y0 + (r + 1) * h - h * 0.15,
                   0.5, c, frame, 1);
}

// Variants 1 to 10 are plain houses and 11 to 20 mansions, which makes the second houses strip all
// mansions, as Strips puts ten in a file. The random numbers shape the plain houses; the mansions
// take none beyond the stars of Sky.
void Home(Painter& p, int v) {
    Rng rng(v * 7);
    Sky(p, v);
    p.Gradient(0, 78, 100, 100, Rgb{90, 150, 70}, Rgb{60, 110, 50});
    static const Rgb walls[] = {{230, 220, 196}, {200, 160, 120}, {170, 190, 210}, {236, 236, 230}, {190, 120, 90}};
    static const Rgb roofs[] = {{120, 50, 40}, {70, 70, 80}, {110, 80, 50}, {40, 60, 90}};
    // Walls and roofs by number, so that no two homes of a strip share both.
    Rgb wall = walls[v % 5], roof = roofs[(v * 3 + v / 5) % 4];
    bool luxury = v > 10;
    if (!luxury) {
        // The walls move but the door stays at 44 to 56, so the two windows below are measured
        // from the wall on one side and a fixed edge beside the door on the other.
        double x0 = 16 + rng.Int(8), x1 = 84 - rng.Int(8);
        p.BoxO(x0, 48, x1, 82, 0, wall, Ink, 1.5);
        // The chimney goes in before the roof so that the roof hides its foot. With x1 = 84 the
        // right slope crosses the chimney's sides at y = 33.2 and 38.8, both above its bottom at
        // 40; a steeper or higher roof must keep that true.
        if (rng.Chance(0.5)) p.Rect(x1 - 18, 22, x1 - 10, 40, Shade(roof, 0.8));
        p.PolyO({x0 - 6, 50, 50, 22, x1 + 6, 50}, roof, Ink, 1.5);
        p.BoxO(44, 60, 56, 82, 1, Rgb{110, 70, 40}, Ink, 1.5);
        p.Disc(54, 71, 1.2, Rgb{230, 200, 80});
        Windows(p, x0 + 2, 54, 42, 74, 1, 1, WindowColour(v), Ink);
        Windows(p, 58, 54, x1 - 2, 74, 1, 1, WindowColour(v), Ink);
        for (double x = 4; x < 100; x += 6) p.Line(x, 84, x, 92, 1.5, Rgb{250, 250, 246});
        p.Line(0, 86, 100, 86, 1.2, Rgb{250, 250, 246});
    } else {
        p.BoxO(8, 34, 92, 82, 0, wall, Ink, 1.5);
        p.PolyO({4, 36, 20, 22, 80, 22, 96, 36}, roof, Ink, 1.5);
        Windows(p, 10, 38, 90, 58, 6, 1, WindowColour(v), Ink);
        Windows(p, 10, 60, 40, 80, 2, 1, WindowColour(v), Ink);
        Windows(p, 60, 60, 90, 80, 2, 1, WindowColour(v), Ink);
        // The pillars, gable and door come after the windows because they stand in front of them:
        // the upper row runs across the full width, and its middle panes are partly covered here.
        for (double x : {42.0, 58.0}) p.Rect(x - 2, 40, x + 2, 82, Rgb{246, 244, 236});
        p.PolyO({38, 40, 50, 30, 62, 40}, Rgb{246, 244, 236}, Ink, 1);
        p.BoxO(45, 62, 55, 82, 1, Rgb{90, 50, 30}, Ink, 1);
        p.Box(0, 80, 30, 90, 4, Rgb{40, 100, 40});
        p.Box(70, 80, 100, 90, 4, Rgb{40, 100, 40});
        p.Rect(36, 88, 64, 100, Rgb{200, 196, 186});
        // Odd mansions get a pool. It spans y = 90 to 98, just below the hedge that ends at 90.
        if (v % 2) {
            p.Ellipse(82, 94, 14, 4, Rgb{80, 170, 220});
        }
    }
}

// Stone, columns and flag step by 5, 3 and 4, so a full combination comes back only after 60
// variants. The column count shares its v % 3 with Sky: four by day, five at dusk, six at night.
void Bank(Painter& p, int v) {
    Sky(p, v);
    // Banks by variant: the stone, the number of columns and the flag each repeat at their own step.
    static const Rgb stones[] = {{226, 220, 206}, {214, 186, 140}, {160, 160, 164}, {170, 100, 80}, {110, 104, 100}};
    Rgb stone = stones[v % 5];
    p.Rect(0, 84, 100, 100, Rgb{150, 146, 140});
    p.BoxO(10, 34, 90, 80, 0, stone, Ink, 1.5);
    p.PolyO({6, 34, 50, 12, 94, 34}, Shade(stone, 1.1), Ink, 1.5);
    int columns = 4 + v % 3;
    // Dividing by one less than the count pins the first column at 16 and the last at 80 whatever
    // the number: the pitch is 21.33 for four, 16 for five and 12.8 for six.
    double pitch = 64.0 / (columns - 1);
    for (int i = 0; i < columns; ++i)
        p.BoxO(16 + i * pitch, 40, 22 + i * pitch, 78, 0.5, Shade(stone, 1.15), Shade(stone, 0.7), 1);
    p.Rect(6, 78, 94, 82, Shade(stone, 0.9));
    p.Rect(2, 82, 98, 86, Shade(stone, 0.8));
    // Drawn after the columns, since with five of them the middle one stands at 48 to 54, right in
    // the doorway.
    p.BoxO(44, 56, 56, 78, 1, Rgb{60, 50, 40}, Ink, 1);
    if (Small(p)) {
        // The plate is 84 by 38 units, about 27 by 12 pixels at scale 0.32, which leaves room for
        // two characters of 11 pixels. It covers most of the gable, so it has to follow it.
        p.BoxO(8, 6, 92, 44, 2, Rgb{40, 46, 70}, Ink, 1.5);
        // The text size is in pixels and not in design units, so 11 is passed unscaled here, while
        // the ATM caption multiplies its size by Scale() itself.
        p.TextCentred(50, 25, "银行", SharpFace, 11, Rgb{250, 220, 120});
    } else {
        p.TextCentred(50, 28, "银行", "Arial", 11, Rgb{120, 90, 30}, fsBold);
    }
    p.Line(92, 34, 92, 10, 1, Ink);
    static const Rgb flags[] = {{30, 60, 140}, {180, 30, 30}, {30, 130, 60}, {230, 180, 30}};
    p.Rect(92, 10, 100, 16, flags[v % 4]);
}

void Shop(Painter& p, int v) {
    Sky(p, v);
    static const Rgb signs[] = {{200, 40, 40}, {40, 130, 60}, {30, 80, 170}, {230, 140, 20}};
    // Shops four apart share a sign colour but not a time of day, because 4 is no multiple of the
    // 3 that Sky steps by.
    Rgb sign = signs[v % 4];
    p.Rect(0, 78, 100, 100, Rgb{80, 80, 86});
    for (int x = 8; x < 100; x += 16) p.Line(x, 84, x - 4, 100, 1.5, Rgb{240, 240, 240});
    p.BoxO(4, 36, 96, 78, 0, Rgb{226, 222, 214}, Ink, 1.5);
    if (Small(p)) {
        // The small plate is taller than the large sign, 40 units or 12.8 pixels, to hold the
        // fixed 11-pixel text; it ends at 46, clear of the shop window at 50.
        p.BoxO(4, 6, 96, 46, 0, sign, Ink, 1.5);
        p.TextCentred(50, 26, "超市", SharpFace, 11, Rgb{255, 255, 255});
    } else {
        p.BoxO(4, 30, 96, 44, 0, sign, Ink, 1.5);
        p.TextCentred(50, 37, "超市", "Arial", 10, Rgb{255, 255, 255}, fsBold);
    }
    p.Rect(10, 50, 90, 76, WindowColour(v));
    // Bars every 16 units from 10 land exactly on the right edge at 90: six bars round five panes.
    // Changing the window's width means changing this step too.
    for (int x = 10; x <= 90; x += 16) p.Line(x, 50, x, 76, 1.2, Rgb{90, 96, 100});
    p.BoxLine(20, 84, 34, 92, 1, 1.5, Rgb{200, 200, 206});
    p.Line(20, 84, 16, 80, 1.5, Rgb{200, 200, 206});
}

void AtmSpot(Painter& p, int v) {
    Rng rng(v * 31);
    // A wall of its own for every spot, and the machine's housing in one of three colours.
    static const Rgb walls[] = {{170, 110, 80}, {190, 180, 160}, {120, 120, 130}, {90, 110, 90},
                                {200, 150, 90}, {110, 80, 110},  {60, 70, 90},    {220, 210, 190}};
    static const Rgb housings[] = {{90, 100, 110}, {140, 40, 40}, {50, 90, 60}};
    // Variants count from 1. A v of 0 would give an index of -1, so callers must start at 1; the
    // eight walls then match the eight spots of DrawPlaces.
    Rgb wall = walls[(v - 1) % 8];
    p.Rect(0, 0, 100, 78, wall);
    for (int y = 6; y < 78; y += 8) p.Line(0, y, 100, y, 0.8, Shade(wall, 0.85));
    p.Rect(0, 78, 100, 100, Rgb{160, 156, 150});
    p.BoxO(30, 18, 70, 74, 2, housings[v % 3], Ink, 1.5);
    p.Rect(30, 18, 70, 26, Rgb{30, 80, 170});
    // The floor of 5 keeps the caption from vanishing: at scale 0.32 the size works out at 2.56,
    // cut to 2, and is raised to 5, while the large picture uses 8.
    p.TextCentred(50, 22, "ATM", "Arial", std::max(5, static_cast<int>(8 * p.Scale())), Rgb{255, 255, 255}, fsBold);
    p.BoxO(38, 30, 62, 46, 1, Rgb{100, 190, 220}, Ink, 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.Rect(40 + 7 * c, 50 + 6 * r, 45 + 7 * c, 54 + 6 * r, Rgb{210, 210, 214});
    // Passers-by in the street.
    int n = 1 + v % 3;
    for (int i = 0; i < n; ++i) {
        // Passers-by alternate sides and step inwards: x is 12, 80 and 24 for i = 0, 1 and 2. Each
        // body is 12 wide, so the third ends at 30, where the machine's housing begins; a fourth
        // would walk on from 80 to 68 and cover it.
        double x = i % 2 ? 86 - i * 6 : 12 + i * 6;
        // A braced list is evaluated from left to right, so the random numbers go to red, green
        // and blue in that order, and both sizes get the same coats.
        Rgb coat = Rgb{rng.Range(30, 200), rng.Range(30, 160), rng.Range(30, 160)};
        p.BoxO(x - 6, 62, x + 6, 92, 3, coat, Ink, 1);
        p.DiscO(x, 56, 5, Rgb{230, 190, 150}, Ink, 1);
    }
}

// Race areas by variant: five places to race (an open highway, the docks, a desert road, a downtown street,
// a factory lot), the first five at dusk and the others at night under a start banner with flares.
void RaceArea(Painter& p, int v) {
    // Variants five apart share a place: 2 and 7 are both the docks. The value must not go
    // negative, as it indexes the grounds below, so v starts at 1.
    int place = (v - 1) % 5;
    bool night = v > 5;
    Sky(p, night ? 2 : 1);
    static const Rgb grounds[] = {{50, 60, 50}, {60, 64, 70}, {180, 140, 90}, {70, 66, 64}, {84, 80, 70}};
    // The ground starts at the horizon, y = 50, and covers the lower part of the sky, which
    // reaches down to 80. At night it is darkened to match.
    p.Rect(0, 50, 100, 100, night ? Shade(grounds[place], 0.6) : grounds[place]);
    Rng rng(v * 17);
    switch (place) {
    case 1: // The docks: water to the left, a crane and containers to the right.
        p.Rect(0, 50, 30, 100, Rgb{30, 60, 100});
        p.Line(78, 50, 78, 14, 3, Rgb{220, 140, 30});
        p.Line(60, 16, 96, 16, 3, Rgb{220, 140, 30});
        p.Line(66, 16, 66, 30, 1, Ink);
        // Three containers side by side, the middle one 8 units taller. They are drawn after the
        // crane and hide the foot of its mast.
        for (int k = 0; k < 3; ++k)
            p.BoxO(70 + k * 10, 40 - (k % 2) * 8, 80 + k * 10, 50, 0, k % 2 ? Rgb{40, 110, 160} : Rgb{180, 50, 40}, Ink,
                   1);
        break;
    case 2: // A desert road: a mesa and cacti.
        p.Poly({0, 50, 10, 36, 36, 36, 44, 50}, Rgb{170, 90, 60});
        for (double x : {12.0, 86.0}) {
            p.Line(x, 74, x, 54, 3, Rgb{60, 120, 60});
            p.Line(x - 4, 62, x - 4, 56, 2, Rgb{60, 120, 60});
            p.Line(x - 4, 63, x, 63, 2, Rgb{60, 120, 60});
        }
        break;
    case 3: // Downtown: towers on both sides with lit windows.
        for (int k = 0; k < 4; ++k) {
            // Two towers on each side, at 0 and 16 and at 68 and 84, leave the middle free for the
            // road, which meets the horizon between 40 and 60. The tower's random height is drawn
            // before its windows, so changing the order changes the skyline.
            double x0 = k < 2 ? k * 16 : 68 + (k - 2) * 16, h = 24 + rng.Int(20);
            p.Rect(x0, 50 - h, x0 + 15, 52, Rgb{40, 40, 56});
            for (double y = 50 - h + 3; y < 48; y += 5)
                for (double x = x0 + 2; x < x0 + 13; x += 4)
                    if (rng.Chance(0.5)) p.Rect(x, y, x + 2, y + 2, Lit);
        }
        break;
    case 4: // A factory lot: sheds with saw-tooth roofs and a chimney.
        // Each shed rises from 38 at its left to 32 at its right, and the next one starts low
        // again where it ends, at 16 and 28; that drop of 6 makes the teeth.
        for (int k = 0; k < 3; ++k)
            p.Poly({4.0 + k * 12, 50, 4.0 + k * 12, 38, 16.0 + k * 12, 32, 16.0 + k * 12, 50}, Rgb{110, 100, 96});
        p.Rect(84, 16, 90, 50, Rgb{120, 70, 60});
        p.Ellipse(88, 12, 6, 3, Rgb{150, 150, 150});
        break;
    default: // An open highway: hills and a road sign.
        p.Poly({0, 50, 24, 40, 50, 48, 76, 38, 100, 50}, Rgb{40, 70, 50});
        p.Line(88, 60, 88, 44, 1.5, Rgb{200, 200, 200});
        p.BoxO(80, 36, 96, 46, 1, Rgb{30, 110, 60}, Rgb{240, 240, 240}, 1);
        break;
    }
    // The road, its centre line and the lamps.
    p.Poly({40, 50, 60, 50, 100, 100, 0, 100}, Rgb{60, 60, 66});
    // The dashes grow towards the viewer to give depth: they start at 54, 66, 78 and 90, are 1 to
    // 4 wide and 4, 6, 8 and 10 long, so the last one ends on the bottom edge.
    for (int i = 0; i < 4; ++i) {
        double y = 54 + i * 12, w = 1 + i;
        p.Rect(50 - w / 2, y, 50 + w / 2, y + 4 + i * 2, Rgb{236, 210, 80});
    }
    // The sign mirrors one set of offsets about the centre line x = 50, for the left side and then
    // the right.
    for (int s : {-1, 1}) {
        p.Line(50 + s * 28, 96, 50 + s * 14, 56, 1.5, Rgb{30, 30, 30});
        p.Line(50 + s * 40, 100, 50 + s * 34, 34, 2, Rgb{80, 80, 86});
        p.Disc(50 + s * 34, 34, 3, Lit);
    }
    if (night) {
        // Twelve chequers of 10 by 6 span x = 20 to 80, over whatever towers or crane the place
        // has put there, so the banner must follow the scenery.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 6; ++c)
                p.Rect(20 + 10 * c, 14 + 6 * r, 30 + 10 * c, 20 + 6 * r,
                       (r + c) % 2 ? Rgb{250, 250, 250} : Rgb{20, 20, 20});
        p.Poly({14, 92, 18, 80, 22, 92}, Rgb{240, 120, 30});
        p.Poly({78, 92, 82, 80, 86, 92}, Rgb{240, 120, 30});
    }
    // The car waiting at the line, its colour by variant.
    static const Rgb cars[] = {{240, 60, 40}, {40, 160, 230}, {250, 200, 30}, {120, 220, 60}, {230, 230, 236}};
    // As 3 and 5 share no factor, variants 1 to 5 take the colours 3, 1, 4, 2 and 0, each once.
    // The night picture of a place repeats the car of its dusk one.
    p.Ellipse(50, 76, 12, 4, cars[(v * 3) % 5]);
}

void Airport(Painter& p, int v) {
    Sky(p, v);
    p.Rect(0, 76, 100, 100, Rgb{110, 110, 116});
    p.Line(0, 90, 100, 90, 1.5, Rgb{250, 250, 250});
    p.BoxO(6, 52, 74, 78, 2, Rgb{210, 214, 220}, Ink, 1.5);
    p.Rect(10, 58, 70, 70, WindowColour(v));
    p.BoxO(78, 30, 86, 78, 0, Rgb{200, 204, 210}, Ink, 1.2);
    // The tower's cab keeps the daylight glass at any hour, unlike the terminal's windows.
    p.BoxO(74, 22, 90, 32, 2, Glass, Ink, 1.2);
    // An airliner climbing.
    double x = 30 + v * 4, y = 26;
    // The aircraft moves 4 units to the right with each variant, its middle going from 34 to 66
    // over the nine airports. From v = 6 its nose passes in front of the tower's cab, so it is
    // drawn last. Its tip stays inside the square up to v = 11, where it reaches 98.
    p.PolyO({x - 22, y + 6, x + 18, y - 4, x + 24, y - 6, x + 22, y, x - 18, y + 10}, Rgb{246, 246, 250}, Ink, 1.2);
    p.PolyO({x - 4, y + 2, x + 6, y - 1, x - 8, y + 16}, Rgb{220, 224, 230}, Ink, 1);
    p.PolyO({x - 20, y + 7, x - 26, y - 4, x - 16, y + 4}, Rgb{200, 40, 40}, Ink, 1);
}

// Underground stores by variant: each has its own wall and counter, and its goods on the board (guns,
// radios and scanners, burglars' tools, masks and wigs), the light a bulb or a neon strip.
void Store(Painter& p, int v) {
    static const Rgb walls[] = {{70, 56, 44}, {50, 60, 70}, {70, 44, 44}, {44, 64, 50},
                                {66, 60, 40}, {56, 48, 70}, {40, 40, 44}};
    static const Rgb counters[] = {{110, 70, 40}, {80, 80, 86}, {130, 40, 36}, {60, 90, 60}};
    // Stores four apart share their goods: the counter and the light tell them apart.
    int round = (v - 1) / 4;
    // Without round, stores 1 and 5 would share a counter as well as their goods; with it they
    // take counters 0 and 1. The indices need v to start at 1.
    Rgb wall = walls[(v - 1) % 7], counter = counters[(v - 1 + round) % 4];
    p.Gradient(0, 0, 100, 100, wall, Shade(wall, 0.5));
    p.Rect(6, 8, 94, 58, Rgb{150, 120, 80});
    for (int y = 12; y < 58; y += 6)
        for (int x = 10; x < 94; x += 6) p.Disc(x, y, 0.7, Rgb{100, 80, 50});
    // Used by the gun stores alone, where it varies the length of the rifles between stores 1 and
    // 5.
    Rng rng(v * 11);
    switch ((v - 1) % 4) {
    case 0: // Guns: rifles on the rack, a pistol, a red case.
        for (int i = 0; i < 3; ++i) {
            double y = 16 + i * 14;
            p.Line(14, y, 44 + rng.Int(20), y, 3, Rgb{40, 40, 44});
            p.Rect(18, y, 24, y + 6, Rgb{90, 60, 36});
        }
        p.PolyO({64, 20, 84, 20, 84, 26, 72, 26, 70, 34, 64, 34}, Rgb{40, 40, 44}, Ink, 1);
        p.PolyO({64, 40, 88, 40, 88, 46, 64, 46}, Rgb{150, 30, 30}, Ink, 1);
        break;
    case 1: // Electronics: radios with dials and aerials, a scanner with its screen lit.
        for (int i = 0; i < 3; ++i) {
            // Radios 14 wide at 12, 30 and 48 end at 62, just short of the scanner at 66.
            double x = 12 + i * 18;
            p.BoxO(x, 30, x + 14, 52, 1, Rgb{50, 50, 56}, Ink, 1);
            p.Disc(x + 7, 36, 2.5, Rgb{200, 200, 206});
            p.Line(x + 11, 30, x + 13, 14, 1, Ink);
        }
        p.BoxO(66, 18, 90, 50, 2, Rgb{30, 30, 34}, Ink, 1.2);
        p.Rect(69, 22, 87, 34, Rgb{90, 220, 120});
        break;
    case 2: // Burglars' tools: a crowbar, bolt cutters, a drill, picks on a ring.
        p.Line(14, 50, 30, 14, 3, Rgb{180, 30, 30});
        p.PolyLine({30, 14, 34, 12, 36, 16}, 3, Rgb{180, 30, 30});
        p.Line(44, 50, 50, 20, 2.5, Rgb{60, 60, 64});
        p.Line(56, 50, 50, 20, 2.5, Rgb{60, 60, 64});
        p.BoxO(64, 22, 86, 32, 2, Rgb{230, 170, 30}, Ink, 1);
        p.Line(86, 27, 92, 27, 1.5, Rgb{170, 170, 176});
        p.Rect(70, 32, 76, 46, Rgb{230, 170, 30});
        p.Ring(80, 46, 5, 1.2, Rgb{200, 200, 206});
        break;
    default: // Disguises: masks, a wig and hats on pegs.
        for (int i = 0; i < 3; ++i) {
            double x = 20 + i * 24;
            Rgb c = i == 1 ? Rgb{230, 226, 216} : Rgb{30, 30, 34};
            p.EllipseO(x, 30, 9, 11, c, Ink, 1);
            p.Ellipse(x - 4, 28, 2.5, 1.5, Ink);
            p.Ellipse(x + 4, 28, 2.5, 1.5, Ink);
        }
        p.Ellipse(32, 50, 10, 5, Rgb{200, 160, 60});
        p.EllipseO(68, 52, 12, 3, Rgb{40, 40, 44}, Ink, 1);
        p.BoxO(62, 44, 74, 52, 2, Rgb{40, 40, 44}, Ink, 1);
        break;
    }
    p.BoxO(0, 66, 100, 100, 0, counter, Ink, 1.5);
    p.Rect(0, 66, 100, 70, Shade(counter, 1.35));
    // Going four stores on adds 4 to v and 1 to round, which flips the parity: store 1 has the
    // bulb and store 5 the neon. The parity of v alone would give both the same light.
    if ((v + round) % 2) {
        p.Line(50, 0, 50, 8, 1, Ink);
        p.Disc(50, 10, 3, Lit);
    } else {
        static const Rgb neon[] = {{255, 60, 120}, {60, 220, 255}, {120, 255, 90}};
        p.Rect(20, 2, 80, 5, neon[(v / 2) % 3]);
    }
}

// Map-group icons: a badge per kind, in the group's colour family.
void Badge(Painter& p, int kind) {
    // Indexed directly by kind with no range check, so kind must lie in 0 to 22. Entry 0 fills the
    // gap because kinds start at 1; a new kind needs a colour here, a shape below and a higher
    // count in DrawPlaces.
    static const Rgb colours[] = {{0, 0, 0},       {200, 40, 30},  {40, 110, 60},  {90, 70, 50},   {110, 90, 70},
                                  {150, 100, 60},  {60, 90, 150},  {80, 80, 90},   {220, 130, 20}, {70, 110, 170},
                                  {110, 150, 90},  {60, 70, 130},  {200, 110, 40}, {140, 30, 30},  {30, 30, 34},
                                  {236, 236, 236}, {60, 100, 160}, {100, 70, 120}, {90, 96, 104},  {40, 50, 110},
                                  {60, 140, 180},  {120, 100, 70}, {40, 90, 50}};
    Rgb c = colours[kind];
    // Kind 15 has a nearly white badge on which the usual cream would not show, so its sign is
    // red.
    Rgb fg = kind == 15 ? Rgb{200, 30, 30} : Rgb{252, 244, 224};
    // The second disc covers all but the outer 5 units of the first, which leaves a dark rim that
    // sets the badge off from the map. The signs below are built the same way: shapes in fg, with
    // holes made by painting the badge colour c over them.
    p.Disc(50, 50, 47, Ink);
    p.Disc(50, 50, 42, c);
    p.Ring(50, 50, 38, 3, Shade(c, 1.35));
    switch (kind) {
    case 1:
        p.Ring(50, 50, 22, 6, fg);
        p.Line(50, 18, 50, 82, 5, fg);
        p.Line(18, 50, 82, 50, 5, fg);
        break;
    case 2:
        for (int i = 0; i < 3; ++i) {
            double x = 30 + 20 * i, y = i == 1 ? 40 : 46;
            p.Disc(x, y, 8, fg);
            p.Box(x - 10, y + 10, x + 10, y + 30, 6, fg);
        }
        break;
    case 3:
        p.Poly({18, 70, 24, 50, 40, 44, 64, 44, 78, 52, 84, 70}, fg);
        p.Disc(34, 72, 7, Ink);
        p.Disc(70, 72, 7, Ink);
        p.Line(20, 40, 80, 36, 3, fg);
        break;
    case 4:
        p.Poly({16, 46, 50, 20, 84, 46, 84, 80, 16, 80}, fg);
        for (int y = 52; y < 80; y += 7) p.Rect(26, y, 74, y + 4, c);
        break;
    case 5:
        p.Poly({18, 50, 50, 22, 82, 50, 74, 50, 74, 80, 26, 80, 26, 50}, fg);
        p.Rect(44, 60, 56, 80, c);
        break;
    case 6:
        p.Box(26, 22, 74, 78, 8, fg);
        p.TextCentred(50, 50, "P", "Arial", std::max(8, static_cast<int>(44 * p.Scale())), c, fsBold);
        break;
    case 7:
        p.Poly({40, 16, 60, 16, 82, 84, 18, 84}, fg);
        for (int y = 22; y < 84; y += 16) p.Rect(48, y, 52, y + 8, c);
        break;
    case 8:
        // The sixteen squares of 11 units fill 28 to 72 by 24 to 68, exactly the frame drawn next;
        // squares with an odd sum are left as badge colour.
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                if ((r + k) % 2 == 0) p.Rect(28 + 11 * k, 24 + 11 * r, 39 + 11 * k, 35 + 11 * r, fg);
        p.BoxLine(28, 24, 72, 68, 0, 3, fg);
        p.Line(28, 24, 28, 84, 4, fg);
        break;
    case 9:
        p.Rect(22, 40, 38, 80, fg);
        p.Rect(40, 20, 58, 80, fg);
        p.Rect(60, 32, 76, 80, fg);
        for (int y = 26; y < 76; y += 8) p.Rect(44, y, 54, y + 3, c);
        break;
    case 10:
        p.Poly({14, 56, 32, 40, 50, 56, 50, 80, 14, 80}, fg);
        p.Poly({50, 50, 68, 32, 86, 50, 86, 80, 50, 80}, fg);
        p.Rect(60, 62, 70, 80, c);
        break;
    case 11:
        p.Poly({18, 38, 50, 18, 82, 38}, fg);
        for (int i = 0; i < 4; ++i) p.Rect(24 + 15 * i, 42, 31 + 15 * i, 74, fg);
        p.Rect(18, 76, 82, 82, fg);
        break;
    case 12:
        p.PolyLine({16, 26, 28, 26, 36, 64, 74, 64, 80, 36, 30, 36}, 6, fg);
        p.Disc(40, 76, 6, fg);
        p.Disc(70, 76, 6, fg);
        break;
    case 13:
        p.Disc(50, 44, 22, fg);
        p.Box(38, 58, 62, 74, 4, fg);
        p.Disc(41, 42, 7, c);
        p.Disc(59, 42, 7, c);
        p.Poly({50, 50, 46, 58, 54, 58}, c);
        break;
    case 14:
        p.Ellipse(50, 62, 34, 9, fg);
        p.Poly({28, 62, 32, 30, 50, 36, 68, 30, 72, 62}, fg);
        p.Rect(30, 52, 70, 58, Rgb{170, 30, 30});
        break;
    case 15:
        p.Rect(40, 20, 60, 80, fg);
        p.Rect(20, 40, 80, 60, fg);
        break;
    case 16:
        p.Poly({14, 44, 50, 28, 86, 44, 50, 60}, fg);
        p.Poly({30, 52, 70, 52, 68, 72, 32, 72}, fg);
        p.Line(80, 46, 80, 68, 3, fg);
        break;
    case 17:
        p.Poly({18, 34, 74, 34, 74, 48, 44, 48, 40, 76, 24, 76, 28, 48, 18, 48}, fg);
        // At scale 0.32 the size is 9.6, cut to 9, so the floor of 7 matters only if the icons get
        // smaller still.
        p.TextCentred(70, 64, "$", "Arial", std::max(7, static_cast<int>(30 * p.Scale())), fg, fsBold);
        break;
    case 18:
        p.Line(28, 72, 62, 38, 9, fg);
        p.Disc(68, 32, 14, fg);
        // The bite's centre lies about 8.5 units from the disc's, and with its radius of 7 it
        // reaches 15.5, past the rim at 14, so the head opens at the upper right instead of
        // showing a closed hole.
        p.Disc(74, 26, 7, c);
        break;
    case 19:
        p.Poly({50, 18, 74, 28, 70, 58, 50, 80, 30, 58, 26, 28}, fg);
        p.TextCentred(50, 48, "$", "Arial", std::max(7, static_cast<int>(30 * p.Scale())), c, fsBold);
        break;
    case 20:
        p.Poly({50, 14, 56, 40, 84, 56, 84, 62, 56, 54, 54, 74, 64, 82, 36, 82, 46, 74, 44, 54, 16, 62, 16, 56, 44, 40},
               fg);
        break;
    case 21:
        p.Ellipse(50, 50, 30, 18, fg);
        p.Disc(50, 50, 11, c);
        p.Disc(50, 50, 5, Ink);
        break;
    // Kind 22 lands here.
    default:
        p.Ellipse(50, 60, 26, 22, fg);
        p.Poly({40, 40, 60, 40, 56, 30, 44, 30}, fg);
        p.TextCentred(50, 62, "$", "Arial", std::max(7, static_cast<int>(30 * p.Scale())), c, fsBold);
        break;
    }
}

// Writes count pictures as files of up to ten, each file once at 100 pixels and once, with an s at
// the end of its name, at 32. The callback gets variants from 1 and runs twice for each, so it
// must draw from the variant alone for both sizes to agree.
void Strips(const std::string& dir, const char* name, int count, const std::function<void(Painter&, int)>& draw) {
    // Rounds up: 8 pictures make one file and 20 make two, while a count of 0 writes none.
    for (int file = 1; file <= (count + 9) / 10; ++file) {
        // The last file may be short, and its bitmap is only as wide as its pictures: eight crowds
        // give strips of 800 by 100 and 256 by 32.
        int first = (file - 1) * 10 + 1, n = std::min(10, count - first + 1);
        TBitmap large, small;
        Prepare(large, 100 * n, 100, Paper);
        Prepare(small, 32 * n, 32, Paper);
        for (int i = 0; i < n; ++i) {
            Painter big(large, Rect(100 * i, 0, 100 * i + 100, 100), 100 * i, 0, 1);
            draw(big, first + i);
            // The same 100-unit design at scale 0.32 fills 32 pixels, and being under 0.5 it makes
            // Small() choose the sign plates.
            Painter little(small, Rect(32 * i, 0, 32 * i + 32, 32), 32 * i, 0, 0.32);
            draw(little, first + i);
        }
        char file_name[64];
        std::snprintf(file_name, sizeof file_name, "%s%02d", name, file);
        // The name is joined straight onto dir, so dir has to end with its separator; the first
        // file of crowds becomes crowds01.bmp.
        Save(large, dir + file_name + ".bmp");
        Save(small, dir + file_name + "s.bmp");
    }
}

} // namespace

// The counts are tied to the drawing functions: RaceArea turns to night after 5, Home to mansions
// after 10, and the seven stores and eight ATM spots use up their wall colours.
void DrawPlaces(const std::string& dir) {
    Strips(dir, "crowds", 8, AtmSpot);
    Strips(dir, "raceareas", 10, RaceArea);
    Strips(dir, "houses", 20, Home);
    Strips(dir, "banks", 10, Bank);
    Strips(dir, "shops", 8, Shop);
    Strips(dir, "airports", 9, Airport);
    Strips(dir, "stores", 7, Store);

    // Map groups: the large icon drawn on the object frame's paper, the small one a map pin with hard edges
    // against the transparent colour so no pin has a fringe over the map.
    for (int file = 1; file <= 3; ++file) {
        // There are 22 groups, so the third file holds kinds 21 and 22 and is two pictures wide.
        // The 22 and the three files of the loop must change together.
        int first = (file - 1) * 10 + 1, n = std::min(10, 22 - first + 1);
        TBitmap large, small;
        Prepare(large, 100 * n, 100, Paper);
        Prepare(small, 32 * n, 32, Key);
        for (int i = 0; i < n; ++i) {
            // One pixel less in height than the other strips' cells; the badge's outer disc ends
            // at 97, so it loses nothing.
            Painter big(large, Rect(100 * i, 0, 100 * i + 100, 99), 100 * i, 0, 1);
            Badge(big, first + i);
            Painter little(small, Rect(32 * i, 0, 32 * i + 32, 32), 32 * i, 0, 0.32);
            // Has to be set before Badge draws, since the pins lie on Key instead of Paper and a
            // blended edge pixel would no longer match the transparent colour.
            little.Hard = true;
            Badge(little, first + i);
        }
        char name[32];
        std::snprintf(name, sizeof name, "mapgroups%02d", file);
        Save(large, dir + name + ".bmp");
        Save(small, dir + name + "s.bmp");
    }
}
