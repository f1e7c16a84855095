/*
 * Bitmap files are put together byte by byte or saved from a TBitmap, written to a temporary path
 * and read back, so that the loader is checked against known bytes. The whole-file load, the part
 * load and the size query are run on the same files and have to agree on what is accepted. A
 * refused file must leave the target bitmap as it was. BmpFile builds a valid file, and the damage
 * tests then change a copy of it at fixed header offsets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Graphics.h"
#include "support/FileHelpers.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first, as bitmap files require, and ignores bits above the sixteenth. The
// bytes must already exist in the vector, since nothing is grown here.
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// The low half goes first: 0x00FF0000 is stored as 00 00 FF 00.
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A bitmap file with a 40-byte header; the palette is written as 4-byte entries, rows as given (each
// already padded to four bytes).
Bytes BmpFile(int32_t width, int32_t height, uint16_t bits, const std::vector<TColor>& palette, const Bytes& rows) {
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Fields not set below
    // stay zero, among them the compression field at offset 30, which means uncompressed rows.
    Bytes f(54 + palette.size() * 4, 0);
    f[0] = 'B';
    f[1] = 'M';
    // The rows are not appended yet, so their size is added to get the full file length.
    Put32(f, 2, static_cast<uint32_t>(f.size() + rows.size()));
    // At this point the vector ends where the pixels will begin: three colours give 54 + 12 = 66.
    Put32(f, 10, static_cast<uint32_t>(f.size()));
    Put32(f, 14, 40);
    Put32(f, 18, static_cast<uint32_t>(width));
    // A negative height survives the cast bit for bit and marks a file whose rows run from top to
    // bottom.
    Put32(f, 22, static_cast<uint32_t>(height));
    Put16(f, 26, 1);
    Put16(f, 28, bits);
    Put32(f, 46, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        // A palette entry is stored as blue, green, red and a fourth byte that stays zero, so the
        // colour is taken apart instead of copied.
        f[54 + i * 4] = static_cast<uint8_t>(GetBValue(palette[i]));
        f[54 + i * 4 + 1] = static_cast<uint8_t>(GetGValue(palette[i]));
        f[54 + i * 4 + 2] = static_cast<uint8_t>(GetRValue(palette[i]));
    }
    f.insert(f.end(), rows.begin(), rows.end());
    return f;
}

class BitmapFile : public testing::Test {
protected:
    // The process id keeps test processes running side by side from overwriting each other's file.
    // Within a process the path is shared, so a file has to be read before the next one is
    // written.
    std::string path =
        (std::filesystem::temp_directory_path() / ("kestrane-bmp-" + std::to_string(getpid()) + ".bmp")).string();
    void TearDown() override { std::remove(path.c_str()); }
    void Write(const Bytes& b) {
        // Truncating matters because tests write several files in a row, and a shorter one must
        // not keep the tail of its predecessor. The stream closes on return, so the data is
        // written out before a load opens the path.
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
};

// Lists the pixels from the top row down and from left to right, whatever the row order of the
// file, so the result can be compared with an expected list.
std::vector<TColor> Colours(const TBitmap& b) {
    std::vector<TColor> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) out.push_back(b.Canvas()->Pixels(x, y));
    return out;
}

void Sample(TBitmap& b, TPixelFormat format) {
    // Odd width, so 24-bit rows need padding.
    b.SetSize(5, 3);
    // The factors keep the channels within a byte, at most 200, 200 and 255, and give each of the
    // 15 pixels its own colour, so swapped rows, columns or channels show up.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) b.Canvas()->SetPixels(x, y, RGB(x * 50, y * 100, 255 - x * 20 - y));
    b.SetPixelFormat(format);
}

TEST_F(BitmapFile, TwentyFourAndThirtyTwoBitFilesRoundTrip) {
    for (TPixelFormat format : {pf24bit, pf32bit}) {
        SCOPED_TRACE(format == pf24bit ? "24 bits" : "32 bits");
        TBitmap out;
        Sample(out, format);
        // Byte 3 of the third pixel in the middle row is not part of its colour, so the colour
        // comparison below would miss its loss and it is checked separately.
        if (format == pf32bit) out.ScanLine(1)[4 * 2 + 3] = 0x7F; // the fourth byte survives too
        ASSERT_TRUE(out.SaveToFile(path));
        // Five pixels of 3 bytes make 15, padded to 16 a row; at 4 bytes they make 20 and need no
        // padding. The files are therefore 102 and 114 bytes long.
        EXPECT_EQ(std::filesystem::file_size(path), format == pf24bit ? 54u + 16 * 3 : 54u + 20 * 3);
        TBitmap in;
        ASSERT_TRUE(in.LoadFromFile(path));
        EXPECT_EQ(in.Width(), 5);
        EXPECT_EQ(in.Height(), 3);
        EXPECT_EQ(in.PixelFormat(), format);
        EXPECT_EQ(Colours(in), Colours(out));
        if (format == pf32bit) {
            EXPECT_EQ(in.ScanLine(1)[4 * 2 + 3], 0x7F);
        }
    }
}

TEST_F(BitmapFile, PaletteFilesReadBottomUpAndTopDown) {
    struct Case {
        const char* name;
        int32_t height;
        uint16_t bits;
        std::vector<TColor> palette;
        // In the 8-bit rows the fourth byte is padding for three pixels. For 1 bit, 0xA0 is 1010
        // 0000 and gives white, black, white in the bottom row. For 4 bits the high half of a byte
        // is the left pixel, so 0x21 0x10 reads as indices 2, 1, 1: blue, red, red.
        Bytes rows;
        std::vector<TColor> expected; // top row first
    };
    const Case cases[] = {
        // 3 x 2, 8 bits: bottom row first in the file.
        {"8 bits bottom-up",
         2,
         8,
         {clRed, clLime, clBlue},
         {2, 1, 0, 0, 0, 0, 1, 0},
         {clRed, clRed, clLime, clBlue, clLime, clRed}},
        {"8 bits top-down",
         -2,
         8,
         {clRed, clLime, clBlue},
         {2, 1, 0, 0, 0, 0, 1, 0},
         {clBlue, clLime, clRed, clRed, clRed, clLime}},
        // 1 bit: the high bit is the leftmost pixel.
        {"1 bit",
         2,
         1,
         {clBlack, clWhite},
         {0xA0, 0, 0, 0, 0x40, 0, 0, 0},
         {clBlack, clWhite, clBlack, clWhite, clBlack, clWhite}},
        {"4 bits",
         2,
         4,
         {clBlack, clRed, clBlue},
         {0x12, 0x00, 0, 0, 0x21, 0x10, 0, 0},
         {clBlue, clRed, clRed, clRed, clBlue, clBlack}},
        {"index past a short palette is black", 1, 8, {clRed}, {0, 5, 0, 0}, {clRed, clBlack, clRed}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The width is 3 in all cases, so the rows above are padded to four bytes at each depth.
        Bytes file = BmpFile(3, k.height, k.bits, k.palette, k.rows);
        Write(file);
        WriteFuzzSeed("bitmap", std::string(k.name) + ".bmp", file);
        TBitmap b;
        ASSERT_TRUE(b.LoadFromFile(path));
        // Loading the same bytes from memory has to give the same picture as loading them from the
        // file.
        TBitmap fromBytes;
        ASSERT_TRUE(fromBytes.LoadFromBytes(file));
        EXPECT_EQ(Colours(fromBytes), k.expected);
        EXPECT_EQ(b.Width(), 3);
        // The sign of the height only tells the row order; the loaded bitmap reports a positive
        // height.
        EXPECT_EQ(b.Height(), k.height < 0 ? -k.height : k.height);
        // Palette indices are turned into colours on loading, so the bitmap comes out as 24-bit
        // whatever the depth of the file.
        EXPECT_EQ(b.PixelFormat(), pf24bit);
        EXPECT_EQ(Colours(b), k.expected);
    }
}

TEST_F(BitmapFile, BrokenFilesAreRefusedAndLeaveTheBitmapAsItWas) {
    // The file is 74 bytes long: 54 of headers, 12 of palette and 8 of pixels. The cut positions
    // below are chosen from these borders, such as 60 inside the palette and 73 for one missing
    // pixel byte.
    const Bytes good = BmpFile(3, 2, 8, {clRed, clLime, clBlue}, {2, 1, 0, 0, 0, 0, 1, 0});
    struct Case {
        const char* name;
        std::function<void(Bytes&)> breakIt;
    };
    // The helpers return functions that run later, so they capture their arguments by value; a
    // reference would outlive the call it came from.
    auto cut = [](size_t n) { return [n](Bytes& b) { b.resize(n); }; };
    auto set32 = [](size_t at, uint32_t v) { return [at, v](Bytes& b) { Put32(b, at, v); }; };
    auto set16 = [](size_t at, uint32_t v) { return [at, v](Bytes& b) { Put16(b, at, v); }; };
    // The offsets are those filled in by BmpFile: 10 pixel offset, 14 header size, 18 width, 22
    // height, 26 planes, 28 bit depth, 30 compression and 46 palette count. A count of 300 exceeds
    // the 256 colours of 8 bits; 200 is allowed by the depth, but its 800 bytes do not fit before
    // the pixels at 66.
    const Case cases[] = {
        {"empty file", cut(0)},
        {"cut in the file header", cut(10)},
        {"cut after the file header", cut(14)},
        {"cut in the info header", cut(30)},
        {"cut after the info header", cut(54)},
        {"cut in the palette", cut(60)},
        {"pixel data one byte short", cut(good.size() - 1)},
        {"no signature", [](Bytes& b) { b[0] = 'X'; }},
        {"width 0", set32(18, 0)},
        {"height 0", set32(22, 0)},
        {"width 100000", set32(18, 100000)},
        {"height 100000", set32(22, 100000)},
        {"height -100000", set32(22, static_cast<uint32_t>(-100000))},
        {"negative width", set32(18, static_cast<uint32_t>(-3))},
        {"palette larger than 8 bits allow", set32(46, 300)},
        {"palette running into the pixels", set32(46, 200)},
        {"unknown bit depth", set16(28, 7)},
        {"two planes", set16(26, 2)},
        {"run-length compression", set32(30, 1)},
        {"pixel offset past the end", set32(10, 100000)},
        {"unknown header size", set32(14, 41)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bytes bad = good;
        k.breakIt(bad);
        Write(bad);
        TBitmap b;
        // The bitmap gets a size, a format and a pixel that the file would not give it, so a load
        // that changes anything before refusing is caught by the checks below.
        b.SetSize(2, 1);
        b.Canvas()->SetPixels(0, 0, clNavy);
        b.SetPixelFormat(pf32bit);
        EXPECT_FALSE(b.LoadFromFile(path));
        int w = 0, h = 0;
        EXPECT_FALSE(TBitmap::ReadFileSize(path, w, h)) << "a file refused whole has no size either";
        TRect part = Rect(0, 0, 2, 2);
        // The part load goes to the same bitmap before its state is compared, so both ways of
        // loading are held to leaving it alone.
        EXPECT_FALSE(b.LoadPartFromFile(path, part));
        EXPECT_EQ(b.Width(), 2);
        EXPECT_EQ(b.Height(), 1);
        EXPECT_EQ(b.PixelFormat(), pf32bit);
        EXPECT_EQ(b.Canvas()->Pixels(0, 0), clNavy);
    }
    TBitmap b;
    // A file that does not exist is a plain refusal too, and a bitmap that was empty before stays
    // empty.
    EXPECT_FALSE(b.LoadFromFile(path + ".missing"));
    EXPECT_TRUE(b.Empty());
    // The good file itself loads, so each refusal above is the fault it names.
    Write(good);
    EXPECT_TRUE(b.LoadFromFile(path));
}

TEST_F(BitmapFile, BitfieldMasksPlaceTheColours) {
    // 2 x 1, 32 bits, masks after the header: red in the low byte, blue in the third.
    Bytes f = BmpFile(2, 1, 32, {}, {0x11, 0x22, 0x33, 0, 0xFF, 0, 0, 0});
    // The three masks are 4 bytes each, in the order red, green, blue.
    Bytes masks(12, 0);
    Put32(masks, 0, 0x000000FF);
    Put32(masks, 4, 0x0000FF00);
    Put32(masks, 8, 0x00FF0000);
    f.insert(f.begin() + 54, masks.begin(), masks.end());
    // The masks push the pixels back by 12 bytes, from 54 to 66, so the pixel offset has to
    // follow.
    Put32(f, 10, 66);
    // Compression value 3 tells the loader to read the masks.
    Put32(f, 30, 3);
    Write(f);
    WriteFuzzSeed("bitmap", "bitfields.bmp", f);
    TBitmap b;
    ASSERT_TRUE(b.LoadFromFile(path));
    // The red mask selects the first byte of a pixel, where a plain 32-bit file keeps blue.
    // Ignoring the masks would give 0x33, 0x22, 0x11.
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(b.Canvas()->Pixels(1, 0), clRed);
    // Masks whose bits are not contiguous are refused.
    Put32(f, 54, 0x000000F5);
    // The red mask is now 0xF5, or 1111 0101 in binary, with gaps between its set bits.
    Write(f);
    EXPECT_FALSE(b.LoadFromFile(path));
}

TEST_F(BitmapFile, AnyDamagedHeaderByteLoadsOrIsRefusedWithoutHarm) {
    const Bytes good = BmpFile(3, 2, 8, {clRed, clLime, clBlue}, {2, 1, 0, 0, 0, 0, 1, 0});
    // The first 66 bytes are the headers and the palette, 54 + 3 * 4. No result is fixed for a
    // given byte, since some values are harmless; what is required is that the three ways of
    // reading agree and that a refusal changes nothing.
    for (size_t at = 0; at < 66; ++at)
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            Bytes bad = good;
            bad[at] = value;
            Write(bad);
            TBitmap b;
            b.SetSize(1, 1);
            b.Canvas()->SetPixels(0, 0, clNavy);
            const bool whole = b.LoadFromFile(path);
            int w = 0, h = 0;
            EXPECT_EQ(TBitmap::ReadFileSize(path, w, h), whole) << at;
            TBitmap part;
            TRect r = Rect(0, 0, 2, 2);
            EXPECT_EQ(part.LoadPartFromFile(path, r), whole) << at;
            if (!whole) {
                EXPECT_EQ(b.Width(), 1) << at;
                EXPECT_EQ(b.Canvas()->Pixels(0, 0), clNavy) << at;
            } else {
                // An accepted file must yield a picture with at least one pixel, and the size
                // query must give the loaded size, positive height included.
                EXPECT_GT(b.Width() * b.Height(), 0) << at;
                EXPECT_EQ(w, b.Width()) << at;
                EXPECT_EQ(h, b.Height()) << at;
            }
        }
}

// A part read from the file is the whole picture loaded and then cut to the part, byte for byte, whatever the
// file's depth and row order and wherever the part lies.
TEST_F(BitmapFile, APartReadFromTheFileIsTheWholePictureCutToIt) {
    // Wide and tall enough that the part's rows come from the file in several runs.
    TBitmap large;
    // At 24 bits a row of 301 pixels takes 903 bytes and is padded to 904, so row padding is
    // covered as well.
    large.SetSize(301, 257);
    for (int y = 0; y < large.Height(); ++y)
        for (int x = 0; x < large.Width(); ++x) large.Canvas()->SetPixels(x, y, RGB(x % 256, y % 256, (x * y) % 251));
    // The files share one path, so the table holds functions and each file is written only when
    // its turn comes.
    struct File {
        const char* name;
        std::function<void()> write;
    };
    auto saved = [&](TPixelFormat format) {
        // The format is captured by value because the parameter is gone by the time the function
        // runs; the bitmap and the path live on and are used by reference.
        return [&, format] {
            large.SetPixelFormat(format);
            ASSERT_TRUE(large.SaveToFile(path));
        };
    };
    // The bytes are copied into the function for the same reason.
    auto bytes = [&](Bytes b) { return [this, b] { Write(b); }; };
    Bytes bitfields = BmpFile(2, 1, 32, {}, {0x11, 0x22, 0x33, 0, 0xFF, 0, 0, 0});
    Bytes masks(12, 0);
    Put32(masks, 0, 0x000000FF);
    Put32(masks, 4, 0x0000FF00);
    Put32(masks, 8, 0x00FF0000);
    bitfields.insert(bitfields.begin() + 54, masks.begin(), masks.end());
    Put32(bitfields, 10, 66);
    Put32(bitfields, 30, 3);
    const File files[] = {
        {"24 bits", saved(pf24bit)},
        {"32 bits", saved(pf32bit)},
        {"8 bits bottom-up", bytes(BmpFile(3, 2, 8, {clRed, clLime, clBlue}, {2, 1, 0, 0, 0, 0, 1, 0}))},
        {"8 bits top-down", bytes(BmpFile(3, -2, 8, {clRed, clLime, clBlue}, {2, 1, 0, 0, 0, 0, 1, 0}))},
        {"1 bit", bytes(BmpFile(3, 2, 1, {clBlack, clWhite}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}))},
        {"4 bits", bytes(BmpFile(3, 2, 4, {clBlack, clRed, clBlue}, {0x12, 0x00, 0, 0, 0x21, 0x10, 0, 0}))},
        {"bit fields", bytes(bitfields)},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        f.write();
        TBitmap whole;
        ASSERT_TRUE(whole.LoadFromFile(path));
        int w = 0, h = 0;
        ASSERT_TRUE(TBitmap::ReadFileSize(path, w, h));
        EXPECT_EQ(w, whole.Width());
        EXPECT_EQ(h, whole.Height());
        // The parts follow from the size of each picture. For 301 x 257 the fourth is 150, 85,
        // 310, 261 and is cut to 150, 85, 301, 257. In the tiny pictures some parts become empty,
        // which must still load successfully.
        const TRect parts[] = {
            Rect(0, 0, w, h),                 // all of it
            Rect(1, 1, w - 1, h),             // inside, to the bottom
            Rect(-5, -7, 2, 1),               // over the top left corner
            Rect(w / 2, h / 3, w + 9, h + 4), // over the bottom right corner
            Rect(0, h - 1, w, h),             // the last row alone
            Rect(w + 1, 0, w + 5, h),         // beside the picture
            Rect(0, 0, 0, 0),                 // nothing
        };
        for (const TRect& asked : parts) {
            SCOPED_TRACE(testing::Message()
                         << asked.Left << "," << asked.Top << "," << asked.Right << "," << asked.Bottom);
            // The call replaces the rectangle with the part it really read, so it works on a copy
            // and the request is kept for computing the expectation.
            TRect part = asked;
            TBitmap piece;
            ASSERT_TRUE(piece.LoadPartFromFile(path, part));
            // Each edge is clamped on its own: -5, -7, 2, 1 becomes 0, 0, 2, 1. A part beside the
            // picture ends up with left and right both at the width, so it has no columns but
            // keeps its height.
            const TRect expected = Rect(std::clamp(asked.Left, 0, w), std::clamp(asked.Top, 0, h),
                                        std::clamp(asked.Right, 0, w), std::clamp(asked.Bottom, 0, h));
            EXPECT_EQ(part, expected);
            ASSERT_EQ(piece.Width(), std::max(0, part.Right - part.Left));
            ASSERT_EQ(piece.Height(), std::max(0, part.Bottom - part.Top));
            EXPECT_EQ(piece.PixelFormat(), whole.PixelFormat());
            // A piece without columns can still have a height, so the width is tested before any
            // row is touched. The comparison uses 4 bytes a pixel in memory for all formats, which
            // includes the fourth byte that a colour comparison would miss.
            for (int y = 0; piece.Width() > 0 && y < piece.Height(); ++y)
                ASSERT_EQ(0, std::memcmp(piece.ScanLine(y), whole.ScanLine(part.Top + y) + 4 * part.Left,
                                         4 * static_cast<size_t>(piece.Width())))
                    << "row " << y;
        }
    }
}

} // namespace
