// Window textures, the caption strip, the message-box icons, the marks blended over slots, panels and map
// pins, and the backgrounds of the group panels and the items frame.
#include <algorithm>
#include <cmath>

#include "tools/pictures/Pictures.h"

namespace {

// Paper with the grain of worn leather: a soft mottling, fibres, a few faint stains. Kept close to the
// skin's background colour everywhere, since any crop of it lies behind the windows' texts.
void PaperTexture(TBitmap& b, int w, int h, Rgb base, uint32_t seed, double contrast, bool scratches) {
    Prepare(b, w, h, base);
    Painter p(b);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Subtracting 0.5 centres noise between 0 and 1 on zero, so a layer lightens as much
            // as it darkens. The divisors set the grain: broad patches at 110, fibres stretched
            // downwards by 2.5 against 30, fine pores at 1.6. Each layer has its own seed offset
            // so that their patterns do not coincide.
            double mottle = Fractal(x / 110.0, y / 110.0, seed, 4) - 0.5;
            double fibre = Fractal(x / 2.5, y / 30.0, seed + 11, 2) - 0.5;
            double pore = Noise(x / 1.6, y / 1.6, seed + 23) - 0.5;
            double stain = Fractal(x / 260.0 + 3, y / 260.0, seed + 37, 3);
            // The weights add up to 0.35, so with noise between 0 and 1 and a contrast of 1 the
            // brightness stays within 17.5 percent of the base, before stains.
            double f = 1 + contrast * (mottle * 0.22 + fibre * 0.07 + pore * 0.06);
            // Only the part above 0.6 darkens, so a stain fades in without a hard rim. A value of
            // 0.8 at contrast 1 takes off 0.07.
            if (stain > 0.6) f -= (stain - 0.6) * 0.35 * contrast;
            p.Put(x, y, Shade(base, f));
        }
    if (!scratches) return;
    Rng rng(seed);
    // The number of scratches follows the area: 820 x 580 / 9000 gives 52.
    for (int i = 0; i < w * h / 9000; ++i) {
        // Half a turn of angles is enough, since a scratch looks the same from either end.
        double x = rng.Int(w), y = rng.Int(h), a = rng.Real() * 3.1416, l = 8 + rng.Int(40);
        Rgb c = Shade(base, rng.Chance(0.5) ? 0.8 : 1.08);
        p.Line(x, y, x + std::cos(a) * l, y + std::sin(a) * l, 0.6, Mix(base, c, 0.7));
    }
}

void Caption(TBitmap& b, int w) {
    Prepare(b, w, 20, Rgb{80, 52, 32});
    Painter p(b);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < w; ++x) {
            // Dividing by 19 and not by 20 lets the last of the 20 rows reach the full dark
            // colour.
            Rgb c = Mix(Rgb{104, 68, 42}, Rgb{58, 36, 22}, y / 19.0);
            double g = Fractal(x / 3.0, y / 3.0, 5, 2) - 0.5;
            p.Put(x, y, Shade(c, 1 + g * 0.18));
        }
    // Stitching along the lower edge.
    for (int x = 2; x < w; x += 6) p.Rect(x, 17, x + 3, 18, Rgb{176, 134, 88});
    p.Rect(0, 0, w, 1, Rgb{150, 106, 70});
}

// Leadership: a gold star; Respect: a red crown.
void Assorted(TBitmap& b) {
    Prepare(b, 24, 12, Paper);
    // A scale of 0.12 turns a drawing space of 100 units into 12 pixels. The crown uses the same
    // space, starting 12 pixels further right, so the two icons share one strip.
    Painter star(b, 0, 0, 0.12);
    std::vector<double> v;
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart and starting at the top, alternate between radius 46 and 19
        // to make five tips. The centre sits at 54 because the lower tips reach only about 37
        // down: the star then spans from 8 to 91 and looks centred.
        double a = -3.14159 / 2 + i * 3.14159 / 5, r = i % 2 ? 19 : 46;
        v.push_back(50 + std::cos(a) * r);
        v.push_back(54 + std::sin(a) * r);
    }
    star.Poly(v, Rgb{236, 176, 20});
    star.PolyLine(v, 6, Rgb{110, 62, 10}, true);
    Painter crown(b, 12, 0, 0.12);
    crown.PolyO({8, 84, 8, 26, 30, 52, 50, 14, 70, 52, 92, 26, 92, 84}, Rgb{196, 30, 30}, Rgb{90, 12, 12}, 7);
    // The gold band is painted last and covers the lower outline of the crown.
    crown.Rect(8, 70, 92, 84, Rgb{236, 176, 20});
}

