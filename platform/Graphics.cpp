#include "platform/Graphics.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Fonts.h"
#include "platform/PngCodec.h"

namespace {

// Large enough for any picture the game shows, small enough that a wrong size cannot exhaust memory.
constexpr int MaxSide = 16384;
// A picture file beyond this size cannot be one the game shows.
constexpr std::streamoff MaxFileBytes = static_cast<std::streamoff>(MaxSide) * MaxSide * 4 + 65536;

// A pixel a resize adds: white, with the fourth byte 0 as drawing leaves it.
constexpr uint8_t NewPixel[4] = {0xFF, 0xFF, 0xFF, 0};

TRect Normalized(TRect r) {
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    return r;
}

TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

TRect Whole(const TBitmap& b) { return Rect(0, 0, b.Width(), b.Height()); }

void PutPixel(uint8_t* p, TColor c) {
    p[0] = static_cast<uint8_t>(GetBValue(c));
    p[1] = static_cast<uint8_t>(GetGValue(c));
    p[2] = static_cast<uint8_t>(GetRValue(c));
    p[3] = 0;
}

TColor PixelColor(const uint8_t* p) { return RGB(p[2], p[1], p[0]); }

void Fill(TBitmap& b, TRect r, TColor c, const TRect& area) {
    r = Intersect(Normalized(r), area);
    if (r.Empty()) return;
    uint8_t px[4];
    PutPixel(px, c);
    uint32_t value;
    std::memcpy(&value, px, 4);
    // The rows lie one after another in the bitmap's memory, which the first row's ScanLine makes its own.
    const size_t stride = static_cast<size_t>(b.Width()) * 4;
    uint8_t* first = b.ScanLine(r.Top) + static_cast<size_t>(r.Left) * 4;
    const size_t bytes = static_cast<size_t>(r.Width()) * 4;
    uint8_t* row = first;
    if (bytes <= 32) {
        // The narrow runs of frames and bars: a few words a row are cheaper written than copied; the sides of a
        // frame are one word a row.
        if (bytes == 4) {
            for (int y = r.Top; y < r.Bottom; ++y, row += stride) std::memcpy(row, &value, 4);
            return;
        }
        for (int y = r.Top; y < r.Bottom; ++y, row += stride)
            for (size_t i = 0; i < bytes; i += 4) std::memcpy(row + i, &value, 4);
        return;
    }
    // One row pixel by pixel, the others copied from it.
    for (size_t i = 0; i < bytes; i += 4) std::memcpy(first + i, &value, 4);
    for (int y = r.Top + 1; y < r.Bottom; ++y) std::memcpy(row += stride, first, bytes);
}

// A frame `thickness` pixels wide inside the rectangle.
void Frame(TBitmap& b, const TRect& r, int thickness, TColor c, const TRect& area) {
    if (r.Empty()) return;
    int t = std::max(1, thickness);
    if (2 * t >= r.Width() || 2 * t >= r.Height()) {
        Fill(b, r, c, area);
        return;
    }
    Fill(b, Rect(r.Left, r.Top, r.Right, r.Top + t), c, area);
    Fill(b, Rect(r.Left, r.Bottom - t, r.Right, r.Bottom), c, area);
    Fill(b, Rect(r.Left, r.Top + t, r.Left + t, r.Bottom - t), c, area);
    Fill(b, Rect(r.Right - t, r.Top + t, r.Right, r.Bottom - t), c, area);
}

// The key's red, green and blue as a pixel's first three bytes read as one little-endian word; the fourth
// byte never takes part in the key.
constexpr uint32_t RgbMask = 0x00FFFFFF;

uint32_t KeyWord(TColor key) {
    return static_cast<uint32_t>(GetBValue(key)) | static_cast<uint32_t>(GetGValue(key)) << 8 |
           static_cast<uint32_t>(GetRValue(key)) << 16;
}

uint32_t PixelWord(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Copies `count` pixels, leaving out those whose colour is the key.
void CopyKeyed(uint8_t* to, const uint8_t* from, int64_t count, uint32_t key) {
    int64_t i = 0;
#if defined(__SSE2__)
    // Four pixels a step: each takes the source's pixel where its colour is not the key and keeps its own where
    // it is, so a pixel of the key is written back as it was.
    const __m128i rgb = _mm_set1_epi32(static_cast<int32_t>(RgbMask));
    const __m128i keys = _mm_set1_epi32(static_cast<int32_t>(key));
    for (; i + 4 <= count; i += 4, to += 16, from += 16) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(source, rgb), keys);
        if (_mm_movemask_epi8(keep) == 0xFFFF) continue;
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_or_si128(_mm_and_si128(keep, target), _mm_andnot_si128(keep, source)));
    }
