#include "Music.h"

#include <algorithm>

#include "Synth.h"

const TrackInfo Tracks[] = {
    {"nightshift.ogg",
     96,
     38,
     {{0, true}, {0, true}, {-4, false}, {-5, false}},
     "x.....x...x.....",
     "....x.......x...",
     "x.o.x.o.x.o.xoo.",
     "1-.1..8.1-.5..b.",
     {12, 99, 15, 14, 12, 99, 10, 99, 12, 99, 15, 17, 19, 99, 17, 15},
     32},
    {"undercover.ogg",
     84,
     40,
     {{0, true}, {1, false}, {0, true}, {-2, false}},
     "x.......x.x.....",
     "....x.......x..o",
     "x.o.o.o.x.o.o.oo",
     "1---..1.5---..3.",
     {7, 99, 8, 99, 7, 5, 3, 99, 2, 99, 3, 99, 0, 99, 99, 99},
     24},
    {"getaway.ogg",
     116,
     33,
     {{0, true}, {5, true}, {-4, false}, {-5, false}},
     "x..x..x...x..x..",
     "....x.......x...",
     "xoxoxoxoxoxoxoxo",
     "1.11.18.1.15.1b.",
     {12, 12, 15, 12, 17, 99, 15, 14, 12, 99, 10, 12, 7, 99, 99, 99},
     32},
};
const int TrackCount = int(sizeof(Tracks) / sizeof(Tracks[0]));

double TrackSeconds(const TrackInfo& t) { return t.bars * 4 * 60.0 / t.bpm; }

