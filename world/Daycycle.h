// The game day: what one day of rest does to the gang (world level, healing, wages, the paid services of
// hospitals, schools and mechanics with their fees, borrowing when cash is short, the cash warning), and
// what a police raid, a gang attack or a lender's visit reported by the daily simulation does to it. The
// rules are plain functions over the world; the main window runs them and shows their results.
#pragma once

#include <cstdint>
#include <functional>

class GCityMap;
class GGameObject;
class GGroup;
class GMiscPlace;
class GPerson;
class GServPlace;

// The world level after one more day at the difficulty factor f: it grows toward 600 and stops there.
float NextWorldLevel(float level, double f);

// The wage a day of rest pays a person: a crew member's other than the hero's; 0 for anyone else.
int32_t DailyWage(const GPerson* person);
// The status area's sums: what a day of rest costs in wages and service fees, and the gang's whole debt. Wages
// and fees near the largest amounts a file holds add up past 32 bits: the sums are wide and held to the largest
// amount.
int32_t ComputeDailyCosts();
int32_t ComputeTotalDebt();

// One day's steps for the gang, in order: the day counter, the world level, the persons (disguise flags,
// healing, wages), the paid groups (services and fees) and the cash warning. Deleted persons and cars go
// through the world's host.
void RunGameDay();

// A rest of n days, as the wait button and a trip run it: n of the gang's days, then the calls of new contacts
// once for all of them, then n days of the world's simulation on the map.
void RestDays(GCityMap& map, int32_t days);

// A fee the cash cannot cover is paid with borrowed money: added to the debt booked on the group, or a new
// debt with the city's loan shark; without one (or with a full debt list) the fee is not charged.
void BorrowToPay(GGroup* creditor, int32_t amount);

// The contacts book takes the calls of new contacts once after a rest of n days; it sets this when it is
// made. Unset, no one calls.
extern std::function<void(int32_t days)> ReceiveContactCallsHook;

// The map's events (GCityMap raises them through these). The police raid city c where the gang lives: a crew
// found with members is checked on the action screen, one found with only cars loses them.
void HandleRaid(int32_t city);
// A local gang attacks the gang in city c: a fight where the crew has members.
void HandleGangAttack(int32_t city, GMiscPlace* gang);
// A lender or boss comes to city c to collect: the collector's dialog, and a fight when he turns violent.
void HandleLenderVisit(int32_t city, GServPlace* lender);
