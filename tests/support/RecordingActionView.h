// An action view that records what the engine showed, played and asked, answers its questions from a
// script, and whose waits take no time; and an action host that builds such a screen and plays it. Asked to,
// it keeps the objects and items of the panels' groups whenever it shows them anew, and reads them on every
// later call, as a screen would, until the world says it frees one.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "scenes/engine/ActionState.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Outcome.h"
#include "scenes/engine/Screen.h"
#include "support/KeptRecords.h"
#include "world/State.h"

class RecordingActionView : public GActionView {
public:
    struct Line {
        AnsiString Text;
        uint32_t Colour;
    };
    struct MsgBox {
        AnsiString Text;
        AnsiString Caption;
        int32_t Flags;
    };
    std::vector<Line> Lines;
    std::vector<int32_t> Sounds;
    std::vector<int32_t> StoppedSounds;
    std::vector<MsgBox> MsgBoxes;
    std::vector<AnsiString> SystemMessages;
    std::vector<GPerson*> ArrestDialogs;
    std::deque<int32_t> Answers; // answers to the next boxes; IDOK once they run out
    int LoopStops = 0;
    int Pumps = 0;
    uint32_t WaitedMs = 0;
    int BusyCursors = 0; // hourglass shown minus put back
    int GroupUpdates = 0;
    int Redraws = 0;
    int Repaints = 0;
    int Closes = 0;
    int ObjectsLetGo = 0;
    int ItemsLetGo = 0;
    int GroupsLetGo = 0;
    // The state whose panels it shows, and whether it keeps what they show.
    const GActionState* Shows = nullptr;
    bool KeepShown = false;
    KeptRecords Kept;

    void AddNarrativeLine(const AnsiString& text, uint32_t colour) override {
        Kept.ReadAll();
        Lines.push_back({text, colour});
    }
    void PlaySound(int32_t number, int32_t) override {
        Kept.ReadAll();
        Sounds.push_back(number);
    }
    void StopSound(int32_t number) override {
        Kept.ReadAll();
        StoppedSounds.push_back(number);
    }
    void StopLoops() override { ++LoopStops; }
    void ProcessMessages() override {
        Kept.ReadAll();
        ++Pumps;
    }
    void Wait(uint32_t ms) override { WaitedMs += ms; }
    void SetBusyCursor(bool busy) override { BusyCursors += busy ? 1 : -1; }
    int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) override {
        Kept.ReadAll();
        MsgBoxes.push_back({text, caption, flags});
        if (Answers.empty()) return IDOK;
        const int32_t answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowSystemMessage(const AnsiString& text, const AnsiString&, int32_t) override {
        SystemMessages.push_back(text);
    }
    void ShowArrestDialog(GPerson* hero) override { ArrestDialogs.push_back(hero); }
    void UpdateGroups(GGroupsUpdate) override {
        Kept.ReadAll();
        KeepPanels();
        ++GroupUpdates;
    }
    // It keeps no selection, so no panel has one to let go of.
    bool PanelHasSelection(int32_t) override { return false; }
    void RedrawFrames() override {
        Kept.ReadAll();
        KeepPanels();
        ++Redraws;
    }
    void Repaint() override {
        Kept.ReadAll();
        ++Repaints;
    }
    void CloseScreen() override { ++Closes; }
    void LetGoOf(const GGameObject* object) override {
        ++ObjectsLetGo;
        Kept.LetGoOf(object);
    }
    void LetGoOf(const GBagItem* item) override {
        ++ItemsLetGo;
        Kept.LetGoOf(item);
    }
    void LetGoOf(const GGroup* group) override {
        ++GroupsLetGo;
        Kept.LetGoOf(group);
    }

    // Keeps every object of the panels' groups and every item they hold.
    void KeepPanels() {
        if (!KeepShown || Shows == nullptr) return;
        for (int32_t k = 0; k < PanelCount; ++k) {
            const GGroup* group = GetPanelGroup(*Shows, k);
            if (group == nullptr) continue;
            auto keep = [&](auto* const* list, int32_t count) {
                for (int32_t i = 0; i < count; ++i) {
                    if (list[i] == nullptr || list[i]->GroupId != group->Id) continue;
                    Kept.Show(list[i]);
                    for (int32_t j = 0; j < list[i]->ItemCount; ++j) Kept.Show(list[i]->Items[j]);
                }
            };
            keep(Persons, PersonCount);
            keep(Enemies, EnemyCount);
            keep(Cars, CarCount);
            keep(MiscPlaces, MiscPlaceCount);
            keep(ServPlaces, ServPlaceCount);
        }
    }

    AnsiString AllText() const {
        AnsiString all;
        for (const Line& line : Lines) all += line.Text;
        return all;
    }
};

