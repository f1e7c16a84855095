/*
 * Checks, describes and carries out paid work on one slot of a car or person: tuning, car disguise
 * or personal disguise, selected by a kind. The helpers in the unnamed namespace turn kind, object
 * and slot into a table row, a slot or a price, and answer null, 0 or false where these do not
 * match. A purchase takes its permission from CheckServiceClick, its wording from ServiceOfferText
 * and its effect from ApplyService. That last step takes the price from Cash, alters the slot and
 * sets the object's flag for today, which the next check reads.
 */
#include "world/Services.h"

#include "rules/Utilities.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

// Row k names TuningSlots[k] of a car, so the rows must stay in slot order. With a row too few the
// table would still compile, leaving the last slot without names.
const GServiceSlotNames TuningRows[TuningSlotCount] = {
    {"尾翼：在高速行进时形成下行气流，提高车辆抓地力。正统赛车的必备配置。", "安装", "安装尾翼"},
    {"前避震阻流板：在高速行进时减少车底部气流，提高车辆抓地力。还可以使得你的爱车外形更为张扬。", "安装",
     "安装前阻流板"},
    {"侧身护板：在高速行进时减少车底部气流，提高车辆抓地力。", "安装", "安装侧身护板"},
    {"后翼挡板：提升车体的空气动力学性能。", "安装", "安装后翼挡板"},
    {"赛车专用座椅及配套方向盘。赛车爱好者的最佳拍档。", "安装", "安装赛车专用座椅"},
    {"轮毂：高质量的合金轮毂不仅质量更轻，外形更酷，而且还有助于刹车系统的导热冷却。", "升级", "更换轻质合金轮毂"},
    {"比赛用胎：高速赛车的必备。", "安装", "更换比赛用胎"},
    {"专用刹车系统：令飚车的你更弯，更爽，更安心。", "安装", "安装专用刹车系统"},
    {"专业传动系统", "安装", "安装专业传动变速箱"},
    {"引擎：整个系统中最为关键的部分，赛车的心脏。", "升级", "升级引擎"},
    {"排气系统：上乘的排气消声器在给你的爱车带来低沉轰鸣的同时，还能提升引擎的表现。", "升级", "更换排气系统"},
};

// Indexed like a car's EvidenceSlots. The first entry of these rows is null, so code that reads it
// has to test for that.
const GServiceSlotNames CarDisguiseRows[EvidenceSlotCount] = {
    {nullptr, "更换", "更换侧车窗"},         {nullptr, "更换", "更换后车窗"},   {nullptr, "更换", "更换点火开关"},
    {nullptr, "修", "更换保险杠"},           {nullptr, "修", "更换挡泥板"},     {nullptr, "修", "修补孔洞"},
    {nullptr, "更换", "更换门锁"},           {nullptr, "伪造", "伪造保险证明"}, {nullptr, "更改", "制造商及车型"},
    {nullptr, "更改", "更换车身颜色"},       {nullptr, "更改", "换上新的车牌"}, {nullptr, "更改", "更换车体编号"},
    {nullptr, "更改", "戳刻伪造的引擎编号"},
};

// Row k belongs to FeatureSlots[k] of a person; the first entry is null here too.
const GServiceSlotNames PersonDisguiseRows[FeatureSlotCount] = {
    {nullptr, "更改", "面容"},           {nullptr, "染色", "头发染色"},
    {nullptr, "换发型", "更换当前发型"}, {nullptr, "更改", "配置有色隐形眼镜"},
    {nullptr, "更改", "更换穿戴"},
};

// An unknown kind has 0 slots, so the range tests built on this count fail for it whatever the
// index.
int32_t SlotCount(uint8_t kind) {
    switch (kind) {
    case ServiceTuning: return TuningSlotCount;
    case ServiceCarDisguise: return EvidenceSlotCount;
    case ServicePersonDisguise: return FeatureSlotCount;
    default: return 0;
    }
}

// The trace slot of a disguise, or null for the wrong object or slot.
const GTraceSlot* TraceSlot(uint8_t kind, const GGameObject* object, int32_t k) {
    // Keeps k inside the arrays indexed below and turns away unknown kinds at the same time.
    if (k < 0 || k >= SlotCount(kind)) return nullptr;
    if (kind == ServiceCarDisguise) {
        if (const GCar* car = AsCar(object)) return &car->EvidenceSlots[k];
    } else if (kind == ServicePersonDisguise) {
        if (const GPerson* person = AsPerson(object)) return &person->FeatureSlots[k];
    }
    return nullptr;
}

// Points into the car itself, so the result is usable only while the car exists; null when the
// object is not a car or k is out of range.
const GTuningSlot* TuningSlot(const GGameObject* object, int32_t k) {
    const GCar* car = AsCar(object);
    if (car == nullptr || k < 0 || k >= TuningSlotCount) return nullptr;
    return &car->TuningSlots[k];
}