#endif
    for (; i < count; ++i, to += 4, from += 4)
        if ((PixelWord(from) & RgbMask) != key) std::memcpy(to, from, 4);
}

// Copies source pixels onto the destination rectangle, scaled by nearest pixel; pixels that map outside
// the source, or match the key when there is one, are left out. Destination pixel x takes source column
// from.Left + (x - dest.Left) * fw / dw (and rows likewise), whatever path the copy takes.
void Blit(TBitmap& dst, const TRect& dest, const TBitmap& src, const TRect& from, bool keyed, TColor key,
          const TRect& area) {
    // Sizes in 64 bits: rectangles from far-off coordinates must not overflow.
    const int64_t dw = static_cast<int64_t>(dest.Right) - dest.Left, dh = static_cast<int64_t>(dest.Bottom) - dest.Top;
    const int64_t fw = static_cast<int64_t>(from.Right) - from.Left, fh = static_cast<int64_t>(from.Bottom) - from.Top;
    if (dw <= 0 || dh <= 0 || fw <= 0 || fh <= 0) return;
    TRect clip = Intersect(dest, area);
    if (clip.Empty()) return;
    // Drawing a bitmap onto itself reads from a copy, so overlapping copies come out whole.
    const TBitmap* source = &src;
    std::unique_ptr<TBitmap> snapshot;
    if (&src == &dst) {
        snapshot = std::make_unique<TBitmap>();
        snapshot->Assign(src);
        source = snapshot.get();
    }
    const uint32_t keyWord = KeyWord(key);
    if (fw == dw && fh == dh) {
        // One to one: each row is one run of the source, cut to the part both bitmaps hold.
        const int64_t offsetX = static_cast<int64_t>(from.Left) - dest.Left;
        const int64_t offsetY = static_cast<int64_t>(from.Top) - dest.Top;
        const int64_t x0 = std::max<int64_t>(clip.Left, -offsetX);
        const int64_t x1 = std::min<int64_t>(clip.Right, source->Width() - offsetX);
        const int64_t y0 = std::max<int64_t>(clip.Top, -offsetY);
        const int64_t y1 = std::min<int64_t>(clip.Bottom, source->Height() - offsetY);
        if (x0 >= x1 || y0 >= y1) return;
        // Rows follow one another in memory; the first row's ScanLine makes the destination's pixels its own.
        const size_t sourceStride = static_cast<size_t>(source->Width()) * 4, destStride = size_t(dst.Width()) * 4;
        const uint8_t* s = source->ScanLine(static_cast<int>(y0 + offsetY)) + (x0 + offsetX) * 4;
        uint8_t* d = dst.ScanLine(static_cast<int>(y0)) + x0 * 4;
        const int64_t count = x1 - x0;
        if (keyed)
            for (int64_t y = y0; y < y1; ++y, s += sourceStride, d += destStride) CopyKeyed(d, s, count, keyWord);
        else
            for (int64_t y = y0; y < y1; ++y, s += sourceStride, d += destStride)
                std::memcpy(d, s, static_cast<size_t>(count) * 4);
        return;
    }
    // Scaled: the source column of every destination column is worked out once, -1 where it falls outside.
    std::vector<int> columns(static_cast<size_t>(clip.Width()));
    for (int x = clip.Left; x < clip.Right; ++x) {
        int64_t sx = from.Left + (static_cast<int64_t>(x) - dest.Left) * fw / dw;
        columns[static_cast<size_t>(x - clip.Left)] = sx < 0 || sx >= source->Width() ? -1 : static_cast<int>(sx);
    }
    for (int y = clip.Top; y < clip.Bottom; ++y) {
        int64_t sy = from.Top + (static_cast<int64_t>(y) - dest.Top) * fh / dh;
        if (sy < 0 || sy >= source->Height()) continue;
        const uint8_t* srow = source->ScanLine(static_cast<int>(sy));
        uint8_t* d = dst.ScanLine(y) + static_cast<size_t>(clip.Left) * 4;
        for (size_t i = 0; i < columns.size(); ++i, d += 4) {
            if (columns[i] < 0) continue;
            const uint8_t* s = srow + static_cast<size_t>(columns[i]) * 4;
            if (keyed && (PixelWord(s) & RgbMask) == keyWord) continue;
            std::memcpy(d, s, 4);
        }
    }
}

