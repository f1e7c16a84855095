#include "panels/ServicePages.h"

#include "platform/core/System.h"
#include "rules/Utilities.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

struct TuningRow {
    const char* Text;
    const char* Action;
    const char* Purchase;
};

const TuningRow TuningRows[TuningSlotCount] = {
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

struct DisguiseRow {
    const char* Action;
    const char* Purchase;
};

const DisguiseRow CarDisguiseRows[EvidenceSlotCount] = {
    {"更换", "更换侧车窗"},         {"更换", "更换后车窗"},   {"更换", "更换点火开关"}, {"修", "更换保险杠"},
    {"修", "更换挡泥板"},           {"修", "修补孔洞"},       {"更换", "更换门锁"},     {"伪造", "伪造保险证明"},
    {"更改", "制造商及车型"},       {"更改", "更换车身颜色"}, {"更改", "换上新的车牌"}, {"更改", "更换车体编号"},
    {"更改", "戳刻伪造的引擎编号"},
};

const DisguiseRow PersonDisguiseRows[FeatureSlotCount] = {
    {"更改", "面容"},     {"染色", "头发染色"}, {"换发型", "更换当前发型"}, {"更改", "配置有色隐形眼镜"},
    {"更改", "更换穿戴"},
};

// Slots 5, 9 and 10 are upgrades of a part every car has; the others are added.
bool IsUpgrade(int32_t k) { return k == 5 || k == 9 || k == 10; }

int32_t SlotCount(uint8_t kind) {
    switch (kind) {
    case PageTuning: return TuningSlotCount;
    case PageCarDisguiseKind: return EvidenceSlotCount;
    case PagePersonDisguiseKind: return FeatureSlotCount;
    default: return 0;
    }
}

// The trace slot of a disguise page, or null for the wrong object or slot.
const GTraceSlot* TraceSlot(uint8_t kind, const GGameObject* object, int32_t k) {
    if (k < 0 || k >= SlotCount(kind)) return nullptr;
    if (kind == PageCarDisguiseKind) {
        if (const GCar* car = AsCar(object)) return &car->EvidenceSlots[k];
    } else if (kind == PagePersonDisguiseKind) {
        if (const GPerson* person = AsPerson(object)) return &person->FeatureSlots[k];
    }
    return nullptr;
}

const GTuningSlot* TuningSlot(const GGameObject* object, int32_t k) {
    const GCar* car = AsCar(object);
    if (car == nullptr || k < 0 || k >= TuningSlotCount) return nullptr;
    return &car->TuningSlots[k];
}

AnsiString SlotName(uint8_t kind, int32_t k) {
    return kind == PageCarDisguiseKind ? GetCarEvidenceText(k) : GetPersonFeatureText(k);
}

// The object is of the page's kind.
bool Fits(uint8_t kind, const GGameObject* object) {
    if (kind == PagePersonDisguiseKind) return AsPerson(object) != nullptr;
    return (kind == PageTuning || kind == PageCarDisguiseKind) && AsCar(object) != nullptr;
}

bool DoneToday(uint8_t kind, const GGameObject* object) {
    if (kind == PagePersonDisguiseKind) {
        const GPerson* person = AsPerson(object);
        return person != nullptr && person->DisguisedToday != 0;
    }
    const GCar* car = AsCar(object);
    if (car == nullptr) return false;
    return kind == PageTuning ? car->TunedToday != 0 : car->DisguisedToday != 0;
}

int32_t SlotPrice(uint8_t kind, const GGameObject* object, int32_t k) {
    if (kind == PageTuning) {
        const GTuningSlot* s = TuningSlot(object, k);
        return s != nullptr ? s->Price : 0;
    }
    const GTraceSlot* s = TraceSlot(kind, object, k);
    return s != nullptr ? s->Price : 0;
}

void TuningPageRows(TContactsPage& page, const GCar* car) {
    if (car->TunedToday) page.FooterText = "本日已收工，请明日再来改装。";
    for (int32_t k = 0; k < TuningSlotCount; ++k) {
        const GTuningSlot& s = car->TuningSlots[k];
        EntryDescr row;
        row.IconStrip = ServiceStrip(PageTuning);
        row.IconPicture = k + 1;
        row.Index = k;
        row.Text = TuningRows[k].Text;
        row.Purchase = TuningRows[k].Purchase;
        if (s.Installed)
            row.Price = IsUpgrade(k) ? "已升级" : "已安装";
        else
            row.Action = TuningRows[k].Action;
        row.State = IntToStr(s.Points);
        if (s.Price != 0) {
            if (s.Installed)
                row.TextColour = RowNavy;
            else
                row.Price = FormatMoney(s.Price);
        } else if (!s.Installed) {
            // An installed part keeps no link; one that cannot be fitted still says why when clicked.
            row.Action = "（无）";
        }
        page.Rows.push_back(row);
    }
}

void DisguiseRows(TContactsPage& page, uint8_t kind, const GGameObject* object) {
    const bool car = kind == PageCarDisguiseKind;
    if (DoneToday(kind, object))
        page.FooterText = car ? "今日已对此车进行过易容了。" : "本日已实施过易型，请择日再来。";
    const DisguiseRow* rows = car ? CarDisguiseRows : PersonDisguiseRows;
    for (int32_t k = 0; k < SlotCount(kind); ++k) {
        const GTraceSlot& s = *TraceSlot(kind, object, k);
        const bool listed = s.Trackable ? s.Witnessed != 0 : s.Changed == 0;
        if (!listed) continue;
        EntryDescr row;
        row.IconStrip = ServiceStrip(kind);
        row.IconPicture = k + 1;
        row.Index = k;
        row.Action = rows[k].Action;
        row.Purchase = rows[k].Purchase;
        const AnsiString name = SlotName(kind, k);
        if (s.Trackable) {
            if (s.OnRecord && s.RecordIsOfChange) {
                row.Text = "警方基本不可能了解 " + name +
                           (car ? "，此部位刚刚改头换面过，就在" : "，不久前针对此处刚易过容，就在") +
                           IntToStr(int64_t(GameDay) - s.DayRecorded) + "天之前。";
                row.TextColour = RowNavy;
            } else if (s.OnRecord) {
                row.Text = "警方已确实掌握了 " + name + ".";
                row.TextColour = RowMaroon;
            } else {
                row.Text = "警方有可能掌握了" + name + ".";
            }
            row.State = "0～" + IntToStr(s.Weight);
        } else {
            row.Text = AdvancedMode ? name + "." : "警方已掌握了" + name + ".";
            row.TextColour = RowMaroon;
            row.State = IntToStr(s.Weight);
        }
        if (s.Price != 0)
            row.Price = FormatMoney(s.Price);
        else
            row.Action = "（无）";
        page.Rows.push_back(row);
    }
}

} // namespace

