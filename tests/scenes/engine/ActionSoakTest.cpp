// A seeded soak of the action engine alone, without a window: random worlds, crews and targets for every action
// code, random turn actions, choice lines, clicks, keys and car moves, each action played to its end, its outcome
// applied to the world and the world's invariants checked after it. The screen it plays on shows everything it is
// given, as a player who clicks every panel would see it, and reads back at each call all it last showed: an object
// or item freed before the screen let go of it is a sanitizer report at that call. Each run has a seed written
// below; `bash build.sh soak-engine [actions] [seed]` plays a long run with a random seed (the disabled test at
// the end, KESTRANE_ENGINE_SOAK_ACTIONS and KESTRANE_ENGINE_SOAK_SEED).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "rules/Random.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Outcome.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/TurnDriver.h"
#include "support/RecordingHost.h"
#include "support/SavedTables.h"
#include "support/WorldFixture.h"
#include "support/WorldInvariants.h"
#include "world/Career.h"
#include "world/CityMap.h"
#include "world/Crew.h"
#include "world/Daycycle.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/Setup.h"
#include "world/State.h"
#include "world/Trade.h"

#if defined(__SANITIZE_ADDRESS__)
#define KESTRANE_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRANE_SOAK_SANITIZED 1
#endif
#endif
#if defined(KESTRANE_SOAK_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// What each seed's run in the tests plays; a long run names its own count.
const int64_t SeedActions = 1200;
// The seeds every test run plays.
const uint64_t SoakSeeds[] = {1, 2026, 31337};
// A run this long plays every action code.
const int64_t MinActionsForEveryCode = 1000;
// A world plays this many actions at most before a new one is made; a world whose game is over is made anew at once.
const int32_t ActionsPerWorld = 30;
// Past this many turns the player only tries to end the action; past the last an action that goes on is a fault.
const int32_t HurryTurns = 40;
const int32_t MaxTurns = 400;
// A single action that takes this much of the process's CPU time has hung.
const double HangSeconds = 60;
// The screen's caption strip takes a click as the start of a drag, not as a click on the screen.
const int32_t CaptionStripHeight = 22;

// Where the run is, for every failure and for a sanitizer's report.
struct SoakPlace {
    uint64_t Seed = 0;
    std::atomic<int64_t> Action{-1};
    std::atomic<int32_t> Code{0};
};
SoakPlace Place;

std::string Where() {
    return "seed " + std::to_string(Place.Seed) + ", action " + std::to_string(Place.Action.load()) + " (code " +
           std::to_string(Place.Code.load()) + ")";
}

// The command that plays the run again, as the run was started.
std::string Again;

void PrintWhere() { std::fprintf(stderr, "engine soak: %s; again: %s\n", Where().c_str(), Again.c_str()); }

bool IsCarTheft(int32_t code) { return code >= ActStealParked && code <= ActKeyCode; }

struct SoakCounts {
    int64_t Asked[ActAttacked + 1] = {};  // actions asked for, by code
    int64_t Played[ActAttacked + 1] = {}; // of which the screen was shown
    int64_t Turns = 0;
    int64_t TurnActions[TurnActionCount] = {}; // the crew's turn action at each OK of an action not yet over
    int64_t Clicks = 0, Keys = 0, PanelClicks = 0, CarMoves = 0, Drivers = 0, Abandoned = 0, Hurried = 0;
    int64_t InputsDuringTurns = 0;
    int64_t CarsTaken = 0, Gains = 0, Losses = 0, NothingGained = 0, RacesWon = 0, TrackerAlarms = 0;
    int64_t CrewCaught = 0, CrewDead = 0, AllCrewOut = 0, ArrestDialogs = 0;
    int64_t GroupsLeft = 0; // enemy groups that left while their panel showed them
    int64_t ItemsFreed = 0; // items freed the screen showed
    int64_t GroupsDeleted = 0, ObjectsDeleted = 0, ItemsRemoved = 0; // what the world's host heard of
    int64_t MapActions = 0, Days = 0, Worlds = 0, GameOvers = 0, NoTarget = 0, Refusals = 0;
};

// The action screen as a player who clicked everything sees it: every panel has a selection, any object of any
// panel may be the one the object frame shows, and any of its items, an empty slot too, may be selected or under
// the pointer in the items frame. It keeps what it last showed and reads it at every call before it shows anew, and
// lets go only where the interface says the screen does: a panel's selections when an update clears them, the items
// when it resets them, what the world frees, everything when the screen is deleted. Once closed it is hidden: it shows
// nothing new and reads what it kept only where a hidden screen still would (its updates and redraws).
class ShowingView : public GActionView {
public:
    GActionState* State = nullptr;
    SoakCounts* Counts = nullptr;
    bool Closed = false;
    std::vector<std::string> Faults;    // what the engine showed that it never should
    std::vector<std::string> LastLines; // the narrative's last lines, GBK

    // One input of the player's, now and then, while a turn pumps the queue.
    std::function<void()> OnPump;

    // The screen is deleted: its panels and frames let go of everything.
    void Forget() {
        groups.clear();
        objects.clear();
        owners.clear();
        items.clear();
    }
    // The modal run ends (the OK button of a finished action, or a close the player confirmed).
    void EndRun() { Closed = true; }

