// The action screen's music: three tense tracks made procedurally, each a piece of its own with its own form,
// groove and instruments, and each rendered as one seamless stereo loop of a minute or more.
//   nightshift  a slow prowl in straight sixteenths: intro, a groove, a chorus with the tune, a break, the
//               groove with the tune low, and a thinning turnaround back to the intro
//   undercover  a minor blues in a triplet shuffle: walking bass, ride and brushes; the head, a chorus of
//               improvised vibes over stop-time hits, the head again on the organ
//   getaway     a chase in driving eighths: an ostinato, brass stabs, a lead a tone higher, a half-time
//               bridge and a snare build back into the ostinato
#pragma once

#include <vector>

const int MusicRate = 32000;

struct Mix;
class Rng;

struct TrackInfo {
    const char* file;
    double bpm;
    int bars; // of four beats
    void (*compose)(Mix& m, Rng& rng, const TrackInfo& t);
};

extern const TrackInfo Tracks[];
extern const int TrackCount;

double TrackSeconds(const TrackInfo& t);
// Interleaved stereo at MusicRate; its last frame leads straight back into its first.
std::vector<float> RenderTrack(const TrackInfo& t);
