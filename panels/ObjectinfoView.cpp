/*
 * Works out what the frame should display for a given state, as plain data without touching any
 * control. BuildObjectInfoView runs a ViewBuilder once; it looks up the object's group and a
 * related quest, then lets the group, object and item parts fill one shared TObjectInfoView.
 * Pictures and gauges accumulate, while texts and buttons are overwritten by whichever part writes
 * last, so the order of the parts matters. Besides the state it reads world globals such as Debts,
 * Quests, Cities, AdvancedMode and ActionScreenOpen, so the same state can give a different view
 * later.
 */
#include "panels/ObjectinfoView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/State.h"

const char InfoHint[] = "点击后查看详细信息…";

namespace {

// Tops of the nine info rows; the gauge of row r sits at (6, InfoTop(r)).
int32_t InfoTop(int r) { return 108 + 20 * r; }

// The button tops serve here only to place the goodwill gauge above a button: 233 - 22 puts it at
// 211 for a loan, 261 - 25 at 236 for a bribe.
const int32_t Btn1Top = 233;
const int32_t Btn2Top = 261;

AnsiString Num(int64_t n) { return IntToStr(n); }

// Percent with two decimals, as "##0.00" writes it.
AnsiString Percent(double rate) {
    // Takes a fraction, not a percentage: 0.015 becomes "1.50". The percent sign is left to the
    // caller.
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.2f", 100.0 * rate);
    return buffer;
}

// Cuts towards zero and does not round, so 12.9 is shown as 12 and -0.5 as 0.
int32_t Whole(double goodwill) { return static_cast<int32_t>(std::trunc(goodwill)); }

// Good for one view only, since the parts keep adding to v. It holds the state by reference, so
// the state must outlive the builder.
class ViewBuilder {
public:
    explicit ViewBuilder(const TObjectInfoState& state) : s(state) {}

    TObjectInfoView Build() {
        // May be null, when nothing is selected or the group is not found. A car or a service
        // place then adds nothing to the view, while a person is still described without the
        // leader and driver buttons.
        GGroup* objectGroup = s.Object != nullptr ? FindGroup(s.Object->GroupId) : nullptr;
        RelatedQuest();
        if (s.Group != nullptr) GroupView(s.Group);
        if (GCar* car = AsCar(s.Object)) CarView(car, objectGroup);
        if (GMiscPlace* place = AsMiscPlace(s.Object)) MiscPlaceView(place);
        if (GServPlace* place = AsServPlace(s.Object)) {
            if (objectGroup != nullptr) ServPlaceView(place, objectGroup);
        }
        if (GPerson* person = AsPerson(s.Object)) PersonView(person, objectGroup);
        if (s.Item != nullptr) ItemView(s.Item, s.ItemOwner);
        return v;
    }

private:
    const TObjectInfoState& s;
    TObjectInfoView v;

    // For a range, callers pass the upper end as second and the lower end as value; a gauge with a
    // single figure passes 0 as second.
    void Gauge(int32_t x, int32_t y, int32_t second, int32_t value, const AnsiString& label, int32_t style) {
        v.Gauges.push_back(TGaugeView{x, y, second, value, label, style});
    }
    // The row number sets both the gauge's position and the info button beside it: row 4 lies at
    // 108 + 80 = 188 and enables Info[4]. InfoSheetFor picks the sheet by the same number, so
    // moving a gauge that has info means changing that function too.
    void RowGauge(int r, int32_t second, int32_t value, const AnsiString& label, int32_t style, bool info) {
        Gauge(6, InfoTop(r), second, value, label, style);
        if (info) v.Info[r] = TButtonView{RowInfo, InfoHint, true};
    }
    void Picture(TPictureView::Source from, const GGameObject* object, int32_t cellWidth) {
        TPictureView p;
        p.From = from;
        p.Object = object;
        p.CellWidth = cellWidth;
        v.Pictures.push_back(p);
    }
    // Enables the button every time; a caller that wants it greyed out must clear Enabled
    // afterwards.
    static void Set(TButtonView& button, int32_t row, const AnsiString& hint) { button = TButtonView{row, hint, true}; }

