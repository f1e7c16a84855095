// A line added to the action screen's narrative (435 pixels wide, a Chinese sentence of some forty
// characters that wraps to two rows), as the screen adds it: the line, the drawing, the scroll to the end.
// Timed twice in one run: as the first line of an empty narrative, and as the 200th, when the narrative holds
// its 128 lines and the oldest one goes with each new one; it prints both and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Richlabel.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Graphics.h"

namespace {

const int Width = 435;
const int Height = 268;

std::string Sentence(int n) {
    std::string text = "[";
    text += std::to_string(n % 1000);
    text += "] 警卫发现了你的人，他们正朝停车场跑去。你的司机发动了汽车，准备随时离开这里。\n";
    return text;
}

TfRichLabel* MakeNarrative(TForm& form) {
    auto* log = new TfRichLabel(&form);
    log->SetBounds(207, 135, Width, Height);
    return log;
}

void Add(TfRichLabel* log, int n) {
    log->AddLine(n % 2 ? clNavy : clMaroon, Sentence(n).c_str());
    log->Draw();
    log->ScrollToEnd();
}

void FirstLine(benchmark::State& state) {
    TForm form(nullptr);
    TfRichLabel* log = MakeNarrative(form);
    int n = 0;
    for (auto _ : state) {
        log->Clear();
        Add(log, ++n);
    }
}

void Line200(benchmark::State& state) {
    TForm form(nullptr);
    TfRichLabel* log = MakeNarrative(form);
    int n = 0;
    while (n < 199) Add(log, ++n);
    for (auto _ : state) Add(log, ++n);
}

class CostReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Micros;
    std::map<std::string, bool> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark.
        for (const Run& r : runs) {
            if (r.iterations <= 0 || r.error_occurred) continue;
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[name] = true, Micros[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && !medians[name])
                Micros[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    Application->SetBackend(std::make_unique<THeadlessBackend>());
    benchmark::RegisterBenchmark("FirstLine", FirstLine)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Line200", Line200)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    CostReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double first = reporter.Micros["FirstLine"], later = reporter.Micros["Line200"];
    if (first > 0 && later > 0)
        std::printf("the first line costs %.1f us, the 200th %.1f us: %.2f first lines (goal: at most 1)\n", first,
                    later, later / first);
    return 0;
}
