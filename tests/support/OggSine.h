// Makes small Ogg Vorbis files inside a test: a sine of a given pitch (channel c at c + 1 times the pitch),
// encoded by the sound generator's own encoder, so the decoder and the player are tested without any sound
// file on disk beforehand.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sounds/OggWriter.h"

inline std::vector<uint8_t> EncodeSineOgg(int rate, int channels, int frames, double hertz = 440.0,
                                          double amplitude = 0.5) {
    const double pi = 3.14159265358979323846;
    std::vector<float> pcm(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c)
            pcm[size_t(i) * size_t(channels) + size_t(c)] =
                static_cast<float>(amplitude * std::sin(2 * pi * hertz * (c + 1) * t));
    }
    return EncodeOggVorbis(pcm, channels, rate, 0.5f, 1234);
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