    void RelatedQuest() {
        int32_t q = FindQuestFor(s.Object, s.Item);
        // The index is checked against the table before use because -1 stands for no quest, and a
        // slot in the table may be empty.
        if (q < 0 || q >= QuestCount || Quests[q] == nullptr) return;
        const GQuest* quest = Quests[q];
        GServPlace* giver = FindServPlace(quest->GiverPlaceType, quest->GiverId);
        // Without a giver there is neither a talk button's target nor a hint, so both stay unset
        // together.
        if (giver == nullptr) return;
        v.QuestGiver = giver;
        v.QuestHint = giver->GetTitle() + "，在" + GetCityName(static_cast<int32_t>(GetGroupCity(giver->GroupId))) +
                      "有一项相关的任务。";
    }

    bool HasRelatedQuest(const GGameObject* object, const GBagItem* item) const {
        return FindQuestFor(object, item) != -1;
    }

    void GroupView(GGroup* g) {
        TPictureView icon;
        icon.From = TPictureView::GroupIcon;
        icon.Group = g;
        icon.X = 46;
        icon.Y = 1;
        icon.Framed = false;
        icon.Transparent = true;
        v.Pictures.push_back(icon);
        // Only these three kinds get the gauge here. Garages and hideouts draw theirs higher up,
        // in SlotView, and the remaining kinds with goodwill show it on their service place.
        if (g->Kind == GroupHospital || g->Kind == GroupSchool || g->Kind == GroupMechanic)
            Gauge(6, 248, 0, Whole(g->Goodwill), "好感", 2);

        AnsiString city = GetCityName(static_cast<int32_t>(g->City));
        AnsiString price = FormatMoney(g->GetServicePrice());
        int32_t capacity = g->Derived.Capacity;
        AnsiString& d = v.Description;
        switch (g->Kind) {
        case GroupTarget:
            d = g->GetName() + ".\n\n";
            Gauge(6, 248, 0, g->SceneDistance, "距离", 10);
            break;
        case GroupCrew: CrewView(g); break;
        case GroupCarStash: d = "附近一片隐秘的荒废地块，在此停放赃车再合适不过了。"; break;
        case GroupGarage:
            d = "一处经过精心伪装的车库。躲避警方扫荡时，可把赃车暂藏于此处。";
            if (capacity > 0)
                d += "\n在此可至多停放" + Num(capacity) + "辆车。" + "每辆车每日的停放费用是" + price +
                     "，无车停放时不计费。";
            else
                d += "\n你在这个城市没租车库。";
            SlotView(g, RowExpandGarage, "租用新车库，停放更多车辆。");
            break;
        case GroupHideout:
            d = "位于城郊结合部的公寓区。也许哪天遇上警察搜捕或是匪徒追杀，这儿能救你的命。";
            if (capacity > 0)
                d += "\n在此可至多容纳" + Num(capacity) + "人居住。" + "每人每日入住租金为" + price +
                     "，无人居住时不收费。";
            else
                d += "\n你在这个城市没有藏身处。";
            SlotView(g, RowExpandHideout, "租用更大的藏身处。");
            break;
        case GroupCarPark: d = "停车场。\n高科技电子偷车设备的试验场。"; break;
        case GroupMainRoad: d = "繁忙的主干道。\n眼睛一眨，一辆好车就归你了。"; break;
        case GroupRacePlace:
            d = "飚车场。\n\n场所竞速：多位选手同场角逐，下注后进入比赛，获胜者独揽全部赌注。\n\n单独对决：挑选单台"
                "赛车作为竞速对手，获胜者获得对方赛车的所有权。";
            break;
        case GroupDowntown: d = "中心商业区。\n对偷中老手而言是块财气四溢的宝地。"; break;
        case GroupResidential: d = "居民住宅区。\n目标多，收入自然多。"; break;
        case GroupBank: d = "连缀在商业大道一侧的银行群。"; break;
        case GroupSupermarket: d = "星罗棋布的商店群。警局离这儿有好几条路，可以大胆下手。"; break;
        case GroupLocalGang: d = "当地匪帮的势力网络已散布在整个" + city + "."; break;
        case GroupMafiaBoss: d = "黑手党头目的老巢，防卫森严。"; break;
        case GroupHospital:
            d = "医生可助伤者恢复，每日治疗费用为" + price + "，请将伤者安排在医生下方的方格内。";
            break;
        case GroupSchool: {
            d = "学习" + g->GetName() + ".\n\n";
            // A trainer's ObjectId doubles as the number of the skill taught. If the school has no
            // trainer, only the heading is shown.
            if (const GServPlace* trainer = FindServPlaceInGroup(ServTrainer, g->Id))
                d += "在此可学习" + GetSkillName(static_cast<int32_t>(trainer->ObjectId)) + ",每日" + price +
                     "作为学费，学至" + "30" + "点技能封顶。";
            break;
        }
        case GroupBlackShop: d = "地下黑店，位于" + city + "。在此可购买作案工具和武器，或将赃车套现。"; break;
        case GroupMechanic:
            d = "非法修车铺，位于" + city + "。只需将车停在车铺，修理工可将旧车逐渐修复，每日修理费为" + price +
                "，不讲价.";
            break;
        case GroupOfficer:
            d = "通吃黑白，横行" + city +
                "的不法恶警。如果愿意下本收买，在必要时他能为你引开警方的视线。如果混的熟了，他还会预先告知警方在本"
                "市即将展开的搜捕行动。";
            break;
        case GroupAirport: d = "机场-坐落于" + city + "。可在此搭机飞往其他城市。"; break;
        case GroupInformer: d = "你的线人，住在" + city + "。付点小钱，就能获知你需要的当地信息。"; break;
        case GroupLoanShark: d = "高利贷商人，常驻" + city + "。最乐意的就是别人开口借钱。"; break;
        default: break;
        }
    }

