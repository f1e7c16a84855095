// Any bytes as an Ogg Vorbis sound file. The decoder reads files by name, so each input is written to one
// temporary file of this process first.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/Ogg.h"

namespace {

std::string InputFile() {
    char name[] = "/tmp/kestrane-fuzz-ogg-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) abort();
    close(fd);
    static std::string path = name;
    atexit([] { unlink(path.c_str()); });
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = InputFile();
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size > 0 && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
    uint32_t bytes = 0;
    WAVEFORMATEX format{};
    void* pcm = nullptr;
    if (OggLoadFile(path.c_str(), &bytes, &format, &pcm)) {
        if (!pcm || bytes == 0 || bytes % format.nBlockAlign != 0) __builtin_trap();
        // Every byte handed out is there to be read.
        volatile uint8_t last = static_cast<const uint8_t*>(pcm)[bytes - 1];
        (void)last;
    }
    GlobalFree(pcm);
    return 0;
}
