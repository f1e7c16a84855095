// What the action screen leaves in memory: a new game started headless in the main window, then the same
// actions played one after another on the action screen (a parked car stolen, a police check of the crew),
// its OK button pressed each turn. Prints the resident memory in the main window before the first action, the
// most it reached while an action screen was open, and after each action; the first figure is the baseline.
// It also counts how often the action screen is painted into its surface in a turn and how much of the screen
// those paints compose (the area painted, over the screen's area); then it plays the same game again from its
// start with the screen painted whole at every paint, as it was before it listed the places it paints: the
// baseline of those two figures, over the very same turns.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/GameStart.h"
#include "foundation/Msgbox.h"
#include "platform/Backend.h"
#include "rules/Utilities.h"
#include "scenes/Hijack.h"
#include "scenes/engine/Outcome.h"
#include "scenes/engine/Screen.h"
#include "shell/Main.h"
#include "shell/Newgame.h"
#include "shell/Welcome.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

TfrmMain* Window = nullptr;
double PeakDuring = 0;

// What the loop showed of the action screen, all its paints together: the area of the places it painted.
class TPaintedAreaBackend : public THeadlessBackend {
public:
    int64_t ScreenPixels = 0;
    void PresentRects(TForm* f, const std::vector<TRect>& rects) override {
        THeadlessBackend::PresentRects(f, rects);
        if (dynamic_cast<TfrmHijack*>(f) == nullptr) return;
        for (const TRect& r : rects) ScreenPixels += static_cast<int64_t>(r.Width()) * r.Height();
    }
};
TPaintedAreaBackend* Backend = nullptr;

// The OK presses on the open action screen and its paints and painted pixels counted at the first and the last
// of them: the turns between them cost (last - first) paints.
struct ScreenPaints {
    int Presses = 0;
    int First = 0, Last = 0;
    int64_t FirstPixels = 0, LastPixels = 0;
};
ScreenPaints Paints;
// Set while the action screen is to be painted whole at every paint.
bool WholePaints = false;

// The turns, paints and painted screens of the actions of one game.
struct PaintTotals {
    int Turns = 0, Paints = 0;
    double Screens = 0;
};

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
        // Without its list of places the screen is painted whole whenever it is painted.
        if (WholePaints) h->OnPaintAreas = nullptr;
        Paints.Last = h->PaintSurfaceCount();
        Paints.LastPixels = Backend->ScreenPixels;
        if (Paints.Presses++ == 0) {
            Paints.First = Paints.Last;
            Paints.FirstPixels = Paints.LastPixels;
        }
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
    auto backend = std::make_unique<TPaintedAreaBackend>();
    Backend = backend.get();
    Window = StartMainWindow(folder, Answer, std::move(backend));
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

// A new game in a program folder of its own, its actions played one after another; the memory is told only
// where asked.
PaintTotals PlayAGame(bool whole, bool tellMemory) {
    PaintTotals totals;
    const std::string folder = MakeProgramFolder();
    QuitRequested = false;
    WholePaints = whole;
    StartGame(folder);
    Application->ProcessMessages();
    const double before = ResidentMegabytes(), allocatedBefore = AllocatedMegabytes();
    if (tellMemory)
        std::printf("resident memory in the main window before an action: %.1f MB (%.1f MB of it allocated)\n", before,
                    allocatedBefore);
    const struct {
        int32_t Action;
        const char* Name;
    } plays[] = {{ActStealParked, "steal a parked car"},
                 {ActPoliceCheck, "police check"},
                 {ActStealParked, "steal a parked car"},
                 {ActPoliceCheck, "police check"}};
    const double screenPixels = static_cast<double>(HijackWidth) * HijackHeight;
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
            if (tellMemory) std::printf("%s: no action screen opened\n", play.Name);
            continue;
        }
        if (tellMemory)
            std::printf("%s: at most %.1f MB during it, %.1f MB after it (%+.0f %% of before); allocated %+.2f MB\n",
                        play.Name, PeakDuring, after, 100.0 * (after - before) / before,
                        AllocatedMegabytes() - allocatedBefore);
        if (Paints.Presses > 1) {
            totals.Turns += Paints.Presses - 1;
            totals.Paints += Paints.Last - Paints.First;
            totals.Screens += static_cast<double>(Paints.LastPixels - Paints.FirstPixels) / screenPixels;
        }
    }
    delete Window;
    Window = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return totals;
}

} // namespace

int main() {
    const PaintTotals changed = PlayAGame(false, true);
    const PaintTotals whole = PlayAGame(true, false);
    for (const auto& [t, how] : {std::pair{whole, "painted whole at every paint (the baseline)"},
                                 std::pair{changed, "painted where it changed"}}) {
        if (t.Turns == 0) continue;
        std::printf("the action screen %s: %.2f paints a turn (%d in the %d turns between its first and last OK; "
                    "goal: once), %.2f of its area composed a turn (%.1f screens; goal: at most 1.0)\n",
                    how, double(t.Paints) / t.Turns, t.Paints, t.Turns, t.Screens / t.Turns, t.Screens);
    }
    if (whole.Turns != changed.Turns) std::printf("the two games played different turns\n");
    return 0;
}
