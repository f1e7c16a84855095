// Crimes played headless through the action's start, its turns and its end: for every action code whose
// crime steps the engine holds (the step family table, read at run time), whole actions on a fresh small
// world, a scripted player acting on a random offered step each turn, getting into a taken car and leaving
// when no step is offered; every wait and sound takes no time. Only the turns are timed. Beside them, in the
// same run, a turn in which the crew only waits on a quiet scene: each crime's turn is printed as a cost in
// waiting turns.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread> // the clocks: <chrono> itself does not compile for a GBK execution charset
#include <vector>

#include "rules/GameFolders.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/ActionState.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Outcome.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/StepScripts.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/Setup.h"
#include "world/State.h"

namespace {

// The crimes and the first step of each.
struct Crime {
    int32_t ActionCode;
    uint32_t EntryStep;
    const char* Name;
};
const Crime Crimes[] = {
    {ActStealParked, StepApproachParkedCar, "steal a parked car"},
    {ActCarjack, StepApproachOccupiedCar, "carjacking"},
    {ActTowAway, StepApproachTowedCar, "tow away"},
    {ActKeyCode, StepApproachKeyCodeCar, "key-code theft"},
    {ActPickpocket, StepLookForVictim, "pickpocket at an ATM"},
    {ActBurglary, StepWatchHouse, "burglary"},
    {ActBankRobbery, StepEnterBank, "bank robbery"},
    {ActShopRobbery, StepEnterShop, "shop robbery"},
};

// Tools of the crime steps, three for each of the crew: lock picks, a door wedge, a pistol; an electrician's
// kit, a code grabber, a car tool kit; an axe, a wrench, a glass cutter. What the tool section cannot hold
// rides in the bag, where it does not help.
const uint32_t CrewTools[] = {24, 25, 1, 55, 19, 11, 22, 32, 62};

const int32_t MaxTurns = 60;

bool Playable(uint32_t entryStep) {
    for (const GStepFamily* family = StepFamilies; family->Script != nullptr; ++family) {
        if (entryStep >= family->First && entryStep <= family->Last) return true;
    }
    return false;
}

bool LoadGameData() {
    char path[4096] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return false;
    AnsiString folder(path, static_cast<size_t>(n));
    UseGameFolders(folder.substr(0, folder.rfind('/') + 1));
    return LoadUserData(GetUserDataFileName());
}

// The view of a screen nobody watches: it only knows whether the screen was closed.
class QuietView : public GActionView {
public:
    bool Closed = false;
    void AddNarrativeLine(const AnsiString&, uint32_t) override {}
    void PlaySound(int32_t, int32_t) override {}
    void StopSound(int32_t) override {}
    void StopLoops() override {}
    void ProcessMessages() override {}
    void Wait(uint32_t) override {}
    void SetBusyCursor(bool) override {}
    int32_t ShowMsgBox(const AnsiString&, const AnsiString&, int32_t) override { return IDOK; }
    void ShowSystemMessage(const AnsiString&, const AnsiString&, int32_t) override {}
    void ShowArrestDialog(GPerson*) override {}
    void UpdateGroups(GGroupsUpdate) override {}
    bool PanelHasSelection(int32_t) override { return false; }
    void RedrawFrames() override {}
    void Repaint() override {}
    void CloseScreen() override { Closed = true; }
    void LetGoOf(const GGameObject*) override {}
    void LetGoOf(const GBagItem*) override {}
    void LetGoOf(const GGroup*) override {}
};

struct Screen {
    GActionState State;
    QuietView View;
    Screen() { State.View = &View; }
};

using Clock = std::chrono::steady_clock;

// Plays the action's screen as a scripted player and times its turns.
class BenchHost : public GActionHost {
public:
    std::minstd_rand Player{1};
    double TurnSeconds = 0;
    int64_t Turns = 0;

    GActionState* CreateActionScreen() override {
        screen = std::make_unique<Screen>();
        OpenActionScene(screen->State);
        return &screen->State;
    }
    void DestroyActionScreen(GActionState* state) override {
        CloseActionScene(*state);
        screen.reset();
    }
    void EnterActionScreen(GActionState*) override {}
    void ShowActionScreen(GActionState* state) override { Play(*state); }
    void LeaveActionScreen(GActionState*) override {}
    void ShowMainWindow(GActionState*) override {}
    void RaisePoliceReadiness(int32_t, int32_t) override {}
    void GameOver() override {}
    void NextDay(int32_t) override {}
    void UpdateStatus() override {}

private:
    std::unique_ptr<Screen> screen;

