// The step families the engine knows, one row each. A step code outside every row is passed over silently.
#include "scenes/engine/StepScripts.h"

// clang-format off
const GStepFamily StepFamilies[] = {
    {StepApproachParkedCar, StepBypassImmobiliser, ResolveParkedCarStep},
    {StepDriveAway, StepSwitchOffTracker, ResolveParkedCarStep},
    {StepLookForVictim, StepPickPocket, ResolvePickpocketStep},
    {StepApproachKeyCodeCar, StepWaitForCar, ResolveKeyCodeStep},
    {StepWatchHouse, StepCheckHouseAlarm, ResolveBurglaryStep},
    {StepApproachTowedCar, StepLiftCar, ResolveTowingStep},
    {StepApproachOccupiedCar, StepDriveHijackedCar, ResolveCarjackStep},
    {StepEnterBank, StepOpenDepositBox, ResolveBankStep},
    {StepEnterShop, StepOpenTill, ResolveShopStep},
    {0, 0, nullptr},
};
// clang-format on