AnsiString ServiceStrip(uint8_t kind) {
    switch (kind) {
    case PageTuning: return "cartunings";
    case PageCarDisguiseKind: return "carads";
    case PagePersonDisguiseKind: return "personads";
    default: return AnsiString();
    }
}

AnsiString ServiceDialogCaption(uint8_t kind) { return kind == PagePersonDisguiseKind ? "个人造型" : "改装车辆"; }

AnsiString ServicePurchase(uint8_t kind, int32_t k) {
    if (k < 0 || k >= SlotCount(kind)) return AnsiString();
    switch (kind) {
    case PageTuning: return TuningRows[k].Purchase;
    case PageCarDisguiseKind: return CarDisguiseRows[k].Purchase;
    default: return PersonDisguiseRows[k].Purchase;
    }
}

void BuildServiceRows(TContactsPage& page, uint8_t kind, const GGameObject* object) {
    if (kind == PageTuning) {
        page.IntroText = "将车辆送去改装，可提升车辆的速度及身价。";
        page.Headers[0] = "车身部件", page.Headers[1] = "效果", page.Headers[2] = "行动";
    } else if (kind == PageCarDisguiseKind || kind == PagePersonDisguiseKind) {
        page.IntroText = kind == PageCarDisguiseKind
                             ? "为了尽可能不被警方当路拦截，不如来个改头换面；另在卖车时也能换个更好的价钱。"
                             : "为了不让警方根据已掌握的信息按图索骥，易型术实为上策。";
        page.Headers[0] = "可能招致麻烦的不安全因素", page.Headers[1] = "危险指数", page.Headers[2] = "行动";
    } else {
        return;
    }
    if (!Fits(kind, object)) return;
    if (kind == PageTuning)
        TuningPageRows(page, AsCar(object));
    else
        DisguiseRows(page, kind, object);
}

