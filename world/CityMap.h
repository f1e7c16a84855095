// The city map: the placement grid of the seven cities, where new pins may stand, the selected group, and the
// daily simulation with the events it raises. The world owns the map it plays on (WorldMap); the map frame of
// the game's window draws it and takes its clicks, so world generation and the daily simulation run, and are
// tested, without a window.
#pragma once

#include <cstdint>

class GGroup;
class GPerson;
class GMiscPlace;
class GServPlace;

const int MapCells = 20; // the city picture is 20 x 20 cells of 16 pixels
const int MapCellPixels = 16;
const int PinPixels = 32;
// On the map frame the city picture lies MapPictureInset pixels in from the frame's corner, and the pin of
// cell (x, y) is a PinPixels square whose corner is PinInset pixels right of and below the cell's corner,
// (16 x + 3, 16 y + 3): so in the picture itself the pin covers (16 x + 2, 16 y + 2) onwards.
const int MapPictureInset = 1;
const int PinInset = 3;

// Closed ranges [x, x + w] and [y, y + h]: a shared edge counts as touching.
bool RectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2, int32_t h2);

class GCityMap {
public:
    // 1 = a pin may stand on the cell; city c (1 to 7) in entry c - 1.
    uint8_t Grid[7][MapCells][MapCells];
    GGroup* SelectedGroup = nullptr; // not owned

    // Every cell free but the fixed blocked ones (water, the maps' edge art).
    GCityMap();
    virtual ~GCityMap() = default;
    GCityMap(const GCityMap&) = default;
    GCityMap& operator=(const GCityMap&) = default;

    // Cities and cells outside the grid are ignored.
    void BlockCell(int32_t city, int32_t x, int32_t y);
    bool IsCellFree(int32_t city, int32_t x, int32_t y) const;
    // A cell whose pin touches no pin of the city's groups; x and y keep the last draw on failure. Refuses
    // a city outside 1 to 7 without drawing.
    bool FindFreeCell(int32_t city, bool forced, int32_t& x, int32_t& y);
    // A new pinned group of the kind on a free cell, or null.
    GGroup* CreateMapGroup(int32_t city, bool forced, uint8_t groupKind);
    GGroup* FindGroupWithRoom(int32_t city, uint8_t groupKind) const;
    // Clears the selection without telling anyone.
    void ResetSelection() { SelectedGroup = nullptr; }

    // A new game's world: the cities with their fixed groups, the pinned places, the bosses' starting debts,
    // a head start in goodwill and ten days of street life. The hero joins the start city's crew.
    void GenerateWorld(GPerson* hero);
    // A pinned group with its service place (and a second one of another type, 0 for none); the first
    // place, or null when none could be made.
    GServPlace* CreateServPlaceGroup(int32_t city, bool forced, uint8_t groupKind, uint8_t placeType,
                                     uint8_t secondPlaceType);
    // The same for street places, which stay for good.
    GMiscPlace* CreateMiscPlaceGroup(int32_t city, bool forced, uint8_t groupKind, uint8_t placeType,
                                     uint8_t secondPlaceType);

    // The daily world simulation. n days of stays running out, gangs calming down, stores selling, hidden
    // places coming to light and police readiness easing; then once each of quests, street life, debts, police
    // news and gang attacks, and last the removal of groups left empty. Raids, gang attacks and lender visits
    // are handled as they happen, and the walks go on with the lists as the handlers leave them; once a quit
    // has been asked for, no further such event is raised.
    void AdvanceDays(int32_t n);
    // The events of the simulation: the police raid city c where the gang lives, a local gang attacks it, a
    // lender or boss comes to collect. The map plays the day's rules of world/Daycycle.h; a test's map may
    // stand in handlers of its own.
    virtual void Raid(int32_t city);
    virtual void GangAttack(int32_t city, GMiscPlace* gang);
    virtual void LenderVisit(int32_t city, GServPlace* lender);
    // Readiness of the city up by n to 2n (at most 100), and every gang of the city more dangerous.
    void RaisePoliceReadiness(int32_t city, int32_t n);
    // The chance of a raid being set for the next day; 0 for no city.
    long double RaidChance(int32_t city) const;
    void GeneratePoliceNews();
    void CheckGangAttacks();
    // Quests counted down and dropped, and new offers made, for n days.
    void GenerateQuests(int32_t n);
    // Stores restocked and three arrivals in every city, for n days.
    void SpawnStreetLife(int32_t n);
    // Debts run on for n days: grace, interest, penalties, reminders, and the bosses who follow the gang.
    void ProcessDebts(int32_t n);
};

// The map the world plays on: a new game is generated on it, a rest runs its simulation, the map frame shows it.
GCityMap& WorldMap();
