// Build-time generator of the game's sound effects (folder "Sounds") and music (folder "Music"), written
// beside the executable. The files are those of the player's own sound table; each is rendered from its own
// seed and encoded with a fixed stream serial, so a build always gives the same bytes. The files are
// independent, so they are made in parallel.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "OggWriter.h"
#include "foundation/SoundTable.h"

namespace {

struct Job {
    const EffectInfo* effect; // null for a music track
    const TrackInfo* track;
    bool loop;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argv[1];

    // Music first: the tracks are the longest jobs.
    std::vector<Job> jobs;
    for (int i = 0; i < TrackCount; ++i) jobs.push_back({nullptr, &Tracks[i], true});
    std::vector<std::string> made;
    for (const GFixedSound& s : FixedSounds) {
        if (std::find(made.begin(), made.end(), s.FileName) != made.end()) continue;
        made.push_back(s.FileName);
        const EffectInfo* e = FindEffect(s.FileName);
        if (!e) {
            fprintf(stderr, "no recipe for the sound %s\n", s.FileName);
            return 1;
        }
        jobs.push_back({e, nullptr, s.Loop});
    }

    std::error_code ec;
    std::filesystem::create_directories(out / "Sounds", ec);
    std::filesystem::create_directories(out / "Music", ec);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (size_t j; (j = next++) < jobs.size();) {
            const Job& job = jobs[j];
            uint32_t serial = 0x4B530000u + uint32_t(j);
            std::string path;
            bool ok;
            if (job.track) {
                path = (out / "Music" / job.track->file).string();
                ok = WriteOggVorbis(path, RenderTrack(*job.track), 2, MusicRate, 0.3f, serial);
            } else {
                path = (out / "Sounds" / job.effect->file).string();
                ok = WriteOggVorbis(path, RenderEffect(*job.effect, job.loop), 1, EffectRate, 0.4f, serial);
            }
            if (!ok) {
                fprintf(stderr, "cannot write %s\n", path.c_str());
                failed = true;
            }
        }
    };
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    return failed ? 1 : 0;
}
