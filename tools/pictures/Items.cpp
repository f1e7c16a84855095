// Item pictures by item id (guns, blades, tools, electronics, cash, valuables, cases, discs, photos, cards
// and the empty-slot placeholders), the tuning parts, the evidence and feature slots of the disguise pages
// and the turn-action icons, each drawn once in a 100 x 100 design square for both sizes.
#include <cmath>
#include <functional>

#include "tools/pictures/Pictures.h"
#include "world/Items.h"

namespace {

const Rgb Ink = {28, 22, 18};
const Rgb Steel = {150, 154, 160};
const Rgb Gun = {44, 44, 48};
const Rgb Wood = {130, 80, 40};
const Rgb Gold = {230, 180, 40};
const Rgb Green = {60, 130, 60};
const Rgb Money = {120, 170, 100};
// The faint colour of the empty-slot pictures: their frame and the outline inside it.
const Rgb Ghost = {150, 128, 96};

// The slot's own ground: lighter paper with a soft shadow under the thing.
void Ground(Painter& p) {
    // Some drawings fake a hole by painting Rgb{236, 220, 186}, a shade close to this gradient's
    // upper part. Change these colours and the wrench jaw, the tyre and the disc need the new
    // shade too.
    p.Gradient(0, 0, 100, 100, Rgb{240, 222, 186}, Rgb{214, 190, 148});
    // The shadow lies around y = 86, where many of the things stand. It has to be down before the
    // thing, which then covers its upper part.
    p.Ellipse(50, 86, 34, 6, Rgb{196, 170, 128});
}

// The grip goes over the lower edge of the frame so that the two read as one piece, and the
// trigger guard goes over both. The highlight is a shade of the body colour, so a new pistol needs
// only its two colours.
void Pistol(Painter& p, Rgb body, Rgb grip) {
    p.PolyO({14, 30, 84, 30, 84, 44, 46, 44, 42, 50, 34, 50, 38, 44, 14, 44}, body, Ink, 2.5);
    p.PolyO({20, 44, 40, 44, 36, 80, 16, 80}, grip, Ink, 2.5);
    p.Ring(40, 50, 6, 2.5, Ink);
    p.Line(18, 36, 80, 36, 1.5, Shade(body, 1.5));
}

// The barrel ends at x = 8 + len: 84 gives 92 and 88 gives 96, close to the cell's edge. The stock
// reaches x = 56, so len must be well above 48 for a barrel to show, and at least 68 for the pump,
// which ends at 76, to sit wholly under it.
void Long(Painter& p, Rgb stock, Rgb barrel, double len, bool scope, bool pump) {
    double x1 = 8 + len;
    // Drawn before the stock, which hides the barrel's blunt rear end.
    p.Line(20, 46, x1, 46, 6, barrel);
    p.PolyO({8, 48, 40, 44, 56, 44, 56, 56, 46, 56, 40, 70, 28, 70, 34, 56, 8, 62}, stock, Ink, 2);
    if (pump) p.BoxO(60, 48, 76, 56, 2, Wood, Ink, 1.5);
    if (scope) {
        p.BoxO(36, 32, 64, 38, 3, Gun, Ink, 1.5);
        p.Line(44, 38, 46, 44, 2, Gun);
        p.Line(56, 38, 54, 44, 2, Gun);
    }
    // This thin line repeats the barrel's axis over everything else; without it the barrel would
    // seem to stop where the stock begins.
    p.Line(20, 46, x1, 46, 1.2, Ink);
}

// The length counts from the guard at x = 40 and the point lies 4 units further: 46 puts it at 90,
// 30 at 74. A length above 56 would leave the cell.
void Blade(Painter& p, double len, Rgb handle) {
    p.PolyO({40, 50, 40 + len, 44, 44 + len, 50, 40, 58}, Rgb{210, 214, 220}, Ink, 2);
    p.BoxO(14, 48, 40, 60, 3, handle, Ink, 2);
    // The guard comes last because it covers the joint between handle and blade.
    p.Rect(38, 44, 42, 64, Steel);
}

// The body is the same for each device; antennas, screen and colour tell them apart.
void Gadget(Painter& p, Rgb body, int antennas, bool screen) {
    p.BoxO(28, 30, 72, 84, 6, body, Ink, 2.5);
    // The feet are 14 apart and the tips 18, so the antennas spread: the first runs from 36 to 30,
    // the second from 50 to 48. A fourth would start at 78, beside the body, which ends at 72.
    for (int i = 0; i < antennas; ++i) p.Line(36 + 14 * i, 30, 30 + 18 * i, 10, 3, Ink);
    if (screen) p.BoxO(34, 38, 66, 56, 2, Rgb{130, 200, 150}, Ink, 1.5);
    // The buttons are a shade of the body, so they follow whatever colour the caller picks.
    for (int i = 0; i < 3; ++i) p.Disc(38 + 12 * i, 70, 3.5, Shade(body, 1.6));
}

void Gps(Painter& p, Rgb body) {
    p.BoxO(14, 26, 86, 76, 8, body, Ink, 2.5);
    p.BoxO(22, 32, 78, 68, 3, Rgb{120, 180, 220}, Ink, 1.5);
    p.PolyLine({26, 62, 44, 46, 58, 54, 74, 36}, 3, Rgb{240, 240, 120});
    // The red arrowhead sits where the route line ends, at (74, 36); move one and the other must
    // follow.
    p.Poly({70, 36, 78, 30, 74, 42}, Rgb{220, 40, 40});
}

// w is half the width: 34 spans 16 to 84, and 26 spans 24 to 76. The handle is fixed at 38 to 62,
// so a w of 12 or less would leave it wider than the box.
void Toolbox(Painter& p, Rgb body, double w) {
    p.BoxO(50 - w, 40, 50 + w, 80, 4, body, Ink, 2.5);
    p.BoxLine(38, 28, 62, 42, 4, 4, Ink);
    p.Rect(50 - w, 54, 50 + w, 58, Shade(body, 0.7));
    // The clasp goes over the lid band, so it has to follow it.
    p.Rect(46, 52, 54, 60, Steel);
}

// The outline is repeated point for point in the ItemNoArmour placeholder, so that an empty slot
// shows the shape of what belongs there. Change both together.
void Vest(Painter& p, Rgb body, bool heavy) {
    p.PolyO({28, 16, 40, 16, 50, 28, 60, 16, 72, 16, 82, 34, 78, 86, 22, 86, 18, 34}, body, Ink, 2.5);
    // The step sets the number of seams: 10 gives four, at 44, 54, 64 and 74; 18 gives two, at 44
    // and 62.
    for (int y = 44; y < 80; y += heavy ? 10 : 18) p.Line(26, y, 74, y, 2, Shade(body, 0.7));
    // The chest plate covers the middle of the first seam at y = 44, so it is drawn after the
    // seams.
    if (heavy) p.BoxO(40, 34, 60, 48, 2, Shade(body, 0.8), Ink, 1.5);
}

// Stacks of bundled notes side by side, 22 units apart, centred in the cell so the last stays inside it.
void Bills(Painter& p, int stacks, int height) {
    // The row is 40 + 22 * (stacks - 1) wide. Three stacks take 84 units, from 8 to 92; one takes
    // 40, from 30 to 70. Four would need 106 and run out of the cell on both sides.
    const double left = 50 - (40 + 22 * (stacks - 1)) / 2.0;
    for (int s = 0; s < stacks; ++s) {
        // Odd stacks stand 6 units higher, one bundle's step, so neighbours do not merge into one
        // block.
        double x = left + s * 22, base = 80 - (s % 2) * 6;
        // Bundles are 8 high but only 6 apart, so each one covers the top of the one below. Six of
        // them on a base of 80 reach up to y = 42.
        for (int i = 0; i < height; ++i) {
            double y = base - i * 6;
            p.BoxO(x, y - 8, x + 40, y, 1, Money, Rgb{40, 80, 40}, 1.5);
            // The paper band ends 22 units in, just where the next stack begins, so it stays
            // visible on a stack that is partly covered.
            p.Rect(x + 16, y - 8, x + 22, y, Rgb{230, 230, 210});
        }
    }
}

// One function for two shapes: with purse a bag with a round handle and a clasp, otherwise a flat
// billfold with a strap and notes showing.
void Wallet(Painter& p, Rgb body, bool purse) {
    if (purse) {
        // The ring reaches from y = 22 to 58 and the body starts at 44; drawn first, the ring
        // loses its lower part behind the body and becomes a handle.
        p.Ring(50, 40, 18, 4, Shade(body, 0.7));
        p.PolyO({20, 44, 80, 44, 88, 82, 12, 82}, body, Ink, 2.5);
        p.Disc(50, 56, 5, Gold);
    } else {
        p.BoxO(16, 34, 84, 76, 6, body, Ink, 2.5);
        p.Line(16, 50, 84, 50, 2, Shade(body, 0.6));
        p.BoxO(60, 44, 84, 58, 3, Shade(body, 0.8), Ink, 1.5);
        // The notes rise 6 units above the leather, which starts at y = 34.
        p.Rect(24, 28, 56, 36, Money);
    }
}

void Phone(Painter& p, bool flip) {
    // The flip phone is two boxes with a gap from y = 48 to 50 for the hinge; the other is one
    // tall box with a keypad of four rows of three keys.
    if (flip) {
        p.BoxO(34, 12, 66, 48, 5, Rgb{150, 160, 180}, Ink, 2);
        p.BoxO(39, 18, 61, 40, 2, Rgb{120, 180, 220}, Ink, 1);
        p.BoxO(34, 50, 66, 88, 5, Rgb{130, 140, 160}, Ink, 2);
    } else {
        p.BoxO(34, 10, 66, 90, 6, Rgb{50, 54, 60}, Ink, 2);
        p.BoxO(39, 18, 61, 44, 2, Rgb{140, 200, 150}, Ink, 1);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) p.Disc(42 + 8 * c, 54 + 8 * r, 2.5, Rgb{200, 200, 200});
    }
}

