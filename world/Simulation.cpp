// The daily world simulation of the city map's world part: what happens between two game days by itself,
// police news and raids, gang attacks, and the removal of groups that emptied.
#include <algorithm>
#include <vector>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/Rules.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

const int32_t Permanent = 999;

bool ValidCity(int32_t city) { return city >= 1 && city <= CityCount; }

template <class T> bool IsListed(T* const* list, int32_t count, const void* entry) {
    for (int32_t i = 0; i < count; ++i)
        if (list[i] == entry) return true;
    return false;
}

// A stay runs down by a day unless it is permanent; never wraps at the bottom of its range.
void CountDownStay(int32_t& stay) {
    if (stay != Permanent && stay > INT32_MIN) --stay;
}

// A group the day never deletes, empty or not: a fixed one, and a city's own crew, garage and hideout, which the
// panels show whatever they hold even where a hand-edited file lost their fixed mark.
bool KeptForGood(const GGroup* group) {
    if (group->Fixed) return true;
    for (const GCityInfo& city : Cities)
        if (group->Id == city.CrewGroupId || group->Id == city.GarageGroupId || group->Id == city.HideoutGroupId)
            return true;
    return false;
}

void RevealHiddenGroups() {
    WalkList(Groups, GroupCount, [](GGroup* group, int32_t) {
        if (!group->Hidden || group->Fixed) return;
        if (!Chance(1.0 / 300.0) || !HasCrewInCity(group->City)) return;
        group->Hidden = 0;
        const AnsiString n = group->GetName();
        const AnsiString c = GetCityName(static_cast<int32_t>(group->City));
        // The log's handlers may change the world: the group is not touched after this.
        AddEvent(RandomOf4("一天在外闲逛时，你竟然发现，有个 " + n + "就在" + c + ".\n",
                           "最近，你非常偶然地得知有个 " + n + "就在" + c + ".\n",
                           "最近听说有个 " + n + "就在" + c + ".\n", "你在路上结识了本地的 " + n + "，在" + c + ".\n"),
                 LogBlack, false);
    });
}

// Every item of every store may be sold today.
void SellStoreGoods() {
    WalkList(ServPlaces, ServPlaceCount, [](GServPlace* store, int32_t) {
        if (store->PlaceType != ServStore) return;
        WalkList(store->Items, store->ItemCount, [store](GBagItem* item, int32_t position) {
            // A handler that took the store away ends its sale.
            if (!IsListed(ServPlaces, ServPlaceCount, store) || item->Info.Placeholder) return;
            if (Chance(StoreSaleChance)) RemoveOwnedItem(store, item, position);
        });
    });
}

} // namespace

void GCityMap::AdvanceDays(int32_t n) {
    for (int32_t day = 0; day < n; ++day) {
        WalkList(Cars, CarCount, [](GCar* car, int32_t position) {
            car->TunedToday = 0;
            car->DisguisedToday = 0;
            CountDownStay(car->StayDays);
            if (car->StayDays <= 0 && !car->GangOwned) DeleteWorldObject(car, position);
        });
        WalkList(MiscPlaces, MiscPlaceCount, [](GMiscPlace* place, int32_t position) {
            if (place->GangThreat > 0) place->GangThreat = std::max(place->GangThreat - RandomInRange(3) / 2, 0);
            CountDownStay(place->StayDays);
            if (place->StayDays <= 0) DeleteWorldObject(place, position);
        });
        SellStoreGoods();
        RevealHiddenGroups();
        for (GCityInfo& city : Cities) {
            city.PoliceReadiness = static_cast<int32_t>(
                std::max<int64_t>(int64_t(city.PoliceReadiness) - RandomInRange(3), city.MinPoliceReadiness));
        }
    }
    GenerateQuests(n);
    SpawnStreetLife(n);
    ProcessDebts(n);
    GeneratePoliceNews();
    CheckGangAttacks();
    // The screens that show an emptied group hear of it as it goes; this map's own selection goes after them.
    WalkList(Groups, GroupCount, [this](GGroup* group, int32_t i) {
        if (group->Derived.Objects != 0 || KeptForGood(group)) return;
        const bool selected = group == SelectedGroup;
        DeleteGroup(i);
        if (selected) ResetSelection();
    });
}

