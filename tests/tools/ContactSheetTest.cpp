// A contact sheet of the game's pictures, one of each kind, written as contact_sheet.png beside the game
// folder for a person to look at.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Graphics.h"

namespace {

// Bitwise CRC-32 as PNG uses it, lowest bit first. It returns the running register without the
// final inversion, so a result can be passed back in as c to go on over more bytes, and the caller
// inverts at the end.
uint32_t Crc(const unsigned char* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // Subtracting the low bit from zero gives a mask of all ones when that bit is set and zero
        // when it is not, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c;
}

// Most significant byte first, the order PNG wants for its numbers: 1400 is 0x578 and goes out as
// 00 00 05 78.
void Be32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back((v >> s) & 0xFF);
}

// Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data together, which is why both are joined in body first. The type
// must have four characters; its terminator is not copied.
void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Be32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// An RGB PNG with stored (uncompressed) deflate blocks: no library needed to look at the sheet.
bool WritePng(const TBitmap& b, const std::string& path) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < b.Height(); ++y) {
        // Every PNG row starts with a filter byte; 0 means the pixels that follow are stored as
        // they are.
        raw.push_back(0);
        const uint8_t* p = b.ScanLine(y);
        // The bitmap keeps four bytes a pixel, blue first. They are turned round to red, green,
        // blue and the fourth is dropped.
        for (int x = 0; x < b.Width(); ++x) raw.insert(raw.end(), {p[4 * x + 2], p[4 * x + 1], p[4 * x]});
    }
    // The zlib header: deflate with a 32K window and no preset dictionary. Read as one number the
    // two bytes must divide by 31, and 0x7801 is 31 * 991.
    std::vector<unsigned char> z = {0x78, 0x01};
    // The second condition lets an empty picture in once, so that the stream still gets a final
    // block; the break on n == 0 then ends the loop.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        // A stored block has a 16-bit length, so 150000 bytes would go out as 65535, 65535 and
        // 18930.
        size_t n = std::min<size_t>(65535, raw.size() - at);
        // The lowest bit marks the last block and the two above it, left zero, mean stored. The
        // rest only pads to a whole byte.
        z.push_back(at + n == raw.size() ? 1 : 0);
        // The length and its complement go low byte first, unlike the numbers from Be32: 300 is
        // written 2C 01 D3 FE.
        z.insert(z.end(), {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                           static_cast<unsigned char>(~n), static_cast<unsigned char>(~n >> 8)});
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
        if (n == 0) break;
    }
    // Adler-32 closes the zlib stream. It runs over the raw rows with their filter bytes, not over
    // the block headers, and goes out high byte first.
    uint32_t a = 1, c = 0;
    for (unsigned char v : raw) {
        a = (a + v) % 65521;
        c = (c + a) % 65521;
    }
    Be32(z, c << 16 | a);
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> head;
    Be32(head, b.Width());
    Be32(head, b.Height());
    // Eight bits a channel, colour type 2 (RGB), then the standard compression, filter method and
    // no interlacing.
    head.insert(head.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", head);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A stream that failed to open stays failed through the write, so a bad path also comes back
    // as false.
    return static_cast<bool>(f);
}

// A piece of one picture on the sheet: the file, the part of it, how much larger.
struct Piece {
    const char* file;
    int x, y, w, h, zoom;
};