    void AddNarrativeLine(const AnsiString& text, uint32_t colour) override {
        Look();
        sink += text.size() + colour;
        LastLines.push_back(text);
        if (LastLines.size() > 12) LastLines.erase(LastLines.begin());
    }
    void PlaySound(int32_t number, int32_t distance) override {
        Look();
        sink += static_cast<uint64_t>(number + distance);
    }
    void StopSound(int32_t number) override {
        Look();
        sink += static_cast<uint64_t>(number);
    }
    void StopLoops() override { Look(); }
    // The player may click anything while the queue is pumped, the OK button too (it only looks hidden).
    void ProcessMessages() override {
        Look();
        Take();
        Pump();
    }
    void Wait(uint32_t milliseconds) override {
        Look();
        sink += milliseconds;
        Take();
        Pump();
    }
    void SetBusyCursor(bool busy) override {
        Look();
        sink += busy;
    }
    int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) override {
        Look();
        sink += text.size() + caption.size();
        if ((flags & MB_TYPEMASK) == MB_YESNO) return Random(2) == 0 ? IDYES : IDNO;
        return IDOK;
    }
    void ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) override {
        Look();
        Faults.push_back("a system message: " + std::string(caption) + ": " + std::string(text) + " (flags " +
                         std::to_string(flags) + ")");
    }
    void ShowArrestDialog(GPerson* hero) override {
        Look();
        if (hero == nullptr) return Faults.push_back("an arrest dialog without a hero");
        Touch(hero);
        ++Counts->ArrestDialogs;
    }
    void UpdateGroups(GGroupsUpdate update) override {
        if (update.ClearSelections) objects.clear();
        if (update.ResetItems) owners.clear(), items.clear();
        Look(Closed);
        // What it let go of it takes again only when it next shows the panels anew: a redraw, a repaint, a pump.
        if (!Closed) Take(!update.ClearSelections, !update.ResetItems);
    }
    bool PanelHasSelection(int32_t panel) override {
        Look();
        if (panel >= PanelFirstEnemy && panel < PanelCount) ++Counts->GroupsLeft;
        return true;
    }
    void RedrawFrames() override {
        Look(Closed);
        Take();
    }
    void Repaint() override {
        Look();
        Take();
    }
    void CloseScreen() override {
        Look();
        EndRun();
    }
    // As the screen does: what the world frees, it lets go of wherever it kept it.
    void LetGoOf(const GGameObject* object) override {
        std::erase(objects, object);
        std::erase(owners, object);
    }
    void LetGoOf(const GBagItem* item) override {
        if (std::erase(items, item) > 0) ++Counts->ItemsFreed;
    }
    void LetGoOf(const GGroup* group) override { std::erase(groups, group); }

private:
    std::vector<GGroup*> groups;       // the panels' groups, until the screen or the world lets go of them
    std::vector<GGameObject*> objects; // the panels' objects, any of them selected
    std::vector<GGameObject*> owners;  // the objects whose items the items frame may show
    std::vector<GBagItem*> items;      // the items it may show of them
    uint64_t sink = 0;
    bool pumping = false;

    void Pump() {
        if (!OnPump || pumping || Closed || Random(6) != 0) return;
        pumping = true;
        OnPump();
        pumping = false;
    }

    void Touch(const GGameObject* o) {
        sink += o->Kind + o->ObjectId + o->GroupId + static_cast<uint64_t>(o->ItemCount) + o->Name.size();
        if (o->Link != nullptr) sink += o->Link->Name.size() + o->Link->Kind;
        if (const GPerson* p = AsPerson(o)) sink += static_cast<uint64_t>(p->Health) + p->Caught;
        if (const GCar* c = AsCar(o)) sink += c->Condition + c->GangOwned;
    }
    void Touch(const GBagItem* i) { sink += i->ItemId + static_cast<uint64_t>(i->Count) + i->Section + i->Name.size(); }
    void Touch(const GGroup* g) {
        sink += g->Id + g->Kind + g->Name.size() + static_cast<uint64_t>(g->SceneDistance) + g->Derived.Objects;
    }

    // Reads everything it keeps, as a paint, a hint or a refresh would.
    void Look(bool hiddenToo = false) {
        if (Closed && !hiddenToo) return;
        for (const GGroup* g : groups) Touch(g);
        for (const GGameObject* o : objects) Touch(o);
        for (const GGameObject* o : owners) Touch(o);
        for (const GBagItem* i : items) Touch(i);
    }

    // Keeps what the panels show now.
    void Take(bool panels = true, bool frames = true) {
        if (Closed || State == nullptr) return;
        GGroup* shown[PanelCount] = {};
        for (int32_t k = 0; k < PanelCount; ++k) {
            shown[k] = GetPanelGroup(*State, k);
            if (shown[k] != nullptr && std::find(groups.begin(), groups.end(), shown[k]) == groups.end())
                groups.push_back(shown[k]);
        }
        if (panels) objects.clear();
        if (frames) owners.clear(), items.clear();
        if (!panels && !frames) return;
        auto onPanel = [&](const GGameObject* o) {
            if (o == nullptr) return false;
            for (const GGroup* g : shown)
                if (g != nullptr && g->Id == o->GroupId) return true;
            return false;
        };
        auto keep = [&](GGameObject* o) {
            if (!onPanel(o)) return;
            if (panels) objects.push_back(o);
            if (!frames) return;
            owners.push_back(o);
            for (int32_t i = 0; i < o->ItemCount; ++i)
                if (o->Items[i] != nullptr) items.push_back(o->Items[i]);
        };
        for (int32_t i = 0; i < PersonCount; ++i) keep(Persons[i]);
        for (int32_t i = 0; i < EnemyCount; ++i) keep(Enemies[i]);
        for (int32_t i = 0; i < CarCount; ++i) keep(Cars[i]);
        for (int32_t i = 0; i < MiscPlaceCount; ++i) keep(MiscPlaces[i]);
        for (int32_t i = 0; i < ServPlaceCount; ++i) keep(ServPlaces[i]);
    }
};

struct SoakScreen {
    GActionState State;
    ShowingView View;
    SoakScreen() {
        State.View = &View;
        View.State = &State;
    }
};

// The player at the screen: a few clicks and keys, then OK, turn after turn until the screen closes.
class Player {
public:
    explicit Player(SoakCounts& counts) : counts(counts) {}

    void Play(GActionState& s, ShowingView& view) {
        view.OnPump = [this, &s, &view] { InputDuringTurn(s, view); };
        for (int32_t turn = 0; !view.Closed; ++turn) {
            if (turn == MaxTurns) {
                ADD_FAILURE() << Where() << ": the action is not over after " << MaxTurns << " turns\n"
                              << Describe(s, view);
                view.EndRun();
                return;
            }
            const bool hurry = turn >= HurryTurns;
            const int32_t inputs = Random(4);
            for (int32_t i = 0; i < inputs && !view.Closed; ++i) Input(s, view, hurry);
            if (view.Closed) return;
            if (hurry) HurryUp(s);
            if (!s.Finished) {
                ++counts.Turns;
                ++counts.TurnActions[s.TurnAction];
            }
            if (Random(4) == 0)
                ScreenKeyPress(s, ' ');
            else
                btnOkClick(s);
        }
    }

private:
    SoakCounts& counts;

