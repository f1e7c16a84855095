// World generation: what a new game's seven cities hold on day 1.
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/Debts.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Setup.h"
#include "world/State.h"

namespace {

// Why the hero owes a boss money; shown after the lender's name.
AnsiString PickDebtReason(bool maleHero) {
    // The first draw chooses a group of reasons and a second one the line within it. The default
    // case takes the remaining draw, 3, and is the one that depends on the hero's sex.
    switch (Random(4)) {
    case 0:
        return RandomOf7("，因为我的积蓄在股市崩盘中全变成了泡沫", "，因为我不小心在高速公路上撞坏了一辆宾利",
                         "，因为我母亲的医药费帐单上有个天文数字", "，因为我不久前去了趟欧洲旅游",
                         "，因为我的房子需要大修", "，因为我得把另一笔借款付清",
                         "，因为我在玩了几个小时轮盘赌之后，才发现自己遇上了一帮老千");
    case 1:
        return RandomOf7("，因为我去赌场疯了一把", "，因为我曾以为自己是赌圣", "，因为我在角子机前实在不走运",
                         "，因为我一次半夜回家的时候，翻越篱笆不小心摔断了胳臂",
                         "，因为我在卧床数月之后，收到了公司的解雇通知", "，因为我在失业后，还必须独力支付生活的开销",
                         "，因为我最近拜访牙医的次数过于频繁");
    case 2:
        return RandomOf7("，因为我的公司倒闭了", "，因为我的房子毁于一场大火，而保险公司又拒绝赔偿损失",
                         "，因为我酒醉后把车开进了邻居的卧室", "，因为我的匹萨店门可罗雀，所以除了亏损我什么也没得到",
                         "，因为我在倒车时把邻居心爱的小狗撞死了", "，因为我去年在一次酒后开车时严重超速被开了罚单",
                         "，因为我第一天做毒贩子就遭人打劫");
    default:
        if (maleHero)
            return RandomOf7("，因为我心爱的妻子看上了一枚硕大的钻石戒指", "，因为我的心肝儿想买一款首饰",
                             "，因为法庭判决我向前妻支付一笔我根本拿不出的钱", "，因为我的前任女友怀了我的孩子",
                             "，因为我在一间酒吧闹事砸东西，最后还被逮了起来", "，因为我的老婆要做丰胸手术",
                             "，因为我的新欢看上了一辆新车");
        return RandomOf6("，因为我的新戒指", "，因为我的VISA金卡在一次上街血拼之后已严重透支了",
                         "，因为...我的爱好是逛精品店",
                         "，因为我在怀孕后，一面要应付前男友的贪婪勒索，一面还要为孩子预存奶粉钱",
                         "，因为我在橱窗内看见一条美得令人窒息的项链", "，因为我的美容帐单已经积成了厚厚的一堆");
    }
}

// A fixed group of a city: never drawn, at pin cell (0, 0); only the start city's garage and hideout have a slot.
GGroup* AddFixedGroup(int32_t city, uint8_t kind, uint32_t& id, bool startCity) {
    GGroup* group = AddGroup(static_cast<uint32_t>(city), kind);
    if (group == nullptr) return nullptr;
    if (startCity && kind != GroupCrew) {
        group->Level = 1;
        group->Update();
    }
    // The id goes straight into the city's record through the reference; HireContact later finds
    // the crew by it. When AddGroup fails, the field keeps what it held.
    id = group->Id;
    group->Fixed = 1;
    return group;
}

} // namespace

// The variant is picked before the group is made, so a failed pick returns null and leaves no
// empty group behind. Only the first place is returned; the caller isn't told whether the second
// was made.
GServPlace* GCityMap::CreateServPlaceGroup(int32_t city, bool forced, uint8_t groupKind, uint8_t placeType,
                                           uint8_t secondPlaceType) {
    uint32_t variant = 0;
    if (!PickServPlaceVariant(placeType, variant)) return nullptr;
    GGroup* group = CreateMapGroup(city, forced, groupKind);
    if (group == nullptr) return nullptr;
    GServPlace* place = AddServPlace(group, placeType, variant);
    // A trainer's ObjectId doubles as the number of his training, which names the group.
    if (place != nullptr && placeType == ServTrainer)
        group->Name = GetTrainingName(static_cast<int32_t>(place->ObjectId));
    // A secondPlaceType of 0 means none. If no variant can be picked, the group keeps its first
    // place alone.
    if (secondPlaceType != 0 && PickServPlaceVariant(secondPlaceType, variant))
        AddServPlace(group, secondPlaceType, variant);
    return place;
}

// Same order of steps as CreateServPlaceGroup, but both places get a StayDays of 999 and the
// group's name is left alone.
GMiscPlace* GCityMap::CreateMiscPlaceGroup(int32_t city, bool forced, uint8_t groupKind, uint8_t placeType,
                                           uint8_t secondPlaceType) {
    uint32_t variant = 0;
    if (!PickMiscPlaceVariant(placeType, variant)) return nullptr;
    GGroup* group = CreateMapGroup(city, forced, groupKind);
    if (group == nullptr) return nullptr;
    GMiscPlace* place = AddMiscPlace(group, placeType, variant);
    if (place != nullptr) place->StayDays = 999;
    if (secondPlaceType != 0 && PickMiscPlaceVariant(secondPlaceType, variant)) {
        GMiscPlace* second = AddMiscPlace(group, secondPlaceType, variant);
        if (second != nullptr) second->StayDays = 999;
    }
    return place;
}

