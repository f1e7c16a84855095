// The tuning, car-disguise and person-disguise pages of the contacts book: which slots each page lists and
// how, the checks a click passes in order, the offer put to the player and what a purchase changes. Plain
// functions over one car or person and the service place, so the rules are read without a window.
#pragma once

#include <cstdint>

#include "panels/ContactsPages.h"

class GGameObject;

// The rows, intro, headers and footer of a service page (tuning, car or person disguise) for the object.
void BuildServiceRows(TContactsPage& page, uint8_t pageKind, const GGameObject* object);

// What a click on slot `slot` runs into, in this order: no service place, an overdue loan in the current
// city, an object of the wrong kind (silent), the day's work done, a price above the cash. Passed: the
// offer may be put to the player.
struct TServiceCheck {
    bool Passed = false;
    AnsiString Text; // the refusal; "" ends the click without a word
    int32_t Flags = 0;
    int32_t Price = 0;
};
TServiceCheck CheckServiceClick(uint8_t pageKind, const GGameObject* object, const GGameObject* place, int32_t slot);

// The text of the purchase dialog; a slot with no price says why it cannot be bought.
AnsiString ServiceOfferText(uint8_t pageKind, const GGameObject* object, int32_t slot);
// What a click on the slot buys, as the dialog and the log name it.
AnsiString ServicePurchase(uint8_t pageKind, int32_t slot);
// The picture strip of the page's slot pictures (slot k is picture k + 1).
AnsiString ServiceStrip(uint8_t pageKind);
// The caption of the purchase dialog.
AnsiString ServiceDialogCaption(uint8_t pageKind);

// Pays for the slot and changes it: the cash, the slot, the place group's goodwill, the day's flag and the
// log line. False (and nothing changed) for a slot without a price or an object of the wrong kind.
bool ApplyService(uint8_t pageKind, GGameObject* object, const GGameObject* place, int32_t slot);