    // The scene as it stands, for an action that does not end.
    static std::string Describe(const GActionState& s, const ShowingView& view) {
        std::string d = "turn action " + std::to_string(s.TurnAction) + ", offered:";
        for (int32_t a : Available(s)) d += " " + std::to_string(a);
        d += "; leaving " + std::to_string(s.CrewLeaving) + ", leave turns " + std::to_string(s.LeaveTurns) +
             ", surrounded " + std::to_string(s.Surrounded) + ", fight " + std::to_string(s.FightStarted) +
             ", victim hostile " + std::to_string(s.VictimHostile) + " submitted " + std::to_string(s.VictimSubmitted) +
             ", alarm " + std::to_string(s.AlarmLevel) + ", moved " + std::to_string(s.CrewMoved) + ", lines";
        for (const GNextWorkAction& line : s.Choices) d += " " + std::to_string(line.StepCode);
        for (int32_t k = 0; k < PanelCount; ++k) {
            const GGroup* g = GetPanelGroup(s, k);
            if (g == nullptr) continue;
            const GGroupDerived& x = g->Derived;
            d += "\n  panel " + std::to_string(k) + " kind " + std::to_string(g->Kind) + " '" + std::string(g->Name) +
                 "' distance " + std::to_string(g->SceneDistance) + ": objects " + std::to_string(x.Objects) +
                 ", members " + std::to_string(x.Members) + ", able " + std::to_string(x.Able) + ", law " +
                 std::to_string(x.Lawmen) + ", gang " + std::to_string(x.Gangsters) + ", civilians " +
                 std::to_string(x.Civilians) + ", racers " + std::to_string(x.Racers);
            for (int32_t i = 0; i < CarCount; ++i)
                if (Cars[i]->GroupId == g->Id)
                    d += "; car '" + std::string(Cars[i]->Name) + "' gang " + std::to_string(Cars[i]->GangOwned);
            for (int32_t i = 0; i < PersonCount; ++i)
                if (Persons[i]->GroupId == g->Id)
                    d += "; person " + std::to_string(Persons[i]->ObjectId) + " hero " +
                         std::to_string(Persons[i]->Hero) + " health " + std::to_string(Persons[i]->Health) +
                         " caught " + std::to_string(Persons[i]->Caught);
        }
        d += "\n  last lines:";
        for (const std::string& line : view.LastLines) d += "\n    " + line;
        return d;
    }

    static std::vector<int32_t> Available(const GActionState& s) {
        int32_t list[TurnActionCount];
        const int32_t n = GetAvailableTurnActions(s, list);
        return std::vector<int32_t>(list, list + n);
    }

    // A click on the icon of the turn action, as the screen lays them out.
    static void ClickIcon(GActionState& s, int32_t turnAction) {
        const std::vector<int32_t> list = Available(s);
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k] == turnAction)
                ScreenClick(s, TurnIconLeft + TurnIconStep * static_cast<int32_t>(k) + TurnIconSize / 2,
                            TurnIconTop + TurnIconSize / 2);
    }

    // Past its time the player tries to end the action: leave, else fight, else the crime's next step.
    void HurryUp(GActionState& s) {
        ++counts.Hurried;
        for (int32_t a : {TurnLeave, TurnAttack, TurnTarget, TurnRace}) {
            if (s.TurnActionTable[a].Available) {
                ClickIcon(s, a);
                return;
            }
        }
    }

    // What reaches the screen while a turn runs: any input but a close, OK included.
    void InputDuringTurn(GActionState& s, ShowingView& view) {
        ++counts.InputsDuringTurns;
        if (Random(4) == 0)
            btnOkClick(s);
        else if (Random(3) == 0)
            ScreenKeyPress(s, ' ');
        else
            Input(s, view, false, false);
    }

    void Input(GActionState& s, ShowingView& view, bool hurry, bool mayClose = true) {
        switch (Random(hurry ? 3 : 12)) {
        case 0:
        case 1: { // an icon
            const std::vector<int32_t> list = Available(s);
            if (!list.empty()) ClickIcon(s, list[Random(static_cast<int32_t>(list.size()))]);
            ++counts.Clicks;
            break;
        }
        case 2:
        case 3: { // a choice line
            std::vector<int32_t> lines;
            for (int32_t i = 0; i < ChoiceCount; ++i)
                if (s.Choices[i].Shown) lines.push_back(i);
            if (lines.empty()) break;
            const GNextWorkAction& line = s.Choices[lines[Random(static_cast<int32_t>(lines.size()))]];
            ScreenClick(s, line.X + 30, line.Y + ChoiceHeight / 2);
            ++counts.Clicks;
            break;
        }
        case 4: // anywhere below the caption strip
            ScreenClick(s, Random(HijackWidth), CaptionStripHeight + Random(HijackHeight - CaptionStripHeight));
            ++counts.Clicks;
            break;
        case 5: { // a turn action's hot key, or any other key but Esc
            GTurnActionInfo info;
            GetTurnActionInfo(Random(TurnActionCount), info);
            const char key = Random(3) == 0 ? static_cast<char>(Random(94) + 33) : info.HotKey;
            ScreenKeyPress(s, key);
            ++counts.Keys;
            break;
        }
        case 6: // a panel's object selected, or an item of the items frame
            if (Random(2) == 0)
                UpdateGroups(s, GroupsItemsReset);
            else
                UpdateGroups(s, GroupsKeepSelections);
            RefreshScreen(s);
            ++counts.PanelClicks;
            break;
        case 7: MoveACar(s); break;
        case 8: PickDriver(s); break;
        case 9: RefuseLeaderChange(s); break;
        case 10: // Esc, or the close button: closing an action that is not over asks first
            if (!mayClose || Random(25) != 0) break;
            if (ScreenCloseQuery(s)) {
                if (!s.Finished) ++counts.Abandoned;
                view.EndRun();
            }
            break;
        default: break;
        }
    }

    // A gang car dragged from one of the crew's own panels to another that takes it, as the panels drop it.
    void MoveACar(GActionState& s) {
        const int32_t own[] = {PanelTarget, PanelCrew, PanelHiddenCars};
        std::vector<std::pair<GCar*, GGroup*>> cars;
        for (int32_t k : own) {
            GGroup* group = GetPanelGroup(s, k);
            if (group == nullptr || !IsPanelVisible(s, k)) continue;
            for (int32_t i = 0; i < CarCount; ++i)
                if (Cars[i]->GroupId == group->Id && Cars[i]->GangOwned) cars.push_back({Cars[i], group});
        }
        if (cars.empty()) return;
        const auto [car, from] = cars[Random(static_cast<int32_t>(cars.size()))];
        GGroup* to = GetPanelGroup(s, own[Random(3)]);
        if (to == nullptr || to == from || to->EnemyGroup || to->Derived.PlayerSide == 0) return;
        bool visible = false;
        for (int32_t k : own) visible = visible || (GetPanelGroup(s, k) == to && IsPanelVisible(s, k));
        if (!visible) return;
        const GObjectInfoOutcome moved = MoveObjectToGroup(to, from, car);
        if (!moved.Done) return;
        ++counts.CarMoves;
        GroupMoved(s, to, car);
        // The panel that took the car selects it.
        UpdateGroups(s, GroupsItemsReset);
        RefreshScreen(s);
    }

    // The details frame's driver button for one of the crew.
    void PickDriver(GActionState& s) {
        std::vector<GPerson*> crew;
        for (int32_t i = 0; i < PersonCount; ++i)
            if (s.CrewGroup != nullptr && Persons[i]->GroupId == s.CrewGroup->Id) crew.push_back(Persons[i]);
        if (crew.empty()) return;
        SetDriver(s, crew[Random(static_cast<int32_t>(crew.size()))]);
        ++counts.Drivers;
    }
};

