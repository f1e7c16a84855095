/*
 * Computes filter coefficients and band-limited waveforms, and levels, clips, fades and rotates
 * finished buffers of interleaved floats in place. An Osc has to be stepped before Saw or Square
 * is read, because the width of their smoothing comes from the last step. Normalise measures with
 * LoudestRms and PeakOf and scales through Gain, so a later change of level undoes its result.
 */
#include "Synth.h"

uint64_t SeedOf(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Frequencies above 0.45 of the rate are pulled down to stay below half the rate, the limit of the
// design. Dividing by a0 here spares Run the division, and z1 and z2 are left alone, so retuning
// mid-sound carries on from the present state.
void Biquad::LowPass(double rate, double freq, double q) {
    double w = TwoPi * std::min(freq, rate * 0.45) / rate, cw = std::cos(w), al = std::sin(w) / (2 * q);
    double a0 = 1 + al;
    b0 = (1 - cw) / 2 / a0;
    b1 = (1 - cw) / a0;
    b2 = b0;
    a1 = -2 * cw / a0;
    a2 = (1 - al) / a0;
}

void Biquad::HighPass(double rate, double freq, double q) {
    double w = TwoPi * std::min(freq, rate * 0.45) / rate, cw = std::cos(w), al = std::sin(w) / (2 * q);
    double a0 = 1 + al;
    b0 = (1 + cw) / 2 / a0;
    b1 = -(1 + cw) / a0;
    b2 = b0;
    a1 = -2 * cw / a0;
    a2 = (1 - al) / a0;
}

void Biquad::BandPass(double rate, double freq, double q) {
    double w = TwoPi * std::min(freq, rate * 0.45) / rate, cw = std::cos(w), al = std::sin(w) / (2 * q);
    double a0 = 1 + al;
    b0 = al / a0;
    b1 = 0;
    b2 = -al / a0;
    a1 = -2 * cw / a0;
    a2 = (1 - al) / a0;
}

namespace {
// Polynomial band-limited step: smooths the jump of a naive waveform over one sample on each side.
double Blep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        // Just past the wrap the correction climbs from -1 to 0 over one step; the branch below
        // climbs from 0 to 1 just before it. Subtracted from a saw, both sides meet at 0.
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
} // namespace

double Osc::Saw() const { return 2 * phase - 1 - Blep(phase, last); }

double Osc::Square(double duty) const {
    double v = phase < duty ? 1 : -1;
    v += Blep(phase, last);
    double p2 = phase - duty;
    p2 -= std::floor(p2);
    v -= Blep(p2, last);
    return v;
}

double PeakOf(const std::vector<float>& s) {
    double p = 0;
    for (float v : s) p = std::max(p, double(std::fabs(v)));
    return p;
}

double LoudestRms(const std::vector<float>& s, int channels, int rate) {
    size_t window = size_t(rate * 0.05) * size_t(channels), hop = size_t(rate * 0.01) * size_t(channels);
    if (s.size() <= window) {
        double e = 0;
        for (float v : s) e += double(v) * v;
        // Dividing by the full window treats a short sound as padded with silence: a steady level
        // lasting 25 ms reads about 0.71 of itself.
        return s.empty() ? 0 : std::sqrt(e / double(window));
    }
    // Running sum over the window, sampled every hop.
    double best = 0, e = 0;
    for (size_t i = 0; i < window; ++i) e += double(s[i]) * s[i];
    for (size_t start = 0;; start += hop) {
        best = std::max(best, e);
        if (start + hop + window > s.size()) break;
        for (size_t i = 0; i < hop; ++i) {
            e -= double(s[start + i]) * s[start + i];
            e += double(s[start + window + i]) * s[start + window + i];
        }
    }
    return std::sqrt(std::max(best, 0.0) / double(window));
}

void Gain(std::vector<float>& s, double g) {
    for (float& v : s) v = float(v * g);
}

void SoftClip(std::vector<float>& s, double drive) {
    double norm = std::tanh(drive);
    for (float& v : s) v = float(std::tanh(v * drive) / norm);
}

void Normalise(std::vector<float>& s, int channels, int rate, double rms, double peak) {
    double r = LoudestRms(s, channels, rate), p = PeakOf(s);
    if (r <= 0 || p <= 0) return;
    // The smaller gain wins: with rms 0.1 over a measured 0.05 and peak 0.9 over 0.6, the gain is
    // 1.5 rather than 2, so a peaky sound ends below the wanted rms.
    Gain(s, std::min(rms / r, peak / p));
}

void FadeEdges(std::vector<float>& s, int channels, int rate, double in, double out) {
    size_t frames = s.size() / size_t(channels);
    size_t nIn = std::min(frames, size_t(in * rate)), nOut = std::min(frames, size_t(out * rate));
    for (size_t f = 0; f < nIn; ++f)
        for (int c = 0; c < channels; ++c) s[f * channels + c] *= float(double(f) / nIn);
    for (size_t f = 0; f < nOut; ++f)
        for (int c = 0; c < channels; ++c) s[(frames - 1 - f) * channels + c] *= float(double(f) / nOut);
}

void RotateToQuietStart(std::vector<float>& s, int channels, int rate, double searchSeconds) {
    long frames = long(s.size()) / channels;
    if (frames < 2) return;
    long reach = std::min(frames / 2, long(searchSeconds * rate));
    auto loud = [&](long f) {
        f = ((f % frames) + frames) % frames;
        double a = 0;
        for (int c = 0; c < channels; ++c) a += std::fabs(s[size_t(f * channels + c)]);
        return a;
    };
    long best = 0;
    // The seam falls between frames k - 1 and k, so both are weighed; this starting value and the
    // strict comparison leave a silent loop unrotated.
    double bestLoud = loud(-1) + loud(0);
    for (long k = -reach; k <= reach; ++k) {
        double l = loud(k - 1) + loud(k);
        if (l < bestLoud) {
            bestLoud = l;
            best = k;
        }
    }
    best = ((best % frames) + frames) % frames;
    std::rotate(s.begin(), s.begin() + best * channels, s.end());
}
