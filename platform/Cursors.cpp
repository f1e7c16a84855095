// Windows cursor files: an icon directory of one or more images, each a bitmap (colour and mask) or a PNG,
// with the hot spot in the directory entry.
#include <SDL.h>
#include <cstdio>

#include "platform/Forms.h"
#include "platform/PngCodec.h"

namespace {

uint32_t U16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}

uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

uint32_t U32BigEndian(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 | static_cast<uint8_t>(b[at + 1]) << 16 |
           static_cast<uint8_t>(b[at + 2]) << 8 | static_cast<uint8_t>(b[at + 3]);
}

// Every chunk up to the end one lies whole within the data. The decoder takes a chunk's length as given and, past
// the end of the data, reads on over what is not there: a cut file, or a length doctored to a gigabyte, would
// keep it busy for minutes.
bool ChunksLieWithin(const std::string& data) {
    size_t at = 8;
    while (at < data.size()) {
        if (data.size() - at < 12) return false;
        const uint32_t length = U32BigEndian(data, at);
        if (length > data.size() - at - 12) return false;
        if (data.compare(at + 4, 4, "IEND") == 0) return true;
        at += 12 + length;
    }
    return true;
}

bool DecodePng(const std::string& data, TCursorImage& out) {
    // The size stands in the header chunk, which comes first: a picture too large is refused before the
    // decoder asks for its memory.
    if (data.size() < 24 || data.compare(12, 4, "IHDR") != 0 || !ChunksLieWithin(data)) return false;
    uint32_t w = U32BigEndian(data, 16), h = U32BigEndian(data, 20);
    if (w == 0 || h == 0 || w > MaxCursorSide || h > MaxCursorSide) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* s = LoadPngSurface(rw);
    if (rw) SDL_RWclose(rw);
    if (!s) return false;
    if (s->w != static_cast<int>(w) || s->h != static_cast<int>(h)) {
        SDL_FreeSurface(s);
        return false;
    }
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.Width = c->w;
    out.Height = c->h;
    out.Pixels.resize(static_cast<size_t>(c->w) * static_cast<size_t>(c->h));
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x)
            out.Pixels[static_cast<size_t>(y * c->w + x)] =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch)[x];
    SDL_FreeSurface(c);
    return true;
}

// A device-independent bitmap whose height counts the colour rows and the mask rows.
bool DecodeDib(const std::string& d, TCursorImage& out) {
    if (d.size() < 40) return false;
    uint32_t header = U32(d, 0);
    int32_t w = static_cast<int32_t>(U32(d, 4));
    int32_t h2 = static_cast<int32_t>(U32(d, 8));
    uint32_t bpp = U16(d, 14);
    uint32_t compression = U32(d, 16);
    uint32_t used = U32(d, 32);
    // The height counts the colour rows and the mask rows.
    if (header < 40 || header > d.size() || w <= 0 || w > MaxCursorSide || h2 <= 0 || h2 > 2 * MaxCursorSide ||
        compression != 0)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    int h = h2 / 2;
    if (h <= 0) return false;
    size_t colours = bpp <= 8 ? (used ? used : 1u << bpp) : 0;
    if (colours > 256) return false;
    size_t palette = header;
    size_t xorAt = palette + colours * 4;
    size_t xorRow = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    size_t andRow = ((static_cast<size_t>(w) + 31) / 32) * 4;
    size_t andAt = xorAt + xorRow * static_cast<size_t>(h);
    if (andAt > d.size()) return false;
    bool haveMask = andAt + andRow * static_cast<size_t>(h) <= d.size();
    out.Width = w;
    out.Height = h;
    out.Pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        size_t row = xorAt + xorRow * static_cast<size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t argb = 0;
            if (bpp == 32) {
                size_t p = row + static_cast<size_t>(x) * 4;
                argb = U32(d, p);
                if (argb >> 24) anyAlpha = true;
            } else if (bpp == 24) {
                size_t p = row + static_cast<size_t>(x) * 3;
                argb = U16(d, p) | static_cast<uint32_t>(static_cast<uint8_t>(d[p + 2])) << 16;
            } else {
                size_t bit = static_cast<size_t>(x) * bpp;
                uint32_t byte = static_cast<uint8_t>(d[row + bit / 8]);
                uint32_t index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (index >= colours) return false;
                argb = U32(d, palette + index * 4) & 0xFFFFFF;
            }
            out.Pixels[static_cast<size_t>(y * w + x)] = argb;
        }
    }
    for (int y = 0; y < h; ++y) {
        size_t row = andAt + andRow * static_cast<size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t& px = out.Pixels[static_cast<size_t>(y * w + x)];
            if (anyAlpha) continue;
            bool transparent =
                haveMask && (static_cast<uint8_t>(d[row + static_cast<size_t>(x) / 8]) >> (7 - x % 8)) & 1;
            px = transparent ? 0 : (px | 0xFF000000u);
        }
    }
    return true;
}

} // namespace

bool ReadCursor(const std::string& b, TCursorImage& out) {
    if (b.size() < 6 || U16(b, 0) != 0 || (U16(b, 2) != 2 && U16(b, 2) != 1)) return false;
    size_t count = U16(b, 4);
    if (count == 0 || 6 + count * 16 > b.size()) return false;
    // The largest image, as the desktop would pick for a normal cursor size.
    size_t best = count;
    long bestArea = -1;
    for (size_t i = 0; i < count; ++i) {
        size_t e = 6 + i * 16;
        long w = static_cast<uint8_t>(b[e]) ? static_cast<uint8_t>(b[e]) : 256;
        long h = static_cast<uint8_t>(b[e + 1]) ? static_cast<uint8_t>(b[e + 1]) : 256;
        if (w * h > bestArea) bestArea = w * h, best = i;
    }
    size_t e = 6 + best * 16;
    uint32_t size = U32(b, e + 8), offset = U32(b, e + 12);
    if (offset > b.size() || size > b.size() - offset || size == 0) return false;
    std::string data = b.substr(offset, size);
    TCursorImage image;
    bool ok = data.size() >= 8 && data.compare(0, 4, "\x89PNG") == 0 ? DecodePng(data, image) : DecodeDib(data, image);
    if (!ok) return false;
    image.HotX = static_cast<int>(std::min<uint32_t>(U16(b, e + 4), static_cast<uint32_t>(image.Width - 1)));
    image.HotY = static_cast<int>(std::min<uint32_t>(U16(b, e + 6), static_cast<uint32_t>(image.Height - 1)));
    out = std::move(image);
    return true;
}

HCURSOR LoadCursorFromBytes(const std::string& b) {
    auto image = std::make_unique<TCursorImage>();
    if (!ReadCursor(b, *image)) return nullptr;
    HCURSOR result = image.get();
    Screen->owned.push_back(std::move(image));
    return result;
}

HCURSOR LoadCursorFromFile(const AnsiString& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() < (1u << 20)) bytes.append(buffer, n);
    fclose(f);
    return LoadCursorFromBytes(bytes);
}
