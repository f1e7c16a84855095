// The repaint of the main window over a generated world (a crew of four selected, the panels filled, a day of
// log lines), beside a plain copy of one 682 x 555 frame of 32-bit pixels: the whole repaint as the loop runs
// it (the form, then every frame and control), the form's own FormPaint alone, and the ticks of the arrest
// dialog open over it, and a click that selects another of the crew with the paint that follows it, each in
// frame copies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread> // the clocks: <chrono> alone does not compile under the GBK charset
#include <vector>

#include "bench/GameStart.h"
#include "bench/Spread.h"
#include "foundation/Msgbox.h"
#include "panels/Group.h"
#include "panels/GroupRules.h"
#include "platform/Backend.h"
#include "platform/Scale.h"
#include "rules/Utilities.h"
#include "scenes/Hijack.h"
#include "shell/Main.h"
#include "shell/Newgame.h"
#include "shell/Popup.h"
#include "shell/Welcome.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

TfrmMain* Window = nullptr;

void StartGame(const std::string& folder) {
    // The welcome chooses a new game and the new-game dialog starts it with its defaults.
    Window = StartMainWindow(folder, AnswerWithDefaults);

    GGroup* crew = FindGroup(Cities[CurrentCity - 1].CrewGroupId);
    for (uint32_t row = 2; row <= 4 && crew; ++row) AddPerson(crew, row, static_cast<uint8_t>(row), false);
    if (crew) crew->Update();
    Window->frameGroup1->SelectedGroup = crew;
    Window->GroupSelect(Window->frameGroup1);
    for (int i = 0; i < 24; ++i)
        Window->AddEvent("警方在市中心加强了巡逻，今天的街头格外安静。第 " + IntToStr(i + 1) + " 条消息。",
                         i % 2 ? clNavy : clMaroon, false);
    Window->UpdateStatus();
    Window->Show();
}

void WholeRepaint(benchmark::State& state) {
    for (auto _ : state) {
        Window->PaintSurface();
        benchmark::DoNotOptimize(Window->Surface()->ScanLine(0));
    }
}
BENCHMARK(WholeRepaint)->Apply(Spread);

