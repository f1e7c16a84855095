/*
 * Turns a bare new object into a playable one. The caller sets its kind or place type and its ids
 * first; the setup functions then copy the matching row or texts into it and derive prices, flags
 * and random traits from them. The pickers supply those ids: they draw a 1-based row or picture
 * variant, and SetupPerson and SetupCar read the object id as such a row. Results also depend on
 * the shared world state (WorldLevel, Difficulty, AdvancedMode) and on the random sequence, so the
 * order of the draws matters.
 */
#include "world/Setup.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Charset.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

struct GroupKindRow {
    const char* Name;
    int32_t Level, PriceBase, GoodwillScale;
};

// Kind k in row k; row 0 is no kind.
const GroupKindRow GroupKinds[] = {
    {"", 0, 0, 0},
    {"行动目标", 0, 0, 0},        // 1
    {"作案团伙", 0, 0, 0},        // 2
    {"藏车点", 0, 0, 0},          // 3
    {"停车库", 0, 14, 175000},    // 4
    {"藏身处", 0, 29, 350000},    // 5
    {"停车场", 0, 0, 0},          // 6
    {"主干道", 0, 0, 0},          // 7
    {"飚车场所", 0, 0, 0},        // 8
    {"中心商业区", 0, 0, 0},      // 9
    {"居民住宅区", 0, 0, 0},      // 10
    {"银行", 0, 0, 0},            // 11
    {"超级市场", 0, 0, 0},        // 12
    {"当地黑帮", 0, 0, 0},        // 13
    {"黑手党头目", 0, 0, 0},      // 14
    {"医院", 6, 60, 3000},        // 15
    {"学校", 6, 120, 6000},       // 16
    {"黑店", 0, 0, 400000},       // 17
    {"车辆技师", 6, 240, 87000},  // 18
    {"涉黑警员", 0, 0, 100000},   // 19
    {"机场", 0, 0, 0},            // 20
    {"线人", 0, 0, 30000},        // 21
    {"高利贷商人", 0, 0, 200000}, // 22
};
// A new kind without its row, or a row without its kind, stops the build here instead of letting
// SetupGroupKind read past the table. Only the number of rows is checked, not their order.
static_assert(std::size(GroupKinds) == GroupKindCount + 1);

// Face, hair colour, hairstyle, eye colour, clothing.
const int32_t FeatureWeights[FeatureSlotCount] = {40, 15, 15, 10, 20};
// The points add up to 100, as do the feature weights above and the evidence weights below; each
// slot's price is derived from its share.
const int32_t TuningPoints[TuningSlotCount] = {10, 10, 5, 5, 5, 5, 10, 10, 10, 25, 5};
const int32_t EvidenceWeights[EvidenceSlotCount] = {10, 10, 5, 5, 5, 5, 5, 5, 20, 15, 5, 5, 5};
// Make and model, colour, plate, body number, engine number.
const int32_t FirstTrackableEvidence = EvidenceMakeAndModel;

// Below is an exclusive upper limit on the car's price; the two ratings are bases that
// SetupSecurity still scales and varies.
struct RatingBand {
    int32_t Below, Physical, Electronic;
};

// Must stay in ascending order of Below, because the first row above the price wins. A car worth
// exactly 1000 is not below the first limit and gets 40 and 26 from the second row.
const RatingBand RatingBands[] = {
    {1000, 35, 21},   {2000, 40, 26},   {3000, 50, 32},    {4000, 55, 38},    {5000, 62, 44},    {6000, 68, 50},
    {8000, 70, 56},   {11000, 72, 62},  {14000, 76, 68},   {17000, 80, 74},   {20000, 84, 80},   {80000, 87, 85},
    {200000, 90, 90}, {600000, 91, 95}, {700000, 92, 100}, {800000, 93, 105}, {900000, 94, 110}, {1100000, 95, 115},
};
const int32_t TopPhysical = 100, TopElectronic = 100; // 1100000 or more

const uint8_t TowTruckStyle = 12;

// Picture variants by place type; row 0 is no type.
const uint32_t MiscPlaceVariants[] = {0, 8, 10, 20, 10, 8, 14};
const uint32_t ServPlaceVariants[] = {0, 7, 10, 10, 9, 6, 7, 10, 9, 7, 9, 8, 10};
// House ids up to this one are ordinary homes; SetupMiscPlace makes a higher id a luxury one with
// its own texts and ranges.
const uint32_t LastOrdinaryHouse = 10;