// The handle is drawn first and reaches 2 units below the body's top edge, so the body covers its
// lower side and the two look joined.
void Case(Painter& p, Rgb body, bool metal) {
    p.BoxLine(40, 22, 60, 34, 3, 4, Ink);
    p.BoxO(12, 32, 88, 80, 5, body, Ink, 2.5);
    // Seven ribs, at x = 20 to 80.
    if (metal)
        for (int x = 20; x < 88; x += 10) p.Line(x, 34, x, 78, 1.2, Shade(body, 0.8));
    // The latches come after the ribs because two ribs, at 30 and 70, run through their places.
    p.Rect(30, 38, 36, 44, Gold);
    p.Rect(64, 38, 70, 44, Gold);
}

// The layout is shared by the bank cards, which differ only in body and stripe colour.
// DrawActivity uses it as well, so a change here also shows among the turn actions.
void Card(Painter& p, Rgb body, Rgb stripe) {
    p.BoxO(10, 26, 90, 76, 6, body, Ink, 2.5);
    p.Rect(10, 58, 90, 64, stripe);
    p.BoxO(20, 36, 34, 48, 2, Gold, Ink, 1);
    // Four groups of digits, 7 wide and 10 apart, the last ending at x = 81. Their colour is
    // derived from the body's, so it changes with the card.
    for (int i = 0; i < 4; ++i) p.Rect(44 + 10 * i, 68, 51 + 10 * i, 71, Shade(body, 1.6));
}

// The picture is drawn last, over the print and its dark field. It gets the same painter, so its
// coordinates are those of the whole slot and not of the field, which runs from (24, 20) to (76,
// 70).
void Photo(Painter& p, const std::function<void(Painter&)>& picture) {
    p.BoxO(18, 14, 82, 88, 2, Rgb{250, 250, 246}, Ink, 2);
    p.Rect(24, 20, 76, 70, Rgb{60, 70, 80});
    picture(p);
}

// w is half the width and also sets the corner radius, 16 giving 9.6, so a slimmer bottle keeps
// its rounded look. The neck is fixed at 44 to 56, so w has to stay above 6.
void Bottle(Painter& p, Rgb body, double w) {
    p.BoxO(50 - w, 24, 50 + w, 88, w * 0.6, body, Ink, 2.5);
    p.BoxO(44, 12, 56, 26, 2, Steel, Ink, 2);
    p.Rect(50 - w, 50, 50 + w, 58, Rgb{240, 240, 240});
}

// The lens is built from large to small: barrel, glass, then a highlight off the centre. With
// instant a pale strip below the body stands for the print coming out.
void Camera(Painter& p, Rgb body, bool instant) {
    p.BoxO(14, 32, 86, 76, 6, body, Ink, 2.5);
    p.DiscO(50, 56, 16, Rgb{40, 40, 44}, Ink, 2);
    p.Disc(50, 56, 9, Rgb{90, 120, 170});
    p.Disc(46, 52, 3, Rgb{220, 230, 255});
    p.BoxO(66, 36, 80, 44, 1, Rgb{250, 250, 240}, Ink, 1);
    if (instant) p.Rect(24, 76, 76, 82, Rgb{250, 250, 246});
}

// The gradient fills the whole square again, which hides the ground and shadow that DrawItem has
// already painted. The frame and the caller's outline then go on top, in Ghost.
void Placeholder(Painter& p, const std::function<void(Painter&)>& outline) {
    p.Gradient(0, 0, 100, 100, Rgb{214, 196, 160}, Rgb{196, 176, 138});
    p.BoxLine(8, 8, 92, 92, 8, 2, Ghost);
    outline(p);
}

// An electronic part in a slot: antenna, screen or lens, by kind.
void Spycam(Painter& p, bool antenna) {
    p.BoxO(30, 40, 70, 72, 4, Rgb{40, 40, 44}, Ink, 2);
    // The lens ring is Steel and not Ink, since Ink would vanish against the dark body.
    p.DiscO(50, 56, 10, Rgb{20, 20, 24}, Steel, 2);
    p.Disc(47, 53, 3, Rgb{160, 200, 255});
    p.Disc(64, 46, 2, Rgb{230, 40, 40});
    // The antenna starts on the body's top edge at y = 40; it is the one difference between the
    // two cameras.
    if (antenna) p.Line(64, 40, 76, 14, 2.5, Ink);
}

// Both bodies share the lamp and ring at (50, 50). The slim one is 24 high, so the ring's radius
// of 10 just fits; a larger ring would spill over its edge.
void Tracker(Painter& p, bool slim) {
    if (slim)
        p.BoxO(22, 38, 78, 62, 6, Rgb{40, 40, 44}, Ink, 2);
    else
        p.DiscO(50, 52, 24, Rgb{40, 40, 44}, Ink, 2);
    p.Disc(50, 50, 4, Rgb{60, 230, 80});
    p.Ring(50, 50, 10, 2, Rgb{60, 230, 80});
}

void Jammer(Painter& p, int antennas) {
    p.BoxO(22, 44, 78, 80, 4, Rgb{50, 54, 50}, Ink, 2.5);
    // Feet are spread evenly from x = 30 to 70 and tips from 26 to 74. Four antennas stand at
    // about 30, 43, 57 and 70 with tips at 26, 42, 58 and 74. The max keeps a single antenna from
    // dividing by zero and leaves it at the left.
    for (int i = 0; i < antennas; ++i)
        p.Line(30 + i * (40.0 / std::max(1, antennas - 1)), 44, 26 + i * (48.0 / std::max(1, antennas - 1)), 14, 3,
               Ink);
    p.Disc(34, 62, 3, Rgb{230, 40, 40});
    p.Rect(44, 56, 70, 68, Rgb{100, 110, 100});
}