// One of each kind: textures, sheets and glyphs, strips of persons, cars, places and items in both sizes,
// map pins, masks, maps, travel, arrest and end pictures, the title, the placeholders.
static const Piece Pieces[] = {
    {"background.bmp", 0, 0, 300, 120, 1},
    {"background_crime.bmp", 0, 0, 300, 120, 1},
    {"background_caption.bmp", 0, 0, 300, 20, 1},
    {"assorted.bmp", 0, 0, 24, 12, 4},
    {"buttons.bmp", 0, 0, 98, 24 * 12, 1},
    {"buttons.bmp", 0, 24 * 12, 98, 24 * 12, 1},
    {"buttons.bmp", 0, 24 * 24, 98, 24 * 11, 1},
    {"buttons2.bmp", 0, 0, 53, 144, 2},
    {"buttons3.bmp", 0, 0, 106, 76, 2},
    {"buttons4.bmp", 0, 0, 32, 160, 3},
    {"glyph_quests.bmp", 0, 0, 24, 24, 3},
    {"glyph_contacts.bmp", 0, 0, 24, 24, 3},
    {"glyph_eventshistory.bmp", 0, 0, 20, 20, 3},
    {"glyph_quest.bmp", 0, 0, 32, 32, 3},
    {"glyph_wait.bmp", 0, 0, 32, 24, 3},
    {"glyph_moredebt.bmp", 0, 0, 32, 16, 3},
    {"glyph_cartuning.bmp", 0, 0, 32, 16, 3},
    {"glyph_delete.bmp", 0, 0, 16, 24, 3},
    {"glyph_leftpage.bmp", 0, 0, 48, 24, 3},
    {"glyph_ok.bmp", 0, 0, 98, 24, 2},
    {"msgboxi.bmp", 0, 0, 50, 50, 2},
    {"msgboxe.bmp", 0, 0, 50, 50, 2},
    {"msgboxq.bmp", 0, 0, 50, 50, 2},
    {"checkbox.bmp", 0, 0, 36, 18, 3},
    {"pin_focused.bmp", 0, 0, 16, 16, 3},
    {"pin_unfocused.bmp", 0, 0, 16, 16, 3},
    {"pin_disabled.bmp", 0, 0, 16, 16, 3},
    {"activities.bmp", 0, 0, 504, 36, 2},
    {"persons01.bmp", 0, 0, 520, 100, 1},
    {"persons02.bmp", 0, 0, 520, 100, 1},
    {"persons01.bmp", 10, 4, 32 * 1, 32, 3},
    {"cars01.bmp", 0, 0, 650, 100, 1},
    {"cars02.bmp", 650, 0, 650, 100, 1},
    {"cars01s.bmp", 0, 0, 320, 30, 3},
    {"mapgroups01.bmp", 0, 0, 500, 100, 1},
    {"mapgroups01s.bmp", 0, 0, 320, 32, 2},
    {"mapgroups02s.bmp", 0, 0, 320, 32, 2},
    {"houses01.bmp", 0, 0, 500, 100, 1},
    {"houses02.bmp", 0, 0, 500, 100, 1},
    {"houses01s.bmp", 0, 0, 320, 32, 2},
    {"banks01.bmp", 0, 0, 300, 100, 1},
    {"shops01.bmp", 0, 0, 300, 100, 1},
    {"crowds01.bmp", 0, 0, 300, 100, 1},
    {"raceareas01.bmp", 0, 0, 300, 100, 1},
    {"airports01.bmp", 0, 0, 300, 100, 1},
    {"stores01.bmp", 0, 0, 300, 100, 1},
    {"gangs01.bmp", 0, 0, 400, 100, 1},
    {"doctors01.bmp", 0, 0, 300, 100, 1},
    {"stylists01.bmp", 0, 0, 300, 100, 1},
    {"repairs01.bmp", 0, 0, 300, 100, 1},
    {"forgers01.bmp", 0, 0, 300, 100, 1},
    {"trainings01.bmp", 0, 0, 600, 100, 1},
    {"dealers01.bmp", 0, 0, 300, 100, 1},
    {"bosses01.bmp", 0, 0, 300, 100, 1},
    {"officials01.bmp", 0, 0, 300, 100, 1},
    {"lenders01.bmp", 0, 0, 300, 100, 1},
    {"informers01.bmp", 0, 0, 300, 100, 1},
    {"dealers01s.bmp", 0, 0, 320, 32, 2},
    {"bagitems01.bmp", 0, 0, 1000, 100, 1},
    {"bagitems11.bmp", 0, 0, 1000, 100, 1},
    {"bagitems14.bmp", 0, 0, 1000, 100, 1},
    {"bagitems15.bmp", 0, 0, 1000, 100, 1},
    {"bagitems16.bmp", 0, 0, 1000, 100, 1},
    {"bagitems03s.bmp", 0, 0, 320, 32, 2},
    {"bagitems12s.bmp", 0, 0, 320, 32, 2},
    {"cartunings01.bmp", 0, 0, 1000, 100, 1},
    {"carads01.bmp", 0, 0, 1000, 100, 1},
    {"carads02.bmp", 0, 0, 300, 100, 1},
    {"personads01.bmp", 0, 0, 500, 100, 1},
    {"cartunings01s.bmp", 0, 0, 320, 32, 2},
    {"selmap.bmp", 0, 0, 46, 46, 2},
    {"selmap_a.bmp", 0, 0, 46, 46, 2},
    {"sellabel_a.bmp", 0, 0, 124, 22, 2},
    {"selobject_a.bmp", 0, 0, 30, 30, 2},
    {"dropobject_a.bmp", 0, 0, 32, 32, 2},
    {"dragobject_a.bmp", 0, 0, 36, 36, 2},
    {"selgroup_a.bmp", 0, 0, 104, 70, 1},
    {"items_bgcar.bmp", 0, 0, 198, 110, 1},
    {"items_bgservplace.bmp", 0, 0, 198, 110, 1},
    {"group_ground.bmp", 0, 0, 106, 72, 1},
    {"group_house.bmp", 0, 0, 106, 72, 1},
    {"group_moto.bmp", 0, 0, 106, 72, 1},
    {"group_car.bmp", 0, 0, 106, 72, 1},
    {"group_road.bmp", 0, 0, 106, 72, 1},
    {"group_office.bmp", 0, 0, 106, 72, 1},
    {"city01.bmp", 0, 0, 360, 360, 1},
    {"city03.bmp", 0, 0, 360, 360, 1},
    {"city05.bmp", 0, 0, 360, 360, 1},
    {"map_usa.bmp", 0, 0, 312, 206, 1},
    {"map_world.bmp", 0, 0, 260, 180, 1},
    {"liner.bmp", 0, 0, 153, 253, 1},
    {"highway.bmp", 0, 0, 153, 253, 1},
    {"aerial.bmp", 0, 0, 153, 253, 1},
    {"end02.bmp", 0, 0, 153, 253, 1},
    {"end03.bmp", 0, 0, 153, 253, 1},
    {"end04.bmp", 0, 0, 153, 253, 1},
    {"end05.bmp", 0, 0, 153, 253, 1},
    {"end06.bmp", 0, 0, 153, 253, 1},
    {"arrested.bmp", 0, 0, 400, 100, 1},
    {"kestranesq.bmp", 0, 0, 150, 150, 1},
    {"nopersonimage.bmp", 0, 0, 100, 100, 1},
    {"nocarimage.bmp", 0, 0, 130, 100, 1},
};

