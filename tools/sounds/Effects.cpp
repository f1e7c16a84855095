/*
 * Synthesises sound effects from oscillators, filtered noise and envelopes. RenderEffect sizes a
 * buffer from a table row, seeds the random generator from the row's file name and calls the row's
 * Make function. That function places small blocks such as Click, Thump, Ping and Hiss at start
 * times in seconds, and each block writes its layer through Mono::Add. All blocks of one sound
 * draw from the same generator, so adding, dropping or moving one draw changes everything drawn
 * after it. Levelling comes last, on the finished buffer, so amplitudes inside a recipe matter
 * mainly relative to each other.
 */
#include "Effects.h"

#include <algorithm>

namespace {

// ---- Building blocks ----

// A short bright tick: a noise impulse rung through a resonance.
void Click(Mono& b, Rng& r, double t, double amp, double freq, double decay = 0.004, double q = 3) {
    // The filter carries its state from sample to sample, so it lives outside the callback, which
    // holds it by reference. This pattern, repeated throughout, relies on Add being done with the
    // callback before the block returns.
    Biquad f;
    f.BandPass(b.rate, freq, q);
    // The window is eight decays plus 3 ms, 35 ms for the default decay, so that its end does not
    // cut the tick off while it can still be heard.
    b.Add(t, decay * 8 + 0.003, [&](double u) { return f.Run(r.White() * Perc(u, 0.0005, decay)) * amp * 3; });
}

// A low knock: a falling sine with a puff of low noise.
void Thump(Mono& b, Rng& r, double t, double f0, double f1, double decay, double amp, double noise = 0.5) {
    Osc o;
    Biquad lp;
    // The corner follows the starting pitch, so the puff of noise stays as dark as the knock: f0
    // of 120 Hz lets noise through up to about 360 Hz.
    lp.LowPass(b.rate, f0 * 3, 0.7);
    b.Add(t, decay * 7, [&](double u) {
        // The pitch gap shrinks to 37% every half decay. With f0 120, f1 70 and decay 0.02 the
        // knock starts at 120 Hz, is near 88 Hz after 10 ms and settles towards 70.
        o.Step(f1 + (f0 - f1) * std::exp(-u / (decay * 0.5)), b.rate);
        return (o.Sine() + noise * 2 * lp.Run(r.White())) * Perc(u, 0.001, decay) * amp;
    });
}

// A struck metal part: inharmonic partials that die away at their own rates.
void Ping(Mono& b, double t, double freq, double decay, double amp, double spread = 1) {
    static const double ratios[] = {1, 2.76, 5.40, 8.93};
    static const double gains[] = {1, 0.6, 0.35, 0.2};
    for (int k = 0; k < 4; ++k) {
        // spread scales how far each partial lies from the fundamental: 1 keeps the ratios as
        // listed, 0.5 pulls 2.76 down to 1.88 and 8.93 down to 4.97, which sounds smaller and
        // tighter.
        double f = freq * (1 + (ratios[k] - 1) * spread);
        // A partial close to half the sample rate would fold back as a false lower tone, so it is
        // left out; the remaining ones still sound.
        if (f > b.rate * 0.45) continue;
        // Higher partials die sooner: the fourth lasts decay / 3.1, so the strike is bright and
        // the ring that follows is nearly pure.
        double d = decay / (1 + k * 0.7);
        Osc o;
        b.Add(t, d * 7, [&](double u) {
            o.Step(f, b.rate);
            return o.Sine() * Perc(u, 0.0005, d) * amp * gains[k];
        });
    }
}

// A rush of air: band-passed noise whose centre slides from f0 to f1 under a smooth swell.
void Whoosh(Mono& b, Rng& r, double t, double dur, double f0, double f1, double q, double amp) {
    Biquad f;
    int n = 0;
    b.Add(t, dur, [&](double u) {
        double x = u / dur;
        // Retuning every 16th sample saves work, and the slide is still too fine to hear as steps.
        // The counter starts at 0, so the first sample sets the filter before it is run.
        if ((n++ & 15) == 0) f.BandPass(b.rate, ExpSweep(f0, f1, x), q);
        // The squared sine is zero at both ends, so a rush can start and stop anywhere without a
        // click, and it is loudest halfway through.
        double s = std::sin(Pi * x);
        return f.Run(r.White()) * s * s * amp * 2;
    });
}

// A steady hiss between two corners, with a rise and a fall.
void Hiss(Mono& b, Rng& r, double t, double dur, double lo, double hi, double amp, double a, double rel) {
    Biquad h, l;
    h.HighPass(b.rate, lo, 0.7);
    l.LowPass(b.rate, hi, 0.7);
    // a and rel are the rise and the fall in seconds. Callers keep their sum within dur so that
    // the two slopes do not meet.
    b.Add(t, dur, [&](double u) { return l.Run(h.Run(r.White())) * Trap(u, dur, a, rel) * amp; });
}

// Sine has no case of its own in Shape and takes the default, so a wave added here without a case
// there would sound as a sine.
enum Wave { Sine, Square, Tri, Saw };

// Reads the oscillator where it stands, so the caller must step it first. The square and the saw
// are richer in overtones, hence the low-pass and the cut to 0.6; lp must be the same object from
// sample to sample, because it remembers the last output.
double Shape(Osc& o, Wave w, OnePole& lp) {
    switch (w) {
    case Square: return lp.Low(o.Square()) * 0.6;
    case Tri: return o.Tri();
    case Saw: return lp.Low(o.Saw()) * 0.6;
    default: return o.Sine();
    }
}

// A clean electronic tone with soft edges: a quick rise, and a fall of 8 ms (a third of a very short tone)
// so that a tone never stops on a click.
void Beep(Mono& b, double t, double dur, double freq, double amp, Wave w = Sine, double edge = 0.004) {
    Osc o;
    OnePole lp;
    lp.Set(b.rate, 3500);
    // edge alone sets the rise, while the fall is never shorter than 8 ms unless the tone is under
    // 24 ms. A 70 ms tone with edge 0.003 rises in 3 ms and falls in 8.
    double fall = std::min(std::max(edge, 0.008), dur / 3);
    b.Add(t, dur, [&](double u) {
        o.Step(freq, b.rate);
        return Shape(o, w, lp) * Trap(u, dur, edge, fall) * amp;
    });
}

// Two tones at once, as telephone signals are made.
void DualTone(Mono& b, double t, double dur, double f1, double f2, double amp) {
    // Each tone gets half of amp, so the two together cannot exceed it when their peaks meet.
    Beep(b, t, dur, f1, amp * 0.5);
    Beep(b, t, dur, f2, amp * 0.5);
}

// Breaking glass: a crack, a shower of grit and many small pieces ringing as they land.
void Shatter(Mono& b, Rng& r, double t, double dur, double amp, int pieces) {
    Biquad hp;
    hp.HighPass(b.rate, 2500, 0.7);
    b.Add(t, 0.08, [&](double u) { return hp.Run(r.White()) * Perc(u, 0.0005, 0.015) * amp * 1.5; });
    Hiss(b, r, t, dur * 0.7, 3000, 9500, amp * 0.3, 0.002, dur * 0.6);
    for (int i = 0; i < pieces; ++i) {
        // The power of 1.8 crowds the pieces towards the crack: a draw of 0.5 becomes 0.29, so
        // half of them land in about the first quarter of dur. The factor 0.9 keeps the last start
        // inside dur.
        double when = t + dur * std::pow(r.Unit(), 1.8) * 0.9;
        // Later pieces are quieter, falling in a straight line to 0.37 of the early loudness for
        // one that lands at 0.9 of dur.
        double a = amp * r.Range(0.1, 0.45) * (1 - (when - t) / dur * 0.7);
        Ping(b, when, r.Range(2500, 7000), r.Range(0.01, 0.04), a, r.Range(0.3, 0.7));
        Click(b, r, when, a * 0.4, r.Range(4000, 8500), 0.002);
    }
}

// A shot: a broadband crack, a low boom and the street's echo dying away.
void Gunshot(Mono& b, Rng& r, double t, double amp, double body, double tail, double bright = 1) {
    Biquad hp;
    // bright moves the corners of both the crack and the echo: 0.9 gives 630 Hz here and 1620 Hz
    // below, a duller shot.
    hp.HighPass(b.rate, 700 * bright, 0.7);
    b.Add(t, 0.05, [&](double u) { return hp.Run(r.White()) * Perc(u, 0.0003, 0.006) * amp * 2.2; });
    // The boom falls from two and a half times body to body itself, so 120 starts at 300 Hz and
    // lands on 120.
    Thump(b, r, t, body * 2.5, body, 0.05, amp * 0.9, 1.0);
    Biquad lp;
    lp.LowPass(b.rate, 1800 * bright, 0.7);
    // The echo starts 4 ms behind the crack so that it does not blur the attack, and runs for six
    // tails: a tail of 0.08 lasts 0.48 s.
    b.Add(t + 0.004, tail * 6, [&](double u) { return lp.Run(r.White()) * Perc(u, 0.003, tail) * amp * 0.7; });
}

// A bullet glancing off: an impact tick and the falling whine of the spinning slug.
void Ricochet(Mono& b, Rng& r, double t, double f0, double f1, double dur, double amp) {
    Click(b, r, t, amp * 0.8, 3000, 0.003);
    Hiss(b, r, t, 0.06, 500, 3000, amp * 0.3, 0.001, 0.05);
    Osc o;
    // The spin rate is drawn once, outside the callback, so it stays constant through one whine
    // and differs between two.
    double vib = r.Range(25, 45);
    b.Add(t + 0.01, dur, [&](double u) {
        double f = ExpSweep(f0, f1, u / dur) * (1 + 0.015 * std::sin(TwoPi * vib * u));
        o.Step(f, b.rate);
        // Two envelopes are multiplied: Perc gives the natural dying away, and Trap brings what is
        // left down over the last 30 ms so that the whine does not end on a click.
        return (o.Sine() * 0.8 + 0.2 * o.Tri()) * Perc(u, 0.004, dur * 0.35) * Trap(u, dur, 0.001, 0.03) * amp;
    });
}

// One footstep: the heel's thud and the sole rolling off; hard soles click, grit crunches.
void Step(Mono& b, Rng& r, double t, double amp, double hard, double grit) {
    Biquad lp;
    // hard opens the thud's filter, from 300 Hz at 0 through 750 at 0.5 to 1200 at 1.
    lp.LowPass(b.rate, 300 + 900 * hard, 1.0);
    b.Add(t, 0.12, [&](double u) { return lp.Run(r.White()) * Perc(u, 0.002, 0.018) * amp * 3; });
    Thump(b, r, t, 120, 70, 0.02, amp * 0.5, 0.2);
    // The test is strict, so a hardness of exactly 0.7 still gives a soft step without the heel
    // click.
    if (hard > 0.7) Click(b, r, t + 0.002, amp * 0.7 * hard, 3500, 0.003);
    Biquad bp;
    bp.BandPass(b.rate, 1500 + 1500 * grit, 1.2);
    b.Add(t + 0.05, 0.1, [&](double u) { return bp.Run(r.White()) * Hann(u, 0.1) * amp * (0.4 + grit); });
    // Above 0.5, grit scatters six small ticks over the 120 ms of the step; below that it only
    // brightens and strengthens the rolling noise.
    if (grit > 0.5)
        for (int i = 0; i < 6; ++i) Click(b, r, t + r.Range(0, 0.12), amp * 0.3 * grit, r.Range(2000, 6000), 0.002);
}

// Lays count footsteps gap seconds apart. swell above 0 makes them grow louder, as if coming
// closer; at 0 they stay level.
void Steps(Mono& b, Rng& r, double t, int count, double gap, double amp, double hard, double grit, double swell = 0) {
    for (int i = 0; i < count; ++i) {
        // With 8 steps and a swell of 0.9 the first has 0.55 of amp and the last 1.34 before the
        // left-right factor. Every second step is cut to 0.85, so the feet do not sound alike.
        double a = amp * (1 + swell * (double(i) / count - 0.5)) * (i % 2 ? 0.85 : 1.0);
        // The jitter is at most 4% of the gap either way, 20 ms for a gap of 0.5 s, so a start of
        // 0.05 keeps even an early first step after time 0.
        Step(b, r, t + i * gap + r.Range(-0.01, 0.01) * gap * 4, a, hard, grit);
    }
}

// An engine: firing pulses at the rate the revs give, rung through the exhaust's resonances.
struct EngineVoice {
    double cylinders; // firings per two turns of the crank
    double bright;    // exhaust resonance, in multiples of the firing rate
    double rasp;      // noise in each firing
};
// More cylinders raise the firing rate at the same revs: at 6000 rpm RaceCar fires 400 times a
// second and RegularBike 50, which is why the single sounds like separate thuds.
const EngineVoice RegularCar = {4, 7.0, 0.45};
const EngineVoice RaceCar = {8, 4.0, 0.6};
const EngineVoice RegularBike = {1, 7.0, 0.5};
const EngineVoice RaceBike = {4, 5.0, 0.8};

// rpm and level are callables that take the seconds since the engine's start and return the revs
// and the loudness. Both are asked for every sample, so they should be smooth; a jump in level is
// heard as a click.
template <class Rpm, class Level>
void Engine(Mono& b, Rng& r, double t, double dur, const EngineVoice& v, Rpm rpm, Level level) {
    double phase = 0, pop = 0, sub = 0;
    Biquad body, air, rumble;
    rumble.LowPass(b.rate, 140, 0.9);
    // Per-sample factor that lets each firing fade with a time constant of 3.5 ms. At high revs
    // the next firing comes before the last has died, and the pulses merge into a tone.
    double coef = std::exp(-1.0 / (0.0035 * b.rate));
    int n = 0;
    b.Add(t, dur, [&](double u) {
        // A cylinder fires once in two turns, hence the halving: 800 rpm with 4 cylinders gives
        // 26.7 firings a second. The floor of 1 rpm keeps the rate positive when a curve dips to
        // zero or below.
        double f = std::max(rpm(u), 1.0) / 60.0 * v.cylinders / 2;
        phase += f / b.rate;
        if (phase >= 1) {
            // Subtracting 1 instead of clearing keeps the leftover fraction, so the average firing
            // rate stays exact. Since phase starts at 0, the first firing comes one full period
            // after the start.
            phase -= 1;
            pop = r.Range(0.75, 1.0);
        }
        pop *= coef;
        // Dividing the cylinders out again leaves one cycle per two crank turns, 6.7 Hz at 800
        // rpm: the slow throb under the firings.
        sub += f / v.cylinders / b.rate;
        sub -= std::floor(sub);
        if ((n++ & 31) == 0) {
            // The resonances follow the firing rate, so the colour rises with the revs. RegularCar
            // at 800 rpm puts this one at 187 Hz; the clamps hold both filters in a usable range
            // at idle and at full revs.
            body.LowPass(b.rate, std::clamp(f * v.bright, 90.0, 4500.0), 2.2);
            air.BandPass(b.rate, std::clamp(f * 7, 400.0, 6000.0), 0.8);
        }
        // The noise is multiplied by the pulse, so the rasp sits inside each firing and fades away
        // between firings.
        double x = pop * (1 + v.rasp * r.White());
        // Four layers: the resonant exhaust, intake noise that swells with every firing, the low
        // rumble, and the steady throb of the crank.
        double y = body.Run(x) * 2 + 0.25 * v.rasp * air.Run(r.White()) * (0.4 + pop) + 0.3 * rumble.Run(x) +
                   0.08 * std::sin(TwoPi * sub);
        return y * level(u);
    });
}

// The starter motor cranking against the compression strokes.
void Starter(Mono& b, Rng& r, double t, double dur, double amp, double pitch = 180) {
    Osc whine, crank;
    Biquad bp;
    bp.BandPass(b.rate, 600, 1.5);
    b.Add(t, dur, [&](double u) {
        crank.Step(8 + 3 * u, b.rate);
        // comp swings from 0 to 1 once per crank cycle and drives both pitch and loudness below,
        // so the whine rises and falls with each stroke: 153 to 180 Hz at the default pitch.
        double comp = 0.5 + 0.5 * std::sin(TwoPi * crank.phase);
        whine.Step(pitch * (0.85 + 0.15 * comp), b.rate);
        double x = whine.Saw() * 0.5 + 0.35 * bp.Run(r.White());
        return x * (0.3 + 0.7 * comp) * Trap(u, dur, 0.02, 0.05) * amp;
    });
}

// crank is the starter's time in seconds; idle and flare are revs. The engine catches, flares up
// and settles, and the sound fills the buffer whatever its length.
void EngineStart(Mono& b, Rng& r, const EngineVoice& v, double crank, double idle, double flare, double amp,
                 double starterPitch = 180) {
    Click(b, r, 0.0, 0.5, 2500, 0.004);
    Starter(b, r, 0.05, crank, amp * 0.22, starterPitch);
    // The engine comes in 80 ms before the starter stops, so there is no gap between them. For a
    // crank of 0.8 in a 2.4 s file it starts at 0.77 and runs for 1.63 s.
    double t0 = 0.05 + crank - 0.08, dur = b.Seconds() - t0;
    Engine(
        b, r, t0, dur, v,
        [&](double u) {
            // The revs climb from half of idle to flare in 0.2 s, then fall back towards idle;
            // both branches give flare at 0.2, so there is no jump. With 800 and 2400 they are
            // near 1390 at 0.5 s.
            return u < 0.2 ? Lerp(idle * 0.5, flare, u / 0.2) : idle + (flare - idle) * std::exp(-(u - 0.2) / 0.3);
        },
        [&](double u) {
            // The loudness follows the same two stages and also meets at 0.2 s, where the second
            // branch is 0.65 + 0.35 = 1.
            return amp * Trap(u, dur, 0.03, 0.35) * (u < 0.2 ? 1.0 : 0.65 + 0.35 * std::exp(-(u - 0.2) / 0.4));
        });
}

// Pulling away through the gears while the car drives off into the distance.
void DriveOff(Mono& b, Rng& r, const EngineVoice& v, double idle, double top, double gear, double amp) {
    double dur = b.Seconds();
    auto rpm = [=](double u) {
        double g = u / gear;
        // k counts the gears from 0 and x is the progress within the gear, 0 to just under 1. A
        // file of 4.0 s with gear at 1.3 reaches a fourth gear only for its last 0.1 s.
        int k = int(g);
        double x = g - k;
        double start = k == 0 ? idle : top * 0.62;
        // Each gear gains revs fast and then flattens out. With 900 and 4200 the first gear runs
        // from 900 to 4200 and the second drops to 2604 and climbs to 4368, since each gear ends
        // 4% of top higher.
        return Lerp(start, top * (1 + 0.04 * k), 1 - std::pow(1 - x, 1.6));
    };
    // The divisor stands for distance: at 55% of the file it is 2, half the loudness, and it grows
    // quickly after that.
    auto away = [=](double u) { return amp * Trap(u, dur, 0.05, 0.3) / (1 + std::pow(u / (dur * 0.55), 2.5)); };
    Engine(b, r, 0.0, dur, v, rpm, away);
    // Tyres on the road, fading with the engine.
    Hiss(b, r, 0.2, dur - 0.2, 150, 900, amp * 0.12, 0.5, 1.0);
}

// A voice from a buzzing glottal source shaped by three formants.
struct Vowel {
    // Centre frequencies in Hz of the three band-pass filters in Voice, lowest first.
    double f1, f2, f3;
};
const Vowel Uh = {600, 1100, 2500};
const Vowel Ah = {750, 1250, 2600};
const Vowel Eh = {550, 1800, 2600};

// Slides the pitch from p0 to p1 Hz over dur. breath sets how much noise joins the buzz, and
// attack is how long the onset takes in seconds.
void Voice(Mono& b, Rng& r, double t, double dur, double p0, double p1, Vowel v, double amp, double breath,
           double attack = 0.03) {
    Osc o;
    Biquad a, c, d;
    a.BandPass(b.rate, v.f1, 5);
    c.BandPass(b.rate, v.f2, 7);
    d.BandPass(b.rate, v.f3, 9);
    OnePole wobble, soften;
    wobble.Set(b.rate, 25);
    soften.Set(b.rate, 3000);
    b.Add(t, dur, [&](double u) {
        double x = u / dur;
        // Slowly varying noise shakes the pitch a little; a perfectly steady slide would sound
        // like a machine.
        o.Step(ExpSweep(p0, p1, x) * (1 + 0.05 * wobble.Low(r.White() * 3)), b.rate);
        double src = o.Saw() + breath * 0.4 * r.White();
        // The three filters hear the same source side by side, each higher formant weaker and
        // narrower than the one below; the last filter takes the edge off the sum.
        double y = soften.Low(a.Run(src) + 0.6 * c.Run(src) + 0.3 * d.Run(src));
        // The small power makes the arch nearly flat with quick ends at zero. It needs u to stay
        // within dur: past the end the sine turns negative, and pow with a fractional exponent
        // returns NaN.
        return y * Perc(u, attack, dur * 0.3) * std::pow(std::sin(Pi * x), 0.3) * amp * 3;
    });
}

// A mechanical bell: the hammer strikes two gongs in turn.
void BellRing(Mono& b, double t, double dur, double f1, double f2, double rate, double amp) {
    // Only whole strikes are laid: 2 s at a rate of 25 gives 50, one every 40 ms. With a decay of
    // 0.12 s each gong still rings when the next is struck.
    int strikes = int(dur * rate);
    for (int i = 0; i < strikes; ++i) Ping(b, t + i / rate, i % 2 ? f2 : f1, 0.12, amp, 0.55);
}

// Melodic notes for the jingles.
enum Timbre { Pluck, Bell, Brass, Soft };

// midi is a MIDI note number, 60 being middle C and 69 the A of 440 Hz. Each timbre sets its own
// envelope from dur, and Trap ends every one of them softly.
void Note(Mono& b, double t, double dur, double midi, double amp, Timbre tb) {
    double f = MidiHz(midi);
    switch (tb) {
    case Pluck: {
        Osc o;
        Biquad lp;
        int n = 0;
        b.Add(t, dur, [&](double u) {
            o.Step(f, b.rate);
            // The filter closes from 5300 Hz towards 300 as the note fades, like a plucked string
            // losing its overtones.
            if ((n++ & 15) == 0) lp.LowPass(b.rate, 300 + 5000 * std::exp(-u / 0.12), 0.9);
            return lp.Run(o.Saw()) * Perc(u, 0.003, dur * 0.35) * Trap(u, dur, 0.001, 0.02) * amp;
        });
        break;
    }
    case Bell: {
        static const double ratios[] = {1, 2, 2.4, 3, 4.2, 5.4};
        static const double gains[] = {1, 0.5, 0.35, 0.25, 0.15, 0.1};
        for (int k = 0; k < 6; ++k) {
            double fk = f * ratios[k];
            if (fk > b.rate * 0.45) continue;
            Osc o;
            // Each higher partial fades faster. In a note of 1 s the lowest has a decay of 0.4 s
            // and the sixth 0.11 s.
            double d = dur * 0.4 / (1 + k * 0.5);
            b.Add(t, dur, [&](double u) {
                o.Step(fk, b.rate);
                return o.Sine() * Perc(u, 0.002, d) * Trap(u, dur, 0.001, 0.05) * gains[k] * amp;
            });
        }
        break;
    }
    case Brass: {
        Osc o1, o2;
        Biquad lp;
        int n = 0;
        b.Add(t, dur, [&](double u) {
            double vib = 1 + (u > 0.15 ? 0.004 * std::sin(TwoPi * 5.5 * u) : 0);
            o1.Step(f * vib, b.rate);
            // The second saw is 0.4% sharp, so the pair drifts in and out of step, about once a
            // second at middle C, and sounds like more than one player.
            o2.Step(f * vib * 1.004, b.rate);
            // The fall is capped at 40% of the note, so a short one still fits: 0.2 s gets 0.05 s
            // of rise and 0.08 s of fall.
            double env = Trap(u, dur, 0.05, std::min(0.15, dur * 0.4));
            // The filter opens with the envelope, 500 Hz at silence and 2700 at full level, so a
            // louder moment is also a brighter one.
            if ((n++ & 15) == 0) lp.LowPass(b.rate, 500 + 2200 * env, 0.8);
            return lp.Run(o1.Saw() + o2.Saw()) * env * amp * 0.6;
        });
        break;
    }
    case Soft: {
        Osc o;
        b.Add(t, dur, [&](double u) {
            o.Step(f, b.rate);
            // The fall is at most half the note, and the bit of triangle adds faint overtones to
            // the sine.
            return (o.Sine() + 0.3 * o.Tri()) * Trap(u, dur, 0.01, std::min(0.08, dur * 0.5)) * amp;
        });
        break;
    }
    }
}

// Many people talking: bands of noise rising and falling with the rhythm of syllables.
void Crowd(Mono& b, Rng& r, double t, double dur, double amp, double cheer) {
    for (int k = 0; k < 8; ++k) {
        Biquad bp;
        bp.BandPass(b.rate, r.Range(350, 2200), 2.5);
        OnePole syll;
        syll.Set(b.rate, r.Range(3, 7));
        b.Add(t, dur, [&](double u) {
            // Noise slowed to between 3 and 7 Hz and folded to positive values gives each band its
            // own uneven babble rhythm.
            double m = std::fabs(syll.Low(r.White() * 8));
            return bp.Run(r.White()) * m * Trap(u, dur, 0.3, 0.4) * amp;
        });
    }
    // cheer sets the number of single voices, 8 for 1 and none for 0.
    for (int k = 0; k < int(cheer * 8); ++k) {
        double len = r.Range(0.4, 1.0);
        // The start is drawn so that the voice ends within dur. As a voice can last 1 s, a crowd
        // with cheer needs a dur of at least that.
        Voice(b, r, t + r.Range(0, dur - len), len, r.Range(220, 420), r.Range(200, 480), Ah, amp * 0.25, 0.4, 0.08);
    }
}

// A police siren: the tone swings between lo and hi; shape maps the cycle's phase to the swing (0 to 1).
template <class Shape, class Level>
void Siren(Mono& b, double t, double dur, double lo, double hi, double period, Shape shape, Level level) {
    // Inside this template Shape names the type of the swing callable and hides the function Shape
    // above.
    Osc o;
    OnePole lp;
    lp.Set(b.rate, 3000);
    b.Add(t, dur, [&](double u) {
        double x = u / period;
        // shape receives only the fraction of the current cycle, so it need not be periodic
        // itself. A shape that ends away from its starting value makes the pitch snap back at each
        // new cycle.
        o.Step(lo + (hi - lo) * shape(x - std::floor(x)), b.rate);
        return (0.6 * o.Sine() + 0.25 * lp.Low(o.Square())) * level(u);
    });
}

// ---- Interface and places ----

void MakeSilence(Mono&, Rng&) {}

void MakePayshop(Mono& b, Rng& r) {
    for (double t : {0.0, 0.09}) {
        Click(b, r, t, 0.6, 1800, 0.005);
        Thump(b, r, t, 320, 220, 0.015, 0.3);
    }
    Note(b, 0.2, 0.9, 96, 0.5, Bell);
    Note(b, 0.2, 0.9, 103, 0.2, Bell);
    // The hiss and its ten ticks run from 0.25 s and end in the knock at 0.6.
    Hiss(b, r, 0.25, 0.35, 200, 1200, 0.35, 0.03, 0.05);
    for (int i = 0; i < 10; ++i) Click(b, r, 0.25 + i * 0.035, 0.15, 900, 0.004);
    Thump(b, r, 0.6, 180, 120, 0.04, 0.6);
    for (int i = 0; i < 4; ++i) Ping(b, 0.62 + r.Range(0, 0.15), r.Range(3000, 5000), 0.05, 0.15, 0.6);
}

void MakeCash(Mono& b, Rng& r) {
    // The first coin lands at once: the sound answers a click.
    for (int i = 0; i < 7; ++i)
        Ping(b, i == 0 ? 0.0 : r.Range(0.03, 0.35), r.Range(3000, 6000), r.Range(0.04, 0.09), 0.35, 0.5);
    // Both swishes come after the coins, the last of which lands by 0.35 s.
    Whoosh(b, r, 0.42, 0.12, 2000, 5000, 1.2, 0.35);
    Whoosh(b, r, 0.58, 0.14, 2500, 4500, 1.2, 0.3);
}

void MakeLiner(Mono& b, Rng& r) {
    double dur = b.Seconds();
    Biquad lp, lp2;
    lp.LowPass(b.rate, 2500, 0.7);
    lp2.LowPass(b.rate, 220, 0.7);
    b.Add(0, dur, [&](double u) { return (lp.Run(r.White()) * 0.6 + lp2.Run(r.White()) * 1.5) * Hann(u, dur); });
    Osc whine;
    b.Add(0, dur, [&](double u) {
        double x = u / dur;
        // The whine slides along an S-curve from about 3300 Hz down to 2600, passing 2950 at the
        // middle, where the loudness peaks: the drop in pitch of something flying past.
        whine.Step(3300 - 700 / (1 + std::exp(-(x - 0.5) * 12)), b.rate);
        // Squaring the window narrows it, so the whine is heard for a shorter time around the
        // middle than the rush of air.
        return whine.Sine() * 0.12 * std::pow(Hann(u, dur), 2);
    });
}

void MakeAirport(Mono& b, Rng& r) {
    double dur = b.Seconds();
    // No cheering voices here, only the murmur, over which a three-note falling chime and some
    // hard footsteps are laid.
    Crowd(b, r, 0, dur, 0.35, 0);
    Note(b, 0.8, 1.0, 76, 0.35, Bell);
    Note(b, 1.2, 1.0, 72, 0.35, Bell);
    Note(b, 1.6, 1.4, 67, 0.35, Bell);
    Steps(b, r, 2.6, 5, 0.45, 0.15, 0.9, 0);
    Hiss(b, r, 3.0, dur - 3.0, 80, 1500, 0.12, 1.5, 1.0);
}

void MakeGarage(Mono& b, Rng& r) {
    for (double t0 : {0.1, 1.15}) {
        // The first run lasts 0.7 s and the second 0.45, so both are over by 1.6 s, ahead of the
        // clang at 1.85.
        double len = t0 < 1 ? 0.7 : 0.45;
        for (double t = t0; t < t0 + len; t += 1 / 24.0) {
            Click(b, r, t, 0.35, 1500, 0.004);
            Ping(b, t, 900, 0.02, 0.12, 0.4);
        }
        Osc o;
        Biquad bp;
        bp.BandPass(b.rate, 700, 2);
        b.Add(t0, len, [&](double u) {
            o.Step(300, b.rate);
            return bp.Run(o.Saw()) * Trap(u, len, 0.02, 0.05) * 0.3;
        });
    }
    // The door's clang rings out before the file ends.
    Ping(b, 1.85, 700, 0.2, 0.5, 0.8);
    Thump(b, r, 1.85, 300, 150, 0.03, 0.4);
}

void MakeHospital(Mono& b, Rng& r) {
    for (double t : {0.15, 0.95, 1.75}) Beep(b, t, 0.12, 1000, 0.5);
    Biquad bp;
    bp.BandPass(b.rate, 800, 0.8);
    double dur = b.Seconds();
    // The quarter-cycle shift starts the swell of the noise at zero; it peaks at 1.2 s and is
    // silent again at 2.4.
    b.Add(0, dur,
          [&](double u) { return bp.Run(r.White()) * 0.08 * (0.5 + 0.5 * std::sin(TwoPi * u / 2.4 - Pi / 2)); });
}

void Snip(Mono& b, Rng& r, double t, double amp) {
    // The 70 ms swish ends exactly where the click and the ring begin, as one closing movement.
    Whoosh(b, r, t, 0.07, 4000, 6500, 4, amp * 0.6);
    Click(b, r, t + 0.07, amp, 5000, 0.003);
    Ping(b, t + 0.07, 3500, 0.03, amp * 0.4, 0.6);
}

void MakeStylist(Mono& b, Rng& r) {
    for (double t : {0.05, 0.35, 0.6, 0.85}) Snip(b, r, t, 0.6);
    Osc o;
    Biquad lp;
    lp.LowPass(b.rate, 1500, 0.7);
    Hiss(b, r, 1.1, 0.7, 500, 5000, 0.25, 0.08, 0.15);
    // The tone has the same start, length and slopes as the hiss above, so the ear takes the two
    // as one machine.
    b.Add(1.1, 0.7, [&](double u) {
        o.Step(410, b.rate);
        return lp.Run(o.Saw()) * Trap(u, 0.7, 0.08, 0.15) * 0.25;
    });
}

void Whistle(Mono& b, Rng& r, double t, double dur, double f, double amp) {
    Osc o;
    Biquad bp;
    bp.BandPass(b.rate, f, 4);
    b.Add(t, dur, [&](double u) {
        // Loudness and pitch are shaken by the same 28 Hz sine, so the note is highest when it is
        // loudest. For 2800 Hz the pitch moves between 2744 and 2856.
        double trill = 0.6 + 0.4 * std::sin(TwoPi * 28 * u);
        o.Step(f * (1 + 0.02 * std::sin(TwoPi * 28 * u)), b.rate);
        return (o.Sine() * trill + 0.3 * bp.Run(r.White())) * Trap(u, dur, 0.02, 0.06) * amp;
    });
}

void MakeTraining(Mono& b, Rng& r) {
    for (double t : {0.05, 0.4, 0.7}) {
        Thump(b, r, t, 110, 55, 0.05, 0.8, 1.0);
        Click(b, r, t, 0.3, 900, 0.006, 1);
    }
    for (int i = 0; i < 6; ++i) Ping(b, 0.1 + i * 0.06, r.Range(2500, 3500), 0.03, 0.08, 0.5);
    Whistle(b, r, 1.15, 0.6, 2800, 0.5);
}

void MakeCashbox(Mono& b, Rng& r) {
    Click(b, r, 0.03, 0.5, 2000, 0.004);
    Ping(b, 0.03, 1200, 0.15, 0.3, 0.5);
    Thump(b, r, 0.15, 250, 150, 0.03, 0.4);
    // The coins keep 110 ms apart with a little jitter and are done by 0.92 s, before the lid's
    // knock at 1.05.
    for (int i = 0; i < 6; ++i) Ping(b, 0.35 + i * 0.11 + r.Range(0, 0.02), r.Range(3200, 4800), 0.06, 0.35, 0.5);
    Thump(b, r, 1.05, 200, 120, 0.03, 0.5);
}

void MakeClock(Mono& b, Rng& r) {
    // Four beats of half a second fill the 2.0 s of the file. The count is even, so the high and
    // low ticks go on alternating when the sound repeats.
    for (int i = 0; i < 4; ++i) {
        double t = 0.05 + i * 0.5;
        Click(b, r, t, 0.7, i % 2 ? 2200 : 3400, 0.003);
        Ping(b, t, i % 2 ? 1700 : 2500, 0.02, 0.2, 0.4);
        Thump(b, r, t, 450, 380, 0.01, 0.15, 0);
    }
}

void MakeFan(Mono& b, Rng& r) {
    double dur = b.Seconds();
    Biquad bp;
    bp.BandPass(b.rate, 600, 1);
    Osc hum, hum2;
    b.Add(0, dur, [&](double u) {
        hum.Step(100, b.rate);
        hum2.Step(200, b.rate);
        // Fourteen pulses a second take the noise from 0.1 to full and back, while the two hums
        // stay steady underneath.
        double blades = 0.55 + 0.45 * std::sin(TwoPi * 14 * u);
        return (bp.Run(r.White()) * blades * 0.8 + 0.1 * hum.Sine() + 0.05 * hum2.Sine()) * Trap(u, dur, 0.4, 0.5);
    });
}

void MakeRace(Mono& b, Rng& r) {
    double dur = b.Seconds();
    Crowd(b, r, 0, dur, 0.3, 1);
    for (double t0 : {0.2, 1.6}) {
        double len = 1.2;
        // The revs go from 2500 to 7500 and back within 1 s. The clamp then holds them at 2500 for
        // the last 0.2 s; without it the sine would turn negative and drag the revs below zero.
        Engine(
            b, r, t0, len, RaceCar, [](double u) { return 2500 + 5000 * std::sin(Pi * Clamp01(u / 1.0)); },
            [&](double u) { return 0.5 * Trap(u, len, 0.05, 0.3); });
    }
}

void MakeArrest(Mono& b, Rng& r) {
    // The cycle is as long as the sound, so the pitch makes a single sweep, 600 to 1500 Hz and
    // back.
    Siren(
        b, 0.0, 0.6, 600, 1500, 0.6, [](double x) { return std::sin(Pi * x); },
        [](double u) { return Trap(u, 0.6, 0.01, 0.1) * 0.5; });
    for (double t0 : {0.8, 1.3}) {
        // Eight teeth 14 ms apart take just under 0.1 s, and the ring at 0.12 closes the run.
        for (int i = 0; i < 8; ++i) {
            Click(b, r, t0 + i * 0.014, 0.35, 3500, 0.002);
            Ping(b, t0 + i * 0.014, 2800, 0.01, 0.1, 0.5);
        }
        Ping(b, t0 + 0.12, 1900, 0.08, 0.3, 0.6);
    }
}

void MakeWin(Mono& b, Rng& r) {
    Note(b, 0.0, 0.2, 60, 0.4, Brass);
    Note(b, 0.18, 0.2, 64, 0.4, Brass);
    Note(b, 0.36, 0.2, 67, 0.4, Brass);
    // The chord enters once the three single notes have climbed through it, and lasts almost to
    // the end of the 3 s file; the bells run over it as 84, 88, 92, 84, 88.
    for (int n : {60, 64, 67, 72}) Note(b, 0.6, 2.3, n, 0.3, Brass);
    for (int i = 0; i < 5; ++i) Note(b, 0.6 + i * 0.12, 1.2, 84 + (i % 3) * 4, 0.15, Bell);
    Thump(b, r, 0.6, 110, 60, 0.2, 0.6, 0.3);
}

void MakePrison(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 90, 50, 0.12, 0.9, 1.0);
    Ping(b, 0.0, 220, 0.9, 0.5, 0.8);
    Ping(b, 0.0, 331, 0.7, 0.35, 0.7);
    for (int i = 0; i < 5; ++i) Ping(b, 0.05 + i * 0.05, r.Range(800, 1400), 0.05, 0.12, 0.6);
    // A C minor chord that ends exactly with the 3.8 s file, over a low bell on the same root.
    for (int n : {48, 51, 55}) Note(b, 0.9, 2.9, n, 0.25, Brass);
    Note(b, 1.2, 2.5, 36, 0.5, Bell);
}

