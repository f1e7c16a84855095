// Writes float PCM (interleaved, -1 to 1) as an Ogg Vorbis file. The stream serial number is the caller's,
// so the same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WriteOggVorbis(const std::string& path, const std::vector<float>& pcm, int channels, int rate, float quality,
                    uint32_t serial);
