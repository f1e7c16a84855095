/*
 * Turns interleaved float samples into an Ogg Vorbis stream held in memory, and can save that to
 * disk. Samples go in by chunks, come out as blocks, then packets, then pages, and each finished
 * page is appended to one byte vector. An empty vector is the failure signal that the file-writing
 * step relies on.
 */
#include "OggWriter.h"

#include <algorithm>
#include <cstdio>
#include <vorbis/vorbisenc.h>

namespace {
// Copies the page at once, because its pointers lead into the stream's own buffers, which later
// calls reuse.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& pcm, int channels, int rate, float quality,
                                     uint32_t serial) {
    std::vector<uint8_t> out;
    if (channels < 1) return out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "Kestrane sound generator");

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, int(serial));

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // The headers end a page of their own, as decoders expect.
    while (ogg_stream_flush(&os, &page)) Append(out, page);

    // A trailing partial frame is dropped: 9 floats in 2 channels make 4 frames.
    const size_t frames = pcm.size() / size_t(channels);
    const size_t chunk = 4096;
    size_t done = 0;
    bool eos = false;
    // 10000 frames go in as 4096, 4096 and 1808; the next turn submits zero, and the loop ends
    // once the page marked as last is out.
    while (!eos) {
        if (done < frames) {
            size_t n = std::min(chunk, frames - done);
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buf[c][i] = pcm[(done + i) * size_t(channels) + size_t(c)];
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        } else {
            // No more samples: the encoder flushes what it holds and marks the stream's end.
            vorbis_analysis_wrote(&vd, 0);
        }
        // One chunk may complete no block or several, so drain them all before submitting more.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }

    // The info goes last, since the encoder state points to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool WriteOggVorbis(const std::string& path, const std::vector<float>& pcm, int channels, int rate, float quality,
                    uint32_t serial) {
    std::vector<uint8_t> bytes = EncodeOggVorbis(pcm, channels, rate, quality, serial);
    // Returns before opening, so a failed encode leaves an existing file untouched.
    if (bytes.empty()) return false;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so the file is closed even after a short write; it also reports errors
    // from flushing buffered bytes.
    return fclose(f) == 0 && ok;
}
