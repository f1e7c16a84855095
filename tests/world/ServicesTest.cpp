/*
 * Tests the two halves of buying a service for a car or a crew member: CheckServiceClick, which
 * refuses or passes a click, and ServiceOfferText, which words the offer for one slot. Both work
 * on the mechanic, car and member of the ServiceWorld fixture. The refusal cases rebuild that
 * world each time and put several obstacles in the way at once, so the text that comes back tells
 * which check ran first.
 */
#include <gtest/gtest.h>

#include "support/ScriptedRandom.h"
#include "support/ServiceWorld.h"
#include "world/Services.h"

namespace {

const char NoMechanic[] = "你在此地没有认识的车辆修理工。 必须先找到熟识的修理铺，或者到其他城市找相熟的修理工帮忙。";
const char NoStylist[] = "你在此地没有认识的个人造型师。 必须先找到熟识的医院，或者到其他城市找相熟的造型师做易型。";

class Services : public ServiceWorld {};

TEST_F(Services, ClickChecksRunInOrderAndTheFirstThatAppliesDecides) {
    // Read once, ahead of the loop that rebuilds the world, so the expected texts hold only while
    // Build gives the mechanic the same title each time.
    const AnsiString title = mechanic->GetTitle();
    struct Case {
        const char* name;
        uint8_t kind;
        bool place, overdue, wrongObject, doneToday;
        int32_t cash;
        TDraws draws;
        AnsiString text;
        int32_t flags;
    } cases[] = {
        {"no place before a debt", ServiceTuning, false, true, true, true, 0, {}, NoMechanic, MB_ICONINFORMATION},
        {"no stylist", ServicePersonDisguise, false, true, true, true, 0, {}, NoStylist, MB_ICONINFORMATION},
        {"a debt before the wrong object",
         ServiceTuning,
         true,
         true,
         true,
         true,
         0,
         {{"the refusal of a debtor", 4, 2}},
         title + "却说：\n\n我们这儿的钱庄老板说你还欠他很大一笔钱。 认一个穷得要饭的家伙做老大，除非我疯了。",
         MB_ICONWARNING},
        {"the wrong object ends it silently", ServiceCarDisguise, true, false, true, true, 0, {}, "", 0},
        {"done today before the price",
         ServiceTuning,
         true,
         false,
         false,
         true,
         0,
         {{"the answer to a second tuning today", 2, 1}},
         title + "说道：\n\n带着你的车明天再来吧。今天我们快下班了，来不及赶工。",
         MB_ICONINFORMATION},
        {"a disguised person",
         ServicePersonDisguise,
         true,
         false,
         false,
         true,
         0,
         {{"the answer to a second disguise today", 2, 0}},
         title + "说道：\n\n有别的要求，请明天再来提。",
         MB_ICONINFORMATION},
        {"too dear",
         ServiceTuning,
         true,
         false,
         false,
         false,
         199,
         {},
         "这项服务收费为" + FormatMoney(200) + "。你身上可没带那么多钱。",
         MB_ICONWARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearTestWorld();
        Build();
        if (c.overdue) OverdueLoanHere();
        Cash = c.cash;
        car->TunedToday = car->DisguisedToday = member->DisguisedToday = c.doneToday;
        const bool person = c.kind == ServicePersonDisguise;
        // One comparison picks the object for both kinds of service: a person's disguise wants the
        // member, the other services the car, and wrongObject swaps them. For tuning with
        // wrongObject set, true == false fails and the member is passed.
        GGameObject* object = c.wrongObject == person ? static_cast<GGameObject*>(car) : member;
        ScriptedRandom draws(c.draws);
        const TServiceCheck check = CheckServiceClick(c.kind, object, c.place ? mechanic : nullptr, 1);
        EXPECT_FALSE(check.Passed);
        EXPECT_EQ(check.Text, c.text);
        EXPECT_EQ(check.Flags, c.flags);
    }
    // Uses the world left by the last case, where nothing is overdue and the car is not yet tuned
    // today, so that case has to stay last. It was refused with 199 against a price of 200;
    // exactly 200 passes.
    Cash = 200;
    const TServiceCheck passed = CheckServiceClick(ServiceTuning, car, mechanic, 1);
    EXPECT_TRUE(passed.Passed);
    EXPECT_EQ(passed.Price, 200);
}

TEST_F(Services, OffersSayWhatIsGainedOrWhyNothingCanBeDone) {
    // The last argument of Trace is the price, as the offers of 300 and 120 below show. The slots
    // priced 0 get a refusal in the words of their own service.
    car->EvidenceSlots[8] = Trace(true, true, false, false, false, 0);
    car->EvidenceSlots[2] = Trace(false, false, false, false, false, 300);
    member->FeatureSlots[0] = Trace(true, true, false, false, false, 0);
    member->FeatureSlots[1] = Trace(true, true, false, false, false, 120);
    car->TuningSlots[3].Price = 0;
    EXPECT_EQ(ServiceOfferText(ServiceTuning, car, 1),
              "此车将获得2点的性能提升。点击确定按钮接受此服务，并支付" + FormatMoney(200) + "服务费.");
    EXPECT_EQ(ServiceOfferText(ServiceTuning, car, 3), "无法对其进行改良。");
    EXPECT_EQ(ServiceOfferText(ServiceCarDisguise, car, 8), "这些不能换，不如趁早脱手。");
    EXPECT_EQ(ServiceOfferText(ServiceCarDisguise, car, 2),
              "接受此项服务后，你的安全指数将提升10点。点击确定按钮接受此服务，并支付" + FormatMoney(300) + ".");
    EXPECT_EQ(ServiceOfferText(ServicePersonDisguise, member, 0), "本处恕不提供面部整形服务。");
    EXPECT_EQ(ServiceOfferText(ServicePersonDisguise, member, 1),
              "接受该项服务后，此人的安全指数将提升10点。点击确定按钮接受服务，并支付" + FormatMoney(120) + "造型费。");
}

} // namespace