// The whole repaint and the window's picture put into a window surface as the SDL back end presents it, at the
// windows' scale: 1 (a plain copy of the frame) and 2 (each pixel a square of four).
void WholeRepaintPresented(benchmark::State& state, int scale) {
    TBitmap* frame = nullptr;
    const int w = Window->Width, h = Window->Height;
    std::vector<uint8_t> window(size_t(w) * h * 4 * scale * scale);
    for (auto _ : state) {
        Window->PaintSurface();
        frame = Window->Surface();
        const int pitch = static_cast<int>(frame->ScanLine(1) - frame->ScanLine(0));
        if (scale == 1)
            for (int y = 0; y < h; ++y)
                std::memcpy(window.data() + size_t(y) * w * 4, frame->ScanLine(y), size_t(w) * 4);
        else
            CopyScaled(frame->ScanLine(0), pitch, window.data(), w * 4 * scale, Rect(0, 0, w, h), scale);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
void WholeRepaintPresentedAtScale1(benchmark::State& state) { WholeRepaintPresented(state, 1); }
void WholeRepaintPresentedAtScale2(benchmark::State& state) { WholeRepaintPresented(state, 2); }
BENCHMARK(WholeRepaintPresentedAtScale1)->Apply(Spread);
BENCHMARK(WholeRepaintPresentedAtScale2)->Apply(Spread);

void MainWindowRepaint(benchmark::State& state) {
    for (auto _ : state) {
        Window->FormPaint(Window);
        benchmark::DoNotOptimize(Window->Surface()->ScanLine(0));
    }
}
BENCHMARK(MainWindowRepaint)->Apply(Spread);

// The arrest dialog open over the main window for sixteen seconds of the loop's clock: its timer ticks every
// two seconds, the first three ticks each showing a line of the trial, the fourth its OK button, the other four
// changing nothing. Timed as the loop runs them: each tick with the paints that follow it.
TfrmPopup* Arrest = nullptr;
const int ArrestTicks = 8;

void ShowArrestDialog() {
    if (!Arrest) Arrest = new TfrmPopup(Window);
    Arrest->Show();
    Application->Idle();
}

void RunArrestDialog() {
    auto* backend = static_cast<THeadlessBackend*>(Application->Backend());
    Arrest->SetupArrest(Persons[0]);
    for (int i = 0; i < ArrestTicks; ++i) {
        backend->Advance(PopupTickInterval);
        Application->Idle();
    }
}

void ArrestDialog(benchmark::State& state) {
    ShowArrestDialog();
    for (auto _ : state) RunArrestDialog();
    Arrest->Hide();
}
BENCHMARK(ArrestDialog)->Apply(Spread);

// A click on another of the crew in the first group panel, as the loop runs it: the press and the release
// handed to the window, then the paints they ask for. The clicks go to the crew's first and second cells in turn,
// so each one changes the selection, and the loop's clock moves a second between them, so none is taken for a
// double click.
int CrewClicks = 0;

// Queues the press and the release on the next of the two cells.
void QueueCrewClick() {
    auto* backend = static_cast<THeadlessBackend*>(Application->Backend());
    TfGroup* panel = Window->frameGroup1;
    int32_t x = 0, y = 0;
    if (!GetGroupCell(panel->Group, CrewClicks++ % 2, x, y)) return;
    TPoint p = panel->Img->ClientToScreen(Point(x + 16, y + 16));
    backend->Advance(1000);
    for (TBackendEvent::Kind kind : {TBackendEvent::MouseDown, TBackendEvent::MouseUp}) {
        TBackendEvent ev;
        ev.kind = kind;
        ev.form = Window;
        ev.x = p.x;
        ev.y = p.y;
        backend->Push(ev);
    }
}

void ClickCrew() {
    QueueCrewClick();
    Application->DispatchPending();
}

void ClickOnCrew(benchmark::State& state) {
    for (auto _ : state) {
        ClickCrew();
        benchmark::DoNotOptimize(Window->Surface()->ScanLine(0));
    }
}
BENCHMARK(ClickOnCrew)->Apply(Spread);

// The same click with only what follows its handlers timed: the loop's idle round, which paints the window and
// shows it.
void PaintAfterClickOnCrew(benchmark::State& state) {
    auto* backend = static_cast<THeadlessBackend*>(Application->Backend());
    for (auto _ : state) {
        state.PauseTiming();
        QueueCrewClick();
        TBackendEvent ev;
        while (backend->PollEvent(ev)) Application->Dispatch(ev);
        state.ResumeTiming();
        Application->Idle();
        benchmark::DoNotOptimize(Window->Surface()->ScanLine(0));
    }
}
BENCHMARK(PaintAfterClickOnCrew)->Apply(Spread);

// One panel drawn again with its group's selection come or gone: it changed, and nothing else did. A panel drawn
// again as it stood keeps its picture and leaves nothing to paint.
void ChangeOnePanel() {
    TfGroup* panel = Window->frameGroup1;
    panel->SelectedGroup = panel->SelectedGroup == nullptr ? panel->Group : nullptr;
    panel->Redraw();
}

// The loop's idle round after one panel alone was drawn again, changed, untimed: the paint a click costs that
// changes that panel and nothing else.
void PaintAfterOnePanel(benchmark::State& state) {
    GGroup* const selected = Window->frameGroup1->SelectedGroup;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeOnePanel();
        state.ResumeTiming();
        Application->Idle();
        benchmark::DoNotOptimize(Window->Surface()->ScanLine(0));
    }
    Window->frameGroup1->SelectedGroup = selected;
    Window->frameGroup1->Redraw();
    Application->Idle();
}
BENCHMARK(PaintAfterOnePanel)->Apply(Spread);

BENCHMARK(FrameCopy)->Apply(Spread);

// The paints of one run of the arrest dialog: its own and the window's below it.
void CountArrestPaints() {
    ShowArrestDialog();
    const int dialog = Arrest->PaintSurfaceCount(), window = Window->PaintSurfaceCount();
    RunArrestDialog();
    std::printf("the arrest dialog's %d ticks paint the dialog %d times (for its 4 changes) and the window below it "
                "%d times\n",
                ArrestTicks, Arrest->PaintSurfaceCount() - dialog, Window->PaintSurfaceCount() - window);
    Arrest->Hide();
    Application->Idle();
}

// How often a click on another of the crew composes the window, whether it changed the selection, and how much of
// the window a click shows again.
void CountCrewClickPaints() {
    auto* backend = static_cast<THeadlessBackend*>(Application->Backend());
    const int clicks = 10, before = Window->PaintSurfaceCount();
    GGameObject* first = Window->frameGroup1->SelectedObject;
    bool changes = true;
    int64_t shown = 0;
    for (int i = 0; i < clicks; ++i) {
        ClickCrew();
        for (const TRect& r : backend->Presented) shown += int64_t(r.Width()) * r.Height();
        changes = changes && Window->frameGroup1->SelectedObject != first;
        first = Window->frameGroup1->SelectedObject;
    }
    std::printf("%d clicks on another of the crew compose the window %d times%s and show %.0f %% of it each\n", clicks,
                Window->PaintSurfaceCount() - before, changes ? "" : " (but not every click changed the selection)",
                100.0 * shown / clicks / (int64_t(Window->Width) * Window->Height));
}

// What the loop paints after one panel alone was drawn again, changed: how often it composes and how much of
// the window it shows.
void CountOnePanelPaint() {
    auto* backend = static_cast<THeadlessBackend*>(Application->Backend());
    const int before = Window->PaintSurfaceCount();
    ChangeOnePanel();
    Application->Idle();
    int64_t shown = 0;
    for (const TRect& r : backend->Presented) shown += int64_t(r.Width()) * r.Height();
    std::printf("one panel drawn again composes the window %d time(s) and shows %.0f %% of it\n",
                Window->PaintSurfaceCount() - before, 100.0 * shown / (int64_t(Window->Width) * Window->Height));
}

// With --rests=N the program times nothing: it rests N days as the wait button does, painting the window
// after each, and marks each rest on the standard error, so a trace of the run (strace -e trace=openat,write)
// shows the files every rest opens.
int RestsAsked(int& argc, char** argv) {
    int rests = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rests=", 8) == 0) {
            rests = std::atoi(argv[i] + 8);
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    return rests;
}

void Rest(int days) {
    for (int day = 1; day <= days; ++day) {
        std::fprintf(stderr, "rest %d begins\n", day);
        Window->btnWaitClick(Window);
        Window->PaintSurface();
        std::fprintf(stderr, "rest %d ends\n", day);
    }
}

// With --year the program rests 365 days as the wait button does, painting the window after each as the loop
// does, and times every rest. A single rest on a shared machine is noisy, so the 10th and the 365th rest are
// each given as the median of the nine rests around them (the 6th to the 14th, the 357th to the 365th) with
// their min and max, beside a frame copy timed in the same run. It also counts how often a rest composes the
// window, and gives the handler's share of each rest: the day's rules against the paint that follows them.
double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Spread {
    double median, min, max;
};

Spread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

double FrameCopyMs() {
    const size_t bytes = size_t(682) * 555 * 4;
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) {
        auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    return SpreadOf(times).median;
}

void RestAYear() {
    const int days = 365;
    std::vector<double> cost, handler;
    int composes = 0;
    for (int day = 1; day <= days; ++day) {
        int before = Window->PaintCount;
        auto start = std::chrono::steady_clock::now();
        Window->btnWaitClick(Window);
        auto rested = std::chrono::steady_clock::now();
        Window->PaintSurface();
        cost.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        handler.push_back(Milliseconds(rested - start));
        composes += Window->PaintCount - before;
    }
    double copy = FrameCopyMs();
    Spread tenth = SpreadOf({cost.begin() + 5, cost.begin() + 14});
    Spread last = SpreadOf({cost.end() - 9, cost.end()});
    std::printf("a frame copy (baseline): %.3f ms\n", copy);
    std::printf("rest 10 (rests 6-14): %.2f ms median, %.2f-%.2f, %.1f frame copies\n", tenth.median, tenth.min,
                tenth.max, tenth.median / copy);
    std::printf("rest 365 (rests 357-365): %.2f ms median, %.2f-%.2f, %.1f frame copies\n", last.median, last.min,
                last.max, last.median / copy);
    std::printf("the 365th rest costs %.2f x the 10th (goal: within 1.2)\n", last.median / tenth.median);
    std::printf("a rest composes the window %.2f times (%d in %d rests; goal: once)\n", double(composes) / days,
                composes, days);
    // The handler is the day's rules with the frames they redraw (the map, the panels, the log) and whatever a
    // pump inside it composes; what is left of a rest is the loop's one paint.
    std::vector<double> share;
    for (size_t i = 0; i < cost.size(); ++i) share.push_back(cost[i] > 0 ? 100.0 * handler[i] / cost[i] : 0);
    Spread rules = SpreadOf(handler), part = SpreadOf(share);
    std::printf("the handler (the day's rules and the frames they redraw): %.2f ms median, %.2f-%.2f; "
                "%.0f %% of its rest (%.0f-%.0f), the paint after it the rest\n",
                rules.median, rules.min, rules.max, part.median, part.min, part.max);
}

bool YearAsked(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--year") == 0) {
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            return true;
        }
    return false;
}