// The main window's part of an action: it builds the soak's screen, plays it with the player, applies the day's
// end as a rest does, and notes the game-over test.
class SoakActionHost : public GActionHost {
public:
    SoakActionHost(SoakCounts& counts, GCityMap& map) : counts(counts), map(map), player(counts) {}
    bool GameEnded = false;
    std::vector<std::string> Faults;

    GActionState* CreateActionScreen() override {
        screen = std::make_unique<SoakScreen>();
        screen->View.Counts = &counts;
        OpenActionScene(screen->State);
        return &screen->State;
    }
    void DestroyActionScreen(GActionState* state) override {
        if (screen == nullptr || state != &screen->State) return Faults.push_back("another screen deleted");
        if (shown) Record(screen->State);
        shown = false;
        screen->View.Forget();
        for (const std::string& fault : screen->View.Faults) Faults.push_back(fault);
        CloseActionScene(screen->State);
        screen.reset();
    }
    void EnterActionScreen(GActionState* state) override {
        // The panels take the sides that were filled in; the scene set-up shows them anew.
        state->View->UpdateGroups(GroupsDeselected);
        RefreshScreen(*state);
    }
    void ShowActionScreen(GActionState* state) override {
        ++counts.Played[state->ActionCode];
        shown = true;
        player.Play(*state, screen->View);
        RecordCrew(*state);
    }
    void LeaveActionScreen(GActionState*) override {}
    void ShowMainWindow(GActionState*) override {}
    void RaisePoliceReadiness(int32_t city, int32_t n) override { map.RaisePoliceReadiness(city, n); }
    void GameOver() override {
        const GPerson* hero = PersonCount > 0 ? Persons[0] : nullptr;
        if (GameEnded || (hero != nullptr && !hero->IsDead() && hero->Arrests < ArrestsToEndTheGame)) return;
        // As the game's end does: the run is asked to end, and nothing more happens in it.
        GameEnded = true;
        QuitRequested = true;
        ++counts.GameOvers;
    }
    void NextDay(int32_t days) override {
        if (GameEnded) return;
        ++counts.Days;
        RestDays(map, days);
    }
    void UpdateStatus() override {}

private:
    SoakCounts& counts;
    GCityMap& map;
    Player player;
    std::unique_ptr<SoakScreen> screen;
    bool shown = false;

    void RecordCrew(const GActionState& s) {
        if (s.CrewGroup == nullptr) return;
        for (int32_t i = 0; i < PersonCount; ++i) {
            if (Persons[i]->GroupId != s.CrewGroup->Id) continue;
            counts.CrewCaught += Persons[i]->Caught;
            counts.CrewDead += Persons[i]->IsDead();
        }
        counts.AllCrewOut += AllCrewOut(s);
    }
    void Record(const GActionState& s) {
        if (s.TargetCar != nullptr && s.TargetCar->GangOwned && s.ActionCode != ActRace) ++counts.CarsTaken;
        counts.RacesWon += s.ActionCode == ActRace && s.RaceWon;
        counts.TrackerAlarms += s.TrackerAlarmRaised;
        if (s.OutcomePoints > 0)
            ++counts.Gains;
        else if (s.OutcomePoints < 0)
            ++counts.Losses;
        else
            ++counts.NothingGained;
    }
};

// The main window as the world's host: answers its boxes, deletes what leaves, plays the actions a day's events
// start and lets a debt collector turn violent now and then.
class SoakWorldHost : public RecordingHost {
public:
    explicit SoakWorldHost(SoakCounts& counts) : counts(counts) {}
    GActionHost* Actions = nullptr;
    std::vector<std::string> Faults;
    // The lenders killed in a fight: their debts stay, with no one to collect or be paid.
    std::vector<std::pair<uint8_t, uint32_t>> KilledLenders;

