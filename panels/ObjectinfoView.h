// What the object information frame shows, worked out from the world without painting: the pictures, the
// texts, the gauges, and each button's glyph row, hint and visibility. The frame paints this description;
// the tests read it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/System.h"
#include "world/Trade.h"

class GGroup;
class GGameObject;
class GBagItem;
class GServPlace;

// Main-button rows: the glyph row of a main button is also the action its click starts.
const int32_t RowBuy = 1;
const int32_t RowSell = 2;
const int32_t RowInfo = 4; // the info glyph of the small buttons
const int32_t RowStealCar = 6;
const int32_t RowCarjack = 7;
const int32_t RowTowAway = 8;
const int32_t RowKeyCode = 9;
const int32_t RowPickpocket = 10;
const int32_t RowBurglary = 11;
const int32_t RowBankRobbery = 12;
const int32_t RowShopRobbery = 13;
const int32_t RowRace = 14;
const int32_t RowAttack = 15;
const int32_t RowBorrow = 16;
const int32_t RowPay = 17;
const int32_t RowFly = 18;
const int32_t RowDrive = 19;
const int32_t RowRetire = 22;
const int32_t RowExpandGarage = 30;
const int32_t RowExpandHideout = 31;
const int32_t RowPoliceComputer = 35;
// Rows of the person's small buttons.
const int32_t RowFire = 7;
const int32_t RowSetLeader = 8;
const int32_t RowSetDriver = 10;

extern const char InfoHint[]; // "点击后查看详细信息…"

// What the frame shows and the outcome of the last payment to it.
struct TObjectInfoState : GPaymentState {
    GGroup* Group = nullptr;
    GGameObject* Object = nullptr;
    GBagItem* Item = nullptr;
    GGameObject* ItemOwner = nullptr;
    bool ContactMode = false;
    bool operator==(const TObjectInfoState&) const = default;
};

// A button: glyph row 0 hides it.
struct TButtonView {
    int32_t Row = 0;
    AnsiString Hint;
    bool Enabled = true;
    bool Shown() const { return Row != 0; }
};

struct TGaugeView {
    int32_t X = 0, Y = 0;
    int32_t Second = 0; // the second value of the bar
    int32_t Value = 0;
    AnsiString Label;
    int32_t Style = 0;
};

// A picture to copy onto the canvas: cell f of the strip of the source is cut (CellWidth x CellHeight).
struct TPictureView {
    enum Source { GroupIcon, ObjectPicture, ItemPicture } From = ObjectPicture;
    const GGroup* Group = nullptr;
    const GGameObject* Object = nullptr;
    const GBagItem* Item = nullptr;
    int32_t X = 4, Y = 4;
    int32_t CellWidth = 100, CellHeight = 100;
    bool Framed = true;       // the rectangle framed in the border colour
    bool Transparent = false; // the bottom-left pixel's colour left out
};

struct TObjectInfoView {
    std::vector<TPictureView> Pictures;
    AnsiString Description;
    AnsiString Status; // top right, size 9
    AnsiString Price;  // at the payment box, size 10
    std::vector<TGaugeView> Gauges;

    TButtonView Btn1, Btn2, Btn3;
    TButtonView Info[9];
    TButtonView Moniker, Fire, LeaderInfo, RespectInfo, SetLeader, SetDriver;
    bool PersonDisguise = false;
    bool CarDisguise = false;
    bool CarTuning = false;
    bool Quest = false;
    bool Delete = false;
    AnsiString DeleteHint;

    // The giver of a quest about what is shown: its picture and hint go beside the quest button.
    const GServPlace* QuestGiver = nullptr;
    AnsiString QuestHint;

    // The amount boxes: shown with the borrow and pay buttons; a text to put in, when set.
    bool BorrowShown = false;
    bool PayShown = false;
    bool SetBorrowText = false;
    AnsiString BorrowText;
    bool SetPayText = false;
    AnsiString PayText;
};

TObjectInfoView BuildObjectInfoView(const TObjectInfoState& state);