// Only 'e' and 'i' are tested; any other kind gives the green question mark. Shapes are given in
// 100 units and halved to the 50 pixel icon.
void MsgIcon(TBitmap& b, char kind) {
    Prepare(b, 50, 50, Paper);
    Painter p(b, 0, 0, 0.5);
    const Rgb ink = {40, 26, 14};
    if (kind == 'e') {
        p.PolyO({50, 8, 94, 88, 6, 88}, Rgb{244, 190, 28}, ink, 5);
        // A slightly smaller triangle with an amber edge goes over the first, leaving the dark ink
        // as an outer rim.
        p.PolyO({50, 10, 92, 86, 8, 86}, Rgb{244, 190, 28}, Rgb{170, 110, 10}, 2);
        p.Box(44, 32, 56, 66, 5, ink);
        p.Disc(50, 76, 6, ink);
        // The warning triangle is complete here; going on would paint the round face over it.
        return;
    }
    Rgb face = kind == 'i' ? Rgb{44, 92, 170} : Rgb{50, 128, 70};
    p.DiscO(50, 50, 42, face, ink, 5);
    p.Ring(50, 50, 36, 2, Shade(face, 1.35));
    p.Ellipse(40, 34, 16, 9, Shade(face, 1.25));
    if (kind == 'i') {
        p.Disc(50, 28, 7, Rgb{255, 255, 255});
        p.Box(43, 40, 57, 76, 3, Rgb{255, 255, 255});
    } else {
        p.PolyLine({34, 36, 38, 24, 50, 20, 62, 24, 66, 36, 60, 46, 50, 52, 50, 62}, 10, Rgb{255, 255, 255});
        p.Disc(50, 75, 7, Rgb{255, 255, 255});
    }
}

// A mask is grey: every colour byte carries the weight, the blue one is read.
void Mask(TBitmap& b, int w, int h, double (*weight)(double x, double y, int w, int h)) {
    Prepare(b, w, h, Rgb{});
    Painter p(b);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The weight is taken at the pixel's centre, so both sides of a mask match: in a width
            // of 30 the first and last pixels lie 0.5 from their edges. Clamping keeps the byte
            // within 0 to 255, and a weight of 0.8 becomes 204.
            int v = static_cast<int>(std::lround(std::clamp(weight(x + 0.5, y + 0.5, w, h), 0.0, 1.0) * 255));
            p.Put(x, y, Rgb{v, v, v});
        }
}

// Distance from the nearest edge of the w x h box, in pixels.
double Inset(double x, double y, int w, int h) { return std::min(std::min(x, w - x), std::min(y, h - y)); }

double RingWeight(double x, double y, int w, int) {
    // The width serves for both axes, so the mask must be square.
    double r = std::hypot(x - w / 2.0, y - w / 2.0);
    double band = std::abs(r - 19.5);
    // Full weight up to 1.5 pixels from radius 19.5, then a fade to nothing at 3.5. The outer fade
    // ends at radius 23, exactly half of the 46 pixel mask, so the ring is not cut off.
    return std::clamp((3.5 - band) / 2.0, 0.0, 1.0);
}

double LabelWeight(double x, double y, int w, int h) {
    // rx and ry measure how far the point lies beyond the inner box, which is 6 smaller on each
    // side; they are 0 inside it. Taking their combined length from 6 gives the depth inside a box
    // with corners of radius 6.
    double rx = std::max(0.0, std::abs(x - w / 2.0) - (w / 2.0 - 6)),
           ry = std::max(0.0, std::abs(y - h / 2.0) - (h / 2.0 - 6));
    double d = 6 - std::hypot(rx, ry);
    // The edge fades over 3 pixels. Half a pixel inside the left edge at mid height, the depth is
    // 0.5 and the weight about 0.17.
    return std::clamp(d / 3.0, 0.0, 1.0);
}

// A glow along the inside edge, clear in the middle so the icon under it still shows.
double GlowWeight(double x, double y, int w, int h) {
    double d = Inset(x, y, w, h);
    // Solid for 2 pixels, then from 0.8 down to nothing at a depth of 7; at 4.5 it is 0.4. On the
    // 30 pixel mask this leaves a clear middle of 16 pixels.
    return d < 2 ? 1.0 : std::clamp(1.0 - (d - 2) / 5.0, 0.0, 1.0) * 0.8;
}

// Corner brackets and a thin edge: the drop target.
double DropWeight(double x, double y, int w, int h) {
    double d = Inset(x, y, w, h);
    bool corner = (std::min(x, w - x) < 10 && std::min(y, h - y) < 10);
    if (d < 1) return 1.0;
    // This test has to come before the next one, which would give the brackets the weaker 0.55 of
    // the plain edge.
    if (corner && d < 4) return 1.0;
    return d < 3 ? 0.55 : 0.0;
}

// The two pixels around the slot and a soft line inside it.
double DragWeight(double x, double y, int w, int h) {
    // The mask is 36 pixels for a slot of 32, so the first 2 pixels of depth lie outside the slot.
    double d = Inset(x, y, w, h);
    if (d < 2) return 1.0;
    return d < 4 ? 0.45 : 0.0;
}

