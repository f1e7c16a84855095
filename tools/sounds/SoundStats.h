// Figures that tell how a sound starts and stops: its peak, the loudness of its first 150 ms, how soon it is
// heard, how it ends and how quickly any of its parts stops. The measuring tool prints them for files as the
// game's own decoder reads them; the sound tests check the generator's samples with them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

struct GSoundStats {
    double Seconds = 0;
    double PeakDb = -120;      // the loudest sample, dB of full scale
    double FirstRmsDb = -120;  // the first 150 ms, as a root mean square in dB of full scale
    double EnergyDb = -120;    // the sum of the squares over the whole sound, in dB of one second at full scale
    double LeadInMs = 0;       // until the first sample within 20 dB of the peak
    double EndDb = -120;       // the last 30 ms, as a root mean square in dB below the peak
    double EndStep = 0;        // the loudest of the last 1 ms (0 to 1): the step when the sound stops
    double TailFadeMs = 0;     // the final fall from half the level of the last 300 ms to 2 % of it
    double FastestStopMs = -1; // the quickest stop of any part, from 90 % of its level to 2 % of it; -1 none
};

namespace SoundStatsDetail {
inline double Db(double v) { return v > 1e-6 ? 20 * std::log10(v) : -120; }

// The loudest channel of each frame, 0 to 1.
inline std::vector<double> Levels(const std::vector<int16_t>& pcm, int channels) {
    size_t frames = channels > 0 ? pcm.size() / size_t(channels) : 0;
    std::vector<double> a(frames, 0);
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            a[f] = std::max(a[f], std::fabs(pcm[f * size_t(channels) + size_t(c)] / 32768.0));
    return a;
}

// The loudest level from each frame over the next window frames: a waveform's envelope.
inline std::vector<double> Envelope(const std::vector<double>& a, size_t window) {
    std::vector<double> env(a.size(), 0);
    std::deque<size_t> q; // indices of a falling run of levels
    for (size_t k = a.size(); k-- > 0;) {
        while (!q.empty() && a[q.back()] <= a[k]) q.pop_back();
        q.push_back(k);
        while (q.front() >= k + window) q.pop_front();
        env[k] = a[q.front()];
    }
    return env;
}

inline double Rms(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    if (to <= from) return 0;
    double e = 0;
    for (size_t i = from; i < to; ++i) e += double(pcm[i]) * pcm[i];
    return std::sqrt(e / double(to - from)) / 32768.0;
}
} // namespace SoundStatsDetail

inline GSoundStats MeasureSound(const std::vector<int16_t>& pcm, int channels, int rate) {
    using namespace SoundStatsDetail;
    GSoundStats s;
    std::vector<double> a = Levels(pcm, channels);
    size_t frames = a.size(), ch = size_t(channels);
    if (frames == 0 || rate <= 0) return s;
    auto ms = [rate](size_t n) { return 1000.0 * double(n) / rate; };
    auto frames_of = [rate](double seconds) { return size_t(seconds * rate + 0.5); };
    s.Seconds = double(frames) / rate;

    double peak = *std::max_element(a.begin(), a.end());
    s.PeakDb = Db(peak);
    s.FirstRmsDb = Db(Rms(pcm, 0, std::min(frames, frames_of(0.15)) * ch));
    s.EnergyDb = Db(Rms(pcm, 0, frames * ch) * std::sqrt(s.Seconds));
    size_t first = 0;
    while (first < frames && a[first] < peak * 0.1) ++first;
    s.LeadInMs = ms(first);
    s.EndDb = Db(Rms(pcm, (frames - std::min(frames, frames_of(0.03))) * ch, frames * ch)) - s.PeakDb;
    for (size_t f = frames - std::min(frames, frames_of(0.001)); f < frames; ++f) s.EndStep = std::max(s.EndStep, a[f]);

    // A 2.5 ms window holds a whole cycle of every tone from 400 Hz up.
    std::vector<double> env = Envelope(a, std::max<size_t>(1, frames_of(0.0025)));

    size_t tail = frames - std::min(frames, frames_of(0.3));
    double level = *std::max_element(env.begin() + long(tail), env.end());
    size_t half = frames - 1;
    while (half > tail && env[half] < level * 0.5) --half;
    size_t low = half;
    while (low < frames && env[low] >= level * 0.02) ++low;
    s.TailFadeMs = ms(low - half);

    // A part stops where its level drops below 2 % of the loudest it was over the 20 ms before; its stop
    // takes from the last moment at 90 % of that level. Only parts no more than 40 dB under the peak count. A
    // linear fade of n ms takes 0.88 n ms, an exponential decay 3.8 time constants, a cut almost nothing.
    std::vector<double> held =
        Envelope(std::vector<double>(env.rbegin(), env.rend()), std::max<size_t>(1, frames_of(0.02)));
    std::reverse(held.begin(), held.end());
    bool stopping = false;
    for (size_t f = 0; f < frames; ++f) {
        double h = held[f];
        bool stopped = h >= peak * 0.01 && env[f] < h * 0.02;
        if (stopped && !stopping) {
            size_t j = f;
            while (j > 0 && env[j] < h * 0.9) --j;
            double fall = ms(f - j);
            if (s.FastestStopMs < 0 || fall < s.FastestStopMs) s.FastestStopMs = fall;
        }
        stopping = stopped;
    }
    return s;
}

// The generator's samples (-1 to 1), measured as 16-bit samples the way the decoder hands them out.
inline GSoundStats MeasureSound(const std::vector<float>& samples, int channels, int rate) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(double(samples[i]), -1.0, 1.0) * 32767));
    return MeasureSound(pcm, channels, rate);
}
