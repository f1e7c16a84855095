/*
 * Checks what BuildObjectInfoView makes of a TObjectInfoState: the action row and hint of the
 * buttons, and the gauges, boxes and texts with their places. No frame takes part. The state says
 * what is selected and how the last payment went; the rest comes from the world and from globals
 * such as Respect, AdvancedMode, ActionScreenOpen and Cities[0]. Tests therefore arrange the world
 * first and build the view afterwards, again after each change. Two of the case tables also clear
 * the world for each case, so that nothing carries over. Row 0 stands for a button that is not
 * shown.
 */
#include <functional>
#include <gtest/gtest.h>

#include "panels/ObjectinfoView.h"
#include "support/TradeWorld.h"
#include "world/Items.h"
#include "world/State.h"

namespace {

class ObjectInfoView : public TradeWorld {
public:
    // Starts from a fresh state, so no payment outcome or call mode gets in. Tests that need those
    // flags fill a state themselves and call BuildObjectInfoView directly.
    TObjectInfoView ViewOf(GGroup* group, GGameObject* object) {
        TObjectInfoState state;
        state.Group = group;
        state.Object = object;
        return BuildObjectInfoView(state);
    }
    // Group and Object stay at their defaults, so the view is that of the item alone.
    TObjectInfoView ViewOfItem(GGameObject* owner, GBagItem* item) {
        TObjectInfoState state;
        state.ItemOwner = owner;
        state.Item = item;
        return BuildObjectInfoView(state);
    }
    GBagItem* Give(GGameObject* owner, uint32_t itemId) { return owner->AddItem(itemId, 1); }
};

// The size test has to come first: sizes are unsigned, so a tail longer than text would wrap the
// subtraction and give compare a position past the end. Serves the checks where only the closing
// words of a description matter.
bool EndsWith(const AnsiString& text, const AnsiString& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// What the three main buttons and the special buttons show, by what is selected.
TEST_F(ObjectInfoView, MainButtonsFollowKindOwnerAndActionScreen) {
    // show is a function and not a finished view because the loop clears the world before each
    // case; objects made while the table is being built would be gone by then.
    struct Case {
        const char* name;
        std::function<TObjectInfoView(ObjectInfoView&)> show;
        int32_t btn1, btn2, btn3;
        const char* hint1;
        const char* hint2;
        bool quest, del, carDisguise, carTuning;
    };
    // Returns the builder for one car case. It captures by copy, since the arguments no longer
    // exist when the loop runs it. ActionScreenOpen has to be set before ViewOf, because the view
    // depends on it.
    auto car = [](uint8_t groupKind, bool gang, uint8_t setType, bool actionScreen) {
        return [=](ObjectInfoView& t) {
            GGroup* g = MakeGroup(groupKind);
            GCar* c = t.MakeNamedCar(g, "车", gang, setType);
            ActionScreenOpen = actionScreen;
            return t.ViewOf(nullptr, c);
        };
    };
    // The group is residential for each of these places, so the differing rows come from the
    // place's type.
    auto place = [](uint8_t type, bool actionScreen) {
        return [=](ObjectInfoView& t) {
            GMiscPlace* p = t.MakeMiscPlace(MakeGroup(GroupResidential), type);
            ActionScreenOpen = actionScreen;
            return t.ViewOf(nullptr, p);
        };
    };
    // For a stranger's car Btn1 is 6 and the group kind picks Btn2: 9 in a car park, 7 on a main
    // road, 14 at a race place, 8 downtown, none in a residential street. Set type 2 replaces both
    // with 35 on Btn1. Gang cars get 19 and 2 on Btn2 and Btn3 instead, and set type 1 adds
    // tuning. An open action screen takes all of a car's buttons away, delete included.
    Case cases[] = {
        {"stranger's car in a car park", car(GroupCarPark, false, 0, false), 6, 9, 0, "偷盗此车",
         "先截获电子遥控密码，再下手偷车", false, false, false, false},
        {"stranger's car on a main road", car(GroupMainRoad, false, 0, false), 6, 7, 0, "偷盗此车", "劫持此车", false,
         false, false, false},
        {"stranger's car at a race place", car(GroupRacePlace, false, 1, false), 6, 14, 0, "偷盗此车",
         "与此车的车主单独比赛飚车", false, false, false, false},
        {"stranger's car downtown", car(GroupDowntown, false, 0, false), 6, 8, 0, "偷盗此车", "用牵引车拖走这辆车",
         false, false, false, false},
        {"stranger's car in a residential street", car(GroupResidential, false, 0, false), 6, 0, 0, "偷盗此车", "",
         false, false, false, false},
        {"police car", car(GroupCarPark, false, 2, false), 35, 0, 0, "利用车内的电脑登陆数据库，查询警方已掌握的信息",
         "", false, false, false, false},
        {"gang car", car(GroupGarage, true, 0, false), 0, 19, 2, "", "驱车前往其他城市", false, true, true, false},
        {"gang racing car", car(GroupGarage, true, 1, false), 0, 19, 2, "", "驱车前往其他城市", false, true, true,
         true},
        {"gang car in the action screen", car(GroupCrew, true, 1, true), 0, 0, 0, "", "", false, false, false, false},
        {"stranger's car in the action screen", car(GroupCarPark, false, 0, true), 0, 0, 0, "", "", false, false, false,
         false},
        {"ATM", place(MiscAtm, false), 10, 0, 0, "尾随路人，伺机行窃", "", false, false, false, false},
        {"race area", place(MiscRaceArea, false), 14, 0, 0, "参加街头飚车赛", "", false, false, false, false},
        {"house", place(MiscHouse, false), 11, 0, 0, "入室盗窃财物", "", false, false, false, false},
        {"bank", place(MiscBank, false), 12, 0, 0, "抢劫银行", "", false, false, false, false},
        {"shop", place(MiscShop, false), 13, 0, 0, "打劫超市", "", false, false, false, false},
        {"gang", place(MiscGang, false), 15, 0, 0, "袭击该匪首", "", false, false, false, false},
        {"house in the action screen", place(MiscHouse, true), 0, 0, 0, "", "", false, false, false, false},
        {"airport",
         [](ObjectInfoView& t) { return t.ViewOf(nullptr, t.MakeServPlace(MakeGroup(GroupAirport), ServAirport)); }, 18,
         22, 0, "搭机前往其他城市", "金盆洗手，退隐天涯", false, false, false, false},
        {"garage without slots",
         [](ObjectInfoView& t) {
             // Level is left alone here, which makes this the case without slots. A garage's offer
             // is row 30, a hideout's row 31.
             GGroup* g = MakeGroup(GroupGarage);
             g->PriceBase = 100;
             g->Update();
             return t.ViewOf(g, nullptr);
         },
         0, 30, 0, "", "租用新车库，停放更多车辆。", false, false, false, false},
        {"hideout with three slots",
         [](ObjectInfoView& t) {
             GGroup* g = MakeGroup(GroupHideout);
             g->PriceBase = 100;
             g->Level = 3;
             g->Update();
             return t.ViewOf(g, nullptr);
         },
         0, 31, 0, "", "租用更大的藏身处。", false, false, false, false},
        {"garage with six slots",
         [](ObjectInfoView& t) {
             // With six slots the offer has ended: Btn2 shows nothing, although the price base is
             // the same as in the garage case above.
             GGroup* g = MakeGroup(GroupGarage);
             g->PriceBase = 100;
             g->Level = 6;
             g->Update();
             return t.ViewOf(g, nullptr);
         },
         0, 0, 0, "", "", false, false, false, false},
        {"crew member's item",
         [](ObjectInfoView& t) {
             GPerson* p = MakePerson(t.crew, 2);
             return t.ViewOfItem(p, t.Give(p, 1));
         },
         0, 0, 2, "", "", false, true, false, false},
        {"crew member's item in the action screen",
         [](ObjectInfoView& t) {
             // Unlike a gang car, a crew member's item keeps its delete button in the action
             // screen; only Btn3 goes.
             GPerson* p = MakePerson(t.crew, 2);
             ActionScreenOpen = true;
             return t.ViewOfItem(p, t.Give(p, 1));
         },
         0, 0, 0, "", "", false, true, false, false},
        {"store's item",
         [](ObjectInfoView& t) {
             // The store owns this item, so Btn3 is 1 where a crew member's item has 2, and it
             // cannot be thrown away.
             GServPlace* s = t.MakeServPlace(MakeGroup(GroupBlackShop), ServStore);
             return t.ViewOfItem(s, t.Give(s, 1));
         },
         0, 0, 1, "", "", false, false, false, false},
        {"placeholder in a crew member's hands",
         [](ObjectInfoView& t) {
             GPerson* p = MakePerson(t.crew, 2);
             // A placeholder is held like another item but gets neither the delete button nor a
             // row on Btn3. The check on Info.Placeholder makes sure the case really tests one.
             GBagItem* placeholder = t.Give(p, GetSectionPlaceholderItem(1));
             EXPECT_TRUE(placeholder->Info.Placeholder);
             return t.ViewOfItem(p, placeholder);
         },
         0, 0, 0, "", "", false, false, false, false},
        {"stolen item a quest asks for",
         [](ObjectInfoView& t) {
             GPerson* p = MakePerson(t.crew, 2);
             GBagItem* item = t.Give(p, 1);
             GServPlace* giver = t.MakeServPlace(MakeGroup(GroupMafiaBoss), ServBoss);
             // The quest names the item it wants. With that match Quest turns on and Btn3 drops
             // from 2 to 0, while delete stays.
             t.MakeQuest(QuestTheft, giver, 5000)->ItemName = item->GetName();
             return t.ViewOfItem(p, item);
         },
         0, 0, 0, "", "", true, true, false, false},
        {"gang car a quest asks for",
         [](ObjectInfoView& t) {
             GCar* c = t.MakeNamedCar(MakeGroup(GroupGarage), "订单车", true);
             GServPlace* giver = t.MakeServPlace(MakeGroup(GroupMafiaBoss), ServBoss);
             // As with the item, the match by name takes away Btn3's row 2; Btn2's 19, delete and
             // disguise stay.
             t.MakeQuest(QuestCarOrder, giver, 5000)->TargetName = "订单车";
             return t.ViewOf(nullptr, c);
         },
         0, 19, 0, "", "驱车前往其他城市", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the world takes the fixture's crew with it, so the crew has to be made again
        // and registered with the city before a case uses it. ActionScreenOpen is reset because
        // the case before may have left it on.
        ClearTestWorld();
        ActionScreenOpen = false;
        crew = MakeGroup(GroupCrew, 1);
        Cities[0].CrewGroupId = crew->Id;
        TObjectInfoView v = c.show(*this);
        EXPECT_EQ(v.Btn1.Row, c.btn1);
        EXPECT_EQ(v.Btn2.Row, c.btn2);
        EXPECT_EQ(v.Btn3.Row, c.btn3);
        EXPECT_EQ(v.Btn1.Hint, c.hint1);
        EXPECT_EQ(v.Btn2.Hint, c.hint2);
        EXPECT_EQ(v.Quest, c.quest);
        EXPECT_EQ(v.Delete, c.del);
        EXPECT_EQ(v.CarDisguise, c.carDisguise);
        EXPECT_EQ(v.CarTuning, c.carTuning);
        // No case in the table expects row 16 or 17, so these two lines also check that both boxes
        // stay hidden throughout.
        EXPECT_EQ(v.BorrowShown, v.Btn1.Row == 16);
        EXPECT_EQ(v.PayShown, v.Btn2.Row == 17);
    }
}

TEST_F(ObjectInfoView, CarWithoutGroupDrawsNothing) {
    GCar* car = MakeNamedCar(nullptr, "孤车", true);
    // Points the car at an id that no group here has. The view then stays empty, even though a
    // gang car in a garage gets row 19 on Btn2.
    car->GroupId = 9999;
    TObjectInfoView v = ViewOf(nullptr, car);
    EXPECT_TRUE(v.Pictures.empty());
    EXPECT_TRUE(v.Gauges.empty());
    EXPECT_FALSE(v.CarDisguise);
    EXPECT_FALSE(v.CarTuning);
    EXPECT_EQ(v.Btn2.Row, 0);
}

TEST_F(ObjectInfoView, ParkedStrangerShowsDefenceAndAWatchedOneItsSpeed) {
    GGroup* park = MakeGroup(GroupCarPark);
    GCar* car = MakeNamedCar(park, "车", false);
    car->Security.PhysicalDefence = 30;
    car->Security.ElectronicDefence = 70;
    TObjectInfoView alone = ViewOf(nullptr, car);
    // The first gauge is not looked at; the other two are the defences set above, and the info
    // button at index 4 goes with them.
    ASSERT_EQ(alone.Gauges.size(), 3u);
    EXPECT_EQ(alone.Gauges[1].Label, "物理防御等级");
    EXPECT_EQ(alone.Gauges[1].Value, 30);
    EXPECT_EQ(alone.Gauges[2].Label, "电子防御等级");
    EXPECT_EQ(alone.Gauges[2].Y, 208);
    EXPECT_EQ(alone.Info[4].Row, RowInfo);
    EXPECT_EQ(alone.Info[6].Row, 0);

    // One person in the group is enough to swap both defence gauges for a single speed gauge: the
    // count drops from 3 to 2 and the info button moves from index 4 to 6.
    MakePerson(park, 7, 2); // the owner stands beside it
    TObjectInfoView watched = ViewOf(nullptr, car);
    ASSERT_EQ(watched.Gauges.size(), 2u);
    EXPECT_EQ(watched.Gauges[1].Label, "速度表现");
    EXPECT_EQ(watched.Info[4].Row, 0);
    EXPECT_EQ(watched.Info[6].Row, RowInfo);
}

TEST_F(ObjectInfoView, LenderOffersALoanOnlyWithoutADebt) {
    GGroup* sharks = MakeGroup(GroupLoanShark);
    GServPlace* lender = MakeServPlace(sharks, ServLender, 3, "放贷人");
    lender->Description = "说明。";
    // The offered sum depends on Respect, so it is fixed before the view is built.
    Respect = 10;
    TObjectInfoView offer = ViewOf(nullptr, lender);
    EXPECT_EQ(offer.Btn1.Row, RowBorrow);
    EXPECT_EQ(offer.Btn1.Hint, "贷款确认");
    EXPECT_TRUE(offer.BorrowShown);
    EXPECT_FALSE(offer.PayShown);
    EXPECT_TRUE(offer.SetBorrowText);
    // The box takes bare digits, while the description writes the same sum with a dollar sign and
    // separators.
    EXPECT_EQ(offer.BorrowText, "160000");
    EXPECT_EQ(offer.Description, "说明。\n\n凭你的信用可在此借贷$160,000，每日利率定为0.33%，贷款期限为60天。");
    ASSERT_EQ(offer.Gauges.size(), 1u);
    EXPECT_EQ(offer.Gauges[0].Y, 211);

    // The text counts both debts but spells out only the 12345 one, made first and due today, and
    // the payment box takes that sum.
    MakeDebt(lender, 12345, 0);
    MakeDebt(lender, 500, 5);
    TObjectInfoView owed = ViewOf(nullptr, lender);
    EXPECT_EQ(owed.Btn1.Row, 0);
    EXPECT_EQ(owed.Btn2.Row, RowPay);
    EXPECT_EQ(owed.Btn2.Hint, "偿还贷款");
    EXPECT_TRUE(owed.PayShown);
    EXPECT_FALSE(owed.BorrowShown);
    EXPECT_EQ(owed.PayText, "12345");
    EXPECT_EQ(owed.Description,
              "说明。他曾经2次借钱与你。你得先把以下债款还清：\n\n$12,345，每日利率0.30%，还债期限就在今天。立了借据，"
              "只为了对付日常的开销.");
    ASSERT_EQ(owed.Gauges.size(), 1u);
    // 28 pixels below the offer's 211, the same distance as between the loan box and the payment
    // box.
    EXPECT_EQ(owed.Gauges[0].Y, 239);
}

TEST_F(ObjectInfoView, DebtTextsByDaysLeftAndTheBossWithNothingOwed) {
    GServPlace* boss = MakeServPlace(MakeGroup(GroupMafiaBoss), ServBoss, 4, "头目");
    // A boss who is owed nothing still says so in his text but offers no payment button.
    EXPECT_TRUE(EndsWith(ViewOf(nullptr, boss).Description, "\n\n你还清了贷款。"));
    EXPECT_EQ(ViewOf(nullptr, boss).Btn2.Row, 0);
    // DaysLeft picks the wording: -2 reads as overdue, 7 as a count of days, and 0, as in the
    // lender's test, as due today.
    GDebt* debt = MakeDebt(boss, 900, -2);
    TObjectInfoView v = ViewOf(nullptr, boss);
    EXPECT_NE(v.Description.find("你还欠他一笔贷款：\n\n$900，每日利率0.30%，还债期限已过。"), AnsiString::npos);
    EXPECT_TRUE(v.Gauges.empty()); // a boss shows no goodwill
    // Changing the debt in place is enough, because the next call builds its view from the world
    // again.
    debt->DaysLeft = 7;
    EXPECT_NE(ViewOf(nullptr, boss).Description.find("期限还剩下7天。"), AnsiString::npos);
}

TEST_F(ObjectInfoView, OfficialByReadiness) {
    GServPlace* official = MakeServPlace(MakeGroup(GroupOfficer), ServOfficial, 2, "Officer");
    // The limit lies between 90 and 91: at 90 he still takes a bribe, at 91 he refuses, and both
    // button and sum are gone. At 20 the button stays under another hint, with a text saying the
    // level can go no lower. A failed bribe keeps the button but leaves the sum empty.
    struct Case {
        int32_t readiness;
        bool failed;
        int32_t btn2;
        const char* hint;
        const char* payText;
        const char* tail;
    } cases[] = {
        {50, false, 17, "支付贿款", "5000",
         "贿赂的数目越大，我方通缉指数减半的几率越高。\n若支付$5,000，通缉指数减半的概率为37%."},
        {50, true, 17, "支付贿款", "", "这回你的钱没起作用，希望下次更走运些……"},
        {90, false, 17, "支付贿款", "5000", "概率为27%."},
        {91, false, 0, "", "", "“把你的臭钱拿走，恕我无能为力！”他义正词严地说道。"},
        {20, false, 17, "进献贿款", "5000", "你在这个城市的警方通缉水平已达底线，无法再低了。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readiness);
        Cities[0].PoliceReadiness = c.readiness;
        TObjectInfoState state;
        state.Object = official;
        state.BribeFailed = c.failed;
        TObjectInfoView v = BuildObjectInfoView(state);
        EXPECT_EQ(v.Btn2.Row, c.btn2);
        EXPECT_EQ(v.Btn2.Hint, c.hint);
        EXPECT_EQ(v.PayText, c.payText);
        EXPECT_TRUE(EndsWith(v.Description, c.tail)) << v.Description;
        ASSERT_EQ(v.Gauges.size(), 1u);
        // The gauge keeps its place even when he refuses and no button is shown below it.
        EXPECT_EQ(v.Gauges[0].Y, 236);
    }
}

TEST_F(ObjectInfoView, InformerByOutcomeOfTheLastPayment) {
    GServPlace* informer = MakeServPlace(MakeGroup(GroupInformer), ServInformer, 2, "线人");
    // The flags describe the last payment. After one, whether it revealed somebody or failed, the
    // button stays but the sum is left empty. Only allKnown takes the button away, since there is
    // nobody left to pay for.
    struct Case {
        const char* name;
        bool paid, failed, allKnown;
        int32_t btn2;
        const char* payText;
        const char* tail;
    } cases[] = {
        {"before paying", false, false, false, 17, "500",
         "支付的情报费越可观，结识新联络人的机会就越大。\n若支付$500，结识新人的几率为25%."},
        {"after a reveal", true, false, false, 17, "",
         "通过打探，你结识了新的联络人!\n若支付$500，结识新人的几率为25%."},
        {"after a failure", true, true, false, 17, "", "这回你的钱没起作用，希望下次更走运些……"},
        {"nobody left", true, false, true, 0, "", "经过一番详细的打探，你已获悉了该城内所有的联络地点。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TObjectInfoState state;
        state.Object = informer;
        state.PaySucceeded = c.paid;
        state.InformerFailed = c.failed;
        state.AllContactsKnown = c.allKnown;
        TObjectInfoView v = BuildObjectInfoView(state);
        EXPECT_EQ(v.Btn2.Row, c.btn2);
        EXPECT_EQ(v.PayText, c.payText);
        EXPECT_TRUE(EndsWith(v.Description, c.tail)) << v.Description;
    }
}

// The chances are kept as floats, where 0.39 is held a little below it: the percent is the one the sheets write,
// not one point low.
TEST_F(ObjectInfoView, TheOfficialsAndTheInformersChancesReadAsWholePercents) {
    GGroup* officers = MakeGroup(GroupOfficer);
    GServPlace* official = MakeServPlace(officers, ServOfficial, 2, "Officer");
    GGroup* informers = MakeGroup(GroupInformer);
    GServPlace* informer = MakeServPlace(informers, ServInformer, 3, "线人");
    // The bribes with goodwill 0 fit 0.5 - readiness / 400: 44 gives 0.39, 50 gives 0.375. The
    // informer's chances fit 0.25 + goodwill / 200: 8 gives 0.29, 15 gives 0.325, and 400 would
    // give 2.25 but is held at 100%. Parts of a percent are cut off, not rounded: 0.375 reads as
    // 37. A plain cut of the stored 0.39 would read 38, which the first row rules out.
    struct Case {
        const char* what;
        GServPlace* place;
        int32_t readiness;
        double goodwill;
        const char* tail;
    } cases[] = {
        {"a bribe of 0.39", official, 44, 0, "通缉指数减半的概率为39%."},
        {"a bribe of 0.32", official, 72, 0, "通缉指数减半的概率为32%."},
        {"a bribe of 0.375", official, 50, 0, "通缉指数减半的概率为37%."},
        {"a bribe of 0.43", official, 30, 2, "通缉指数减半的概率为43%."},
        {"an informer of 0.29", informer, 50, 8, "结识新人的几率为29%."},
        {"an informer of 0.325", informer, 50, 15, "结识新人的几率为32%."},
        {"an informer of 0.25", informer, 50, 0, "结识新人的几率为25%."},
        {"an informer past 1", informer, 50, 400, "结识新人的几率为100%."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cities[0].PoliceReadiness = c.readiness;
        // Goodwill is kept by the group and not by the place, hence the lookup. Readiness and
        // goodwill are both written for each case, so neither carries over from the one before.
        FindGroup(c.place->GroupId)->Goodwill = c.goodwill;
        TObjectInfoState state;
        state.Object = c.place;
        TObjectInfoView v = BuildObjectInfoView(state);
        EXPECT_TRUE(EndsWith(v.Description, c.tail)) << v.Description;
    }
}

TEST_F(ObjectInfoView, PersonButtonsByRoleModeAndCall) {
    // A call hides the fire, leader and driver buttons as well as disguise and moniker. The
    // simplified mode hides the info, leader and driver buttons but still allows firing. A dead
    // member and a crew of one keep the leader button, but disabled.
    struct Case {
        const char* name;
        bool hero, dead, alone, advanced, contact;
        int32_t fire, leaderInfo, respect, setLeader;
        bool leaderEnabled, disguise, moniker;
    } cases[] = {
        {"crew member", false, false, false, true, false, RowFire, RowInfo, 0, RowSetLeader, true, true, true},
        {"hero", true, false, false, true, false, 0, RowInfo, RowInfo, RowSetLeader, true, true, true},
        {"dead crew member", false, true, false, true, false, RowFire, RowInfo, 0, RowSetLeader, false, true, true},
        {"crew of one", false, false, true, true, false, RowFire, RowInfo, 0, RowSetLeader, false, true, true},
        {"simplified mode", false, false, false, false, false, RowFire, 0, 0, 0, true, true, true},
        {"in a call", false, false, false, true, true, 0, RowInfo, 0, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearTestWorld();
        crew = MakeGroup(GroupCrew, 1);
        AdvancedMode = c.advanced;
        GPerson* shown = MakePerson(crew, 2);
        shown->Name = "甲";
        shown->Hero = c.hero;
        shown->Leadership = -5; // the other member leads
        // Alone in the crew, the shown person has no rival for the lead, and the leader button is
        // then expected to be disabled.
        if (!c.alone) MakePerson(crew, 3)->Leadership = 50;
        if (c.dead) shown->SetHealth(0);
        // Comes after leadership and health have their final values, as the leader is worked out
        // here.
        crew->Update();
        TObjectInfoState state;
        state.Object = shown;
        state.ContactMode = c.contact;
        TObjectInfoView v = BuildObjectInfoView(state);
        EXPECT_EQ(v.Fire.Row, c.fire);
        EXPECT_EQ(v.LeaderInfo.Row, c.leaderInfo);
        EXPECT_EQ(v.RespectInfo.Row, c.respect);
        EXPECT_EQ(v.SetLeader.Row, c.setLeader);
        // The driver button appears in exactly the cases where the leader button does, so one
        // column covers both.
        EXPECT_EQ(v.SetDriver.Row, c.setLeader != 0 ? RowSetDriver : 0);
        // Enabled is compared only while the button is shown; the table's value for the other
        // cases has no meaning.
        if (c.setLeader != 0) {
            EXPECT_EQ(v.SetLeader.Enabled, c.leaderEnabled);
        }
        EXPECT_EQ(v.PersonDisguise, c.disguise);
        EXPECT_EQ(v.Moniker.Shown(), c.moniker);
        EXPECT_EQ(v.Description, "甲");
        EXPECT_EQ(v.Status, c.dead ? "死亡" : "");
    }
}

TEST_F(ObjectInfoView, ItemLinesOnlyWhereTheirStatsSayAnything) {
    GPerson* p = MakePerson(crew, 2);
    GBagItem* item = p->AddItem(ItemPistolBeretta, 1);
    item->Info.Category = 1;
    item->Info.Skill = SkillShooting;
    item->Info.Price = 100;
    item->Info.PreferredSection = 0;
    // The four stats feed bonus, requirement, damage and hit rate in that order: 3, 20, 15 and 60
    // read as +3, 20, 15 to 30 (up to twice the stat) and 60%. A hit rate of 100 limits nothing,
    // so the second row must print no line at all, just like the zeros of the third.
    int32_t stats[][4] = {{3, 20, 15, 60}, {0, 0, 0, 100}, {0, 0, 0, 0}};
    const char* lines[] = {"装备条件: 20 ", "加成: +3点/ ", "杀伤力: 15～30\n", "目标击中率: 60%上限\n"};
    for (int k = 0; k < 3; ++k) {
        for (int s = 0; s < 4; ++s) item->Info.Stats[s] = stats[k][s];
        AnsiString d = ViewOfItem(p, item).Description;
        // Comparing with k == 0 checks both ways: each line is there for the first row and absent
        // for the other two.
        for (const char* line : lines) EXPECT_EQ(d.find(line) != AnsiString::npos, k == 0) << k << line;
        EXPECT_EQ(d.find("成功概率"), AnsiString::npos);
    }
    // In category 9 the last stat is written as a chance of success instead of a hit rate. The
    // other stats are still 0 from the loop's last pass.
    item->Info.Category = 9;
    item->Info.Stats[3] = 45;
    EXPECT_NE(ViewOfItem(p, item).Description.find("成功概率: 45%\n"), AnsiString::npos);
}

TEST_F(ObjectInfoView, CrewGroupNamesLeaderDriverAndCar) {
    GPerson* a = MakePerson(crew, 2);
    a->Name = "甲";
    // Makes the first member the leader. Who drives is not fixed by the test, so the expected text
    // takes the driver from crew->Derived after Update. No car is in the crew, and the text closes
    // with the line for going on foot.
    a->Leadership = 40;
    GPerson* b = MakePerson(crew, 3);
    b->Name = "乙";
    crew->Update();
    TObjectInfoView v = ViewOf(crew, nullptr);
    EXPECT_EQ(v.Description,
              "当前的行动小组。请将需要外出执行任务的角色及车辆指派到该组中。\n\n行动组长: 甲\n团队司机: " +
                  crew->FindMember(crew->Derived.DriverId)->GetName() + "\n安步当车\n\n");
    EXPECT_EQ(v.Info[7].Row, RowInfo);
    EXPECT_EQ(v.Info[8].Row, RowInfo);
    // The sum is 0 when none of the three buttons has a row: the crew as a group offers no main
    // action.
    EXPECT_EQ(v.Btn1.Row + v.Btn2.Row + v.Btn3.Row, 0);

    // The group's own name is worked into a school's text, and goodwill is the only gauge it
    // shows.
    GGroup* school = MakeGroup(GroupSchool);
    school->Name = "驾驶";
    TObjectInfoView bare = ViewOf(school, nullptr);
    EXPECT_EQ(bare.Description, "学习驾驶.\n\n");
    ASSERT_EQ(bare.Gauges.size(), 1u);
    EXPECT_EQ(bare.Gauges[0].Label, "好感");
}

} // namespace