    void SlotView(GGroup* g, int32_t row, const AnsiString& hint) {
        Gauge(6, 228, 0, Whole(g->Goodwill), "好感", 2);
        // Growth stops at six slots: with 5 the button and the price of the next slot appear, with
        // 6 both are left out and only the goodwill gauge remains.
        if (g->Derived.Capacity < 6) {
            Set(v.Btn2, row, hint);
            v.Price = FormatMoney(g->GetExpandPrice());
        }
    }

    void CrewView(GGroup* g) {
        AnsiString& d = v.Description;
        // An enemy group shows just its name and distance; none of the gang's own figures below
        // apply to it.
        if (g->EnemyGroup) {
            d = g->GetName() + ".\n\n";
            Gauge(6, 248, 0, g->SceneDistance, "距离", 10);
            return;
        }
        d = "当前的行动小组。请将需要外出执行任务的角色及车辆指派到该组中。\n\n";
        // An empty group, or one with a civilian in it, keeps the plain introduction and gets no
        // leader, driver, vehicle or gauges.
        if (g->Derived.Members < 1 || g->Derived.Civilians != 0) return;
        // An id of 0 means that nobody holds the post. FindMember may also find nobody, so both
        // pointers are tested again before a name is read.
        GPerson* leader = g->Derived.LeaderId != 0 ? g->FindMember(g->Derived.LeaderId) : nullptr;
        GPerson* driver = g->Derived.DriverId != 0 ? g->FindMember(g->Derived.DriverId) : nullptr;
        GCar* car = g->GetCar();
        if (AdvancedMode) d += leader != nullptr ? "行动组长: " + leader->GetName() + "\n" : AnsiString("无\n");
        d += driver != nullptr ? "团队司机: " + driver->GetName() + "\n" : AnsiString("无\n");
        d += car != nullptr ? "现用车辆:" + car->GetName() + "\n\n" : AnsiString("安步当车\n\n");
        int32_t low = 0, high = 0;
        g->GetMeanSafetyIndex(low, high);
        RowGauge(7, high, low, "安全指数均值", 2, true);
        // Car and driver may both be null here, for a crew on foot. The gauge runs from the speed
        // itself up to RangeTop of it.
        int32_t speed = GetMoveSpeed(car, driver);
        RowGauge(8, RangeTop(speed), speed, "移动速度", 2, true);
    }