// ---- Windows bitmap files ----

constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiBitfields = 3;

// Reads little-endian fields and remembers whether any read ran past the end.
class ByteReader {
public:
    ByteReader(const std::vector<uint8_t>& data, size_t at) : data(data), pos(at) {}
    uint32_t U32() { return static_cast<uint32_t>(Get(4)); }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    uint16_t U16() { return static_cast<uint16_t>(Get(2)); }
    bool Ok() const { return ok; }

private:
    uint64_t Get(int n) {
        if (pos + n > data.size()) {
            ok = false;
            pos = data.size();
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(data[pos + i]) << (8 * i);
        pos += n;
        return v;
    }
    const std::vector<uint8_t>& data;
    size_t pos;
    bool ok = true;
};

struct MaskField {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

bool MakeField(uint32_t mask, MaskField& f) {
    f = MaskField{};
    f.mask = mask;
    if (mask == 0) return true;
    while (!((mask >> f.shift) & 1)) ++f.shift;
    uint32_t m = mask >> f.shift;
    while (m & 1) {
        ++f.bits;
        m >>= 1;
    }
    return m == 0; // the bits of a mask must be contiguous
}

uint8_t FieldValue(uint32_t v, const MaskField& f) {
    if (f.bits == 0) return 0;
    uint32_t x = (v & f.mask) >> f.shift;
    if (f.bits >= 8) return static_cast<uint8_t>(x >> (f.bits - 8));
    uint32_t max = (1u << f.bits) - 1;
    return static_cast<uint8_t>(x * 255 / max);
}

struct Decoded {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<uint8_t> pixels;
};

// Where a bitmap file keeps its rows and how its pixels are coded, from its header.
struct BmpLayout {
    int64_t width = 0;
    int64_t height = 0;
    int bits = 0;
    bool topDown = false;
    uint64_t offBits = 0;
    uint64_t stride = 0;
    MaskField fields[4];
    std::vector<TColor> palette;
};

// The header, the masks and the palette of any bitmap file lie within its first bytes.
constexpr size_t BmpHeadBytes = 2048;

// Checks every field and length before it is used; false for anything the file does not hold whole. `head` is
// the file's first bytes (at least BmpHeadBytes of them, or all), `fileSize` the length of the whole file.
bool ParseBmp(const std::vector<uint8_t>& head, uint64_t fileSize, BmpLayout& out) {
    if (fileSize < 14 + 12 || head.size() < 14 + 12 || head[0] != 'B' || head[1] != 'M') return false;
    ByteReader top(head, 10);
    uint32_t offBits = top.U32();
    uint32_t infoSize = top.U32();
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64 && infoSize != 108 &&
        infoSize != 124)
        return false;
    if (14 + static_cast<uint64_t>(infoSize) > fileSize) return false;
    int64_t width, height;
    int planes, bits;
    uint32_t compression = BiRgb, colorsUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    bool hasMasks = false;
    ByteReader info(head, 18);
    if (infoSize == 12) {
        width = info.U16();
        height = static_cast<int16_t>(info.U16());
        planes = info.U16();
        bits = info.U16();
    } else {
        width = info.S32();
        height = info.S32();
        planes = info.U16();
        bits = info.U16();
        compression = info.U32();
        info.U32(); // image size, often 0
        info.S32(); // resolution
        info.S32();
        colorsUsed = info.U32();
        info.U32(); // important colours
        if (infoSize >= 52) {
            for (int i = 0; i < (infoSize >= 56 ? 4 : 3); ++i) masks[i] = info.U32();
            hasMasks = true;
        }
    }
    if (!info.Ok() || planes != 1) return false;
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;