// The six cursors read back from their files: the colour rows, with the AND mask's clear pixels grey.
void DrawCursor(TBitmap& sheet, const std::string& path, int x0, int y0, int zoom) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
    // The pixels are taken to follow a 6-byte file header, one 16-byte directory entry and a
    // 40-byte bitmap header, as 32 rows of 32 four-byte pixels: 4158 bytes at least. A missing
    // file reads as empty and draws nothing.
    if (d.size() < 22 + 40 + 32 * 32 * 4) return;
    size_t bits = 22 + 40;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Rows are stored bottom up, so the top row, y = 0, is read from row 31, at byte 62 +
            // 31 * 32 * 4 = 4030.
            const unsigned char* p = &d[bits + ((31 - y) * 32 + x) * 4];
            // The choice of grey rests on the pixel's fourth byte being zero; the mask behind the
            // colour rows is not read.
            TColor c = p[3] ? RGB(p[2], p[1], p[0]) : RGB(120, 120, 120);
            sheet.Canvas()->Brush.Color = c;
            sheet.Canvas()->FillRect(Bounds(x0 + x * zoom, y0 + y * zoom, zoom, zoom));
        }
}

} // namespace

// Works in two passes, because the sheet's height is known only once every piece has its spot.
// Spots and Pieces share their index.
TEST(ContactSheet, ShowsOneOfEachPictureKind) {
    const int width = 1400, gap = 6, label = 14;
    // Lay the pieces out in rows, left to right.
    struct Spot {
        int x, y;
    };
    std::vector<Spot> spots;
    int x = gap, y = gap, rowH = 0;
    for (const Piece& p : Pieces) {
        int w = p.w * p.zoom, h = p.h * p.zoom + label;
        // The first six pieces bring x to 1338; the seventh is 106 wide and would end past 1400,
        // so it opens a new row at y = 6 + 302 + 6 = 314.
        if (x + w + gap > width) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        spots.push_back({x, y});
        x += w + gap;
        rowH = std::max(rowH, h);
    }
    // The last row was never closed by a wrap, so its height is added here.
    int cursorsY = y + rowH + gap;
    TBitmap sheet;
    sheet.SetSize(width, cursorsY + 32 * 3 + label + gap);
    sheet.Canvas()->Brush.Color = RGB(64, 64, 68);
    sheet.Canvas()->FillRect(Rect(0, 0, sheet.Width(), sheet.Height()));
    int loaded = 0;
    for (size_t i = 0; i < std::size(Pieces); ++i) {
        const Piece& p = Pieces[i];
        TBitmap b;
        // A picture that does not load leaves its spot blank without moving the others, and the
        // count at the end shows it.
        if (!b.LoadFromFile(GetExeFolder() + "Images/" + p.file)) continue;
        ++loaded;
        TCanvas* c = sheet.Canvas();
        // The target is zoom times the source in both directions, below the strip kept for the
        // file name.
        c->CopyRect(Bounds(spots[i].x, spots[i].y + label, p.w * p.zoom, p.h * p.zoom), b.Canvas(),
                    Bounds(p.x, p.y, p.w, p.h));
        c->Font.Name = "Arial";
        c->Font.SetHeight(-10);
        c->Font.Color = clWhite;
        // Text is drawn without a background box. The brush goes back to solid because the cursors
        // are filled with it later.
        c->Brush.Style = bsClear;
        c->TextOut(spots[i].x, spots[i].y, p.file);
        c->Brush.Style = bsSolid;
    }
    int cx = gap;
    for (const char* cur :
         {"crmain.cur", "crdragone.cur", "crdragmany.cur", "crdragmoney.cur", "crdragreject.cur", "crdragquest.cur"}) {
        DrawCursor(sheet, GetExeFolder() + "Images/" + cur, cx, cursorsY + label, 3);
        cx += 32 * 3 + gap;
    }
    // A non-fatal check, so the sheet is still written for viewing when a picture is missing.
    EXPECT_EQ(loaded, static_cast<int>(std::size(Pieces)));
    EXPECT_TRUE(WritePng(sheet, GetExeFolder() + "../contact_sheet.png"));
}
