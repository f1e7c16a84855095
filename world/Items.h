// The item table: every weapon, tool, device, loot item and section placeholder of the game, filled into
// the item record by id, and the names an item is shown by.
#pragma once

#include <cstdint>

#include "platform/core/System.h"
#include "world/Records.h"

// Item categories the rules name.
const uint8_t CatPoliceScanner = 6; // only in the advanced mode
const uint8_t CatGpsTracker = 12;
const uint8_t CatSpyCamera = 13;
const uint8_t CatGpsJammer = 15;
const uint8_t CatCash = 23;
const uint8_t CatWallet = 24; // wallets and bags: the count is the money inside
const uint8_t CatQuestLoot = 26;
const uint8_t CatBankCard = 27;
const uint8_t CatInstantCamera = 28;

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
