// The world's fixed records: the blocks that the game, user-data and high-score files keep byte for byte.
// Each is a plain struct with its padding spelled out, so a value-initialised record ({}) has every byte zero
// and the layout can never drift from what the files hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rules/Utilities.h"
#include "world/State.h"

// A pixel position inside a panel (item slots, group panel cells).
struct GCell {
    int32_t X;
    int32_t Y;
};
static_assert(sizeof(GCell) == 8);

// One item of the item table, copied into every held item.
struct GItemInfo {
    char Name[64];
    char Description[256];
    int32_t Price;
    uint8_t Category;
    uint8_t Skill;
    uint8_t Padding1[2];
    int32_t Stats[4]; // skill bonus, required skill level, base damage, effectiveness in percent
    uint8_t PreferredSection;
    uint8_t Placeholder;
    uint8_t Reserved; // always written as 0
    uint8_t Padding2;
};
static_assert(sizeof(GItemInfo) == 348);
static_assert(offsetof(GItemInfo, Description) == 64);
static_assert(offsetof(GItemInfo, Price) == 320);
static_assert(offsetof(GItemInfo, Category) == 324);
static_assert(offsetof(GItemInfo, Skill) == 325);
static_assert(offsetof(GItemInfo, Stats) == 328);
static_assert(offsetof(GItemInfo, PreferredSection) == 344);
static_assert(offsetof(GItemInfo, Placeholder) == 345);
static_assert(offsetof(GItemInfo, Reserved) == 346);

// A person's feature slot or a car's evidence slot: what the police can learn of it.
struct GTraceSlot {
    uint8_t Changed;
    uint8_t Padding1[3];
    int32_t Weight;
    int32_t Price;
    uint8_t Trackable;
    uint8_t OnRecord;
    uint8_t RecordIsOfChange;
    uint8_t Padding2;
    int32_t DayRecorded;
    uint8_t Witnessed;
    uint8_t Padding3[3];
};
static_assert(sizeof(GTraceSlot) == 24);
static_assert(offsetof(GTraceSlot, Weight) == 4);
static_assert(offsetof(GTraceSlot, Price) == 8);
static_assert(offsetof(GTraceSlot, Trackable) == 12);
static_assert(offsetof(GTraceSlot, OnRecord) == 13);
static_assert(offsetof(GTraceSlot, RecordIsOfChange) == 14);
static_assert(offsetof(GTraceSlot, DayRecorded) == 16);
static_assert(offsetof(GTraceSlot, Witnessed) == 20);

// One fitted tuning part of a car.
struct GTuningSlot {
    uint8_t Installed;
    uint8_t Padding[3];
    int32_t Points;
    int32_t Price;
};
static_assert(sizeof(GTuningSlot) == 12);
static_assert(offsetof(GTuningSlot, Points) == 4);
static_assert(offsetof(GTuningSlot, Price) == 8);

// A car's security block: two ratings and the single-byte devices (1 = present) the crime steps test.
struct GCarSecurity {
    int32_t PhysicalDefence;   // 1 to 100: locks, glass, ignition protection
    int32_t ElectronicDefence; // 1 to 100: alarm, immobiliser, tracker, remote key
    uint8_t DoorOpen;
    uint8_t WindowOpen;
    uint8_t KeyInIgnition;
    uint8_t ToughGlass;
    uint8_t PedalLock;
    uint8_t SteeringLock;
    uint8_t BikeLock;
    uint8_t CarAlarm;
    uint8_t AlarmLight;
    uint8_t ImmobiliserA;
    uint8_t ImmobiliserB;
    uint8_t WiresSleeved;
    uint8_t IgnitionGuardHard;
    uint8_t WiringHard;
    uint8_t DashboardHard;
    uint8_t GpsTracker;
    uint8_t RemoteKey;
    uint8_t RollingCode;
    uint8_t CodeGrabbed;
    char StickerText[64];
    uint8_t Padding;
};
static_assert(sizeof(GCarSecurity) == 92);
static_assert(offsetof(GCarSecurity, ElectronicDefence) == 4);
static_assert(offsetof(GCarSecurity, DoorOpen) == 8);
static_assert(offsetof(GCarSecurity, WindowOpen) == 9);
static_assert(offsetof(GCarSecurity, KeyInIgnition) == 10);
static_assert(offsetof(GCarSecurity, ToughGlass) == 11);
static_assert(offsetof(GCarSecurity, PedalLock) == 12);
static_assert(offsetof(GCarSecurity, SteeringLock) == 13);
static_assert(offsetof(GCarSecurity, BikeLock) == 14);
static_assert(offsetof(GCarSecurity, CarAlarm) == 15);
static_assert(offsetof(GCarSecurity, AlarmLight) == 16);
static_assert(offsetof(GCarSecurity, ImmobiliserA) == 17);
static_assert(offsetof(GCarSecurity, ImmobiliserB) == 18);
static_assert(offsetof(GCarSecurity, WiresSleeved) == 19);
static_assert(offsetof(GCarSecurity, IgnitionGuardHard) == 20);
static_assert(offsetof(GCarSecurity, WiringHard) == 21);
static_assert(offsetof(GCarSecurity, DashboardHard) == 22);
static_assert(offsetof(GCarSecurity, GpsTracker) == 23);
static_assert(offsetof(GCarSecurity, RemoteKey) == 24);
static_assert(offsetof(GCarSecurity, RollingCode) == 25);
static_assert(offsetof(GCarSecurity, CodeGrabbed) == 26);
static_assert(offsetof(GCarSecurity, StickerText) == 27);
static_assert(offsetof(GCarSecurity, Padding) == 91);

