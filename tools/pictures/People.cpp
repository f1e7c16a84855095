// People: the persons by template row (full figures of 52 x 100 whose face fills the 32 x 32 square at
// (10, 4) of the frame) and the people of the service places and gangs (busts of 100 x 100 and 32 x 32 on a
// backdrop of their trade).
#include <cmath>

#include "tools/pictures/Manifest.h"
#include "tools/pictures/Pictures.h"

namespace {

// Ordered from light to dark. HairFor treats index 4 and up as the dark skins, and RandomFace and
// Vary both count on six entries, so a new tone means changing all three.
const Rgb Skins[] = {{248, 214, 182}, {236, 192, 150}, {222, 172, 124}, {190, 134, 90}, {150, 100, 62}, {104, 68, 42}};
// Seven entries, a count repeated in RandomFace and Vary. HairFor names 0, 1 and 6 as the dark
// ones, so reordering the list changes what dark skins can get.
const Rgb Hairs[] = {{24, 20, 18},  {58, 38, 24},    {104, 70, 38}, {196, 160, 90},
                     {150, 66, 30}, {150, 146, 140}, {40, 30, 26}};
// Pick takes the length from the array, so this list and the clothes lists may grow without other
// edits. A different length does change which entry a given seed lands on, and with it the
// pictures.
const Rgb EyesC[] = {{40, 28, 20}, {60, 90, 140}, {70, 110, 60}, {90, 60, 30}};
const Rgb Casual[] = {{180, 40, 40},  {40, 90, 160},   {60, 130, 70}, {200, 160, 40},
                      {120, 60, 140}, {220, 220, 210}, {70, 70, 76}};
const Rgb Jackets[] = {{40, 32, 28}, {90, 56, 32}, {60, 64, 70}, {30, 40, 60}, {110, 30, 30}};
const Rgb Trousers[] = {{50, 70, 120}, {60, 56, 50}, {40, 40, 44}, {120, 100, 70}};
const Rgb Ink = {30, 20, 14};
const Rgb Navy = {28, 36, 80};
const Rgb Gold = {226, 176, 40};

// Hair i of the seven for skin s of the six: the two darkest skins take one of the three dark hairs, since a
// fair beard or fringe on them reads as a hole in the face.
Rgb HairFor(int skin, int hair) {
    // Folds the seven hair numbers onto three: hair 4 on skin 5 gives 4 % 3 = 1 and so Hairs[1],
    // while on skin 2 it stays Hairs[4].
    static const int dark[] = {0, 1, 6};
    return Hairs[skin >= 4 ? dark[hair % 3] : hair];
}

// Returns n + 1 points as x, y pairs, both ends included, so n must be at least 1. With y growing
// downwards, angles from 3.1416 to 6.2832 run from the left over the top to the right, and angles
// from 0 to 3.1416 run under the bottom from right to left.
std::vector<double> Arc(double cx, double cy, double rx, double ry, double a0, double a1, int n) {
    std::vector<double> v;
    for (int i = 0; i <= n; ++i) {
        double a = a0 + (a1 - a0) * i / n;
        v.push_back(cx + std::cos(a) * rx);
        v.push_back(cy + std::sin(a) * ry);
    }
    return v;
}

} // namespace

// Fills the features common to everyone and leaves Hat, Outfit and Shades as GFace starts them,
// for the callers to choose. The order of the draws is part of the result: a draw added or moved
// here changes the later features and whatever the caller draws next.
GFace RandomFace(Rng& rng, bool male) {
    GFace f;
    f.Male = male;
    // The index is kept, not just the colour, because HairFor decides by index.
    int skin = rng.Int(6);
    f.Skin = Skins[skin];
    f.Hair = HairFor(skin, rng.Int(7));
    f.Eyes = rng.Pick(EyesC);
    f.Shirt = rng.Pick(Casual);
    f.Jacket = rng.Pick(Jackets);
    if (male) {
        // Repeated entries act as weights: styles 0 and 3 come up two times in six, 2 and 5 once
        // each. Style 2 draws no hair on top.
        static const int styles[] = {0, 0, 2, 3, 3, 5};
        f.HairStyle = rng.Pick(styles);
        f.Beard = rng.Chance(0.25);
    } else {
        // Long hair, style 1, has half the chances, and the bald style 2 is left out. Beard is not
        // drawn here and keeps its starting value.
        static const int styles[] = {1, 1, 4, 0};
        f.HairStyle = rng.Pick(styles);
    }
    f.Glasses = rng.Chance(0.12);
    return f;
}