void GCityMap::RaisePoliceReadiness(int32_t city, int32_t n) {
    if (!ValidCity(city)) return;
    GCityInfo& info = Cities[city - 1];
    info.PoliceReadiness =
        static_cast<int32_t>(std::min<int64_t>(int64_t(info.PoliceReadiness) + RandomInRange(n), 100));
    for (int32_t g = 0; g < GroupCount; ++g) {
        const GGroup* group = Groups[g];
        if (group == nullptr || group->Kind != GroupLocalGang || group->City != static_cast<uint32_t>(city)) continue;
        for (int32_t i = 0; i < MiscPlaceCount; ++i) {
            GMiscPlace* place = MiscPlaces[i];
            if (place == nullptr || place->GroupId != group->Id || place->PlaceType != MiscGang) continue;
            place->GangThreat =
                static_cast<int32_t>(std::min<int64_t>(int64_t(place->GangThreat) + RandomInRange(n) / 2, 100));
        }
    }
}

long double GCityMap::RaidChance(int32_t city) const {
    if (!ValidCity(city)) return 0;
    return Cities[city - 1].PoliceReadiness * 0.005L;
}

void GCityMap::GeneratePoliceNews() {
    for (int32_t c = 1; c <= CityCount; ++c) {
        GCityInfo& info = Cities[c - 1];
        if (info.RaidDue) {
            info.RaidDue = 0;
            if (!QuitRequested) Raid(c);
            continue;
        }
        if (info.PoliceReadiness >= 80 && Chance(0.2)) {
            AnsiString headline =
                "热辣新闻！来自" + GetCityName(c) + ": " +
                RandomOf4("城中四下贴出告示，凡能相助警方捉你归案者，定有重赏。", "警方已将你的名字列入最高通缉名单。",
                          "你的通缉照片甚至上了晚间档新闻。", "警方告知市民，一旦发现你的任何踪迹，立即报警。");
            std::vector<AnsiString> findings;
            AnsiString text = RunPoliceInvestigation(headline, findings, 0.5f);
            AddEvent(text, LogBlack, false);
            for (const AnsiString& line : findings) AddEvent(line, LogNavy, false);
        }
        if (!Chance(static_cast<double>(RaidChance(c))) || !IsGangInCity(static_cast<uint32_t>(c))) continue;
        if (const GServPlace* official = FindServPlaceInCity(ServOfficial, static_cast<uint32_t>(c));
            official != nullptr && Chance(GetGroupGoodwill(official) * 0.01)) {
            AnsiString text =
                "警探从" + GetCityName(c) +
                RandomOf7("发来消息: 明天我们将在市区采取搜查行动，打击非法移民。你最好避一避风头。\n",
                          "发来消息: 如果明天你还留在本市，很可能会有危险。我们将采取一次非常庞大的行动。\n",
                          "给你打来了电话：我们即将展开一场反扒大围捕。不用谢我，这是我欠你的。\n",
                          "给你打来了电话：你有藏身处么？明天最好躲一躲，警方有行动。\n",
                          "给你留言: 平日你待我不薄，我也不能亏待了你。告诉你一声，警长将在明天实施搜查行动。\n",
                          "给你留言: 你给我好处，我给你情报。明天副警长会带人搜查你所在的地区。\n",
                          "给你留言: 明天本市将有突击搜查行动，当心点。\n");
            AddEvent(text, LogMaroon, false);
            Host().PlaySound(SndPhone, 0);
        }
        Cities[c - 1].RaidDue = 1;
        break; // at most one new raid a day
    }
}

void GCityMap::CheckGangAttacks() {
    WalkList(MiscPlaces, MiscPlaceCount, [this](GMiscPlace* place, int32_t) {
        if (place->PlaceType != MiscGang) return;
        if (!Chance(static_cast<double>(place->GetAttackChance())) || QuitRequested) return;
        // A won fight deletes the gang: nothing of it is touched after the event.
        GangAttack(static_cast<int32_t>(GetGroupCity(place->GroupId)), place);
    });
}
