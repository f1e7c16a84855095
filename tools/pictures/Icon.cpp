// The game's icon: the title picture's seal alone, on nothing. Each size is drawn four times larger and shrunk,
// once over black and once over white; where the two differ the seal lets the ground through, which gives each
// pixel's coverage, and the colour over black divided by it gives the seal's own colour.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <zlib.h>

#include "tools/pictures/Pictures.h"

namespace {

const int WindowIconSize = 64;
const int DesktopSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The seal's square in the title's design space.
const double EmblemLeft = 18, EmblemTop = 9, EmblemSize = 114;

void EmblemOver(TBitmap& small, int size, Rgb ground) {
    const int big = size * 4;
    TBitmap large;
    Prepare(large, big, big, ground);
    {
        const double s = big / EmblemSize;
        Painter p(large, -EmblemLeft * s, -EmblemTop * s, s);
        DrawEmblem(p);
    }
    Prepare(small, size, size, ground);
    Shrink(small, Rect(0, 0, size, size), large, Rect(0, 0, big, big));
}

// Blue, green, red, alpha, row by row from the top.
std::vector<uint8_t> IconPixels(int size) {
    TBitmap black, white;
    EmblemOver(black, size, Rgb{0, 0, 0});
    EmblemOver(white, size, Rgb{255, 255, 255});
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        const uint8_t* b = black.ScanLine(y);
        const uint8_t* w = white.ScanLine(y);
        uint8_t* o = &out[static_cast<size_t>(y) * size * 4];
        for (int x = 0; x < size * 4; x += 4) {
            int through = 0;
            for (int c = 0; c < 3; ++c) through = std::max(through, w[x + c] - b[x + c]);
            const int alpha = std::clamp(255 - through, 0, 255);
            for (int c = 0; c < 3; ++c) o[x + c] = alpha ? std::min(255, b[x + c] * 255 / alpha) : 0;
            o[x + 3] = static_cast<uint8_t>(alpha);
        }
    }
    return out;
}

void PutU32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift & 0xFF);
}

void PutChunk(std::ofstream& out, const char* type, const std::string& data) {
    std::string chunk(type, 4);
    chunk += data;
    std::string head;
    PutU32(head, static_cast<uint32_t>(data.size()));
    std::string tail;
    PutU32(tail, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), chunk.size())));
    out << head << chunk << tail;
}

// An 8-bit RGBA PNG of the pixels.
void WritePng(const std::string& path, const std::vector<uint8_t>& bgra, int size) {
    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &bgra[(static_cast<size_t>(y) * size + x) * 4];
            raw += static_cast<char>(p[2]);
            raw += static_cast<char>(p[1]);
            raw += static_cast<char>(p[0]);
            raw += static_cast<char>(p[3]);
        }
    }
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  raw.size(), 9) != Z_OK)
        throw std::runtime_error("cannot compress " + path);
    packed.resize(packedSize);
    std::string header;
    PutU32(header, static_cast<uint32_t>(size));
    PutU32(header, static_cast<uint32_t>(size));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    std::ofstream out(path, std::ios::binary);
    out << "\x89PNG\r\n\x1a\n";
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", "");
    if (!out) throw std::runtime_error("cannot write " + path);
}

} // namespace

void DrawIcons(const std::string& dir, const std::string& icons) {
    // The windows' icon as a 32-bit bitmap with its coverage in each pixel's fourth byte.
    const std::vector<uint8_t> window = IconPixels(WindowIconSize);
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(WindowIconSize, WindowIconSize);
    for (int y = 0; y < WindowIconSize; ++y)
        std::copy_n(&window[static_cast<size_t>(y) * WindowIconSize * 4], WindowIconSize * 4, b.ScanLine(y));
    Save(b, dir + "kestrane.bmp");
    if (icons.empty()) return;
    for (int size : DesktopSizes) {
        const std::string folder = icons + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/";
        std::filesystem::create_directories(folder);
        WritePng(folder + "kestrane.png", IconPixels(size), size);
    }
}
