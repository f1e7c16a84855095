/*
 * Answers which skill and which tools a crime step calls for, by a linear search of one static
 * table. Steps share a row when both their skill and their tools agree; breaking the window and
 * splitting the dashboard list the same tools but stand apart because their skills differ. Slots a
 * row leaves out are zero-initialised, and that zero is what ends its lists. A row with an empty
 * tool list still names a skill, which is not the same as a step found in no row.
 */
#include "scenes/engine/StepTools.h"

#include "scenes/engine/StepCodes.h"
#include "world/Items.h"
#include "world/Objects.h"

// clang-format off
const GStepToolRow StepToolTable[] = {
    {{StepSendGrabbedCode},                            SkillElectronics,
     {ItemSimpleCodeGrabber2, ItemSimpleCodeGrabber1, ItemAdvancedCodeGrabber}},
    {{StepOpenWithSpecialTool},                        SkillLockPicking, {ItemDoorWedge, ItemSlimJim}},
    {{StepOpenCarDoor, StepPickSteelLock, StepPickBikeLock, StepBreakIgnitionGuard,
      StepOpenHouseDoor},                              SkillLockPicking,
     {ItemUltimatePickSet, ItemPickGun, ItemElectronicLockOpener, ItemLockPickSet, ItemMasterKeys}},
    {{StepBreakCarWindow},                             SkillStealth,     {ItemFireAxe, ItemPointedHammer}},
    {{StepSplitDashboard},                             SkillLockPicking, {ItemFireAxe, ItemPointedHammer}},
    {{StepSilenceCarAlarm, StepStartIgnition, StepBypassImmobiliser, StepSilenceTowedCarAlarm,
      StepSwitchOffTracker},                           SkillElectronics,
     {ItemWireCutter, ItemStrippingWireCutter, ItemElectricianKitBasic, ItemElectricianKitDeluxe}},
    {{StepBreakSteelLock},                             SkillLockPicking,
     {ItemWrench, ItemCuttingTorch, ItemLiquidNitrogen}},
    {{StepCutBikeLock},                                SkillLockPicking, {ItemCuttingTorch, ItemLiquidNitrogen}},
    {{StepRemoveDashboard},                            SkillLockPicking, {ItemCarToolKit1, ItemCarToolKit2}},
    {{StepRecordCode},                                 SkillElectronics,
     {ItemSimpleCodeGrabber2, ItemSimpleCodeGrabber1, ItemAdvancedCodeGrabber}},
    {{StepCutGlass},                                   SkillLockPicking, {ItemGlassCutter}},
    {{StepShowDriverGun, StepShowBankGun, StepShowShopGun}, SkillActing,
     {ItemPistolBeretta, ItemPistolWalther, ItemPistolMagnum, ItemPistolGlock, ItemShotgunRemington,
      ItemShotgunMossberg, ItemMachinePistol, ItemCarbine, ItemSniperRifleAR50, ItemSniperRiflePSG1}},
    {{StepPickPocket, StepWaitForOwner, StepWatchHouse, StepBreakGlass, StepEnterHouse, StepTestTowedCarAlarm,
      StepHookCar, StepLoot, StepCashOut},             SkillStealth,     {}},
    {{StepCheckForTracker},                            SkillElectronics, {}},
    {{StepOrderDriverOut, StepSilenceDriversAlarm, StepHandTellerNote, StepSilenceBankAlarm, StepEmptyCounter,
      StepOpenDepositBox, StepAnnounceRobbery, StepSilenceShopAlarm, StepOpenTill},
                                                       SkillActing,      {}},
};
// clang-format on
const int StepToolRowCount = sizeof(StepToolTable) / sizeof(StepToolTable[0]);

// The same item stands in the tool lists of the send-code and record-code steps; keep the three in
// agreement.
const uint32_t RollingCodeGrabber = ItemAdvancedCodeGrabber;

// The first row that lists the code wins, so a step entered twice would use the earlier row only.
// The pointer leads into the static table and stays valid for the whole run.
const GStepToolRow* FindStepTools(uint32_t stepCode) {
    for (const GStepToolRow& row : StepToolTable) {
        for (uint32_t step : row.Steps) {
            // Tested before the comparison, so that NoStep (0) cannot match an unused slot.
            if (step == 0) break;
            if (step == stepCode) return &row;
        }
    }
    // StepApproachParkedCar (1001), for one, ends here.
    return nullptr;
}