    size_t paletteAt = 14 + infoSize;
    MaskField* fields = out.fields;
    if (compression == BiBitfields) {
        if (bits != 32) return false;
        if (!hasMasks) {
            // The masks follow the 40-byte header.
            ByteReader m(head, paletteAt);
            for (int i = 0; i < 3; ++i) masks[i] = m.U32();
            if (!m.Ok()) return false;
            paletteAt += 12;
        }
        for (int i = 0; i < 4; ++i)
            if (!MakeField(masks[i], fields[i])) return false;
    } else if (compression != BiRgb) {
        return false;
    } else if (bits == 32) {
        MakeField(0x00FF0000, fields[0]);
        MakeField(0x0000FF00, fields[1]);
        MakeField(0x000000FF, fields[2]);
        MakeField(0xFF000000, fields[3]);
    }

    out.palette.clear();
    if (bits <= 8) {
        uint32_t maxColors = 1u << bits;
        uint32_t count = colorsUsed == 0 ? maxColors : colorsUsed;
        if (count > maxColors) return false;
        size_t entry = infoSize == 12 ? 3 : 4;
        if (paletteAt + count * entry > fileSize || paletteAt + count * entry > head.size()) return false;
        if (offBits != 0 && paletteAt + count * entry > offBits) return false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* p = &head[paletteAt + i * entry];
            out.palette.push_back(RGB(p[2], p[1], p[0]));
        }
    } else if (colorsUsed > 256) {
        return false;
    }

    if (offBits < 14 + infoSize || offBits > fileSize) return false;
    uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    if (offBits + stride * static_cast<uint64_t>(height) > fileSize) return false;

    out.width = width;
    out.height = height;
    out.bits = bits;
    out.topDown = topDown;
    out.offBits = offBits;
    out.stride = stride;
    return true;
}

// Pixels x0 up to x1 of one row of the file, 4 bytes each.
void DecodeBmpRow(const BmpLayout& l, const uint8_t* src, uint8_t* dst, int64_t x0, int64_t x1) {
    // The pictures the game ships are 24-bit: their rows take the short way.
    if (l.bits == 24) {
        src += x0 * 3;
        for (int64_t x = x0; x < x1; ++x, dst += 4, src += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        return;
    }
    const int bits = l.bits;
    for (int64_t x = x0; x < x1; ++x, dst += 4) {
        if (bits <= 8) {
            int perByte = 8 / bits;
            uint8_t byte = src[x / perByte];
            int shift = 8 - bits * (static_cast<int>(x % perByte) + 1);
            uint32_t index = (byte >> shift) & ((1u << bits) - 1);
            // An index beyond a short palette draws black.
            PutPixel(dst, index < l.palette.size() ? l.palette[index] : clBlack);
        } else {
            const uint8_t* s = src + x * 4;
            uint32_t v = s[0] | (s[1] << 8) | (s[2] << 16) | (static_cast<uint32_t>(s[3]) << 24);
            dst[0] = FieldValue(v, l.fields[2]);
            dst[1] = FieldValue(v, l.fields[1]);
            dst[2] = FieldValue(v, l.fields[0]);
            dst[3] = FieldValue(v, l.fields[3]);
        }
    }
}

bool DecodeBmp(const std::vector<uint8_t>& file, Decoded& out) {
    BmpLayout l;
    if (!ParseBmp(file, file.size(), l)) return false;
    out.width = static_cast<int>(l.width);
    out.height = static_cast<int>(l.height);
    out.bits = l.bits;
    out.pixels.assign(static_cast<size_t>(l.width) * l.height * 4, 0);
    for (int64_t row = 0; row < l.height; ++row) {
        int64_t y = l.topDown ? row : l.height - 1 - row;
        DecodeBmpRow(l, &file[l.offBits + l.stride * row], &out.pixels[static_cast<size_t>(y * l.width * 4)], 0,
                     l.width);
    }
    return true;
}

// A bitmap file opened for its header: the layout, and the stream left open for its rows.
bool OpenBmp(const AnsiString& fileName, std::ifstream& in, BmpLayout& l) {
    in.open(fileName, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || size > MaxFileBytes) return false;
    in.seekg(0);
    std::vector<uint8_t> head(std::min<size_t>(static_cast<size_t>(size), BmpHeadBytes));
    if (!head.empty() && !in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())))
        return false;
    return ParseBmp(head, static_cast<uint64_t>(size), l);
}

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

} // namespace