// Paints from back to front: hair behind the head, ears, face, hair on top, features, then the hat
// over everything. Sizes and offsets are multiples of r, so the same code serves the small heads
// of the full figures and the large ones of the busts.
void DrawHead(Painter& p, const GFace& f, double cx, double cy, double r) {
    Rgb skinLine = Shade(f.Skin, 0.62);
    Rgb hairLine = Shade(f.Hair, 0.6);
    // For a figure with r = 10.5 this is about 0.95 units, which the painter raises to one whole
    // pixel at scale 1.
    double w = r * 0.09;
    // Long hair falls behind the head and down both sides, never under the chin.
    if (f.HairStyle == 1) {
        p.EllipseO(cx, cy - r * 0.05, r * 1.25, r * 1.3, f.Hair, hairLine, w);
        p.EllipseO(cx - r * 0.95, cy + r * 0.75, r * 0.38, r * 0.95, f.Hair, hairLine, w);
        p.EllipseO(cx + r * 0.95, cy + r * 0.75, r * 0.38, r * 0.95, f.Hair, hairLine, w);
    }
    // Style 4 hangs on one side only, and it is drawn before the face so that the face covers its
    // inner part.
    if (f.HairStyle == 4) p.EllipseO(cx + r * 0.9, cy + r * 0.6, r * 0.35, r * 0.75, f.Hair, hairLine, w);
    // Ears, face.
    p.DiscO(cx - r * 0.98, cy + r * 0.1, r * 0.22, f.Skin, skinLine, w);
    p.DiscO(cx + r * 0.98, cy + r * 0.1, r * 0.22, f.Skin, skinLine, w);
    // Drawn after the ears so that the face hides their inner halves.
    p.EllipseO(cx, cy + r * 0.08, r, r * 1.18, f.Skin, skinLine, w);
    p.Ellipse(cx + r * 0.35, cy + r * 0.35, r * 0.4, r * 0.55, Shade(f.Skin, 0.93));
    // Hair over the top of the head.
    if (f.HairStyle != 2) {
        // Sets how far the hair comes down at the temples. At 0.85 the side points lie 0.15 r
        // below the centre; at 0.55, the cropped style, they lie 0.15 r above it.
        double depth = f.HairStyle == 3 ? 0.55 : f.HairStyle == 5 ? 0.7 : 0.85;
        std::vector<double> cap = Arc(cx, cy - r * 0.15, r * 1.08, r * 0.98, 3.1416, 6.2832, 16);
        if (f.HairStyle == 5) {
            // The arc ends at the right temple, so the hairline is added from right to left to
            // close the shape without crossing itself. This style rises to one high point in the
            // middle and bares the forehead.
            cap.insert(cap.end(), {cx + r * 1.0, cy - r * 0.05, cx, cy - r * 0.5, cx - r * 1.0, cy - r * 0.05});
        } else {
            cap.insert(cap.end(), {cx + r * 1.02, cy + r * 0.15 - r * (0.85 - depth), cx + r * 0.4, cy - r * 0.45,
                                   cx - r * 0.2, cy - r * 0.3, cx - r * 1.02, cy + r * 0.15 - r * (0.85 - depth)});
        }
        // Cropped hair takes 35 percent of the skin colour, so the scalp seems to show through.
        p.Poly(cap, f.HairStyle == 3 ? Mix(f.Hair, f.Skin, 0.35) : f.Hair);
        p.PolyLine(cap, w, hairLine, true);
    }
    // Eyes, brows, nose, mouth.
    double ey = cy + r * 0.1;
    // Runs twice, with s as -1 and then 1, to mirror the eye about the centre line.
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * r * 0.4;
        if (f.Shades) {
            // The dark lens replaces the whole eye, while the brow below is drawn either way.
            p.Box(ex - r * 0.3, ey - r * 0.16, ex + r * 0.3, ey + r * 0.2, r * 0.08, Rgb{16, 16, 20});
        } else {
            p.Ellipse(ex, ey, r * 0.22, r * 0.15, Rgb{250, 250, 246});
            p.Disc(ex, ey, r * 0.12, f.Eyes);
            p.Disc(ex, ey, r * 0.055, Rgb{10, 10, 10});
        }
        // A bald head has no visible hair to match, so its brows take a dark skin tone instead.
        p.Line(ex - r * 0.24, ey - r * 0.3, ex + r * 0.24, ey - r * 0.34 + (s < 0 ? 0.0 : 0.02 * r), r * 0.1,
               f.HairStyle == 2 ? Shade(f.Skin, 0.5) : hairLine);
    }
    if (f.Shades) p.Line(cx - r * 0.1, ey, cx + r * 0.1, ey, r * 0.07, Rgb{16, 16, 20});
    // Shades win when both flags are set. The bridge ends at 0.13 r from the centre because the
    // rings sit at 0.4 r with a radius of 0.27 r.
    if (f.Glasses && !f.Shades) {
        p.Ring(cx - r * 0.4, ey, r * 0.27, r * 0.07, Rgb{40, 40, 40});
        p.Ring(cx + r * 0.4, ey, r * 0.27, r * 0.07, Rgb{40, 40, 40});
        p.Line(cx - r * 0.13, ey, cx + r * 0.13, ey, r * 0.07, Rgb{40, 40, 40});
    }
    p.PolyLine({cx, ey + r * 0.15, cx - r * 0.12, ey + r * 0.45, cx + r * 0.05, ey + r * 0.5}, r * 0.08, skinLine);
    if (f.Beard) {
        // The outer edge follows the jaw from the right cheek under the chin to the left, and the
        // three added points lead back to the right above the mouth. The beard therefore covers
        // the mouth area, and the lips must be drawn after it.
        std::vector<double> beard = Arc(cx, cy + r * 0.1, r * 0.98, r * 1.15, 0.15, 3.0, 12);
        beard.insert(beard.end(), {cx - r * 0.5, cy + r * 0.65, cx, cy + r * 0.55, cx + r * 0.5, cy + r * 0.65});
        p.Poly(beard, f.Hair);
        p.PolyLine(beard, w, hairLine, true);
    }
    // Earrings below the ears of the women.
    if (!f.Male && f.Hat != 1 && f.Hat != 2 && f.Hat != 5)
        for (int s = -1; s <= 1; s += 2) p.DiscO(cx + s * r * 0.98, cy + r * 0.42, r * 0.12, Gold, Shade(Gold, 0.5), w);
    // For men the lips are only a darker skin tone; for women they are red and drawn with a
    // thicker line.
    Rgb lips = f.Male ? Shade(f.Skin, 0.55) : Rgb{176, 40, 52};
    p.Line(cx - r * 0.25, ey + r * 0.72, cx + r * 0.25, ey + r * 0.7, r * (f.Male ? 0.09 : 0.14), lips);
    // Hats.
    if (f.Hat == 1 || f.Hat == 2 || f.Hat == 5) {
        // Hats 1, 2 and 5 share one peaked shape. Hat 5 is grey with a pale badge, the others are
        // navy with a gold one, and hat 2 is told apart by its gold band.
        Rgb crown = f.Hat == 5 ? Rgb{90, 94, 100} : Navy;
        p.PolyO({cx - r * 1.05, cy - r * 0.5, cx - r * 1.2, cy - r * 1.15, cx + r * 1.2, cy - r * 1.15, cx + r * 1.05,
                 cy - r * 0.5},
                crown, Shade(crown, 0.5), w);
        p.Rect(cx - r * 1.05, cy - r * 0.62, cx + r * 1.05, cy - r * 0.48, f.Hat == 2 ? Gold : Rgb{16, 16, 20});
        p.EllipseO(cx, cy - r * 0.45, r * 1.0, r * 0.2, Rgb{16, 16, 20}, Rgb{16, 16, 20}, w);
        p.Disc(cx, cy - r * 0.85, r * 0.18, f.Hat == 5 ? Rgb{200, 200, 200} : Gold);
    } else if (f.Hat == 3) {
        // The brim goes first so that the crown stands in front of it, and the band then covers
        // the lower part of the crown. The hat takes the jacket's colour, so the two match.
        p.EllipseO(cx, cy - r * 0.55, r * 1.55, r * 0.28, f.Jacket, Shade(f.Jacket, 0.5), w);
        p.PolyO({cx - r * 0.85, cy - r * 0.55, cx - r * 0.75, cy - r * 1.3, cx, cy - r * 1.12, cx + r * 0.75,
                 cy - r * 1.3, cx + r * 0.85, cy - r * 0.55},
                f.Jacket, Shade(f.Jacket, 0.5), w);
        p.Rect(cx - r * 0.84, cy - r * 0.78, cx + r * 0.84, cy - r * 0.62, Rgb{150, 30, 30});
    } else if (f.Hat == 4) {
        // Hat 4 is a half ellipse with its peak to the left, coloured from Shirt and not from
        // Jacket.
        std::vector<double> cap = Arc(cx, cy - r * 0.5, r * 1.05, r * 0.75, 3.1416, 6.2832, 14);
        p.Poly(cap, f.Shirt);
        p.PolyLine(cap, w, Shade(f.Shirt, 0.5), true);
        p.EllipseO(cx - r * 0.6, cy - r * 0.48, r * 0.8, r * 0.16, Shade(f.Shirt, 0.8), Shade(f.Shirt, 0.5), w);
    }
}

