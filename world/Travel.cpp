#include "world/Travel.h"

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

// Each pair once, the upper triangle of the table; the lookup mirrors it.
const int32_t DistancePairs[TravelCities][TravelCities] = {{0, 3827, 698, 6819, 6438, 7051, 3505},
                                                           {0, 0, 4023, 3097, 4007, 4797, 2065},
                                                           {0, 0, 0, 7102, 7060, 7743, 4198},
                                                           {0, 0, 0, 0, 3112, 3901, 3829},
                                                           {0, 0, 0, 0, 0, 808, 2926},
                                                           {0, 0, 0, 0, 0, 0, 3684},
                                                           {0, 0, 0, 0, 0, 0, 0}};

const char NoRoomText[] =
    "如果你将这些人全部带到目标城市与当地同伙会合，那么总人数会超过作案团伙人数的规定上限；请减少团伙"
    "成员数，或在目标城市租用更多藏身住所。";

bool ValidCity(int32_t c) { return c >= 1 && c <= TravelCities; }

GGroup* CrewGroupOf(int32_t city) { return ValidCity(city) ? FindGroup(Cities[city - 1].CrewGroupId) : nullptr; }

void Warn(const AnsiString& text) { Host().ShowMsgBox(text, GameCaption, MB_ICONWARNING); }

void Log(GObjectInfoOutcome& o, const AnsiString& text, uint32_t colour) {
    AddEvent(text, colour, false);
    o.Logged.push_back(text);
}

// Every gang person of the group, then (for a drive) every car, moves to the other group.
void MoveGang(GGroup* to, GGroup* from, bool cars) {
    for (int32_t i = 0; i < PersonCount; ++i)
        if (Persons[i]->GroupId == from->Id) MoveToGroup(to, from, Persons[i]);
    if (cars)
        for (int32_t i = 0; i < CarCount; ++i)
            if (Cars[i]->GroupId == from->Id) MoveToGroup(to, from, Cars[i]);
    from->Update();
    to->Update();
}

// The police saw the gang on its way out: the sighting is logged and told, and a police check of the crew
// begins, ending the day.
void Sighted(GObjectInfoOutcome& o, GGroup* crew, const AnsiString& text) {
    Log(o, text, LogBlack);
    Host().ShowMsgBox(text, GameCaption, MB_ICONINFORMATION);
    o.Ask = GObjectInfoOutcome::PerformAction;
    o.Action = ActPoliceCheck;
    o.Crew = crew;
}

// The gang stands in the new city: the panels show it, the days on the way pass, and the arrival is logged. The
// caller makes the line before: the days on the way may cost the gang its car.
void Arrive(GObjectInfoOutcome& o, int32_t to, int32_t days, const AnsiString& line) {
    CurrentCity = to;
    Host().RefreshPanels(PanelsAfterChange);
    Host().RestDays(days);
    Log(o, line, LogGrey);
    o.StatusUpdate = true;
    o.Done = true;
}

} // namespace

int32_t GetCityDistance(int32_t a, int32_t b) {
    if (!ValidCity(a) || !ValidCity(b)) return 0;
    int32_t d = DistancePairs[a - 1][b - 1];
    return d != 0 ? d : DistancePairs[b - 1][a - 1];
}

int32_t FarePerTraveller(int32_t distance) {
    return static_cast<int32_t>(static_cast<double>(distance) / 30 + 100) / 10 * 10;
}

int32_t DriveDays(int32_t distance) { return distance / 2400 + 1; }

GTripPrice PriceFlight(const GGroup* crew, int32_t to) {
    GTripPrice p;
    if (crew != nullptr) p.Cost = crew->Derived.Members * FarePerTraveller(GetCityDistance(CurrentCity, to));
    return p;
}

GTripPrice PriceDrive(int32_t to) {
    GTripPrice p;
    p.Days = DriveDays(GetCityDistance(CurrentCity, to));
    return p;
}

GGroup* CheckFlight() {
    GGroup* crew = CrewGroupOf(CurrentCity);
    if (crew == nullptr) return nullptr;
    crew->Update();
    if (crew->Derived.Members == 0) {
        Warn("究竟是哪位成员要登机？请先把此人指派到作案团伙之中。按住鼠标左键，将此人的图标拖曳到作案团伙的位置后"
             "再放开左键便可。");
        return nullptr;
    }
    if (crew->GetCar() != nullptr) {
        Warn("想把车停在起落跑道上？显然你还不够资格。恕本机场不提供长期泊车服务，请将车寄存在自家车库，谢谢。");
        return nullptr;
    }
    return crew;
}

GGroup* CheckDrive(GCar* car) {
    GGroup* crew = CrewGroupOf(CurrentCity);
    if (car == nullptr || crew == nullptr) return nullptr;
    crew->Update();
    if (car->GroupId != crew->Id) {
        Warn("寄存在车库的车辆无法直接驶出城外。请先将其指派到作案团伙之中。");
        return nullptr;
    }
    if (crew->Derived.Members == 0) {
        Warn("可惜你的车尚未进化到不靠人驾驶就能上路的水平。");
        return nullptr;
    }
    return crew;
}

GObjectInfoOutcome Fly(GGroup* crew, int32_t to) {
    GObjectInfoOutcome o;
    if (crew == nullptr) return o;
    const int32_t before = Cash;
    const GTripPrice price = PriceFlight(crew, to);
    GGroup* destination = CrewGroupOf(to);
    if (Chance(crew->GetExposureChance())) {
        Cash -= price.Cost; // the tickets were bought before the police stepped in
        Sighted(o, crew, "人刚到机场，就落入警方的视线！(地点: " + GetCityName(CurrentCity) + ")\n");
    } else if (destination == nullptr || !destination->CanAdd(nullptr, crew->Derived.Members)) {
        Warn(NoRoomText); // nobody boards, nothing is paid
    } else {
        Cash -= price.Cost;
        MoveGang(destination, crew, false);
        Arrive(o, to, price.Days, "一行人经长途跋涉之后抵达 " + GetCityName(to) + ".\n");
    }
    o.CashMoved = Cash - before;
    return o;
}

GObjectInfoOutcome Drive(GGroup* crew, GCar* car, int32_t to) {
    GObjectInfoOutcome o;
    if (crew == nullptr || car == nullptr) return o;
    const GTripPrice price = PriceDrive(to);
    GGroup* destination = CrewGroupOf(to);
    if (Chance(crew->GetExposureChance())) {
        Sighted(o, crew, "我们在过关时被警方发现了！(地点: " + GetCityName(CurrentCity) + ")\n");
    } else if (destination != nullptr && destination->GetCar() != nullptr) {
        Warn("一个作案团伙最多只能支配一辆车。在目标城市的团伙已经有一辆了，所以要么把目标城市中团伙的车存回车库，"
             "要么这次坐飞机过去。");
    } else if (destination == nullptr || !destination->CanAdd(car, crew->Derived.Members)) {
        Warn(NoRoomText);
    } else {
        MoveGang(destination, crew, true);
        const uint32_t wear = static_cast<uint32_t>(Random(7));
        car->Condition = car->Condition > wear ? car->Condition - wear : 0;
        Arrive(o, to, price.Days, "驾车平安抵达 " + GetCityName(to) + "(车:" + car->Name + ")\n");
    }
    return o;
}