TRect OverlapRect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    return r.Empty() ? TRect{} : r;
}

TRect UnionRect(const TRect& a, const TRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
}

// ---- TFont ----

int TFont::Size() const {
    // The inverse of SetSize, rounded as the system's MulDiv rounds.
    int h = height < 0 ? -height : height;
    return (h * 72 + 48) / 96;
}

void TFont::SetSize(int points) {
    int p = points < 0 ? -points : points;
    height = -((p * 96 + 36) / 72);
}

// ---- TBitmap ----

TBitmap::TBitmap() : canvas(std::make_unique<TCanvas>(this)) {}
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int w, int h) {
    w = std::clamp(w, 0, MaxSide);
    h = std::clamp(h, 0, MaxSide);
    if (w == width && h == height) return;
    ++generation;
    // Each byte of the new pixels is written once: the kept part of a row, then white up to its end.
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> white(rowBytes);
    for (size_t i = 0; i < rowBytes; i += 4) std::memcpy(&white[i], &NewPixel, 4);
    auto fresh = std::make_shared<std::vector<uint8_t>>();
    fresh->reserve(rowBytes * h);
    const size_t keepBytes = static_cast<size_t>(std::min(w, width)) * 4;
    const int keepH = keepBytes > 0 ? std::min(h, height) : 0;
    for (int y = 0; y < h; ++y) {
        size_t kept = 0;
        if (y < keepH) {
            const uint8_t* row = &(*pixels)[static_cast<size_t>(y) * width * 4];
            fresh->insert(fresh->end(), row, row + keepBytes);
            kept = keepBytes;
        }
        fresh->insert(fresh->end(), white.begin() + static_cast<std::ptrdiff_t>(kept), white.end());
    }
    pixels = std::move(fresh);
    width = w;
    height = h;
}

std::vector<uint8_t>& TBitmap::OwnPixels() {
    ++generation;
    if (pixels.use_count() > 1) pixels = std::make_shared<std::vector<uint8_t>>(*pixels);
    return *pixels;
}

uint8_t* TBitmap::ScanLine(int y) {
    if (y < 0 || y >= height) return nullptr;
    return &OwnPixels()[static_cast<size_t>(y) * width * 4];
}

const uint8_t* TBitmap::ScanLine(int y) const {
    if (y < 0 || y >= height) return nullptr;
    return &(*pixels)[static_cast<size_t>(y) * width * 4];
}

TColor TBitmap::TransparentColor() const {
    if (fixedTransparentColor) return transparentColor;
    if (Empty()) return clNone;
    return PixelColor(ScanLine(height - 1));
}

bool TBitmap::LoadFromFile(const AnsiString& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || size > MaxFileBytes) return false;
    in.seekg(0);
    std::vector<uint8_t> file(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(file.data()), size)) return false;
    return LoadFromBytes(file);
}

bool TBitmap::LoadFromBytes(const std::vector<uint8_t>& file) {
    Decoded d;
    if (!DecodeBmp(file, d)) return false;
    ++generation;
    width = d.width;
    height = d.height;
    pixels = std::make_shared<std::vector<uint8_t>>(std::move(d.pixels));
    format = d.bits == 32 ? pf32bit : pf24bit;
    return true;
}

