/*
 * Runs one crew action from the first checks to its effects on the game world. PerformAction turns
 * down requests that break a rule, fills the action state, moves the target into the scene and
 * plays the screen. Afterwards the objects go back, the result is logged, and casualties, arrests,
 * loot and the jammer are settled. That order matters, because each step may delete persons, cars
 * or places that a later step would otherwise handle. The steps share the action state and the
 * global lists of cars, persons, contacts and cities.
 */
#include "scenes/engine/Outcome.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/TurnDriver.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Rules.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// The least number of days a car with the crew's tracker, or a cash machine with its spy camera,
// stays in the world after the action.
const int32_t TrackedStayDays = 30;
// From this arrest on, ProcessArrests neither shows the arrest dialog nor lets the hero go with a
// clean record.
const int32_t HeroArrestsForGameOver = 3;

// In a fight the target is an opponent: it is kept in Opponent, and it is neither moved into the
// scene nor put back afterwards.
bool IsFight(int32_t actionCode) { return actionCode == ActAttack || actionCode == ActAttacked; }

AnsiString CityName() { return GetCityName(CurrentCity); }

GGroup* CurrentGarage() {
    // Cities are numbered from 1 but stored from 0, so city 1 is Cities[0]. A number out of range
    // gives null, and PerformAction then does nothing.
    if (CurrentCity < 1 || CurrentCity > CityCount) return nullptr;
    return FindGroup(Cities[CurrentCity - 1].GarageGroupId);
}

bool IsPoliceCar(const GCar* car) { return car->Model.SetType == SetPolice; }

// A police car skips the room and seat checks: the crew only uses its computer. A police two-wheeler
// cannot be used so, and is counted like any other car.
bool SkipsRoomChecks(const GCar* car) { return IsPoliceCar(car) && !IsMotorbikeModel(car->Model); }

void Log(const AnsiString& text, uint32_t colour, bool tomorrow) { AddEvent(text, colour, tomorrow); }

