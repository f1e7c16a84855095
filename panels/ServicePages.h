// The tuning, car-disguise and person-disguise pages of the contacts book: which slots each page lists and
// how, their pictures and the purchase dialog's caption. What a click on a slot checks, offers and buys are
// the world's services (world/Services.h).
#pragma once

#include <cstdint>

#include "panels/ContactsPages.h"
#include "world/Services.h"

class GGameObject;

// The rows, intro, headers and footer of a service page (tuning, car or person disguise) for the object.
void BuildServiceRows(TContactsPage& page, uint8_t pageKind, const GGameObject* object);

// The picture strip of the page's slot pictures (slot k is picture k + 1).
AnsiString ServiceStrip(uint8_t pageKind);
// The caption of the purchase dialog.
AnsiString ServiceDialogCaption(uint8_t pageKind);