// One of the nine item sections of an object: its slots in the items frame, capacity, use and placeholder.
const int ItemSectionCount = 9;
const int MaxSectionCells = 15;
struct GItemSection {
    GCell Cells[MaxSectionCells];
    int32_t Capacity;
    int32_t Used;
    uint32_t Placeholder; // item id of the section's placeholder, 0 for none
};
static_assert(sizeof(GItemSection) == 132);
static_assert(offsetof(GItemSection, Capacity) == 120);
static_assert(offsetof(GItemSection, Used) == 124);
static_assert(offsetof(GItemSection, Placeholder) == 128);
static_assert(sizeof(GItemSection[ItemSectionCount]) == 1188);

// Where a crew group stands, as GGroup::Update derives it from what the group holds: a misc place it is at,
// a service place, a car, or else its persons on foot; empty without any. The group panel's picture follows it.
enum GCrewWhereabouts : uint8_t {
    CrewEmpty = 0,
    CrewAtMiscPlace = 1,
    CrewAtServPlace = 2,
    CrewInCar = 3,
    CrewOnFoot = 4,
};

// What GGroup::Update derives for a group; the game file keeps it as it stands.
const int GroupPanelCells = 6;
struct GGroupDerived {
    uint8_t Where; // a GCrewWhereabouts, of a crew group only (0 for any other)
    uint8_t TwoWheeler;
    uint8_t Padding1[2];
    uint32_t CarId;
    uint32_t LeaderId;
    uint32_t DriverId;
    uint8_t PlayerSide;
    uint8_t Padding2[3];
    int32_t Cars;
    int32_t Lawmen;
    int32_t Gangsters;
    int32_t Civilians;
    int32_t Racers;
    int32_t Members;
    int32_t Able;
    int32_t Objects;
    int32_t MaxCars;
    int32_t PersonPlaces;
    int32_t Capacity;
    GCell Cells[GroupPanelCells];
};
static_assert(sizeof(GGroupDerived) == 112);
static_assert(offsetof(GGroupDerived, TwoWheeler) == 1);
static_assert(offsetof(GGroupDerived, CarId) == 4);
static_assert(offsetof(GGroupDerived, LeaderId) == 8);
static_assert(offsetof(GGroupDerived, DriverId) == 12);
static_assert(offsetof(GGroupDerived, PlayerSide) == 16);
static_assert(offsetof(GGroupDerived, Cars) == 20);
static_assert(offsetof(GGroupDerived, Lawmen) == 24);
static_assert(offsetof(GGroupDerived, Gangsters) == 28);
static_assert(offsetof(GGroupDerived, Civilians) == 32);
static_assert(offsetof(GGroupDerived, Racers) == 36);
static_assert(offsetof(GGroupDerived, Members) == 40);
static_assert(offsetof(GGroupDerived, Able) == 44);
static_assert(offsetof(GGroupDerived, Objects) == 48);
static_assert(offsetof(GGroupDerived, MaxCars) == 52);
static_assert(offsetof(GGroupDerived, PersonPlaces) == 56);
static_assert(offsetof(GGroupDerived, Capacity) == 60);
static_assert(offsetof(GGroupDerived, Cells) == 64);

