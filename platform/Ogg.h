// The Ogg Vorbis decoder the sound player loads its files with: a whole file at once into 16-bit PCM.
#pragma once

#include <cstdint>

#include "platform/Audio.h"

// On success (non-zero) fills the format, the size in bytes and a block that the caller frees with
// GlobalFree. On any failure (missing file, not Ogg Vorbis, cut or corrupt stream, no samples) returns zero
// with *data null.
int OggLoadFile(const char* path, uint32_t* size, WAVEFORMATEX* format, void** data);

// Frees a block handed out by OggLoadFile; null is ignored.
void GlobalFree(void* block);