    void CarView(GCar* car, GGroup* g) {
        // The group decides which gauges and which second button a car gets, so without one the
        // view is left as it was.
        if (g == nullptr) return;
        Picture(TPictureView::ObjectPicture, car, 130);
        v.Description = car->GetDescription();
        if (car->Model.PrimeCost > 0) v.Status = FormatMoney(car->GetPrice(100.0));
        RowGauge(3, 0, static_cast<int32_t>(car->Condition), "成色", 7, true);
        bool gang = car->GangOwned != 0;
        // Rows 4 and 5 have two meanings. A car that is not the gang's, in a group with no able
        // members, shows its two defence levels there; otherwise they may hold the safety index
        // and the tuning. Those two pass info as false, because InfoSheetFor would open the
        // defence sheets for these rows.
        if (!gang && g->Derived.Able == 0) {
            RowGauge(4, 0, car->Security.PhysicalDefence, "物理防御等级", 1, true);
            RowGauge(5, 0, car->Security.ElectronicDefence, "电子防御等级", 1, true);
        } else {
            if (gang) {
                int32_t low = 0, high = 0;
                car->GetSafetyIndex(low, high);
                RowGauge(4, high, low, "安全指数", 2, false);
            }
            if (car->Model.SetType == SetRacing) RowGauge(5, 0, car->GetTuning(), "性能", 2, false);
            int32_t speedPart = 0;
            // The call returns the whole rating and stores a part of it in speedPart; the gauge
            // takes the part as its value and the whole as its second figure.
            int32_t whole = car->GetSpeedRating(&speedPart);
            RowGauge(6, whole, speedPart, "速度表现", 3, true);
        }
        // While the action screen is open the car is only described: everything from here on is a
        // button.
        if (ActionScreenOpen) return;
        v.CarDisguise = gang;
        v.CarTuning = gang && car->Model.SetType == SetRacing && !IsMotorbikeModel(car->Model);
        if (gang) {
            Set(v.Btn2, RowDrive, "驱车前往其他城市");
            // A car that a quest asks for cannot be sold from here; the quest button takes the
            // place of the sale.
            if (!HasRelatedQuest(car, nullptr))
                Set(v.Btn3, RowSell, "把车卖给黑店老板");
            else
                v.Quest = true;
            v.Delete = true;
            v.DeleteHint = "就地弃车";
        } else if (car->Model.SetType == SetPolice) {
            // A police car offers its computer instead of theft, and no second way to take it,
            // whatever group it stands in.
            Set(v.Btn1, RowPoliceComputer, "利用车内的电脑登陆数据库，查询警方已掌握的信息");
        } else {
            Set(v.Btn1, RowStealCar, "偷盗此车");
            // The second button depends on where the car stands. In groups not listed, plain theft
            // is the only offer.
            switch (g->Kind) {
            case GroupCarPark: Set(v.Btn2, RowKeyCode, "先截获电子遥控密码，再下手偷车"); break;
            case GroupMainRoad: Set(v.Btn2, RowCarjack, "劫持此车"); break;
            case GroupRacePlace: Set(v.Btn2, RowRace, "与此车的车主单独比赛飚车"); break;
            case GroupDowntown: Set(v.Btn2, RowTowAway, "用牵引车拖走这辆车"); break;
            default: break;
            }
        }
    }

