// What the action screen leaves in memory: a new game started headless in the main window, then the same
// actions played one after another on the action screen (a parked car stolen, a police check of the crew),
// its OK button pressed each turn. Prints the resident memory in the main window before the first action, the
// most it reached while an action screen was open, and after each action; the first figure is the baseline.
// It also counts how often the action screen is painted into its surface in a turn.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/GameStart.h"
#include "foundation/Msgbox.h"
#include "platform/Backend.h"
#include "rules/Utilities.h"
#include "scenes/Hijack.h"
#include "scenes/engine/Outcome.h"
#include "shell/Main.h"
#include "shell/Newgame.h"
#include "shell/Welcome.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

TfrmMain* Window = nullptr;
double PeakDuring = 0;

// The OK presses on the open action screen and its paints counted at the first and the last of them: the
// turns between them cost (last - first) paints.
struct ScreenPaints {
    int Presses = 0;
    int First = 0, Last = 0;
};
ScreenPaints Paints;

// What the program holds of what it allocated (in use, not what the allocator keeps free for later), in MB.
double AllocatedMegabytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Answers what the game asks: a new game with its defaults, every turn of the action screen with its OK
// button (the step the screen offers first), and its message boxes with OK or No.
bool Answer() {
    TForm* top = Application->TopModal();
    if (auto* w = dynamic_cast<TfrmWelcome*>(top)) {
        w->btnNewClick(w);
        return true;
    }
    if (auto* n = dynamic_cast<TfrmStartNew*>(top)) {
        n->btnStartClick(n);
        return true;
    }
    if (auto* h = dynamic_cast<TfrmHijack*>(top)) {
        PeakDuring = std::max(PeakDuring, ResidentMegabytes());
        Paints.Last = h->PaintSurfaceCount();
        if (Paints.Presses++ == 0) Paints.First = Paints.Last;
        h->btnOkClick(h);
        return true;
    }
    if (auto* box = dynamic_cast<TfrmMsgBox*>(top)) {
        TSpeedButton* b = box->btnOk->Visible ? box->btnOk : box->btnNo;
        if (b->OnClick) b->OnClick(b);
        return true;
    }
    if (top != nullptr) {
        top->ModalResult = mrCancel;
        return true;
    }
    return false;
}

void StartGame(const std::string& folder) {
    Window = StartMainWindow(folder, Answer);
    Window->Show();
}

GGroup* Crew() { return FindGroup(Cities[CurrentCity - 1].CrewGroupId); }

// A parked car in this city that the crew may steal, its own car first parked in the garage.
GCar* ParkedCar() {
    GGroup* crew = Crew();
    GGroup* garage = FindGroup(Cities[CurrentCity - 1].GarageGroupId);
    if (GCar* own = crew ? crew->GetCar() : nullptr; own && garage && garage->CanAdd(own, 0)) {
        MoveToGroup(garage, crew, own);
        crew->Update();
    }
    for (int32_t i = 0; i < CarCount; ++i) {
        GGroup* g = FindGroup(Cars[i]->GroupId);
        if (g && g->Kind == GroupCarPark && g->City == static_cast<uint32_t>(CurrentCity) && !g->Hidden &&
            !Cars[i]->GangOwned && GetActionRefusal(ActStealParked, crew, garage, Cars[i]).empty())
            return Cars[i];
    }
    return nullptr;
}

} // namespace

int main() {
    std::string folder = MakeProgramFolder();
    StartGame(folder);
    Application->ProcessMessages();
    const double before = ResidentMegabytes(), allocatedBefore = AllocatedMegabytes();
    std::printf("resident memory in the main window before an action: %.1f MB (%.1f MB of it allocated)\n", before,
                allocatedBefore);
    const struct {
        int32_t Action;
        const char* Name;
    } plays[] = {{ActStealParked, "steal a parked car"},
                 {ActPoliceCheck, "police check"},
                 {ActStealParked, "steal a parked car"},
                 {ActPoliceCheck, "police check"}};
    for (const auto& play : plays) {
        if (Crew() == nullptr) break;
        GGameObject* target = nullptr;
        if (play.Action == ActStealParked && (target = ParkedCar()) == nullptr) continue;
        PeakDuring = 0;
        Paints = ScreenPaints();
        Window->PerformAction(play.Action, Crew(), false, target);
        Application->ProcessMessages();
        const double after = ResidentMegabytes();
        if (PeakDuring == 0) {
            std::printf("%s: no action screen opened\n", play.Name);
            continue;
        }
        std::printf("%s: at most %.1f MB during it, %.1f MB after it (%+.0f %% of before); allocated %+.2f MB\n",
                    play.Name, PeakDuring, after, 100.0 * (after - before) / before,
                    AllocatedMegabytes() - allocatedBefore);
        if (Paints.Presses > 1) {
            const int turns = Paints.Presses - 1, paints = Paints.Last - Paints.First;
            std::printf("  the action screen painted %.2f times a turn (%d in the %d turns between its first and last "
                        "OK; goal: once)\n",
                        double(paints) / turns, paints, turns);
        }
    }
    delete Window;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
