// The repaint of the main window over a generated world (a crew of four selected, the panels filled, a day of
// log lines), beside a plain copy of one 682 x 555 frame of 32-bit pixels: the whole repaint as the loop runs
// it (the form, then every frame and control) and the form's own FormPaint alone, each in frame copies.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/GameStart.h"
#include "panels/Group.h"
#include "platform/Backend.h"
#include "rules/Utilities.h"
#include "shell/Main.h"
#include "shell/Newgame.h"
#include "shell/Welcome.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

TfrmMain* Window = nullptr;

void StartGame(const std::string& folder) {
    // The welcome chooses a new game and the new-game dialog starts it with its defaults.
    Window = StartMainWindow(folder, [] {
        TForm* top = Application->TopModal();
        if (auto* w = dynamic_cast<TfrmWelcome*>(top))
            w->btnNewClick(w);
        else if (auto* n = dynamic_cast<TfrmStartNew*>(top))
            n->btnStartClick(n);
        else
            return false;
        return true;
    });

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
BENCHMARK(WholeRepaint);

void MainWindowRepaint(benchmark::State& state) {
    for (auto _ : state) {
        Window->FormPaint(Window);
        benchmark::DoNotOptimize(Window->Surface()->ScanLine(0));
    }
}
BENCHMARK(MainWindowRepaint);

void FrameCopy(benchmark::State& state) {
    const size_t bytes = size_t(682) * 555 * 4;
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameCopy);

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

// Keeps the time of each run beside printing it; with repetitions, the median of each.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> NsPerIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            if (r.iterations > 0) NsPerIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string folder = MakeProgramFolder();
    const int rests = RestsAsked(argc, argv);
    StartGame(folder);
    RatioReporter reporter;
    if (rests > 0) {
        Rest(rests);
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    double whole = reporter.NsPerIteration["WholeRepaint"], paint = reporter.NsPerIteration["MainWindowRepaint"];
    double copy = reporter.NsPerIteration["FrameCopy"];
    if (copy > 0) {
        std::printf("a whole repaint costs %.1f frame copies (goal: within 10)\n", whole / copy);
        std::printf("FormPaint alone costs %.1f frame copies\n", paint / copy);
    }
    delete Window;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
