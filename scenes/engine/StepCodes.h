// The codes of the crime scripts: every step a choice line can offer, and every outcome a step can reach.
// Outcome 2xyy belongs to step family 1xyy; the step families and their scripts are listed in
// StepFamilies.cpp, the transitions from an outcome to the next steps in Outcomes.cpp.
#pragma once

#include <cstdint>

// ---- Step codes ----
const uint32_t NoStep = 0;

// Stealing a parked car: the way in, the alarm, the steel locks (a bike's chain lock), the ignition and the
// engine. Every car theft goes through the ignition and engine steps.
const uint32_t StepApproachParkedCar = 1001;
const uint32_t StepSendGrabbedCode = 1002;
const uint32_t StepOpenWithSpecialTool = 1003;
const uint32_t StepOpenCarDoor = 1004; // opens an unlocked door, or picks its lock
const uint32_t StepBreakCarWindow = 1005;
const uint32_t StepCheckCarAlarm = 1010;
const uint32_t StepSilenceCarAlarm = 1011;
const uint32_t StepCheckSteelLocks = 1012;
const uint32_t StepBreakSteelLock = 1013;
const uint32_t StepPickSteelLock = 1014;
const uint32_t StepCheckBikeLock = 1020;
const uint32_t StepCutBikeLock = 1021;
const uint32_t StepPickBikeLock = 1022;
const uint32_t StepBreakIgnitionGuard = 1030;
const uint32_t StepRemoveDashboard = 1031; // carefully, to clear the wiring
const uint32_t StepSplitDashboard = 1032;
const uint32_t StepStartIgnition = 1033; // with the key, or hot-wired
const uint32_t StepStartEngine = 1034;
const uint32_t StepBypassImmobiliser = 1035;

// Pickpocketing at an ATM.
const uint32_t StepLookForVictim = 1101;
const uint32_t StepApproachVictim = 1102;
const uint32_t StepPickPocket = 1103;

// Grabbing a car's remote key code; the theft goes on as a parked-car theft.
const uint32_t StepApproachKeyCodeCar = 1201;
const uint32_t StepWaitForOwner = 1202;
const uint32_t StepReadyGrabber = 1203;
const uint32_t StepRecordCode = 1204;
const uint32_t StepWaitForCar = 1205;

// Burglary of a house.
const uint32_t StepWatchHouse = 1301;
const uint32_t StepApproachHouse = 1302;
const uint32_t StepOpenHouseDoor = 1303; // opens the open door, or picks its lock
const uint32_t StepCutGlass = 1304;
const uint32_t StepBreakGlass = 1305;
const uint32_t StepEnterHouse = 1306;
const uint32_t StepCheckHouseAlarm = 1307;

// The carjacking.
const uint32_t StepApproachOccupiedCar = 1401;
const uint32_t StepShowDriverGun = 1402;
const uint32_t StepOrderDriverOut = 1403;
const uint32_t StepPullDriverOut = 1404;
const uint32_t StepSilenceDriversAlarm = 1405;
const uint32_t StepDriveHijackedCar = 1406;

// The bank robbery (there are no steps 1603 and 1607).
const uint32_t StepEnterBank = 1601;
const uint32_t StepHandTellerNote = 1602;
const uint32_t StepShowBankGun = 1604;
const uint32_t StepSilenceBankAlarm = 1605;
const uint32_t StepEmptyCounter = 1606;
const uint32_t StepOpenVault = 1608; // offered by the loot turn action only
const uint32_t StepOpenDepositBox = 1609;

// The shop robbery.
const uint32_t StepEnterShop = 1701;
const uint32_t StepAnnounceRobbery = 1702;
const uint32_t StepShowShopGun = 1703;
const uint32_t StepSilenceShopAlarm = 1704;
const uint32_t StepOpenTill = 1705;

// Towing a car away; the tow ends with the drive-away steps.
const uint32_t StepApproachTowedCar = 1801;
const uint32_t StepTestTowedCarAlarm = 1802;
const uint32_t StepSilenceTowedCarAlarm = 1803;
const uint32_t StepHookCar = 1804;
const uint32_t StepLiftCar = 1805;

// The end of every car theft: the GPS check, switching a tracker off, driving away.
const uint32_t StepDriveAway = 1900;
const uint32_t StepCheckForTracker = 1901;
const uint32_t StepSwitchOffTracker = 1902;

// Never offered on a choice line: they only choose the crew member who loots or cashes out at an ATM.
const uint32_t StepLoot = 1950;
const uint32_t StepCashOut = 1951;

// ---- Outcome codes ----
const uint32_t NoOutcome = 0;

