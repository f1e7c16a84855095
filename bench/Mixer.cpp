// The cost of the audio callback: one block of 1024 frames mixed at 44100 Hz stereo from many voices, some
// at the device's rate and some resampled. "share" is the part of real time the mixing takes.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Audio.h"

namespace {

const uint32_t DeviceRate = 44100;
const uint32_t BlockFrames = 1024;

std::unique_ptr<TSoundBuffer> Voice(TSoundDevice& device, uint32_t rate, uint16_t channels, int index) {
    WAVEFORMATEX f{WAVE_FORMAT_PCM, channels, rate, rate * 2u * channels, static_cast<uint16_t>(2 * channels), 16, 0};
    uint32_t frames = rate * 2;
    auto b = device.CreateSoundBuffer(f, frames * f.nBlockAlign);
    void* region = nullptr;
    uint32_t bytes = 0;
    b->Lock(0, frames * f.nBlockAlign, &region, &bytes);
    auto* pcm = static_cast<int16_t*>(region);
    for (uint32_t i = 0; i < frames * channels; ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(0.01 * (index + 1) * static_cast<double>(i)));
    b->Unlock();
    b->SetVolume(-(index % 8) * 500);
    b->Play(DSBPLAY_LOOPING);
    return b;
}

void MixCallback(benchmark::State& state) {
    auto device = TSoundDevice::CreateNull(DeviceRate, 2);
    std::vector<std::unique_ptr<TSoundBuffer>> voices;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // A mix like the game's: effects at 22050 Hz mono, music and ambience at 44100 Hz stereo.
        if (i % 2)
            voices.push_back(Voice(*device, 22050, 1, i));
        else
            voices.push_back(Voice(*device, 44100, 2, i));
    }
    std::vector<int16_t> out(BlockFrames * 2);
    for (auto _ : state) {
        device->Mix(out.data(), BlockFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// Prints, after each result, the part of the block's own duration that mixing it took.
class ShareReporter : public benchmark::ConsoleReporter {
public:
    ShareReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        const double blockSeconds = static_cast<double>(BlockFrames) / DeviceRate;
        for (const Run& run : runs) {
            if (run.iterations == 0) continue;
            double perBlock = run.real_accumulated_time / static_cast<double>(run.iterations);
            GetOutputStream() << "  " << run.benchmark_name() << ": one callback takes "
                              << 100.0 * perBlock / blockSeconds << " % of real time\n";
        }
    }
};

} // namespace

BENCHMARK(MixCallback)->Arg(1)->Arg(8)->Arg(32)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
