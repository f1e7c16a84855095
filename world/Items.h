// The item table: every weapon, tool, device, loot item and section placeholder of the game, filled into
// the item record by id, and the names an item is shown by.
#pragma once

#include <cstdint>

#include "platform/core/System.h"
#include "world/Records.h"

// Item categories the rules name.
const uint8_t CatFirearm = 1;
const uint8_t CatCloseCombat = 2; // knives, batons, stun weapons
const uint8_t CatBareHands = 3;   // the hands placeholder
const uint8_t CatArmour = 4;
const uint8_t CatGpsNavigator = 5;
const uint8_t CatPoliceScanner = 6; // only in the advanced mode
const uint8_t CatGpsTracker = 12;
const uint8_t CatSpyCamera = 13;
const uint8_t CatNitrous = 14;
const uint8_t CatGpsJammer = 15;
const uint8_t CatCash = 23;
const uint8_t CatWallet = 24; // wallets and bags: the count is the money inside
const uint8_t CatValuables = 25;
const uint8_t CatQuestLoot = 26;
const uint8_t CatBankCard = 27;
const uint8_t CatInstantCamera = 28;

// Item ids, by what the item is. Equipment, 1 to 62:
const uint32_t ItemPistolBeretta = 1; // firearms
const uint32_t ItemPistolWalther = 2;
const uint32_t ItemPistolMagnum = 3;
const uint32_t ItemShotgunRemington = 4;
const uint32_t ItemNavigatorC330 = 5; // GPS navigators
const uint32_t ItemNavigatorGo910 = 6;
const uint32_t ItemScannerBC60 = 7; // police radio scanners
const uint32_t ItemScannerICR3 = 8;
const uint32_t ItemElectronicLockOpener = 9;
const uint32_t ItemAdvancedCodeGrabber = 10; // the only grabber that beats a rolling code
const uint32_t ItemCarToolKit1 = 11;
const uint32_t ItemCombatDagger = 12; // close-combat and stun weapons
const uint32_t ItemShortKnife = 13;
const uint32_t ItemSteelBaton = 14;
const uint32_t ItemKnuckleDuster = 15;
const uint32_t ItemVest = 16; // bullet-proof vests
const uint32_t ItemHeavyVest = 17;
const uint32_t ItemSimpleCodeGrabber1 = 18;
const uint32_t ItemSimpleCodeGrabber2 = 19;
const uint32_t ItemPickGun = 20;
const uint32_t ItemLockPickSet = 21;
const uint32_t ItemFireAxe = 22;
const uint32_t ItemMasterKeys = 23;
const uint32_t ItemUltimatePickSet = 24;
const uint32_t ItemDoorWedge = 25;
const uint32_t ItemSlimJim = 26;
const uint32_t ItemMachinePistol = 27;
const uint32_t ItemPistolGlock = 28;
const uint32_t ItemStunGun = 29;
const uint32_t ItemStunBaton = 30;
const uint32_t ItemTaser = 31;
const uint32_t ItemWrench = 32;
const uint32_t ItemAdvancedNightVision = 33;
const uint32_t ItemWireCutter = 34;
const uint32_t ItemStrippingWireCutter = 35;
const uint32_t ItemNunchaku = 36;
const uint32_t ItemKeyholeLight = 37;
const uint32_t ItemDigitalMultimeter = 38;
const uint32_t ItemNightVision = 39;
const uint32_t ItemGpsJammer = 40;
const uint32_t ItemGpsGsmJammer = 41;
const uint32_t ItemCarbine = 42;
const uint32_t ItemShotgunMossberg = 43;
const uint32_t ItemPointedHammer = 44;
const uint32_t ItemSniperRifleAR50 = 45;
const uint32_t ItemSniperRiflePSG1 = 46;
const uint32_t ItemInstantCameraOneStep = 47;
const uint32_t ItemInstantCameraOneJob = 48;
const uint32_t ItemPocketTracker = 49; // GPS trackers
const uint32_t ItemSlimTracker = 50;
const uint32_t ItemNewNitrous = 51; // nitrous systems
const uint32_t ItemNitrous = 52;
const uint32_t ItemPocketMultimeter = 53;
const uint32_t ItemElectricianKitBasic = 54;
const uint32_t ItemElectricianKitDeluxe = 55;
const uint32_t ItemCarToolKit2 = 56;
const uint32_t ItemCuttingTorch = 57;
const uint32_t ItemKeyholeScope = 58;
const uint32_t ItemLiquidNitrogen = 59;
const uint32_t ItemHighFrequencySpyCamera = 60;
const uint32_t ItemMiniSpyCamera = 61;
const uint32_t ItemGlassCutter = 62;
// Loot and placeholders, 101 to 162:
const uint32_t ItemPileOfDollars = 101; // cash
const uint32_t ItemBundleOfDollars = 102;
const uint32_t ItemWadOfDollars = 103;
const uint32_t ItemPurse = 104; // wallets, purses and bags
const uint32_t ItemWallet = 105;
const uint32_t ItemLadiesBillfold1 = 106;
const uint32_t ItemLadiesBillfold2 = 107;
const uint32_t ItemMensBillfold1 = 108;
const uint32_t ItemMensBillfold2 = 109;
const uint32_t ItemLadiesBillfold3 = 110;
const uint32_t ItemLeatherBackpack = 111;
const uint32_t ItemBag = 112;
const uint32_t ItemMensBillfold3 = 113;
const uint32_t ItemMensBillfold4 = 114;
const uint32_t ItemJewels1 = 115; // valuables with a price
const uint32_t ItemJewels2 = 116;
const uint32_t ItemCarDvdPlayer = 117;
const uint32_t ItemCarRadio = 118;
const uint32_t ItemBarPhone = 119;
const uint32_t ItemFlipPhone = 120;
const uint32_t ItemCamcorder = 121;
const uint32_t ItemLaptop = 122;
const uint32_t ItemTelevision = 123;
const uint32_t ItemVideoRecorder = 124;
const uint32_t ItemBriefcase = 126; // what quests ask for: cases, art, discs and photos
const uint32_t ItemWoodenCase = 127;
const uint32_t ItemFolder = 128;
const uint32_t ItemMetalCase = 129;
const uint32_t ItemGoldBars = 132;
const uint32_t ItemLighter = 133;
const uint32_t ItemCushion = 134;
const uint32_t ItemDog = 135;
const uint32_t ItemShoppingBag = 136;
const uint32_t ItemSuitcase = 137;
const uint32_t ItemHands = 138; // placeholders of a person's sections
const uint32_t ItemNoArmour = 139;
const uint32_t ItemPocket = 140;
const uint32_t ItemCd = 141;
const uint32_t ItemSculpture = 142;
const uint32_t ItemFigurine = 143;
const uint32_t ItemClassicPainting = 144;
const uint32_t ItemOilPainting = 145;
const uint32_t ItemCopperJug = 146;
const uint32_t ItemPhotoOfBody = 147; // a killed gang boss
const uint32_t ItemMasterCard1 = 148; // credit cards, 148 to 155
const uint32_t ItemUnionPayCard = 149;
const uint32_t ItemVisaCard1 = 150;
const uint32_t ItemAmexCard = 151;
const uint32_t ItemVisaCard2 = 152;
const uint32_t ItemDinersCard = 153;
const uint32_t ItemJcbCard = 154;
const uint32_t ItemMasterCard2 = 155;
const uint32_t ItemNavigatorSlot = 156; // placeholders of a car's sections
const uint32_t ItemTrackerSlot = 157;
const uint32_t ItemJammerSlot = 158;
const uint32_t ItemNitrousSlot = 159;
const uint32_t ItemSpyCameraSlot = 160;
const uint32_t ItemPhotoOfCar = 161;
const uint32_t ItemPhotoOfBike = 162;
const int32_t EquipmentCount = 62; // ids 1 to 62
const uint32_t FirstCreditCard = ItemMasterCard1;
const int32_t CreditCardCount = 8;

// Ids 1 to 62 and 101 to 162 (not 125, 130, 131) have an entry; any other id gives empty texts, zero
// numbers and full effectiveness. Does nothing without a record.
void GetItemInfo(uint32_t itemId, GItemInfo* info);
// The same record, kept for the life of the program.
const GItemInfo& ItemInfo(uint32_t itemId);
AnsiString GetItemName(uint32_t itemId);
// The name a new item takes: some loot comes in random wordings, photos name what they show.
AnsiString GetItemDisplayName(uint32_t itemId, const AnsiString& name);
// The first equipment item of the category; "" for loot and placeholder categories.
AnsiString GetItemNameByCategory(int32_t category);
// 0 for the bag and for any number that is no section.
uint32_t GetSectionPlaceholderItem(int32_t section);