void MakeSwitch(Mono& b, Rng& r) {
    Click(b, r, 0.002, 0.8, 2500, 0.003);
    Click(b, r, 0.014, 0.4, 1200, 0.004);
}

void MakeClickLight(Mono& b, Rng& r) {
    Click(b, r, 0.002, 0.7, 4200, 0.002);
    Click(b, r, 0.010, 0.3, 2600, 0.003);
}

void MakePhone(Mono& b, Rng&) {
    BellRing(b, 0.0, 0.7, 1250, 1560, 40, 0.25);
    BellRing(b, 1.0, 0.7, 1250, 1560, 40, 0.25);
}

void MakePage(Mono& b, Rng& r) {
    // The sheet's edge lifts off with a flick at once, then the page swishes over.
    Click(b, r, 0.002, 0.5, 4500, 0.004);
    Whoosh(b, r, 0.0, 0.32, 1200, 4000, 0.8, 0.5);
    for (int i = 0; i < 14; ++i) Click(b, r, r.Range(0.02, 0.3), r.Range(0.05, 0.2), r.Range(3000, 7000), 0.002);
    Thump(b, r, 0.3, 300, 200, 0.02, 0.2, 1.0);
}

void MakeSorry(Mono& b, Rng&) {
    // A step down from E to C; MakeSuccess climbs instead.
    Note(b, 0.0, 0.18, 64, 0.5, Soft);
    Note(b, 0.2, 0.28, 60, 0.5, Soft);
}