    // Describes a place that can be robbed, raced at or attacked. The gauges use rows 4 and 5
    // because InfoSheetFor expects a house and a gang there, and the place type then selects the
    // single action for Btn1.
    void MiscPlaceView(GMiscPlace* place) {
        Picture(TPictureView::ObjectPicture, place, 100);
        v.Description = place->GetDescription();
        if (place->PlaceType == MiscHouse) {
            RowGauge(4, 0, place->Wealth, "物理防御等级", 1, true);
            RowGauge(5, 0, place->Security, "电子防御等级", 1, true);
        } else if (place->PlaceType == MiscGang) {
            RowGauge(5, 0, place->GangThreat, "黑帮威胁值", 4, true);
        }
        if (ActionScreenOpen) return;
        switch (place->PlaceType) {
        case MiscAtm: Set(v.Btn1, RowPickpocket, "尾随路人，伺机行窃"); break;
        case MiscRaceArea: Set(v.Btn1, RowRace, "参加街头飚车赛"); break;
        case MiscHouse: Set(v.Btn1, RowBurglary, "入室盗窃财物"); break;
        case MiscBank: Set(v.Btn1, RowBankRobbery, "抢劫银行"); break;
        case MiscShop: Set(v.Btn1, RowShopRobbery, "打劫超市"); break;
        case MiscGang: Set(v.Btn1, RowAttack, "袭击该匪首"); break;
        default: break;
        }
    }

    // Needs a group, which Build checks before calling. Each type adds its advice to the place's
    // own description; lender, boss, official and informer go to helpers because their text
    // depends on debts or on the last payment.
    void ServPlaceView(GServPlace* place, GGroup* g) {
        Picture(TPictureView::ObjectPicture, place, 100);
        v.Quest = FindQuestOfferedBy(place) != -1;
        AnsiString& d = v.Description;
        d = place->GetDescription();
        int32_t goodwill = Whole(g->Goodwill);
        switch (place->PlaceType) {
        case ServDoctor: d += "\n\n将准备疗伤的同伴图标拖动到医生下方的空格内。"; break;
        case ServStylist:
            d += "\n\n改变衣着外貌，有助逃脱警方追查。\n选择准备接受造型的同伴，点击“安全指数”旁的面具图标，然后选择"
                 "下一步造型方案。";
            break;
        case ServRepairShop:
            d += "\n\n将准备修理的车辆拖动到修理工下方的空格内。\n若打算车辆改装，选择车辆后点击“性能”旁的扳手图标。";
            break;
        case ServForger:
            d += "\n\n使你的赃车披上“合法”的外衣。\n选择准备易容的车辆，点击“安全指数”旁的面具图标，然后选择下一步易"
                 "容方案。";
            break;
        case ServTrainer: d += "\n\n将欲参加学习的同伴图标拖动到学习班下方的空格内。"; break;
        case ServStore:
            d += "\n\n所有贩卖商品都陈列在下方的物品栏中。如果需要什么，选中后点击“买入”按钮。";
            Gauge(6, 248, 0, goodwill, "好感", 2);
            break;
        case ServDealer: d += "\n\n如果你想把赃车或是别的什么变卖套现，选择该物品后，点击“卖出”按钮。"; break;
        case ServBoss:
        case ServLender: DebtView(place, g); break;
        case ServOfficial:
            d += "\n\n";
            OfficialView(g);
            break;
        case ServAirport:
            d += "\n\n";
            d += "在机场，可搭乘飞机前往另一城市；\n债款还清后，手持一张机票就能远走天涯……";
            Set(v.Btn1, RowFly, "搭机前往其他城市");
            Set(v.Btn2, RowRetire, "金盆洗手，退隐天涯");
            break;
        case ServInformer:
            d += "\n\n";
            InformerView(g);
            break;
        default: break;
        }
    }

    void PayText(const AnsiString& text) {
        // The flag tells a deliberate suggestion from none at all: an empty PayText without it
        // does not mean that the field should be emptied.
        v.SetPayText = true;
        v.PayText = text;
    }