// y is a reference height near the bonnet, not the top: the roof is at y - 10 and the wheels reach
// y + 21. So 46 fills 36 to 67 and 50 fills 40 to 71.
void CarShape(Painter& p, double y, Rgb c) {
    p.PolyO({14, y + 14, 14, y + 4, 32, y + 2, 40, y - 10, 64, y - 10, 74, y + 2, 88, y + 4, 88, y + 14}, c, Ink, 2);
    // The wheels follow the body because they cover its lower edge.
    p.DiscO(30, y + 14, 7, Rgb{30, 30, 30}, Ink, 1.5);
    p.DiscO(72, y + 14, 7, Rgb{30, 30, 30}, Ink, 1.5);
    p.Poly({42, y - 7, 62, y - 7, 69, y + 1, 36, y + 1}, Rgb{150, 190, 210});
}

// y is used as in CarShape: the top is at y - 6 and the wheels reach y + 20, so 46 fills 40 to 66.
// Here the wheels come first and the body partly covers them.
void BikeShape(Painter& p, double y, Rgb c) {
    p.Ring(28, y + 10, 10, 3, Ink);
    p.Ring(74, y + 10, 10, 3, Ink);
    p.PolyO({32, y + 4, 50, y - 6, 66, y - 6, 72, y + 6, 44, y + 8}, c, Ink, 2);
}

