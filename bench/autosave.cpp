// The autosave each finished step keeps, on a world grown by a year of rests: a rest with the step's autosave
// after it (on the main thread: the world written to bytes, compared with the last snapshot and handed to the
// writer) against a rest without, and the writer's durable write (a temporary file flushed to the disk, renamed,
// the folder flushed) against a raw durable write of the same bytes (one file opened, written, flushed to the
// disk, closed), taken in turns so that a change of the machine's load meets both alike. A second column in the
// same run: the program runs itself again with libkestrane_slowfsync.so preloaded, every fsync 100 ms slower.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <thread> // the clocks: <chrono> alone does not compile under the GBK charset
#include <unistd.h>
#include <vector>

#include "bench/GameStart.h"
#include "foundation/Msgbox.h"
#include "platform/Backend.h"
#include "scenes/Hijack.h"
#include "shell/Main.h"
#include "shell/Newgame.h"
#include "shell/Popup.h"
#include "shell/Welcome.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

TfrmMain* Window = nullptr;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Spread {
    double median, min, max;
};

Spread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

template <class F> double Time(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return Ms(std::chrono::steady_clock::now() - start);
}

// A rest as the wait button and the loop's paint after it give it, shown on the display when there is one.
void Rest() {
    Window->btnWaitClick(Window);
    Application->Idle();
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

// Nothing ends the game while the world grows: no raid, no gang's attack, no debt falls due.
void KeepCalm() {
    for (int32_t c = 0; c < CityCount; ++c) {
        Cities[c].PoliceReadiness = Cities[c].MinPoliceReadiness = 0;
        Cities[c].RaidDue = 0;
    }
    for (int32_t i = 0; i < MiscPlaceCount; ++i) MiscPlaces[i]->GangThreat = 0;
    for (int32_t i = 0; i < DebtCount; ++i) Debts[i]->DaysLeft = std::max(Debts[i]->DaysLeft, 30);
}

bool RawDurableWrite(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

// One column of the table: the figures of one run, each the median and the spread of its rounds.
struct TColumn {
    Spread without, with, step, write, raw, serialise;
    size_t bytes = 0;
    int handed = 0;
    bool shown = false;
};

const char* const FigureNames[] = {"without", "with", "step", "write", "raw", "serialise"};

Spread* Figures(TColumn& c) { return &c.without; }

TColumn Measure() {
    TColumn column;
    const std::string folder = MakeProgramFolder();
    Window = StartMainWindow(folder, AnswerWithDefaults);
    Window->Show();
    // The step of the main window's loop, as the application runs it after each rest.
    const std::function<void()> step = Application->OnStepFinished;
    const int grow = 365, rounds = 41;
    for (int day = 0; day < grow; ++day) {
        KeepCalm();
        Rest();
    }
    // Timed as the player meets a rest: drawn on the display, when there is one (run under xvfb-run).
    std::string why;
    std::unique_ptr<TBackend> display = getenv("DISPLAY") ? CreateSdlBackend(&why) : nullptr;
    column.shown = display != nullptr;
    if (column.shown) Application->SetBackend(std::move(display));
    for (int i = 0; i < 5; ++i) Rest();
    GWriteStream s;
    WriteGame(s);
    column.bytes = s.Bytes().size();

    std::vector<double> without, with, steps, writes, raw, serialise;
    const std::string rawFile = folder + "Save/raw.bin";
    for (int round = 0; round < rounds; ++round) {
        KeepCalm();
        without.push_back(Time(Rest));
        KeepCalm();
        const double rest = Time(Rest);
        // On the main thread: the world to bytes, handed to the writer.
        const double handed = Time(step);
        with.push_back(rest + handed);
        steps.push_back(handed);
        // Off it: the writer's durable write, from the hand-over to the file in place (nothing else waits).
        writes.push_back(Time([] { Window->WaitForAutosave(); }));
        const std::vector<uint8_t> bytes = ReadBytes(GetAutosaveFileName());
        raw.push_back(Time([&] { RawDurableWrite(rawFile, bytes); }));
        serialise.push_back(Time([] {
            GWriteStream w;
            WriteGame(w);
        }));
    }
    column.without = SpreadOf(without);
    column.with = SpreadOf(with);
    column.step = SpreadOf(steps);
    column.write = SpreadOf(writes);
    column.raw = SpreadOf(raw);
    column.serialise = SpreadOf(serialise);
    column.handed = Window->AutosaveWrites();
    delete Window;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return column;
}

std::string ThisProgram() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// The second column: this program again, every fsync 100 ms slower, its figures read back from its output.
bool MeasureWithSlowFsync(TColumn& column) {
    const std::string program = ThisProgram();
    const std::string preload = program.substr(0, program.rfind('/') + 1) + "libkestrane_slowfsync.so";
    if (::access(preload.c_str(), R_OK) != 0) return false;
    const std::string command = "KESTRANE_BENCH_SLOW_FSYNC=1 LD_PRELOAD='" + preload + "' '" + program + "'";
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr) return false;
    int found = 0;
    char line[256];
    while (std::fgets(line, sizeof(line), child) != nullptr) {
        char name[32];
        double median = 0, min = 0, max = 0;
        if (std::sscanf(line, "figure %31s %lf %lf %lf", name, &median, &min, &max) != 4) continue;
        for (int i = 0; i < 6; ++i)
            if (std::string(name) == FigureNames[i]) Figures(column)[i] = {median, min, max}, ++found;
    }
    return ::pclose(child) == 0 && found == 6;
}

std::string Cell(const Spread& s) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f ms (%.2f-%.2f)", s.median, s.min, s.max);
    return text;
}