bool TBitmap::ReadFileSize(const AnsiString& fileName, int& w, int& h) {
    std::ifstream in;
    BmpLayout l;
    if (!OpenBmp(fileName, in, l)) return false;
    w = static_cast<int>(l.width);
    h = static_cast<int>(l.height);
    return true;
}

bool TBitmap::LoadPartFromFile(const AnsiString& fileName, TRect& part) {
    std::ifstream in;
    BmpLayout l;
    if (!OpenBmp(fileName, in, l)) return false;
    const TRect asked = Normalized(part);
    const int pw = static_cast<int>(l.width), ph = static_cast<int>(l.height);
    const TRect cut{std::clamp(asked.Left, 0, pw), std::clamp(asked.Top, 0, ph), std::clamp(asked.Right, 0, pw),
                    std::clamp(asked.Bottom, 0, ph)};
    const int64_t w = cut.Right - cut.Left, h = cut.Bottom - cut.Top;
    Decoded d;
    d.width = static_cast<int>(w);
    d.height = static_cast<int>(h);
    d.bits = l.bits;
    d.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    // The part's rows lie together in the file: they are read a run of them at a time.
    const int64_t runRows = std::max<int64_t>(1, static_cast<int64_t>(64 * 1024 / l.stride));
    std::vector<uint8_t> run;
    for (int64_t y = 0; w > 0 && y < h; y += runRows) {
        const int64_t n = std::min(runRows, h - y);
        // The first of the run's rows in the file's order.
        const int64_t first = l.topDown ? cut.Top + y : l.height - (cut.Top + y + n);
        run.resize(static_cast<size_t>(l.stride * n));
        in.seekg(static_cast<std::streamoff>(l.offBits + l.stride * first));
        if (!in.read(reinterpret_cast<char*>(run.data()), static_cast<std::streamsize>(run.size()))) return false;
        for (int64_t k = 0; k < n; ++k) {
            const int64_t fileRow = l.topDown ? cut.Top + y + k : l.height - 1 - (cut.Top + y + k);
            DecodeBmpRow(l, &run[static_cast<size_t>(l.stride * (fileRow - first))],
                         &d.pixels[static_cast<size_t>((y + k) * w * 4)], cut.Left, cut.Right);
        }
    }
    ++generation;
    width = d.width;
    height = d.height;
    pixels = std::make_shared<std::vector<uint8_t>>(std::move(d.pixels));
    format = d.bits == 32 ? pf32bit : pf24bit;
    part = cut;
    return true;
}

bool TBitmap::SaveToPngFile(const std::string& fileName) const {
    if (Empty()) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_BGRA32);
    if (!s) return false;
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        std::memcpy(row, ScanLine(y), static_cast<size_t>(width) * 4);
        // Drawing leaves the fourth byte 0; the picture is opaque.
        for (int x = 0; x < width; ++x) row[x * 4 + 3] = 0xFF;
    }
    bool ok = SavePngSurface(s, fileName.c_str());
    SDL_FreeSurface(s);
    return ok;
}

bool TBitmap::SaveToFile(const AnsiString& fileName) const {
    int bits = format == pf32bit ? 32 : 24;
    uint32_t stride = ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4;
    uint32_t imageSize = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 54 + imageSize);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(width));
    PutU32(out, static_cast<uint32_t>(height));
    PutU16(out, 1);
    PutU16(out, static_cast<uint32_t>(bits));
    PutU32(out, BiRgb);
    PutU32(out, imageSize);
    PutU32(out, 3780); // 96 pixels per inch
    PutU32(out, 3780);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = ScanLine(y);
        size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            out.insert(out.end(), p, p + (bits == 32 ? 4 : 3));
        }
        while (out.size() - start < stride) out.push_back(0);
    }
    std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

void TBitmap::Assign(const TBitmap& other) {
    if (&other == this) return;
    ++generation;
    width = other.width;
    height = other.height;
    // Shared until one of the two is drawn on, as SharePixels does.
    pixels = other.pixels;
    format = other.format;
    transparent = other.transparent;
    fixedTransparentColor = other.fixedTransparentColor;
    transparentColor = other.transparentColor;
}

