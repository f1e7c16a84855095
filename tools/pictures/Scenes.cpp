// Scenes: the travel pictures, the four stages of an arrest, the endings, the title picture and the
// placeholders of new user-data records.
#include <cmath>
#include <utility>

#include "tools/pictures/Pictures.h"

namespace {

// Draws fixed scenes in plain coordinates on a Painter and saves them as bitmaps. DrawScenes
// drives the work: it sizes one shared bitmap with Prepare, lets a scene function paint on it,
// saves it, then sizes it again for the next picture. The scene functions keep no state between
// calls and build a picture from back to front, so the order of their calls decides what hides
// what. Ink is the outline colour they share.
const Rgb Ink = {28, 22, 18};

// Each of the six clouds is four ellipses 9 apart, every second one 3 lower, so their overlap
// gives a lumpy outline. The start point is random within w by h, which lets a cloud run over the
// right or lower edge. The caller's seed lets two skies differ.
void Clouds(Painter& p, double w, double h, uint32_t seed, Rgb c) {
    Rng rng(seed);
    for (int i = 0; i < 6; ++i) {
        double x = rng.Int(static_cast<int>(w)), y = rng.Int(static_cast<int>(h));
        for (int k = 0; k < 4; ++k) p.Ellipse(x + k * 9, y + (k % 2) * 3, 12, 6, c);
    }
}

// Offsets are multiplied by s around the point (x, y), so one shape serves at any size. Body,
// wing, fin and windows are painted in that order, each over the last.
void Plane(Painter& p, double x, double y, double s, Rgb body) {
    p.PolyO({x - 60 * s, y + 14 * s, x + 40 * s, y - 10 * s, x + 58 * s, y - 16 * s, x + 54 * s, y - 2 * s, x - 50 * s,
             y + 26 * s},
            body, Ink, 1.5);
    p.PolyO({x - 6 * s, y + 6 * s, x + 14 * s, y, x - 20 * s, y + 44 * s, x - 30 * s, y + 44 * s}, Shade(body, 0.9),
            Ink, 1.2);
    p.PolyO({x - 52 * s, y + 18 * s, x - 66 * s, y - 10 * s, x - 56 * s, y - 10 * s, x - 42 * s, y + 12 * s},
            Rgb{190, 40, 40}, Ink, 1.2);
    // The windows climb 2.6 for each 9 to the right, close to the slope of the body's edges, so
    // the row stays on the tilted hull: from (-30, 11) to (33, -7.2) before scaling.
    for (int i = 0; i < 8; ++i) p.Disc(x - 30 * s + i * 9 * s, y + 11 * s - i * 2.6 * s, 1.6 * s, Rgb{80, 120, 170});
}

void Liner(Painter& p) {
    p.Gradient(0, 0, 153, 253, Rgb{40, 60, 120}, Rgb{240, 160, 100});
    Clouds(p, 153, 200, 3, Rgb{250, 220, 200});
    // At scale 1.1 the plane spans from 80 - 72.6 = 7.4 to 80 + 63.8 = 143.8, just inside the
    // width of 153. A larger scale needs a new centre as well.
    Plane(p, 80, 110, 1.1, Rgb{240, 242, 246});
    p.Rect(0, 220, 153, 253, Rgb{50, 50, 56});
    for (int x = 4; x < 153; x += 12) p.Disc(x, 228, 1.5, Rgb{250, 220, 120});
}

void Highway(Painter& p) {
    p.Gradient(0, 0, 153, 120, Rgb{110, 160, 220}, Rgb{240, 220, 180});
    p.Poly({0, 120, 30, 96, 60, 110, 100, 90, 153, 112, 153, 120}, Rgb{150, 120, 100});
    p.Rect(0, 120, 153, 253, Rgb{200, 170, 110});
    p.Poly({70, 120, 83, 120, 153, 253, 0, 253}, Rgb{70, 70, 76});
    for (int i = 0; i < 6; ++i) {
        // Squaring t gives the perspective: dashes lie close together at the horizon and spread
        // towards the viewer. The first runs from y 120 to about 120.7, the last, with t = 5/6,
        // from about 212 to 228.5. The widths below grow with t for the same reason.
        double t = i / 6.0, y0 = 120 + (133 * t * t), y1 = 120 + 133 * (t + 0.07) * (t + 0.07);
        p.Poly({76 - 1 - t * 4, y0, 77 + 1 + t * 4, y0, 77 + 2 + t * 5, y1, 76 - 2 - t * 5, y1}, Rgb{240, 210, 80});
    }
    // The post goes first and ends at y 140, inside the board that reaches down to 146, so the
    // board hides its top.
    p.Line(126, 200, 126, 140, 3, Rgb{90, 90, 90});
    p.BoxO(108, 124, 146, 146, 2, Rgb{30, 110, 60}, Rgb{250, 250, 250}, 1.5);
    p.TextCentred(127, 135, "I-70", "Arial", 10, Rgb{250, 250, 250}, fsBold);
}

void Aerial(Painter& p) {
    p.Rect(0, 0, 153, 253, Rgb{120, 120, 116});
    Rng rng(9);
    // A 17 pixel block in each 22 pixel step leaves 5 pixels of the grey ground showing as
    // streets.
    for (int y = 0; y < 253; y += 22)
        for (int x = 0; x < 153; x += 22) {
            Rgb c = rng.Chance(0.12) ? Rgb{80, 130, 70} : Mix(Rgb{170, 160, 150}, Rgb{110, 100, 96}, rng.Real());
            p.Rect(x + 3, y + 3, x + 20, y + 20, c);
            // A green value of 130 marks the park colour chosen above, and parks get no roof.
            // Changing that colour means changing this test too. The roof starts 2 pixels inside
            // the block, and its random size keeps it short of the block's edge at 20.
            if (c.g != 130) p.Rect(x + 5, y + 5, x + 12 + rng.Int(6), y + 12 + rng.Int(6), Shade(c, 1.2));
        }
    p.Line(0, 200, 153, 120, 8, Rgb{90, 90, 96});
    p.Poly({100, 0, 153, 0, 153, 80, 130, 60, 110, 30}, Rgb{60, 110, 170});
    Clouds(p, 153, 253, 12, Rgb{250, 250, 250});
}

// Draws one stage in a square of 100 by 100 with its own origin; the caller's painter moves it to
// its place in the strip. Stage 3, like any value outside 0 to 2, takes the default branch.
void Arrest(Painter& p, int stage) {
    switch (stage) {
    case 0: // Arrested: handcuffs under the flashing lights.
        p.Gradient(0, 0, 100, 100, Rgb{30, 30, 60}, Rgb{60, 30, 40});
        p.Disc(20, 14, 12, Rgb{220, 40, 40});
        p.Disc(80, 14, 12, Rgb{40, 80, 230});
        p.Ring(34, 60, 16, 6, Rgb{200, 204, 210});
        p.Ring(66, 60, 16, 6, Rgb{200, 204, 210});
        // The rings have radius 16 around 34 and 66, so they meet at x = 50; this short link lies
        // across the joint.
        p.Line(48, 60, 52, 60, 4, Rgb{200, 204, 210});
        break;
    case 1: // The trial: a gavel on the bench.
        p.Gradient(0, 0, 100, 100, Rgb{140, 96, 60}, Rgb{90, 60, 36});
        p.Rect(0, 70, 100, 100, Rgb{110, 70, 40});
        {
            // The sound block on the bench, then the gavel over it: the handle runs into the middle of the head,
            // which lies across it.
            p.Rect(12, 76, 48, 82, Rgb{96, 60, 32});
            p.EllipseO(30, 82, 18, 5, Rgb{96, 60, 32}, Ink, 2);
            p.EllipseO(30, 76, 18, 5, Rgb{130, 84, 44}, Ink, 2);
            const double cx = 64, cy = 36;      // the head's centre
            const double dx = -0.72, dy = 0.69; // along the handle, towards its end
            // Turning (dx, dy) by a right angle gives the head's direction, so changing the
            // handle's tilt turns the head with it. The length of (dx, dy) is about 0.997; keep it
            // near 1, or the lengths below no longer read as picture units.
            const double nx = dy, ny = -dx;     // along the head
            const double half = 19, thick = 9;
            // A dark line of width 7 under a wooden one of 4.5 leaves an outline of 1.25 on each
            // side. Both start at the head's centre, and the head painted later hides that end.
            p.Line(cx, cy, cx + dx * 44, cy + dy * 44, 7, Ink);
            p.Line(cx, cy, cx + dx * 44, cy + dy * 44, 4.5, Rgb{170, 116, 60});
            p.DiscO(cx + dx * 44, cy + dy * 44, 3.5, Rgb{170, 116, 60}, Ink, 1.5);
            // Maps a distance along the head and one along the handle to picture coordinates. For
            // example corner(-19, -9) gives x = 64 - 13.11 + 6.48 = 57.37 and y = 36 - 13.68 -
            // 6.21 = 16.11.
            auto corner = [&](double a, double b) { return std::pair{cx + nx * a + dx * b, cy + ny * a + dy * b}; };
            // The four corners go round the outline in order; swapping two neighbours would make
            // the sides cross.
            auto [x0, y0] = corner(-half, -thick);
            auto [x1, y1] = corner(half, -thick);
            auto [x2, y2] = corner(half, thick);
            auto [x3, y3] = corner(-half, thick);
            p.PolyO({x0, y0, x1, y1, x2, y2, x3, y3}, Rgb{120, 76, 40}, Ink, 2);
            // Brass bands near both ends of the head.
            for (double a : {-12.0, 12.0}) {
                auto [bx0, by0] = corner(a, -thick + 1);
                auto [bx1, by1] = corner(a, thick - 1);
                p.Line(bx0, by0, bx1, by1, 2.5, Rgb{220, 180, 80});
            }
            break;
        }
    case 2: // Sentenced: behind bars.
        p.Rect(0, 0, 100, 100, Rgb{90, 90, 96});
        p.DiscO(50, 40, 14, Rgb{60, 60, 64}, Ink, 1);
        p.BoxO(30, 56, 70, 100, 8, Rgb{220, 130, 40}, Ink, 1);
        // The bars come after the figure so that it stands behind them. The cross bar below fills
        // y 50 to 54, over the chin, whose circle ends at 40 + 14 = 54.
        for (int x = 8; x < 100; x += 14) p.Line(x, 0, x, 100, 4, Rgb{40, 40, 44});
        p.Rect(0, 50, 100, 54, Rgb{40, 40, 44});
        break;
    default: // Consolation: the sun through the cell window.
        p.Rect(0, 0, 100, 100, Rgb{100, 96, 90});
        p.BoxO(26, 16, 74, 56, 2, Rgb{250, 200, 120}, Ink, 2);
        p.Disc(50, 46, 12, Rgb{255, 240, 160});
        for (int x = 34; x < 74; x += 10) p.Line(x, 16, x, 56, 2.5, Rgb{40, 40, 44});
        // The light on the floor also trims the sun, whose disc reaches y 58 while the window ends
        // at 56. It has to follow the disc.
        p.Poly({26, 56, 74, 56, 96, 100, 4, 100}, Rgb{170, 140, 100});
        break;
    }
}

// The number picks the picture and also names its file in DrawScenes. 6 has no case of its own and
// gets the default.
void Ending(Painter& p, int n) {
    switch (n) {
    case 2: // Prison.
        p.Rect(0, 0, 153, 253, Rgb{70, 70, 76});
        p.BoxO(46, 30, 106, 80, 2, Rgb{30, 40, 70}, Ink, 2);
        p.Disc(90, 46, 8, Rgb{240, 240, 220});
        for (int x = 56; x < 106; x += 12) p.Line(x, 30, x, 80, 3, Rgb{30, 30, 30});
        p.Ellipse(76, 150, 20, 22, Rgb{40, 40, 44});
        p.BoxO(40, 170, 112, 253, 16, Rgb{40, 40, 44}, Ink, 1);
        for (int x = 6; x < 153; x += 18) p.Line(x, 100, x, 253, 5, Rgb{30, 30, 34});
        break;
    case 3: // A beach at sunset.
        p.Gradient(0, 0, 153, 150, Rgb{250, 140, 60}, Rgb{250, 220, 140});
        p.Disc(76, 140, 30, Rgb{255, 240, 170});
        // The sea starts at the height of the sun's centre and is painted over it, which leaves
        // the upper half of the disc above the horizon.
        p.Gradient(0, 140, 153, 190, Rgb{60, 120, 170}, Rgb{40, 90, 140});
        p.Rect(0, 190, 153, 253, Rgb{236, 210, 150});
        p.PolyLine({30, 250, 36, 200, 46, 150, 52, 120}, 6, Rgb{110, 70, 40});
        for (int i = 0; i < 5; ++i) {
            // The five angles run from -2.8 to 0, a fan from the left over the top to the right.
            // The added 10 makes the fronds droop: the middle one ends near (58, 110), the last
            // near (88, 130), below the crown at (52, 120).
            double a = -2.8 + i * 0.7;
            p.Line(52, 120, 52 + std::cos(a) * 36, 120 + std::sin(a) * 20 + 10, 6, Rgb{40, 110, 50});
        }
        p.PolyO({90, 230, 140, 224, 142, 232, 92, 238}, Rgb{200, 40, 40}, Ink, 1.5);
        break;
    case 4: // A grave in the rain.
        p.Gradient(0, 0, 153, 253, Rgb{60, 66, 76}, Rgb{100, 104, 110});
        p.Rect(0, 190, 153, 253, Rgb{60, 80, 50});
        p.BoxO(46, 110, 106, 200, 24, Rgb{150, 150, 154}, Ink, 2);
        p.Rect(74, 126, 78, 170, Rgb{90, 90, 94});
        p.Rect(62, 138, 90, 142, Rgb{90, 90, 94});
        for (int i = 0; i < 40; ++i) {
            // The remainders scatter the drops without a random generator. 37 shares no factor
            // with 153, nor 53 with 253, so no two of the 40 drops start in the same column or
            // row. Drop 5 starts at (185 % 153, 265 % 253) = (32, 12).
            double x = (i * 37) % 153, y = (i * 53) % 253;
            p.Line(x, y, x - 3, y + 10, 0.8, Rgb{170, 180, 200});
        }
        break;
    case 5: // Chalk on the asphalt and the police line.
        p.Rect(0, 0, 153, 253, Rgb{60, 60, 64});
        p.Grain(0, 0, 153, 253, 0.15, 55);
        p.PolyLine({76, 40,  64, 52,  68,  70,  40, 100, 46, 106, 66,  90,  62,  150, 44, 210, 54, 214,
                    76, 160, 98, 214, 108, 210, 90, 150, 86, 90,  106, 106, 112, 100, 84, 70,  88, 52},
                   3, Rgb{240, 240, 236}, true);
        p.Line(0, 230, 153, 200, 10, Rgb{240, 200, 30});
        // 0.196 is the tape's slope, 30 / 153, so the dark dashes stay on its middle line. It must
        // follow if the ends of the tape move.
        for (int x = 6; x < 153; x += 24) p.Line(x, 230 - x * 0.196, x + 12, 230 - (x + 12) * 0.196, 6, Ink);
        break;
    default: // The mountains of the ski resort.
        p.Gradient(0, 0, 153, 150, Rgb{80, 140, 220}, Rgb{200, 226, 250});
        p.PolyO({0, 150, 50, 50, 80, 100, 110, 40, 153, 120, 153, 160, 0, 160}, Rgb{130, 140, 160}, Ink, 1.5);
        // Both snow caps begin at a summit of the ridge above, (50, 50) and (110, 40), and must
        // move with it.
        p.Poly({50, 50, 62, 74, 54, 70, 46, 78, 40, 66}, Rgb{250, 250, 252});
        p.Poly({110, 40, 124, 66, 114, 60, 104, 70, 98, 58}, Rgb{250, 250, 252});
        p.Rect(0, 160, 153, 253, Rgb{246, 248, 252});
        p.Poly({40, 200, 76, 176, 112, 200}, Rgb{120, 60, 40});
        p.BoxO(48, 200, 104, 236, 0, Rgb{160, 100, 60}, Ink, 1.5);
        p.Rect(60, 210, 72, 222, Rgb{250, 220, 120});
        p.Rect(80, 210, 92, 222, Rgb{250, 220, 120});
        break;
    }
}

void Title(Painter& p) {
    p.Gradient(0, 0, 150, 150, Rgb{60, 36, 22}, Rgb{20, 14, 10});
    DrawEmblem(p);
    Rgb shadow = {0, 0, 0};
    p.TextCentred(75, 128, "KESTRANE", "Arial", 20, Rgb{240, 200, 120}, fsBold, &shadow);
    // The numeral in the dark band between the skyline's base and the ring.
    p.TextCentred(75, 104, "Ⅵ", "Arial", 12, Rgb{240, 200, 120}, fsBold, &shadow);
}

} // namespace