// The object is of the service's kind: a car for tuning and car disguise, a person for person disguise.
bool Fits(uint8_t kind, const GGameObject* object) {
    if (kind == ServicePersonDisguise) return AsPerson(object) != nullptr;
    return (kind == ServiceTuning || kind == ServiceCarDisguise) && AsCar(object) != nullptr;
}

// Tuning and car disguise have separate flags, so a car can have one of each on the same day but
// not two of the same. Any kind other than tuning and person disguise reads the car's disguise
// flag, so an unknown kind has to be sorted out by Fits beforehand.
bool DoneToday(uint8_t kind, const GGameObject* object) {
    if (kind == ServicePersonDisguise) {
        const GPerson* person = AsPerson(object);
        return person != nullptr && person->DisguisedToday != 0;
    }
    const GCar* car = AsCar(object);
    if (car == nullptr) return false;
    return kind == ServiceTuning ? car->TunedToday != 0 : car->DisguisedToday != 0;
}

// A result of 0 stands both for no matching slot and for work that is not on offer;
// ServiceOfferText and ApplyService treat the two alike.
int32_t SlotPrice(uint8_t kind, const GGameObject* object, int32_t k) {
    if (kind == ServiceTuning) {
        const GTuningSlot* s = TuningSlot(object, k);
        return s != nullptr ? s->Price : 0;
    }
    const GTraceSlot* s = TraceSlot(kind, object, k);
    return s != nullptr ? s->Price : 0;
}

} // namespace

int32_t ServiceSlotCount(uint8_t kind) { return SlotCount(kind); }
bool ServiceFits(uint8_t kind, const GGameObject* object) { return Fits(kind, object); }
bool ServiceDoneToday(uint8_t kind, const GGameObject* object) { return DoneToday(kind, object); }
int32_t ServiceSlotPrice(uint8_t kind, const GGameObject* object, int32_t slot) {
    return SlotPrice(kind, object, slot);
}

const GServiceSlotNames* ServiceSlotNames(uint8_t kind, int32_t k) {
    if (k < 0 || k >= SlotCount(kind)) return nullptr;
    switch (kind) {
    case ServiceTuning: return &TuningRows[k];
    case ServiceCarDisguise: return &CarDisguiseRows[k];
    // Reached for person disguise only, since an unknown kind has already failed the range test.
    default: return &PersonDisguiseRows[k];
    }
}

// Gives an empty text for an unknown kind or slot, because a string must not be built from a null
// row.
AnsiString ServicePurchase(uint8_t kind, int32_t k) {
    const GServiceSlotNames* names = ServiceSlotNames(kind, k);
    return names != nullptr ? AnsiString(names->Purchase) : AnsiString();
}

// The tests run from the general to the particular, and the first that fails decides the message:
// no service place, an overdue loan in the current city, a wrong object or slot, work already done
// today, too little Cash. Passed is set only at the very end. Nothing in the world is changed
// here.
TServiceCheck CheckServiceClick(uint8_t kind, const GGameObject* object, const GGameObject* place, int32_t slot) {
    TServiceCheck c;
    const GServPlace* servPlace = AsServPlace(place);
    if (servPlace == nullptr) {
        c.Flags = MB_ICONINFORMATION;
        c.Text = kind == ServicePersonDisguise
                     ? "你在此地没有认识的个人造型师。 必须先找到熟识的医院，或者到其他城市找相熟的造型师做易型。"
                     : "你在此地没有认识的车辆修理工。 必须先找到熟识的修理铺，或者到其他城市找相熟的修理工帮忙。";
        return c;
    }
    const AnsiString title = servPlace->GetTitle();
    if (HasOverdueLoanInCity(static_cast<uint32_t>(CurrentCity))) {
        c.Flags = MB_ICONWARNING;
        c.Text = title + "却说：\n\n" +
                 RandomOf4("什么？我不信任你这家伙。 你先把欠人家的钱给还了，然后我们再谈。",
                           "你连债都还不起，怎么支付我的工资？",
                           "我们这儿的钱庄老板说你还欠他很大一笔钱。 认一个穷得要饭的家伙做老大，除非我疯了。",
                           "钱庄老板今天打电话告诉我说你还欠他一笔巨款。 如果他所言是真，那对不起了，我恐怕不能帮你。");
        return c;
    }
    // A mismatch is turned away without any message, and before DoneToday and SlotPrice are asked
    // about an object they do not suit.
    if (!Fits(kind, object) || slot < 0 || slot >= SlotCount(kind)) return c;
    if (DoneToday(kind, object)) {
        c.Flags = MB_ICONINFORMATION;
        AnsiString said;
        if (kind == ServiceTuning)
            said =
                RandomOf2("想继续改装你的爱车？那我们明天见。", "带着你的车明天再来吧。今天我们快下班了，来不及赶工。");
        else if (kind == ServiceCarDisguise)
            said = RandomOf2("还有别的事么？那明天再来。", "明天再来找我吧。今天我们有急活，一整天不得空。");
        else
            said = RandomOf2("有别的要求，请明天再来提。", "一天时间改变这么多不合适，你说呢？");
        c.Text = title + "说道：\n\n" + said;
        return c;
    }
    // Price is filled in before the comparison, so the caller has it even on a refusal. Cash equal
    // to the price is enough: with 500 in hand, 500 passes and 501 does not. A price of 0 passes
    // too unless Cash is negative; the offer text then says that the work cannot be done.
    c.Price = SlotPrice(kind, object, slot);
    if (c.Price > Cash) {
        c.Flags = MB_ICONWARNING;
        c.Text = "这项服务收费为" + FormatMoney(c.Price) + "。你身上可没带那么多钱。";
        return c;
    }
    c.Passed = true;
    return c;
}