// One turn as the player picks it: a turn action and, for acting on the target, a choice line (1 to 3).
struct TurnChoice {
    int32_t TurnAction;
    int32_t Line = 1;
};

// Plays the turns in order as the player would: the turn action, its choice line, then the OK button;
// stops as soon as the screen closes.
inline void PlayTurns(GActionState& s, RecordingActionView& view, const std::vector<TurnChoice>& turns) {
    for (const TurnChoice& turn : turns) {
        if (view.Closes > 0) return;
        s.TurnAction = static_cast<uint8_t>(turn.TurnAction);
        UpdateChoices(s);
        if (turn.TurnAction == TurnTarget) SelectChoice(s, turn.Line);
        btnOkClick(s);
    }
}

// A screen for the engine: the state with its recording view.
struct RecordingScreen {
    GActionState State;
    RecordingActionView View;
    RecordingScreen() {
        State.View = &View;
        View.Shows = &State;
    }
};

// Plays an action's screen with Play (the player's turns) in place of the modal run, and records the
// main window's part. The police readiness raise is only recorded (the world's rule has its own tests).
class ScriptedActionHost : public GActionHost {
public:
    std::function<void(GActionState&, RecordingActionView&)> Play;
    // Runs on the screen before it is deleted: the outcome is still there to read.
    std::function<void(GActionState&, RecordingActionView&)> BeforeDestroy;
    std::vector<AnsiString> Calls;
    std::vector<std::pair<int32_t, int32_t>> Raises; // city, n
    bool ScreenOpenWhileShown = false;
    int GameOvers = 0;
    int NextDays = 0;
    int StatusUpdates = 0;
    int ScreensAlive = 0;
    RecordingActionView* LastView = nullptr;
    // The last screen's view, kept after the screen is gone.
    std::unique_ptr<RecordingScreen> Kept;
    std::function<void()> OnGameOver;
    // Runs as the screen takes the main window's place, before the scene is set.
    std::function<void(GActionState&)> OnEnter;

    ~ScriptedActionHost() override {
        for (RecordingScreen* screen : screens) delete screen;
    }

    GActionState* CreateActionScreen() override {
        Calls.push_back("create");
        auto* screen = new RecordingScreen;
        screens.push_back(screen);
        OpenActionScene(screen->State);
        LastView = &screen->View;
        ++ScreensAlive;
        return &screen->State;
    }
    void DestroyActionScreen(GActionState* state) override {
        Calls.push_back("destroy");
        RecordingScreen* screen = ScreenOf(state);
        if (BeforeDestroy) BeforeDestroy(screen->State, screen->View);
        CloseActionScene(screen->State);
        --ScreensAlive;
        std::erase(screens, screen);
        Kept.reset(screen);
        LastView = &screen->View;
    }
    void EnterActionScreen(GActionState* state) override {
        Calls.push_back("enter");
        if (OnEnter) OnEnter(*state);
    }
    void ShowActionScreen(GActionState* state) override {
        Calls.push_back("show");
        ScreenOpenWhileShown = ActionScreenOpen;
        RecordingScreen* screen = ScreenOf(state);
        if (Play) Play(screen->State, screen->View);
    }
    void LeaveActionScreen(GActionState*) override { Calls.push_back("leave"); }
    void ShowMainWindow(GActionState*) override { Calls.push_back("main"); }
    void RaisePoliceReadiness(int32_t city, int32_t n) override { Raises.push_back({city, n}); }
    void GameOver() override {
        ++GameOvers;
        if (OnGameOver) OnGameOver();
    }
    void NextDay(int32_t) override { ++NextDays; }
    void UpdateStatus() override { ++StatusUpdates; }

private:
    std::vector<RecordingScreen*> screens;
    RecordingScreen* ScreenOf(GActionState* state) {
        for (RecordingScreen* screen : screens) {
            if (&screen->State == state) return screen;
        }
        return nullptr;
    }
};
