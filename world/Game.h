// The game's fixed vocabulary and the one-line rules many screens share: names of body styles, person and
// car kinds, skills and levels, cities, turn actions, the name tables of the underworld, and the rules for
// a skill's chance, the lender's rate, the largest loan and the prison sentence.
#pragma once

#include <cstdint>

#include "platform/core/System.h"
#include "world/Records.h"

// The game's name: the caption of its message boxes and the start of its windows' titles.
const char GameCaption[] = "Kestrane Ⅵ";

class GGroup;

// Action codes: what the action screen plays out, and the entry step of each crime script.
const int32_t ActStealParked = 6;
const int32_t ActCarjack = 7;
const int32_t ActTowAway = 8;
const int32_t ActKeyCode = 9;
const int32_t ActPickpocket = 10;
const int32_t ActBurglary = 11;
const int32_t ActBankRobbery = 12;
const int32_t ActShopRobbery = 13;
const int32_t ActRace = 14;
const int32_t ActAttack = 15;
const int32_t ActPoliceCheck = 16;
const int32_t ActAttacked = 17;

// Car set types (GCarModel::SetType) and the body styles the rules name.
const uint8_t SetCivilian = 0;
const uint8_t SetRacing = 1;
const uint8_t SetPolice = 2;
const uint8_t SetGang = 3;
const uint8_t BodyTowTruck = 12;

const int CityCount = 7;
// City c (1 to 7) in entry c - 1; the game file keeps the seven records as one block.
extern GCityInfo Cities[CityCount];

// A turn action as the action screen offers it: its hint and the two keys that pick it.
struct GTurnActionInfo {
    AnsiString Hint;
    char HotKey = 0;
    char HotKey2 = 0; // the shifted form of HotKey
};

AnsiString GetBodyStyleName(int32_t bodyStyle);
bool IsMotorbikeModel(const GCarModel& model);
bool IsTowableModel(const GCarModel& model);
int32_t GetVehicleStartSound(const GCarModel& model);
int32_t GetVehicleParkSound(const GCarModel& model);
int32_t GetVehicleDriveSound(const GCarModel& model);

bool IsNoticeableAction(int32_t turnAction);
long double SkillToChance(int32_t skill);
double GetLenderDailyRate(const GGroup* group);
int32_t GetMaxLoan();
// counters: the twelve crime counters; entry 0 is never counted.
uint32_t GetSentenceMonths(const uint32_t* counters);

void GetPersonTypeInfo(int32_t personType, AnsiString& name, AnsiString& description);
void GetCarSetTypeInfo(int32_t setType, AnsiString& name, AnsiString& description);
AnsiString GetSkillName(int32_t skill);
AnsiString GetProfessionName(int32_t profession);
AnsiString GetTrainingName(int32_t training);
AnsiString GetSkillLevelName(int32_t skill);
AnsiString GetDifficultyName(int32_t difficulty);
AnsiString GetOrdinalName(int32_t n);
AnsiString GetCarEvidenceText(int32_t slot);
AnsiString GetPersonFeatureText(int32_t slot);
AnsiString GetRetireDestinationName(int32_t destination);

// Cities 1 to 7; any other number is no city: SetupCity leaves the records alone and the getters give "".
void SetupCity(int32_t city);
AnsiString GetCityName(int32_t city);
AnsiString GetCityAirportName(int32_t city);

void GetTurnActionInfo(int32_t turnAction, GTurnActionInfo& info);

AnsiString GetDealerName(int32_t variant);
AnsiString GetBossName(int32_t variant);
AnsiString GetInformerName(int32_t variant);
// One draw: random(6) for a car with an alarm, random(39) otherwise.
AnsiString GetBumperStickerText(bool alarm);
// One draw: random(164).
AnsiString GetRandomMoniker();
