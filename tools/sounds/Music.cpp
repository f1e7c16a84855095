#include "Music.h"

#include <algorithm>

#include "Synth.h"

double TrackSeconds(const TrackInfo& t) { return t.bars * 4 * 60.0 / t.bpm; }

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

namespace {

// ---- Drums ----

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

void Hat(Mix& m, Rng& rng, double t, double amp, double pan, double decay = 0.012) {
    Biquad hp;
    hp.HighPass(m.rate, 7000, 0.8);
    double dur = decay * 5;
    m.Add(t, dur, pan, 0.1, [&](double u) {
        return hp.Run(rng.White()) * Perc(u, 0.0005, decay) * Trap(u, dur, 0.0005, dur * 0.2) * amp;
    });
}

// A side-stick click.
void Rim(Mix& m, Rng& rng, double t, double amp) {
    Biquad bp;
    bp.BandPass(m.rate, 1800, 4);
    Osc o;
    m.Add(t, 0.05, -0.2, 0.3, [&](double u) {
        o.Step(820, m.rate);
        return (bp.Run(rng.White()) * 2 + 0.5 * o.Sine()) * Perc(u, 0.0005, 0.006) * Trap(u, 0.05, 0.0005, 0.01) * amp;
    });
}

// A ride cymbal: a few high inharmonic partials that ring over a short wash of noise.
void Ride(Mix& m, Rng& rng, double t, double amp, double pan) {
    static const double partials[] = {3120, 4370, 5230, 6810};
    Biquad hp;
    hp.HighPass(m.rate, 5000, 0.7);
    Osc o[4];
    // Each stroke strikes the cymbal at a slightly different spot, so its partials shift a little.
    double shift = rng.Range(0.985, 1.015);
    m.Add(t, 0.6, pan, 0.25, [&](double u) {
        double v = hp.Run(rng.White()) * Perc(u, 0.0005, 0.05) * 0.6;
        for (int k = 0; k < 4; ++k) {
            o[k].Step(partials[k] * shift, m.rate);
            v += o[k].Sine() * 0.12 / (1 + k);
        }
        return v * Perc(u, 0.001, 0.22) * Trap(u, 0.6, 0.001, 0.1) * amp;
    });
}

// Brushes stirred on the snare head.
void Brush(Mix& m, Rng& rng, double t, double dur, double amp) {
    Biquad bp;
    bp.BandPass(m.rate, 3200, 0.8);
    m.Add(t, dur, 0.25, 0.3, [&](double u) { return bp.Run(rng.White()) * Hann(u, dur) * amp; });
}

void Tom(Mix& m, double t, double freq, double amp, double pan) {
    Osc o;
    m.Add(t, 0.4, pan, 0.2, [&](double u) {
        o.Step(freq * (1 + 0.5 * std::exp(-u / 0.02)), m.rate);
        return o.Sine() * Perc(u, 0.001, 0.12) * Trap(u, 0.4, 0.001, 0.05) * amp;
    });
}

void Crash(Mix& m, Rng& rng, double t, double amp) {
    Biquad hp;
    hp.HighPass(m.rate, 4000, 0.7);
    m.Add(t, 2.0, 0.3, 0.4,
          [&](double u) { return hp.Run(rng.White()) * Perc(u, 0.002, 0.6) * Trap(u, 2.0, 0.002, 0.3) * amp; });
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

// ---- Basses ----

// A synthesised bass: a saw behind a closing filter over a sub octave.
void Bass(Mix& m, double t, double dur, double midi, double amp, double open = 900) {
    Osc saw, sub;
    Biquad lp;
    double f = MidiHz(midi);
    int n = 0;
    m.Add(t, dur, 0, 0.03, [&](double u) {
        saw.Step(f, m.rate);
        sub.Step(f * 0.5, m.rate);
        if ((n++ & 15) == 0) lp.LowPass(m.rate, 180 + open * std::exp(-u / 0.08), 1.3);
        return (lp.Run(saw.Saw()) * 0.7 + 0.5 * sub.Sine()) * Trap(u, dur, 0.004, 0.03) * amp;
    });
}

// A plucked upright bass: round, with a thump at the start and a woody decay.
void Upright(Mix& m, double t, double dur, double midi, double amp) {
    Osc o;
    OnePole lp;
    lp.Set(m.rate, 900);
    double f = MidiHz(midi);
    m.Add(t, dur, -0.1, 0.08, [&](double u) {
        o.Step(f, m.rate);
        double v = o.Sine() + 0.35 * lp.Low(o.Tri()) + 0.25 * std::sin(2 * TwoPi * o.phase) * std::exp(-u / 0.05);
        return v * Perc(u, 0.004, 0.45) * Trap(u, dur, 0.003, 0.04) * amp;
    });
}

// ---- Keys, pads and leads ----

// A dark pad: three detuned saws behind a slowly breathing low-pass.
void Pad(Mix& m, double t, double dur, double midi, double amp, double pan, double cut = 700) {
    Osc a, b, c;
    Biquad lp;
    double f = MidiHz(midi);
    int n = 0;
    m.Add(t, dur, pan, 0.6, [&](double u) {
        a.Step(f, m.rate);
        b.Step(f * 1.006, m.rate);
        c.Step(f * 0.995, m.rate);
        if ((n++ & 63) == 0) lp.LowPass(m.rate, cut + 300 * std::sin(TwoPi * 0.1 * (t + u)), 0.8);
        return lp.Run(a.Saw() + b.Saw() + c.Saw()) * Trap(u, dur, 0.6, 0.8) * amp;
    });
}

// A short plucked note for pulses and tunes.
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
    Osc o;
    double f = MidiHz(midi);
    m.Add(t, dur, 0, 0.2, [&](double u) {
        o.Step(f, m.rate);
        return (o.Sine() + 0.2 * o.Tri()) * (0.8 + 0.2 * std::sin(TwoPi * 0.25 * u)) * Trap(u, dur, 1.0, 1.0) * amp;
    });
}

// Vibraphone: a sine bar with a quickly dying fourth partial and the motor's tremolo.
void Vibes(Mix& m, double t, double dur, double midi, double amp, double pan) {
    Osc o, o4;
    double f = MidiHz(midi);
    m.Add(t, dur, pan, 0.5, [&](double u) {
        o.Step(f, m.rate);
        o4.Step(f * 4, m.rate);
        double trem = 0.8 + 0.2 * std::sin(TwoPi * 5.5 * (t + u));
        return (o.Sine() + 0.3 * o4.Sine() * std::exp(-u / 0.04)) * trem * Perc(u, 0.002, 0.6) *
               Trap(u, dur, 0.001, std::min(0.08, dur * 0.5)) * amp;
    });
}

// A drawbar organ through a turning speaker.
void Organ(Mix& m, double t, double dur, double midi, double amp, double pan) {
    static const double bars[] = {0.5, 1, 2, 3};
    static const double gains[] = {0.6, 1, 0.5, 0.3};
    Osc o[4];
    double f = MidiHz(midi);
    m.Add(t, dur, pan, 0.35, [&](double u) {
        double v = 0;
        for (int k = 0; k < 4; ++k) {
            o[k].Step(f * bars[k] * (1 + 0.002 * std::sin(TwoPi * 6.2 * (t + u))), m.rate);
            v += o[k].Sine() * gains[k];
        }
        return v * (0.85 + 0.15 * std::sin(TwoPi * 6.2 * (t + u))) * Trap(u, dur, 0.008, std::min(0.05, dur * 0.4)) *
               amp;
    });
}

// A brass stab: two detuned saws behind a filter that snaps open and closes.
void Stab(Mix& m, double t, double dur, double midi, double amp, double pan) {
    Osc a, b;
    Biquad lp;
    double f = MidiHz(midi);
    int n = 0;
    m.Add(t, dur, pan, 0.3, [&](double u) {
        a.Step(f, m.rate);
        b.Step(f * 1.007, m.rate);
        if ((n++ & 15) == 0) lp.LowPass(m.rate, 500 + 2800 * std::exp(-u / 0.07), 0.9);
        return lp.Run(a.Saw() + b.Saw()) * Trap(u, dur, 0.008, std::min(0.06, dur * 0.5)) * amp;
    });
}

// A saw and square lead with a late vibrato.
void Lead(Mix& m, double t, double dur, double midi, double amp, double pan) {
    Osc a, b;
    Biquad lp;
    lp.LowPass(m.rate, 2600, 0.9);
    double f = MidiHz(midi);
    m.Add(t, dur, pan, 0.35, [&](double u) {
        double vib = 1 + (u > 0.12 ? 0.006 * std::sin(TwoPi * 5.8 * u) : 0);
        a.Step(f * vib, m.rate);
        b.Step(f * vib * 0.5, m.rate);
        return lp.Run(0.7 * a.Saw() + 0.4 * b.Square()) * Trap(u, dur, 0.01, std::min(0.06, dur * 0.4)) * amp;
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
void Reverb(Mix& m, double level, float feedback) {
    static const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int passes[] = {556, 441, 341, 225};
    double scale = m.rate / 44100.0;
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<Comb> cs;
        std::vector<AllPass> as;
        for (int d : combs) cs.emplace_back(size_t((d + ch * 23) * scale), feedback, 0.25f);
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

// ---- Harmony ----

struct Chord {
    int root; // semitones above the key
    bool minor;
    int Third() const { return root + (minor ? 3 : 4); }
    int Fifth() const { return root + 7; }
};

void PadChord(Mix& m, double t, double dur, int base, const Chord& ch, double amp, double cut = 700) {
    Pad(m, t, dur, base + ch.root, amp, 0.5, cut);
    Pad(m, t, dur, base + ch.Third(), amp, -0.5, cut);
    Pad(m, t, dur, base + ch.Fifth(), amp, 0.2, cut);
}

// A tune as notes on a grid: a position and a length in grid steps, and a note in semitones; 99 rests.
struct TuneNote {
    int at, len, note;
};

// ---- nightshift: a slow prowl in straight sixteenths ----
//
//   bars  0-3   intro: pad and drone, the hats and the pulse come in
//   bars  4-11  groove: syncopated bass, kick, snare and ghost notes
//   bars 12-19  chorus: the chords move to the fourth, the tune on a bright pluck
//   bars 20-23  break: drums out but a side stick, the bass holds, the tune echoes
//   bars 24-31  groove with the tune an octave down
//   bars 32-39  turnaround: the groove thins back to the intro, a riser at the very end

void ComposeNightShift(Mix& m, Rng& rng, const TrackInfo& tr) {
    const int key = 38;
    const double beat = 60.0 / tr.bpm, step = beat / 4, bar = beat * 4;
    const Chord groove[4] = {{0, true}, {0, true}, {-4, false}, {-5, false}};
    const Chord chorus[4] = {{5, true}, {5, true}, {3, false}, {-5, false}};
    const char* kick = "x.....x...x.....";
    const char* kickChorus = "x.....x.x.x.....";
    const char* snare = "....x.......x..o";
    const char* hats = "x.o.x.o.x.o.xoo.";
    const char* bass = "1-.1..8.1-.5..b.";
    const int tune[16] = {12, 99, 15, 14, 12, 99, 10, 99, 12, 99, 15, 17, 19, 99, 17, 15};

    for (int b = 0; b < tr.bars; ++b) {
        bool intro = b < 4, isChorus = b >= 12 && b < 20, brk = b >= 20 && b < 24, low = b >= 24 && b < 32;
        bool turn = b >= 32, thin = b >= 36;
        const Chord& ch = isChorus ? chorus[b % 4] : (brk ? groove[(b % 2) * 2] : groove[b % 4]);
        double t0 = b * bar;

        PadChord(m, t0, bar + 0.6, key + 24, ch, isChorus ? 0.055 : 0.045, isChorus ? 950 : 700);
        if (intro || brk || thin) Drone(m, t0, bar + 1.0, key + ch.root, 0.08);

        for (int s = 0; s < 16; ++s) {
            double t = t0 + s * step + (s % 2 ? step * 0.08 : 0); // a slight swing on the off-steps
            bool drums = !intro && !brk;
            const char* k = isChorus ? kickChorus : kick;
            if (drums && k[s] == 'x' && (!thin || s == 0)) Kick(m, t, 0.9);
            if ((intro && b >= 2 && s == 0) || (brk && s == 0 && b % 2 == 0)) Kick(m, t, 0.6);
            if (drums && !thin) {
                if (snare[s] == 'x') Snare(m, rng, t, 0.5);
                if (!turn && (snare[s] == 'o' || (rng.Unit() < 0.06 && s % 4 == 3))) Snare(m, rng, t, 0.12);
            }
            if (brk && (s == 4 || s == 12)) Rim(m, rng, t, 0.35);
            bool hatOn = hats[s] != '.' && (intro ? s % 4 == 0 && b >= 1 : !thin || s % 4 == 2);
            if (hatOn) {
                double a = (hats[s] == 'x' ? 0.22 : 0.1) * rng.Range(0.8, 1.1);
                if (isChorus && s == 14)
                    Hat(m, rng, t, 0.12, 0.35, 0.05);
                else
                    Hat(m, rng, t, a, s % 2 ? 0.35 : -0.2);
            }
            if (!intro && !brk && bass[s] != '.' && bass[s] != '-' && !(thin && b == tr.bars - 1)) {
                int len = 1;
                while (s + len < 16 && bass[s + len] == '-') ++len;
                int note = ch.root;
                if (bass[s] == '8') note += 12;
                if (bass[s] == '5') note += 7;
                if (bass[s] == 'b') note += 1;
                Bass(m, t, len * step * 0.95, key + note, 0.32);
            }
            // The pulse: the chord's tones as staccato sixteenths, quieter in the intro and the turnaround.
            if ((intro && b >= 2) || (!intro && !brk)) {
                static const int pulse[] = {0, 7, 12, 7};
                int n = s % 4 == 2 ? ch.Third() + 12 : ch.root + pulse[s % 4];
                double a = intro || thin ? 0.05 : 0.08;
                Pluck(m, t, step * 0.9, key + 24 + n, a, s % 2 ? 0.6 : -0.6, 0.25, 1500);
            }
        }
        if (brk) Bass(m, t0, bar * 0.9, key + ch.root, 0.26, 300);

        // The tune: bright in the chorus, an echo every other bar in the break, low in the second groove.
        if (isChorus || low || (brk && b % 2 == 0)) {
            for (int e = 0; e < 8; ++e) {
                int n = tune[(b % 2) * 8 + e];
                if (n == 99) continue;
                double when = t0 + e * beat / 2;
                if (isChorus) Pluck(m, when, beat * 1.5, key + 24 + n, 0.16, 0.15, 0.6, 3000);
                if (low) Pluck(m, when, beat * 1.2, key + 12 + n, 0.2, -0.15, 0.3, 1800);
                if (brk) Pluck(m, when, beat * 2, key + 24 + n, 0.1, 0.4, 0.9, 2200);
            }
        }
        if (b == 11 || b == 19 || b == 31) Riser(m, rng, t0 + bar * 0.5, bar * 0.5, 0.12);
        if (b == tr.bars - 1) Riser(m, rng, t0, bar, 0.2);
    }
    Reverb(m, 0.9, 0.83f);
}

// ---- undercover: a minor blues in a triplet shuffle ----
//
// Three choruses of twelve bars (i i i i / iv iv i i / VI V i V):
//   chorus 1  the head on the vibes over a soft pad; brushes, ride and a walking bass
//   chorus 2  improvised vibes; the first four bars are stop-time hits on the one, then the rhythm section
//             swings again with side sticks
//   chorus 3  the head on the organ, the vibes an octave over it, the organ comping on the off-beats

void ComposeUndercover(Mix& m, Rng& rng, const TrackInfo& tr) {
    const int key = 40;
    const double beat = 60.0 / tr.bpm, trip = beat / 3, bar = beat * 4;
    const Chord form[12] = {{0, true}, {0, true}, {0, true},  {0, true},  {5, true}, {5, true},
                            {0, true}, {0, true}, {8, false}, {7, false}, {0, true}, {7, false}};
    // The head: positions and lengths in triplet eighths from the bar's start, notes above the key's E.
    struct HeadNote {
        int bar, at, len, note;
    };
    static const HeadNote head[] = {
        {0, 0, 2, 7},  {0, 2, 1, 10}, {0, 3, 2, 12}, {0, 5, 1, 10},  {0, 6, 6, 7},  {1, 0, 2, 3},   {1, 2, 1, 5},
        {1, 3, 9, 7},  {2, 0, 2, 7},  {2, 2, 1, 10}, {2, 3, 2, 12},  {2, 5, 1, 10}, {2, 6, 6, 7},   {3, 0, 2, 5},
        {3, 2, 1, 3},  {3, 3, 9, 0},  {4, 0, 2, 12}, {4, 2, 1, 15},  {4, 3, 2, 17}, {4, 5, 1, 15},  {4, 6, 6, 12},
        {5, 0, 2, 8},  {5, 2, 1, 10}, {5, 3, 9, 12}, {6, 0, 2, 7},   {6, 2, 1, 10}, {6, 3, 2, 12},  {6, 5, 1, 10},
        {6, 6, 6, 7},  {7, 0, 3, 3},  {7, 3, 3, 2},  {7, 6, 6, 0},   {8, 0, 3, 15}, {8, 3, 3, 12},  {8, 6, 3, 8},
        {8, 9, 3, 7},  {9, 0, 3, 11}, {9, 3, 3, 7},  {9, 6, 6, 5},   {10, 0, 2, 7}, {10, 2, 1, 10}, {10, 3, 2, 12},
        {10, 6, 6, 3}, {11, 0, 3, 0}, {11, 3, 3, 2}, {11, 6, 6, -1},
    };
    static const int scale[] = {0, 3, 5, 7, 10, 12, 15, 17, 19, 22};
    int pos = 4; // the improviser's place on the scale

    for (int b = 0; b < tr.bars; ++b) {
        int chorus = b / 12, k = b % 12;
        const Chord& ch = form[k];
        const Chord& next = form[(k + 1) % 12];
        double t0 = b * bar;
        bool stop = chorus == 1 && k < 4;

        // Drums: the ride's spang-a-lang, the hi-hat's foot on two and four, brushes or side sticks.
        for (int q = 0; q < 4; ++q) {
            double t = t0 + q * beat;
            if (stop) {
                if (q == 0) Ride(m, rng, t, 0.3, 0.4);
                continue;
            }
            Ride(m, rng, t, q % 2 ? 0.26 : 0.22, 0.4);
            if (q % 2 == 1) {
                Ride(m, rng, t + 2 * trip, 0.14, 0.4);
                Hat(m, rng, t, 0.12, -0.4, 0.02);
            }
            if (chorus == 1) {
                if (q == 3) Rim(m, rng, t, 0.3);
            } else {
                Brush(m, rng, t, beat * 0.9, 0.07);
                if (q % 2 == 1) Snare(m, rng, t, 0.16);
            }
            if (q % 2 == 0) Kick(m, t, 0.35);
            if (rng.Unit() < 0.15) Snare(m, rng, t + 2 * trip, 0.06); // a comping ghost note
        }

        // The bass walks: root, a chord tone, the fifth or the octave, and a step into the next bar's root.
        if (stop) {
            Kick(m, t0, 0.8);
            Upright(m, t0, beat * 0.8, key + ch.root, 0.5);
            for (int n : {ch.root, ch.Third(), ch.Fifth(), ch.root + 10})
                Organ(m, t0, beat * 0.6, key + 24 + n, 0.045, 0.3);
        } else {
            int walk[4] = {ch.root, rng.Unit() < 0.5 ? ch.Third() : ch.Fifth(),
                           rng.Unit() < 0.6 ? ch.Fifth() : ch.root + 12, next.root + (rng.Unit() < 0.5 ? -1 : 1)};
            for (int q = 0; q < 4; ++q) Upright(m, t0 + q * beat, beat * 0.95, key + walk[q], 0.45);
        }

        if (chorus == 0) PadChord(m, t0, bar + 0.6, key + 12, ch, 0.03, 600);
        if (chorus == 2) {
            // The organ comps on the off-beat of two and four.
            for (int q : {1, 3})
                for (int n : {ch.root, ch.Third(), ch.Fifth()})
                    Organ(m, t0 + q * beat + 2 * trip, trip * 1.6, key + 24 + n, 0.03, -0.3);
        }

        if (chorus != 1) {
            for (const HeadNote& h : head) {
                if (h.bar != k) continue;
                double t = t0 + h.at * trip, len = h.len * trip;
                if (chorus == 0) Vibes(m, t, len + 0.3, key + 24 + h.note, 0.3, 0.2);
                if (chorus == 2) {
                    Organ(m, t, len * 0.95, key + 24 + h.note, 0.07, 0.1);
                    Vibes(m, t, len + 0.3, key + 36 + h.note, 0.08, 0.4);
                }
            }
        } else {
            // The improvised chorus: long-short pairs on most beats, a held note or a rest on the others.
            for (int q = 0; q < 4; ++q) {
                double t = t0 + q * beat;
                double choice = rng.Unit();
                if (choice < 0.15) continue;
                pos = std::clamp(pos + rng.Below(5) - 2, 0, 9);
                if (q == 0) {
                    // On the one the tune leans on the nearest chord tone.
                    int best = pos;
                    bool found = false;
                    for (int d = 0; d < 10 && !found; ++d)
                        for (int i : {pos - d, pos + d}) {
                            if (i < 0 || i > 9 || found) continue;
                            int pc = ((scale[i] - ch.root) % 12 + 12) % 12;
                            if (pc == 0 || pc == ch.Third() - ch.root || pc == 7) {
                                best = i;
                                found = true;
                            }
                        }
                    pos = best;
                }
                if (choice < 0.35) {
                    Vibes(m, t, beat + 0.3, key + 24 + scale[pos], 0.2, 0.2);
                } else {
                    Vibes(m, t, 2 * trip + 0.2, key + 24 + scale[pos], 0.2, 0.2);
                    pos = std::clamp(pos + (rng.Unit() < 0.5 ? -1 : 1), 0, 9);
                    Vibes(m, t + 2 * trip, trip + 0.2, key + 24 + scale[pos], 0.15, 0.2);
                }
            }
        }
    }
    Reverb(m, 1.1, 0.85f);
}

// ---- getaway: a chase in driving eighths ----
//
//   bars  0-7   the ostinato: an eighth-note bass on the root with a flat second, four on the floor
//   bars  8-15  brass stabs on the off-beats
//   bars 16-23  a tone higher, the lead takes the tune, a tom fill at the end
//   bars 24-31  half-time bridge: the kick and snare at half speed, the bass in long notes, a slow arpeggio
//   bars 32-39  the build: the ostinato returns muffled, the snare in quarters, eighths, then sixteenths
//   bars 40-47  everything: a crash, the ostinato, the stabs and the tune in the home key

void ComposeGetaway(Mix& m, Rng& rng, const TrackInfo& tr) {
    const int home = 33;
    const double beat = 60.0 / tr.bpm, eighth = beat / 2, bar = beat * 4;
    const Chord drive[4] = {{0, true}, {0, true}, {-4, false}, {-2, false}};
    const Chord bridge[4] = {{5, true}, {0, true}, {-4, false}, {7, false}};
    const int ostinato[8] = {0, 0, 12, 0, 0, 1, 0, 7};
    const int tune[16] = {12, 12, 15, 12, 17, 99, 15, 14, 12, 99, 10, 12, 7, 99, 99, 99};

    for (int b = 0; b < tr.bars; ++b) {
        int section = b / 8, k = b % 8;
        bool half = section == 3, build = section == 4;
        int key = section == 2 ? home + 2 : home;
        const Chord& ch = half ? bridge[(k / 2) % 4] : drive[(k / 2) % 4];
        double t0 = b * bar;

        if (half) {
            Kick(m, t0, 0.9);
            Kick(m, t0 + 2.5 * beat, 0.7);
            Snare(m, rng, t0 + 2 * beat, 0.55);
            for (int e = 0; e < 8; ++e) Hat(m, rng, t0 + e * eighth, e % 2 ? 0.08 : 0.14, 0.3);
            if (k % 2 == 0) Bass(m, t0, bar * 2 * 0.97, key + ch.root, 0.34, 400);
            if (k % 2 == 0) PadChord(m, t0, bar * 2 + 0.6, key + 24, ch, 0.05, 900);
            for (int e = 0; e < 8; ++e) {
                static const int arp[] = {0, 7, 12, 15, 19, 15, 12, 7};
                int n = arp[e] == 15 ? ch.Third() + 12 : ch.root + arp[e];
                Pluck(m, t0 + e * eighth, eighth * 1.8, key + 24 + n, 0.07, e % 2 ? 0.5 : -0.5, 0.5, 1800);
            }
            if (k == 7) {
                for (int i = 0; i < 4; ++i) Tom(m, t0 + 3 * beat + i * beat / 4, 160 - 25 * i, 0.5, 0.4 - 0.25 * i);
            }
            continue;
        }

        // Drums.
        for (int q = 0; q < 4; ++q) {
            double t = t0 + q * beat;
            if (!build || k >= 2) Kick(m, t, build ? 0.7 : 0.9);
            if (!build && q % 2 == 1) Snare(m, rng, t, 0.5);
            Hat(m, rng, t + eighth, 0.2, 0.35);
            if (!build) {
                Hat(m, rng, t + eighth / 2, 0.07, -0.3);
                Hat(m, rng, t + eighth * 1.5, 0.07, -0.3);
            }
        }
        if (!build && k % 2 == 1) Hat(m, rng, t0 + 3 * beat + eighth, 0.16, 0.35, 0.07);
        if (build) {
            // Quarters, then eighths, then sixteenths, each louder.
            int per = k < 4 ? 1 : (k < 6 ? 2 : 4);
            for (int i = 0; i < 4 * per; ++i) {
                double x = (k * 4.0 + double(i) / per) / 32.0;
                Snare(m, rng, t0 + i * beat / per, 0.12 + 0.4 * x);
            }
            if (k == 4) Riser(m, rng, t0, bar * 4, 0.22);
        }
        if (section == 2 && k == 7) {
            for (int i = 0; i < 6; ++i) Tom(m, t0 + 2.5 * beat + i * beat / 4, 190 - 22 * i, 0.5, 0.4 - 0.16 * i);
        }
        if (b == 40 || b == 0) Crash(m, rng, t0, b == 40 ? 0.3 : 0.15);

        // The ostinato, muffled in the build.
        for (int e = 0; e < 8; ++e)
            Bass(m, t0 + e * eighth, eighth * 0.8, key + ch.root + ostinato[e], 0.3, build ? 250 : 1100);

        // Brass stabs on the off-beat of two and on four's off-beat.
        if (section == 1 || section == 2 || section == 5) {
            for (double at : {1.5, 3.5}) {
                double t = t0 + at * beat;
                for (int n : {ch.root, ch.Third(), ch.Fifth()}) Stab(m, t, eighth * 0.9, key + 24 + n, 0.06, 0.2);
            }
        }
        if (section == 0 || section == 5 || build) PadChord(m, t0, bar + 0.6, key + 12, ch, 0.03, 600);

        // The tune: on the lead a tone higher, then at home over everything in the last eight bars.
        if (section == 2 || section == 5) {
            for (int e = 0; e < 8; ++e) {
                int n = tune[(k % 2) * 8 + e];
                if (n == 99) continue;
                if (section == 5 && k >= 6) n += 12 * (e % 2); // the last two bars leap in octaves
                Lead(m, t0 + e * eighth, eighth * 0.95, key + 24 + n, 0.12, -0.1);
            }
        }
    }
    Reverb(m, 0.7, 0.8f);
}

} // namespace

const TrackInfo Tracks[] = {
    {"nightshift.ogg", 96, 40, ComposeNightShift},
    {"undercover.ogg", 84, 36, ComposeUndercover},
    {"getaway.ogg", 138, 48, ComposeGetaway},
};
const int TrackCount = int(sizeof(Tracks) / sizeof(Tracks[0]));

std::vector<float> RenderTrack(const TrackInfo& tr) {
    Mix m(MusicRate, TrackSeconds(tr));
    Rng rng(SeedOf(tr.file));
    tr.compose(m, rng, tr);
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
