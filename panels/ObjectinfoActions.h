// What the object information frame's buttons do, as plain functions on the world: start actions, travel
// and retire (as requests to the host), borrow and pay, buy slots, items and sell items and cars, talk to
// quest givers and hand things over, throw away and fire. Questions and refusals go through the world host's
// message box; each function gives back what happened so the frame can play it and tests can read it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "panels/ObjectinfoView.h"
#include "platform/core/System.h"

class TBitmap;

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

// What the purchase asks of the pick dialog: where the bought item goes.
struct TPickItemRequest {
    AnsiString Caption;
    AnsiString Prompt;
    AnsiString ItemName;
    const TBitmap* Picture = nullptr; // 100 x 100, filled in by the frame
    GGameObject* Giver = nullptr;     // the store
    GBagItem* Item = nullptr;
    GGroup* Receivers = nullptr; // the crew group
};

// Takes an item out of its owner's bag (owner, item, index or -1); true when it left.
using TRemoveItem = std::function<bool(GGameObject* owner, GBagItem* item, int32_t index)>;
// The object chosen to receive a bought item; null when none was chosen.
using TPickReceiver = std::function<GGameObject*(const TPickItemRequest& request)>;

// What a button did.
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

// A typed amount: white space, an optional sign, then digits up to the first other character; no digits
// read as 0. Kept within +-10^12 so no amount wraps.
int64_t ReadAmount(const AnsiString& text);

// The crew group of the current city; null when there is none.
GGroup* CurrentCrewGroup();
// The service place of the type in the map's selected group, else a visible one of the current city.
GServPlace* FindServPlaceAtSelection(uint8_t placeType);

// The main buttons by their Tag.
GObjectInfoOutcome ClickMainButton1(TObjectInfoState& state, int32_t tag, const AnsiString& borrowText);
GObjectInfoOutcome ClickMainButton2(TObjectInfoState& state, int32_t tag, const AnsiString& payText);
GObjectInfoOutcome ClickMainButton3(TObjectInfoState& state, int32_t tag, const TRemoveItem& remove,
                                    const TPickReceiver& pick);

GObjectInfoOutcome BorrowFromLender(const TObjectInfoState& state, const AnsiString& amountText);
GObjectInfoOutcome PayPlace(TObjectInfoState& state, const AnsiString& amountText);
GObjectInfoOutcome BuySlot(const TObjectInfoState& state);
GObjectInfoOutcome BuyItemFromStore(GGameObject* store, GBagItem* item, const TPickReceiver& pick);
GObjectInfoOutcome SellItemToStore(GGameObject* owner, GBagItem* item, const TRemoveItem& remove);
GObjectInfoOutcome SellCarToDealer(GGameObject* object);

GObjectInfoOutcome TalkToQuestGiver(int32_t q, bool withText, const TRemoveItem& remove);
GObjectInfoOutcome HandOverForQuest(GGameObject* object, GBagItem* item, const TRemoveItem& remove);

// The delete button: throws away the item shown or abandons the gang car shown.
GObjectInfoOutcome DeleteShown(const TObjectInfoState& state, const TRemoveItem& remove);
GObjectInfoOutcome FireShownPerson(const TObjectInfoState& state);

// The sheet info button `row` (0 to 8) opens for what is shown; SheetNone when it has none.
TInfoSheet InfoSheetFor(const TObjectInfoState& state, int32_t row, int32_t& skill);