    void OfficialView(GGroup* g) {
        AnsiString& d = v.Description;
        // Cities are numbered from 1 but stored from 0. With no valid current city both figures
        // stay 0, which leads to the last branch below, where readiness is at its minimum.
        const GCityInfo* city = CurrentCity >= 1 && CurrentCity <= CityCount ? &Cities[CurrentCity - 1] : nullptr;
        int32_t r = city != nullptr ? city->PoliceReadiness : 0;
        int32_t m = city != nullptr ? city->MinPoliceReadiness : 0;
        // Three cases: with a minimum of 10, a readiness of 50 can be bribed down, 95 is refused
        // without a pay button, and 10 is already the floor, where money is still accepted.
        // Exactly 90 can still be bribed.
        if (r > m && r <= 90) {
            if (s.BribeFailed) {
                d += "这回你的钱没起作用，希望下次更走运些……";
            } else {
                d += "贿赂的数目越大，我方通缉指数减半的几率越高。";
                // The chance quoted is worked out for the sample sum of 5000, from the current
                // readiness and goodwill, not for what the player has typed.
                d += "\n若支付" + FormatMoney(5000) + "，通缉指数减半的概率为" +
                     Num(WholePercent(BribeChance(5000, r, g->Goodwill))) + "%.";
                // After a successful payment no new sum is suggested.
                if (!s.PaySucceeded) PayText("5000");
            }
            Set(v.Btn2, RowPay, "支付贿款");
        } else if (r > 90) {
            d += "“把你的臭钱拿走，恕我无能为力！”他义正词严地说道。";
        } else {
            d += "你在这个城市的警方通缉水平已达底线，无法再低了。";
            PayText("5000");
            Set(v.Btn2, RowPay, "进献贿款");
        }
        Gauge(6, Btn2Top - 25, 0, Whole(g->Goodwill), "好感", 2);
    }

    void InformerView(GGroup* g) {
        AnsiString& d = v.Description;
        // The order of the tests matters: a failed payment is reported even if all contacts are
        // known. Once they are known no pay button is offered, so PayShown ends up false.
        if (s.InformerFailed) {
            d += "这回你的钱没起作用，希望下次更走运些……";
            Set(v.Btn2, RowPay, "支付情报费");
        } else if (s.AllContactsKnown) {
            d += "经过一番详细的打探，你已获悉了该城内所有的联络地点。";
            if (!s.PaySucceeded) PayText("500");
        } else {
            d += s.PaySucceeded ? "通过打探，你结识了新的联络人!" : "支付的情报费越可观，结识新联络人的机会就越大。";
            d += "\n若支付" + FormatMoney(500) + "，结识新人的几率为" +
                 Num(WholePercent(InformerChance(500, g->Goodwill))) + "%.";
            Set(v.Btn2, RowPay, "支付情报费");
            if (!s.PaySucceeded) PayText("500");
        }
        Gauge(6, Btn2Top - 25, 0, Whole(g->Goodwill), "好感", 2);
    }