// Every item id's drawing; ids without an entry draw the bare ground.
void DrawItem(Painter& p, int id) {
    // Laid down before the switch, so an id without a case still gets a proper empty slot.
    Ground(p);
    // Items that look alike share a case, and where they need to differ the case tests the bare id
    // number. Those numbers must stay in step with the ids in world/Items.h: if neither id of a
    // pair matched, both would quietly take the second look.
    switch (id) {
    case ItemPistolBeretta: Pistol(p, Gun, Rgb{70, 50, 40}); break;
    case ItemPistolWalther: Pistol(p, Rgb{70, 74, 78}, Rgb{40, 40, 40}); break;
    case ItemPistolMagnum: Pistol(p, Rgb{196, 200, 206}, Rgb{40, 40, 40}); break;
    case ItemShotgunRemington: Long(p, Wood, Gun, 84, false, true); break;
    case ItemNavigatorC330: Gps(p, Rgb{60, 60, 66}); break;
    case ItemNavigatorGo910: Gps(p, Rgb{30, 30, 34}); break;
    case ItemScannerBC60: Gadget(p, Rgb{40, 44, 40}, 1, true); break;
    case ItemScannerICR3: Gadget(p, Rgb{70, 70, 80}, 1, true); break;
    case ItemElectronicLockOpener: Gadget(p, Rgb{120, 40, 30}, 2, false); break;
    case ItemAdvancedCodeGrabber: Gadget(p, Rgb{30, 40, 80}, 2, true); break;
    case ItemCarToolKit1:
    case ItemCarToolKit2: Toolbox(p, Rgb{196, 40, 30}, 34); break;
    case ItemCombatDagger: Blade(p, 46, Gun); break;
    case ItemShortKnife: Blade(p, 30, Wood); break;
    case ItemSteelBaton:
        p.Line(18, 82, 82, 18, 8, Gun);
        // The thicker grip lies on the same diagonal as the rod, where x + y = 100, and covers its
        // lower end.
        p.Line(18, 82, 36, 64, 11, Rgb{30, 30, 30});
        break;
    case ItemKnuckleDuster:
        p.BoxO(18, 38, 82, 62, 10, Steel, Ink, 2.5);
        // Finger holes 15 apart, with centres from 28 to 73.
        for (int i = 0; i < 4; ++i) p.Ring(28 + 15 * i, 50, 5.5, 2.5, Ink);
        break;
    case ItemVest: Vest(p, Rgb{70, 80, 60}, false); break;
    case ItemHeavyVest: Vest(p, Rgb{40, 44, 50}, true); break;
    case ItemSimpleCodeGrabber1:
    case ItemSimpleCodeGrabber2:
        // Id 18 gets the dark shell, and the other code grabber of this pair the bluish one.
        p.BoxO(36, 30, 64, 78, 10, id == 18 ? Rgb{40, 40, 44} : Rgb{60, 60, 90}, Ink, 2.5);
        p.Disc(50, 46, 6, Rgb{200, 40, 40});
        p.Disc(50, 62, 5, Rgb{180, 180, 180});
        p.Ring(50, 20, 8, 3, Steel);
        break;
    case ItemPickGun:
        p.PolyO({20, 40, 70, 40, 70, 52, 44, 52, 40, 78, 26, 78, 30, 52, 20, 52}, Rgb{60, 60, 70}, Ink, 2.5);
        p.Line(70, 46, 92, 46, 2, Steel);
        break;
    case ItemLockPickSet:
        p.BoxO(14, 30, 86, 76, 6, Rgb{90, 50, 30}, Ink, 2.5);
        for (int i = 0; i < 5; ++i) p.Line(24 + 12 * i, 38, 28 + 12 * i, 70, 2.5, Steel);
        break;
    case ItemFireAxe:
        // The shaft goes first so that the axe head covers its upper end.
        p.Line(24, 86, 70, 20, 6, Wood);
        p.PolyO({58, 14, 86, 22, 82, 40, 66, 34}, Rgb{200, 30, 30}, Ink, 2);
        break;
    case ItemMasterKeys:
        p.Ring(40, 40, 16, 4, Steel);
        // The keys start 10 apart at the ring and end 14 apart, so they fan out: 40 to 34, 50 to
        // 48, 60 to 62 and 70 to 76.
        for (int i = 0; i < 4; ++i) p.Line(40 + 10 * i, 54, 34 + 14 * i, 86, 4, Rgb{200, 170, 80});
        break;
    case ItemUltimatePickSet:
        p.PolyLine({20, 84, 70, 28, 78, 20, 86, 24}, 7, Rgb{60, 60, 70});
        // Starts at the same point, (20, 84), as the long stroke, so the two look like one bar
        // with a bent foot.
        p.PolyLine({20, 84, 14, 78}, 7, Rgb{60, 60, 70});
        break;
    case ItemDoorWedge:
        p.BoxO(20, 48, 64, 66, 8, Rgb{40, 40, 44}, Ink, 2);
        p.Line(64, 57, 78, 57, 2.5, Ink);
        p.DiscO(84, 57, 8, Rgb{40, 40, 44}, Ink, 2);
        break;
    case ItemSlimJim: p.PolyLine({30, 90, 56, 12, 66, 14, 62, 24}, 5, Steel); break;
    case ItemMachinePistol:
        // A short barrel, len 54 ending at x = 62, and then a magazine hanging from the bottom of
        // the stock at y = 56.
        Long(p, Gun, Gun, 54, false, false);
        p.BoxO(44, 56, 52, 84, 1, Gun, Ink, 2);
        break;
    case ItemPistolGlock: Pistol(p, Rgb{30, 30, 32}, Rgb{30, 30, 32}); break;
    case ItemStunGun:
    case ItemTaser:
        p.PolyO({22, 34, 72, 34, 72, 50, 46, 50, 40, 80, 26, 80, 30, 50, 22, 50}, Rgb{230, 190, 30}, Ink, 2.5);
        p.Line(72, 38, 86, 38, 2, Steel);
        p.Line(72, 46, 86, 46, 2, Steel);
        // Id 29 alone shows the spark, which spans both electrodes at y = 38 and 46.
        if (id == 29) p.PolyLine({86, 34, 92, 42, 86, 50}, 2, Rgb{90, 160, 255});
        break;
    case ItemStunBaton:
        p.Line(16, 84, 80, 20, 9, Rgb{30, 30, 34});
        p.Line(76, 24, 88, 12, 4, Steel);
        p.PolyLine({86, 8, 94, 16}, 2, Rgb{90, 160, 255});
        break;
    case ItemWrench:
        p.Line(26, 74, 66, 34, 9, Steel);
        p.DiscO(72, 28, 14, Steel, Ink, 2);
        // A disc in the colour of the paper bites the jaw out of the wrench head. It is paint and
        // not a real hole, so it must come after the head.
        p.Disc(78, 22, 7, Rgb{236, 220, 186});
        p.DiscO(22, 78, 9, Steel, Ink, 2);
        break;
    case ItemAdvancedNightVision:
    case ItemNightVision:
        p.BoxO(16, 36, 84, 66, 8, id == 33 ? Rgb{40, 60, 40} : Rgb{60, 64, 60}, Ink, 2.5);
        p.DiscO(34, 51, 11, Rgb{30, 30, 30}, Ink, 2);
        p.DiscO(66, 51, 11, Rgb{30, 30, 30}, Ink, 2);
        p.Disc(34, 51, 6, Rgb{80, 230, 90});
        p.Disc(66, 51, 6, Rgb{80, 230, 90});
        // Besides its greener body, id 33 gets a mount on top to tell it from the plainer goggles.
        if (id == 33) p.Line(50, 36, 50, 20, 4, Ink);
        break;
    case ItemWireCutter:
    case ItemStrippingWireCutter:
        // The handles cross just below the jaws, each ending on the other's side, so that the tool
        // reads as hinged. Only the grip colour depends on the id.
        p.Line(30, 86, 52, 46, 7, id == 34 ? Rgb{200, 40, 30} : Rgb{40, 90, 200});
        p.Line(70, 86, 48, 46, 7, id == 34 ? Rgb{200, 40, 30} : Rgb{40, 90, 200});
        p.PolyO({44, 50, 38, 16, 50, 12, 52, 46}, Steel, Ink, 2);
        p.PolyO({56, 50, 62, 16, 50, 12, 48, 46}, Steel, Ink, 2);
        break;
    case ItemNunchaku:
        p.BoxO(16, 20, 30, 58, 4, Rgb{40, 30, 20}, Ink, 2);
        p.BoxO(62, 46, 90, 60, 4, Rgb{40, 30, 20}, Ink, 2);
        // The chain runs from the lower end of one stick to the near end of the other; its end
        // points must follow if a stick moves.
        p.PolyLine({23, 58, 40, 70, 62, 53}, 2, Steel);
        break;
    case ItemKeyholeLight:
        p.BoxO(20, 44, 70, 58, 4, Rgb{40, 40, 44}, Ink, 2);
        p.PolyO({70, 40, 82, 36, 82, 66, 70, 62}, Steel, Ink, 2);
        p.Poly({82, 42, 96, 34, 96, 68, 82, 60}, Rgb{255, 250, 180});
        break;
    case ItemDigitalMultimeter:
    case ItemPocketMultimeter:
        // Id 38 has the yellow case; the rest of the drawing is common to both meters.
        p.BoxO(28, 16, 72, 86, 6, id == 38 ? Rgb{230, 190, 30} : Rgb{200, 80, 30}, Ink, 2.5);
        p.BoxO(34, 22, 66, 40, 2, Rgb{170, 200, 160}, Ink, 1.5);
        p.DiscO(50, 60, 10, Rgb{50, 50, 50}, Ink, 1.5);
        p.Line(50, 60, 56, 53, 2, Rgb{230, 230, 230});
        break;
    case ItemGpsJammer: Jammer(p, 2); break;
    case ItemGpsGsmJammer: Jammer(p, 4); break;
    case ItemCarbine: Long(p, Gun, Gun, 70, false, false); break;
    case ItemShotgunMossberg: Long(p, Gun, Gun, 82, false, true); break;
    case ItemPointedHammer:
        p.Line(40, 88, 52, 30, 7, Wood);
        p.PolyO({26, 22, 80, 26, 80, 36, 26, 38}, Steel, Ink, 2);
        p.Poly({80, 26, 92, 31, 80, 36}, Steel);
        break;
    case ItemSniperRifleAR50: Long(p, Rgb{80, 90, 60}, Gun, 88, true, false); break;
    case ItemSniperRiflePSG1: Long(p, Gun, Gun, 86, true, false); break;
    case ItemInstantCameraOneStep: Camera(p, Rgb{40, 40, 44}, true); break;
    case ItemInstantCameraOneJob: Camera(p, Rgb{220, 220, 214}, true); break;
    case ItemPocketTracker: Tracker(p, false); break;
    case ItemSlimTracker: Tracker(p, true); break;
    case ItemNewNitrous: Bottle(p, Rgb{40, 100, 210}, 16); break;
    case ItemNitrous: Bottle(p, Rgb{30, 70, 150}, 14); break;
    case ItemElectricianKitBasic: Toolbox(p, Rgb{230, 150, 30}, 26); break;
    case ItemElectricianKitDeluxe: Toolbox(p, Rgb{40, 80, 160}, 36); break;
    case ItemCuttingTorch:
        p.BoxO(14, 30, 34, 86, 8, Rgb{40, 120, 60}, Ink, 2);
        p.BoxO(38, 30, 58, 86, 8, Rgb{200, 60, 40}, Ink, 2);
        // The hose starts above the first bottle, arches over the second and ends at (86, 40),
        // where the flame begins.
        p.PolyLine({24, 30, 40, 16, 70, 20, 86, 40}, 2.5, Ink);
        p.Poly({86, 40, 96, 50, 84, 48}, Rgb{90, 160, 255});
        break;
    case ItemKeyholeScope:
        p.BoxO(14, 44, 80, 56, 5, Gun, Ink, 2);
        p.DiscO(84, 50, 8, Steel, Ink, 2);
        p.Line(14, 50, 6, 50, 3, Ink);
        break;
    case ItemLiquidNitrogen:
        p.BoxO(32, 30, 66, 88, 10, Rgb{220, 226, 236}, Ink, 2.5);
        p.BoxO(42, 18, 56, 30, 2, Gun, Ink, 2);
        p.Line(56, 22, 74, 18, 3, Ink);
        // Five strokes leave one point at the nozzle and end 5 units apart, from y = 8 to 28, as a
        // spray of vapour.
        for (int i = 0; i < 5; ++i) p.Line(78, 18, 92, 8 + 5 * i, 1.5, Rgb{170, 210, 255});
        break;
    case ItemHighFrequencySpyCamera: Spycam(p, true); break;
    case ItemMiniSpyCamera: Spycam(p, false); break;
    case ItemGlassCutter:
        p.Ring(50, 58, 26, 2.5, Rgb{120, 150, 170});
        p.Line(50, 58, 74, 44, 3, Steel);
        p.Line(50, 58, 50, 14, 5, Gun);
        p.Disc(74, 44, 3, Rgb{230, 230, 240});
        break;
    // The sum shows in the size of the pile: three stacks of six bundles, two of three, one of
    // two.
    case ItemPileOfDollars: Bills(p, 3, 6); break;
    case ItemBundleOfDollars: Bills(p, 2, 3); break;
    case ItemWadOfDollars: Bills(p, 1, 2); break;
    case ItemPurse: Wallet(p, Rgb{180, 40, 70}, true); break;
    case ItemWallet: Wallet(p, Rgb{70, 44, 26}, false); break;
    case ItemLadiesBillfold1:
    case ItemLadiesBillfold2:
    case ItemLadiesBillfold3:
        // Ids 106 and 107 have their own colours, and the remaining one falls through to the last.
        Wallet(p, id == 106 ? Rgb{200, 80, 140} : id == 107 ? Rgb{220, 200, 160} : Rgb{150, 30, 40}, false);
        break;
    case ItemMensBillfold1:
    case ItemMensBillfold2:
    case ItemMensBillfold3:
    case ItemMensBillfold4:
        // The same scheme for four billfolds: three ids are tested and the fourth takes the final
        // colour.
        Wallet(p,
               id == 108   ? Rgb{40, 30, 24}
               : id == 109 ? Rgb{100, 60, 30}
               : id == 113 ? Rgb{30, 30, 34}
                           : Rgb{80, 50, 40},
               false);
        break;
    case ItemLeatherBackpack:
        p.BoxO(24, 26, 76, 88, 12, Rgb{120, 70, 36}, Ink, 2.5);
        p.BoxO(32, 50, 68, 72, 6, Rgb{100, 58, 30}, Ink, 2);
        p.BoxLine(38, 14, 62, 30, 6, 4, Ink);
        break;
    case ItemBag:
        p.BoxO(14, 40, 86, 84, 8, Rgb{50, 60, 90}, Ink, 2.5);
        p.EllipseLine(50, 40, 24, 16, 4, Ink);
        break;
    case ItemJewels1:
        p.EllipseLine(50, 40, 28, 24, 3, Gold);
        p.DiscO(50, 66, 9, Rgb{60, 160, 220}, Ink, 1.5);
        break;
    case ItemJewels2:
        p.Ring(50, 60, 18, 6, Gold);
        p.DiscO(50, 38, 10, Rgb{220, 60, 90}, Ink, 1.5);
        p.Disc(47, 35, 3, Rgb{255, 220, 230});
        break;
    case ItemCarDvdPlayer:
    case ItemCarRadio:
    case ItemVideoRecorder:
        p.BoxO(10, 38, 90, 66, 3, Rgb{40, 40, 44}, Ink, 2.5);
        // Id 118 has a lit green display; the others that share this case stay dark.
        p.BoxO(20, 44, 54, 56, 1, id == 118 ? Rgb{90, 200, 120} : Rgb{20, 20, 20}, Ink, 1);
        p.DiscO(72, 52, 7, Steel, Ink, 1.5);
        break;
    case ItemBarPhone: Phone(p, false); break;
    case ItemFlipPhone: Phone(p, true); break;
    case ItemCamcorder:
        p.BoxO(18, 36, 72, 72, 6, Rgb{50, 50, 56}, Ink, 2.5);
        p.PolyO({72, 44, 90, 36, 90, 72, 72, 64}, Rgb{30, 30, 34}, Ink, 2);
        p.BoxO(22, 24, 44, 36, 2, Rgb{60, 60, 66}, Ink, 1.5);
        p.Disc(30, 46, 3, Rgb{230, 40, 40});
        break;
    case ItemLaptop:
        p.PolyO({22, 20, 78, 20, 78, 62, 22, 62}, Rgb{50, 52, 60}, Ink, 2.5);
        p.Rect(27, 25, 73, 57, Rgb{90, 150, 210});
        p.PolyO({14, 64, 86, 64, 92, 76, 8, 76}, Rgb{160, 164, 170}, Ink, 2);
        break;
    case ItemTelevision:
        p.BoxO(12, 20, 88, 78, 6, Rgb{70, 60, 50}, Ink, 2.5);
        p.BoxO(18, 26, 72, 72, 8, Rgb{110, 150, 170}, Ink, 2);
        p.Disc(80, 36, 3, Steel);
        p.Disc(80, 48, 3, Steel);
        p.Line(36, 20, 26, 6, 2, Ink);
        p.Line(56, 20, 66, 6, 2, Ink);
        break;
    case ItemBriefcase: Case(p, Rgb{30, 30, 32}, false); break;
    case ItemWoodenCase: Case(p, Wood, false); break;
    case ItemFolder:
        p.BoxO(20, 16, 80, 88, 3, Rgb{30, 30, 34}, Ink, 2.5);
        p.Rect(20, 40, 80, 44, Rgb{200, 30, 30});
        break;
    case ItemMetalCase: Case(p, Rgb{170, 176, 184}, true); break;
    case ItemGoldBars:
        // Three bars 42 units long, 22 apart: from 8 to 94, clear of the cell's edges.
        for (int i = 0; i < 3; ++i) {
            // The middle bar lies 20 units higher, one bar's height. The outer two run from 8 to
            // 50 and from 52 to 94, so it rests across the gap between them.
            double x = 8 + 22 * i, y = i == 1 ? 40 : 60;
            p.PolyO({x, y + 20, x + 8, y, x + 34, y, x + 42, y + 20}, Gold, Rgb{120, 80, 10}, 2);
            p.Line(x + 10, y + 4, x + 30, y + 4, 2, Rgb{255, 236, 140});
        }
        break;
    case ItemLighter:
        p.BoxO(34, 40, 66, 86, 4, Steel, Ink, 2.5);
        p.BoxO(34, 26, 66, 42, 3, Rgb{180, 184, 190}, Ink, 2);
        p.Ellipse(50, 18, 6, 10, Rgb{255, 170, 40});
        // The pale core is drawn over the flame and a little lower, so the orange shows mostly at
        // the top.
        p.Ellipse(50, 21, 3, 5, Rgb{255, 240, 150});
        break;
    case ItemCushion:
        p.BoxO(14, 30, 86, 78, 18, Rgb{240, 150, 180}, Ink, 2.5);
        p.Disc(50, 54, 6, Rgb{200, 80, 120});
        break;
    case ItemDog:
        p.EllipseO(46, 58, 26, 16, Rgb{180, 130, 70}, Ink, 2.5);
        p.DiscO(72, 40, 13, Rgb{180, 130, 70}, Ink, 2.5);
        p.EllipseO(78, 32, 5, 9, Rgb{120, 80, 40}, Ink, 1.5);
        p.Disc(76, 38, 2, Ink);
        p.Disc(84, 44, 2.5, Ink);
        // The legs start at y = 70, inside the body, which reaches down to 74, so no gap opens
        // between them.
        for (int x : {28, 40, 54, 64}) p.Line(x, 70, x, 86, 5, Rgb{160, 110, 60});
        p.Line(20, 54, 8, 44, 4, Rgb{180, 130, 70});
        break;
    case ItemShoppingBag:
        p.PolyO({22, 34, 78, 34, 84, 88, 16, 88}, Rgb{230, 220, 190}, Ink, 2.5);
        p.EllipseLine(50, 34, 14, 12, 3, Ink);
        p.Rect(30, 52, 70, 60, Rgb{200, 40, 40});
        break;
    case ItemSuitcase: Case(p, Rgb{90, 60, 110}, false); break;
    case ItemHands:
        // The placeholder hands its own painter on to the outline, so the points here are in the
        // same 100-unit square.
        Placeholder(p, [](Painter& q) {
            q.PolyLine({30, 80, 30, 40, 38, 40, 38, 62, 40, 26, 48, 26, 48,
                        60, 52, 24, 60, 24, 60, 60, 64, 30, 72, 30, 70, 80},
                       3, Ghost, true);
        });
        break;
    case ItemNoArmour:
        Placeholder(p, [](Painter& q) {
            // The same points as Vest, drawn as a line only.
            q.PolyLine({28, 16, 40, 16, 50, 28, 60, 16, 72, 16, 82, 34, 78, 86, 22, 86, 18, 34}, 3, Ghost, true);
        });
        break;
    case ItemPocket:
        Placeholder(p, [](Painter& q) {
            q.PolyLine({22, 24, 78, 24, 78, 62, 50, 84, 22, 62}, 3, Ghost, true);
            q.Line(22, 36, 78, 36, 2, Ghost);
        });
        break;
    case ItemCd:
        p.DiscO(50, 50, 36, Rgb{210, 214, 224}, Ink, 2.5);
        p.Ring(50, 50, 26, 6, Rgb{200, 170, 230});
        p.Ring(50, 50, 18, 4, Rgb{170, 230, 220});
        // The middle is painted in the paper's shade to look like a hole, so it has to come after
        // the rings.
        p.DiscO(50, 50, 8, Rgb{236, 220, 186}, Ink, 1.5);
        break;
    case ItemSculpture:
        p.BoxO(30, 74, 70, 88, 1, Rgb{200, 196, 186}, Ink, 2);
        p.PolyO({36, 74, 34, 56, 42, 50, 58, 50, 66, 56, 64, 74}, Rgb{226, 222, 212}, Ink, 2);
        p.DiscO(50, 34, 14, Rgb{226, 222, 212}, Ink, 2);
        break;
    case ItemFigurine:
        p.BoxO(36, 80, 64, 88, 1, Wood, Ink, 2);
        p.PolyO({44, 80, 40, 50, 50, 40, 60, 50, 56, 80}, Rgb{60, 150, 120}, Ink, 2);
        p.DiscO(50, 30, 9, Rgb{60, 150, 120}, Ink, 2);
        break;
    case ItemClassicPainting:
    case ItemOilPainting:
        p.BoxO(12, 18, 88, 82, 1, Gold, Rgb{120, 80, 10}, 2.5);
        // Id 144 is the landscape, with hills and a sun; the other picture is a portrait on a dark
        // canvas. The canvas covers the inside of the gold frame.
        p.Rect(20, 26, 80, 74, id == 144 ? Rgb{140, 180, 210} : Rgb{60, 40, 30});
        if (id == 144) {
            p.Poly({20, 74, 20, 56, 40, 44, 58, 58, 80, 46, 80, 74}, Rgb{70, 120, 60});
            p.Disc(66, 36, 6, Rgb{250, 230, 140});
        } else {
            p.Ellipse(50, 74, 20, 14, Rgb{120, 40, 40});
            p.Disc(50, 46, 11, Rgb{220, 180, 140});
        }
        break;
    case ItemCopperJug:
        p.EllipseO(50, 60, 30, 22, Rgb{190, 110, 60}, Ink, 2.5);
        p.Rect(22, 42, 78, 48, Rgb{160, 86, 44});
        p.Line(78, 44, 92, 28, 4, Wood);
        break;
    case ItemPhotoOfBody:
        Photo(p, [](Painter& q) {
            q.PolyLine({36, 60, 44, 40, 50, 32, 56, 40, 66, 60}, 2, Rgb{250, 250, 250});
            q.Ring(50, 28, 5, 2, Rgb{250, 250, 250});
        });
        break;
    case ItemMasterCard1: Card(p, Rgb{200, 60, 30}, Rgb{40, 40, 40}); break;
    case ItemUnionPayCard: Card(p, Rgb{60, 110, 170}, Rgb{40, 40, 40}); break;
    case ItemVisaCard1: Card(p, Rgb{30, 50, 130}, Gold); break;
    case ItemAmexCard: Card(p, Rgb{80, 150, 140}, Rgb{40, 40, 40}); break;
    case ItemVisaCard2: Card(p, Rgb{40, 70, 160}, Rgb{230, 230, 230}); break;
    case ItemDinersCard: Card(p, Rgb{220, 224, 230}, Rgb{40, 60, 130}); break;
    case ItemJcbCard: Card(p, Rgb{60, 140, 70}, Rgb{200, 40, 40}); break;
    case ItemMasterCard2: Card(p, Rgb{230, 120, 30}, Rgb{40, 40, 40}); break;
    case ItemNavigatorSlot:
        Placeholder(p, [](Painter& q) {
            q.BoxLine(18, 28, 82, 72, 6, 3, Ghost);
            q.BoxLine(26, 34, 74, 64, 2, 2, Ghost);
        });
        break;
    case ItemTrackerSlot:
        Placeholder(p, [](Painter& q) {
            q.Ring(50, 50, 22, 3, Ghost);
            q.Ring(50, 50, 8, 3, Ghost);
        });
        break;
    case ItemJammerSlot:
        Placeholder(p, [](Painter& q) {
            // A simplified Jammer: a similar box, and two antennas that lean outwards like the
            // real ones.
            q.BoxLine(24, 46, 76, 78, 4, 3, Ghost);
            q.Line(34, 46, 30, 18, 3, Ghost);
            q.Line(66, 46, 70, 18, 3, Ghost);
        });
        break;
    case ItemNitrousSlot:
        Placeholder(p, [](Painter& q) {
            q.BoxLine(36, 24, 64, 86, 10, 3, Ghost);
            q.BoxLine(44, 12, 56, 24, 2, 3, Ghost);
        });
        break;
    case ItemSpyCameraSlot:
        Placeholder(p, [](Painter& q) {
            // The box has the corners of the Spycam body and the ring its lens, so a fitted camera
            // takes the place of its own outline.
            q.BoxLine(30, 40, 70, 72, 4, 3, Ghost);
            q.Ring(50, 56, 10, 3, Ghost);
        });
        break;
    case ItemPhotoOfCar: Photo(p, [](Painter& q) { CarShape(q, 46, Rgb{180, 40, 40}); }); break;
    case ItemPhotoOfBike: Photo(p, [](Painter& q) { BikeShape(q, 46, Rgb{40, 80, 170}); }); break;
    default: break;
    }
}