// Stealing a parked car.
const uint32_t OutcomeAtParkedCar = 2001; // the first look at the car
const uint32_t OutcomeCodeAccepted = 2002;
const uint32_t OutcomeDoorOpenedWithTool = 2003;
const uint32_t OutcomeDoorOpened = 2004;
const uint32_t OutcomeWindowBroken = 2005;
const uint32_t OutcomeGlassHeld = 2006;
const uint32_t OutcomeCarAlarmSounds = 2030;
const uint32_t OutcomeNoCarAlarm = 2031;
const uint32_t OutcomeCarAlarmSilenced = 2032;
const uint32_t OutcomeSteelLockFound = 2033;
const uint32_t OutcomeNoSteelLock = 2034;
const uint32_t OutcomeSteelLockBroken = 2035;
const uint32_t OutcomeSteelLockPicked = 2036;
const uint32_t OutcomeBikeLockFound = 2050;
const uint32_t OutcomeNoBikeLock = 2051;
const uint32_t OutcomeBikeLockPicked = 2052;
const uint32_t OutcomeBikeLockCut = 2053;
const uint32_t OutcomeIgnitionGuardBroken = 2060;
const uint32_t OutcomeIgnitionGuardHolds = 2061;
const uint32_t OutcomeWiringCleared = 2062;
const uint32_t OutcomeWiringTooHard = 2063;
const uint32_t OutcomeDashboardSplit = 2064;
const uint32_t OutcomeDashboardHolds = 2065;
const uint32_t OutcomeIgnitionOn = 2066;
const uint32_t OutcomeWiresSleeved = 2067;
const uint32_t OutcomeImmobiliserFound = 2068;
const uint32_t OutcomeEngineRunning = 2069;
const uint32_t OutcomeImmobiliserBypassed = 2070;

// Pickpocketing at an ATM.
const uint32_t OutcomeVictimFound = 2101;
const uint32_t OutcomeCloseToVictim = 2102;
const uint32_t OutcomePocketPicked = 2103;

// Grabbing a car's remote key code.
const uint32_t OutcomeWaitingAtCar = 2201;
const uint32_t OutcomeOwnerTurnsUp = 2202;
const uint32_t OutcomeOwnerStaysAway = 2203;
const uint32_t OutcomeOwnerReachesForRemote = 2204;
const uint32_t OutcomeNoRemoteKey = 2205;
const uint32_t OutcomeCodeRecorded = 2206;
const uint32_t OutcomeCarBack = 2208;
const uint32_t OutcomeCarGone = 2209;

// Burglary of a house.
const uint32_t OutcomeHouseSeemsEmpty = 2301;
const uint32_t OutcomeOccupantsStay = 2302;
const uint32_t OutcomeAtFrontDoor = 2303;
const uint32_t OutcomeHouseDoorOpened = 2304;
const uint32_t OutcomeGlassCut = 2305;
const uint32_t OutcomeGlassBroken = 2306;
const uint32_t OutcomeInsideHouse = 2307;
const uint32_t OutcomeHouseAlarmSounds = 2308;
const uint32_t OutcomeNoHouseAlarm = 2309;

// The carjacking.
const uint32_t OutcomeAtOccupiedCar = 2401; // the first look at the car
const uint32_t OutcomeDriverObeysGun = 2402;
const uint32_t OutcomeDriverAlarmAtGun = 2403;
const uint32_t OutcomeDriverObeysOrder = 2406;
const uint32_t OutcomeDriverAlarmOnOrder = 2407;
const uint32_t OutcomeDriverPulledOut = 2408;
const uint32_t OutcomeDriversAlarmSilenced = 2409;
const uint32_t OutcomeCarHijacked = 2410;

// The bank robbery.
const uint32_t OutcomeInsideBank = 2601;
const uint32_t OutcomeTellerObeysNote = 2602;
const uint32_t OutcomeBankAlarmOnNote = 2603;
const uint32_t OutcomeBankObeysGun = 2606;
const uint32_t OutcomeBankAlarmAtGun = 2607;
const uint32_t OutcomeBankAlarmSilenced = 2608;
const uint32_t OutcomeCounterOpen = 2609;
const uint32_t OutcomeInsideVault = 2611;
const uint32_t OutcomeDepositBoxOpen = 2612;

// The shop robbery.
const uint32_t OutcomeInsideShop = 2701;
const uint32_t OutcomeShopObeysThreat = 2702;
const uint32_t OutcomeShopAlarmOnThreat = 2703;
const uint32_t OutcomeShopObeysGun = 2704;
const uint32_t OutcomeShopAlarmAtGun = 2705;
const uint32_t OutcomeShopAlarmSilenced = 2706;
const uint32_t OutcomeTillOpen = 2707;

// Towing a car away.
const uint32_t OutcomeAtTowedCar = 2801; // the first look at the car
const uint32_t OutcomeNoTowedCarAlarm = 2802;
const uint32_t OutcomeTowedCarAlarmSounds = 2803;
const uint32_t OutcomeTowedCarAlarmSilenced = 2804;
const uint32_t OutcomeCarHooked = 2805;
const uint32_t OutcomeCarLifted = 2806;

// The end of every car theft.
const uint32_t OutcomeCarDrivenAway = 2900;
const uint32_t OutcomeTrackerFound = 2901;
const uint32_t OutcomeNoTracker = 2902;
const uint32_t OutcomeTrackerSwitchedOff = 2903;