bool AsksYes(const AnsiString& text) {
    return Host().ShowMsgBox(text, GameCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The race's rounds and its stake; false when the crew does not race after all.
bool SetupRace(GActionState& s) {
    // With Random(n) running from 0 to n-1, a race has 4 to 8 laps. The straights fall in
    // different halves: for 7 laps half is 3, so the first is lap 1 to 3 and the second lap 4 to
    // 6, and they can never coincide.
    s.RaceLaps = Random(5) + 4;
    s.RaceLap = 0;
    const int32_t half = s.RaceLaps / 2;
    s.StraightLapA = Random(half) + 1;
    s.StraightLapB = Random(half) + half + 1;
    // A race against a car is a duel for the cars themselves, so no money is staked and the check
    // against Cash is skipped.
    if (s.TargetCar != nullptr) {
        s.Bet = 0;
        return AsksYes("看来你这次来，是下了狠心花了血本的。如果你在单独对决中落败，你的车就归对手所有，反之亦然。"
                       "准备好一决雌雄了么？");
    }
    s.Bet = GetRaceBet(GameDay);
    // The stake is only compared with Cash here. It is taken in LogRaceOutcome if the crew loses,
    // so declining or being refused costs nothing.
    if (s.Bet > Cash) {
        Host().ShowMsgBox("好好看告示牌！本日飚车比赛的赌注金额为：" + FormatMoney(s.Bet) +
                              "。就你这点破钱，也想来玩？ ",
                          GameCaption, MB_ICONWARNING);
        return false;
    }
    if (!AsksYes("各位选手请注意，本日飚车比赛的赌注金额为" + FormatMoney(s.Bet) +
                 "。如果你未能首先冲线，这些钱就会和你说拜拜。如果你在比赛中获得第一，那么所有选手的赌金都将归你所有。"
                 "准备好投入比赛了么？"))
        return false;
    // Replaces the caption PerformAction has just set; a duel has returned earlier and keeps it.
    s.Caption = "...";
    return true;
}

// These two groups belong to the screen, so no car may still refer to them once it is destroyed.
bool IsSceneGroup(const GActionState& s, uint32_t groupId) {
    return (s.TargetGroup != nullptr && s.TargetGroup->Id == groupId) ||
           (s.HiddenCarsGroup != nullptr && s.HiddenCarsGroup->Id == groupId);
}

// Into the crew group when it fits, else the garage when it fits; true when it moved.
bool MoveIntoCrewOrGarage(GCar* car, GGroup* crew, GGroup* garage) {
    GGroup* from = FindGroup(car->GroupId);
    // A car already in the group needs no further room, so it counts as placed without asking
    // CanAdd.
    if (crew != nullptr && (from == crew || crew->CanAdd(car, 0))) {
        MoveToGroup(crew, from, car);
        return true;
    }
    if (garage != nullptr && (from == garage || garage->CanAdd(car, 0))) {
        MoveToGroup(garage, from, car);
        return true;
    }
    return false;
}

// Step 10: the objects go back. Any car still standing in one of the scene's own groups afterwards would name
// a group deleted with the screen: the gang's cars find room with the crew or in the garage (the garage takes
// them even when full, rather than losing them); any other car leaves the world with the scene.
void PutObjectsBack(GActionState& s, GGameObject* target, GGroup* origin, GGroup* garage) {
    // The target first returns to where it came from, even if it was stolen. The lines below look
    // up its group afresh, so they start from that place.
    if (target != nullptr && origin != nullptr) MoveToGroup(origin, FindGroup(target->GroupId), target);
    // The crew's own car is offered its place before the stolen one, which has to go to the garage
    // if the crew cannot take both.
    if (s.CrewCar != nullptr && s.CrewGroup->CanAdd(s.CrewCar, 0))
        MoveToGroup(s.CrewGroup, FindGroup(s.CrewCar->GroupId), s.CrewCar);
    if (s.TargetCar != nullptr && s.TargetCar->GangOwned) MoveIntoCrewOrGarage(s.TargetCar, s.CrewGroup, garage);
    WalkList(Cars, CarCount, [&](GCar* car, int32_t position) {
        if (!IsSceneGroup(s, car->GroupId)) return;
        if (!car->GangOwned) {
            // Cleared before the car is deleted, so that the later steps, which test TargetCar for
            // null, do not reach a freed object.
            if (car == s.TargetCar) s.TargetCar = nullptr;
            DeleteWorldObject(car, position);
            return;
        }
        if (!MoveIntoCrewOrGarage(car, s.CrewGroup, garage) && garage != nullptr)
            MoveToGroup(garage, FindGroup(car->GroupId), car);
    });
}

void LogRaceOutcome(GActionState& s, bool tomorrow, bool& crewCarLost) {
    // A full alarm cancels the race before any result is looked at: no car changes hands and no
    // stake is lost, even if the crew was ahead.
    if (s.AlarmLevel >= FullAlarm) {
        Log("飚车比赛因警察的突然到来而被迫中断了。\n", LogGrey, tomorrow);
        return;
    }
    if (s.TargetCar != nullptr) {
        // Winning a duel only writes the line here; this function does not change who owns the
        // rival's car.
        if (s.RaceWon) {
            Log("你的车赢得了本次决斗！对手的" + s.TargetCar->GetName() + "也成为了你的战利品！\n", LogGreen, tomorrow);
            return;
        }
        if (s.CrewCar != nullptr) {
            Log("对决落败后，按赛前约定，你的 " + s.CrewCar->GetName() + "已成为对手的财产了。\n", LogMaroon, tomorrow);
            DeleteWorldObject(s.CrewCar, -1);
            s.CrewCar = nullptr;
            // Tells PerformAction that the car is gone, so that its contents are not processed as
            // loot.
            crewCarLost = true;
        }
        return;
    }
    if (s.RaceWon) {
        // A stake of 1000 against a count of 3 racer groups pays 3000. The crew's own stake never
        // left Cash, so it is not paid back separately.
        const int32_t prize = s.Bet * CountRacerGroups(s, false);
        const AnsiString text = "凭借飚车赛的优异表现，你赢得了 " + FormatMoney(prize) + "，在此向你表示祝贺！";
        Log(ShareIncome(prize, text), LogNavy, tomorrow);
        return;
    }
    // SetupRace lets the crew start only when Cash covers this stake.
    Cash -= s.Bet;
    Log("由于没能得第一，你输掉了" + FormatMoney(s.Bet) + "，真遗憾，下次努力。\n", LogMaroon, tomorrow);
}

// Logs what the action brought, removes places that were robbed and opponents that were beaten,
// and raises police readiness. It runs after PutObjectsBack and before ReleaseTargetCar, so
// TargetCar may still be a car the gang failed to take.
void ApplyActionOutcome(GActionHost& host, GActionState& s, bool tomorrow, bool& crewCarLost) {
    const bool carGained = s.TargetCar != nullptr && s.TargetCar->GangOwned;
    const AnsiString name = s.TargetCar != nullptr ? s.TargetCar->GetName() : AnsiString();
    // The raise depends on the action and not on success: a failed theft of a parked car still
    // adds 6. Races, fights and police checks leave it at 0, and the host is then not called.
    int32_t raise = 0;
    switch (s.ActionCode) {
    case ActStealParked:
    case ActKeyCode:
        if (carGained) Log("你的人成功窃得一辆" + name + "，在" + CityName() + ".\n", LogGrey, tomorrow);
        raise = 6;
        break;
    case ActCarjack:
        if (carGained) Log("你的人成功抢来了一辆" + name + "，在" + CityName() + ".\n", LogGrey, tomorrow);
        raise = 12;
        break;
    case ActTowAway:
        if (carGained) Log("你的人用牵引车拖回一辆" + name + "，在" + CityName() + ".\n", LogGrey, tomorrow);
        raise = 6;
        break;
    case ActPickpocket:
        if (s.TargetPlace != nullptr) {
            // A robbed cash machine normally disappears. One that holds a spy camera stays, and
            // std::max never shortens a longer stay it already had.
            if (s.TargetPlace->FindItemByCategory(CatSpyCamera, true) != nullptr)
                s.TargetPlace->StayDays = std::max(s.TargetPlace->StayDays, TrackedStayDays);
            else
                DeleteWorldObject(s.TargetPlace, -1);
        }
        raise = 6;
        break;
    case ActBurglary:
    case ActBankRobbery:
    case ActShopRobbery:
        if (s.TargetPlace != nullptr) DeleteWorldObject(s.TargetPlace, -1);
        raise = s.ActionCode == ActBurglary ? 6 : s.ActionCode == ActBankRobbery ? 60 : 30;
        break;
    case ActRace: LogRaceOutcome(s, tomorrow, crewCarLost); break;
    case ActAttack:
    case ActAttacked:
        // Positive points mean the opponent is wiped out and deleted, negative ones that the crew
        // merely survived; at 0 nothing is logged. Title and city are read first, because they
        // come from the object that may be deleted.
        if (s.Opponent != nullptr && s.OutcomePoints != 0) {
            const AnsiString title = s.Opponent->GetTitle();
            const AnsiString city = GetCityName(static_cast<int32_t>(GetGroupCity(s.Opponent->GroupId)));
            if (s.OutcomePoints > 0) {
                Log("你的人用武力剿灭了" + title + "，在" + city + ".\n", LogGreen, tomorrow);
                DeleteWorldObject(s.Opponent, -1);
                s.Opponent = nullptr;
            } else {
                Log("你的人在帮派争斗中幸存，争斗另一方是" + title + "，在" + city + ".\n", LogGrey, tomorrow);
            }
        }
        break;
    case ActPoliceCheck:
        if (!AnyCrewOut(s)) Log("你的人摆脱了警察的围捕。(地点: " + CityName() + ")\n", LogGreen, tomorrow);
        break;
    default: break;
    }
    if (raise > 0) host.RaisePoliceReadiness(CurrentCity, raise);
}

// Step 13: a car the gang did not take stays only when the crew fitted it with a tracker.
void ReleaseTargetCar(GActionState& s) {
    GCar* car = s.TargetCar;
    // A car the gang owns stays in TargetCar for the loot and jammer steps. In both other cases
    // the pointer is cleared, even when the car lives on in the world.
    if (car == nullptr || car->GangOwned) return;
    if (car->FindItemByCategory(CatGpsTracker, true) != nullptr)
        car->StayDays = std::max(car->StayDays, TrackedStayDays);
    else
        DeleteWorldObject(car, -1);
    s.TargetCar = nullptr;
}

void HandleCasualties(bool tomorrow) {
    // Covers every person in the world and not just this crew. Slots in the list may be null.
    for (int32_t i = 0; i < PersonCount; ++i) {
        if (Persons[i] != nullptr && Persons[i]->IsUnconscious()) Persons[i]->SetHealth(2);
    }
    WalkList(Persons, PersonCount, [&](GPerson* person, int32_t position) {
        // Only dead crew-type persons are removed here; a dead hero stays in the list.
        if (person->Hero || !person->IsDead() || person->Template.PersonType != PersonCrew) return;
        for (int32_t c = 0; c < ContactCount; ++c) {
            // The contact is matched by the person's ObjectId, so it has to be marked before the
            // person is deleted.
            if (Contacts[c] != nullptr && Contacts[c]->ObjectId == person->ObjectId) Contacts[c]->Dead = 1;
        }
        Log(person->GetTitle() + "不幸身亡.\n", LogMaroon, tomorrow);
        DeleteWorldObject(person, position);
    });
}

// Hands the jammer in a stolen car back to the person who fitted it. If that person is gone, the
// jammer simply stays in the car.
void ReturnJammer(GActionState& s, bool tomorrow) {
    GCar* car = s.TargetCar;
    if (car == nullptr || !car->GangOwned || s.JammerInstaller == nullptr) return;
    int32_t position = -1;
    GBagItem* jammer = car->FindItemByCategory(CatGpsJammer, false, &position);
    if (jammer == nullptr) return;
    GPerson* installer = nullptr;
    for (int32_t i = 0; i < PersonCount; ++i) {
        // The installer may have been deleted as dead or jailed since fitting the jammer.
        // Comparing the stored pointer with the live list finds that out without reading through
        // it.
        if (Persons[i] == s.JammerInstaller) installer = Persons[i];
    }
    if (installer == nullptr) return;
    const AnsiString itemName = jammer->GetName();
    AnsiString message;
    // If the item cannot be moved, the text MoveItem filled in is logged in place of the success
    // line.
    if (installer->MoveItem(SectionBag, car, position, message))
        Log("那件" + itemName + "被同伴取回后，被交到了 " + installer->GetName() + "的手中保管。\n", LogGrey, tomorrow);
    else
        Log(message + "\n", LogGrey, tomorrow);
}

} // namespace

// Returns the first reason against the action, or an empty string when it may go ahead. The checks
// run from the crew to its car and then to the target car. The crew must not be null, while garage
// and targetCar may be.
AnsiString GetActionRefusal(int32_t actionCode, const GGroup* crew, const GGroup* garage, const GCar* targetCar) {
    if (crew->Derived.Members == 0)
        return "究竟是哪位成员执行此项行动？请先把此人指派到作案团伙之中。按住鼠标左键，将此人的图标拖曳到作案团伙的位"
               "置后"
               "再放开左键便可。";
    const GCar* car = crew->GetCar();
    if (actionCode == ActTowAway && car != nullptr && car->Model.BodyStyle != BodyTowTruck)
        return "要牵引其他车辆，必须得靠牵引车才行。团伙中现有的车辆无法承担此项任务。";
    if (actionCode == ActRace && car != nullptr && car->Model.SetType != SetRacing)
        return "你不是在开玩笑吧？这儿的主都是玩赛车的，没人愿意跟一辆 " + car->GetName() +
               "同场竞技，就你那车的速度和引擎，还是带去和三轮赛两圈吧！";
    if (actionCode == ActTowAway && car == nullptr)
        return "几吨重的轿车，牵上条绳子就能乖乖跟着你走么？必须在作案团伙中备一辆牵引车才行！";
    if (actionCode == ActRace && car == nullptr) return "我很欣赏你的斗士血性，但没有赛车，你拿什么跟别人比赛？";
    // Everything below is about the target car. A money race or a robbery ends here, once the
    // crew's own side is in order.
    if (targetCar == nullptr) return AnsiString();
    const bool bike = IsMotorbikeModel(targetCar->Model);
    // Motorbikes are refused for carjacking and key codes here and for towing below; stealing a
    // parked one is allowed.
    if ((actionCode == ActCarjack || actionCode == ActKeyCode) && bike)
        return "这里不比其他地方，没有专收非机动车的城管队，别打主意了。";
    if (actionCode == ActTowAway && !IsTowableModel(targetCar->Model))
        return "这车太大，拖不动……别白费力气，要能把这玩意儿拖走，猪也能飞了。";
    if (actionCode == ActTowAway && bike) return "摩托车没处搭挂钩，你想拖也拖不走。";
    if (SkipsRoomChecks(targetCar)) return AnsiString();
    // Room in either place is enough, as PutObjectsBack tries the same two. The check also covers
    // a duel, where the rival's car can be won.
    if (!crew->CanAdd(targetCar, 0) && (garage == nullptr || !garage->CanAdd(targetCar, 0)))
        return "要再弄辆车不难，难的是没地儿存车。如果不想把现有的车卖掉，只好再租个车库了。";
    // The whole crew must fit in: 2 seats refuse a crew of 3, while 3 seats accept it.
    if (int64_t(targetCar->Model.Seats) < crew->Derived.Members)
        return "你的想法固然不错，但你打算弄的这辆车最多只能坐下" + IntToStr(targetCar->Model.Seats) +
               "个人，而你派去的团伙成员却有 " + IntToStr(crew->Derived.Members) +
               "个人，即使把车偷来，也坐不下这么多……虽然你可能觉得这很愚蠢，但这就是游戏的规则，我也没法子。"
               "少派几个人去，或者干脆另搞辆更大的车吧。";
    return AnsiString();
}

// Missing objects give empty names, so a caption can be built for every action, and an unknown
// code gives an empty caption.
AnsiString GetActionCaption(int32_t actionCode, const GCar* targetCar, const GGameObject* opponent) {
    const AnsiString name = targetCar != nullptr ? targetCar->GetName() : AnsiString();
    const AnsiString title = opponent != nullptr ? opponent->GetTitle() : AnsiString();
    switch (actionCode) {
    case ActStealParked:
        if (targetCar != nullptr && IsPoliceCar(targetCar))
            return "尝试利用警车电脑，登入数据库调阅档案(目标: " + name + ")…";
        return "偷车中(目标: " + name + ")…";
    case ActCarjack: return "拦车打劫(目标:" + name + ")…";
    case ActTowAway: return "牵引盗车中(目标:" + name + ")…";
    case ActKeyCode: return "偷车中(目标: " + name + ")…";
    case ActPickpocket: return "守候在ATM旁，伺机行窃(地点: " + CityName() + ")…";
    case ActBurglary: return "劫舍中(地点:" + CityName() + ")…";
    case ActBankRobbery: return "正在实施银行抢劫行动(地点: " + CityName() + ")…";
    case ActShopRobbery: return "打劫超市银柜行动开始(地点: " + CityName() + ")…";
    case ActRace: return "飚车(地点:" + CityName() + ")…";
    case ActAttack: return "袭击对象：" + title + "   ";
    case ActPoliceCheck: return "警方发现了你的可疑身份。 ";
    case ActAttacked: return title + "出手攻击我方成员！";
    default: return AnsiString();
    }
}

int32_t GetRaceBet(int32_t gameDay) {
    const int32_t day = gameDay % 4;
    // The stake runs in a four-day cycle: days 0 to 3 give 500, 1000, 1500 and 2000, and day 4 is
    // back at 500. In C++ a negative day has a negative remainder, so -1 is shifted to 3 and gives
    // 2000.
    return 500 * (day < 0 ? day + 4 : day) + 500;
}

// Null means the target suits the action; otherwise the text names the broken rule. This guards
// against wrong calls from the program, while GetActionRefusal gives the reasons shown to the
// player.
const char* GetBrokenTargetRule(int32_t actionCode, const GGameObject* target) {
    const GCar* car = AsCar(target);
    const GMiscPlace* place = AsMiscPlace(target);
    const GServPlace* service = AsServPlace(target);
    const bool streetCar = car != nullptr && !car->GangOwned;
    auto placeOf = [place](uint8_t placeType) { return place != nullptr && place->PlaceType == placeType; };
    switch (actionCode) {
    case ActStealParked:
    case ActCarjack:
    case ActTowAway:
    case ActKeyCode: return streetCar ? nullptr : "a theft's target is a car of the street";
    case ActPickpocket: return placeOf(MiscAtm) ? nullptr : "a pickpocket's target is a cash machine";
    case ActBurglary: return placeOf(MiscHouse) ? nullptr : "a burglary's target is a house";
    case ActBankRobbery: return placeOf(MiscBank) ? nullptr : "a bank robbery's target is a bank";
    case ActShopRobbery: return placeOf(MiscShop) ? nullptr : "a shop robbery's target is a shop";
    // The kind of target decides the race: a street car leads SetupRace to a duel, a race area to
    // a race for money.
    case ActRace: return streetCar || placeOf(MiscRaceArea) ? nullptr : "a race is against a street car or at a race";
    case ActAttack: return placeOf(MiscGang) ? nullptr : "an attack's opponent is a gang's place";
    case ActPoliceCheck: return target == nullptr ? nullptr : "a police check has no target";
    case ActAttacked:
        if (placeOf(MiscGang)) return nullptr;
        if (service != nullptr && (service->PlaceType == ServLender || service->PlaceType == ServBoss)) return nullptr;
        return "the crew is attacked only by a gang or a lender";
    default: return "no action has this code";
    }
}

namespace {

// The static inside the function is created on first use, so a handler can be set at any time,
// even during start-up.
ActionRuleHandler& RuleHandler() {
    static ActionRuleHandler handler;
    return handler;
}

// Only a checked build reports a request the game never makes; an optimised one refuses it quietly.
[[maybe_unused]] void ReportBrokenRule(int32_t actionCode, const char* rule) {
    const std::string what = "action " + std::to_string(actionCode) + ": " + rule;
    // A handler that is set replaces the abort: it gets the text, and PerformAction then returns
    // without acting.
    if (RuleHandler()) return RuleHandler()(what);
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The action's screen as the listener of what the world frees, for the screen's life.
class ListeningScreen {
public:
    explicit ListeningScreen(GActionView& view) { SetActionListener(&view); }
    // May run after an explicit Stop, which does no harm, as both only clear the listener.
    ~ListeningScreen() { Stop(); }
    // Copying is ruled out because the end of a copy would clear the listener while the original
    // still needs it.
    ListeningScreen(const ListeningScreen&) = delete;
    ListeningScreen& operator=(const ListeningScreen&) = delete;
    void Stop() { SetActionListener(nullptr); }
};

} // namespace

// Setting an empty handler brings back the message on stderr and the abort.
void SetActionRuleHandler(ActionRuleHandler handler) { RuleHandler() = std::move(handler); }

// Returns only when the action is over and settled. Before the screen is created nothing in the
// world has changed, so the early returns have nothing to undo. The endsDay flag also goes to the
// settling steps, whose log entries then count for tomorrow.
void PerformAction(GActionHost& host, int32_t actionCode, GGroup* crew, bool endsDay, GGameObject* target) {
    if (QuitRequested || crew == nullptr) return;
    GGroup* garage = CurrentGarage();
    if (garage == nullptr) return;
    if (const char* rule = GetBrokenTargetRule(actionCode, target)) {
#ifdef KESTRANE_CHECKED
        ReportBrokenRule(actionCode, rule);
#endif
        return;
    }

    // Both stay null in a fight, so the steps for cars and places pass over the opponent.
    GCar* targetCar = IsFight(actionCode) ? nullptr : AsCar(target);
    GMiscPlace* targetPlace = IsFight(actionCode) ? nullptr : AsMiscPlace(target);
    const AnsiString refusal = GetActionRefusal(actionCode, crew, garage, targetCar);
    if (!refusal.empty()) {
        Host().ShowMsgBox(refusal, GameCaption, MB_ICONWARNING);
        return;
    }
    if (actionCode >= ActStealParked && actionCode <= ActKeyCode && targetCar == nullptr) return;

    GActionState* screen = host.CreateActionScreen();
    if (screen == nullptr) return;
    GActionState& s = *screen;
    // The screen hears of what the world frees for as long as it shows anything; an action ended by an
    // exception stops it hearing before the screen is freed.
    ListeningScreen listening(*s.View);
    s.Caption = GameCaption;
    s.ActionCode = actionCode;
    s.CrewGroup = crew;
    s.CrewCar = crew->GetCar();
    s.TargetCar = targetCar;
    s.TargetPlace = targetPlace;
    s.Opponent = IsFight(actionCode) ? target : nullptr;
    s.Caption = GetActionCaption(actionCode, targetCar, s.Opponent);
    if (actionCode == ActAttacked) Host().ShowMsgBox(s.Caption, GameCaption, MB_ICONINFORMATION);
    // Asked before the target is moved into the scene, so a declined race only has to drop the
    // screen.
    if (actionCode == ActRace && !SetupRace(s)) {
        listening.Stop();
        host.DestroyActionScreen(screen);
        return;
    }

    s.View->PlaySound(SndNextTurn, 0);
    GGroup* origin = nullptr;
    if (!IsFight(actionCode) && target != nullptr) {
        // The group is noted before the move, since PutObjectsBack needs it to return the target
        // to its place.
        origin = FindGroup(target->GroupId);
        MoveToGroup(s.TargetGroup, origin, target);
    }

    host.EnterActionScreen(screen);
    ActionScreenOpen = true;
    StartAction(s);
    host.ShowActionScreen(screen);
    // Runs once ShowActionScreen has returned, while the scene's groups still hold their objects.
    FinishAction(s);
    host.LeaveActionScreen(screen);
    ActionScreenOpen = false;

    PutObjectsBack(s, IsFight(actionCode) ? nullptr : target, origin, garage);
    host.ShowMainWindow(screen);

    bool crewCarLost = false;
    ApplyActionOutcome(host, s, endsDay, crewCarLost);
    // Read again here because PutObjectsBack may have cleared TargetCar, and before
    // ReleaseTargetCar does so for a car not gained. While it is true, TargetCar is still set for
    // the loot and jammer steps.
    const bool carGained = s.TargetCar != nullptr && s.TargetCar->GangOwned;
    ReleaseTargetCar(s);
    // The dead are removed before arrests, so a member who was caught but died is reported only as
    // dead.
    HandleCasualties(endsDay);
    if (AnyCrewOut(s)) ProcessArrests(*s.View, crew, endsDay);
    if (s.CrewCar != nullptr && !crewCarLost) ProcessLoot(s.CrewCar, endsDay);
    if (carGained) ProcessLoot(s.TargetCar, endsDay);
    for (int32_t i = 0; i < PersonCount; ++i) {
        // Jailed members have already been deleted, so what they carried brings the gang nothing.
        if (Persons[i] != nullptr && Persons[i]->GroupId == crew->Id) ProcessLoot(Persons[i], endsDay);
    }
    // Comes after casualties and arrests, so the jammer is not handed to somebody who is about to
    // vanish.
    if (carGained) ReturnJammer(s, endsDay);
    listening.Stop();
    host.DestroyActionScreen(screen);

    host.GameOver();
    // The game may have ended in the call above, in which case no new day is started.
    if (QuitRequested) return;
    if (endsDay)
        host.NextDay(1);
    else
        host.UpdateStatus();
}

// Turns cash and wallets into shared income and throws away spent bank cards and quest loot that
// no quest asks for. Other items stay where they are.
void ProcessLoot(GGameObject* object, bool tomorrow) {
    if (object == nullptr) return;
    int32_t i = 0;
    // ItemCount is read on every pass because it shrinks. With cash, a tool and a bank card, the
    // cash goes from 0, the tool moves to 0 and is passed over, and the card is then removed from
    // 1.
    while (i < object->ItemCount) {
        GBagItem* item = object->Items[i];
        if (item == nullptr) {
            ++i;
            continue;
        }
        const uint8_t category = item->Info.Category;
        AnsiString line;
        if (category == CatCash || category == CatWallet) {
            // For cash and wallets Count is the sum of money itself, not a number of pieces.
            const AnsiString text = "事后你得到了 " + FormatMoney(item->Count) + "，来自" + item->GetName() + ".";
            line = ShareIncome(item->Count, text);
        } else if (category == CatQuestLoot && FindQuestFor(object, item) < 0) {
            line = "你的" + item->GetName() + "已经没用了，被废品回收的大爷拿走了。\n";
        } else if (category == CatBankCard) {
            line = "你的" + item->GetName() + "已经完全报废了，你将其扔进了路边垃圾箱。\n";
        } else {
            ++i;
            continue;
        }
        Log(line, LogGrey, tomorrow);
        // The next item has moved into this position; an item that would not go is passed over.
        if (!RemoveOwnedItem(object, item, i)) ++i;
    }
}

void ProcessArrests(GActionView& view, GGroup* crew, bool tomorrow) {
    if (crew == nullptr) return;
    if (CurrentCity >= 1 && CurrentCity <= CityCount)
        Cities[CurrentCity - 1].PoliceReadiness = Cities[CurrentCity - 1].MinPoliceReadiness;
    WalkList(Persons, PersonCount, [&](GPerson* person, int32_t position) {
        if (person->GroupId != crew->Id || !person->Caught) return;
        // Cleared before the cases part, so a member who is released is no longer marked as
        // caught.
        person->Caught = 0;
        // Without a crime worth a sentence the person goes free, and the arrest is not counted.
        if (GetSentenceMonths(person->CrimeCounters) == 0) {
            Log(person->GetTitle() +
                    " 经过短暂拘禁后，于当天晚些时间被当局释放，原因为警方缺乏足够的证据来起诉此人。\n",
                LogGreen, tomorrow);
            return;
        }
        ++person->Arrests;
        if (!person->Hero) {
            for (int32_t c = 0; c < ContactCount; ++c) {
                // The contact is kept and marked as jailed, although the person is deleted just
                // below.
                if (Contacts[c] != nullptr && Contacts[c]->ObjectId == person->ObjectId) Contacts[c]->Jailed = 1;
            }
            Log(person->GetTitle() + "被警方拘捕，后被囚禁入狱，地点在 " + CityName() + ".\n", LogMaroon, tomorrow);
            DeleteWorldObject(person, position);
            return;
        }
        // Arrests was raised above, so the hero's first and second arrests end in release, and the
        // third stops here with the crime counters untouched.
        if (person->Arrests >= HeroArrestsForGameOver) return;
        view.PlaySound(SndArrest, 0);
        view.ShowArrestDialog(person);
        Log("你的人因逃脱不及而被警方抓获，被捕地点为" + CityName() + "，但随后又被释放!\n", LogMaroon, tomorrow);
        // A released hero starts with no recorded crimes, so these cannot add to a later sentence.
        // Each trace slot is marked as changed and no longer witnessed.
        for (uint32_t& counter : person->CrimeCounters) counter = 0;
        for (GTraceSlot& slot : person->FeatureSlots) {
            slot.Changed = 1;
            slot.Witnessed = 0;
        }
    });
}