// Tuning parts by picture number 1 to 11.
void DrawTuning(Painter& p, int k) {
    Ground(p);
    // The common dark grey of several parts; the cases with a colour of their own do not use it.
    Rgb part = {60, 60, 66};
    switch (k) {
    case 1:
        p.PolyO({10, 40, 90, 34, 90, 44, 10, 50}, Rgb{200, 30, 30}, Ink, 2.5);
        // The struts follow the wing and overlap its lower edge, which rises to the right; that is
        // why they start at different heights, 48 and 42.
        p.Line(30, 48, 30, 76, 5, part);
        p.Line(70, 42, 70, 76, 5, part);
        break;
    case 2:
        p.PolyO({8, 46, 92, 46, 86, 70, 14, 70}, part, Ink, 2.5);
        p.Rect(24, 56, 76, 62, Rgb{20, 20, 20});
        break;
    case 3: p.PolyO({6, 50, 94, 50, 90, 64, 10, 64}, Rgb{200, 30, 30}, Ink, 2.5); break;
    case 4:
        p.PolyO({14, 30, 86, 30, 80, 42, 20, 42}, part, Ink, 2.5);
        p.PolyO({14, 52, 86, 52, 80, 64, 20, 64}, part, Ink, 2.5);
        break;
    case 5:
        p.PolyO({26, 88, 22, 40, 30, 14, 52, 14, 56, 40, 64, 88}, Rgb{40, 40, 44}, Ink, 2.5);
        p.Ring(72, 48, 18, 6, Rgb{30, 30, 30});
        break;
    case 6:
        p.Disc(50, 50, 38, Rgb{30, 30, 30});
        p.Disc(50, 50, 28, Rgb{210, 214, 220});
        // 1.047 radians is close to 60 degrees, so six spokes go once round. They are 26 long and
        // stay inside the rim of 28, and the hub drawn after them hides where they meet.
        for (int i = 0; i < 6; ++i)
            p.Line(50, 50, 50 + std::cos(i * 1.047) * 26, 50 + std::sin(i * 1.047) * 26, 6, Rgb{130, 134, 140});
        p.DiscO(50, 50, 8, Steel, Ink, 2);
        break;
    case 7:
        p.DiscO(50, 50, 38, Rgb{30, 30, 30}, Ink, 2);
        // 0.39 is about a sixteenth of a full turn (6.28 / 16 = 0.393), so the sixteen tread marks
        // close the circle without a visible gap. They lie between radii 30 and 37, inside the
        // tyre's edge at 38.
        for (int i = 0; i < 16; ++i)
            p.Line(50 + std::cos(i * 0.39) * 30, 50 + std::sin(i * 0.39) * 30, 50 + std::cos(i * 0.39) * 37,
                   50 + std::sin(i * 0.39) * 37, 3, Rgb{70, 70, 70});
        // The hole is a disc in the paper's shade, not a real opening.
        p.Disc(50, 50, 22, Rgb{236, 220, 186});
        break;
    case 8:
        p.DiscO(46, 54, 32, Steel, Ink, 2.5);
        p.Disc(46, 54, 10, Rgb{90, 90, 96});
        // Six bolt holes at 60-degree steps on a radius of 20, halfway between the hub of 10 and
        // the edge of 32.
        for (int i = 0; i < 6; ++i)
            p.Disc(46 + std::cos(i * 1.047) * 20, 54 + std::sin(i * 1.047) * 20, 3, Rgb{100, 100, 106});
        // Drawn last because it has to lie over the right edge of the disc.
        p.BoxO(66, 20, 86, 56, 6, Rgb{220, 40, 30}, Ink, 2.5);
        break;
    case 9:
        p.BoxO(22, 50, 78, 88, 6, Steel, Ink, 2.5);
        p.Line(50, 50, 50, 24, 6, Rgb{30, 30, 30});
        p.DiscO(50, 18, 10, Rgb{30, 30, 30}, Ink, 2);
        p.PolyLine({30, 60, 30, 80, 50, 70, 70, 60, 70, 80}, 2, Ink);
        break;
    case 10:
        p.BoxO(16, 34, 74, 82, 4, Rgb{110, 114, 120}, Ink, 2.5);
        for (int i = 0; i < 4; ++i) p.Disc(28 + 14 * i, 28, 5, Rgb{200, 40, 30});
        p.DiscO(82, 56, 14, Steel, Ink, 2.5);
        p.Disc(82, 56, 6, Rgb{60, 60, 66});
        break;
    // Picture 11, the single frame of the second tuning strip, arrives here.
    default:
        p.PolyLine({8, 40, 50, 40, 70, 60, 88, 60}, 10, Steel);
        p.PolyLine({8, 58, 46, 58, 62, 74, 88, 74}, 10, Steel);
        p.DiscO(88, 60, 7, Rgb{40, 40, 44}, Ink, 2);
        p.DiscO(88, 74, 7, Rgb{40, 40, 44}, Ink, 2);
        break;
    }
}