std::string Ratio(double r) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f x", r);
    return text;
}

void Row(const char* figure, const std::string& a, const std::string& b, const char* goal) {
    std::printf("| %s | %s | %s | %s |\n", figure, a.c_str(), b.c_str(), goal);
}

} // namespace

int main() {
    if (getenv("KESTRANE_BENCH_SLOW_FSYNC")) {
        // The second column's run: its figures for the first to read.
        TColumn c = Measure();
        for (int i = 0; i < 6; ++i)
            std::printf("figure %s %.3f %.3f %.3f\n", FigureNames[i], Figures(c)[i].median, Figures(c)[i].min,
                        Figures(c)[i].max);
        return 0;
    }
    const TColumn a = Measure();
    TColumn b;
    const bool slow = MeasureWithSlowFsync(b);
    std::printf("rests %s; the world %zu bytes saved; %d snapshots handed to the writer\n",
                a.shown ? "shown on the display" : "painted without a display (no DISPLAY)", a.bytes, a.handed);
    if (!slow) std::printf("the second column could not be measured (libkestrane_slowfsync.so beside the program)\n");
    Row("figure (median, min-max)", "this disk", "every fsync 100 ms slower", "goal");
    Row("---", "---", "---", "---");
    Row("a rest without its autosave", Cell(a.without), Cell(b.without), "");
    Row("a rest with its autosave (the step on the main thread)", Cell(a.with), Cell(b.with), "");
    Row("  against the rest without", Ratio(a.with.median / a.without.median), Ratio(b.with.median / b.without.median),
        "at most 1.5 x");
    Row("of it, the world to bytes and handed to the writer", Cell(a.step), Cell(b.step), "");
    Row("the autosave's write, off the main thread", Cell(a.write), Cell(b.write), "");
    Row("a raw durable write of the same bytes", Cell(a.raw), Cell(b.raw), "");
    Row("  the autosave's write against it", Ratio(a.write.median / a.raw.median), Ratio(b.write.median / b.raw.median),
        "at most 2 x");
    Row("the world written to bytes in memory", Cell(a.serialise), Cell(b.serialise), "");
    return 0;
}
