// The parts of the picture generator: each draws one family of the game's pictures into the folder it is
// given, under the names and at the sizes of the manifest.
#pragma once

#include <string>
#include <vector>

#include "tools/pictures/Paint.h"

// What a row of the user data says about its picture: the person type and sex of a template, the set type
// and body style of a car model, and its speed.
struct GPersonLook {
    int PersonType = 0;
    bool Male = true;
};
struct GCarLook {
    int SetType = 0;
    int BodyStyle = 4;
    int Speed = 50;
};

// The looks of every row the strips hold, from the user-data file when there is one, else a spread of our
// own so that each strip still shows every kind.
std::vector<GPersonLook> ReadPersonLooks(const std::string& userData, int rows);
std::vector<GCarLook> ReadCarLooks(const std::string& userData, int rows);

void DrawSkins(const std::string& dir);
void DrawGlyphs(const std::string& dir);
void DrawPersons(const std::string& dir, const std::vector<GPersonLook>& looks);
void DrawPlacePeople(const std::string& dir);
void DrawCars(const std::string& dir, const std::vector<GCarLook>& looks);
void DrawPlaces(const std::string& dir);
void DrawItems(const std::string& dir);
void DrawMaps(const std::string& dir);
void DrawScenes(const std::string& dir);
void WriteCursors(const std::string& dir);
// The game's icon: Images/kestrane.bmp for its windows, and the desktop's copies at its sizes,
// <icons>/<n>x<n>/apps/kestrane.png, when `icons` is given.
void DrawIcons(const std::string& dir, const std::string& icons);

// The seal of the title picture, centred on (75, 66) with a radius of 56, in the title's 150 x 150 design space.
void DrawEmblem(Painter& p);

// A portrait in a 100 x 100 design space (head and shoulders), used by the persons' faces and the people
// of the places.
struct GFace {
    Rgb Skin, Hair, Eyes, Shirt, Jacket;
    int HairStyle = 0; // 0 short, 1 long, 2 bald, 3 cropped, 4 ponytail, 5 slicked back
    bool Male = true;
    bool Beard = false;
    bool Glasses = false;
    bool Shades = false;
    int Hat = 0;    // 0 none, 1 police cap, 2 peaked cap with gold, 3 fedora, 4 cap, 5 guard cap
    int Outfit = 0; // 0 casual, 1 suit and tie, 2 uniform, 3 white coat, 4 overalls, 5 racing jacket, 6 hoodie
};
GFace RandomFace(Rng& rng, bool male);
// Head, hair and hat with the head's centre at (cx, cy) and its half-width r, in design units.
void DrawHead(Painter& p, const GFace& f, double cx, double cy, double r);
// A bust filling the 100 x 100 design square: shoulders, clothes, head.
void DrawBust(Painter& p, const GFace& f);