namespace {

// Clothes over a torso from shoulder line y0 to y1, centred at cx, half-width hw.
void Torso(Painter& p, const GFace& f, double cx, double y0, double y1, double hw) {
    double w = hw * 0.05;
    // Decides which field colours the garment: Jacket for outfits 0, 1 and 5, Shirt for 2, 4 and
    // 6, and a fixed white for 3. DrawFigure makes the same choice for the sleeves, so both must
    // change together.
    Rgb coat = f.Jacket;
    if (f.Outfit == 2) coat = f.Shirt;
    if (f.Outfit == 3) coat = Rgb{244, 244, 240};
    if (f.Outfit == 4) coat = f.Shirt;
    if (f.Outfit == 0 || f.Outfit == 6) coat = f.Outfit == 6 ? f.Shirt : f.Jacket;
    std::vector<double> body = {
        cx - hw * 0.45, y0 - hw * 0.1,  cx - hw,        y0 + hw * 0.25, cx - hw, y1, cx + hw, y1,
        cx + hw,        y0 + hw * 0.25, cx + hw * 0.45, y0 - hw * 0.1};
    // Fill and outline are two calls because PolyO accepts only a literal list and this outline is
    // a vector.
    p.Poly(body, coat);
    p.PolyLine(body, w, Shade(coat, 0.5), true);
    // Half the width of the neck opening, kept just inside the 0.45 hw where the shoulders begin
    // so that the collar does not spill over the outline.
    double nz = hw * 0.42;
    switch (f.Outfit) {
    case 1: // Suit: shirt, tie, lapels.
        p.Poly({cx - nz, y0 - hw * 0.1, cx + nz, y0 - hw * 0.1, cx, y0 + hw * 0.9}, Rgb{240, 240, 236});
        // In a suit Shirt is the colour of the tie; the shirt itself is a fixed off-white.
        p.Poly({cx - hw * 0.08, y0, cx + hw * 0.08, y0, cx + hw * 0.12, y0 + hw * 0.75, cx, y0 + hw * 0.9,
                cx - hw * 0.12, y0 + hw * 0.75},
               f.Shirt);
        p.Line(cx - nz, y0 - hw * 0.1, cx - hw * 0.05, y0 + hw * 0.95, w * 1.5, Shade(coat, 0.55));
        p.Line(cx + nz, y0 - hw * 0.1, cx + hw * 0.05, y0 + hw * 0.95, w * 1.5, Shade(coat, 0.55));
        break;
    case 2: // Uniform: collar, badge, pocket flaps, buttons.
        p.Poly({cx - nz, y0 - hw * 0.1, cx + nz, y0 - hw * 0.1, cx, y0 + hw * 0.4}, Shade(coat, 0.75));
        p.Line(cx, y0 + hw * 0.4, cx, y1, w, Shade(coat, 0.55));
        p.PolyO({cx - hw * 0.62, y0 + hw * 0.35, cx - hw * 0.38, y0 + hw * 0.35, cx - hw * 0.36, y0 + hw * 0.6,
                 cx - hw * 0.5, y0 + hw * 0.72, cx - hw * 0.64, y0 + hw * 0.6},
                Gold, Shade(Gold, 0.5), w);
        p.Rect(cx + hw * 0.3, y0 + hw * 0.45, cx + hw * 0.7, y0 + hw * 0.52, Shade(coat, 0.6));
        // The shoulder mark follows the hat, so hat 2 shows its rank on the uniform as well.
        if (f.Hat == 2) p.Rect(cx - hw, y0 + hw * 0.25, cx - hw * 0.75, y0 + hw * 0.35, Gold);
        break;
    case 3: // White coat and stethoscope.
        p.Poly({cx - nz, y0 - hw * 0.1, cx + nz, y0 - hw * 0.1, cx, y0 + hw * 0.7}, Rgb{120, 170, 190});
        p.PolyLine({cx - nz * 0.9, y0, cx - nz * 0.8, y0 + hw * 0.6, cx, y0 + hw * 0.8}, w * 1.5, Rgb{40, 40, 44});
        p.Disc(cx, y0 + hw * 0.8, hw * 0.08, Rgb{170, 170, 176});
        break;
    case 4: // Overalls with straps.
        p.Poly({cx - nz, y0 - hw * 0.1, cx + nz, y0 - hw * 0.1, cx, y0 + hw * 0.35}, Rgb{220, 214, 200});
        p.Line(cx - hw * 0.45, y0, cx - hw * 0.35, y1, w * 3, Shade(coat, 0.7));
        p.Line(cx + hw * 0.45, y0, cx + hw * 0.35, y1, w * 3, Shade(coat, 0.7));
        p.Rect(cx - hw * 0.3, y0 + hw * 0.6, cx + hw * 0.3, y0 + hw * 0.9, Shade(coat, 0.85));
        break;
    case 5: // Racing jacket with stripes.
        p.Line(cx - hw * 0.7, y0 + hw * 0.1, cx - hw * 0.7, y1, w * 4, Rgb{250, 250, 250});
        p.Line(cx + hw * 0.7, y0 + hw * 0.1, cx + hw * 0.7, y1, w * 4, Rgb{250, 250, 250});
        p.Line(cx, y0 - hw * 0.05, cx, y1, w * 1.5, Shade(coat, 0.5));
        p.Poly({cx - nz * 0.8, y0 - hw * 0.12, cx + nz * 0.8, y0 - hw * 0.12, cx, y0 + hw * 0.15}, Shade(coat, 0.6));
        break;
    case 6: // Hoodie: hood around the neck, pocket.
        p.EllipseO(cx, y0 - hw * 0.02, nz * 1.4, hw * 0.22, Shade(coat, 0.8), Shade(coat, 0.5), w);
        p.Line(cx - hw * 0.15, y0 + hw * 0.1, cx - hw * 0.18, y0 + hw * 0.55, w, Rgb{240, 240, 240});
        p.Line(cx + hw * 0.15, y0 + hw * 0.1, cx + hw * 0.18, y0 + hw * 0.55, w, Rgb{240, 240, 240});
        break;
    default: // Jacket open over a coloured shirt.
        // Outfit 0 lands here, as does any number without a case of its own. The shirt panel
        // narrows to half its width at y1, with the jacket's two edges drawn along it.
        p.Poly({cx - nz, y0 - hw * 0.1, cx + nz, y0 - hw * 0.1, cx + nz * 0.5, y1, cx - nz * 0.5, y1}, f.Shirt);
        p.Line(cx - nz, y0 - hw * 0.1, cx - nz * 0.5, y1, w * 1.5, Shade(coat, 0.5));
        p.Line(cx + nz, y0 - hw * 0.1, cx + nz * 0.5, y1, w * 1.5, Shade(coat, 0.5));
        break;
    }
}

// Looks of the person types: police in uniform, gangsters in black, racers in team jackets.
GFace FaceOfType(Rng& rng, int type, bool male) {
    // A complete random face comes first and the type then overrides what matters to it. A type
    // without a case keeps the random face as it is.
    GFace f = RandomFace(rng, male);
    switch (type) {
    case 0: // Crew member.
        f.Outfit = rng.Chance(0.5) ? 0 : 6;
        f.Jacket = rng.Pick(Jackets);
        // The second draw happens only when the first one asks for it, so the number of draws
        // differs between faces and a change here shifts everything drawn later from the same
        // generator.
        f.Shirt = rng.Chance(0.5) ? rng.Pick(Casual) : Rgb{60, 60, 66};
        f.Shades = rng.Chance(0.15);
        break;
    case 1: // Passer-by.
        f.Outfit = rng.Chance(0.6) ? 0 : 6;
        f.Jacket = Shade(rng.Pick(Casual), 0.8);
        break;
    case 2: // Car owner.
        f.Outfit = rng.Chance(0.5) ? 1 : 0;
        f.Jacket = rng.Chance(0.5) ? Rgb{60, 64, 80} : Rgb{120, 100, 80};
        f.Shirt = rng.Chance(0.5) ? Rgb{160, 30, 40} : Rgb{40, 60, 120};
        break;
    case 3: // Clerk.
        f.Outfit = 1;
        f.Jacket = Rgb{84, 90, 110};
        f.Shirt = Rgb{30, 60, 130};
        // Replaces the 12 percent chance from RandomFace with 40 percent.
        f.Glasses = rng.Chance(0.4);
        break;
    case 4: // Guard.
        f.Outfit = 2;
        f.Shirt = Rgb{110, 112, 116};
        f.Hat = 5;
        f.Beard = false;
        break;
    case 5: // Police officer.
        f.Outfit = 2;
        f.Shirt = Rgb{36, 50, 104};
        f.Hat = 1;
        f.Beard = false;
        f.Glasses = false;
        f.Shades = rng.Chance(0.2);
        break;
    case 6: // Senior police officer.
        f.Outfit = 2;
        f.Shirt = Rgb{26, 34, 76};
        f.Hat = 2;
        // About half of the senior men turn grey. For a woman the chance is not even drawn, since
        // the test stops at Male.
        f.Hair = f.Male && rng.Chance(0.5) ? Rgb{150, 146, 140} : f.Hair;
        break;
    case 7: // Gangster.
        f.Outfit = rng.Chance(0.6) ? 1 : 0;
        f.Jacket = Rgb{26, 24, 26};
        f.Shirt = rng.Chance(0.5) ? Rgb{20, 20, 20} : Rgb{150, 20, 24};
        f.Shades = rng.Chance(0.6);
        // Drawn for both sexes, before the block for women takes the hat off again, so a man and a
        // woman with the same seed stay in step up to this point.
        f.Hat = rng.Chance(0.3) ? 3 : 0;
        // A woman of the gangs wears her hair long and bare, her eyes seen.
        if (!male) {
            f.HairStyle = rng.Chance(0.5) ? 1 : 4;
            f.Hat = 0;
            f.Shades = false;
        }
        break;
    case 8: // Gang boss.
        f.Outfit = 1;
        f.Jacket = rng.Chance(0.5) ? Rgb{40, 36, 44} : Rgb{236, 232, 220};
        f.Shirt = Rgb{170, 20, 30};
        f.Hat = 3;
        f.Shades = rng.Chance(0.3);
        if (!male) {
            f.HairStyle = 1;
            f.Hat = 0;
            f.Shades = false;
        }
        break;
    case 9: // Street racer.
        f.Outfit = 5;
        f.Shirt = rng.Chance(0.5) ? Rgb{200, 30, 30} : Rgb{230, 160, 20};
        // Torso paints the racing jacket from Jacket, while hat 4 is painted from Shirt. Making
        // them equal gives jacket and cap the same team colour.
        f.Jacket = f.Shirt;
        f.Hat = rng.Chance(0.4) ? 4 : 0;
        break;
    }
    return f;
}

// A whole figure in a 52 x 100 frame; the head is centred on (26, 19).
void DrawFigure(Painter& p, const GFace& f, int type, Rng& rng) {
    // Types with a fixed look come first, a suit then takes the jacket's cloth, and only the
    // remaining figures draw a random colour. The generator moves on in that last case alone.
    Rgb trousers = type == 5 || type == 6   ? Navy
                   : type == 4              ? Rgb{80, 82, 86}
                   : type == 7 || type == 8 ? Shade(f.Jacket, 0.9)
                   : f.Outfit == 1          ? f.Jacket
                                            : rng.Pick(Trousers);
    if (!f.Male && (type == 7 || type == 8)) {
        // The gang's women: a pencil skirt of the suit's cloth, dark stockings.
        p.Line(20, 76, 20, 95, 5, Shade(f.Skin, 0.55));
        p.Line(32, 76, 32, 95, 5, Shade(f.Skin, 0.55));
        // The skirt is painted after the legs and reaches down to 80, so it hides their tops,
        // which start at 76.
        p.PolyO({13, 60, 39, 60, 37, 80, 15, 80}, trousers, Shade(trousers, 0.5), 1);
    } else if (!f.Male && (type == 1 || type == 2) && rng.Chance(0.5)) {
        // A skirt and bare legs.
        p.Line(20, 70, 19, 95, 5, f.Skin);
        p.Line(32, 70, 33, 95, 5, f.Skin);
        p.PolyO({14, 60, 38, 60, 42, 80, 10, 80}, Shade(f.Shirt, 0.7), Ink, 1);
    } else {
        // The two legs stop at 25.5 and 26.5, which leaves a gap of one unit at the top between
        // them.
        p.PolyO({13, 62, 25.5, 62, 24, 96, 15, 96}, trousers, Shade(trousers, 0.5), 1);
        p.PolyO({26.5, 62, 39, 62, 37, 96, 28, 96}, trousers, Shade(trousers, 0.5), 1);
    }
    // The shoes start at 94, above the trouser hems at 96, so they are drawn later to cover them.
    p.BoxO(12, 94, 25, 99, 2, Rgb{30, 26, 24}, Ink, 1);
    p.BoxO(27, 94, 40, 99, 2, Rgb{30, 26, 24}, Ink, 1);
    // Has to agree with the coat colour that Torso picks for the same outfit, or the arms would
    // not match the body.
    Rgb sleeve = f.Outfit == 2 || f.Outfit == 4 || f.Outfit == 6 ? f.Shirt
                 : f.Outfit == 3                                 ? Rgb{244, 244, 240}
                                                                 : f.Jacket;
    p.Line(10, 40, 7, 64, 6, Shade(sleeve, 0.55));
    p.Line(42, 40, 45, 64, 6, Shade(sleeve, 0.55));
    p.Line(10, 40, 7, 64, 4.4, sleeve);
    p.Line(42, 40, 45, 64, 4.4, sleeve);
    p.DiscO(7, 66, 3, f.Skin, Shade(f.Skin, 0.6), 0.8);
    p.DiscO(45, 66, 3, f.Skin, Shade(f.Skin, 0.6), 0.8);
    // The neck runs from 30 to 38. The torso and the head are drawn later and cover its two ends,
    // so no gap shows between them.
    p.Rect(23, 30, 29, 38, Shade(f.Skin, 0.85));
    // A half-width of 16 about 26 spans 10 to 42, just where the arms begin. Drawing the torso
    // after the arms hides the joints at the shoulders, and ending it at 64 covers the tops of the
    // trousers at 62.
    Torso(p, f, 26, 37, 64, 16);
    // A belt for the three uniformed types, across the full width of the torso.
    if (type == 4 || type == 5 || type == 6) p.Rect(10, 58, 42, 61, Rgb{20, 20, 20});
    if (type == 8) p.PolyLine({20, 38, 26, 46, 32, 38}, 1.2, Gold);
    DrawHead(p, f, 26, 19, 10.5);
}

// Backdrop and props of the trades, in the 100 x 100 design square.
void Backdrop(Painter& p, const char* trade, int v) {
    std::string t = trade;
    // The backdrop has its own generator, so drawing more or fewer props here cannot change the
    // person in front. The seed rests on trade and number only, so both picture sizes get the same
    // props.
    Rng rng(HashName(t) + v);
    if (t == "doctors") {
        p.Gradient(0, 0, 100, 100, Rgb{200, 226, 214}, Rgb{150, 190, 176});
        p.Rect(74, 8, 82, 32, Rgb{210, 40, 40});
        p.Rect(66, 16, 90, 24, Rgb{210, 40, 40});
    } else if (t == "stylists") {
        p.Gradient(0, 0, 100, 100, Rgb{236, 190, 210}, Rgb{180, 120, 160});
        p.EllipseO(16, 30, 12, 18, Rgb{210, 230, 240}, Rgb{200, 170, 60}, 3);
    } else if (t == "repairs" || t == "forgers") {
        p.Gradient(0, 0, 100, 100, Rgb{110, 110, 104}, Rgb{70, 70, 66});
        for (int x = 0; x < 100; x += 25) p.Rect(x, 0, x + 2, 60, Rgb{60, 60, 56});
        p.Ring(14, 24, 10, 6, Rgb{30, 30, 30});
        if (t == "forgers")
            for (int i = 0; i < 12; ++i)
                p.Line(84, 20, 84 + rng.Range(-14, 14), 20 + rng.Range(-14, 14), 1.5, Rgb{255, 220, 90});
    } else if (t == "trainings") {
        p.Gradient(0, 0, 100, 100, Rgb{200, 190, 150}, Rgb{150, 136, 100});
    } else if (t == "dealers" || t == "stores") {
        p.Gradient(0, 0, 100, 100, Rgb{92, 72, 56}, Rgb{50, 38, 30});
        // Shelves start at 12, 34 and 56. The goods of a shelf end at y + 14, exactly where its
        // board begins, so they stand on it.
        for (int y = 12; y < 60; y += 22) {
            p.Rect(0, y + 14, 100, y + 17, Rgb{130, 96, 60});
            for (int x = 4; x < 100; x += 16) p.Rect(x, y + 4, x + 10, y + 14, rng.Pick(Casual));
        }
    } else if (t == "bosses") {
        p.Gradient(0, 0, 100, 100, Rgb{120, 20, 30}, Rgb{50, 8, 14});
        for (int x = 6; x < 100; x += 14) p.Rect(x, 0, x + 3, 100, Rgb{100, 14, 24});
    } else if (t == "officials") {
        // The office by number: its paint, and blinds or a notice board behind the officer.
        static const Rgb walls[] = {{170, 176, 186}, {176, 180, 150}, {190, 170, 150}};
        // Wall colour goes by thirds and the furnishing by odd or even, so the pair first repeats
        // after six numbers.
        Rgb wall = walls[v % 3];
        p.Gradient(0, 0, 100, 100, wall, Shade(wall, 0.72));
        if (v % 2) {
            for (int y = 6; y < 60; y += 6) p.Rect(62, y, 96, y + 3, Rgb{220, 222, 226});
        } else {
            p.BoxO(64, 8, 96, 44, 1, Rgb{170, 120, 70}, Ink, 1.5);
            // Column from k % 2 and row from k / 2: note 3 lies at 82 to 92 across and 28 to 40
            // down, inside the board.
            for (int k = 0; k < 4; ++k)
                p.Rect(68 + (k % 2) * 14, 12 + (k / 2) * 16, 78 + (k % 2) * 14, 24 + (k / 2) * 16, Rgb{240, 236, 220});
        }
    } else if (t == "lenders") {
        p.Gradient(0, 0, 100, 100, Rgb{60, 90, 64}, Rgb{30, 50, 36});
        p.BoxO(70, 10, 96, 44, 3, Rgb{90, 96, 100}, Rgb{30, 30, 30}, 2);
        p.Ring(83, 27, 6, 2, Rgb{200, 200, 200});
    } else if (t == "informers") {
        p.Rect(0, 0, 100, 100, Rgb{110, 60, 44});
        // Bricks are 15 by 7 on a grid of 16 by 8, so the colour filled in before shows through as
        // mortar. Odd rows start 8 units further right, half a brick.
        for (int y = 0; y < 100; y += 8)
            for (int x = (y / 8) % 2 * 8; x < 100; x += 16) p.Rect(x, y, x + 15, y + 7, Rgb{150, 84, 60});
        // Painted after the bricks, so it covers the lowest 30 units of the wall as the ground.
        p.Gradient(0, 70, 100, 100, Rgb{70, 40, 30}, Rgb{30, 20, 16});
    } else { // Gangs: a wall with paint on it.
        p.Rect(0, 0, 100, 100, Rgb{96, 96, 100});
        // The same bond as the informers' wall with larger bricks: 19 by 9 on a grid of 20 by 10,
        // odd rows shifted by 10.
        for (int y = 0; y < 100; y += 10)
            for (int x = (y / 10) % 2 * 10; x < 100; x += 20) p.Rect(x, y, x + 19, y + 9, Rgb{118, 116, 118});
        // Tags in the top corners, clear of the head.
        Rgb paint = rng.Pick(Casual);
        p.PolyLine({3, 16, 7, 6, 10, 14, 14, 5, 17, 13, 21, 7}, 2.5, paint);
        p.PolyLine({78, 12, 82, 4, 86, 12, 90, 6, 96, 10}, 2.5, Shade(paint, 1.4));
        p.Line(2, 20, 22, 18, 1.5, Shade(paint, 0.8));
    }
}

// Strip does two jobs: it is the start of the output file names and the key by which the drawing
// functions recognise the trade. Variants is the number of people, counted from 1.
struct GTrade {
    const char* Strip;
    int Variants;
};

// The names must match the comparisons in Backdrop, FaceOfTrade and Vary letter for letter. A name
// with no match still draws, but with the gangs' wall and a plain random face.
static const GTrade Trades[] = {
    {"gangs", 14},   {"doctors", 7}, {"stylists", 10}, {"repairs", 10}, {"forgers", 9},    {"trainings", 6},
    {"dealers", 10}, {"bosses", 9},  {"officials", 7}, {"lenders", 8},  {"informers", 10},
};

GFace FaceOfTrade(const std::string& t, int v, Rng& rng) {
    // Bosses, officials and lenders are always men, and for them the test stops before a number is
    // drawn. Others are men four times in five, stylists two times in five.
    bool male = t == "bosses" || t == "officials" || t == "lenders" || rng.Chance(t == "stylists" ? 0.4 : 0.8);
    GFace f = RandomFace(rng, male);
    if (t == "gangs") {
        // Replaces the whole random face made above, yet the numbers spent on it still count, so
        // removing that earlier call would alter these people.
        f = FaceOfType(rng, rng.Chance(0.6) ? 8 : 7, true);
        f.Hat = rng.Chance(0.3) ? 4 : f.Hat;
    } else if (t == "doctors") {
        f.Outfit = 3;
        f.Glasses = rng.Chance(0.4);
    } else if (t == "stylists") {
        static const Rgb wild[] = {{200, 40, 140}, {240, 200, 60}, {60, 40, 30}, {120, 60, 200}, {240, 240, 240}};
        // This colour survives to the picture because Vary leaves the hair of stylists alone.
        f.Hair = rng.Pick(wild);
        f.Outfit = 0;
        f.Jacket = Rgb{30, 30, 34};
    } else if (t == "repairs") {
        f.Outfit = 4;
        f.Shirt = rng.Chance(0.5) ? Rgb{40, 70, 140} : Rgb{150, 60, 30};
        f.Hat = rng.Chance(0.5) ? 4 : 0;
    } else if (t == "forgers") {
        f.Outfit = 4;
        f.Shirt = Rgb{70, 70, 60};
        f.Glasses = true;
    } else if (t == "trainings") {
        static const int outfit[] = {1, 2, 6, 5, 0, 0};
        // v starts at 1, so trainer 1 wears the suit, 2 the uniform, 3 the hoodie, 4 the racing
        // jacket, and 5 and 6 the open jacket.
        f.Outfit = outfit[(v - 1) % 6];
        f.Shirt = v == 2 ? Rgb{90, 100, 60} : v == 4 ? Rgb{30, 120, 200} : f.Shirt;
        f.Jacket = v == 3 ? Rgb{20, 20, 24} : f.Jacket;
        if (v == 6) f.Glasses = true;
    } else if (t == "dealers") {
        f.Outfit = 0;
        f.Jacket = Rgb{40, 30, 26};
        f.Shades = rng.Chance(0.5);
    } else if (t == "bosses") {
        f = FaceOfType(rng, 8, true);
    } else if (t == "officials") {
        f = FaceOfType(rng, rng.Chance(0.5) ? 6 : 5, true);
    } else if (t == "lenders") {
        f.Outfit = 1;
        f.Jacket = rng.Chance(0.5) ? Rgb{90, 80, 60} : Rgb{40, 60, 50};
        f.Shirt = Gold;
    } else if (t == "informers") {
        f.Outfit = 1;
        f.Jacket = Rgb{140, 120, 86};
        f.Shirt = Rgb{50, 50, 50};
        f.Hat = rng.Chance(0.6) ? 3 : 0;
        f.Shades = rng.Chance(0.5);
    }
    return f;
}

// The trainers' emblems by skill: acting, shooting, stealth, driving, lock-picking, electronics.
void TrainingProp(Painter& p, int v) {
    switch (v) {
    case 1:
        p.DiscO(16, 18, 11, Rgb{250, 230, 120}, Ink, 2);
        p.Line(10, 22, 22, 22, 2, Ink);
        break;
    case 2:
        // The radii run 13, 9, 5, 1 and leave 5, 1, 5, 1 when divided by 8, so red and white
        // alternate from the outside in. The largest disc must come first or it would cover the
        // others.
        for (int r = 13; r > 0; r -= 4) p.DiscO(16, 18, r, r % 8 == 5 ? Rgb{220, 40, 40} : Rgb{250, 250, 250}, Ink, 1);
        break;
    case 3:
        p.Disc(16, 18, 11, Rgb{30, 30, 40});
        // Cuts the dark disc to a crescent by painting over it in the top colour of the trainers'
        // backdrop. If that gradient changes, this colour has to follow.
        p.Disc(20, 15, 9, Rgb{200, 190, 150});
        break;
    case 4:
        p.Ring(16, 18, 11, 4, Ink);
        p.Line(5, 18, 27, 18, 3, Ink);
        p.Line(16, 18, 16, 29, 3, Ink);
        break;
    case 5:
        p.BoxO(8, 16, 24, 30, 2, Gold, Ink, 2);
        p.Ring(16, 14, 6, 3, Rgb{160, 160, 160});
        break;
    default:
        p.BoxO(6, 10, 26, 28, 2, Rgb{40, 120, 60}, Ink, 2);
        p.Line(10, 16, 22, 16, 1.5, Gold);
        p.Line(10, 22, 18, 22, 1.5, Gold);
        break;
    }
}

// The people of one trade stand side by side in a strip: each variant gets its own skin, hair, accessory and
// (where the trade leaves it free) the colour of its clothes by its number, so no two frames of a strip look
// alike however the random draws fall. Six skins, seven hairs, four accessories, seven suits and five shirts
// repeat at different steps, so variants that share one of them differ in the others.
void Vary(GFace& f, const std::string& t, int v) {
    // Numbers 1 to 6 give skins 0, 5, 4, 3, 2, 1. Since 5 and 6 share no factor, six numbers in a
    // row meet all six skins.
    int skin = (v * 5 + 1) % 6;
    f.Skin = Skins[skin];
    // A step of 3 through seven hairs gives 3, 6, 2 for numbers 1 to 3 and repeats after seven,
    // out of step with the skins. HairFor still has the last word on dark skins.
    if (t != "stylists") f.Hair = HairFor(skin, (v * 3) % 7);
    // Bald heads remain only on even numbers; on odd ones the head gets hair of style 0.
    if (f.HairStyle == 2 && v % 2) f.HairStyle = 0;
    // The remainder by 4 picks one accessory: 1 glasses, 2 shades, 3 a beard for men, 0 nothing.
    // The three lines overwrite whatever the face had, so glasses and shades never come together.
    f.Glasses = v % 4 == 1;
    f.Shades = v % 4 == 2;
    f.Beard = v % 4 == 3 && f.Male;
    static const Rgb suits[] = {{236, 232, 220}, {30, 28, 32}, {40, 50, 90}, {110, 30, 40},
                                {120, 120, 126}, {30, 60, 40}, {96, 64, 40}};
    static const Rgb shirts[] = {{170, 20, 30}, {230, 230, 224}, {40, 90, 170}, {220, 180, 40}, {30, 30, 30}};
    static const Rgb overalls[] = {{40, 70, 140}, {150, 60, 30}, {60, 110, 60}, {200, 150, 30}, {90, 90, 96}};
    const Rgb& suit = suits[v % 7];
    if (t == "bosses" || t == "gangs" || t == "lenders" || t == "informers" || t == "dealers") {
        f.Jacket = suit;
        // Suits repeat after seven numbers and shirts after five, so the same pairing returns only
        // after 35.
        f.Shirt = shirts[(v * 2) % 5];
    }
    // The comparison counts as 0 or 1, so forgers start two colours further on: number 1 is
    // overalls[1] for repairs and overalls[3] for forgers.
    if (t == "repairs" || t == "forgers") f.Shirt = overalls[(v + (t == "forgers") * 2) % 5];
    // Hats by number too: the bosses' fedora comes off every third frame, the mechanics' cap every other,
    // and the informers wear theirs on odd frames.
    if (t == "bosses") f.Hat = v % 3 == 0 ? 0 : 3;
    if (t == "repairs") f.Hat = v % 2 ? 4 : 0;
    if (t == "informers") f.Hat = v % 2 ? 3 : 0;
    // Hat 2 also brings the gold shoulder mark in Torso, so the even officials show the higher
    // rank twice.
    if (t == "officials") f.Hat = v % 2 ? 1 : 2;
}

void DrawTradePicture(Painter& p, const std::string& t, int v) {
    // Seeded from trade and number alone, so the large and the small picture, drawn by separate
    // calls, show the same person. The factor 31 gives the face a different seed from the one used
    // in Backdrop.
    Rng rng(HashName(t) * 31 + v);
    Backdrop(p, t.c_str(), v);
    GFace f = FaceOfTrade(t, v, rng);
    // Must come after FaceOfTrade, whose random choices it overwrites, and before DrawBust, which
    // reads the result.
    Vary(f, t, v);
    DrawBust(p, f);
    if (t == "trainings") TrainingProp(p, v);
    // A cigar with a glowing tip for each boss and for gang members 3, 6, 9 and 12. It comes after
    // the bust so that it lies in front.
    if (t == "bosses" || (t == "gangs" && v % 3 == 0)) {
        p.Line(62, 64, 78, 60, 3.5, Rgb{120, 80, 40});
        p.Disc(79, 60, 2, Rgb{240, 120, 40});
    }
    if (t == "lenders") p.BoxO(66, 78, 94, 92, 2, Rgb{110, 170, 100}, Rgb{40, 80, 40}, 1.5);
}

} // namespace

