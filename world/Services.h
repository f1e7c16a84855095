// The services a contact sells for one car or one person: tuning, car disguise and person disguise. What each
// slot is called, the checks a purchase passes in order, the offer put to the player and what a purchase
// changes (the cash, the slot, the contact's goodwill, the day's flag and the log line).
#pragma once

#include <cstdint>

#include "platform/core/System.h"

class GGameObject;

// The services, numbered as the contacts book's pages that sell them.
const uint8_t ServiceTuning = 4;
const uint8_t ServiceCarDisguise = 5;
const uint8_t ServicePersonDisguise = 6;

// How many slots the service has: the car's tuning slots, its evidence slots or the person's features.
int32_t ServiceSlotCount(uint8_t service);
// The object is of the service's kind.
bool ServiceFits(uint8_t service, const GGameObject* object);
// The object had this service today already.
bool ServiceDoneToday(uint8_t service, const GGameObject* object);
// The slot's price; 0 for a slot that cannot be bought, a wrong object or a slot out of range.
int32_t ServiceSlotPrice(uint8_t service, const GGameObject* object, int32_t slot);

// What a slot is called: the tuning part's description (null for a disguise, whose slots are named by the
// evidence and feature texts), the verb of its link and the purchase.
struct GServiceSlotNames {
    const char* Text;
    const char* Action;
    const char* Purchase;
};
// Null for a slot out of range.
const GServiceSlotNames* ServiceSlotNames(uint8_t service, int32_t slot);

// What a click on slot `slot` runs into, in this order: no service place, an overdue loan in the current
// city, an object of the wrong kind (silent), the day's work done, a price above the cash. Passed: the
// offer may be put to the player.
struct TServiceCheck {
    bool Passed = false;
    AnsiString Text; // the refusal; "" ends the click without a word
    int32_t Flags = 0;
    int32_t Price = 0;
};
TServiceCheck CheckServiceClick(uint8_t service, const GGameObject* object, const GGameObject* place, int32_t slot);

// The text of the purchase dialog; a slot with no price says why it cannot be bought.
AnsiString ServiceOfferText(uint8_t service, const GGameObject* object, int32_t slot);
// What a click on the slot buys, as the dialog and the log name it.
AnsiString ServicePurchase(uint8_t service, int32_t slot);

// Pays for the slot and changes it: the cash, the slot, the place group's goodwill, the day's flag and the
// log line. False (and nothing changed) for a slot without a price or an object of the wrong kind.
bool ApplyService(uint8_t service, GGameObject* object, const GGameObject* place, int32_t slot);