// Words the offer that goes with a click. A price of 0 gives a refusal instead, matching
// ApplyService, which does nothing at that price.
AnsiString ServiceOfferText(uint8_t kind, const GGameObject* object, int32_t slot) {
    const int32_t p = SlotPrice(kind, object, slot);
    if (kind == ServiceTuning) {
        if (p == 0) return "无法对其进行改良。";
        AnsiString text;
        const GTuningSlot* s = TuningSlot(object, slot);
        // The sentence on performance is left out for a part that brings no points, while the
        // price is still quoted.
        if (s != nullptr && s->Points > 0) text = "此车将获得" + IntToStr(s->Points) + "点的性能提升。";
        return text + "点击确定按钮接受此服务，并支付" + FormatMoney(p) + "服务费.";
    }
    const GTraceSlot* s = TraceSlot(kind, object, slot);
    // Without a slot the price is 0 as well, so the fallback weight never shows up in a text; it
    // only keeps the null pointer from being read.
    const AnsiString weight = IntToStr(s != nullptr ? s->Weight : 0);
    if (kind == ServiceCarDisguise) {
        if (p == 0) return "这些不能换，不如趁早脱手。";
        return "接受此项服务后，你的安全指数将提升" + weight + "点。点击确定按钮接受此服务，并支付" + FormatMoney(p) +
               ".";
    }
    if (p == 0) return "本处恕不提供面部整形服务。";
    return "接受该项服务后，此人的安全指数将提升" + weight + "点。点击确定按钮接受服务，并支付" + FormatMoney(p) +
           "造型费。";
}

// Carries out the purchase and returns false, with nothing changed, for a mismatch or a price of
// 0. Cash, loans and today's flag are not tested here, so CheckServiceClick has to pass first;
// otherwise Cash could drop below zero.
bool ApplyService(uint8_t kind, GGameObject* object, const GGameObject* place, int32_t slot) {
    if (!Fits(kind, object) || slot < 0 || slot >= SlotCount(kind)) return false;
    const int32_t p = SlotPrice(kind, object, slot);
    if (p == 0) return false;
    Cash -= p;
    if (kind == ServiceTuning) {
        // Fits has confirmed the type, so the cast results here and below are used without a null
        // test.
        AsCar(object)->TuningSlots[slot].Installed = 1;
    } else {
        // Both branches name existing slots, so the reference writes into the object and not into
        // a copy.
        GTraceSlot& s =
            kind == ServiceCarDisguise ? AsCar(object)->EvidenceSlots[slot] : AsPerson(object)->FeatureSlots[slot];
        // From now on RunPoliceInvestigation passes this slot over, since it records unchanged
        // slots only.
        s.Changed = 1;
        // A trackable change goes on record at once, dated today and marked as a record of the
        // change, replacing what was noted of the old look. A slot that is not trackable keeps its
        // record fields.
        if (s.Trackable) {
            s.OnRecord = 1;
            s.RecordIsOfChange = 1;
            s.DayRecorded = GameDay;
            s.Witnessed = 0;
        }
    }
    // The full price counts as goodwill with the group the place belongs to. A null place or an
    // unknown group skips this step, and the service still goes through.
    if (place != nullptr)
        if (GGroup* group = FindGroup(place->GroupId)) group->AddGoodwill(p);
    // Kind and slot were checked at the top, so the purchase name is found; it ends the event line
    // in brackets, for example " (升级引擎).\n".
    const AnsiString money = FormatMoney(p), purchase = " (" + ServicePurchase(kind, slot) + ").\n";
    if (kind == ServiceTuning) {
        // Setting the flag is what makes DoneToday refuse a second tuning; the disguise branches
        // do the same with their own flags.
        AsCar(object)->TunedToday = 1;
        AddEvent("你花费了" + money + "来改良你的爱车" + object->GetName() + purchase, LogNavy, false);
    } else if (kind == ServiceCarDisguise) {
        AsCar(object)->DisguisedToday = 1;
        AddEvent("你花费了" + money + "来易容改装你的爱车" + object->GetName() + purchase, LogNavy, false);
    } else {
        AsPerson(object)->DisguisedToday = 1;
        AddEvent("你最近支付了" + money + "个人造型费，接受造型的是" + object->GetName() + purchase, LogNavy, false);
    }
    return true;
}
