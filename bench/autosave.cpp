// The autosave each finished step writes, on a world grown by a year of rests: a rest with the step's autosave
// after it against a rest without, and the step's autosave alone (the world written to bytes, compared with
// the last write, then written durably: a temporary file flushed to the disk, renamed, the folder flushed)
// against a raw durable write of the same bytes (one file opened, written, flushed to the disk, closed), in the
// same run, taken in turns so that a change of the machine's load meets both alike.
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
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

} // namespace

int main() {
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
    const bool shown = display != nullptr;
    if (shown) Application->SetBackend(std::move(display));
    for (int i = 0; i < 5; ++i) Rest();
    std::printf("rests %s\n", shown ? "shown on the display" : "painted without a display (no DISPLAY)");
    GWriteStream s;
    WriteGame(s);
    std::printf("the world after %d rests: %zu bytes saved, day %d%s\n", grow, s.Bytes().size(), GameDay,
                QuitRequested ? ", the game over" : "");

    std::vector<double> without, with, autosave, raw, serialise;
    const std::string rawFile = folder + "Save/raw.bin";
    for (int round = 0; round < rounds; ++round) {
        KeepCalm();
        without.push_back(Time(Rest));
        KeepCalm();
        const double rest = Time(Rest);
        const double written = Time(step);
        with.push_back(rest + written);
        autosave.push_back(written);
        const std::vector<uint8_t> bytes = ReadBytes(GetAutosaveFileName());
        raw.push_back(Time([&] { RawDurableWrite(rawFile, bytes); }));
        serialise.push_back(Time([] {
            GWriteStream w;
            WriteGame(w);
        }));
    }
    const Spread a = SpreadOf(without), b = SpreadOf(with), c = SpreadOf(autosave), d = SpreadOf(raw);
    std::printf("a rest without its autosave: %.2f ms median (%.2f-%.2f) of %d\n", a.median, a.min, a.max, rounds);
    std::printf("a rest with its autosave: %.2f ms median (%.2f-%.2f), %.2f x the rest without (goal: at most "
                "1.25)\n",
                b.median, b.min, b.max, b.median / a.median);
    std::printf("the autosave alone: %.2f ms median (%.2f-%.2f)\n", c.median, c.min, c.max);
    std::printf("a raw durable write of the same bytes: %.2f ms median (%.2f-%.2f); the autosave %.2f x it (goal: "
                "at most 2)\n",
                d.median, d.min, d.max, c.median / d.median);
    const Spread e = SpreadOf(serialise);
    std::printf("of the autosave, the world written to bytes in memory: %.2f ms median (%.2f-%.2f)\n", e.median, e.min,
                e.max);
    std::printf("autosave files written: %d\n", Window->AutosaveWrites());
    delete Window;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