// CurrentCity must be set before the call, since it decides which city gets the hero, the slots
// and the certain shops. The first loop completes all the city records and fixed groups before the
// debts put bosses in cities drawn at random.
void GCityMap::GenerateWorld(GPerson* hero) {
    const double f = GetDifficultyFactor();
    ResetSelection();

    for (int32_t c = 1; c <= CityCount; ++c) {
        SetupCity(c);
        GCityInfo& city = Cities[c - 1];
        // Integer division rounds the draw down to a multiple of 5: with a factor of 1, n is 51
        // and a draw of 48 gives 45. The test of n keeps Random from being asked for an empty
        // range when the factor is very small.
        const int32_t n = static_cast<int32_t>(f * 51.0);
        const int32_t m = n > 0 ? Random(n) : 0;
        city.MinPoliceReadiness = m / 5 * 5;
        city.PoliceReadiness = city.MinPoliceReadiness;
        city.RaidDue = 0;
        const bool start = c == CurrentCity;
        GGroup* crew = AddFixedGroup(c, GroupCrew, city.CrewGroupId, start);
        if (crew != nullptr && start && hero != nullptr) MoveToGroup(crew, FindGroup(hero->GroupId), hero);
        AddFixedGroup(c, GroupGarage, city.GarageGroupId, start);
        AddFixedGroup(c, GroupHideout, city.HideoutGroupId, start);
        CreateServPlaceGroup(c, true, GroupAirport, ServAirport, 0);
        CreateServPlaceGroup(c, true, GroupLoanShark, ServLender, 0);
    }

    // StartingDebtAmount takes i counted from 1, StartingDebtDays is indexed from 0. A boss or
    // debt that can't be made is skipped, so there may be fewer debts than StartingDebtCount.
    for (int32_t i = 1; i <= StartingDebtCount; ++i) {
        const int32_t r = Random(CityCount) + 1;
        GServPlace* boss = CreateServPlaceGroup(r, true, GroupMafiaBoss, ServBoss, 0);
        if (boss == nullptr) continue;
        GDebt* debt = AddDebt();
        if (debt == nullptr) continue;
        debt->LenderId = boss->ObjectId;
        debt->LenderPlaceType = ServBoss;
        debt->GroupId = boss->GroupId;
        debt->DailyRate = GetLenderDailyRate(FindGroup(boss->GroupId));
        debt->Amount = StartingDebtAmount(f, i);
        debt->DaysLeft = StartingDebtDays[i - 1];
        debt->Reason = PickDebtReason(hero == nullptr || hero->Template.Male != 0);
    }

    CreateServPlaceGroup(CurrentCity, false, GroupBlackShop, ServStore, ServDealer);
    CreateServPlaceGroup(CurrentCity, false, GroupMechanic, ServRepairShop, ServForger);
    CreateServPlaceGroup(CurrentCity, false, GroupHospital, ServDoctor, ServStylist);

    for (int32_t c = 1; c <= CityCount; ++c) {
        const bool elsewhere = c != CurrentCity;
        // The current city got these three shops above without a roll. Chance stands before the
        // city test, so a roll is drawn for that city too; swapping the two would change every
        // later draw.
        if (Chance(0.65) && elsewhere) CreateServPlaceGroup(c, false, GroupBlackShop, ServStore, ServDealer);
        if (Chance(0.65) && elsewhere) CreateServPlaceGroup(c, false, GroupMechanic, ServRepairShop, ServForger);
        if (Chance(0.65) && elsewhere) CreateServPlaceGroup(c, false, GroupHospital, ServDoctor, ServStylist);
        if (Chance(0.65)) CreateServPlaceGroup(c, false, GroupInformer, ServInformer, 0);
        if (Chance(0.65)) CreateServPlaceGroup(c, false, GroupOfficer, ServOfficial, 0);
        // Two separate rolls, so a city gets no race area, one or two.
        for (int twice = 0; twice < 2; ++twice)
            if (Chance(0.5)) CreateMiscPlaceGroup(c, false, GroupRacePlace, MiscRaceArea, 0);
        if (Chance(0.9)) CreateServPlaceGroup(c, false, GroupSchool, ServTrainer, 0);
    }

    for (uint8_t kind : {GroupBlackShop, GroupMechanic, GroupHospital}) {
        GGroup* group = PickRandomGroup(kind);
        // The division is done in integers before 25.0 is added, giving steps of 5 from 25 to 75:
        // a draw of 37 becomes 35, then 60.
        if (group != nullptr) group->Goodwill = (Random(51) / 5 * 5) + 25.0;
    }

    SpawnStreetLife(10);
}
