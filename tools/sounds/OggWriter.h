// Encodes float PCM (interleaved, -1 to 1) as Ogg Vorbis. The stream serial number is the caller's, so the
// same samples always give the same bytes. The sound generator writes the game's files with it and the tests
// make their small sample files with it, so both go through one encoder loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole stream in memory; empty when the encoder refuses the rate, the channels or the quality.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& pcm, int channels, int rate, float quality,
                                     uint32_t serial);

// Encodes and writes the file; false when the encoder refuses or the file cannot be written whole.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& pcm, int channels, int rate, float quality,
                    uint32_t serial);