// Neck, torso and head go from back to front so that each covers the end of the one before. The
// torso runs to 102, past the bottom of the 100-unit square, so its lower outline is cut off and
// the body seems to continue.
void DrawBust(Painter& p, const GFace& f) {
    p.Rect(43, 56, 57, 76, Shade(f.Skin, 0.85));
    Torso(p, f, 50, 72, 102, 42);
    DrawHead(p, f, 50, 40, 20);
}

// The file name is joined straight to dir, so dir must end with its separator. `looks` is indexed
// without a check and needs ten entries for each strip file.
void DrawPersons(const std::string& dir, const std::vector<GPersonLook>& looks) {
    for (int file = 1; file <= PersonStripFiles; ++file) {
        TBitmap b;
        Prepare(b, 520, 100, Paper);
        for (int frame = 0; frame < 10; ++frame) {
            // Files count from 1 and frames from 0: frame 3 of file 2 is row 13.
            int row = (file - 1) * 10 + frame;
            const GPersonLook& look = looks[row];
            // Each row has its own seed, so changing the look of one person leaves the others as
            // they were.
            Rng rng(row * 7919 + 17);
            GFace f = FaceOfType(rng, look.PersonType, look.Male);
            Painter p(b, Rect(52 * frame, 0, 52 * frame + 52, 99), 52 * frame, 0, 1);
            DrawFigure(p, f, look.PersonType, rng);
        }
        char name[32];
        std::snprintf(name, sizeof name, "persons%02d.bmp", file);
        Save(b, dir + name);
    }
}