    void LetGoOf(const GGameObject* object) override {
        ++counts.ObjectsDeleted;
        if (const GServPlace* place = AsServPlace(object)) KilledLenders.push_back({place->PlaceType, place->ObjectId});
    }
    void LetGoOf(const GBagItem*) override { ++counts.ItemsRemoved; }
    void LetGoOf(const GGroup*) override { ++counts.GroupsDeleted; }
    int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) override {
        if (caption == FullListCaption) Faults.push_back("a full world list: " + std::string(text));
        if (!ActionScreenOpen && (flags & MB_ICONMASK) == MB_ICONWARNING) ++counts.Refusals;
        // A race's stake or a duel is mostly taken up.
        if ((flags & MB_TYPEMASK) == MB_YESNO) return Random(8) != 0 ? IDYES : IDNO;
        return IDOK;
    }
    void ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) override {
        Faults.push_back("a system message: " + std::string(caption) + ": " + std::string(text) + " (flags " +
                         std::to_string(flags) + ")");
    }
    void PlaySound(int32_t number, int32_t distance) override { (void)number, (void)distance; }
    void StartAction(int32_t action, GGroup* crew, GGameObject* target) override {
        if (Actions == nullptr) return;
        if (ActionScreenOpen) return Faults.push_back("an action started while another plays");
        ++counts.MapActions;
        if (action >= ActStealParked && action <= ActAttacked) ++counts.Asked[action];
        PerformAction(*Actions, action, crew, false, target);
    }
    bool ShowDebtCollector(GServPlace* lender) override {
        (void)lender;
        return Random(3) == 0;
    }

private:
    SoakCounts& counts;
};

class ActionSoak : public ::testing::Test {
protected:
    GSavedTables saved;
    GCityInfo savedCities[CityCount];
    int32_t savedDifficulty = Difficulty, savedRespect = Respect;
    float savedLevel = WorldLevel;
    float savedProgress = RespectProgress;
    SoakCounts counts;
    GCityMap map;
    SoakWorldHost host{counts};
    SoakActionHost actions{counts, map};

    void SetUp() override {
        std::copy(Cities, Cities + CityCount, savedCities);
        host.Actions = &actions;
        SetHost(&host);
        ASSERT_TRUE(LoadUserData(GetUserDataFileName()));
    }
    void TearDown() override {
        ClearTestWorld();
        ClearWorld();
        SetHost(nullptr);
        SetRandomFaultHandler(nullptr);
        QuitRequested = ActionScreenOpen = false;
        std::copy(savedCities, savedCities + CityCount, Cities);
        Difficulty = savedDifficulty, Respect = savedRespect, WorldLevel = savedLevel, RespectProgress = savedProgress;
    }

    GGroup* FixedGroup(uint32_t id) const { return FindGroup(id); }
    GGroup* Crew() const { return FixedGroup(Cities[CurrentCity - 1].CrewGroupId); }
    GGroup* Garage() const { return FixedGroup(Cities[CurrentCity - 1].GarageGroupId); }
    GGroup* Hideout() const { return FixedGroup(Cities[CurrentCity - 1].HideoutGroupId); }

    // A new game's world on the map, in a random mode and difficulty, with a random stretch of days behind it.
    void NewWorld() {
        ClearTestWorld();
        FreeWorld();
        ClearWorld();
        ++counts.Worlds;
        actions.GameEnded = false;
        host.KilledLenders.clear();
        QuitRequested = false;
        Difficulty = Random(4) + 1;
        AdvancedMode = Random(2) == 0;
        WorldLevel = static_cast<float>(Random(300));
        CurrentCity = Random(CityCount) + 1;
        GameDay = Random(100) + 1;
        uint32_t row = 1;
        PickPersonTemplate(PersonCrew, row);
        GPerson* hero = AddPerson(nullptr, row, static_cast<uint8_t>(Random(SkillCount) + 1), true);
        ASSERT_NE(hero, nullptr) << Where();
        hero->GiveStartingItems();
        map = GCityMap();
        map.GenerateWorld(hero);
        ApplyDifficulty();
        Cash += Random(20000);
    }

    // One of the gang's equipment, now and then the kind an action wants.
    static uint32_t RandomEquipment() {
        static const uint32_t Wanted[] = {ItemPocketTracker, ItemSlimTracker,          ItemGpsJammer,
                                          ItemGpsGsmJammer,  ItemInstantCameraOneStep, ItemInstantCameraOneJob,
                                          ItemNitrous,       ItemNewNitrous,           ItemScannerBC60,
                                          ItemNavigatorC330, ItemAdvancedCodeGrabber,  ItemPistolGlock};
        if (Random(3) == 0) return Wanted[Random(static_cast<int32_t>(std::size(Wanted)))];
        return static_cast<uint32_t>(Random(62) + 1);
    }

    static void Equip(GGameObject* object, int32_t n) {
        for (int32_t k = 0; k < n && object->ItemCount < MaxItems - 4; ++k) object->AddItem(RandomEquipment(), 1);
    }

    // A car of the set (or the tow truck) for the crew, the gang's.
    GCar* GangCar(GGroup* crew, bool towTruck, uint8_t setType) {
        uint32_t row = 0;
        if (towTruck) {
            for (int32_t i = 0; i < CarModelCount && row == 0; ++i)
                if (CarModels[i].BodyStyle == BodyTowTruck) row = static_cast<uint32_t>(i + 1);
        } else if (!PickCarModel(setType, Random(3) != 0, row)) {
            return nullptr;
        }
        if (row == 0) return nullptr;
        GCar* car = AddCar(crew, row);
        if (car == nullptr) return nullptr;
        car->GangOwned = 1;
        car->Condition = static_cast<uint32_t>(Random(100) + 1);
        if (Random(2) == 0) Equip(car, Random(3));
        return car;
    }

