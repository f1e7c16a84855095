/*
 * Translates a click on the frame into a GObjectInfoOutcome. Criminal actions, the flight, the
 * drive and retirement are only recorded in Ask for the caller to carry out, whereas loans,
 * payments, slots, purchases, sales and disposals are delegated to dealing functions whose outcome
 * is handed back. The tags are the same Row values that the view builder stores in its buttons, so
 * a row added there needs a case here. InfoSheetFor likewise depends on the row layout the view
 * uses.
 */
#include "panels/ObjectinfoActions.h"

#include "world/Game.h"
#include "world/Objects.h"

// ---- Main buttons ----

GObjectInfoOutcome ClickActionOrBorrow(TObjectInfoState& state, int32_t tag, const AnsiString& borrowText) {
    GObjectInfoOutcome o;
    switch (tag) {
    // Both rows start ActStealParked. The actions in the next group pass the tag itself as the
    // action code, so those Row values must stay equal to the action numbers.
    case RowStealCar:
    case RowPoliceComputer:
        o.Ask = GObjectInfoOutcome::PerformAction;
        o.Action = ActStealParked;
        o.Target = state.Object;
        break;
    case RowPickpocket:
    case RowBurglary:
    case RowBankRobbery:
    case RowShopRobbery:
    case RowRace:
    case RowAttack:
        o.Ask = GObjectInfoOutcome::PerformAction;
        o.Action = tag;
        o.Target = state.Object;
        break;
    case RowBorrow: return BorrowFromLender(state.Object, borrowText);
    case RowFly: o.Ask = GObjectInfoOutcome::FlyToCity; break;
    default: break;
    }
    // Only a performed action needs a crew; a flight request leaves Crew at its default.
    if (o.Ask == GObjectInfoOutcome::PerformAction) o.Crew = CurrentCrewGroup();
    o.QuitCheck = true;
    return o;
}

GObjectInfoOutcome ClickActionOrPay(TObjectInfoState& state, int32_t tag, const AnsiString& payText) {
    GObjectInfoOutcome o;
    switch (tag) {
    case RowCarjack:
    case RowTowAway:
    case RowKeyCode:
    case RowRace:
        o.Ask = GObjectInfoOutcome::PerformAction;
        o.Action = tag;
        o.Target = state.Object;
        o.Crew = CurrentCrewGroup();
        break;
    case RowPay: return PayPlace(state.Object, state, payText);
    case RowDrive: o.Ask = GObjectInfoOutcome::DriveToCity; break;
    case RowRetire: o.Ask = GObjectInfoOutcome::Retire; break;
    case RowExpandGarage:
    case RowExpandHideout: return BuySlot(state.Group);
    default: break;
    }
    o.QuitCheck = true;
    return o;
}

GObjectInfoOutcome ClickBuyOrSell(TObjectInfoState& state, int32_t tag, const TRemover& remove,
                                  const TPickReceiver& pick) {
    GObjectInfoOutcome o;
    if (tag == RowBuy) {
        o = BuyItemFromStore(state.ItemOwner, state.Item, pick);
    } else if (tag == RowSell) {
        // An item takes precedence over the object. With neither an item nor a car, nothing is
        // sold and the outcome carries only QuitCheck.
        if (state.Item != nullptr)
            o = SellItemToStore(state.ItemOwner, state.Item, remove);
        else if (AsCar(state.Object) != nullptr)
            o = SellCarToDealer(state.Object, remove);
    }
    // Set last because the dealings above replace the whole of o, which would wipe a flag set
    // earlier.
    o.QuitCheck = true;
    return o;
}

// ---- Small buttons ----

GObjectInfoOutcome DeleteShown(const TObjectInfoState& state, const TRemover& remove) {
    if (state.Item != nullptr) return ThrowAwayItem(state.ItemOwner, state.Item, remove);
    return AbandonCar(state.Object, remove);
}

GObjectInfoOutcome FireShownPerson(const TObjectInfoState& state, const TRemover& remove) {
    // Nobody is fired during a call.
    if (state.ContactMode) return GObjectInfoOutcome{};
    return FireCrewMember(state.Object, remove);
}

TInfoSheet InfoSheetFor(const TObjectInfoState& state, int32_t row, int32_t& skill) {
    skill = 0;
    if (state.Group != nullptr) return row == 7 ? SheetGroupSafety : row == 8 ? SheetMovementSpeed : SheetNone;
    if (AsCar(state.Object) != nullptr) {
        switch (row) {
        case 3: return SheetCarCondition;
        case 4: return SheetPhysicalDefense;
        case 5: return SheetElectronicDefense;
        case 6: return SheetCarSpeed;
        default: return SheetNone;
        }
    }
    if (const GMiscPlace* place = AsMiscPlace(state.Object)) {
        if (place->PlaceType == MiscHouse)
            return row == 4 ? SheetPhysicalDefense : row == 5 ? SheetElectronicDefense : SheetNone;
        if (place->PlaceType == MiscGang) return row == 5 ? SheetGangThreat : SheetNone;
        return SheetNone;
    }
    if (AsPerson(state.Object) != nullptr && row >= 3 && row <= 8) {
        // The view puts skill n in row n + 2, so this undoes it: row 3 gives skill 1 and row 8
        // gives skill 6.
        skill = row - 2;
        return SheetSkill;
    }
    return SheetNone;
}
