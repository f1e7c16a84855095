// The action screen's music: a few tense tracks made procedurally (bass line, drums, pads, a pulse and a
// motif), each rendered as one seamless stereo loop of a minute or more.
#pragma once

#include <vector>

const int MusicRate = 32000;

struct Chord {
    int root; // semitones above the key
    bool minor;
};

struct TrackInfo {
    const char* file;
    double bpm;
    int key;           // MIDI note of the bass's key root
    Chord chords[4];   // one a bar, repeating
    const char* kick;  // 16 steps a bar: 'x' hit
    const char* snare; // 'x' hit, 'o' ghost
    const char* hats;  // 'x' accent, 'o' soft
    const char* bass;  // '1' root, '3' third, '5' fifth, '8' octave, 'b' a semitone above, '-' hold
    int motif[16];     // two bars of eighths, semitones above the key an octave up; 99 rests
    int bars;          // a multiple of 8
};

extern const TrackInfo Tracks[];
extern const int TrackCount;

double TrackSeconds(const TrackInfo& t);
// Interleaved stereo at MusicRate; its last frame leads straight back into its first.
std::vector<float> RenderTrack(const TrackInfo& t);