void DrawPlacePeople(const std::string& dir) {
    for (const GTrade& t : Trades) {
        // Rounds up to whole strips of ten: 14 variants make (14 + 9) / 10 = 2 files.
        for (int file = 1; file <= (t.Variants + 9) / 10; ++file) {
            // For the second file of 14 variants, first is 11 and n is min(10, 4) = 4, so the last
            // strip is only as wide as its people need.
            int first = (file - 1) * 10 + 1, n = std::min(10, t.Variants - first + 1);
            TBitmap large, small;
            Prepare(large, 100 * n, 100, Paper);
            Prepare(small, 32 * n, 32, Paper);
            for (int i = 0; i < n; ++i) {
                // The offset moves the design square to frame i, and the clip keeps a wide hat or
                // prop from running into the neighbouring frame.
                Painter big(large, Rect(100 * i, 0, 100 * i + 100, 100), 100 * i, 0, 1);
                DrawTradePicture(big, t.Strip, first + i);
                // The small one is the same drawing closer to the face.
                Painter little(small, Rect(32 * i, 0, 32 * i + 32, 32), 32 * i + 16 - 50 * 0.46, 16 - 46 * 0.46, 0.46);
                // The offsets put the design point (50, 46) at the centre of the 32-pixel frame.
                // At scale 0.46 the frame shows about 70 units each way, roughly 15 to 85 across
                // and 11 to 81 down, so the outer props fall partly outside.
                DrawTradePicture(little, t.Strip, first + i);
            }
            char name[64];
            // Both sizes share this stem; the small strip only adds an s before the extension, as
            // in gangs02.bmp and gangs02s.bmp.
            std::snprintf(name, sizeof name, "%s%02d", t.Strip, file);
            Save(large, dir + name + ".bmp");
            Save(small, dir + name + "s.bmp");
        }
    }
}