void TBitmap::SharePixels(const TBitmap& other) {
    if (&other == this) return;
    ++generation;
    width = other.width;
    height = other.height;
    pixels = other.pixels;
    format = other.format;
}

bool TBitmap::SharesPixelsWith(const TBitmap& other) const {
    return pixels != nullptr && pixels == other.pixels && width == other.width && height == other.height &&
           format == other.format && transparent == other.transparent &&
           fixedTransparentColor == other.fixedTransparentColor && transparentColor == other.transparentColor;
}

// ---- TCanvas ----

TRect TCanvas::ClipRect() const { return clipped ? Intersect(Normalized(clip), Whole(*target)) : Whole(*target); }

void TCanvas::FillRect(const TRect& r) {
    if (Brush.Style == bsClear) return;
    Fill(*target, r, Brush.Color, ClipRect());
}

void TCanvas::FrameRect(const TRect& r) {
    if (Brush.Style == bsClear) return;
    Frame(*target, Normalized(r), 1, Brush.Color, ClipRect());
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    TRect r = Normalized(Rect(left, top, right, bottom));
    if (Pen.Style == psClear) {
        // Without a pen the filled area loses its right column and bottom row, as in Windows.
        if (Brush.Style != bsClear)
            Fill(*target, Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1), Brush.Color, ClipRect());
        return;
    }
    int w = std::max(1, Pen.Width);
    if (Brush.Style != bsClear)
        Fill(*target, Rect(r.Left + w, r.Top + w, r.Right - w, r.Bottom - w), Brush.Color, ClipRect());
    Frame(*target, r, w, Pen.Color, ClipRect());
}

void TCanvas::LineTo(int x, int y) {
    TPoint from = PenPos;
    PenPos = Point(x, y);
    if (Pen.Style == psClear) return;
    int64_t dx = static_cast<int64_t>(x) - from.x, dy = static_cast<int64_t>(y) - from.y;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int64_t n = std::max(adx, ady);
    if (n == 0) return;
    int w = std::max(1, Pen.Width);
    int before = (w - 1) / 2;
    bool xMajor = adx >= ady;
    int64_t major0 = xMajor ? from.x : from.y;
    int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    int64_t minorLen = xMajor ? ady : adx;
    int64_t minor0 = xMajor ? from.y : from.x;
    int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    // Only the steps whose major coordinate can touch the bitmap are walked, so far-off lines cost nothing.
    int64_t limit = xMajor ? target->Width() : target->Height();
    int64_t lo = -before - w, hi = limit + w;
    int64_t i0 = 0, i1 = n - 1;
    if (majorStep > 0) {
        i0 = std::max<int64_t>(i0, lo - major0);
        i1 = std::min<int64_t>(i1, hi - major0);
    } else {
        i0 = std::max<int64_t>(i0, major0 - hi);
        i1 = std::min<int64_t>(i1, major0 - lo);
    }
    if (i0 > i1) return;
    // Step i lies round(i * minorLen / n) off the start across the line: the first step's quotient and
    // remainder are worked out once (128 bits: a line between the ends of the integer range has products
    // beyond 64), then carried on by addition, so each step costs no division.
    const int64_t twoN = 2 * n, twoMinor = 2 * minorLen;
    __int128 first = static_cast<__int128>(2) * i0 * minorLen + n;
    int64_t step = static_cast<int64_t>(first / twoN), rest = static_cast<int64_t>(first % twoN);
    uint8_t colour[4];
    PutPixel(colour, Pen.Color);
    const TRect area = ClipRect();
    if (w == 1 && (dx == 0 || dy == 0)) {
        // Across or down the bitmap (frames, bevels, dividers): the steps within the clip are one run of pixels,
        // the ones the walk below would set.
        const int64_t lowStep = majorStep > 0 ? i0 : i1;
        const int64_t low = major0 + lowStep * majorStep, high = low + (i1 - i0) + 1;
        const int64_t at = minor0;
        const int64_t left = xMajor ? low : at, right = xMajor ? high : at + 1;
        const int64_t top = xMajor ? at : low, bottom = xMajor ? at + 1 : high;
        const int64_t l = std::max<int64_t>(left, area.Left), r = std::min<int64_t>(right, area.Right);
        const int64_t t = std::max<int64_t>(top, area.Top), b = std::min<int64_t>(bottom, area.Bottom);
        if (l < r && t < b)
            Fill(*target, Rect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)),
                 Pen.Color, area);
        return;
    }
    const int64_t width = target->Width(), height = target->Height();
    for (int64_t i = i0; i <= i1; ++i) {
        int64_t major = major0 + i * majorStep;
        int64_t minor = minor0 + step * minorStep;
        rest += twoMinor;
        if (rest >= twoN) {
            rest -= twoN;
            ++step;
        }
        int64_t px = xMajor ? major : minor, py = xMajor ? minor : major;
        if (px < -w || py < -w || px > width + w || py > height + w) continue;
        int cx = static_cast<int>(px) - before, cy = static_cast<int>(py) - before;
        if (w == 1) {
            if (cx >= area.Left && cy >= area.Top && cx < area.Right && cy < area.Bottom)
                std::memcpy(target->ScanLine(cy) + static_cast<size_t>(cx) * 4, colour, 4);
        } else {
            Fill(*target, Rect(cx, cy, cx + w, cy + w), Pen.Color, area);
        }
    }
}

