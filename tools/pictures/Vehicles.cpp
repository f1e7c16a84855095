// Cars and two-wheelers by car-model row, drawn from the side by body style in the row's colours: a large
// picture of 130 x 100 on a garage backdrop and a small one, 32 pixels wide, for the panels. Sports cars of
// speed 90 and more are hypercars, a gang's four-door is a stretched limousine, and every bus a city bus.
#include <cmath>

#include "tools/pictures/Manifest.h"
#include "tools/pictures/Pictures.h"

namespace {

const Rgb Ink = {24, 22, 22};
const Rgb Paints[] = {{176, 28, 30},  {30, 60, 140}, {236, 236, 230}, {28, 28, 30},  {120, 124, 130}, {40, 100, 56},
                      {210, 170, 40}, {110, 40, 30}, {60, 130, 170},  {180, 90, 30}, {90, 60, 120},   {200, 200, 204}};
const Rgb Racing[] = {{240, 200, 20}, {230, 60, 20}, {20, 160, 210}, {120, 220, 40}, {220, 30, 120}};

// The side profile of a body style in the 130 x 100 design space; ground at y 86.
struct GProfile {
    double Rear, Front;      // bumpers
    double Sill, Belt, Roof; // heights of the body's lower edge, the window line, the roof
    double CabRear, RoofRear, RoofFront, CabFront;
    double WheelR, RearWheel, FrontWheel;
    int Doors;
};

static const GProfile Profiles[] = {
    {10, 122, 76, 62, 48, 42, 56, 76, 90, 11, 32, 102, 1},   // 0 sports car
    {10, 120, 76, 60, 60, 46, 54, 74, 84, 11, 32, 100, 1},   // 1 convertible
    {10, 120, 76, 58, 42, 40, 52, 74, 88, 11, 32, 100, 1},   // 2 two-door
    {10, 120, 76, 58, 42, 20, 46, 74, 88, 11, 32, 100, 1},   // 3 fastback
    {8, 122, 76, 56, 40, 34, 46, 76, 92, 11, 30, 102, 2},    // 4 four-door
    {18, 116, 76, 56, 38, 20, 26, 72, 88, 11, 34, 98, 1},    // 5 hatchback
    {8, 122, 76, 56, 38, 10, 12, 76, 92, 11, 30, 102, 2},    // 6 estate
    {8, 122, 76, 52, 22, 8, 8, 100, 118, 12, 28, 102, 2},    // 7 van
    {8, 122, 76, 54, 34, 62, 64, 86, 96, 12, 28, 102, 1},    // 8 pickup
    {8, 122, 76, 54, 34, 52, 54, 86, 96, 12, 28, 102, 1},    // 9 extended cab pickup
    {8, 122, 76, 54, 34, 42, 44, 86, 96, 12, 28, 102, 2},    // 10 crew cab pickup
    {10, 120, 72, 50, 28, 14, 18, 80, 96, 13, 30, 100, 2},   // 11 sport utility
    {6, 124, 74, 52, 28, 70, 72, 96, 110, 12, 26, 104, 1},   // 12 tow truck
    {4, 126, 72, 46, 14, 98, 100, 118, 124, 12, 22, 110, 1}, // 13 heavy truck
    {4, 126, 72, 46, 16, 6, 6, 100, 118, 12, 26, 104, 1},    // 14 motorhome
    {4, 126, 72, 44, 18, 6, 6, 118, 124, 11, 24, 104, 1},    // 15 bus
};

void Wheel(Painter& p, double x, double y, double r, bool sporty) {
    p.Disc(x, y, r, Rgb{20, 20, 22});
    p.Disc(x, y, r * 0.62, sporty ? Rgb{210, 210, 216} : Rgb{150, 152, 158});
    p.Ring(x, y, r * 0.62, r * 0.1, Rgb{70, 70, 74});
    if (sporty)
        for (int i = 0; i < 5; ++i) {
            double a = i * 1.2566;
            p.Line(x, y, x + std::cos(a) * r * 0.55, y + std::sin(a) * r * 0.55, r * 0.12, Rgb{110, 110, 116});
        }
    p.Disc(x, y, r * 0.18, Rgb{60, 60, 64});
}

void Car(Painter& p, const GProfile& g, Rgb paint, int set, int style) {
    Rgb line = Shade(paint, 0.45);
    Rgb glass = set == 3 ? Rgb{40, 46, 56} : Rgb{150, 190, 210};
    double ground = 86;
    // Shadow under the car.
    p.Ellipse((g.Rear + g.Front) / 2, ground + 1, (g.Front - g.Rear) / 2 + 4, 3, Rgb{0, 0, 0});
    // Cabin: roof, pillars and glass.
    if (style != 1) {
        std::vector<double> cab = {g.CabRear,   g.Belt + 1, g.RoofRear, g.Roof,
                                   g.RoofFront, g.Roof,     g.CabFront, g.Belt + 1};
        if (style == 7 || style == 14 || style == 15)
            cab = {g.Rear, g.Belt + 1, g.Rear, g.Roof, g.RoofFront, g.Roof, g.CabFront, g.Belt + 1};
        if (style == 13)
            cab = {g.CabRear - 4, g.Belt + 1,  g.CabRear - 4, g.Roof + 10,
                   g.RoofFront,   g.Roof + 10, g.CabFront,    g.Belt + 1};
        p.Poly(cab, paint);
        p.PolyLine(cab, 1.6, line, true);
        // Glass inset.
        double in = 3;
        std::vector<double> win = {cab[0] + in, cab[1] - 1,  cab[2] + in,       cab[3] + in,
                                   cab[4] - in, cab[5] + in, cab[6] - in * 1.4, cab[7] - 1};
        if (style == 13)
            win = {g.RoofFront - 12, g.Roof + 14, g.RoofFront - 2,  g.Roof + 14,
                   g.CabFront - 3,   g.Belt - 2,  g.RoofFront - 12, g.Belt - 2};
        if (style == 14 || style == 15)
            win = {g.RoofFront - 14, g.Roof + 6, g.RoofFront - 2,  g.Roof + 6,
                   g.CabFront - 3,   g.Belt - 2, g.RoofFront - 14, g.Belt - 2};
        p.Poly(win, glass);
        // A glint along the top of the glass from its rear corner, so it never leaves the window (the cab
        // windows of the truck and the motorhome start at that corner, the others end their first edge there).
        double glint = style >= 13 ? win[0] + 2 : win[2] + 4;
        p.Line(glint, win[3] + 2, glint + 8, win[3] + 2, 1.2, Shade(glass, 1.5));
        // Pillars between the side windows.
        if (g.Doors == 2 && style < 12) {
            double mid = (g.CabRear + g.CabFront) / 2;
            p.Line(mid, g.Roof + 1, mid, g.Belt, 3, paint);
        }
        if (style == 14 || style == 15)
            for (double x = g.Rear + 8; x < g.RoofFront - 20; x += 16)
                p.BoxO(x, g.Roof + 8, x + 12, g.Belt - 4, 1, glass, line, 1);
        if (style == 7) p.BoxO(g.Rear + 8, g.Roof + 8, g.Rear + 34, g.Belt - 4, 1, glass, line, 1);
        // The motorhome's mirror on its arm at the foot of the windscreen.
        if (style == 14) {
            p.Line(g.CabFront - 4, g.Belt - 1, g.CabFront + 2, g.Belt - 8, 1.4, Ink);
            p.BoxO(g.CabFront, g.Belt - 16, g.CabFront + 4, g.Belt - 7, 1, Rgb{50, 50, 54}, Ink, 1);
        }
    } else {
        p.Line(g.CabFront - 2, g.Belt, g.RoofFront, g.Roof - 14, 2.4, Ink);
        p.Line(g.RoofRear, g.Belt, g.RoofRear + 4, g.Belt - 6, 3, Rgb{40, 30, 26});
    }
    // Lower body.
    double nose = style == 0 ? 8 : 4;
    std::vector<double> body = {g.Rear,     g.Sill - 2, g.Rear,         g.Belt + 4, g.Rear + 3, g.Belt,
                                g.CabFront, g.Belt,     g.Front - nose, g.Belt + 4, g.Front,    g.Belt + 10,
                                g.Front,    g.Sill - 2, g.Front - 3,    g.Sill + 2, g.Rear + 3, g.Sill + 2};
    if (style >= 8 && style <= 10) body[6] = g.CabFront;
    if (style == 13 || style == 14 || style == 15)
        body = {g.Rear,        g.Sill, g.Rear,  g.Roof,     g.CabRear - 6, g.Roof,
                g.CabRear - 6, g.Belt, g.Front, g.Belt + 4, g.Front,       g.Sill};
    if (style == 13) body = {g.CabRear - 4, g.Sill, g.CabRear - 4, g.Belt, g.Front, g.Belt + 4, g.Front, g.Sill};
    p.Poly(body, paint);
    p.Gradient(g.Rear + 1, (g.Belt + g.Sill) / 2 + 4, g.Front - 1, g.Sill + 1, Shade(paint, 0.9), Shade(paint, 0.72));
    p.PolyLine(body, 1.6, line, true);
    // The heavy truck's box trailer.
    if (style == 13) {
        p.BoxO(g.Rear, g.Roof, g.CabRear - 8, g.Sill, 1, Rgb{220, 220, 214}, Ink, 1.6);
        p.Rect(g.Rear + 4, g.Roof + 14, g.CabRear - 12, g.Roof + 20, paint);
    }
    // Pickup bed rim; the tow truck's boom and hook.
    if (style >= 8 && style <= 10) p.Line(g.Rear + 2, g.Belt, g.CabRear - 2, g.Belt, 3, line);
    if (style == 12) {
        p.Line(g.Rear + 14, g.Belt, g.Rear + 44, g.Roof + 4, 5, Rgb{60, 60, 64});
        p.Line(g.Rear + 14, g.Roof + 18, g.Rear + 14, g.Belt + 12, 1.5, Ink);
        p.PolyLine({g.Rear + 14, g.Belt + 12, g.Rear + 12, g.Belt + 16, g.Rear + 16, g.Belt + 17}, 1.5, Ink);
        p.Rect(g.RoofRear + 4, g.Roof - 4, g.RoofFront - 4, g.Roof, Rgb{250, 170, 20});
    }
    // Door lines and handles.
    double d0 = g.CabRear + (style >= 7 ? 0 : 2), d1 = g.CabFront - 2;
    if (style < 13) {
        p.Line(d1, g.Belt, d1 - 2, g.Sill - 2, 1, line);
        if (g.Doors == 2)
            p.Line((d0 + d1) / 2, g.Belt, (d0 + d1) / 2, g.Sill - 2, 1, line);
        else
            p.Line(std::max(d0, g.CabRear + 4), g.Belt, std::max(d0, g.CabRear + 4), g.Sill - 2, 1, line);
        p.Rect(d1 - 10, g.Belt + 4, d1 - 5, g.Belt + 6, Shade(paint, 1.4));
    }
    // Lights and bumpers.
    p.Box(g.Front - 6, g.Belt + 4, g.Front - 1, g.Belt + 9, 1.5, Rgb{255, 246, 200});
    p.Box(g.Rear + 1, g.Belt + 3, g.Rear + 5, g.Belt + 9, 1, Rgb{210, 30, 30});
    p.Rect(g.Front - 8, g.Sill - 4, g.Front + 1, g.Sill, Rgb{60, 60, 64});
    p.Rect(g.Rear - 1, g.Sill - 4, g.Rear + 8, g.Sill, Rgb{60, 60, 64});
    // Trim of the sets: racing stripes and wing, police colours and light bar, gang chrome.
    if (set == 1) {
        p.Line(g.Rear + 4, (g.Belt + g.Sill) / 2, g.Front - 6, (g.Belt + g.Sill) / 2, 3, Rgb{250, 250, 250});
        if (style < 7) {
            p.Line(g.Rear + 2, g.Belt - 8, g.Rear + 14, g.Belt - 8, 3, Ink);
            p.Line(g.Rear + 6, g.Belt - 8, g.Rear + 6, g.Belt, 2, Ink);
        }
    } else if (set == 2) {
        p.Rect(g.Rear + 2, (g.Belt + g.Sill) / 2 - 1, g.Front - 2, g.Sill, Rgb{250, 250, 250});
        p.Rect(g.Rear + 2, (g.Belt + g.Sill) / 2 - 2, g.Front - 2, (g.Belt + g.Sill) / 2 - 1, Ink);
        double mx = (g.RoofRear + g.RoofFront) / 2;
        p.Box(mx - 10, g.Roof - 4, mx, g.Roof, 1, Rgb{220, 30, 30});
        p.Box(mx, g.Roof - 4, mx + 10, g.Roof, 1, Rgb{40, 80, 230});
    } else if (set == 3) {
        p.Line(g.Rear + 4, g.Sill - 6, g.Front - 8, g.Sill - 6, 1.2, Rgb{220, 220, 226});
    }
    bool sporty = set == 1 || style == 0;
    double y = ground - g.WheelR;
    p.Disc(g.RearWheel, y, g.WheelR + 2, Rgb{16, 16, 18});
    p.Disc(g.FrontWheel, y, g.WheelR + 2, Rgb{16, 16, 18});
    Wheel(p, g.RearWheel, y, g.WheelR, sporty);
    Wheel(p, g.FrontWheel, y, g.WheelR, sporty);
    if (style == 13) Wheel(p, g.RearWheel + 26, y, g.WheelR, false);
}

// Two-wheelers and the quad.
void Bike(Painter& p, int style, Rgb paint, int set) {
    Rgb line = Shade(paint, 0.45);
    double ground = 86, r = style == 18 ? 10 : style == 19 ? 14 : 15;
    double rx = 34, fx = style == 16 ? 102 : 96, y = ground - r;
    p.Ellipse(65, ground + 1, 40, 3, Rgb{0, 0, 0});
    if (style == 19) {
        p.BoxO(34, 50, 98, 64, 5, paint, line, 1.6);
        p.BoxO(48, 44, 74, 52, 3, Rgb{30, 30, 30}, Ink, 1);
        p.Line(86, 50, 92, 36, 3, Rgb{60, 60, 64});
        p.Line(86, 36, 98, 36, 3, Ink);
        p.Rect(96, 54, 104, 60, Rgb{255, 246, 200});
    } else if (style == 18) {
        p.PolyO({40, 70, 44, 56, 70, 56, 76, 70, 92, 70, 88, 40, 96, 40, 100, 72, 40, 76}, paint, line, 1.6);
        p.BoxO(40, 48, 66, 56, 3, Rgb{30, 30, 30}, Ink, 1);
        p.Line(92, 40, 84, 34, 3, Ink);
    } else {
        // Frame, tank, seat, fork, engine.
        p.Line(rx, y, 62, 66, 4, Rgb{60, 60, 64});
        p.Line(fx, y, fx - 16, 40, 4, Rgb{170, 170, 176});
        p.BoxO(56, 58, 76, 74, 3, Rgb{80, 80, 86}, Ink, 1.2);
        if (style == 17) {
            p.PolyO({50, 56, 74, 44, 96, 46, 100, 62, 86, 68, 60, 64}, paint, line, 1.6);
            p.Poly({84, 46, 96, 46, 96, 54, 86, 52}, Rgb{150, 190, 210});
            p.PolyO({30, 58, 50, 52, 56, 58, 36, 62}, paint, line, 1.2);
        } else {
            p.EllipseO(70, 54, 14, 8, paint, line, 1.6);
            p.BoxO(38, 54, 58, 60, 3, Rgb{40, 30, 26}, Ink, 1);
            p.Line(fx - 16, 40, fx - 24, 34, 3, Ink);
            p.Line(44, 72, 88, 76, 2.5, Rgb{200, 200, 206});
        }
        p.Disc(fx - 12, 46, 3, Rgb{255, 246, 200});
    }
    if (set == 2) {
        p.Box(58, 40, 66, 44, 1, Rgb{220, 30, 30});
        p.Box(66, 40, 74, 44, 1, Rgb{40, 80, 230});
    }
    Wheel(p, rx, y, r, set == 1);
    Wheel(p, fx, y, r, set == 1);
}

// The fastest sports cars: a low mid-engined wedge with a rear wing, side intakes and big wheels.
void Hypercar(Painter& p, Rgb paint, int set) {
    Rgb line = Shade(paint, 0.45);
    Rgb glass = {40, 50, 64};
    const double ground = 86, r = 12, rear = 30, front = 102, y = ground - r;
    p.Ellipse(65, ground + 1, 62, 3, Rgb{0, 0, 0});
    // The wing's stalks stand behind the body.
    p.Line(14, 60, 12, 48, 2.4, Shade(paint, 0.6));
    p.Line(28, 58, 26, 48, 2.4, Shade(paint, 0.6));
    std::vector<double> body = {5,  80, 4,  66, 10,  60, 40,  57, 54,  45, 68,  41,
                                80, 42, 96, 55, 118, 62, 126, 67, 126, 74, 121, 80};
    p.Poly(body, paint);
    p.Gradient(5, 68, 125, 80, Shade(paint, 0.92), Shade(paint, 0.7));
    p.PolyLine(body, 1.6, line, true);
    // Canopy glass and its glint.
    p.Poly({56, 56, 64, 47, 72, 45, 81, 46, 92, 56}, glass);
    p.Line(66, 48, 74, 47, 1.2, Rgb{120, 140, 170});
    // A dark intake behind the door, the door line, the slim lights.
    p.Poly({34, 65, 48, 61, 50, 72, 36, 74}, Rgb{20, 20, 24});
    p.Line(52, 58, 56, 78, 1, line);
    p.Line(92, 58, 96, 76, 1, line);
    p.Line(112, 62, 124, 66, 2, Rgb{255, 246, 200});
    p.Rect(4, 66, 12, 69, Rgb{220, 30, 30});
    // The wing.
    p.BoxO(3, 44, 34, 49, 1, paint, line, 1.4);
    // A splitter and a diffuser, dark.
    p.Rect(96, 79, 126, 81, Rgb{30, 30, 34});
    p.Rect(4, 78, 22, 81, Rgb{30, 30, 34});
    if (set == 1) p.Line(60, 66, 118, 68, 3, Rgb{250, 250, 250});
    for (double x : {rear, front}) {
        p.Disc(x, y, r + 2, Rgb{16, 16, 18});
        Wheel(p, x, y, r, true);
        p.Box(x + r * 0.2, y - r * 0.45, x + r * 0.45, y + r * 0.05, 1, Rgb{200, 30, 30});
    }
}

// A gang's stretched limousine: a long, low saloon with three rows of side windows and chrome.
void Limousine(Painter& p, Rgb paint, int set) {
    static const GProfile stretch = {2, 128, 76, 58, 46, 22, 30, 90, 102, 11, 18, 112, 2};
    Car(p, stretch, paint, set, 4);
    Rgb line = Shade(paint, 0.45);
    // Two more pillars and doors between the front and rear doors.
    for (double x : {44.0, 78.0}) {
        p.Line(x, stretch.Roof + 1, x, stretch.Belt, 3, paint);
        p.Line(x, stretch.Belt, x, stretch.Sill - 2, 1, line);
    }
    p.Line(6, stretch.Belt + 2, 124, stretch.Belt + 2, 1.2, Rgb{220, 220, 226});
}

// A city bus: a tall box with a flat front, a destination sign, a front and a middle door, a livery band and
// a mirror on its arm.
void CityBus(Painter& p, Rgb band) {
    const Rgb body = {236, 236, 230}, line = Shade(body, 0.45), glass = {140, 180, 200};
    const double ground = 86, r = 11, y = ground - r;
    p.Ellipse(65, ground + 1, 64, 3, Rgb{0, 0, 0});
    p.BoxO(3, 16, 124, 80, 3, body, line, 1.6);
    p.Rect(4, 70, 123, 79, Shade(body, 0.82));
    // Side windows, the middle door's gap left open.
    for (double x : {8.0, 22.0, 36.0, 64.0, 78.0, 92.0}) p.BoxO(x, 24, x + 11, 46, 1, glass, line, 1);
    p.Rect(4, 50, 123, 56, band);
    // Doors: glass in two leaves, down to the sill.
    for (double x : {50.0, 106.0}) {
        p.BoxO(x, 24, x + 12, 78, 0.5, glass, line, 1.2);
        p.Line(x + 6, 24, x + 6, 78, 1, line);
    }
    // The flat windscreen and the destination sign above it.
    p.Poly({114, 22, 123, 22, 124, 60, 113, 60}, glass);
    p.Rect(100, 17, 123, 22, Rgb{30, 30, 32});
    p.Rect(103, 18.5, 120, 20.5, Rgb{250, 170, 40});
    p.Rect(119, 62, 123, 66, Rgb{255, 246, 200});
    p.Rect(4, 62, 7, 67, Rgb{210, 30, 30});
    // The mirror hangs from the roof's front corner.
    p.Line(123, 22, 127, 26, 1.4, Ink);
    p.BoxO(125, 26, 129, 36, 1, Rgb{50, 50, 54}, Ink, 1);
    p.Rect(2, 76, 126, 80, Rgb{60, 60, 64});
    for (double x : {26.0, 98.0}) {
        p.Disc(x, y, r + 2, Rgb{16, 16, 18});
        Wheel(p, x, y, r, false);
    }
}

void Vehicle(Painter& p, const GCarLook& look, int row) {
    Rng rng(row * 104729 + 3);
    Rgb paint = rng.Pick(Paints);
    if (look.SetType == 1) paint = rng.Pick(Racing);
    if (look.SetType == 2) paint = rng.Chance(0.6) ? Rgb{24, 26, 34} : Rgb{236, 236, 232};
    if (look.SetType == 3) paint = rng.Chance(0.5) ? Rgb{20, 20, 22} : Rgb{70, 20, 30};
    if (look.BodyStyle == 12) paint = Rgb{230, 170, 20};
    if (look.BodyStyle == 15) {
        static const Rgb bands[] = {{200, 40, 40}, {30, 90, 170}, {40, 140, 70}};
        CityBus(p, rng.Pick(bands));
        return;
    }
    if (look.BodyStyle == 0 && look.Speed >= 90) {
        static const Rgb exotic[] = {{20, 40, 110}, {230, 110, 20}, {190, 194, 200}, {150, 10, 20}};
        Hypercar(p, look.SetType == 1 ? paint : rng.Pick(exotic), look.SetType);
        return;
    }
    if (look.BodyStyle == 4 && look.SetType == 3) {
        Limousine(p, paint, look.SetType);
        return;
    }
    if (look.BodyStyle >= 16)
        Bike(p, look.BodyStyle, paint, look.SetType);
    else
        Car(p, Profiles[look.BodyStyle], paint, look.SetType, look.BodyStyle);
}

// A garage wall and a concrete floor behind the large picture.
void Garage(Painter& p, int row) {
    p.Gradient(0, 0, 130, 70, Rgb{206, 178, 136}, Rgb{176, 146, 106});
    for (int x = 0; x < 130; x += 26) p.Rect(x, 0, x + 1, 70, Rgb{160, 130, 94});
    p.Gradient(0, 70, 130, 100, Rgb{128, 124, 118}, Rgb{96, 92, 88});
    p.Rect(0, 70, 130, 71, Rgb{80, 70, 60});
    p.Grain(0, 0, 130, 100, 0.04, 900 + row);
}

} // namespace

void DrawCars(const std::string& dir, const std::vector<GCarLook>& looks) {
    for (int file = 1; file <= CarStripFiles; ++file) {
        TBitmap large, small;
        Prepare(large, 1300, 100, Paper);
        Prepare(small, 320, SmallCarHeight, Paper);
        for (int frame = 0; frame < 10; ++frame) {
            int row = (file - 1) * 10 + frame;
            Painter big(large, Rect(130 * frame, 0, 130 * frame + 130, 100), 130 * frame, 0, 1);
            Garage(big, row);
            Vehicle(big, looks[row], row);
            double s = 32.0 / 126;
            Painter little(small, Rect(32 * frame, 0, 32 * frame + 32, SmallCarHeight), 32 * frame - 2 * s,
                           SmallCarHeight - 92 * s, s);
            Vehicle(little, looks[row], row);
        }
        char name[32];
        std::snprintf(name, sizeof name, "cars%02d", file);
        Save(large, dir + name + ".bmp");
        Save(small, dir + name + "s.bmp");
    }
}
