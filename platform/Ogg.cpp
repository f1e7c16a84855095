#include "platform/Ogg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

namespace {

// A decoded file is kept whole in memory; anything larger than this is refused rather than exhausting it.
const size_t MaxPcmBytes = 512u * 1024u * 1024u;

// The decoder alone reads a cut file up to the cut without complaint, so the pages are checked first:
// every byte must belong to a page whose checksum holds, and the last page must close its stream.
bool PagesAreWhole(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    bool whole = true;
    bool anyPage = false;
    bool lastClosed = false;
    for (;;) {
        char* buffer = ogg_sync_buffer(&sync, 65536);
        if (!buffer) {
            whole = false;
            break;
        }
        size_t n = std::fread(buffer, 1, 65536, f);
        ogg_sync_wrote(&sync, static_cast<long>(n));
        ogg_page page;
        int r;
        while ((r = ogg_sync_pageout(&sync, &page)) != 0) {
            if (r < 0) {
                whole = false;
                break;
            }
            anyPage = true;
            lastClosed = ogg_page_eos(&page) != 0;
        }
        if (!whole || n == 0) break;
    }
    if (std::ferror(f)) whole = false;
    // Bytes left over at the end are a page cut short.
    if (sync.fill != sync.returned) whole = false;
    ogg_sync_clear(&sync);
    std::fclose(f);
    return whole && anyPage && lastClosed;
}

} // namespace

int OggLoadFile(const char* path, uint32_t* size, WAVEFORMATEX* format, void** data) {
    if (!data) return 0;
    *data = nullptr;
    if (!path || !size || !format) return 0;
    if (!PagesAreWhole(path)) return 0;

    OggVorbis_File vf;
    if (ov_fopen(path, &vf) != 0) return 0;
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1 || info->rate > 384000) {
        ov_clear(&vf);
        return 0;
    }
    const int channels = info->channels;
    const long rate = info->rate;

    size_t capacity = 1u << 16;
    size_t used = 0;
    auto* pcm = static_cast<char*>(std::malloc(capacity));
    bool ok = pcm != nullptr;
    while (ok) {
        if (capacity - used < 8192) {
            if (capacity >= MaxPcmBytes) {
                ok = false;
                break;
            }
            size_t grown = capacity * 2;
            auto* bigger = static_cast<char*>(std::realloc(pcm, grown));
            if (!bigger) {
                ok = false;
                break;
            }
            pcm = bigger;
            capacity = grown;
        }
        int section = 0;
        long n = ov_read(&vf, pcm + used, static_cast<int>(capacity - used), 0, 2, 1, &section);
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        // A chained file whose later link changes the format cannot go into one buffer.
        vorbis_info* now = ov_info(&vf, section);
        if (!now || now->channels != channels || now->rate != rate) {
            ok = false;
            break;
        }
        used += static_cast<size_t>(n);
    }
    ov_clear(&vf);
    const size_t frameBytes = 2u * static_cast<size_t>(channels);
    if (!ok || used < frameBytes || used % frameBytes != 0) {
        std::free(pcm);
        return 0;
    }

    format->wFormatTag = WAVE_FORMAT_PCM;
    format->nChannels = static_cast<uint16_t>(channels);
    format->nSamplesPerSec = static_cast<uint32_t>(rate);
    format->wBitsPerSample = 16;
    format->nBlockAlign = static_cast<uint16_t>(frameBytes);
    format->nAvgBytesPerSec = static_cast<uint32_t>(rate) * static_cast<uint32_t>(frameBytes);
    format->cbSize = 0;
    *size = static_cast<uint32_t>(used);
    *data = pcm;
    return 1;
}

void GlobalFree(void* block) { std::free(block); }
