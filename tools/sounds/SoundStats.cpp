// Prints the figures of sound files as the game's decoder reads them, one line a file, so a change to the
// sound generator can be measured before and after: soundstats <file or folder>...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Ogg.h"
#include "tools/sounds/SoundStats.h"

namespace {

// Returns false for a file that cannot be decoded, after naming it on stderr, so main can go on
// with the rest and still fail at the end.
bool Print(const std::string& path) {
    uint32_t size = 0;
    WAVEFORMATEX format{};
    void* data = nullptr;
    if (!OggLoadFile(path.c_str(), &size, &format, &data)) {
        fprintf(stderr, "%s: not a sound the game can decode\n", path.c_str());
        return false;
    }
    const int16_t* p = static_cast<const int16_t*>(data);
    // The size is in bytes, two to a sample; the copy lets the decoder's buffer be freed before
    // the measuring.
    std::vector<int16_t> pcm(p, p + size / 2);
    GlobalFree(data);
    GSoundStats s = MeasureSound(pcm, format.nChannels, int(format.nSamplesPerSec));
    printf("%-24s %6.2f %7.1f %7.1f %7.1f %7.1f %7.1f %7.4f %7.1f %7.1f\n",
           std::filesystem::path(path).filename().c_str(), s.Seconds, s.PeakDb, s.FirstRmsDb, s.EnergyDb, s.LeadInMs,
           s.EndDb, s.EndStep, s.TailFadeMs, s.FastestStopMs);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s <file or folder>...\n", argv[0]);
        return 2;
    }
    printf("%-24s %6s %7s %7s %7s %7s %7s %7s %7s %7s\n", "file", "length", "peak", "rms150", "energy", "lead-in",
           "end", "step", "tail", "stop");
    printf("%-24s %6s %7s %7s %7s %7s %7s %7s %7s %7s\n", "", "s", "dBFS", "dBFS", "dB", "ms", "dB", "0..1", "ms",
           "ms");
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::string> files;
        std::error_code ec;
        // A path that does not exist counts as no folder, so it goes to Print as a file and is
        // reported there.
        if (std::filesystem::is_directory(argv[i], ec)) {
            for (const auto& e : std::filesystem::directory_iterator(argv[i], ec))
                if (e.path().extension() == ".ogg") files.push_back(e.path().string());
            // Directory order is unspecified; sorting keeps the output of two runs comparable line
            // by line.
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(argv[i]);
        }
        // Print stands first so that an earlier failure does not short-circuit the remaining
        // files.
        for (const std::string& f : files) ok = Print(f) && ok;
    }
    return ok ? 0 : 1;
}