TColor TCanvas::Pixels(int x, int y) const {
    if (x < 0 || y < 0 || x >= target->Width() || y >= target->Height()) return clInvalid;
    // Read through the constant bitmap: reading is no drawing.
    return PixelColor(static_cast<const TBitmap*>(target)->ScanLine(y) + static_cast<size_t>(x) * 4);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    const TRect area = ClipRect();
    if (x < area.Left || y < area.Top || x >= area.Right || y >= area.Bottom) return;
    PutPixel(target->ScanLine(y) + static_cast<size_t>(x) * 4, color);
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    int w = FontTextWidth(Font, text);
    // Past the right or bottom edge nothing shows, and the text's far edges could overflow.
    if (x >= target->Width() || y >= target->Height()) {
        PenPos = Point(static_cast<int>(std::min<int64_t>(static_cast<int64_t>(x) + w, INT32_MAX)), y);
        return;
    }
    const TRect area = ClipRect();
    if (Brush.Style != bsClear) Fill(*target, Rect(x, y, x + w, y + FontLineHeight(Font)), Brush.Color, area);
    FontDrawText(*target, Font, x, y, text, area);
    PenPos = Point(x + w, y);
}

int TCanvas::TextWidth(const AnsiString& text) { return FontTextWidth(Font, text); }

int TCanvas::TextHeight(const AnsiString&) { return FontLineHeight(Font); }

void TCanvas::Draw(int x, int y, const TBitmap* source) {
    if (!source || source->Empty() || x >= target->Width() || y >= target->Height()) return;
    Blit(*target, Bounds(x, y, source->Width(), source->Height()), *source, Whole(*source), source->Transparent(),
         source->TransparentColor(), ClipRect());
}

void TCanvas::DrawCell(int x, int y, const TBitmap* source, const TRect& cell) {
    if (!source || cell.Empty()) return;
    const uint8_t* keyRow = source->ScanLine(cell.Bottom - 1);
    if (!keyRow || cell.Left < 0 || cell.Left >= source->Width()) return;
    Blit(*target, Bounds(x, y, cell.Width(), cell.Height()), *source, cell, true,
         PixelColor(keyRow + static_cast<size_t>(cell.Left) * 4), ClipRect());
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap* source) {
    if (!source || source->Empty()) return;
    Blit(*target, dest, *source, Whole(*source), source->Transparent(), source->TransparentColor(), ClipRect());
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect) {
    if (!source) return;
    Blit(*target, dest, *source->Bitmap(), sourceRect, false, clNone, ClipRect());
}