void MakeOrder(Mono& b, Rng&) {
    // Each burst is 250 ms long with 250 ms of silence before the next.
    for (int i = 0; i < 3; ++i) DualTone(b, i * 0.5, 0.25, 480, 620, 0.6);
}

void MakeDrag(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 180, 90, 0.025, 0.7, 0.6);
    Click(b, r, 0.0, 0.2, 900, 0.004);
}

void MakeKeyboard(Mono& b, Rng& r) {
    double t = 0.02;
    // The loop stops 150 ms short of the end, which leaves room for the key's release click 50 ms
    // after the press. With gaps of 80 to 200 ms the file holds 8 to 18 strokes.
    while (t < b.Seconds() - 0.15) {
        Click(b, r, t, r.Range(0.4, 0.7), r.Range(2500, 4000), 0.003);
        Thump(b, r, t, 320, 220, 0.01, 0.25, 0.3);
        Click(b, r, t + 0.05, 0.15, 1800, 0.003);
        t += r.Range(0.08, 0.2);
    }
}

void MakeButtons(Mono& b, Rng& r) {
    static const double low[] = {697, 770, 852, 941};
    static const double high[] = {1209, 1336, 1477};
    for (int i = 0; i < 6; ++i) {
        double t = 0.02 + i * 0.15;
        Click(b, r, t, 0.2, 2000, 0.003);
        // One low and one high tone drawn separately, as on a touch-tone keypad: four rows by
        // three columns give the twelve keys.
        DualTone(b, t, 0.09, low[r.Below(4)], high[r.Below(3)], 0.5);
    }
}

