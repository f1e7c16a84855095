// The gang's dealings with the people of a city: borrowing from a lender and paying a creditor, an official or
// an informer, buying a slot of the garage or the hideout, buying from a store and selling to it or to a car
// dealer, talking to a quest giver and handing a car or an item over, throwing away, abandoning and firing.
// Plain functions on the world: questions and refusals go through the world host's message box, what a dealing
// gives up leaves through the remover its caller passes, and each one gives back what happened, so the window
// that called it can play it and tests can read it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/System.h"

class GBagItem;
class GGameObject;
class GGroup;
class GServPlace;

// What a purchase asks of the player: where the bought item goes. The window shows the item's picture beside it.
struct TPickItemRequest {
    AnsiString Caption;
    AnsiString Prompt;
    AnsiString ItemName;
    GGameObject* Giver = nullptr; // the store
    GBagItem* Item = nullptr;
    GGroup* Receivers = nullptr; // the crew group
};

// How a dealing takes what it gives up out of the world, as the window that called it would have it shown after.
// Item takes an item out of its owner's bag (owner, item, index or -1), Object an object out of the world; each
// is true when it left, and a missing one takes nothing.
struct TRemover {
    std::function<bool(GGameObject* owner, GBagItem* item, int32_t index)> Item;
    std::function<bool(GGameObject* object)> Object;
};
// The object chosen to receive a bought item; null when none was chosen.
using TPickReceiver = std::function<GGameObject*(const TPickItemRequest& request)>;

// What a dealing (or a button of the object frame) did.
struct GObjectInfoOutcome {
    enum Request { NoRequest, PerformAction, FlyToCity, DriveToCity, Retire };
    Request Ask = NoRequest;
    int32_t Action = 0; // for PerformAction: the action code, started with the crew group, ending the day
    GGameObject* Target = nullptr;
    GGroup* Crew = nullptr;

    bool Done = false;          // the sale, purchase, payment or hand-over took place
    int32_t CashMoved = 0;      // what Cash gained (negative: lost)
    int32_t ObjectsRemoved = 0; // objects that left the world and items that left a bag
    std::vector<AnsiString> Logged;
    std::vector<int32_t> Sounds;
    bool StatusUpdate = false;
    bool QuitCheck = false;
    bool ItemBought = false; // the items frame lets go of its selection

    bool SetBorrowText = false;
    AnsiString BorrowText;
    bool SetPayText = false;
    AnsiString PayText;
};

// How the last payment to a place went, which the place's description tells afterwards. A payment sets only
// what it learns: a refused amount leaves everything as it was.
struct GPaymentState {
    bool PaySucceeded = false;
    bool BribeFailed = false;
    bool InformerFailed = false;
    bool AllContactsKnown = false;
    bool operator==(const GPaymentState&) const = default;
};

// A typed amount: white space, an optional sign, then digits up to the first other character; no digits
// read as 0. Kept within +-10^12 so no amount wraps.
int64_t ReadAmount(const AnsiString& text);

// The crew group of the current city; null when there is none.
GGroup* CurrentCrewGroup();
// The service place of the type in the map's selected group, else a visible one of the current city.
GServPlace* FindServPlaceAtSelection(uint8_t placeType);

// The success chance of a bribe to an official and of a payment to an informer, clamped to 0..1.
float BribeChance(int32_t amount, int32_t readiness, double goodwill);
float InformerChance(int32_t amount, double goodwill);

// A loan of the typed amount from the lender, with one day's interest on the debt at once.
GObjectInfoOutcome BorrowFromLender(GGameObject* lender, const AnsiString& amountText);
// A payment of the typed amount to a creditor (the debt shrinks), an official (a bribe that may halve the
// police readiness) or an informer (who may reveal a hidden group of the city).
GObjectInfoOutcome PayPlace(GGameObject* place, GPaymentState& paid, const AnsiString& amountText);
// One more slot for the garage or the hideout group.
GObjectInfoOutcome BuySlot(GGroup* group);
GObjectInfoOutcome BuyItemFromStore(GGameObject* store, GBagItem* item, const TPickReceiver& pick);
GObjectInfoOutcome SellItemToStore(GGameObject* owner, GBagItem* item, const TRemover& remove);
GObjectInfoOutcome SellCarToDealer(GGameObject* object, const TRemover& remove);

// The talk with the giver of quest q (its offer text first when withText); a target the gang holds in the
// giver's city is handed over.
GObjectInfoOutcome TalkToQuestGiver(int32_t q, bool withText, const TRemover& remove);
GObjectInfoOutcome HandOverForQuest(GGameObject* object, GBagItem* item, const TRemover& remove);

// Throws away a gang item, abandons a gang car (not while the action screen is open), fires a crew member
// other than the hero (not while the action screen is open); each asks first.
GObjectInfoOutcome ThrowAwayItem(GGameObject* owner, GBagItem* item, const TRemover& remove);
GObjectInfoOutcome AbandonCar(GGameObject* object, const TRemover& remove);
GObjectInfoOutcome FireCrewMember(GGameObject* object, const TRemover& remove);