namespace {

// The loop's two channels and a mono reverb send, all wrapping at the loop's end.
struct Mix {
    int rate;
    Mono l, r, send;
    Mix(int rt, double seconds) : rate(rt), l(rt, seconds), r(rt, seconds), send(rt, seconds) {
        l.wrap = r.wrap = send.wrap = true;
    }
    template <class F> void Add(double t, double dur, double pan, double wet, F&& voice) {
        double gl = std::cos((pan + 1) * Pi / 4), gr = std::sin((pan + 1) * Pi / 4);
        long size = long(l.s.size()), i0 = std::lround(t * rate), n = std::lround(dur * rate);
        for (long i = 0; i < n; ++i) {
            long j = ((i0 + i) % size + size) % size;
            double v = voice(double(i) / rate);
            l.s[size_t(j)] += float(v * gl);
            r.s[size_t(j)] += float(v * gr);
            send.s[size_t(j)] += float(v * wet);
        }
    }
};

// ---- Instruments ----

void Kick(Mix& m, double t, double amp) {
    Osc o;
    m.Add(t, 0.45, 0, 0.05, [&](double u) {
        o.Step(45 + 110 * std::exp(-u / 0.03), m.rate);
        return o.Sine() * Perc(u, 0.002, 0.16) * Trap(u, 0.45, 0.001, 0.05) * amp;
    });
}

void Snare(Mix& m, Rng& rng, double t, double amp) {
    Osc o;
    Biquad hp;
    hp.HighPass(m.rate, 1200, 0.7);
    m.Add(t, 0.3, 0.1, 0.35, [&](double u) {
        o.Step(185, m.rate);
        return (hp.Run(rng.White()) * Perc(u, 0.001, 0.06) + 0.6 * o.Sine() * Perc(u, 0.001, 0.03)) *
               Trap(u, 0.3, 0.001, 0.04) * amp;
    });
}

void Hat(Mix& m, Rng& rng, double t, double amp, double pan) {
    Biquad hp;
    hp.HighPass(m.rate, 7000, 0.8);
    m.Add(t, 0.06, pan, 0.1,
          [&](double u) { return hp.Run(rng.White()) * Perc(u, 0.0005, 0.012) * Trap(u, 0.06, 0.0005, 0.01) * amp; });
}

// A swell of noise rising into the next section.
void Riser(Mix& m, Rng& rng, double t, double dur, double amp) {
    Biquad bp;
    int n = 0;
    m.Add(t, dur, 0, 0.5, [&](double u) {
        double x = u / dur;
        if ((n++ & 31) == 0) bp.BandPass(m.rate, ExpSweep(500, 6000, x), 1.2);
        return bp.Run(rng.White()) * x * x * Trap(u, dur, 0.01, 0.02) * amp;
    });
}

void Bass(Mix& m, double t, double dur, double midi, double amp) {
    Osc saw, sub;
    Biquad lp;
    double f = MidiHz(midi);
    int n = 0;
    m.Add(t, dur, 0, 0.03, [&](double u) {
        saw.Step(f, m.rate);
        sub.Step(f * 0.5, m.rate);
        if ((n++ & 15) == 0) lp.LowPass(m.rate, 180 + 900 * std::exp(-u / 0.08), 1.3);
        return (lp.Run(saw.Saw()) * 0.7 + 0.5 * sub.Sine()) * Trap(u, dur, 0.004, 0.03) * amp;
    });
}

// A dark pad: three detuned saws behind a slowly breathing low-pass.
void Pad(Mix& m, double t, double dur, double midi, double amp, double pan) {
    Osc a, b, c;
    Biquad lp;
    double f = MidiHz(midi);
    int n = 0;
    m.Add(t, dur, pan, 0.6, [&](double u) {
        a.Step(f, m.rate);
        b.Step(f * 1.006, m.rate);
        c.Step(f * 0.995, m.rate);
        if ((n++ & 63) == 0) lp.LowPass(m.rate, 700 + 300 * std::sin(TwoPi * 0.1 * (t + u)), 0.8);
        return lp.Run(a.Saw() + b.Saw() + c.Saw()) * Trap(u, dur, 0.6, 0.8) * amp;
    });
}

// A short plucked note for the pulse and the motif.
void Pluck(Mix& m, double t, double dur, double midi, double amp, double pan, double wet, double bright) {
    Osc o, o2;
    Biquad lp;
    double f = MidiHz(midi);
    int n = 0;
    m.Add(t, dur, pan, wet, [&](double u) {
        o.Step(f, m.rate);
        o2.Step(f * 2.001, m.rate);
        if ((n++ & 15) == 0) lp.LowPass(m.rate, 400 + bright * std::exp(-u / 0.1), 1.0);
        return lp.Run(o.Square(0.3) + 0.3 * o2.Tri()) * Perc(u, 0.003, dur * 0.3) * Trap(u, dur, 0.001, 0.03) * amp;
    });
}

void Drone(Mix& m, double t, double dur, double midi, double amp) {
    Osc o, lfo;
    double f = MidiHz(midi);
    m.Add(t, dur, 0, 0.2, [&](double u) {
        o.Step(f, m.rate);
        return (o.Sine() + 0.2 * o.Tri()) * (0.8 + 0.2 * std::sin(TwoPi * 0.25 * u)) * Trap(u, dur, 1.0, 1.0) * amp;
    });
}

// ---- Reverb: a small network of combs and all-passes, one set per channel ----

struct Comb {
    std::vector<float> buf;
    size_t i = 0;
    float fb, damp, store = 0;
    Comb(size_t n, float f, float d) : buf(n, 0), fb(f), damp(d) {}
    float Run(float x) {
        float y = buf[i];
        store = y * (1 - damp) + store * damp;
        buf[i] = x + store * fb;
        i = (i + 1) % buf.size();
        return y;
    }
};

struct AllPass {
    std::vector<float> buf;
    size_t i = 0;
    explicit AllPass(size_t n) : buf(n, 0) {}
    float Run(float x) {
        float b = buf[i];
        buf[i] = x + b * 0.5f;
        i = (i + 1) % buf.size();
        return b - x;
    }
};

// The send runs through twice and only the second pass is kept: the reverb then starts the loop holding
// the tail of the loop's own end, as it will when the loop repeats.
void Reverb(Mix& m, double level) {
    static const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int passes[] = {556, 441, 341, 225};
    double scale = m.rate / 44100.0;
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<Comb> cs;
        std::vector<AllPass> as;
        for (int d : combs) cs.emplace_back(size_t((d + ch * 23) * scale), 0.83f, 0.25f);
        for (int d : passes) as.emplace_back(size_t((d + ch * 23) * scale));
        std::vector<float>& out = ch == 0 ? m.l.s : m.r.s;
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < m.send.s.size(); ++i) {
                float x = m.send.s[i] * 0.1f, y = 0;
                for (Comb& c : cs) y += c.Run(x);
                for (AllPass& a : as) y = a.Run(y);
                if (pass == 1) out[i] += float(y * level);
            }
        }
    }
}