void MakeQuest(Mono& b, Rng&) {
    Note(b, 0.0, 1.0, 81, 0.35, Bell);
    Note(b, 0.18, 1.0, 88, 0.3, Bell);
    Note(b, 0.36, 1.2, 84, 0.3, Bell);
    Note(b, 0.0, 1.6, 57, 0.15, Soft);
    Note(b, 0.0, 1.6, 64, 0.12, Soft);
}

void MakeTurn(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 130, 85, 0.1, 0.7, 0.2);
    Note(b, 0.02, 0.45, 76, 0.15, Bell);
}

void MakeSuccess(Mono& b, Rng&) {
    int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Note(b, i * 0.09, 0.5, notes[i], 0.4, Pluck);
    // The bell joins on the top note, which the plucked run reaches at 3 x 0.09 = 0.27 s.
    Note(b, 0.27, 0.7, 84, 0.25, Bell);
}

void MakeFailure(Mono& b, Rng&) {
    Note(b, 0.0, 0.25, 67, 0.45, Brass);
    Note(b, 0.25, 0.25, 63, 0.45, Brass);
    Note(b, 0.5, 0.65, 60, 0.45, Brass);
    // The falling minor line lands on C, and this soft note doubles it an octave lower.
    Note(b, 0.5, 0.65, 48, 0.3, Soft);
}