// The thirteen evidence slots of a car.
void DrawCarAd(Painter& p, int k) {
    Ground(p);
    Rgb glass = {150, 190, 210};
    switch (k) {
    case 1:
        p.PolyO({20, 70, 30, 30, 76, 30, 84, 70}, glass, Ink, 3);
        p.Line(40, 40, 54, 54, 2, Rgb{240, 250, 255});
        break;
    case 2:
        p.BoxO(14, 34, 86, 70, 12, glass, Ink, 3);
        for (int y = 44; y < 66; y += 6) p.Line(20, y, 80, y, 1, Rgb{200, 120, 100});
        break;
    case 3:
        p.DiscO(50, 50, 30, Steel, Ink, 3);
        p.Rect(46, 32, 54, 68, Rgb{40, 40, 44});
        p.Line(50, 50, 78, 76, 5, Gold);
        break;
    case 4:
        p.BoxO(8, 42, 92, 64, 8, Rgb{60, 60, 66}, Ink, 3);
        p.Rect(12, 50, 88, 54, Steel);
        break;
    case 5:
        p.PolyO({10, 70, 20, 40, 60, 32, 90, 44, 90, 70, 76, 70, 70, 56, 50, 54, 44, 70}, Rgb{180, 40, 40}, Ink, 3);
        break;
    case 6:
        p.BoxO(10, 20, 90, 80, 4, Rgb{170, 174, 180}, Ink, 3);
        // The pairs are the centres of the holes. Each one gets a dark disc of 6 and a grey ring
        // of 8 around it, so a further hole needs only another pair.
        for (auto& h : {std::pair{30, 40}, std::pair{60, 34}, std::pair{48, 62}}) {
            p.Disc(h.first, h.second, 6, Rgb{30, 30, 30});
            p.Ring(h.first, h.second, 8, 2, Rgb{120, 120, 120});
        }
        break;
    case 7:
        p.BoxO(20, 30, 80, 70, 6, Steel, Ink, 3);
        p.BoxO(28, 44, 54, 54, 4, Rgb{60, 60, 66}, Ink, 2);
        p.Disc(66, 50, 6, Rgb{40, 40, 44});
        break;
    case 8:
        p.BoxO(22, 12, 78, 88, 2, Rgb{250, 250, 244}, Ink, 2.5);
        for (int y = 26; y < 70; y += 9) p.Line(30, y, 70, y, 2, Rgb{140, 140, 150});
        p.DiscO(62, 76, 7, Rgb{200, 40, 40}, Ink, 1.5);
        break;
    case 9:
        // At 50 the roof is at y = 40, just clear of the gold disc above it, which ends at 39.
        CarShape(p, 50, Rgb{60, 90, 160});
        p.DiscO(50, 30, 9, Gold, Ink, 2);
        break;
    case 10:
        // A grid of two by two: i % 2 picks the column and i / 2 the row, so i = 2 is the lower
        // left at (30, 68).
        for (int i = 0; i < 4; ++i)
            p.DiscO(30 + (i % 2) * 40, 34 + (i / 2) * 34, 14,
                    i == 0   ? Rgb{200, 40, 40}
                    : i == 1 ? Rgb{40, 90, 200}
                    : i == 2 ? Rgb{240, 200, 40}
                             : Rgb{40, 150, 70},
                    Ink, 2);
        break;
    case 11:
        p.BoxO(8, 32, 92, 70, 5, Rgb{246, 246, 240}, Ink, 3);
        p.Rect(8, 32, 92, 40, Rgb{40, 70, 150});
        // The text size is in pixels and does not grow with the design square, hence the factor:
        // 16 in the large frame, while the small one would get 5 and is held at 6. The plate's
        // blue band is painted before the text.
        p.TextCentred(50, 56, "KST 628", "Arial", std::max(6, static_cast<int>(16 * p.Scale())), Rgb{20, 20, 60},
                      fsBold);
        break;
    case 12:
        p.BoxO(10, 36, 90, 66, 3, Steel, Ink, 3);
        // Eight marks, 6 wide and 9 apart, from x = 16 to 85, inside the plate that ends at 90.
        for (int i = 0; i < 8; ++i) p.Rect(16 + 9 * i, 46, 22 + 9 * i, 58, Ink);
        break;
    // Slot 13, the last frame of the second evidence strip, is drawn here.
    default:
        p.BoxO(16, 34, 70, 82, 4, Rgb{110, 114, 120}, Ink, 3);
        p.Rect(24, 50, 62, 60, Rgb{230, 230, 220});
        for (int i = 0; i < 4; ++i) p.Rect(27 + 9 * i, 52, 32 + 9 * i, 58, Ink);
        p.DiscO(80, 52, 10, Steel, Ink, 2);
        break;
    }
}

