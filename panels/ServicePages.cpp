/*
 * Fills a contacts page with the offers of three services: tuning a car, disguising a car and
 * disguising a person. BuildServiceRows writes the introduction and headers by kind, then adds
 * rows if the object suits the service. Tuning lists every slot of the car, while the two
 * disguises share one routine that picks the car's or the person's trace slots and leaves out
 * those not worth showing. A row's Index holds the slot number, and its Action is the link text,
 * replaced by a "none" text where nothing is on offer.
 */
#include "panels/ServicePages.h"

#include "platform/core/System.h"
#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

// Slots 5, 9 and 10 are upgrades of a part every car has; the others are added.
bool IsUpgrade(int32_t k) { return k == 5 || k == 9 || k == 10; }

// The trace slot of a disguise page, or null for the wrong object or slot.
const GTraceSlot* TraceSlot(uint8_t kind, const GGameObject* object, int32_t k) {
    // The slot count depends on the kind, so the range is checked against that kind before either
    // array is indexed.
    if (k < 0 || k >= ServiceSlotCount(kind)) return nullptr;
    if (kind == PageCarDisguiseKind) {
        if (const GCar* car = AsCar(object)) return &car->EvidenceSlots[k];
    } else if (kind == PagePersonDisguiseKind) {
        if (const GPerson* person = AsPerson(object)) return &person->FeatureSlots[k];
    }
    return nullptr;
}

// Every kind other than the car disguise gets the person's text, so this is meant for the two
// disguise kinds.
AnsiString SlotName(uint8_t kind, int32_t k) {
    return kind == PageCarDisguiseKind ? GetCarEvidenceText(k) : GetPersonFeatureText(k);
}

void TuningPageRows(TContactsPage& page, const GCar* car) {
    // The footer is the sole effect of a tuning already done today; the rows and their links are
    // still built.
    if (car->TunedToday) page.FooterText = "本日已收工，请明日再来改装。";
    for (int32_t k = 0; k < TuningSlotCount; ++k) {
        const GTuningSlot& s = car->TuningSlots[k];
        EntryDescr row;
        row.IconStrip = ServiceStrip(PageTuning);
        // Pictures in the strip count from 1 while Index counts from 0, so slot 0 uses picture 1.
        row.IconPicture = k + 1;
        row.Index = k;
        row.Text = ServiceSlotNames(PageTuning, k)->Text;
        row.Purchase = ServiceSlotNames(PageTuning, k)->Purchase;
        if (s.Installed)
            row.Price = IsUpgrade(k) ? "已升级" : "已安装";
        else
            row.Action = ServiceSlotNames(PageTuning, k)->Action;
        row.State = IntToStr(s.Points);
        // A part not installed at price 500 shows its action and the formatted 500; at price 0 it
        // shows the "none" action and no price. An installed part keeps the word set above, and
        // turns navy if its price is not zero.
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

// The object must already match the kind, because the result of TraceSlot is dereferenced without
// a null check.
void DisguiseRows(TContactsPage& page, uint8_t kind, const GGameObject* object) {
    const bool car = kind == PageCarDisguiseKind;
    if (ServiceDoneToday(kind, object))
        page.FooterText = car ? "今日已对此车进行过易容了。" : "本日已实施过易型，请择日再来。";
    for (int32_t k = 0; k < ServiceSlotCount(kind); ++k) {
        const GTraceSlot& s = *TraceSlot(kind, object, k);
        // A trackable trace is listed once it has been witnessed, any other until it has been
        // changed. Skipped slots leave gaps: if slot 0 is left out, the first row may have Index
        // 1.
        const bool listed = s.Trackable ? s.Witnessed != 0 : s.Changed == 0;
        if (!listed) continue;
        EntryDescr row;
        row.IconStrip = ServiceStrip(kind);
        row.IconPicture = k + 1;
        row.Index = k;
        row.Action = ServiceSlotNames(kind, k)->Action;
        row.Purchase = ServiceSlotNames(kind, k)->Purchase;
        const AnsiString name = SlotName(kind, k);
        if (s.Trackable) {
            if (s.OnRecord && s.RecordIsOfChange) {
                // The age is counted in game days: recorded on day 37 and viewed on day 40, it
                // reads 3.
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
            // A trackable trace gives a range and a fixed one a single figure: a weight of 30
            // reads "0～30" here and "30" below.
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

// Tuning and the car disguise share a caption, which also serves any unknown kind.
AnsiString ServiceDialogCaption(uint8_t kind) { return kind == PagePersonDisguiseKind ? "个人造型" : "改装车辆"; }

// An unknown kind leaves the page untouched. Rows are appended, so those already on the page stay.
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
    // This check has to come before the row builders, which use the object without testing it. A
    // page for an unsuitable object keeps its introduction and headers but gains no rows.
    if (!ServiceFits(kind, object)) return;
    if (kind == PageTuning)
        TuningPageRows(page, AsCar(object));
    else
        DisguiseRows(page, kind, object);
}