int BassNote(char c, const Chord& ch) {
    switch (c) {
    case '3': return ch.root + (ch.minor ? 3 : 4);
    case '5': return ch.root + 7;
    case '8': return ch.root + 12;
    case 'b': return ch.root + 1;
    default: return ch.root;
    }
}

} // namespace

std::vector<float> RenderTrack(const TrackInfo& tr) {
    double seconds = TrackSeconds(tr), beat = 60.0 / tr.bpm, step = beat / 4, bar = beat * 4;
    Mix m(MusicRate, seconds);
    Rng rng(SeedOf(tr.file));

    for (int b = 0; b < tr.bars; ++b) {
        const Chord& ch = tr.chords[b % 4];
        int block = (b / 8) % 4; // 0 opening, 1 full, 2 full with the motif, 3 breakdown
        bool lastOfBlock = b % 8 == 7;
        double t0 = b * bar;

        // Pads hold the chord for the whole bar and overlap into the next one.
        int third = ch.minor ? 3 : 4;
        for (int k : {0, third, 7}) Pad(m, t0, bar + 0.6, tr.key + 24 + ch.root + k, 0.05, k == third ? -0.5 : 0.5);
        if (block == 3 || block == 0) Drone(m, t0, bar + 1.0, tr.key + ch.root, 0.08);

        for (int s = 0; s < 16; ++s) {
            double t = t0 + s * step + (s % 2 ? step * 0.08 : 0); // a slight swing on the off-steps
            bool drums = block != 3;
            if (drums && tr.kick[s] == 'x' && (block != 0 || s % 8 == 0)) Kick(m, t, 0.9);
            if (drums && block != 0) {
                if (tr.snare[s] == 'x') Snare(m, rng, t, 0.5);
                if (tr.snare[s] == 'o' || (rng.Unit() < 0.06 && s % 4 == 3)) Snare(m, rng, t, 0.12);
                if (lastOfBlock && s >= 12) Snare(m, rng, t, 0.15 + 0.08 * (s - 12));
            }
            if (tr.hats[s] != '.' && (block != 3 || s % 4 == 2)) {
                double a = (tr.hats[s] == 'x' ? 0.22 : 0.1) * rng.Range(0.8, 1.1);
                Hat(m, rng, t, a, s % 2 ? 0.35 : -0.2);
            }
            if (block != 3 && tr.bass[s] != '.' && tr.bass[s] != '-') {
                int len = 1;
                while (s + len < 16 && tr.bass[s + len] == '-') ++len;
                Bass(m, t, len * step * 0.95, tr.key + BassNote(tr.bass[s], ch), 0.32);
            }
            // The pulse: the chord's tones as staccato sixteenths, quieter in the opening.
            if (block != 0 || b % 2 == 1) {
                static const int pulse[] = {0, 7, 12, 7};
                int k = s % 4 == 2 ? third + 12 : pulse[s % 4];
                Pluck(m, t, step * 0.9, tr.key + 24 + ch.root + k, block == 0 ? 0.05 : 0.08, s % 2 ? 0.6 : -0.6, 0.25,
                      1500);
            }
        }
        if (block == 2 || (block == 3 && b % 2 == 0)) {
            for (int e = 0; e < 8; ++e) {
                int n = tr.motif[(b % 2) * 8 + e];
                if (n == 99) continue;
                Pluck(m, t0 + e * beat / 2, beat * 1.5, tr.key + 24 + n, 0.16, 0.15, 0.6, 3000);
            }
        }
        if (lastOfBlock) Riser(m, rng, t0 + bar * 0.5, bar * 0.5, block == 3 ? 0.25 : 0.12);
    }

    Reverb(m, 0.9);
    std::vector<float> pcm(m.l.s.size() * 2);
    for (size_t i = 0; i < m.l.s.size(); ++i) {
        pcm[2 * i] = m.l.s[i];
        pcm[2 * i + 1] = m.r.s[i];
    }
    Normalise(pcm, 2, MusicRate, 0.45, 1.6);
    SoftClip(pcm, 1.2);
    Normalise(pcm, 2, MusicRate, 0.25, 0.9);
    RotateToQuietStart(pcm, 2, MusicRate, 0.03);
    return pcm;
}