// One city; Cities holds seven, city c in entry c - 1.
struct GCityInfo {
    char Name[64];
    char Airport[128];
    char StateCode[64];
    int32_t PoliceReadiness;
    int32_t MinPoliceReadiness;
    uint8_t RaidDue;
    uint8_t Padding[3];
    uint32_t CrewGroupId;
    uint32_t GarageGroupId;
    uint32_t HideoutGroupId;
};
static_assert(sizeof(GCityInfo) == 280);
static_assert(offsetof(GCityInfo, Airport) == 64);
static_assert(offsetof(GCityInfo, StateCode) == 192);
static_assert(offsetof(GCityInfo, PoliceReadiness) == 256);
static_assert(offsetof(GCityInfo, MinPoliceReadiness) == 260);
static_assert(offsetof(GCityInfo, RaidDue) == 264);
static_assert(offsetof(GCityInfo, CrewGroupId) == 268);
static_assert(offsetof(GCityInfo, GarageGroupId) == 272);
static_assert(offsetof(GCityInfo, HideoutGroupId) == 276);

// A person template of the user data; persons are made from its rows.
struct GPersonTemplate {
    char Name[64];
    uint8_t PersonType; // 0 to 9
    uint8_t Male;
    uint8_t Padding[2];
    uint32_t PictureId; // user picture number, 0 for the built-in strip
};
static_assert(sizeof(GPersonTemplate) == 72);
static_assert(offsetof(GPersonTemplate, PersonType) == 64);
static_assert(offsetof(GPersonTemplate, Male) == 65);
static_assert(offsetof(GPersonTemplate, PictureId) == 68);

// A car model of the user data; cars are made from its rows.
struct GCarModel {
    char Name[64];
    uint8_t SetType;   // 0 civilian, 1 racing, 2 police, 3 gang
    uint8_t BodyStyle; // 0 to 19
    uint8_t Padding[2];
    uint32_t Seats;
    uint32_t PrimeCost;
    char Engine[64];
    uint32_t Speed;
    uint32_t PictureId;
};
static_assert(sizeof(GCarModel) == 148);
static_assert(offsetof(GCarModel, SetType) == 64);
static_assert(offsetof(GCarModel, BodyStyle) == 65);
static_assert(offsetof(GCarModel, Seats) == 68);
static_assert(offsetof(GCarModel, PrimeCost) == 72);
static_assert(offsetof(GCarModel, Engine) == 76);
static_assert(offsetof(GCarModel, Speed) == 140);
static_assert(offsetof(GCarModel, PictureId) == 144);

// One finished game in the high scores.
struct GHighScore {
    uint8_t Used;
    uint8_t Padding1[3];
    uint32_t GameId;
    char Name[64];
    uint8_t Profession;
    uint8_t Padding2[3];
    uint32_t Days;
    int32_t Cash;
    int32_t Respect;
    uint8_t CheatUsed;
    uint8_t AdvancedMode;
    uint8_t Padding3[2];
    uint32_t CrimeCounts[CrimeKindCount];
};
static_assert(sizeof(GHighScore) == 140);
static_assert(offsetof(GHighScore, GameId) == 4);
static_assert(offsetof(GHighScore, Name) == 8);
static_assert(offsetof(GHighScore, Profession) == 72);
static_assert(offsetof(GHighScore, Days) == 76);
static_assert(offsetof(GHighScore, Cash) == 80);
static_assert(offsetof(GHighScore, Respect) == 84);
static_assert(offsetof(GHighScore, CheatUsed) == 88);
static_assert(offsetof(GHighScore, AdvancedMode) == 89);
static_assert(offsetof(GHighScore, CrimeCounts) == 92);

// One line of the events log.
const int EventTextSize = 512; // at most 511 bytes and the terminating NUL
struct GEventRecord {
    uint32_t Day;
    uint32_t Colour;
    char Text[EventTextSize];
};
static_assert(sizeof(GEventRecord) == 520);
static_assert(offsetof(GEventRecord, Colour) == 4);
static_assert(offsetof(GEventRecord, Text) == 8);