// ---- Cars, doors and locks ----

void MakeBreakWindow1(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 200, 120, 0.02, 0.5);
    Shatter(b, r, 0.005, 1.1, 0.8, 60);
}

void MakeBreakWindow2(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 140, 80, 0.04, 0.9, 1.0);
    Shatter(b, r, 0.01, 1.0, 0.9, 80);
    // A second, quieter fall of glass starts while the first is still ringing.
    Shatter(b, r, 0.35, 1.0, 0.5, 40);
}

// The pull on a door handle, shared by the car doors and the arriving police car.
void Handle(Mono& b, Rng& r, double t) {
    Click(b, r, t, 0.5, 1500, 0.005);
    Thump(b, r, t, 260, 180, 0.015, 0.3);
}

// The catch springing open or falling shut, shared by doors and locks; amp scales the click and
// the knock together.
void Latch(Mono& b, Rng& r, double t, double amp) {
    Click(b, r, t, amp, 900, 0.006);
    Thump(b, r, t, 160, 100, 0.03, amp * 0.7);
}

void MakeOpenCarDoor1(Mono& b, Rng& r) {
    Handle(b, r, 0.03);
    Latch(b, r, 0.15, 0.6);
    Whoosh(b, r, 0.2, 0.25, 300, 800, 0.8, 0.25);
}

void MakeOpenCarDoor2(Mono& b, Rng& r) {
    Handle(b, r, 0.03);
    // A second pull on the handle; the latch follows 0.12 s after it, the same delay as after the
    // single pull in MakeOpenCarDoor1.
    Handle(b, r, 0.3);
    Latch(b, r, 0.42, 0.7);
    Whoosh(b, r, 0.47, 0.25, 300, 800, 0.8, 0.25);
}

void MakeCloseCarDoor1(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 95, 55, 0.06, 0.9, 1.0);
    Click(b, r, 0.01, 0.5, 1800, 0.004);
    Ping(b, 0.01, 1500, 0.05, 0.1, 0.5);
}

void MakeCloseCarDoor2(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 110, 65, 0.045, 0.8, 0.8);
    Click(b, r, 0.008, 0.5, 2000, 0.004);
    Click(b, r, 0.05, 0.3, 1600, 0.004);
}

// A hinge creaking: stick-slip friction, a train of small jolts at uneven gaps whose rate catches, runs and
// slows as the door swings, rung through the door's wooden body and the hinge's thin squeal, both of which
// glide with the door's angle.
void Creak(Mono& b, Rng& r, double t, double dur, double amp) {
    Biquad wood, squeal;
    OnePole wander, swell;
    wander.Set(b.rate, 4);
    swell.Set(b.rate, 6);
    double phase = 0, jolt = 0;
    int n = 0;
    b.Add(t, dur, [&](double u) {
        double x = u / dur;
        // The jolt rate goes from 30 a second up to 170 and back, a little ahead of the door. From
        // x = 0.87 on, the cap holds the sine at its zero; beyond that it would be negative and
        // pow would return NaN.
        double rate = 30 + 140 * std::pow(std::sin(Pi * std::min(1.0, x * 1.15)), 1.5);
        rate *= 1 + 0.5 * wander.Low(r.White() * 6);
        // The floor of 12 jolts a second keeps the phase moving forward even when the random
        // wander pulls the rate far down.
        phase += std::max(rate, 12.0) / b.rate;
        jolt = 0;
        if (phase >= 1) {
            // Starting below zero lengthens the next gap by up to 35%, so the jolts never fall
            // into an even beat that would be heard as a tone.
            phase = -r.Range(0, 0.35); // the next slip comes a little late or early
            jolt = r.Range(0.3, 1.0);
        }
        if ((n++ & 31) == 0) {
            wood.BandPass(b.rate, 330 + 150 * x, 2.5);
            squeal.BandPass(b.rate, ExpSweep(1250, 2300, x) * (1 + 0.05 * std::sin(TwoPi * 1.7 * u)), 10);
        }
        double src = jolt + 0.02 * r.White();
        // A second slow noise varies the loudness but never takes it below half, so the creak does
        // not break off.
        double grip = 0.5 + 0.5 * std::fabs(swell.Low(r.White() * 7));
        return (wood.Run(src) * 1.6 + squeal.Run(src) * 2.4 * (0.4 + 0.6 * x)) * grip * Trap(u, dur, 0.04, 0.15) * amp *
               3;
    });
}

void MakeOpenHouseDoor(Mono& b, Rng& r) {
    for (int i = 0; i < 3; ++i) Click(b, r, 0.02 + i * 0.04, 0.3, 2000, 0.003);
    Click(b, r, 0.18, 0.6, 1200, 0.005);
    Ping(b, 0.18, 1800, 0.03, 0.15, 0.5);
    // The creak begins after the handle's rattle and the latch, and ends at 1.1 s, just inside the
    // file.
    Creak(b, r, 0.3, 0.8, 1.1);
}

// The numbers are cranking time in seconds, idle revs, flare revs, loudness and starter pitch. The
// other engines crank for a shorter time on a higher-pitched starter.
void MakeEngineRegularCar1(Mono& b, Rng& r) { EngineStart(b, r, RegularCar, 0.8, 800, 2400, 0.8); }
void MakeEngineRaceCar1(Mono& b, Rng& r) { EngineStart(b, r, RaceCar, 0.6, 1100, 4800, 0.9, 220); }
void MakeEngineRegularBike1(Mono& b, Rng& r) { EngineStart(b, r, RegularBike, 0.45, 1400, 4500, 0.8, 260); }
void MakeEngineRaceBike1(Mono& b, Rng& r) { EngineStart(b, r, RaceBike, 0.4, 1600, 8500, 0.9, 300); }

// The numbers are starting revs, top revs, seconds per gear and loudness. Shorter gears mean more
// shifts in the file: 0.7 s in the race bike's 3.3 s starts a fifth gear.
void MakeDriveRegularCar1(Mono& b, Rng& r) { DriveOff(b, r, RegularCar, 900, 4200, 1.3, 0.8); }
// A six-cylinder voice used only here, so the second car does not sound like the first.
void MakeDriveRegularCar2(Mono& b, Rng& r) { DriveOff(b, r, {6, 6.0, 0.4}, 800, 3600, 1.5, 0.8); }
void MakeDriveRaceCar1(Mono& b, Rng& r) { DriveOff(b, r, RaceCar, 1200, 7000, 0.9, 0.9); }
void MakeDriveRaceCar2(Mono& b, Rng& r) { DriveOff(b, r, {6, 4.5, 0.7}, 1300, 7800, 0.8, 0.9); }
void MakeDriveRegularBike1(Mono& b, Rng& r) { DriveOff(b, r, RegularBike, 1500, 6000, 1.0, 0.8); }
void MakeDriveRaceBike1(Mono& b, Rng& r) { DriveOff(b, r, RaceBike, 2000, 11000, 0.7, 0.9); }

// The last two numbers, hardness and grit, tell the surfaces apart: walking3 has grit 0.9 and
// crunches, walking4 has hardness 1.0 and clicks, and the first two do neither.
void MakeWalking1(Mono& b, Rng& r) { Steps(b, r, 0.05, 5, 0.5, 0.6, 0.5, 0.1); }
void MakeWalking2(Mono& b, Rng& r) { Steps(b, r, 0.05, 7, 0.36, 0.6, 0.4, 0.2); }
void MakeWalking3(Mono& b, Rng& r) { Steps(b, r, 0.05, 5, 0.5, 0.5, 0.3, 0.9); }
void MakeWalking4(Mono& b, Rng& r) { Steps(b, r, 0.05, 6, 0.42, 0.5, 1.0, 0.0); }

void MakeStopCar(Mono& b, Rng& r) {
    // The revs drop from 1650 to about 760 by 1.85 s. This engine fades in its last 20 ms while
    // the next call, starting at that moment, runs it down to a stop.
    Engine(
        b, r, 0.0, 1.85, RegularCar, [](double u) { return 750 + 900 * std::exp(-u / 0.4); },
        [](double u) { return 0.8 * Trap(u, 1.85, 0.03, 0.02); });
    // Revs and loudness fall together over 0.45 s. The extra 60 rpm keeps the engine turning
    // slowly to the very end instead of stopping dead.
    Engine(
        b, r, 1.85, 0.45, RegularCar, [](double u) { return 750 * (1 - u / 0.45) + 60; },
        [](double u) { return 0.8 * (1 - u / 0.45); });
    Osc squeal;
    b.Add(0.3, 0.35, [&](double u) {
        squeal.Step(2400 * (1 + 0.01 * std::sin(TwoPi * 9 * u)), b.rate);
        return squeal.Sine() * Hann(u, 0.35) * 0.12;
    });
    for (int i = 0; i < 8; ++i) Click(b, r, 1.2 + i * 0.03, 0.3, 2200, 0.003);
    Click(b, r, 1.85, 0.4, 2500, 0.004);
}

void MakeKillSwitch1(Mono& b, Rng& r) {
    Click(b, r, 0.02, 0.7, 2200, 0.004);
    Thump(b, r, 0.02, 400, 300, 0.01, 0.2);
    Latch(b, r, 0.13, 0.5);
    Beep(b, 0.16, 0.14, 60, 0.25, Square);
}

void MakeKillSwitch2(Mono& b, Rng& r) {
    Click(b, r, 0.02, 0.8, 3000, 0.003);
    Click(b, r, 0.03, 0.4, 1800, 0.004);
    Whoosh(b, r, 0.1, 0.15, 800, 2000, 1.5, 0.2);
    Click(b, r, 0.3, 0.6, 2400, 0.004);
    Thump(b, r, 0.3, 300, 200, 0.01, 0.2);
}

// ---- Fights ----

void MakeShotHit1(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 110, 60, 0.03, 0.8, 1.0);
    // A wide resonance and a long decay turn the Click into a dull slap; the hits on bodies below
    // use it the same way.
    Click(b, r, 0.0, 0.5, 1200, 0.02, 1);
}