    // Serves both kinds of creditor. With no debt a lender offers a new loan and a boss only
    // confirms that all is repaid; with a debt both get the repayment button, and no further loan
    // is offered until it is settled.
    void DebtView(GServPlace* place, GGroup* g) {
        AnsiString& d = v.Description;
        bool lender = place->PlaceType == ServLender;
        int32_t n = 0;
        // n receives the number of debts to this creditor and i the place of one of them in Debts,
        // or a value out of range when there is none.
        int32_t i = FindDebt(place->PlaceType, place->ObjectId, &n);
        const GDebt* debt = i >= 0 && i < DebtCount ? Debts[i] : nullptr;
        if (debt == nullptr) {
            if (lender) {
                d += "\n\n凭你的信用可在此借贷" + FormatMoney(GetMaxLoan()) + "，每日利率定为" +
                     Percent(GetLenderDailyRate(g)) + "%，贷款期限为" + "60" + "天。";
                Gauge(6, Btn1Top - 22, 0, Whole(g->Goodwill), "好感", 2);
                Set(v.Btn1, RowBorrow, "贷款确认");
                v.SetBorrowText = true;
                // The suggested loan is the most that can be borrowed, the same sum the text above
                // names.
                v.BorrowText = Num(GetMaxLoan());
            } else {
                d += "\n\n你还清了贷款。";
            }
            return;
        }
        // Several debts change only the opening sentence. The amount, rate, term and reason below
        // are those of the single debt found, so the others appear one at a time as they are paid
        // off.
        d += n == 1 ? AnsiString("你还欠他一笔贷款：\n\n")
                    : "他曾经" + Num(n) + "次借钱与你。你得先把以下债款还清：\n\n";
        d += FormatMoney(debt->Amount) + "，每日利率" + Percent(debt->DailyRate) + "%，还债";
        // Zero means due today, a negative number overdue, and 3 reads as three days left.
        if (debt->DaysLeft == 0)
            d += "期限就在今天。";
        else if (debt->DaysLeft < 0)
            d += "期限已过。";
        else
            d += "期限还剩下" + Num(debt->DaysLeft) + "天。";
        d += "立了借据" + debt->Reason + ".";
        if (lender) Gauge(6, Btn2Top - 22, 0, Whole(g->Goodwill), "好感", 2);
        Set(v.Btn2, RowPay, "偿还贷款");
        // Suggests paying off this debt in full.
        PayText(Num(debt->Amount));
    }

    void PersonView(GPerson* person, GGroup* g) {
        Picture(TPictureView::ObjectPicture, person, 100);
        v.Description = person->GetName();
        // The test for death comes second so that it overrides unconsciousness when both hold.
        if (person->IsUnconscious()) v.Status = "昏迷";
        if (person->IsDead()) v.Status = "死亡";
        bool crewMember = person->Template.PersonType == PersonCrew;
        if (!s.ContactMode) Set(v.Moniker, RowInfo, InfoHint);
        // The hero can never be dismissed, nor can anyone during an action or a call;
        // FireShownPerson checks the call again on the click.
        if (crewMember && !person->Hero && !ActionScreenOpen && !s.ContactMode) Set(v.Fire, RowFire, "解雇此人");
        if (!person->IsCivilian() && !person->IsRacer() && AdvancedMode) {
            Gauge(108, 44, 0, person->Leadership, "", 8);
            Set(v.LeaderInfo, RowInfo, InfoHint);
        }
        if (person->Hero && AdvancedMode) {
            Gauge(108, 64, 0, Respect, "", 9);
            Set(v.RespectInfo, RowInfo, InfoHint);
        }
        if (g != nullptr && g->Kind == GroupCrew && crewMember && !s.ContactMode && AdvancedMode) {
            // Naming a leader or driver takes at least two members, so a crew of one sees both
            // buttons greyed out. The present holder's own button is greyed out as well, since
            // choosing them again would change nothing.
            bool able = !person->IsDead() && !person->IsUnconscious() && g->Derived.Members > 1;
            Set(v.SetLeader, RowSetLeader, "指定此人为团伙头目");
            v.SetLeader.Enabled = able && g->Derived.LeaderId != person->ObjectId;
            Set(v.SetDriver, RowSetDriver, "指定此人为团伙正职司机");
            v.SetDriver.Enabled = able && g->Derived.DriverId != person->ObjectId;
        }
        RowGauge(1, 0, person->Health, "健康值", 6, false);
        if (crewMember) {
            int32_t low = 0, high = 0;
            person->GetSafetyIndex(low, high);
            RowGauge(2, high, low, "安全指数", 2, false);
            v.PersonDisguise = !ActionScreenOpen && !s.ContactMode;
        }
        // Skills 1 to 6 fill rows 3 to 8, the last row there is, so a seventh skill would not fit.
        // A skill the person cannot have leaves its row blank and does not move the others up,
        // which keeps the row usable as the skill number in InfoSheetFor.
        for (int32_t skill = 1; skill <= SkillCount; ++skill) {
            if (!person->CanHaveSkill(skill)) continue;
            // The base skill is the value and the effective skill the second figure, so the gauge
            // can show the difference between them.
            RowGauge(skill + 2, person->GetEffectiveSkill(skill), person->GetSkill(skill), GetSkillName(skill), 1,
                     true);
        }
    }

