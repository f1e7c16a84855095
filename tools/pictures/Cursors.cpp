// The six cursors: a leather-gold arrow, alone or with what is being dragged, written as Windows cursor
// files of 32 x 32 pixels with 32-bit colour and an AND mask, the hot spot on the arrow's tip.
#include <fstream>
#include <stdexcept>

#include "tools/pictures/Pictures.h"

namespace {

// The points are x, y pairs, and the first, (1, 1), is the tip. WriteCursor puts the hot spot
// there, so moving the tip means changing both.
void Arrow(Painter& p) {
    std::initializer_list<double> v = {1, 1, 1, 21, 6, 16.5, 10, 25, 13.5, 23.5, 9.5, 15, 16, 15};
    p.Poly(v, Rgb{244, 224, 172});
    p.PolyLine(v, 1, Rgb{48, 28, 12}, true);
}

void Crate(Painter& p, double x, double y) {
    p.Rect(x, y, x + 10, y + 9, Rgb{48, 28, 12});
    p.Rect(x + 1, y + 1, x + 9, y + 8, Rgb{186, 132, 74});
    p.Rect(x + 1, y + 4, x + 9, y + 5, Rgb{120, 80, 40});
}

// The darker disc is one unit larger and goes down first, which leaves a rim around the colour.
void Badge(Painter& p, Rgb c) {
    p.Disc(25, 25, 6.5, Rgb{48, 28, 12});
    p.Disc(25, 25, 5.5, c);
}

// Lays the whole file out in memory before writing it: 6 bytes of directory, a 16-byte entry, a
// 40-byte bitmap header, the colours, then the mask. Numbers go out low byte first.
void WriteCursor(const std::string& path, TBitmap& b) {
    std::vector<unsigned char> out;
    auto u16 = [&](unsigned v) {
        out.push_back(v & 0xFF);
        out.push_back((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const int n = 32;
    // 40 + 4096 + 128 = 4264 bytes. A mask row is 32 bits, so it already ends on a 4-byte boundary
    // and needs no padding.
    const uint32_t image = 40 + n * n * 4 + n * 4;
    u16(0), u16(2), u16(1); // a cursor directory of one image
    out.push_back(n), out.push_back(n), out.push_back(0), out.push_back(0);
    u16(1), u16(1); // hot spot: the arrow's tip
    // The image starts at 22, right after the directory and its entry (6 + 16).
    u32(image), u32(22);
    // The header gives twice the height because it counts the colour rows and the mask rows
    // together.
    u32(40), u32(n), u32(2 * n), u16(1), u16(32), u32(0), u32(n * n * 4), u32(0), u32(0), u32(0), u32(0);
    Painter p(b);
    // Bitmap rows are stored from the bottom up, here and in the mask below.
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            Rgb c = p.Get(x, y);
            // Only an exact match with Key is clear; a pixel blended with it would come out
            // opaque.
            bool clear = c.r == Key.r && c.g == Key.g && c.b == Key.b;
            out.push_back(clear ? 0 : c.b), out.push_back(clear ? 0 : c.g), out.push_back(clear ? 0 : c.r);
            out.push_back(clear ? 0 : 255);
        }
    for (int y = n - 1; y >= 0; --y)
        for (int byte = 0; byte < n / 8; ++byte) {
            unsigned char bits = 0;
            for (int k = 0; k < 8; ++k) {
                Rgb c = p.Get(byte * 8 + k, y);
                // The leftmost pixel is the highest bit: x = 10 is byte 1, k = 2, bit 0x20. A set
                // bit lets the screen through.
                if (c.r == Key.r && c.g == Key.g && c.b == Key.b) bits |= 0x80 >> k;
            }
            out.push_back(bits);
        }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

} // namespace

void WriteCursors(const std::string& dir) {
    for (const char* name : {"crmain", "crdragone", "crdragmany", "crdragmoney", "crdragreject", "crdragquest"}) {
        std::string k = name;
        TBitmap b;
        Prepare(b, 32, 32, Key);
        Painter p(b);
        p.Hard = true;
        Arrow(p);
        // A name without a branch, such as crmain, keeps the bare arrow.
        if (k == "crdragone") {
            Crate(p, 17, 18);
            p.Rect(26, 24, 31, 26, Rgb{30, 140, 40});
            p.Rect(27.5, 22.5, 29.5, 27.5, Rgb{30, 140, 40});
        } else if (k == "crdragmany") {
            Crate(p, 14, 22);
            Crate(p, 21, 22);
            Crate(p, 17.5, 13.5);
        } else if (k == "crdragmoney") {
            p.Rect(15, 19, 31, 29, Rgb{30, 70, 30});
            p.Rect(16, 20, 30, 28, Rgb{120, 180, 100});
            p.Disc(23, 24, 2.5, Rgb{30, 90, 30});
        } else if (k == "crdragreject") {
            Badge(p, Rgb{250, 250, 250});
            p.Ring(25, 25, 4.2, 1.6, Rgb{200, 20, 20});
            p.Line(22, 28, 28, 22, 1.6, Rgb{200, 20, 20});
        } else if (k == "crdragquest") {
            p.Rect(16, 17, 28, 31, Rgb{48, 28, 12});
            p.Rect(17, 18, 27, 30, Rgb{240, 226, 186});
            for (int y = 20; y < 28; y += 3) p.Rect(18, y, 25, y + 1, Rgb{120, 90, 60});
            p.Disc(26, 28, 2.8, Rgb{196, 28, 24});
        }
        WriteCursor(dir + name + ".cur", b);
    }
}