void MakeShotHit2(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 95, 55, 0.04, 0.8, 1.2);
    Click(b, r, 0.005, 0.4, 900, 0.03, 0.8);
    Click(b, r, 0.04, 0.2, 1500, 0.02, 1);
}

void MakeShotHitV(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 120, 70, 0.03, 0.7, 0.8);
    Click(b, r, 0.0, 0.7, 1500, 0.006, 1);
    Click(b, r, 0.002, 0.4, 2600, 0.003);
    Ping(b, 0.002, 1800, 0.02, 0.1, 0.5);
}

void MakeShotMisM(Mono& b, Rng& r) {
    Click(b, r, 0.0, 0.8, 3000, 0.003);
    // The two rings are not in a simple ratio, 1730 to 1100, so they clang instead of forming a
    // chord.
    Ping(b, 0.0, 1100, 0.25, 0.4, 0.6);
    Ping(b, 0.0, 1730, 0.18, 0.25, 0.5);
    Thump(b, r, 0.0, 220, 140, 0.02, 0.4);
}

void MakeShotMisG(Mono& b, Rng& r) {
    Click(b, r, 0.0, 0.9, 4000, 0.003);
    Shatter(b, r, 0.003, 0.45, 0.5, 20);
}

// The three glances differ in pitch and length only; in each the whine falls to roughly half of
// its starting frequency.
void MakeShotMis1(Mono& b, Rng& r) { Ricochet(b, r, 0.0, 3200, 1500, 0.5, 0.5); }
void MakeShotMis2(Mono& b, Rng& r) { Ricochet(b, r, 0.0, 2600, 1200, 0.55, 0.5); }
void MakeShotMis3(Mono& b, Rng& r) { Ricochet(b, r, 0.0, 3900, 2100, 0.45, 0.5); }

void MakeShotHG(Mono& b, Rng& r) {
    Gunshot(b, r, 0.0, 0.9, 120, 0.08);
    Ping(b, 0.35, 4500, 0.04, 0.08, 0.5);
    Ping(b, 0.42, 4200, 0.03, 0.05, 0.5);
}

// The shotgun: the heaviest crack of the guns and a deep boom that rolls on for a quarter of a second.
void MakeShotSG(Mono& b, Rng& r) {
    Gunshot(b, r, 0.0, 1.0, 62, 0.3, 0.9);
    Thump(b, r, 0.0, 110, 38, 0.28, 1.0, 0.5);
    for (double t : {0.62, 0.79}) {
        // Two knocks after the shot, the second with a higher click, like an action worked back
        // and forth.
        Click(b, r, t, 0.4, t < 0.7 ? 1200 : 1500, 0.006);
        Thump(b, r, t, 320, 240, 0.015, 0.2);
    }
}

void MakeShotMG(Mono& b, Rng& r) {
    // Seven shots 75 ms apart, the last at 0.45 s. Small random changes of loudness and body pitch
    // keep them from sounding like one copied shot, and their 0.3 s echoes overlap.
    for (int i = 0; i < 7; ++i) Gunshot(b, r, i * 0.075, r.Range(0.7, 0.9), r.Range(130, 150), 0.05);
    for (int i = 0; i < 4; ++i) Ping(b, 0.45 + i * 0.07, r.Range(4000, 5000), 0.03, 0.05, 0.5);
}

void MakeBluntHit1(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 130, 70, 0.035, 0.8, 0.8);
    Click(b, r, 0.0, 0.5, 1500, 0.008, 0.7);
}

void MakeBluntHit2(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 95, 50, 0.05, 0.9, 1.0);
    Click(b, r, 0.0, 0.4, 1100, 0.01, 0.7);
    Click(b, r, 0.01, 0.3, 2500, 0.004);
}

void MakeSlashHit1(Mono& b, Rng& r) {
    Whoosh(b, r, 0.0, 0.15, 1500, 5000, 2, 0.4);
    // The hit lands 20 ms before the swish has died, so the blade seems to stop in something.
    Click(b, r, 0.13, 0.6, 3000, 0.03, 1.5);
    Thump(b, r, 0.13, 150, 90, 0.02, 0.3);
}

void MakeSlashHit2(Mono& b, Rng& r) {
    Whoosh(b, r, 0.0, 0.12, 2000, 6000, 2.5, 0.4);
    Click(b, r, 0.11, 0.6, 2400, 0.04, 1.2);
    Thump(b, r, 0.11, 130, 80, 0.025, 0.35);
}

void MakeKickMis1(Mono& b, Rng& r) { Whoosh(b, r, 0.0, 0.28, 400, 1500, 1.5, 0.7); }
void MakeKickMis2(Mono& b, Rng& r) {
    Whoosh(b, r, 0.0, 0.2, 600, 2200, 1.5, 0.7);
    Click(b, r, 0.18, 0.2, 1200, 0.01, 1);
}

void MakeDeath(Mono& b, Rng& r) {
    Voice(b, r, 0.0, 0.9, 135, 80, Uh, 0.6, 0.3, 0.05);
    // The voice is over at 0.9 s; the fall comes after it as a heavy knock and a lighter one.
    Thump(b, r, 0.95, 80, 45, 0.08, 0.9, 1.2);
    Thump(b, r, 1.1, 90, 50, 0.05, 0.4, 1.0);
}

void MakeSpark(Mono& b, Rng& r) {
    // The gaps of 0.5 to 4 ms are drawn anew each time, which gives a few hundred ticks with no
    // pitch of their own. The smallest gap is above zero, so the loop always ends.
    for (double t = 0.05; t < 0.6; t += r.Range(0.0005, 0.004))
        Click(b, r, t, r.Range(0.05, 0.35), r.Range(2000, 7000), 0.0015, 1.5);
    Osc o;
    Biquad bp;
    bp.BandPass(b.rate, 2000, 1);
    b.Add(0.05, 0.55, [&](double u) {
        o.Step(120, b.rate);
        return bp.Run(o.Square()) * Trap(u, 0.55, 0.01, 0.05) * 0.4;
    });
}

// ---- Alarms (loops: every event starts its own phase, and the wrap buffer carries tails round) ----

void MakeAlarm1(Mono& b, Rng&) {
    // A car alarm's cycle: a rising yelp, then a run of fast beeps.
    for (int i = 0; i < 4; ++i)
        Siren(
            b, i * 0.25, 0.25, 900, 1800, 0.25, [](double x) { return x; },
            [](double u) { return Trap(u, 0.25, 0.005, 0.01) * 0.6; });
    // The beeps take over at 1.0 s, when the four yelps of 0.25 s are done. The last ends at
    // 1.945, so the 2 s cycle closes before it starts again.
    for (int i = 0; i < 8; ++i) Beep(b, 1.0 + i * 0.125, 0.07, 1500, 0.6, Square, 0.003);
}

void MakeAlarm2(Mono& b, Rng&) {
    // Eight slots of 0.25 s fill the 2 s file. It opens on the high tone and ends on the low one,
    // so the alternation holds across the loop's seam; an odd count would repeat a tone there.
    for (int i = 0; i < 8; ++i) Beep(b, i * 0.25, 0.24, i % 2 ? 770 : 970, 0.6, Square, 0.004);
}

// The gongs are only 20 Hz apart and their rings overlap, which gives a harsh beating. The 50
// strikes are an even number, so the two also alternate across the seam.
void MakeAlarmBuilding(Mono& b, Rng&) { BellRing(b, 0.0, b.Seconds(), 1500, 1520, 25, 0.3); }

void MakeDisarm(Mono& b, Rng& r) {
    Beep(b, 0.0, 0.07, 2600, 0.5, Square);
    Beep(b, 0.12, 0.07, 2600, 0.5, Square);
    Latch(b, r, 0.28, 0.6);
}

void MakeUnlock1(Mono& b, Rng& r) {
    for (int i = 0; i < 7; ++i) {
        // Each tick may come up to 30 ms late, so the picking sounds like handwork; the last is
        // past by 0.68 s, before the latch at 0.85.
        double t = 0.05 + i * 0.1 + r.Range(0, 0.03);
        Click(b, r, t, 0.35, r.Range(4000, 6000), 0.002);
        Ping(b, t, r.Range(3000, 5000), 0.015, 0.1, 0.5);
    }
    Latch(b, r, 0.85, 0.7);
    Ping(b, 0.85, 1200, 0.05, 0.2, 0.5);
}

void MakeUnlock2(Mono& b, Rng& r) {
    Biquad bp;
    bp.BandPass(b.rate, 2000, 2);
    OnePole jitter;
    jitter.Set(b.rate, 15);
    b.Add(0.1, 0.5, [&](double u) {
        // Slow folded noise opens and closes the scraping irregularly, as in Crowd.
        return bp.Run(r.White()) * std::fabs(jitter.Low(r.White() * 6)) * Trap(u, 0.5, 0.03, 0.05);
    });
    Thump(b, r, 0.7, 250, 150, 0.02, 0.4);
    Latch(b, r, 0.8, 0.7);
}

void MakeUnlock3(Mono& b, Rng& r) {
    for (int i = 0; i < 3; ++i) Click(b, r, 0.05 + i * 0.05, 0.35, 3500, 0.003);
    Click(b, r, 0.45, 0.6, 1800, 0.004);
    Latch(b, r, 0.55, 0.6);
}

void MakeUnlock4(Mono& b, Rng& r) {
    // Three falling beeps, 2400, 2100 and 1800 Hz, before the latch.
    for (int i = 0; i < 3; ++i) Beep(b, 0.05 + i * 0.12, 0.08, 2400 - i * 300, 0.4, Square);
    Latch(b, r, 0.5, 0.8);
    Beep(b, 0.52, 0.08, 90, 0.3, Square);
}

void MakeUnlock5(Mono& b, Rng& r) {
    for (int i = 0; i < 15; ++i) Click(b, r, 0.05 + i * 0.03, r.Range(0.15, 0.35), r.Range(3000, 6000), 0.002);
    Click(b, r, 0.6, 0.5, 1500, 0.005);
    Latch(b, r, 0.65, 0.6);
}

void MakeEffortM1(Mono& b, Rng& r) { Voice(b, r, 0.02, 0.35, 125, 105, Uh, 0.7, 0.5, 0.015); }
void MakeEffortM2(Mono& b, Rng& r) {
    Voice(b, r, 0.02, 0.2, 110, 115, Ah, 0.5, 0.5, 0.02);
    Voice(b, r, 0.25, 0.38, 115, 140, Ah, 0.7, 0.4, 0.02);
}
// These formants are those of Ah raised by about 15%, and MakeEffortF2 does the same with Eh: a
// shorter throat, together with the higher pitch.
void MakeEffortF1(Mono& b, Rng& r) { Voice(b, r, 0.02, 0.33, 245, 210, {860, 1440, 2990}, 0.7, 0.5, 0.015); }
void MakeEffortF2(Mono& b, Rng& r) {
    Voice(b, r, 0.02, 0.18, 230, 235, {630, 2070, 2990}, 0.5, 0.5, 0.02);
    Voice(b, r, 0.23, 0.35, 235, 280, {630, 2070, 2990}, 0.7, 0.4, 0.02);
}