    // Writes the item's facts first and decides about buttons last. Each early return below
    // therefore cuts off only buttons, not the description.
    void ItemView(GBagItem* item, GGameObject* owner) {
        const GItemInfo& info = item->Info;
        if (info.Price > 0) v.Status = FormatMoney(item->GetSellPrice(100.0));
        TPictureView p;
        p.From = TPictureView::ItemPicture;
        p.Item = item;
        v.Pictures.push_back(p);

        AnsiString skill = GetSkillName(info.Skill);
        // The order of Stats is fixed: bonus, required level, damage, hit chance. A figure of 0
        // means that the item lacks the property, and its line is left out.
        int32_t bonus = info.Stats[0], level = info.Stats[1], damage = info.Stats[2], hit = info.Stats[3];
        AnsiString& d = v.Description;
        d = item->GetDescription() + "\n\n";
        if (level > 0) d += "装备条件: " + Num(level) + " " + skill + "\n";
        if (bonus > 0) d += "加成: +" + Num(bonus) + "点/ " + skill + "\n";
        if (damage > 0) d += "杀伤力: " + Num(damage) + "～" + Num(RangeTop(damage)) + "\n";
        // A chance of 100 is left out, as is 0; only 1 to 99 is printed. The range test relies on
        // the weapon categories lying between CatFirearm and CatBareHands in the enum, so a new
        // category placed between them would be worded as a weapon.
        if (hit > 0 && hit < 100) {
            if (info.Category >= CatFirearm && info.Category <= CatBareHands)
                d += "目标击中率: " + Num(hit) + "%" + (info.Category == CatFirearm ? "上限" : "") + "\n";
            else
                d += "成功概率: " + Num(hit) + "%\n";
        }
        // The section is named after its placeholder item. Items that belong in the bag need no
        // such line.
        if (info.PreferredSection != SectionBag && !info.Placeholder)
            d += "装备位置: " + GetItemName(GetSectionPlaceholderItem(info.PreferredSection)) + "\n";

        // A placeholder stands for an empty section, so it can be neither dropped, sold nor
        // bought.
        if (info.Placeholder) return;
        const GCar* car = AsCar(owner);
        const GPerson* person = AsPerson(owner);
        const GServPlace* store = AsServPlace(owner);
        // Held by the gang means in a car it owns or on a crew member; only such items can be
        // thrown away or sold.
        bool gangHeld =
            (car != nullptr && car->GangOwned) || (person != nullptr && person->Template.PersonType == PersonCrew);
        // Comes before the action screen test, so an item can still be dropped during an action,
        // unlike a car, whose delete button CarView sets after that test.
        if (gangHeld) {
            v.Delete = true;
            v.DeleteHint = "丢弃此项物品";
        }
        if (ActionScreenOpen) return;
        if (gangHeld) {
            // An item wanted for a quest gets the quest button in place of the sale, as a car
            // does.
            if (!HasRelatedQuest(s.Object, item))
                Set(v.Btn3, RowSell, "变卖此项物品");
            else
                v.Quest = true;
        } else if (store != nullptr && store->PlaceType == ServStore) {
            Set(v.Btn3, RowBuy, "购买此项物品");
        }
    }
};

} // namespace

TObjectInfoView BuildObjectInfoView(const TObjectInfoState& state) {
    TObjectInfoView view = ViewBuilder(state).Build();
    // Derived from the finished buttons so that each amount field appears exactly when its button
    // takes a typed sum: Btn1 with RowFly, for instance, leaves BorrowShown false.
    view.BorrowShown = view.Btn1.Row == RowBorrow;
    view.PayShown = view.Btn2.Row == RowPay;
    return view;
}
