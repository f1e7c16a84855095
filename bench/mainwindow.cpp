// One whole repaint of the main window over a generated world (a crew of four selected, the panels filled, a
// day of log lines), beside a plain copy of one 682 x 555 frame of 32-bit pixels; the ratio of the two is the
// repaint's cost in frame copies.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "panels/Group.h"
#include "platform/Backend.h"
#include "rules/Utilities.h"
#include "shell/Main.h"
#include "shell/Newgame.h"
#include "shell/Welcome.h"
#include "world/Game.h"
#include "world/Objects.h"

namespace {

TfrmMain* Window = nullptr;

// A program folder of its own beside the game's pictures, and settings of its own, so the run leaves no trace.
std::string MakeProgramFolder() {
    namespace fs = std::filesystem;
    char name[] = "/tmp/kestrane-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) return "";
    std::string folder = std::string(name) + "/";
    std::string exe = GetExeFolder();
    for (const char* sub : {"Images", "Sounds", "Music", "Help", "UserData"}) {
        std::error_code ec;
        fs::create_directory_symlink(exe + sub, folder + sub, ec);
    }
    fs::create_directory(folder + "Save");
    fs::create_directory(folder + "config");
    setenv("XDG_CONFIG_HOME", (folder + "config").c_str(), 1);
    return folder;
}

void StartGame(const std::string& folder) {
    auto backend = std::make_unique<THeadlessBackend>();
    // The welcome chooses a new game and the new-game dialog starts it with its defaults.
    backend->OnWait = [] {
        TForm* top = Application->TopModal();
        if (auto* w = dynamic_cast<TfrmWelcome*>(top))
            w->btnNewClick(w);
        else if (auto* n = dynamic_cast<TfrmStartNew*>(top))
            n->btnStartClick(n);
        else
            return false;
        return true;
    };
    Application->SetBackend(std::move(backend));
    TMainWindowSetup setup;
    setup.ProgramFolder = folder;
    setup.SeedFromClock = false;
    setup.Seed = 2024;
    setup.OpenSoundDevice = false;
    Window = new TfrmMain(Application, setup);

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

// Keeps the time of each run beside printing it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> NsPerIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0) NsPerIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string folder = MakeProgramFolder();
    StartGame(folder);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double paint = reporter.NsPerIteration["MainWindowRepaint"], copy = reporter.NsPerIteration["FrameCopy"];
    if (copy > 0) std::printf("one repaint costs %.1f frame copies (goal: within 20)\n", paint / copy);
    delete Window;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