void MakeGlassHit(Mono& b, Rng& r) {
    Hiss(b, r, 0.0, 0.45, 2000, 9000, 0.4, 0.02, 0.1);
    for (int i = 0; i < 12; ++i) Click(b, r, r.Range(0.1, 0.5), 0.15, r.Range(3000, 7000), 0.002);
    Click(b, r, 0.55, 0.9, 5000, 0.003);
    Ping(b, 0.55, 3500, 0.05, 0.3, 0.5);
    // The pane gives way only after the scratching and the sharp tap at 0.55 s.
    Shatter(b, r, 0.56, 0.3, 0.35, 12);
}

void MakeGas(Mono& b, Rng& r) {
    double dur = b.Seconds();
    Thump(b, r, 0.02, 180, 90, 0.03, 0.6, 1.0);
    Biquad lp, hp;
    lp.LowPass(b.rate, 2500, 0.7);
    hp.HighPass(b.rate, 150, 0.7);
    OnePole turb;
    turb.Set(b.rate, 20);
    b.Add(0.04, dur - 0.04, [&](double u) {
        // Slow noise makes the flow flutter around 0.7 of its strength.
        double t = 0.7 + 0.3 * turb.Low(r.White() * 4);
        return lp.Run(hp.Run(r.White())) * t * Trap(u, dur - 0.04, 0.05, 0.15) * 0.7;
    });
    // The bright layer shares the start, length and slopes of the deep one, so both stop as a
    // single jet.
    Hiss(b, r, 0.04, dur - 0.04, 3000, 8000, 0.15, 0.05, 0.15);
}

void MakeCut1(Mono& b, Rng& r) {
    Biquad bp;
    bp.BandPass(b.rate, 3500, 3);
    Osc squeal;
    OnePole jitter;
    jitter.Set(b.rate, 10);
    b.Add(0.05, 0.8, [&](double u) {
        double j = jitter.Low(r.White() * 5);
        squeal.Step(4200 * (1 + 0.03 * j), b.rate);
        // The pressure rises and falls two and a half times a second, two turns in the 0.8 s, and
        // takes noise and squeal down to 0.2 between them.
        double turn = 0.6 + 0.4 * std::sin(TwoPi * 2.5 * u);
        return (bp.Run(r.White()) * 0.8 + 0.2 * squeal.Sine()) * turn * Trap(u, 0.8, 0.05, 0.08);
    });
}

void MakeCut2(Mono& b, Rng& r) {
    for (double t : {0.1, 0.38}) {
        Click(b, r, t, 0.9, 3000, 0.003);
        Ping(b, t, 2500, 0.05, 0.3, 0.5);
        Thump(b, r, t, 400, 300, 0.01, 0.2);
    }
}

void MakeLift(Mono& b, Rng& r) {
    Osc o;
    Biquad lp;
    lp.LowPass(b.rate, 1200, 0.9);
    b.Add(0.05, 1.9, [&](double u) {
        // The motor climbs from 180 to 260 Hz in 1.5 s, and the clamp holds it there until the
        // latch follows at 2.0.
        o.Step(180 + 80 * Clamp01(u / 1.5), b.rate);
        return lp.Run(o.Saw()) * Trap(u, 1.9, 0.1, 0.1) * 0.4;
    });
    for (double t = 0.1; t < 1.9; t += 1 / 18.0) Click(b, r, t, 0.25, 2000, 0.003);
    for (int i = 0; i < 10; ++i) Ping(b, r.Range(0.1, 1.9), r.Range(1500, 3000), 0.03, 0.1, 0.5);
    Latch(b, r, 2.0, 0.8);
}

void MakeDashHit(Mono& b, Rng& r) {
    Thump(b, r, 0.0, 250, 150, 0.03, 0.7, 0.8);
    Click(b, r, 0.0, 0.5, 1800, 0.008, 1);
    Click(b, r, 0.01, 0.4, 3500, 0.003);
}

void MakeTurnIgnition(Mono& b, Rng& r) {
    for (int i = 0; i < 4; ++i) Ping(b, 0.02 + i * 0.035, r.Range(3500, 5500), 0.04, 0.15, 0.5);
    Click(b, r, 0.22, 0.7, 2000, 0.004);
    Thump(b, r, 0.22, 300, 200, 0.01, 0.3);
    Note(b, 0.35, 0.3, 81, 0.25, Bell);
}

void MakeAtm(Mono& b, Rng& r) {
    for (int i = 0; i < 4; ++i) Beep(b, 0.02 + i * 0.15, 0.08, 1300, 0.4, Square);
    Osc o;
    Biquad lp;
    lp.LowPass(b.rate, 600, 0.9);
    b.Add(0.7, 0.8, [&](double u) {
        o.Step(120, b.rate);
        return lp.Run(o.Saw()) * Trap(u, 0.8, 0.05, 0.05) * 0.3;
    });
    Hiss(b, r, 0.7, 0.8, 500, 3000, 0.1, 0.05, 0.05);
    // The flicks, 30 a second, stay inside the motor's run from 0.7 to 1.5 s.
    for (double t = 0.9; t < 1.45; t += 1 / 30.0) Click(b, r, t, 0.2, 2500, 0.002);
    Beep(b, 1.7, 0.12, 1300, 0.4, Square);
    Thump(b, r, 1.85, 200, 140, 0.02, 0.3);
}

void MakeNewCopCar1(Mono& b, Rng& r) {
    double dur = b.Seconds();
    // Stands for the car's approach: loudness grows from 0.15 to 1 over the first 70% of the file,
    // 2.8 s of 4. Siren and engine both use it, so they come closer as one.
    auto near = [dur](double u) { return 0.15 + 0.85 * Clamp01(u / (dur * 0.7)); };
    Siren(
        b, 0.0, dur, 650, 1450, 2.4, [](double x) { return 0.5 - 0.5 * std::cos(TwoPi * x); },
        [&](double u) { return 0.45 * near(u) * Trap(u, dur, 0.3, 0.2); });
    Engine(
        b, r, 0.0, dur, RegularCar, [](double u) { return 2600 - 300 * u; },
        [&](double u) { return 0.35 * near(u) * Trap(u, dur, 0.3, 0.2); });
    Osc screech;
    b.Add(3.1, 0.7, [&](double u) {
        screech.Step(1900 - 200 * u / 0.7, b.rate);
        return (screech.Sine() * 0.4 + 0.2 * r.White()) * Hann(u, 0.7) * 0.4;
    });
}

void MakeNewCopCar2(Mono& b, Rng& r) {
    // The quarter sine rises from 0 to 1 and then drops back at each cycle, which gives the fast
    // yelp; MakeNewCopCar1 uses a full cosine and wails smoothly.
    Siren(
        b, 0.0, 2.4, 700, 1600, 0.32, [](double x) { return std::sin(Pi * x * 0.5); },
        [](double u) { return 0.45 * Trap(u, 2.4, 0.1, 0.1) * (0.5 + 0.5 * Clamp01(u / 1.5)); });
    // The revs hold until 2.0 s and drop from 2800 to 1300 by 2.8, together with the screech of
    // the tyres; the door handle comes after the car has stopped.
    Engine(
        b, r, 0.0, 2.8, RegularCar, [](double u) { return 2800 - 1500 * Clamp01((u - 2.0) / 0.8); },
        [](double u) { return 0.3 * Trap(u, 2.8, 0.2, 0.2); });
    Osc screech;
    b.Add(2.2, 0.6, [&](double u) {
        screech.Step(2100 - 300 * u / 0.6, b.rate);
        return (screech.Sine() * 0.4 + 0.2 * r.White()) * Hann(u, 0.6) * 0.4;
    });
    Handle(b, r, 3.1);
}

void MakeNewCopFeet1(Mono& b, Rng& r) {
    // The growing swell brings the runner closer. Hardness is exactly 0.7, so these steps carry no
    // heel click.
    Steps(b, r, 0.05, 8, 0.26, 0.6, 0.7, 0.2, 0.9);
    Whistle(b, r, 1.8, 0.6, 3000, 0.45);
}

void MakeNewCopFeet2(Mono& b, Rng& r) {
    Steps(b, r, 0.05, 7, 0.28, 0.6, 0.6, 0.3, 0.9);
    Hiss(b, r, 1.6, 0.06, 800, 4000, 0.4, 0.002, 0.02);
    Biquad bp;
    bp.BandPass(b.rate, 1200, 1.2);
    OnePole syll;
    syll.Set(b.rate, 7);
    // Noise in the speech range broken into syllables suggests a radio voice without words; the
    // short bursts of hiss before and after it frame the message.
    b.Add(1.68, 0.65, [&](double u) {
        return bp.Run(r.White()) * std::fabs(syll.Low(r.White() * 8)) * Trap(u, 0.65, 0.02, 0.05) * 1.5;
    });
    Hiss(b, r, 2.35, 0.08, 800, 4000, 0.3, 0.002, 0.04);
}

void MakeRaceStartA(Mono& b, Rng&) {
    for (int i = 0; i < 3; ++i) Beep(b, 0.02 + i * 0.3, 0.15, 440, 0.6, Square);
}

void MakeRaceStartB(Mono& b, Rng& r) {
    // An octave above the beeps of MakeRaceStartA and longer, while the engine climbs from 3000 to
    // 8000 rpm within a second.
    Beep(b, 0.02, 0.5, 880, 0.6, Square);
    Engine(
        b, r, 0.05, 1.4, RaceCar, [](double u) { return 3000 + 5000 * Clamp01(u / 1.0); },
        [](double u) { return 0.5 * Trap(u, 1.4, 0.1, 0.4); });
}

void MakeSetGps(Mono& b, Rng& r) {
    Thump(b, r, 0.05, 220, 140, 0.02, 0.5);
    Click(b, r, 0.05, 0.6, 1500, 0.004);
    Ping(b, 0.05, 900, 0.04, 0.2, 0.5);
    for (int i = 0; i < 3; ++i) Beep(b, 0.4 + i * 0.12, 0.06, 1800 + i * 450, 0.45);
}

