// Street life: stores restock, and every city receives its daily arrivals, mostly parked cars with things
// left inside, sometimes an ATM, a house, a bank, a shop or a gang, each staying a limited number of days.
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Setup.h"
#include "world/State.h"

namespace {

// One kind of arrival: what comes, the kind of group it has to stand in, and the figure its stay
// is drawn around.
struct Arrival {
    uint8_t PlaceType; // 0 for a street car
    // The 0 in the ATM rows is filled in by ChooseArrival before the row is used.
    uint8_t GroupKind;
    // In days; SpawnStreetLife varies it by about half either way.
    int32_t BaseStay;
};

// By random(10).
const Arrival PlaceArrivals[] = {
    {MiscGang, GroupLocalGang, 72},
    {MiscAtm, 0, 24},
    {MiscAtm, 0, 24},
    {MiscAtm, 0, 24},
    {MiscHouse, GroupResidential, 24},
    {MiscHouse, GroupResidential, 24},
    {MiscHouse, GroupResidential, 24},
    {MiscBank, GroupBank, 64},
    {MiscShop, GroupSupermarket, 32},
    {MiscShop, GroupSupermarket, 32},
};

// Nine arrivals in ten are street cars. The rest draw a row of PlaceArrivals, so repeated rows act
// as weights: three ATM rows of ten make about 3% of all arrivals.
Arrival ChooseArrival() {
    if (Chance(0.9)) {
        const int32_t street =
            RandomIntOf5(GroupCarPark, GroupMainRoad, GroupRacePlace, GroupResidential, GroupDowntown);
        return {0, static_cast<uint8_t>(street), 8};
    }
    // The argument must equal the number of rows in PlaceArrivals; change both together. The row
    // is copied, so the ATM's group kind below is set without altering the table.
    Arrival arrival = PlaceArrivals[Random(10)];
    if (arrival.PlaceType == MiscAtm)
        arrival.GroupKind = static_cast<uint8_t>(RandomIntOf3(GroupDowntown, GroupResidential, GroupSupermarket));
    return arrival;
}

// Things left in a parked civilian car.
void LeaveThingsInside(GCar* car) {
    if (!IsMotorbikeModel(car->Model)) {
        if (Chance(0.1))
            car->AddItem(RandomIntOf7(ItemSteelBaton, ItemKnuckleDuster, ItemTaser, ItemPistolGlock, ItemPistolMagnum,
                                      ItemPistolWalther, ItemPistolBeretta),
                         1);
        if (Chance(0.5)) car->AddItem(RandomIntOf2(ItemCarDvdPlayer, ItemCarRadio), 1);
        if (Chance(0.2)) car->AddItem(RandomIntOf5(ItemBarPhone, ItemFlipPhone, ItemLighter, ItemDog, ItemCushion), 1);
        if (Chance(0.2)) car->AddItem(RandomIntOf2(ItemCamcorder, ItemLaptop), 1);
    }
    // Outside the motorbike check, so motorbikes can hold money too.
    if (Chance(0.2)) {
        uint32_t money =
            RandomIntOf6(ItemPurse, ItemWallet, ItemMensBillfold1, ItemBag, ItemLeatherBackpack, ItemMensBillfold2);
        // The integer division rounds down to whole hundreds, giving 200 to 2100: a draw of 1234
        // becomes 1434 and then 1400.
        car->AddItem(money, (Random(2000) + 200) / 100 * 100);
    }
}

// Picks the model first, since without a matching model or a free place for the car nothing is
// parked. Police cars and cars at race places are left empty.
void ParkCar(GGroup* group, int32_t stay) {
    bool racePlace = group->Kind == GroupRacePlace;
    bool police = AdvancedMode && Chance(0.02);
    uint32_t row = 0;
    bool found =
        police ? PickCarModel(SetPolice, true, row) : PickCarModel(racePlace ? SetRacing : SetCivilian, false, row);
    if (!found) return;
    GCar* car = AddCar(group, row);
    if (car == nullptr) return;
    car->StayDays = stay;
    // From 0 to 100, both included.
    car->Condition = static_cast<uint32_t>(Random(101));
    if (!police && !racePlace) LeaveThingsInside(car);
}

void OpenPlace(GGroup* group, uint8_t placeType, int32_t stay) {
    uint32_t variant = 0;
    if (!PickMiscPlaceVariant(placeType, variant)) return;
    GMiscPlace* place = AddMiscPlace(group, placeType, variant);
    if (place != nullptr) place->StayDays = stay;
}

} // namespace

// Runs n full days one after another: first the stores of all cities may restock, then every city
// gets three arrivals. With n of 0 or less nothing happens.
void GCityMap::SpawnStreetLife(int32_t n) {
    for (int32_t day = 0; day < n; ++day) {
        for (int32_t i = 0; i < ServPlaceCount; ++i) {
            GServPlace* store = ServPlaces[i];
            if (store == nullptr || store->PlaceType != ServStore || !Chance(StoreRestockChance)) continue;
            uint32_t itemId = static_cast<uint32_t>(Random(EquipmentCount) + 1);
            bool held = false;
            // A store does not get a second piece of what it holds; such a draw is not repeated,
            // so the restock is lost for that day.
            for (int32_t k = 0; k < store->ItemCount && !held; ++k) held = store->Items[k]->ItemId == itemId;
            if (!held) store->AddItem(itemId, 1);
        }
        for (int32_t city = 1; city <= CityCount; ++city) {
            for (int arrivalNo = 0; arrivalNo < 3; ++arrivalNo) {
                const Arrival arrival = ChooseArrival();
                GGroup* group = FindGroupWithRoom(city, arrival.GroupKind);
                // Race places are part of a city's make; street life never opens one.
                if (group == nullptr && arrival.GroupKind != GroupRacePlace)
                    group = CreateMapGroup(city, false, arrival.GroupKind);
                // A dropped arrival is not drawn again, so a city can receive fewer than three.
                if (group == nullptr) continue;
                const int32_t base = arrival.BaseStay;
                // For a base of 8 this gives 4 to 12 days, for 72 it gives 36 to 108.
                const int32_t stay = Random(base + 1) + base - base / 2;
                if (arrival.PlaceType == 0)
                    ParkCar(group, stay);
                else
                    OpenPlace(group, arrival.PlaceType, stay);
            }
        }
    }
}