// The five feature slots of a person.
void DrawPersonAd(Painter& p, int k) {
    Ground(p);
    switch (k) {
    case 1: {
        // A new generator with a fixed seed on each call gives the same face in the large and the
        // small frame. A generator shared between calls would draw two different people.
        Rng rng(5);
        GFace f = RandomFace(rng, true);
        DrawHead(p, f, 50, 46, 26);
        break;
    }
    case 2:
        p.BoxO(30, 30, 70, 88, 8, Rgb{170, 60, 120}, Ink, 2.5);
        p.BoxO(42, 14, 58, 32, 3, Rgb{250, 250, 250}, Ink, 2);
        p.Rect(30, 52, 70, 62, Rgb{240, 220, 120});
        break;
    case 3:
        p.Ring(30, 72, 10, 4, Rgb{40, 40, 44});
        p.Ring(54, 76, 10, 4, Rgb{40, 40, 44});
        p.Line(34, 64, 76, 14, 4, Steel);
        p.Line(50, 68, 62, 14, 4, Steel);
        break;
    case 4:
        // White, iris, pupil and highlight go from back to front; the highlight sits up and to the
        // left of the centre.
        p.EllipseO(50, 50, 40, 22, Rgb{250, 250, 246}, Ink, 3);
        p.DiscO(50, 50, 16, Rgb{60, 130, 190}, Ink, 2);
        p.Disc(50, 50, 7, Rgb{10, 10, 10});
        p.Disc(45, 45, 3, Rgb{255, 255, 255});
        break;
    default:
        p.PolyLine({34, 26, 50, 14, 66, 26}, 3, Ink);
        p.PolyO({20, 32, 40, 22, 60, 22, 80, 32, 88, 50, 76, 54, 74, 88, 26, 88, 24, 54, 12, 50}, Rgb{60, 100, 160},
                Ink, 2.5);
        break;
    }
}

