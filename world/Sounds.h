// Names of the sound numbers that the world and the windows play; the sound table (foundation/SoundTable.h)
// maps each number to its file. Only numbers with a fixed meaning across the game are named here.
#pragma once

#include <cstdint>

const int32_t SndMusic = 1;     // every music file; only the action screen plays it
const int32_t SndSilence = 2;   // the silence loop that runs from start-up to the end
const int32_t SndTakeOff = 5;   // a plane leaves, for another city or a retirement abroad
const int32_t SndAirport = 6;   // the airport's hall while the flight dialog is open
const int32_t SndWin = 21;      // the game ends in retirement
const int32_t SndPrison = 22;   // the game ends in prison
const int32_t SndSelect = 23;   // a selection, the information icon
const int32_t SndConfirm = 24;  // confirm or close
const int32_t SndPhone = 25;    // a contact calls
const int32_t SndOpenPage = 26; // a page opens, the question icon
const int32_t SndWarning = 27;  // the warning icon
const int32_t SndDrop = 29;     // a drop accepted
const int32_t SndQuest = 32;    // a quest is offered
const int32_t SndNextTurn = 33; // the next turn, a day of rest
const int32_t SndHire = 33;     // a contact agrees to join the gang
const int32_t SndServiced = 3;  // a car or a person leaves a service place changed

// Vehicle sounds, by car model: driving off, starting the engine, parking.
const int32_t SndDriveCar = 15;
const int32_t SndDriveRacingCar = 16;
const int32_t SndDriveBike = 17;
const int32_t SndDriveRacingBike = 18;
const int32_t SndStartCar = 40;
const int32_t SndStartRacingCar = 41;
const int32_t SndStartBike = 42;
const int32_t SndStartRacingBike = 43;
const int32_t SndParkCar = 44;