void MakeSetJammer(Mono& b, Rng& r) {
    Click(b, r, 0.05, 0.6, 2200, 0.004);
    Osc o;
    b.Add(0.15, 0.45, [&](double u) {
        o.Step(ExpSweep(400, 1600, u / 0.45), b.rate);
        return o.Sine() * Trap(u, 0.45, 0.02, 0.05) * 0.3;
    });
    Biquad bp;
    bp.BandPass(b.rate, 2500, 0.7);
    b.Add(0.55, 0.6, [&](double u) {
        // The sign of a 50 Hz sine switches the noise between full and 0.4 every 10 ms, a
        // hard-edged buzz.
        double gate = std::sin(TwoPi * 50 * u) > 0 ? 1.0 : 0.4;
        return bp.Run(r.White()) * gate * Trap(u, 0.6, 0.02, 0.1) * 0.8;
    });
}

void MakeCamera(Mono& b, Rng& r) {
    Click(b, r, 0.02, 0.8, 3000, 0.003);
    Click(b, r, 0.05, 0.5, 1800, 0.004);
    Thump(b, r, 0.02, 400, 300, 0.01, 0.2);
    Osc whine;
    b.Add(0.1, 0.25, [&](double u) {
        whine.Step(ExpSweep(2000, 6000, u / 0.25), b.rate);
        return whine.Sine() * Trap(u, 0.25, 0.02, 0.05) * 0.08;
    });
    Osc motor;
    Biquad bp;
    bp.BandPass(b.rate, 600, 1.5);
    b.Add(0.4, 0.55, [&](double u) {
        motor.Step(90, b.rate);
        return bp.Run(motor.Saw()) * Trap(u, 0.55, 0.02, 0.05) * 0.5;
    });
    // The paper's slide ends together with the motor, at 0.95 s.
    Whoosh(b, r, 0.45, 0.5, 2000, 3500, 1.2, 0.15);
}

} // namespace

// A recipe for every file of the sound table, in table order; a file that two rows share has one recipe.
const EffectInfo Effects[] = {
    {"silence.ogg", 1.0, MakeSilence},
    {"payshop.ogg", 1.3, MakePayshop},
    {"cash.ogg", 0.9, MakeCash},
    {"liner.ogg", 4.5, MakeLiner},
    {"airport.ogg", 6.0, MakeAirport},
    {"garage.ogg", 3.0, MakeGarage},
    {"hospital.ogg", 2.5, MakeHospital},
    {"stylist.ogg", 1.9, MakeStylist},
    {"training.ogg", 1.9, MakeTraining},
    {"cashbox.ogg", 1.3, MakeCashbox},
    {"clock.ogg", 2.0, MakeClock},
    {"fan.ogg", 2.4, MakeFan},
    {"race.ogg", 3.2, MakeRace},
    {"driveregularcar1.ogg", 4.0, MakeDriveRegularCar1},
    {"driveregularcar2.ogg", 4.0, MakeDriveRegularCar2},
    {"driveracecar1.ogg", 3.6, MakeDriveRaceCar1},
    {"driveracecar2.ogg", 3.6, MakeDriveRaceCar2},
    {"driveregularbike1.ogg", 3.5, MakeDriveRegularBike1},
    {"driveracebike1.ogg", 3.3, MakeDriveRaceBike1},
    {"walking1.ogg", 2.6, MakeWalking1},
    {"walking2.ogg", 2.6, MakeWalking2},
    {"walking3.ogg", 2.6, MakeWalking3},
    {"walking4.ogg", 2.6, MakeWalking4},
    {"arrest.ogg", 1.95, MakeArrest},
    {"win.ogg", 3.0, MakeWin},
    {"prison.ogg", 3.8, MakePrison},
    {"switch.ogg", 0.08, MakeSwitch},
    {"clicklight.ogg", 0.06, MakeClickLight},
    {"phone.ogg", 2.4, MakePhone},
    {"page.ogg", 0.45, MakePage},
    {"sorry.ogg", 0.6, MakeSorry},
    {"order.ogg", 1.3, MakeOrder},
    {"drag.ogg", 0.18, MakeDrag},
    {"keyboard.ogg", 1.6, MakeKeyboard},
    {"buttons.ogg", 1.0, MakeButtons},
    {"quest.ogg", 2.0, MakeQuest},
    {"turn.ogg", 0.5, MakeTurn},
    {"success.ogg", 1.0, MakeSuccess},
    {"failure.ogg", 1.2, MakeFailure},
    {"breakwindow1.ogg", 1.2, MakeBreakWindow1},
    {"breakwindow2.ogg", 1.4, MakeBreakWindow2},
    {"opencardoor1.ogg", 0.6, MakeOpenCarDoor1},
    {"opencardoor2.ogg", 0.8, MakeOpenCarDoor2},
    {"closecardoor1.ogg", 0.5, MakeCloseCarDoor1},
    {"closecardoor2.ogg", 0.5, MakeCloseCarDoor2},
    {"openhousedoor.ogg", 1.2, MakeOpenHouseDoor, 0.13},
    {"engineregularcar1.ogg", 2.4, MakeEngineRegularCar1},
    {"engineracecar1.ogg", 2.4, MakeEngineRaceCar1},
    {"engineregularbike1.ogg", 2.0, MakeEngineRegularBike1},
    {"engineracebike1.ogg", 2.0, MakeEngineRaceBike1},
    {"stopcar.ogg", 2.4, MakeStopCar},
    {"killswitch1.ogg", 0.45, MakeKillSwitch1},
    {"killswitch2.ogg", 0.45, MakeKillSwitch2},
    {"shothit1.ogg", 0.35, MakeShotHit1},
    {"shothit2.ogg", 0.35, MakeShotHit2},
    {"shothitv.ogg", 0.35, MakeShotHitV},
    {"shotmism.ogg", 0.9, MakeShotMisM},
    {"shotmisg.ogg", 0.6, MakeShotMisG},
    {"shotmis1.ogg", 0.7, MakeShotMis1},
    {"shotmis2.ogg", 0.7, MakeShotMis2},
    {"shotmis3.ogg", 0.65, MakeShotMis3},
    {"shothg.ogg", 0.7, MakeShotHG},
    {"shotsg.ogg", 1.4, MakeShotSG, 0.25},
    {"shotmg.ogg", 1.0, MakeShotMG},
    {"blunthit1.ogg", 0.35, MakeBluntHit1},
    {"blunthit2.ogg", 0.4, MakeBluntHit2},
    {"slashhit1.ogg", 0.4, MakeSlashHit1},
    {"slashhit2.ogg", 0.4, MakeSlashHit2},
    {"kickmis1.ogg", 0.35, MakeKickMis1},
    {"kickmis2.ogg", 0.35, MakeKickMis2},
    {"death.ogg", 1.5, MakeDeath},
    {"spark.ogg", 0.7, MakeSpark},
    {"alarm1.ogg", 2.0, MakeAlarm1},
    {"alarm2.ogg", 2.0, MakeAlarm2},
    {"alarmbuilding.ogg", 2.0, MakeAlarmBuilding},
    {"disarm.ogg", 0.5, MakeDisarm},
    {"unlock1.ogg", 1.1, MakeUnlock1},
    {"unlock2.ogg", 1.0, MakeUnlock2},
    {"unlock3.ogg", 0.8, MakeUnlock3},
    {"unlock4.ogg", 0.8, MakeUnlock4},
    {"unlock5.ogg", 0.9, MakeUnlock5},
    {"effortm1.ogg", 0.45, MakeEffortM1},
    {"effortm2.ogg", 0.7, MakeEffortM2},
    {"effortf1.ogg", 0.45, MakeEffortF1},
    {"effortf2.ogg", 0.65, MakeEffortF2},
    {"glasshit.ogg", 0.95, MakeGlassHit},
    {"gas.ogg", 1.6, MakeGas},
    {"cut1.ogg", 0.9, MakeCut1},
    {"cut2.ogg", 0.6, MakeCut2},
    {"lift.ogg", 2.3, MakeLift},
    {"dashhit.ogg", 0.35, MakeDashHit},
    {"turnignition.ogg", 0.7, MakeTurnIgnition},
    {"atm.ogg", 2.1, MakeAtm},
    {"newcopcar1.ogg", 4.0, MakeNewCopCar1},
    {"newcopcar2.ogg", 3.4, MakeNewCopCar2},
    {"newcopfeet1.ogg", 2.5, MakeNewCopFeet1},
    {"newcopfeet2.ogg", 2.5, MakeNewCopFeet2},
    {"racestarta.ogg", 0.85, MakeRaceStartA},
    {"racestartb.ogg", 1.5, MakeRaceStartB},
    {"setgps.ogg", 0.8, MakeSetGps},
    {"setjammer.ogg", 1.2, MakeSetJammer},
    {"camera.ogg", 1.0, MakeCamera},
};
// Taken from the array itself, so a new row needs no count to be changed.
const int EffectCount = int(sizeof(Effects) / sizeof(Effects[0]));

// Looks for an exact match of the file name, row by row. The pointer leads into the static table,
// so it stays valid and must not be freed; an unknown name gives null, which the caller has to
// check.
const EffectInfo* FindEffect(const std::string& file) {
    for (const EffectInfo& e : Effects)
        if (file == e.file) return &e;
    return nullptr;
}

// Renders one row to samples. loop chooses between two finishes: a seamless cycle, or a single
// sound with clean edges and a short silence in front.
std::vector<float> RenderEffect(const EffectInfo& e, bool loop) {
    Mono b(EffectRate, e.seconds);
    // Must be set before the recipe runs, because it decides what happens to tails that reach past
    // the end.
    b.wrap = loop;
    // The seed comes from the name, so every run gives the same sound for a file, and renaming a
    // file changes its random details.
    Rng r(SeedOf(e.file));
    e.make(b, r);
    if (loop) {
        // A loop is levelled to 0.2 whatever the row says, and skips the filter, fades and lead-in
        // below: a fade or a silence would be heard at every repeat.
        Normalise(b.s, 1, b.rate, 0.2, 0.9);
        RotateToQuietStart(b.s, 1, b.rate, 0.05);
        return b.s;
    }
    // Engines and thumps leave a slow offset; a gentle high-pass takes it out before levelling.
    Biquad dc;
    dc.HighPass(b.rate, 25, 0.7);
    // The filter runs before the levelling, so that the offset does not count towards the loudness
    // being measured.
    for (float& v : b.s) v = float(dc.Run(v));
    Normalise(b.s, 1, b.rate, e.level, 0.9);
    // The fades come before the silence is inserted, so they act on the sound's own edges. They
    // are 2 ms and 10 ms long.
    FadeEdges(b.s, 1, b.rate, 0.002, 0.01);
    // The encoder smears a sharp attack a few milliseconds backwards; a little lead-in keeps the first
    // decoded samples at rest.
    b.s.insert(b.s.begin(), size_t(0.015 * b.rate), 0.0f);
    // The result is 15 ms longer than the row's seconds because of the lead-in.
    return b.s;
}