    // The crew that goes: the hero and a few of the gang, hurt or whole, with tools, in the car the action asks for.
    void PrepareCrew(int32_t code, const GGameObject* target) {
        GGroup* crew = Crew();
        GGroup* hideout = Hideout();
        GGroup* garage = Garage();
        if (crew == nullptr || hideout == nullptr) return;
        const GCar* targetCar = AsCar(target);
        // A car theft wants seats for everyone who goes.
        const int32_t seats =
            targetCar != nullptr && IsCarTheft(code) ? static_cast<int32_t>(targetCar->Model.Seats) : 6;
        // The car first: its seats decide who fits.
        GCar* car = crew->GetCar();
        const bool towTruck = code == ActTowAway;
        const bool racer = code == ActRace;
        const bool fits = car != nullptr && (!towTruck || car->Model.BodyStyle == BodyTowTruck) &&
                          (!racer || car->Model.SetType == SetRacing);
        if (car != nullptr && (!fits || Random(5) == 0)) {
            if (garage != nullptr && garage->CanAdd(car, 0))
                MoveToGroup(garage, crew, car);
            else
                DeleteWorldObject(car, -1);
            car = nullptr;
        }
        crew->Update();
        if (car == nullptr && (towTruck || racer || Random(5) < 3))
            GangCar(crew, towTruck, racer ? SetRacing : (Random(6) == 0 ? SetPolice : SetCivilian));
        crew->Update();
        // A car to be taken wants room in the garage: mostly the player sells what stands there to make it.
        const bool sell = garage != nullptr && targetCar != nullptr && Random(8) != 0;
        for (int32_t i = CarCount - 1; i >= 0 && sell; --i) {
            garage->Update();
            if (garage->CanAdd(targetCar, 0)) break;
            if (Cars[i]->GroupId == garage->Id) DeleteWorldObject(Cars[i], i);
        }
        if (garage != nullptr) garage->Update();
        // Everyone to the hideout, then the ones who go into the crew.
        for (int32_t i = 0; i < PersonCount; ++i)
            if (Persons[i]->GroupId == crew->Id) Persons[i]->GroupId = hideout->Id;
        crew->Update();
        hideout->Update();
        for (int32_t tries = 0; PersonCount < 6 && tries < 20; ++tries) {
            // A contact is hired once: no two of the gang share a template.
            uint32_t row = 0;
            if (!PickPersonTemplate(PersonCrew, row)) break;
            if (FindPerson(row) != nullptr) continue;
            GPerson* hired = AddPerson(hideout, row, static_cast<uint8_t>(Random(SkillCount) + 1), false);
            if (hired == nullptr) break;
            hired->GiveStartingItems();
        }
        const int32_t want = std::min({Random(4) + 1, GetCrewSizeLimit(), std::max(seats, 1)});
        int32_t members = 0;
        for (int32_t i = 0; i < PersonCount && members < want; ++i) {
            GPerson* person = Persons[i];
            if (person->GroupId != hideout->Id || person->IsDead() || Random(3) == 0) continue;
            crew->Update();
            if (!crew->CanAdd(nullptr, 1)) break;
            MoveToGroup(crew, hideout, person);
            ++members;
            // Hurt but awake: nobody stays knocked out once an action is over.
            if (Random(5) == 0) person->SetHealth(Random(98) + 2);
            if (Random(2) == 0) Equip(person, Random(3) + 1);
        }
        crew->Update();
        hideout->Update();
    }

    static bool OnStreet(uint32_t groupId, std::initializer_list<uint8_t> kinds) {
        const GGroup* group = FindGroup(groupId);
        if (group == nullptr || group->Fixed || group->City != static_cast<uint32_t>(CurrentCity)) return false;
        return std::find(kinds.begin(), kinds.end(), group->Kind) != kinds.end();
    }

    // The target of the action as the object frame offers it, or null when the city has none.
    GGameObject* PickTarget(int32_t code) {
        std::vector<GGameObject*> found;
        auto cars = [&](std::initializer_list<uint8_t> kinds) {
            for (int32_t i = 0; i < CarCount; ++i) {
                GCar* car = Cars[i];
                if (car->GangOwned || !OnStreet(car->GroupId, kinds)) continue;
                // A police car offers only its computer.
                if (code != ActStealParked && car->Model.SetType == SetPolice) continue;
                // Mostly a car the action can take: the refusals come now and then.
                const bool bike = IsMotorbikeModel(car->Model);
                const bool refused = ((code == ActCarjack || code == ActKeyCode || code == ActTowAway) && bike) ||
                                     (code == ActTowAway && !IsTowableModel(car->Model));
                if (refused && Random(10) != 0) continue;
                found.push_back(car);
            }
        };
        auto places = [&](uint8_t placeType, bool anyCity) {
            for (int32_t i = 0; i < MiscPlaceCount; ++i) {
                GMiscPlace* place = MiscPlaces[i];
                const GGroup* group = FindGroup(place->GroupId);
                if (place->PlaceType != placeType || group == nullptr) continue;
                if (anyCity || group->City == static_cast<uint32_t>(CurrentCity)) found.push_back(place);
            }
        };
        switch (code) {
        case ActStealParked:
            cars({GroupCarPark, GroupMainRoad, GroupRacePlace, GroupDowntown, GroupResidential});
            break;
        case ActCarjack: cars({GroupMainRoad}); break;
        case ActTowAway: cars({GroupDowntown}); break;
        case ActKeyCode: cars({GroupCarPark}); break;
        case ActPickpocket: places(MiscAtm, false); break;
        case ActBurglary: places(MiscHouse, false); break;
        case ActBankRobbery: places(MiscBank, false); break;
        case ActShopRobbery: places(MiscShop, false); break;
        case ActRace:
            cars({GroupRacePlace});
            places(MiscRaceArea, false);
            break;
        case ActAttack: places(MiscGang, false); break;
        case ActAttacked: // as the day's events bring it: a gang of the city, or a lender of the city the gang owes
            places(MiscGang, false);
            for (int32_t i = 0; i < DebtCount; ++i) {
                GServPlace* lender = FindServPlace(Debts[i]->LenderPlaceType, Debts[i]->LenderId);
                if (lender != nullptr && GetGroupCity(lender->GroupId) == static_cast<uint32_t>(CurrentCity))
                    found.push_back(lender);
            }
            break;
        default: break;
        }
        if (found.empty()) return nullptr;
        return found[Random(static_cast<int32_t>(found.size()))];
    }