// Colours the whole square; the ring shape comes from the mask of the same 46 by 46 size saved
// next to it. Change both sizes together.
void SelMap(TBitmap& b) {
    Prepare(b, 46, 46, Rgb{});
    Painter p(b);
    for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 46; ++x) {
            double a = std::atan2(y - 23.0, x - 23.0);
            // The factor 3 gives three yellow and three orange arcs. It must be a whole number, or
            // the colour would jump where the angle wraps from pi to -pi.
            p.Put(x, y, Mix(Rgb{255, 236, 120}, Rgb{255, 140, 30}, 0.5 + 0.5 * std::sin(a * 3)));
        }
}

// Three rectangles, each covering most of the last, leave a dark line at the top and left and a
// light one at the right and bottom. The slot looks sunken, with 30 by 30 pixels inside.
void Slot(Painter& p, int x, int y, Rgb base) {
    p.Rect(x, y, x + 32, y + 32, Shade(base, 0.78));
    p.Rect(x + 1, y + 1, x + 32, y + 32, Shade(base, 1.12));
    p.Rect(x + 1, y + 1, x + 31, y + 31, Shade(base, 0.9));
}

void ItemsBackground(TBitmap& b, bool car) {
    PaperTexture(b, 198, 110, Shade(Paper, 0.93), car ? 71 : 72, 0.7, false);
    Painter p(b);
    if (car) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) Slot(p, 5 + 34 * c, 5 + 34 * r, Shade(Paper, 0.92));
        p.Rect(112, 6, 114, 104, Shade(Leather, 1.1));
        static const int eq[5][2] = {{127, 5}, {161, 5}, {144, 39}, {127, 73}, {161, 73}};
        for (auto& e : eq) Slot(p, e[0], e[1], Shade(Paper, 0.86));
    } else {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) Slot(p, 15 + 34 * c, 5 + 34 * r, Shade(Paper, 0.92));
    }
}

void GroupBackground(TBitmap& b, const char* kind) {
    // Copied to a string so that the comparisons below look at the text and not at the pointer.
    std::string k = kind;
    Prepare(b, 106, 72, Paper);
    Painter p(b);
    if (k == "ground") {
        // Pavement slabs.
        for (int y = 0; y < 72; y += 18)
            for (int x = -((y / 18) % 2) * 13; x < 106; x += 26) {
                double t = Noise(x * 0.3, y * 0.3, 3);
                p.Rect(x, y, x + 26, y + 18, Mix(Rgb{178, 170, 156}, Rgb{150, 142, 130}, t));
                p.Rect(x, y, x + 26, y + 1, Rgb{120, 114, 104});
                p.Rect(x, y, x + 1, y + 18, Rgb{120, 114, 104});
            }
        p.Grain(0, 0, 106, 72, 0.06, 31);
    } else if (k == "house") {
        // Floorboards.
        for (int y = 0; y < 72; y += 9) {
            Rgb wood = Mix(Rgb{150, 98, 56}, Rgb{124, 78, 44}, Noise(y * 0.7, 1, 5));
            p.Rect(0, y, 106, y + 9, wood);
            p.Rect(0, y + 8, 106, y + 9, Shade(wood, 0.7));
            // The remainder moves the joints from board to board: 0 for the first, 333 % 53 = 15
            // for the second. The second joint lies 60 further on and can fall beyond the right
            // edge.
            int off = (y * 37) % 53;
            p.Rect(off, y, off + 1, y + 8, Shade(wood, 0.7));
            p.Rect(off + 60, y, off + 61, y + 8, Shade(wood, 0.7));
        }
        p.Grain(0, 0, 106, 72, 0.05, 32);
    } else if (k == "road" || k == "car" || k == "moto") {
        // Three kinds share this asphalt and its grain; the inner branches only add what sets them
        // apart.
        p.Rect(0, 0, 106, 72, Rgb{84, 84, 88});
        p.Grain(0, 0, 106, 72, 0.12, 33);
        if (k == "road") {
            p.Rect(0, 33, 106, 36, Rgb{236, 200, 60});
            p.Rect(0, 37, 106, 40, Rgb{236, 200, 60});
            for (int x = 0; x < 106; x += 20) p.Rect(x, 2, x + 10, 4, Rgb{220, 220, 220});
            for (int x = 10; x < 106; x += 20) p.Rect(x, 68, x + 10, 70, Rgb{220, 220, 220});
        } else if (k == "car") {
            // Seats seen from above, in dark leather.
            Painter s(b);
            for (int i = 0; i < 3; ++i) s.BoxO(4 + 34 * i, 4, 34 + 34 * i, 34, 6, Rgb{70, 44, 30}, Rgb{40, 24, 16}, 1);
            for (int i = 0; i < 3; ++i) s.BoxO(4 + 34 * i, 38, 34 + 34 * i, 68, 6, Rgb{70, 44, 30}, Rgb{40, 24, 16}, 1);
        } else {
            Painter s(b);
            s.Line(0, 36, 106, 36, 1, Rgb{236, 200, 60});
            s.EllipseLine(20, 56, 12, 12, 3, Rgb{60, 60, 64});
            s.EllipseLine(86, 56, 12, 12, 3, Rgb{60, 60, 64});
        }
    } else {
        // Office: carpet with a faint pattern.
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 106; ++x) {
                // Whole-number division makes squares of 6 pixels: on the top row x = 5 falls in
                // an even square and x = 6 in an odd one. This branch also takes any name not
                // matched above, which is how "office" gets here.
                bool check = ((x / 6) + (y / 6)) % 2 == 0;
                Rgb c = check ? Rgb{106, 62, 58} : Rgb{96, 56, 54};
                p.Put(x, y, Shade(c, 1 + (Noise(x * 0.8, y * 0.8, 9) - 0.5) * 0.12));
            }
    }
}