// Record fields have a fixed size and may be filled to the last byte with no terminator, so the
// length is bounded by the field itself.
AnsiString FieldText(const char* field, size_t size) { return AnsiString(field, strnlen(field, size)); }

// ASCII capitals only; a GBK trail byte can look like one and is left alone.
AnsiString LowerAscii(const AnsiString& text) {
    AnsiString out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (IsGbkLeadByte(c)) {
            // Together with the loop's own step this jumps over both bytes of the character. A
            // lead byte at the very end just ends the loop.
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Integer division drops the last digit: 1239 becomes 1230. It cuts towards zero, so -15 would
// become -10.
int32_t RoundDownToTens(int32_t value) { return value / 10 * 10; }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Leaves weight, trackability and price alone; those belong to the slot setup functions, so a slot
// can be repriced without losing its record.
void ClearRecord(GTraceSlot& slot) {
    slot.Changed = 1;
    slot.OnRecord = 0;
    slot.RecordIsOfChange = 0;
    slot.DayRecorded = 0;
    slot.Witnessed = 0;
}

// Never draws among no candidates.
bool PickRow(const std::vector<uint32_t>& rows, uint32_t& row) {
    // On false the caller's row keeps its old value, so the result must be checked before the row
    // is used.
    if (rows.empty()) return false;
    row = rows[Random(static_cast<int32_t>(rows.size()))];
    return true;
}

// Rates the car's two defences from its price and the world level, then rolls each fitting with a
// chance that follows one of the ratings. Needs the model filled in. The rolls depend on earlier
// ones, so their order is part of the rules.
void SetupSecurity(GCar* car) {
    GCarSecurity& s = car->Security;
    // Several fields below are assigned only under a condition (the key, the alarm light, the
    // sticker), so a car set up again would otherwise keep old values.
    s = GCarSecurity{};
    const int32_t value = car->GetPrice(100.0);
    // These stand when the price is below no band's limit.
    int32_t basePhysical = TopPhysical, baseElectronic = TopElectronic;
    for (const RatingBand& band : RatingBands) {
        if (value < band.Below) {
            basePhysical = band.Physical;
            baseElectronic = band.Electronic;
            break;
        }
    }
    // The factor is 0.5 at world level 0 and 1.0 at 600, and goes on growing above that. At level
    // 300 it is 0.75, so a car worth 2500 with bases 50 and 32 comes to 37 and 24 after
    // truncation.
    const double f = 0.5 * WorldLevel / 600 + 0.5;
    // Adds a spread of -10 to 10, so the 37 above ends between 27 and 47. The sum is made in 64
    // bits and saturated before the clamp, so an extreme world level cannot wrap round to a low
    // rating.
    int64_t physical = int64_t(TruncatedInt32(f * basePhysical)) + Random(21) - 10;
    int64_t electronic = int64_t(TruncatedInt32(f * baseElectronic)) + Random(21) - 10;
    s.PhysicalDefence = Clamp(SaturatedInt32(physical), 1, 100);
    s.ElectronicDefence = Clamp(SaturatedInt32(electronic), 1, 100);

    const double P = s.PhysicalDefence, E = s.ElectronicDefence;
    const bool twoWheeler = IsMotorbikeModel(car->Model);
    // Better defended cars are left open less often: at a physical defence of 40 the door has a
    // chance of 60/600, or 0.1, and the window half of that.
    s.DoorOpen = Chance((100 - P) / 600);
    s.WindowOpen = Chance((100 - P) / 1200);
    // A key is left behind only in a car with an open door or window. An open window alone does
    // not count as open in the next line, but a key left behind it does.
    if (s.DoorOpen || s.WindowOpen) s.KeyInIgnition = Chance(0.5);
    const bool open = s.DoorOpen || s.KeyInIgnition; // nobody locks up a car he has left open
    // Here and below the chance stands before the condition, so it is rolled even when the
    // condition then rules the fitting out. Swapping the two would change how many random numbers
    // are used and so every later roll.
    s.ToughGlass = Chance(P / 300) && !twoWheeler;
    s.PedalLock = Chance(P * 0.0025) && !open;
    s.SteeringLock = Chance(P * 0.005) && !open;
    s.BikeLock = Chance(P * 0.01) && twoWheeler;
    s.CarAlarm = Chance(E * 0.01) && !open;
    // Depends on the alarm rolled just above; without an alarm there is no light and no roll.
    if (!twoWheeler && s.CarAlarm) s.AlarmLight = Chance(0.2);
    s.ImmobiliserA = Chance(E * 0.005) && !open;
    // A car has at most one of the two immobilisers. At an electronic defence of 100 the first has
    // a chance of 0.5 and the second 0.25 overall, for a car that is not open.
    s.ImmobiliserB = Chance(E * 0.005) && !open && !s.ImmobiliserA;
    s.WiresSleeved = Chance(E * 0.01);
    s.IgnitionGuardHard = Chance(P * 0.01);
    s.WiringHard = Chance(P * 0.01);
    s.DashboardHard = Chance(P * 0.01);
    s.GpsTracker = Chance(E * 0.005);
    // The chance already reaches 1.0 at an electronic defence of 50. The rolling code below is
    // rolled on its own, whether or not there is a remote key.
    s.RemoteKey = Chance(E * 0.02);
    s.RollingCode = Chance(E * 0.01);
    s.CodeGrabbed = 0;

    // The sticker's text is chosen by whether the car has an alarm, so this must come after the
    // alarm's roll. The copy is bounded by the size of the field.
    if (!twoWheeler && Chance(0.25)) StrCopyN(s.StickerText, GetBumperStickerText(s.CarAlarm), sizeof(s.StickerText));
}

} // namespace

void SetupGroupKind(GGroup* group) {
    if (group == nullptr) return;
    group->Level = 0;
    group->PriceBase = 0;
    group->GoodwillScale = 0;
    // Guards the table index: a kind outside 1 to GroupKindCount takes row 0, which gives an empty
    // name and zeros.
    const bool known = group->Kind >= 1 && group->Kind <= GroupKindCount;
    const GroupKindRow& row = GroupKinds[known ? group->Kind : 0];
    group->Name = row.Name;
    group->Level = row.Level;
    group->PriceBase = row.PriceBase;
    group->GoodwillScale = row.GoodwillScale;
}

void SetupPersonFeatureSlot(int32_t slot, GPerson* person) {
    if (person == nullptr || slot < 0 || slot >= FeatureSlotCount) return;
    GTraceSlot& s = person->FeatureSlots[slot];
    s.Weight = FeatureWeights[slot];
    // In advanced mode every feature can be tracked, unlike a car's evidence, where only the later
    // slots can.
    s.Trackable = AdvancedMode ? 1 : 0;
    // A new face is the one change no stylist charges for.
    s.Price = slot == 0 ? 0 : 20 * s.Weight;
}

void SetupPerson(GPerson* person, const GPersonTemplate* table, int32_t count) {
    if (person == nullptr) return;
    // The count is tested for at least 1 before the cast, because a negative count would turn into
    // a huge unsigned number and let any id through.
    const bool known = table != nullptr && person->ObjectId >= 1 && count >= 1 && person->ObjectId <= uint32_t(count);
    person->Template = known ? table[person->ObjectId - 1] : GPersonTemplate{};
    RepairRecord(person->Template); // a missing row or one out of range still makes a valid person
    person->SetupItemSections();
    // The hero keeps the name he already has.
    if (!person->Hero) person->Name = FieldText(person->Template.Name, sizeof(person->Template.Name));
    person->PictureStrip = "persons";
    for (int32_t slot = 0; slot < FeatureSlotCount; ++slot) {
        SetupPersonFeatureSlot(slot, person);
        ClearRecord(person->FeatureSlots[slot]);
    }
    const uint8_t type = person->Template.PersonType;
    int32_t budget;
    // The hero's skill budget comes from the difficulty alone, with no draw; difficulty 2 and any
    // unlisted value give 100.
    if (type == PersonCrew && person->Hero) {
        switch (Difficulty) {
        case 1: budget = 200; break;
        case 3: budget = 75; break;
        case 4: budget = 50; break;
        default: budget = 100; break;
        }
    } else {
        // At world level 300 the draw gives 300 to 400, types up to PersonGuard get 200 to 300,
        // and senior police and gang bosses 400 to 500. The first test relies on the numeric order
        // of the person types.
        int64_t drawn = Random(101) + int64_t(TruncatedInt32(WorldLevel));
        if (type <= PersonGuard) drawn -= 100;
        if (type == PersonSeniorPolice || type == PersonGangBoss) drawn += 100;
        // The floor keeps early worlds playable: at level 0 a guard draws -100 to 0 and still gets
        // 50.
        budget = drawn < 50 ? 50 : SaturatedInt32(drawn);
    }
    person->RollSkills(budget);
}

void SetupCarTuningSlot(int32_t slot, GCar* car) {
    if (car == nullptr || slot < 0 || slot >= TuningSlotCount) return;
    GTuningSlot& s = car->TuningSlots[slot];
    s.Points = TuningPoints[slot];
    // A fifth of the prime cost, shared out by points, plus 200 a point. With a prime cost of
    // 12345 and 25 points: 617 + 5000 = 5617, rounded down to 5610. The model must be filled in
    // first; Installed is not touched.
    s.Price = RoundDownToTens(static_cast<int32_t>(std::trunc(car->Model.PrimeCost * 0.2 * s.Points * 0.01)) +
                              200 * s.Points);
}

void SetupCarEvidenceSlot(int32_t slot, GCar* car) {
    if (car == nullptr || slot < 0 || slot >= EvidenceSlotCount) return;
    GTraceSlot& s = car->EvidenceSlots[slot];
    s.Weight = EvidenceWeights[slot];
    // The comparison relies on the trackable slots being the last ones, from make and model
    // onwards; outside advanced mode no slot is trackable.
    s.Trackable = AdvancedMode && slot >= FirstTrackableEvidence ? 1 : 0;
    // Make and model has price 0, which the services treat as not for sale. Any other slot costs
    // its share of a fifth of the prime cost plus 40 per unit of weight: for 12345 and weight 10,
    // 246 + 400 = 646, rounded down to 640.
    s.Price = slot == EvidenceMakeAndModel
                  ? 0
                  : RoundDownToTens(static_cast<int32_t>(std::trunc(car->Model.PrimeCost * 0.2 * s.Weight * 0.01)) +
                                    40 * s.Weight);
}

void SetupCar(GCar* car, const GCarModel* table, int32_t count) {
    if (car == nullptr) return;
    const bool known = table != nullptr && car->ObjectId >= 1 && count >= 1 && car->ObjectId <= uint32_t(count);
    car->Model = known ? table[car->ObjectId - 1] : GCarModel{};
    RepairRecord(car->Model); // a missing row gets one seat, never none
    car->SetupItemSections();

    const GCarModel& m = car->Model;
    car->Name = FieldText(m.Name, sizeof(m.Name));
    // Builds the name on its own line, then body style, seats and, if the model names one, the
    // engine. Only the body style is lowered, so the name and the engine keep their capitals.
    AnsiString description = car->Name + ",\n" + LowerAscii(GetBodyStyleName(m.BodyStyle)) + ", ";
    description += m.Seats == 1 ? AnsiString("单人座") : IntToStr(m.Seats) + "人座";
    AnsiString engine = FieldText(m.Engine, sizeof(m.Engine));
    if (!engine.empty()) description += ", " + engine;
    description += ".";
    if (m.BodyStyle == TowTruckStyle) description += " 可牵引停泊于中心商业区的轿车。";
    car->Description = description;
    car->PictureStrip = "cars";

    const bool racing = m.SetType == SetRacing;
    for (int32_t slot = 0; slot < TuningSlotCount; ++slot) {
        SetupCarTuningSlot(slot, car);
        car->TuningSlots[slot].Installed = 0;
        // Only racing cars can start with tuning, each slot on its own even chance; for other cars
        // nothing is rolled.
        if (racing) car->TuningSlots[slot].Installed = Chance(0.5);
    }
    for (int32_t slot = 0; slot < EvidenceSlotCount; ++slot) {
        SetupCarEvidenceSlot(slot, car);
        ClearRecord(car->EvidenceSlots[slot]);
    }
    // The capacity is checked last, so the chance is rolled for every racing car, even one with no
    // room for the item.
    if (racing && Chance(0.75) && car->ItemSections[SectionNitrous].Capacity >= 1)
        car->AddItem(RandomIntOf2(ItemNewNitrous, ItemNitrous), 1);
    if (m.PrimeCost > 8000 && Chance(0.75) && car->ItemSections[SectionNavigator].Capacity >= 1)
        car->AddItem(RandomIntOf2(ItemNavigatorC330, ItemNavigatorGo910), 1);
    SetupSecurity(car);
}

void SetupMiscPlace(GMiscPlace* place) {
    if (place == nullptr) return;
    place->SetupItemSections();
    switch (place->PlaceType) {
    case MiscAtm:
        place->Name = "ATM";
        place->Description = RandomOf3("位于商业路段的ATM取款机。一个理想的扒窃场所。",
                                       "位于商业路段的ATM取款机。这路上到处是人，充满了机会。",
                                       "位于商业路段的ATM取款机。地方很隐蔽，适合快速下手。");
        place->PictureStrip = "crowds";
        break;
    case MiscRaceArea:
        place->Name = "飚车场所";
        place->Description = RandomOf4("地下飚车的场所。在这条被公众遗忘的废弃公路上，展现你的炫车，与同好一较高下吧。",
                                       "地下飚车的场所。多年来一直是非法飚车的天堂。",
                                       "地下飚车的场所。虽然地下飚车被视作违法行为，又有谁会在乎呢？",
                                       "地下飚车的场所。每到晚上这里就聚集了各色飚车爱好者。");
        place->PictureStrip = "raceareas";
        break;
    case MiscHouse: {
        // The object id doubles as the picture variant, so the picture and the kind of house
        // agree.
        const bool luxury = place->ObjectId > LastOrdinaryHouse;
        if (luxury) {
            place->Name = "奢豪宅邸";
            place->Description =
                RandomOf3("奢豪名流的宅邸。与其在外面看着流口水，不如……", "奢豪名流的宅邸。进去大抢一笔，发笔横财吧。",
                          "奢豪名流的宅邸。里面一定有不少值钱的东西。");
        } else {
            place->Name = "寻常住所";
            place->Description =
                RandomOf3("寻常人家的住所。就进去看看，也许能走运。", "寻常人家的住所。进去翻翻有啥好货色。",
                          "寻常人家的住所。里面应该有些值钱的东西。");
        }
        place->PictureStrip = "houses";
        // Luxury homes get 50 to 100 and ordinary ones 0 to 49, for wealth and security alike, so
        // the two ranges never overlap.
        place->Wealth = luxury ? Random(51) + 50 : Random(50);
        place->Security = luxury ? Random(51) + 50 : Random(50);
        // The richer the house, the rarer an open door: one in three at wealth 0, 0.2 at 40 and
        // none at 100.
        place->DoorOpen = Chance((100 - place->Wealth) / 300.0);
        place->Alarm = Chance(place->Security * 0.01);
        break;
    }
    case MiscBank:
        place->Name = "银行";
        place->Description = RandomOf4("一家银行。套个头套举把枪，想进去不难，要想活着离开好比登天。",
                                       "一家银行。防范很森严，不知扼杀了多少强盗的发财梦……",
                                       "一家银行。你可曾想过挑战如此严密的安防系统呢？",
                                       "一家银行。想想吧，数百上千万的现金就藏在里面！");
        place->PictureStrip = "banks";
        break;
    case MiscShop:
        place->Name = "购物中心";
        place->Description = RandomOf4(
            "一间购物中心。放心抢吧，记得赶在警察上门前离开。", "一间购物中心。打开收银机，掏出钱，然后逃!",
            "一间购物中心。大量现金都放在靠近门口的收银机中。", "一间购物中心。这个时候的收银机里估计装满了钞票……");
        place->PictureStrip = "shops";
        break;
    case MiscGang:
        place->Name = GetRandomMoniker();
        place->Description = place->GetTitle() + "。势力遍及数个街区。如果你不幸成了他的眼中钉，就等着被人收拾吧。"
                                                 "若觉得自己够强，不妨将其火并。";
        place->PictureStrip = "gangs";
        break;
    // An unknown type gets its item sections but keeps whatever name, description and picture it
    // had.
    default: break;
    }
}

// Trainers, dealers, bosses and informers are named by their object id, while officials and
// airports are described by the city of their group. Both ids must therefore be set before the
// call.
void SetupServPlace(GServPlace* place) {
    if (place == nullptr) return;
    place->SetupItemSections();
    switch (place->PlaceType) {
    case ServDoctor:
        place->Name = "医师";
        place->Description = "外科医师。";
        place->PictureStrip = "doctors";
        break;
    case ServStylist:
        place->Name = "造型师";
        place->Description = "个人造型师。";
        place->PictureStrip = "stylists";
        break;
    case ServRepairShop:
        place->Name = "车辆技师";
        place->Description = "汽车修理工。";
        place->PictureStrip = "repairs";
        break;
    case ServForger:
        place->Name = "改装匠";
        place->Description = "车辆改装。";
        place->PictureStrip = "forgers";
        break;
    // The braces are needed: without them the later case labels would jump past the initialisation
    // of the local string, which does not compile.
    case ServTrainer: {
        const AnsiString training = GetTrainingName(static_cast<int32_t>(place->ObjectId));
        place->Name = "教员 - 教授" + training;
        place->Description = "那个" + training + ".";
        place->PictureStrip = "trainings";
        break;
    }
    case ServStore:
        place->Name = "地下黑店";
        place->Description = "贩卖武器及作案工具.";
        place->PictureStrip = "stores";
        break;
    case ServDealer:
        place->Name = GetDealerName(static_cast<int32_t>(place->ObjectId));
        place->Description = place->GetTitle() + ".";
        place->PictureStrip = "dealers";
        break;
    case ServBoss:
        place->Name = GetBossName(static_cast<int32_t>(place->ObjectId));
        place->Description = place->GetTitle() + ".";
        place->PictureStrip = "bosses";
        break;
    case ServOfficial:
        place->Name = "涉黑警员";
        place->Description = "所属辖区： " + GetCityName(static_cast<int32_t>(GetGroupCity(place->GroupId))) + ".";
        place->PictureStrip = "officials";
        break;
    case ServAirport:
        place->Name = "城市机场";
        place->Description = GetCityAirportName(static_cast<int32_t>(GetGroupCity(place->GroupId)));
        place->PictureStrip = "airports";
        break;
    case ServLender:
        // Drawn at random, as for a gang, and not looked up by object id like the dealers and
        // bosses.
        place->Name = GetRandomMoniker();
        place->Description = place->GetTitle() + ".";
        place->PictureStrip = "lenders";
        break;
    case ServInformer:
        place->Name = GetInformerName(static_cast<int32_t>(place->ObjectId));
        place->Description = place->GetTitle() + ".";
        place->PictureStrip = "informers";
        break;
    default: break;
    }
}

bool PickMiscPlaceVariant(uint8_t placeType, uint32_t& variant) {
    // Also keeps the table index in range; on a false result the variant is left as it was.
    if (placeType < 1 || placeType > MiscGang) return false;
    const uint32_t n = MiscPlaceVariants[placeType];
    if (placeType != MiscGang) {
        // Streets may repeat a picture; only each gang has its own.
        variant = static_cast<uint32_t>(Random(static_cast<int32_t>(n))) + 1;
        return true;
    }
    // Collects the variants no existing gang uses and draws among those, so the pick fails once
    // all are taken.
    std::vector<uint32_t> free;
    for (uint32_t v = 1; v <= n; ++v)
        if (FindMiscPlace(MiscGang, v) == nullptr) free.push_back(v);
    return PickRow(free, variant);
}

// Every service type follows the rule for gangs: a variant already in use by a place of that type
// is not offered again, and false means none is left.
bool PickServPlaceVariant(uint8_t placeType, uint32_t& variant) {
    if (placeType < 1 || placeType > ServInformer) return false;
    std::vector<uint32_t> free;
    for (uint32_t v = 1; v <= ServPlaceVariants[placeType]; ++v)
        if (FindServPlace(placeType, v) == nullptr) free.push_back(v);
    return PickRow(free, variant);
}

bool PickPersonTemplate(uint8_t personType, uint32_t& row) {
    std::vector<uint32_t> rows;
    // The scan stops at the smaller of the loaded count and the table's limit; a count of zero or
    // less leaves no candidates and gives false.
    const int32_t count = PersonTemplateCount < MaxPersonTemplates ? PersonTemplateCount : MaxPersonTemplates;
    for (int32_t r = 1; r <= count; ++r)
        if (PersonTemplates[r - 1].PersonType == personType) rows.push_back(static_cast<uint32_t>(r));
    return PickRow(rows, row);
}

bool PickCarModel(uint8_t setType, bool skipTwoWheelers, uint32_t& row) {
    std::vector<uint32_t> rows;
    const int32_t count = CarModelCount < MaxCarModels ? CarModelCount : MaxCarModels;
    for (int32_t r = 1; r <= count; ++r) {
        const GCarModel& m = CarModels[r - 1];
        // Two-wheelers are dropped before the draw, so the remaining models of the set stay
        // equally likely and no redraw is needed.
        if (m.SetType == setType && !(skipTwoWheelers && IsMotorbikeModel(m))) rows.push_back(static_cast<uint32_t>(r));
    }
    return PickRow(rows, row);
}