    // A target where the city has none, as the street's arrivals bring them (and now and then a police car).
    GGameObject* MakeTarget(int32_t code) {
        struct Kind {
            int32_t Code;
            uint8_t GroupKind;
            uint8_t PlaceType; // 0: a car of the set
            uint8_t SetType;
        };
        static const Kind Kinds[] = {
            {ActStealParked, GroupCarPark, 0, SetPolice}, {ActCarjack, GroupMainRoad, 0, SetCivilian},
            {ActTowAway, GroupDowntown, 0, SetCivilian},  {ActKeyCode, GroupCarPark, 0, SetCivilian},
            {ActPickpocket, GroupDowntown, MiscAtm, 0},   {ActBurglary, GroupResidential, MiscHouse, 0},
            {ActBankRobbery, GroupBank, MiscBank, 0},     {ActShopRobbery, GroupSupermarket, MiscShop, 0},
            {ActRace, GroupRacePlace, MiscRaceArea, 0},   {ActRace, GroupRacePlace, 0, SetRacing},
            {ActAttack, GroupLocalGang, MiscGang, 0},     {ActAttacked, GroupLocalGang, MiscGang, 0},
        };
        std::vector<const Kind*> rows;
        for (const Kind& kind : Kinds)
            if (kind.Code == code) rows.push_back(&kind);
        if (rows.empty()) return nullptr;
        const Kind& kind = *rows[Random(static_cast<int32_t>(rows.size()))];
        if (kind.PlaceType != 0) return map.CreateMiscPlaceGroup(CurrentCity, true, kind.GroupKind, kind.PlaceType, 0);
        GGroup* street = map.FindGroupWithRoom(CurrentCity, kind.GroupKind);
        if (street == nullptr) street = map.CreateMapGroup(CurrentCity, true, kind.GroupKind);
        uint32_t row = 0;
        if (street == nullptr || !PickCarModel(kind.SetType, code != ActStealParked, row)) return nullptr;
        GCar* car = AddCar(street, row);
        if (car == nullptr) return nullptr;
        car->StayDays = Random(8) + 1;
        car->Condition = static_cast<uint32_t>(Random(101));
        return car;
    }

    // Now and then a target car's devices are set another way, so that every kind of lock and tracker is met.
    static void StirTarget(GGameObject* target) {
        GCar* car = AsCar(target);
        if (car == nullptr || Random(3) != 0) return;
        uint8_t* devices[] = {&car->Security.DoorOpen,    &car->Security.WindowOpen,   &car->Security.KeyInIgnition,
                              &car->Security.CarAlarm,    &car->Security.GpsTracker,   &car->Security.RemoteKey,
                              &car->Security.RollingCode, &car->Security.ImmobiliserA, &car->Security.SteeringLock,
                              &car->Security.PedalLock,   &car->Security.ToughGlass,   &car->Security.BikeLock};
        uint8_t* device = devices[Random(static_cast<int32_t>(std::size(devices)))];
        *device = *device ? 0 : 1;
    }

    // After each action: the world whole, and nothing of the scene left behind.
    void CheckAfterAction(int64_t daysBefore) {
        std::vector<std::string> problems = CheckWorldInvariants({.AfterDay = counts.Days > daysBefore});
        // A debt outlives a lender the gang killed in a fight (the rest ignores it): only another lost lender is
        // a fault.
        for (int32_t i = 0; i < DebtCount; ++i) {
            const GDebt* d = Debts[i];
            const std::pair<uint8_t, uint32_t> lender{d->LenderPlaceType, d->LenderId};
            if (FindServPlace(d->LenderPlaceType, d->LenderId) != nullptr ||
                std::find(host.KilledLenders.begin(), host.KilledLenders.end(), lender) == host.KilledLenders.end())
                continue;
            std::erase(problems, "debt " + std::to_string(i) + ": its lender is gone");
        }
        if (EnemyCount != 0) problems.push_back(std::to_string(EnemyCount) + " enemies left after the action");
        // Nobody leaves an action knocked out or held, and only the hero stays in the gang dead.
        for (int32_t i = 0; i < PersonCount; ++i) {
            const GPerson* p = Persons[i];
            const std::string name = "person " + std::to_string(p->ObjectId);
            if (p->IsUnconscious()) problems.push_back(name + " is still knocked out");
            if (p->Caught) problems.push_back(name + " is still held by the police");
            if (p->IsDead() && !p->Hero) problems.push_back(name + " is dead and still in the gang");
        }
        if (ActionScreenOpen) problems.push_back("the action screen is still marked open");
        for (int32_t i = 0; i < GroupCount; ++i) {
            const GGroup* g = Groups[i];
            if (g->EnemyGroup || g->Kind == GroupTarget || g->Kind == GroupCarStash)
                problems.push_back("a scene's group of kind " + std::to_string(g->Kind) + " left behind");
        }
        for (const std::string& p : problems) ADD_FAILURE() << Where() << ": " << p;
        for (std::vector<std::string>* faults : {&actions.Faults, &host.Faults}) {
            for (const std::string& f : *faults) ADD_FAILURE() << Where() << ": " << f;
            faults->clear();
        }
    }

    void PlayOne(int64_t index) {
        Place.Action = index;
        if (index % ActionsPerWorld == 0 || actions.GameEnded || QuitRequested || PersonCount == 0 ||
            Persons[0]->IsDead() || Crew() == nullptr)
            NewWorld();
        const int32_t code = Random(ActAttacked - ActStealParked + 1) + ActStealParked;
        Place.Code = code;
        ++counts.Asked[code];
        GGameObject* target = nullptr;
        if (code != ActPoliceCheck) {
            target = PickTarget(code);
            if (target == nullptr || (code == ActStealParked && Random(8) == 0)) {
                GGameObject* made = MakeTarget(code);
                if (made != nullptr) target = made;
            }
            // Without a target there is nothing to ask for; a fight or a robbery never starts without one.
            if (target == nullptr) {
                ++counts.NoTarget;
                return;
            }
        }
        PrepareCrew(code, target);
        StirTarget(target);
        const int64_t daysBefore = counts.Days;
        // An action from the object frame ends the day; one a day's event starts does not.
        PerformAction(actions, code, Crew(), Random(4) != 0, target);
        CheckAfterAction(daysBefore);
    }

    void Soak(uint64_t seed, int64_t total);

