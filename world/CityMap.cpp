/*
 * Keeps the placement grid of the cities and finds room on it for new groups. CreateMapGroup asks
 * FindFreeCell for a random cell, which must be open in the grid and clear of the pins already in
 * that city, and only then adds the group. Pins are not written into the grid but read from the
 * Groups list, so a removed group frees its place by itself. Raids, gang attacks and lender visits
 * are passed on to the handlers of world/Daycycle.cpp.
 */
#include "world/CityMap.h"

#include <cstring>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/Daycycle.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

const int CityCount = 7;
// Past this many groups an ordinary placement gives up at once, keeping the list's last places for the
// placements that must succeed.
const int32_t CrowdedGroupCount = 161;
const int UnforcedAttempts = 4;
const int ForcedAttempts = 199;

struct BlockedRun {
    int32_t City, X1, X2, Y1, Y2; // inclusive
};

const BlockedRun BlockedCells[] = {
    {3, 3, 7, 0, 1},    {4, 18, 18, 19, 19}, {4, 19, 19, 18, 19}, {5, 14, 14, 19, 19}, {5, 15, 15, 14, 18},
    {5, 14, 14, 9, 13}, {5, 15, 19, 8, 8},   {5, 17, 17, 7, 7},   {5, 17, 19, 6, 6},
};

bool ValidCity(int32_t city) { return city >= 1 && city <= CityCount; }

bool ValidCell(int32_t x, int32_t y) { return x >= 0 && x < MapCells && y >= 0 && y < MapCells; }

int32_t PinLeft(int32_t cell) { return MapCellPixels * cell + PinInset; }

// The kinds whose new groups may start out of sight: hospital, black shop and mechanic only away
// from the current city, school and officer in every city. CurrentCity must therefore be set
// before such groups are made.
bool StartsHidden(uint8_t groupKind, int32_t city) {
    switch (groupKind) {
    case GroupHospital:
    case GroupBlackShop:
    case GroupMechanic: return city != CurrentCity;
    case GroupSchool:
    case GroupOfficer: return true;
    default: return false;
    }
}

} // namespace

// The sums are made in 64 bits so that a large corner plus size cannot overflow. Pins in cells 0
// and 2 of a row span 3 to 35 and 35 to 67, which counts as touching, so two pins must lie at
// least three cells apart on one axis.
bool RectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2, int32_t h2) {
    const int64_t ax1 = x1, ax2 = int64_t(x1) + w1, ay1 = y1, ay2 = int64_t(y1) + h1;
    const int64_t bx1 = x2, bx2 = int64_t(x2) + w2, by1 = y2, by2 = int64_t(y2) + h2;
    return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
}

GCityMap& WorldMap() {
    static GCityMap map;
    return map;
}

void GCityMap::Raid(int32_t city) { HandleRaid(city); }

void GCityMap::GangAttack(int32_t city, GMiscPlace* gang) { HandleGangAttack(city, gang); }

void GCityMap::LenderVisit(int32_t city, GServPlace* lender) { HandleLenderVisit(city, lender); }

GCityMap::GCityMap() {
    // Filling by bytes works because each cell is a single uint8_t.
    std::memset(Grid, 1, sizeof(Grid));
    for (const BlockedRun& run : BlockedCells)
        for (int32_t x = run.X1; x <= run.X2; ++x)
            for (int32_t y = run.Y1; y <= run.Y2; ++y) BlockCell(run.City, x, y);
    ResetSelection();
}

void GCityMap::BlockCell(int32_t city, int32_t x, int32_t y) {
    if (ValidCity(city) && ValidCell(x, y)) Grid[city - 1][x][y] = 0;
}

bool GCityMap::IsCellFree(int32_t city, int32_t x, int32_t y) const {
    return ValidCity(city) && ValidCell(x, y) && Grid[city - 1][x][y] == 1;
}

bool GCityMap::FindFreeCell(int32_t city, bool forced, int32_t& x, int32_t& y) {
    if (!ValidCity(city)) return false;
    if (!forced && GroupCount > CrowdedGroupCount) return false;
    const int attempts = forced ? ForcedAttempts : UnforcedAttempts;
    // A draw that lands on a blocked or crowded cell uses up an attempt, so even a forced search
    // can fail, after 199 draws.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        x = Random(MapCells);
        y = Random(MapCells);
        if (Grid[city - 1][x][y] != 1) continue;
        bool clear = true;
        // Hidden and fixed groups hold their cells too; the fixed ones all stand at (0, 0).
        for (int32_t i = 0; i < GroupCount && clear; ++i) {
            const GGroup* g = Groups[i];
            if (g == nullptr || g->City != static_cast<uint32_t>(city)) continue;
            if (RectsOverlap(PinLeft(x), PinLeft(y), PinPixels, PinPixels, PinLeft(g->PinX), PinLeft(g->PinY),
                             PinPixels, PinPixels))
                clear = false;
        }
        if (clear) return true;
    }
    return false;
}

GGroup* GCityMap::CreateMapGroup(int32_t city, bool forced, uint8_t groupKind) {
    int32_t x = 0, y = 0;
    // The cell is found first, so a failed search leaves no group behind without a place.
    if (!FindFreeCell(city, forced, x, y)) return nullptr;
    GGroup* group = AddGroup(static_cast<uint32_t>(city), groupKind);
    if (group == nullptr) return nullptr;
    group->PinX = x;
    group->PinY = y;
    group->Hidden = StartsHidden(groupKind, city) ? Chance(0.5) : 0;
    group->Fixed = 0;
    return group;
}

GGroup* GCityMap::FindGroupWithRoom(int32_t city, uint8_t groupKind) const {
    for (int32_t i = 0; i < GroupCount; ++i) {
        GGroup* g = Groups[i];
        if (g != nullptr && g->Kind == groupKind && g->City == static_cast<uint32_t>(city) &&
            g->Derived.Objects < g->Derived.Capacity)
            return g;
    }
    return nullptr;
}
