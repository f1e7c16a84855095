// Travel between the seven cities: the road distances, a flight's fare and a drive's days, and the trips
// themselves, each a decision of the player. A trip is checked before the map is shown (a refusal goes
// through the world host's message box); once a city is chosen, the police may step in at the airport or the
// border, the destination's crew may have no room, and else the fare is paid, the gang moves, the car wears,
// the days on the way pass and the arrival is logged.
#pragma once

#include <cstdint>

#include "world/Trade.h"

class GCar;
class GGroup;

const int32_t TravelCities = 7;
const int32_t RetirementPrice = 2000;

// The road distance between two cities 1 to 7, the same both ways, 0 from a city to itself and for any city
// outside 1 to 7.
int32_t GetCityDistance(int32_t a, int32_t b);
// The air fare of one traveller for that distance, in whole tens.
int32_t FarePerTraveller(int32_t distance);
// The game days a drive of that distance takes: one for every 2400 started, at least one.
int32_t DriveDays(int32_t distance);

// What a trip from the current city to city `to` costs and takes: a flight, the fare of every member of the
// crew and one day; a drive, no fare and its days.
struct GTripPrice {
    int32_t Cost = 0;
    int32_t Days = 1;
};
GTripPrice PriceFlight(const GGroup* crew, int32_t to);
GTripPrice PriceDrive(int32_t to);

// The current city's crew group when it may fly: it has members and no car. Null when it may not (the refusal
// told) or there is no crew group.
GGroup* CheckFlight();
// The current city's crew group when the car may drive it away: the car is the crew's and someone is in it.
GGroup* CheckDrive(GCar* car);

// The flight of the crew to city `to`. The police at the airport: the tickets are paid, the sighting logged
// and told, and a police check asked for (ending the day). No room at the destination: told, nothing paid.
// Else the fare is paid, the crew moves, `to` becomes the current city, the day of the flight passes (through
// the host) and the arrival is logged.
GObjectInfoOutcome Fly(GGroup* crew, int32_t to);
// The drive of the crew in its car to city `to`: the police at the border as for a flight (no fare); a
// destination crew with a car of its own, or without room, refuses; else the crew and its car move, the car
// loses up to 6 of its condition, and the days on the road pass before the arrival is logged.
GObjectInfoOutcome Drive(GGroup* crew, GCar* car, int32_t to);