// The fourteen turn actions.
void DrawActivity(Painter& p, int k) {
    // A deeper ground of its own, without the shadow that Ground puts under a thing.
    p.Gradient(0, 0, 100, 100, Rgb{226, 200, 156}, Rgb{186, 154, 108});
    switch (k) {
    case 0: // wait
        p.PolyO({28, 16, 72, 16, 54, 50, 72, 84, 28, 84, 46, 50}, Rgb{240, 230, 200}, Ink, 4);
        // The sand goes in after the outline, since the glass is filled and would cover it.
        p.Poly({36, 80, 64, 80, 50, 64}, Rgb{210, 170, 80});
        break;
    case 1: // act on the target
        p.PolyLine({24, 86, 70, 30, 78, 22, 86, 26}, 9, Rgb{60, 60, 70});
        p.DiscO(34, 40, 12, Rgb{236, 192, 150}, Ink, 3);
        break;
    case 2: // loot
        p.EllipseO(50, 62, 30, 26, Rgb{150, 110, 60}, Ink, 4);
        p.Line(40, 34, 60, 34, 6, Ink);
        // As on the number plate, the size is in pixels: at the strip's scale of 0.36 it is 34 *
        // 0.36, cut to 12.
        p.TextCentred(50, 64, "$", "Arial", std::max(8, static_cast<int>(34 * p.Scale())), Rgb{250, 230, 120}, fsBold);
        break;
    // The fitting actions show their device larger than its slot picture, to read at 36 pixels.
    case 3: {
        // The same function as the slot picture, through a zoomed painter, so a change to the
        // device shows in both places. The round tracker is 48 wide and takes 72 at this factor.
        Painter z = p.Zoomed(1.5, 50, 50);
        Tracker(z, false);
        break;
    }
    case 4: {
        Painter z = p.Zoomed(1.2, 50, 47);
        Jammer(z, 2);
        break;
    }
    case 5: {
        Painter z = p.Zoomed(1.3, 52, 46);
        Spycam(z, true);
        break;
    }
    case 6: {
        // The camera is already 72 wide, so 1.2 brings it to about 86; a factor near 1.4 would
        // fill the whole cell.
        Painter z = p.Zoomed(1.2, 50, 56);
        Camera(z, Rgb{40, 40, 44}, true);
        break;
    }
    case 7:
        Card(p, Rgb{60, 110, 170}, Rgb{40, 40, 40});
        p.Line(70, 86, 90, 86, 4, Rgb{40, 120, 40});
        p.Poly({88, 78, 98, 86, 88, 94}, Rgb{40, 120, 40});
        break;
    case 8: // police database
        p.PolyO({18, 20, 82, 20, 82, 64, 18, 64}, Rgb{50, 52, 60}, Ink, 3);
        p.Rect(24, 26, 76, 58, Rgb{60, 90, 160});
        p.PolyO({50, 30, 62, 36, 60, 50, 50, 56, 40, 50, 38, 36}, Rgb{230, 180, 40}, Ink, 2);
        p.PolyO({10, 66, 90, 66, 94, 78, 6, 78}, Rgb{160, 164, 170}, Ink, 3);
        break;
    case 9: // race
        p.Line(22, 90, 22, 12, 5, Ink);
        // A chequered flag of five by four squares, 12 x 10 each, from (24, 14) to (84, 54). The
        // parity of row plus column switches the colour, and the first square is dark.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                p.Rect(24 + 12 * c, 14 + 10 * r, 36 + 12 * c, 24 + 10 * r,
                       (r + c) % 2 ? Rgb{250, 250, 250} : Rgb{20, 20, 20});
        break;
    case 10: // leave
        p.BoxO(14, 14, 54, 88, 2, Rgb{120, 80, 50}, Ink, 4);
        p.Line(50, 50, 88, 50, 8, Rgb{40, 130, 50});
        // The head starts at x = 80 while the shaft runs on to 88, where the head is still wider
        // than the shaft, so the blunt end is hidden.
        p.Poly({80, 34, 98, 50, 80, 66}, Rgb{40, 130, 50});
        break;
    case 11: // approach
        p.Line(12, 50, 60, 50, 8, Rgb{200, 120, 30});
        p.Poly({56, 32, 78, 50, 56, 68}, Rgb{200, 120, 30});
        // The target comes last and covers the very tip of the arrow, so the two appear to touch.
        p.DiscO(86, 50, 10, Rgb{180, 30, 30}, Ink, 3);
        break;
    case 12: // attack
        p.Ring(50, 50, 32, 5, Rgb{190, 20, 20});
        p.Line(50, 10, 50, 90, 4, Rgb{190, 20, 20});
        p.Line(10, 50, 90, 50, 4, Rgb{190, 20, 20});
        p.Disc(50, 50, 6, Rgb{190, 20, 20});
        break;
    default: // surrender
        p.Line(28, 92, 28, 10, 5, Wood);
        // The flag's left edge lies against the pole, which is drawn first.
        p.PolyO({30, 12, 86, 18, 80, 34, 88, 50, 30, 46}, Rgb{250, 250, 250}, Ink, 3);
        break;
    }
}

// Writes a strip pair: large frames of 100 x 100 and small ones of 32 x 32 with the same drawings.
void Strips(const std::string& dir, const char* name, int count, const std::function<void(Painter&, int)>& draw,
            int firstPicture = 1) {
    // One wide bitmap for each size, with the frames side by side and no gaps.
    TBitmap large, small;
    Prepare(large, 100 * count, 100, Paper);
    Prepare(small, 32 * count, 32, Paper);
    for (int i = 0; i < count; ++i) {
        // The origin is the frame's left edge, so a drawing function always works from 0 to 100
        // and need not know its place in the strip.
        Painter big(large, Rect(100 * i, 0, 100 * i + 100, 100), 100 * i, 0, 1);
        draw(big, firstPicture + i);
        Painter little(small, Rect(32 * i, 0, 32 * i + 32, 32), 32 * i, 0, 0.32);
        // The picture number must be the same as for the large frame, because both strips are read
        // by the same position. The scale of 0.32 brings 100 units to 32 pixels.
        draw(little, firstPicture + i);
    }
    Save(large, dir + name + ".bmp");
    // The small strip takes the same name with an "s" added, so bagitems01 gives bagitems01.bmp
    // and bagitems01s.bmp. The directory is put in front as it is and must end with its separator.
    Save(small, dir + name + "s.bmp");
}

} // namespace

void DrawItems(const std::string& dir) {
    // Strip s holds ids 10(s-1)+1 .. 10s; the loot strips start at 11 (ids from 101).
    static const struct {
        const char* Name;
        // First is the item id in the leftmost frame, and Count the number of frames. Id 57 is
        // frame 6, counted from zero, of the strip that starts at 51.
        int First, Count;
    } bags[] = {
        {"bagitems01", 1, 10},   {"bagitems02", 11, 10}, {"bagitems03", 21, 10},  {"bagitems04", 31, 10},
        {"bagitems05", 41, 10},  {"bagitems06", 51, 10}, {"bagitems07", 61, 2},   {"bagitems11", 101, 10},
        {"bagitems12", 111, 10}, {"bagitems13", 121, 9}, {"bagitems14", 131, 10}, {"bagitems15", 141, 10},
        {"bagitems16", 151, 10}, {"bagitems17", 161, 2},
    };
    // Only ids inside these ranges get a frame: the table covers 1 to 62, 101 to 129 and 131 to
    // 162. An item outside them needs an entry here as well as a case in DrawItem.
    for (auto& b : bags) Strips(dir, b.Name, b.Count, DrawItem, b.First);
    Strips(dir, "cartunings01", 10, DrawTuning);
    // Strips hold at most ten frames, so picture 11 opens a second one and the count goes on from
    // there.
    Strips(dir, "cartunings02", 1, DrawTuning, 11);
    Strips(dir, "carads01", 10, DrawCarAd);
    // The same split for the evidence slots: 1 to 10 above, 11 to 13 here.
    Strips(dir, "carads02", 3, DrawCarAd, 11);
    Strips(dir, "personads01", 5, DrawPersonAd);

    TBitmap acts;
    // 504 is 14 frames of 36. The width, the loop below and the cases of DrawActivity have to
    // change together when an action is added.
    Prepare(acts, 504, 36, Paper);
    for (int k = 0; k < 14; ++k) {
        Painter p(acts, Rect(36 * k, 0, 36 * k + 36, 36), 36 * k, 0, 0.36);
        // Actions count from 0, unlike the pictures drawn through Strips by default, so frame k is
        // action k. They exist in one size only and need no second bitmap.
        DrawActivity(p, k);
    }
    Save(acts, dir + "activities.bmp");
}