    template <class Turn> void Timed(Turn turn) {
        const Clock::time_point start = Clock::now();
        turn();
        TurnSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++Turns;
    }

    void Play(GActionState& s) {
        for (int32_t turn = 0; turn < MaxTurns && !screen->View.Closed; ++turn) {
            if (s.Finished) {
                btnOkClick(s);
                continue;
            }
            GCar* car = s.TargetCar;
            if (car != nullptr && car->GangOwned && s.TargetGroup != nullptr && car->GroupId == s.TargetGroup->Id &&
                !s.CrewMoved && s.CrewGroup->CanAdd(car, 0)) {
                // The player drags the taken car into the crew's panel.
                MoveToGroup(s.CrewGroup, s.TargetGroup, car);
                Timed([&] { GroupMoved(s, s.CrewGroup, car); });
                continue;
            }
            if (s.TurnActionTable[TurnTarget].Available) {
                s.TurnAction = TurnTarget;
                UpdateChoices(s);
                int32_t lines = 0;
                while (lines < ChoiceCount && s.Choices[lines].StepCode != 0) ++lines;
                if (lines > 0) SelectChoice(s, 1 + static_cast<int32_t>(Player() % static_cast<uint32_t>(lines)));
            } else {
                s.TurnAction = s.TurnActionTable[TurnLeave].Available ? TurnLeave : TurnWait;
                UpdateChoices(s);
            }
            Timed([&] { btnOkClick(s); });
        }
    }
};

// A street car the crew of three fits in (and, for a tow, one the truck can take).
uint32_t PickStreetModel(bool towed) {
    for (int32_t tries = 0; tries < 200; ++tries) {
        uint32_t row = 0;
        if (!PickCarModel(SetCivilian, true, row)) return 0;
        const GCarModel& model = CarModels[row - 1];
        if (model.Seats >= 3 && (!towed || IsTowableModel(model))) return row;
    }
    return 0;
}

// A fresh small world: a crew of three with their tools in the first city, a garage, and the crime's target.
GGameObject* NewWorld(int32_t actionCode, uint64_t seed, GGroup*& crew) {
    FreeWorld();
    ClearWorld();
    RandSeed(seed);
    Difficulty = 2;
    AdvancedMode = true;
    CurrentCity = 1;
    GameDay = 10;
    Cities[0] = GCityInfo{};
    Cities[0].PoliceReadiness = 30;
    Cities[0].MinPoliceReadiness = 10;
    crew = AddGroup(1, GroupCrew);
    GGroup* garage = AddGroup(1, GroupGarage);
    garage->Level = 6; // a garage of six places, room for what the crew brings back
    garage->Update();
    Cities[0].CrewGroupId = crew->Id;
    Cities[0].GarageGroupId = garage->Id;
    size_t tool = 0;
    for (uint32_t row = 1; row <= 3; ++row) {
        GPerson* person = AddPerson(crew, row, static_cast<uint8_t>(row + 1), row == 1);
        if (person == nullptr) continue;
        for (int32_t& skill : person->Skills) skill = 70;
        for (int32_t k = 0; k < 3 && tool < std::size(CrewTools); ++k) person->AddItem(CrewTools[tool++], 1);
    }
    if (actionCode == ActTowAway) {
        for (int32_t row = 1; row <= CarModelCount; ++row) {
            if (CarModels[row - 1].BodyStyle != BodyTowTruck) continue;
            if (GCar* truck = AddCar(crew, static_cast<uint32_t>(row))) truck->GangOwned = 1; // the gang's own
            break;
        }
    }
    crew->Update();

    switch (actionCode) {
    case ActStealParked:
    case ActCarjack:
    case ActTowAway:
    case ActKeyCode: {
        GGroup* street = AddGroup(1, GroupCarPark);
        const uint32_t row = PickStreetModel(actionCode == ActTowAway);
        return row != 0 ? AddCar(street, row) : nullptr;
    }
    case ActPickpocket: return AddMiscPlace(AddGroup(1, GroupDowntown), MiscAtm, 0);
    case ActBurglary: return AddMiscPlace(AddGroup(1, GroupResidential), MiscHouse, 0);
    case ActBankRobbery: return AddMiscPlace(AddGroup(1, GroupBank), MiscBank, 0);
    case ActShopRobbery: return AddMiscPlace(AddGroup(1, GroupSupermarket), MiscShop, 0);
    default: return nullptr;
    }
}

void PlayActions(benchmark::State& state, int32_t actionCode) {
    BenchHost host;
    uint64_t seed = 1;
    int64_t turns = 0;
    for (auto _ : state) {
        GGroup* crew = nullptr;
        GGameObject* target = NewWorld(actionCode, seed++, crew);
        if (target == nullptr) {
            state.SkipWithError("no target for this crime in the game's data");
            break;
        }
        host.TurnSeconds = 0;
        host.Turns = 0;
        PerformAction(host, actionCode, crew, false, target);
        if (host.Turns == 0) {
            // A refused action plays no turn: there would be nothing to time.
            const AnsiString refusal =
                GetActionRefusal(actionCode, crew, FindGroup(Cities[0].GarageGroupId), AsCar(target));
            state.SkipWithError(refusal.empty() ? "the action played no turn" : "the action was refused");
            break;
        }
        state.SetIterationTime(host.TurnSeconds);
        turns += host.Turns;
    }
    state.counters["turns"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
    FreeWorld();
    ClearWorld();
}

// The baseline: the crew waits a turn on a quiet parked-car scene; the alarm is put back each turn so that
// nobody comes.
void WaitingTurn(benchmark::State& state) {
    GGroup* crew = nullptr;
    GGameObject* target = NewWorld(ActStealParked, 1, crew);
    Screen screen;
    GActionState& s = screen.State;
    OpenActionScene(s);
    s.ActionCode = ActStealParked;
    s.CrewGroup = crew;
    s.TargetCar = AsCar(target);
    StartAction(s);
    for (auto _ : state) {
        s.AlarmLevel = 0;
        s.TurnAction = TurnWait;
        PlayTurn(s, {.CrewActs = true, .EnemiesAct = true});
    }
    FinishAction(s);
    CloseActionScene(s);
    FreeWorld();
    ClearWorld();
}

// Keeps each run's time per iteration and its turns beside printing them.
class TurnReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        double MicrosPerIteration = 0;
        double TurnsPerIteration = 0;
    };
    std::map<std::string, Result> Results;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations <= 0 || r.error_occurred) continue;
            Result& result = Results[r.benchmark_name()];
            result.MicrosPerIteration = r.GetAdjustedRealTime();
            auto turns = r.counters.find("turns");
            result.TurnsPerIteration = turns != r.counters.end() ? static_cast<double>(turns->second) : 1.0;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (!LoadGameData()) {
        std::fprintf(stderr, "bench_action: no user data beside the benchmark\n");
        return 1;
    }
    benchmark::RegisterBenchmark("WaitingTurn", WaitingTurn)->Unit(benchmark::kMicrosecond);
    std::vector<std::pair<std::string, const Crime*>> played;
    for (const Crime& crime : Crimes) {
        if (!Playable(crime.EntryStep)) continue;
        const std::string name = "Action/" + std::to_string(crime.ActionCode);
        benchmark::RegisterBenchmark(name.c_str(), PlayActions, crime.ActionCode)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        played.push_back({name, &crime});
    }
    benchmark::Initialize(&argc, argv);
    TurnReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto base = reporter.Results.find("WaitingTurn");
    const double wait = base != reporter.Results.end() ? base->second.MicrosPerIteration : 0;
    if (wait > 0) std::printf("a waiting turn: %.2f us\n", wait);
    for (const auto& [name, crime] : played) {
        const auto found = reporter.Results.find(name + "/manual_time");
        const auto result = found != reporter.Results.end() ? found : reporter.Results.find(name);
        if (result == reporter.Results.end() || result->second.TurnsPerIteration <= 0) continue;
        const double perTurn = result->second.MicrosPerIteration / result->second.TurnsPerIteration;
        std::printf("action %d (%s): %.2f us a turn, %.1f turns an action", crime->ActionCode, crime->Name, perTurn,
                    result->second.TurnsPerIteration);
        if (wait > 0) std::printf(", %.1f waiting turns", perTurn / wait);
        std::printf("\n");
    }
    return 0;
}