TServiceCheck CheckServiceClick(uint8_t kind, const GGameObject* object, const GGameObject* place, int32_t slot) {
    TServiceCheck c;
    const GServPlace* servPlace = AsServPlace(place);
    if (servPlace == nullptr) {
        c.Flags = MB_ICONINFORMATION;
        c.Text = kind == PagePersonDisguiseKind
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
    if (!Fits(kind, object) || slot < 0 || slot >= SlotCount(kind)) return c;
    if (DoneToday(kind, object)) {
        c.Flags = MB_ICONINFORMATION;
        AnsiString said;
        if (kind == PageTuning)
            said =
                RandomOf2("想继续改装你的爱车？那我们明天见。", "带着你的车明天再来吧。今天我们快下班了，来不及赶工。");
        else if (kind == PageCarDisguiseKind)
            said = RandomOf2("还有别的事么？那明天再来。", "明天再来找我吧。今天我们有急活，一整天不得空。");
        else
            said = RandomOf2("有别的要求，请明天再来提。", "一天时间改变这么多不合适，你说呢？");
        c.Text = title + "说道：\n\n" + said;
        return c;
    }
    c.Price = SlotPrice(kind, object, slot);
    if (c.Price > Cash) {
        c.Flags = MB_ICONWARNING;
        c.Text = "这项服务收费为" + FormatMoney(c.Price) + "。你身上可没带那么多钱。";
        return c;
    }
    c.Passed = true;
    return c;
}

AnsiString ServiceOfferText(uint8_t kind, const GGameObject* object, int32_t slot) {
    const int32_t p = SlotPrice(kind, object, slot);
    if (kind == PageTuning) {
        if (p == 0) return "无法对其进行改良。";
        AnsiString text;
        const GTuningSlot* s = TuningSlot(object, slot);
        if (s != nullptr && s->Points > 0) text = "此车将获得" + IntToStr(s->Points) + "点的性能提升。";
        return text + "点击确定按钮接受此服务，并支付" + FormatMoney(p) + "服务费.";
    }
    const GTraceSlot* s = TraceSlot(kind, object, slot);
    const AnsiString weight = IntToStr(s != nullptr ? s->Weight : 0);
    if (kind == PageCarDisguiseKind) {
        if (p == 0) return "这些不能换，不如趁早脱手。";
        return "接受此项服务后，你的安全指数将提升" + weight + "点。点击确定按钮接受此服务，并支付" + FormatMoney(p) +
               ".";
    }
    if (p == 0) return "本处恕不提供面部整形服务。";
    return "接受该项服务后，此人的安全指数将提升" + weight + "点。点击确定按钮接受服务，并支付" + FormatMoney(p) +
           "造型费。";
}

bool ApplyService(uint8_t kind, GGameObject* object, const GGameObject* place, int32_t slot) {
    if (!Fits(kind, object) || slot < 0 || slot >= SlotCount(kind)) return false;
    const int32_t p = SlotPrice(kind, object, slot);
    if (p == 0) return false;
    Cash -= p;
    if (kind == PageTuning) {
        AsCar(object)->TuningSlots[slot].Installed = 1;
    } else {
        GTraceSlot& s =
            kind == PageCarDisguiseKind ? AsCar(object)->EvidenceSlots[slot] : AsPerson(object)->FeatureSlots[slot];
        s.Changed = 1;
        if (s.Trackable) {
            s.OnRecord = 1;
            s.RecordIsOfChange = 1;
            s.DayRecorded = GameDay;
            s.Witnessed = 0;
        }
    }
    if (place != nullptr)
        if (GGroup* group = FindGroup(place->GroupId)) group->AddGoodwill(p);
    const AnsiString money = FormatMoney(p), purchase = " (" + ServicePurchase(kind, slot) + ").\n";
    if (kind == PageTuning) {
        AsCar(object)->TunedToday = 1;
        AddEvent("你花费了" + money + "来改良你的爱车" + object->GetName() + purchase, RowNavy, false);
    } else if (kind == PageCarDisguiseKind) {
        AsCar(object)->DisguisedToday = 1;
        AddEvent("你花费了" + money + "来易容改装你的爱车" + object->GetName() + purchase, RowNavy, false);
    } else {
        AsPerson(object)->DisguisedToday = 1;
        AddEvent("你最近支付了" + money + "个人造型费，接受造型的是" + object->GetName() + purchase, RowNavy, false);
    }
    return true;
}