// Stands outside the unnamed namespace, so other pictures can use the seal too. It is laid out for
// a space of 150 units, centred on x = 75.
void DrawEmblem(Painter& p) {
    p.DiscO(75, 66, 54, Rgb{180, 120, 60}, Rgb{230, 190, 110}, 3);
    p.Disc(75, 66, 46, Rgb{30, 26, 30});
    // The skyline at night inside the seal.
    Rng rng(42);
    for (int x = 34; x < 116; x += 8) {
        double h = 14 + rng.Int(30);
        p.Rect(x, 92 - h, x + 7, 92, Rgb{60, 56, 70});
        // Window rows start 3 below the roof and stop before 90, so the lowest stays above the
        // base at 92. Each window is lit by an even chance.
        for (double y = 92 - h + 3; y < 90; y += 5)
            if (rng.Chance(0.5)) p.Rect(x + 2, y, x + 4, y + 2, Rgb{250, 210, 110});
    }
    p.Disc(96, 36, 7, Rgb{240, 236, 210});
    // A disc in the seal's background colour, shifted by (3, -2), cuts the moon to a crescent. The
    // colour has to match the inner disc above.
    p.Disc(99, 34, 6, Rgb{30, 26, 30});
    // The bar has the ring's colour and merges with it. At y 92 the outer disc reaches about 47.3
    // to each side of 75, so the ends at 28 and 122 just stay within it.
    p.Rect(28, 92, 122, 96, Rgb{180, 120, 60});
}

