// What the object information frame's buttons do: start actions, travel and retire (as requests to the
// host), or call the world's dealings (world/Trade.h) on what the frame shows; which information sheet or
// contacts book page a button opens. Each click gives back what happened so the frame can play it and tests
// can read it.
#pragma once

#include <cstdint>

#include "panels/ObjectinfoView.h"
#include "world/Trade.h"

// The information sheets the info buttons open; the sheets' window fills them in.
enum TInfoSheet {
    SheetNone,
    SheetGroupSafety,
    SheetMovementSpeed,
    SheetCarCondition,
    SheetPhysicalDefense,
    SheetElectronicDefense,
    SheetCarSpeed,
    SheetGangThreat,
    SheetSkill,
    SheetPerson,
    SheetLeadership,
    SheetRespect,
};

// The contacts book pages the service buttons open.
enum TServicePage { PageCarDisguise, PagePersonDisguise, PageCarTuning };

// The main buttons by their Tag. Btn1: an action on what is shown, the flight, or a loan of the typed amount.
GObjectInfoOutcome ClickActionOrBorrow(TObjectInfoState& state, int32_t tag, const AnsiString& borrowText);
// Btn2: an action on what is shown, the drive, retiring, a payment of the typed amount, or one more slot.
GObjectInfoOutcome ClickActionOrPay(TObjectInfoState& state, int32_t tag, const AnsiString& payText);
// Btn3: buying the item shown, or selling the item or the car shown.
GObjectInfoOutcome ClickBuyOrSell(TObjectInfoState& state, int32_t tag, const TRemover& remove,
                                  const TPickReceiver& pick);

// The delete button: throws away the item shown or abandons the gang car shown.
GObjectInfoOutcome DeleteShown(const TObjectInfoState& state, const TRemover& remove);
GObjectInfoOutcome FireShownPerson(const TObjectInfoState& state, const TRemover& remove);

// The sheet info button `row` (0 to 8) opens for what is shown; SheetNone when it has none.
TInfoSheet InfoSheetFor(const TObjectInfoState& state, int32_t row, int32_t& skill);