// Keeps the time of each run beside printing it; with repetitions, the median of each.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> NsPerIteration, MinNs, MaxNs;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations <= 0) continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name == "median")
                NsPerIteration[name] = r.GetAdjustedRealTime();
            else if (r.aggregate_name == "min")
                MinNs[name] = r.GetAdjustedRealTime();
            else if (r.aggregate_name == "max")
                MaxNs[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string folder = MakeProgramFolder();
    const int rests = RestsAsked(argc, argv);
    const bool year = YearAsked(argc, argv);
    StartGame(folder);
    RatioReporter reporter;
    if (year) {
        RestAYear();
    } else if (rests > 0) {
        Rest(rests);
    } else {
        benchmark::Initialize(&argc, argv);
        CountArrestPaints();
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // Last, as the clicks leave one of the crew selected where the repaints above have the crew.
        CountCrewClickPaints();
        CountOnePanelPaint();
    }
    double whole = reporter.NsPerIteration["WholeRepaint"], paint = reporter.NsPerIteration["MainWindowRepaint"];
    double copy = reporter.NsPerIteration["FrameCopy"];
    if (copy > 0) {
        std::printf("a whole repaint costs %.1f frame copies (medians; goal: within 8)\n", whole / copy);
        std::printf("FormPaint alone costs %.1f frame copies\n", paint / copy);
        const double one = reporter.NsPerIteration["WholeRepaintPresentedAtScale1"],
                     two = reporter.NsPerIteration["WholeRepaintPresentedAtScale2"];
        if (one > 0 && two > 0)
            std::printf("a whole repaint as presented costs %.1f frame copies at scale 1 and %.1f at scale 2: %.2f x "
                        "(goal: within 1.5)\n",
                        one / copy, two / copy, two / one);
        if (double arrest = reporter.NsPerIteration["ArrestDialog"]; arrest > 0)
            std::printf("the arrest dialog's %d ticks cost %.1f frame copies\n", ArrestTicks, arrest / copy);
        if (double click = reporter.NsPerIteration["ClickOnCrew"]; click > 0)
            std::printf("a click on another of the crew, with the paints after it, costs %.1f frame copies "
                        "(%.1f-%.1f; goal: within 3), beside the whole repaint's %.1f\n",
                        click / copy, reporter.MinNs["ClickOnCrew"] / copy, reporter.MaxNs["ClickOnCrew"] / copy,
                        whole / copy);
        if (double after = reporter.NsPerIteration["PaintAfterClickOnCrew"]; after > 0)
            std::printf("the paint after that click alone (the loop's idle round) costs %.1f frame copies (%.1f-%.1f), "
                        "the click's handlers the other %.1f\n",
                        after / copy, reporter.MinNs["PaintAfterClickOnCrew"] / copy,
                        reporter.MaxNs["PaintAfterClickOnCrew"] / copy,
                        (reporter.NsPerIteration["ClickOnCrew"] - after) / copy);
        if (double one = reporter.NsPerIteration["PaintAfterOnePanel"]; one > 0)
            std::printf("the paint after one panel alone changed costs %.1f frame copies (%.1f-%.1f; goal: within 3)\n",
                        one / copy, reporter.MinNs["PaintAfterOnePanel"] / copy,
                        reporter.MaxNs["PaintAfterOnePanel"] / copy);
    }
    delete Window;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
