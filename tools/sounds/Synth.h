// The generator's small synthesiser: seeded noise, oscillators, filters and envelopes that render into float
// buffers. Every sound owns its own generator, seeded from its file name, so one recipe never shifts another.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2 * Pi;

// FNV-1a of a name: the seed of that sound's generator.
uint64_t SeedOf(const std::string& name);

class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double White() { return Unit() * 2 - 1; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return int(Unit() * n); }

private:
    uint64_t state;
};

// Second-order filter (RBJ cookbook), transposed direct form II.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void LowPass(double rate, double freq, double q);
    void HighPass(double rate, double freq, double q);
    void BandPass(double rate, double freq, double q); // 0 dB at the centre
    double Run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

struct OnePole {
    double a = 1, y = 0;
    void Set(double rate, double freq) { a = 1 - std::exp(-TwoPi * std::min(freq, rate * 0.49) / rate); }
    double Low(double x) { return y += a * (x - y); }
    double High(double x) { return x - Low(x); }
};

// Phase accumulator; the waveforms below take its phase (0 to 1) and its step.
struct Osc {
    double phase = 0;
    double Step(double freq, double rate) {
        double dt = freq / rate;
        phase += dt;
        phase -= std::floor(phase);
        last = dt;
        return phase;
    }
    double last = 0;
    double Sine() const { return std::sin(TwoPi * phase); }
    double Saw() const;                     // band-limited
    double Square(double duty = 0.5) const; // band-limited
    double Tri() const { return 1 - 4 * std::fabs(phase - 0.5); }
};

// Envelopes of local time t (seconds).
inline double Perc(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}
// Linear rise over a, flat, linear fall over r before the end of dur.
inline double Trap(double t, double dur, double a, double r) {
    if (t < 0 || t >= dur) return 0;
    double g = 1;
    if (t < a) g = t / a;
    if (t > dur - r) g = std::min(g, (dur - t) / r);
    return g;
}
inline double Hann(double t, double dur) {
    if (t < 0 || t >= dur) return 0;
    return 0.5 - 0.5 * std::cos(TwoPi * t / dur);
}
inline double Lerp(double a, double b, double u) { return a + (b - a) * u; }
inline double ExpSweep(double a, double b, double u) { return a * std::pow(b / a, u); }
inline double Clamp01(double u) { return u < 0 ? 0 : (u > 1 ? 1 : u); }
inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A mono buffer. A looping sound renders in wrap mode: whatever runs past the end lands at the start, so
// the buffer repeats without a seam.
struct Mono {
    int rate;
    std::vector<float> s;
    bool wrap = false;
    Mono(int r, double seconds) : rate(r), s(size_t(seconds * r + 0.5), 0.0f) {}
    double Seconds() const { return double(s.size()) / rate; }
    // Adds voice(local time) from t0 for dur seconds.
    template <class F> void Add(double t0, double dur, F&& voice) {
        long i0 = std::lround(t0 * rate);
        long n = std::lround(dur * rate);
        long size = long(s.size());
        for (long i = 0; i < n; ++i) {
            long j = i0 + i;
            if (wrap) {
                j %= size;
                if (j < 0) j += size;
            } else if (j < 0) {
                continue;
            } else if (j >= size) {
                break;
            }
            s[size_t(j)] += float(voice(double(i) / rate));
        }
    }
};

// Level handling shared by effects and music.
double PeakOf(const std::vector<float>& s);
double LoudestRms(const std::vector<float>& s, int channels, int rate); // loudest 50 ms window
void Gain(std::vector<float>& s, double g);
void SoftClip(std::vector<float>& s, double drive);
// Brings the loudest 50 ms to the common level, keeping the peak below full scale.
void Normalise(std::vector<float>& s, int channels, int rate, double rms, double peak);
// Short fades so a one-shot sound neither starts nor stops with a step.
void FadeEdges(std::vector<float>& s, int channels, int rate, double in, double out);
// Turns a wrapped loop so that it starts where every channel is quietest near its nominal start.
void RotateToQuietStart(std::vector<float>& s, int channels, int rate, double searchSeconds);