void CheckBox(TBitmap& b) {
    Prepare(b, 36, 18, Paper);
    for (int i = 0; i < 2; ++i) {
        Painter p(b, 18 * i, 0, 0.18);
        p.BoxO(8, 8, 92, 92, 14, Rgb{246, 232, 200}, Rgb{70, 44, 24}, 9);
        // Only the left half is ticked; the right half shows the empty box.
        if (i == 0) p.PolyLine({22, 50, 42, 72, 80, 22}, 16, Rgb{176, 24, 20});
    }
}

void Pin(TBitmap& b, Rgb head) {
    Prepare(b, 16, 16, Paper);
    Painter p(b, 0, 0, 0.16);
    p.Hard = true;
    p.Line(50, 50, 50, 96, 12, Rgb{60, 60, 60});
    // The dark disc covers the top of the needle and shows as a rim 8 units wide around the
    // coloured head, a little over one pixel at this scale.
    p.Disc(50, 40, 36, Rgb{40, 24, 14});
    p.Disc(50, 40, 28, head);
    p.Disc(40, 30, 10, Shade(head, 1.5));
}

} // namespace

// One bitmap serves for the whole run, because each drawing function sets its size again through
// Prepare. As the names are simply joined to dir, it must end with a path separator.
void DrawSkins(const std::string& dir) {
    TBitmap b;
    PaperTexture(b, 800, 620, Paper, 1, 1.0, false);
    Save(b, dir + "background.bmp");
    // The higher contrast widens the swing of the mottling, and the last argument turns on the
    // scratches.
    PaperTexture(b, 820, 580, Rgb{150, 116, 80}, 2, 1.8, true);
    Save(b, dir + "background_crime.bmp");
    Caption(b, 800);
    Save(b, dir + "background_caption.bmp");
    Assorted(b);
    Save(b, dir + "assorted.bmp");
    for (char k : {'i', 'e', 'q'}) {
        MsgIcon(b, k);
        Save(b, dir + "msgbox" + k + ".bmp");
    }
    SelMap(b);
    Save(b, dir + "selmap.bmp");
    Mask(b, 46, 46, RingWeight);
    Save(b, dir + "selmap_a.bmp");
    Mask(b, 124, 22, LabelWeight);
    Save(b, dir + "sellabel_a.bmp");
    Mask(b, 30, 30, GlowWeight);
    Save(b, dir + "selobject_a.bmp");
    Mask(b, 32, 32, DropWeight);
    Save(b, dir + "dropobject_a.bmp");
    Mask(b, 36, 36, DragWeight);
    Save(b, dir + "dragobject_a.bmp");
    // The glow depends only on the distance from the edge, so the same function fits this larger
    // panel and the 30 pixel one above.
    Mask(b, 104, 70, GlowWeight);
    Save(b, dir + "selgroup_a.bmp");
    ItemsBackground(b, true);
    Save(b, dir + "items_bgcar.bmp");
    ItemsBackground(b, false);
    Save(b, dir + "items_bgservplace.bmp");
    // Each name selects the drawing and also becomes part of the file name, so renaming one here
    // means renaming its branch in GroupBackground.
    for (const char* k : {"ground", "house", "moto", "car", "road", "office"}) {
        GroupBackground(b, k);
        Save(b, dir + "group_" + k + ".bmp");
    }
    CheckBox(b);
    Save(b, dir + "checkbox.bmp");
    Pin(b, Rgb{150, 150, 150});
    Save(b, dir + "pin_disabled.bmp");
    Pin(b, Rgb{214, 30, 24});
    Save(b, dir + "pin_focused.bmp");
    Pin(b, Rgb{40, 70, 170});
    Save(b, dir + "pin_unfocused.bmp");
}