    void PrintCounts(int64_t played) const {
        static const char* const turnNames[TurnActionCount] = {"wait",   "target",   "loot",   "tracker",  "jammer",
                                                               "camera", "photo",    "cash",   "database", "race",
                                                               "leave",  "approach", "attack", "surrender"};
        std::string codes, turns;
        int64_t shown = 0;
        for (int32_t c = ActStealParked; c <= ActAttacked; ++c) {
            codes += " " + std::to_string(c) + ":" + std::to_string(counts.Played[c]) + "/" +
                     std::to_string(counts.Asked[c]);
            shown += counts.Played[c];
        }
        for (int32_t a = 0; a < TurnActionCount; ++a)
            turns += std::string(" ") + turnNames[a] + " " + std::to_string(counts.TurnActions[a]);
        std::printf("engine soak: seed %llu, %lld actions asked for, %lld played (code:played/asked%s), %lld worlds, "
                    "%lld days\n",
                    static_cast<unsigned long long>(Place.Seed), static_cast<long long>(played),
                    static_cast<long long>(shown), codes.c_str(), static_cast<long long>(counts.Worlds),
                    static_cast<long long>(counts.Days));
        std::printf("  %lld without a target, %lld refused or warned; %lld turns, turn actions at OK:%s\n",
                    static_cast<long long>(counts.NoTarget), static_cast<long long>(counts.Refusals),
                    static_cast<long long>(counts.Turns), turns.c_str());
        std::printf("  inputs: %lld clicks, %lld keys, %lld panel and item clicks, %lld car moves, %lld drivers, %lld "
                    "while a turn ran; %lld hurried turns, %lld actions abandoned\n",
                    static_cast<long long>(counts.Clicks), static_cast<long long>(counts.Keys),
                    static_cast<long long>(counts.PanelClicks), static_cast<long long>(counts.CarMoves),
                    static_cast<long long>(counts.Drivers), static_cast<long long>(counts.InputsDuringTurns),
                    static_cast<long long>(counts.Hurried), static_cast<long long>(counts.Abandoned));
        std::printf("  outcomes: %lld gained, %lld lost, %lld nothing; %lld cars taken, %lld races won, %lld tracker "
                    "alarms; %lld crew caught, %lld crew dead, %lld crews all out, %lld arrest dialogs, %lld games "
                    "over, %lld actions a day's events started\n",
                    static_cast<long long>(counts.Gains), static_cast<long long>(counts.Losses),
                    static_cast<long long>(counts.NothingGained), static_cast<long long>(counts.CarsTaken),
                    static_cast<long long>(counts.RacesWon), static_cast<long long>(counts.TrackerAlarms),
                    static_cast<long long>(counts.CrewCaught), static_cast<long long>(counts.CrewDead),
                    static_cast<long long>(counts.AllCrewOut), static_cast<long long>(counts.ArrestDialogs),
                    static_cast<long long>(counts.GameOvers), static_cast<long long>(counts.MapActions));
        std::printf("  let go of while shown: %lld enemy groups, %lld items freed; the world's host heard of %lld "
                    "groups, %lld objects and %lld items freed\n",
                    static_cast<long long>(counts.GroupsLeft), static_cast<long long>(counts.ItemsFreed),
                    static_cast<long long>(counts.GroupsDeleted), static_cast<long long>(counts.ObjectsDeleted),
                    static_cast<long long>(counts.ItemsRemoved));
        std::fflush(stdout);
    }
};

// A sanitizer's report ends the process: it says first where the run was.
void SanitizerDeath() { PrintWhere(); }

void ActionSoak::Soak(uint64_t seed, int64_t total) {
    Place.Seed = seed;
    Place.Action = -1;
    std::printf("engine soak: seed %llu, %lld actions\n", static_cast<unsigned long long>(Place.Seed),
                static_cast<long long>(total));
    std::fflush(stdout);
#if defined(KESTRANE_SOAK_SANITIZED)
    __sanitizer_set_death_callback(SanitizerDeath);
#endif
    SetRandomFaultHandler([](const std::string& what) { ADD_FAILURE() << Where() << ": a faulty draw: " << what; });
    // One action that runs on and on is a hang: its CPU time says so whatever the machine's load.
    std::atomic<bool> done{false};
    std::thread watchdog([&done] {
        int64_t action = -2;
        std::clock_t since = std::clock();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            if (Place.Action != action) {
                action = Place.Action;
                since = std::clock();
            } else if (static_cast<double>(std::clock() - since) / CLOCKS_PER_SEC > HangSeconds) {
                std::fprintf(stderr, "engine soak: an action has hung\n");
                PrintWhere();
                std::abort();
            }
        }
    });
    RandSeed(Place.Seed);
    int64_t index = 0;
    for (; index < total && !HasFailure(); ++index) PlayOne(index);
    done = true;
    watchdog.join();
#if defined(KESTRANE_SOAK_SANITIZED)
    __sanitizer_set_death_callback(nullptr);
#endif
    if (HasFailure()) PrintWhere();
    PrintCounts(index);
    // A short run may miss a code by chance; a run of a thousand or more never does.
    if (HasFailure() || total < MinActionsForEveryCode) return;
    for (int32_t c = ActStealParked; c <= ActAttacked; ++c)
        EXPECT_GT(counts.Played[c], 0) << "seed " << Place.Seed << ": action code " << c << " was never played";
}

class ActionSoakSeed : public ActionSoak, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(ActionSoakSeed, RandomActionsOfEveryCodePlayedToTheirEndsFreeNothingTheScreenShows) {
    // CTest's name of the run goes on after the seed with its parameter's value.
    Again = "bash build.sh test -R "
            "'^Seeds/ActionSoakSeed\\.RandomActionsOfEveryCodePlayedToTheirEndsFreeNothingTheScreenShows/"
            "Seed" +
            std::to_string(GetParam()) + "( |$)'";
    Soak(GetParam(), SeedActions);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ActionSoakSeed, ::testing::ValuesIn(SoakSeeds),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// The long run of `bash build.sh soak-engine`, never part of a test run: its actions and seed come from the
// command.
TEST_F(ActionSoak, DISABLED_LongRun) {
    const char* actions = std::getenv("KESTRANE_ENGINE_SOAK_ACTIONS");
    const char* seed = std::getenv("KESTRANE_ENGINE_SOAK_SEED");
    ASSERT_TRUE(actions != nullptr && seed != nullptr) << "run it with bash build.sh soak-engine [actions] [seed]";
    Again = std::string("bash build.sh soak-engine ") + actions + " " + seed;
    Soak(std::strtoull(seed, nullptr, 10), std::strtoll(actions, nullptr, 10));
}

} // namespace