// File names are appended to dir as they are, so dir must already end with a path separator.
void DrawScenes(const std::string& dir) {
    TBitmap b;
    struct {
        const char* Name;
        void (*Draw)(Painter&);
    } travel[] = {{"liner", Liner}, {"highway", Highway}, {"aerial", Aerial}};
    for (auto& t : travel) {
        Prepare(b, 153, 253, Paper);
        Painter p(b);
        t.Draw(p);
        Save(b, dir + t.Name + ".bmp");
    }
    Prepare(b, 400, 100, Paper);
    for (int k = 0; k < 4; ++k) {
        // Each stage gets its own cell of the 400 by 100 strip: for k = 2 the rectangle from 200
        // to 300 and an origin of 200. Arrest can therefore draw from 0 to 100 each time.
        Painter p(b, Rect(100 * k, 0, 100 * k + 100, 100), 100 * k, 0, 1);
        Arrest(p, k);
    }
    Save(b, dir + "arrested.bmp");
    for (int n = 2; n <= 6; ++n) {
        Prepare(b, 153, 253, Paper);
        Painter p(b);
        Ending(p, n);
        char name[32];
        std::snprintf(name, sizeof name, "end%02d.bmp", n);
        Save(b, dir + name);
    }
    Prepare(b, 150, 150, Paper);
    {
        Painter p(b);
        Title(p);
    }
    Save(b, dir + "kestranesq.bmp");

    Prepare(b, 100, 100, Paper);
    {
        Painter p(b);
        p.Gradient(0, 0, 100, 100, Rgb{200, 196, 190}, Rgb{160, 156, 150});
        p.Disc(50, 40, 20, Rgb{120, 116, 112});
        // The body runs to y 110 on a picture 100 high, so the shoulders run off the lower edge.
        p.Box(18, 66, 82, 110, 20, Rgb{120, 116, 112});
        p.TextCentred(50, 40, "?", "Arial", 26, Rgb{230, 228, 224}, fsBold);
    }
    Save(b, dir + "nopersonimage.bmp");
    Prepare(b, 130, 100, Paper);
    {
        Painter p(b);
        p.Gradient(0, 0, 130, 100, Rgb{200, 196, 190}, Rgb{160, 156, 150});
        p.Poly({10, 76, 10, 58, 30, 54, 46, 36, 86, 36, 102, 54, 120, 58, 120, 76}, Rgb{120, 116, 112});
        // The wheels are centred on y 78, just under the body's lower edge at 76, and are painted
        // after it so they show whole.
        p.Disc(34, 78, 11, Rgb{90, 86, 84});
        p.Disc(96, 78, 11, Rgb{90, 86, 84});
        p.TextCentred(66, 54, "?", "Arial", 24, Rgb{230, 228, 224}, fsBold);
    }
    Save(b, dir + "nocarimage.bmp");
}
