#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/CountingBackend.h"
#include "support/Driver.h"
#include "support/FileHelpers.h"
#include "support/ScopedPath.h"
#include "support/TempFolder.h"

namespace {

void Put16(std::string& b, uint32_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A cursor file of one image: `bpp` 1 (black and white with a mask) or 32 (with alpha), `w` x `w` pixels.
// Pixel (x, y) is set when x == y; in the 1-bit picture the mask leaves the right half transparent.
std::string CursorFile(int w, int bpp, int hotX, int hotY) {
    std::string dib;
    Put32(dib, 40);
    Put32(dib, static_cast<uint32_t>(w));
    Put32(dib, static_cast<uint32_t>(w * 2));
    Put16(dib, 1);
    Put16(dib, static_cast<uint32_t>(bpp));
    for (int i = 0; i < 6; ++i) Put32(dib, 0);
    if (bpp == 1) {
        Put32(dib, 0x000000);
        Put32(dib, 0xFFFFFF);
    }
    int xorRow = ((w * bpp + 31) / 32) * 4, andRow = ((w + 31) / 32) * 4;
    for (int row = w - 1; row >= 0; --row) { // bottom-up
        std::string line(static_cast<size_t>(xorRow), '\0');
        for (int x = 0; x < w; ++x) {
            bool set = x == row;
            if (bpp == 1 && set) line[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            if (bpp == 32) {
                uint32_t px = set ? 0xFF112233u : 0x00000000u;
                for (int k = 0; k < 4; ++k) line[static_cast<size_t>(x * 4 + k)] = static_cast<char>(px >> (8 * k));
            }
        }
        dib += line;
    }
    for (int row = w - 1; row >= 0; --row) {
        std::string mask(static_cast<size_t>(andRow), '\0');
        for (int x = w / 2; x < w; ++x) mask[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        dib += mask;
    }
    std::string f;
    Put16(f, 0);
    Put16(f, 2);
    Put16(f, 1);
    f += static_cast<char>(w);
    f += static_cast<char>(w);
    f += '\0';
    f += '\0';
    Put16(f, static_cast<uint32_t>(hotX));
    Put16(f, static_cast<uint32_t>(hotY));
    Put32(f, static_cast<uint32_t>(dib.size()));
    Put32(f, 22);
    return f + dib;
}

TEST(Cursors, CursorFilesLoadWithTheirHotSpot) {
    HCURSOR mono = LoadCursorFromBytes(CursorFile(32, 1, 5, 7));
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->Width, 32);
    EXPECT_EQ(mono->HotX, 5);
    EXPECT_EQ(mono->HotY, 7);
    EXPECT_EQ(mono->Pixels[0], 0xFFFFFFFFu) << "top left: set and opaque";
    EXPECT_EQ(mono->Pixels[1], 0xFF000000u) << "unset: black";
    EXPECT_EQ(mono->Pixels[20 * 32 + 20] >> 24, 0u) << "the mask makes the right half transparent";
    HCURSOR alpha = LoadCursorFromBytes(CursorFile(4, 32, 1, 1));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->Pixels[5], 0xFF112233u);
    EXPECT_EQ(alpha->Pixels[1], 0u) << "a 32-bit picture keeps its own alpha";
}

TEST(Cursors, MissingOrBadFilesGiveNoCursor) {
    std::string good = CursorFile(32, 1, 0, 0);
    std::string wrongType = good, noImages = good, pastEnd = good, badDepth = good;
    wrongType[2] = 9;
    noImages[4] = 0;
    pastEnd[18] = static_cast<char>(0xF0);
    badDepth[22 + 14] = 16;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"wrong type", wrongType},
        {"no images", noImages},
        {"image past the end", pastEnd},
        {"cut short", good.substr(0, good.size() / 2)},
        {"16-bit picture", badDepth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadCursorFromBytes(c.bytes), nullptr);
    }
    EXPECT_EQ(LoadCursorFromFile("/nonexistent/crmain.cur"), nullptr);
    TempFolder dir;
    std::ofstream(dir.Path + "crmain.cur", std::ios::binary) << good;
    EXPECT_NE(LoadCursorFromFile(dir.Path + "crmain.cur"), nullptr);
}

// A cursor file holding one PNG picture of w x h pixels, its top left pixel opaque red.
std::string PngCursorFile(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    SDL_FillRect(s, nullptr, 0);
    static_cast<uint32_t*>(s->pixels)[0] = 0xFFFF0000u;
    TempFolder dir;
    std::string path = dir.Path + "picture.png";
    bool saved = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!saved) return {};
    std::ifstream in(path, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string f;
    Put16(f, 0);
    Put16(f, 2);
    Put16(f, 1);
    f += static_cast<char>(w & 0xFF);
    f += static_cast<char>(h & 0xFF);
    f += '\0';
    f += '\0';
    Put16(f, 1);
    Put16(f, 2);
    Put32(f, static_cast<uint32_t>(png.size()));
    Put32(f, 22);
    return f + png;
}

TEST(Cursors, PngPicturesLoadUpToTheSizeOfABitmapCursor) {
    struct Case {
        const char* name;
        int w, h;
        bool loads;
    } cases[] = {
        {"32 x 32", 32, 32, true},
        {"the largest", MaxCursorSide, MaxCursorSide, true},
        {"one column too wide", MaxCursorSide + 1, 8, false},
        {"one row too high", 8, MaxCursorSide + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = PngCursorFile(c.w, c.h);
        ASSERT_FALSE(file.empty()) << SDL_GetError();
        TCursorImage image;
        ASSERT_EQ(ReadCursor(file, image), c.loads);
        if (!c.loads) continue;
        EXPECT_EQ(image.Width, c.w);
        EXPECT_EQ(image.Height, c.h);
        EXPECT_EQ(image.Pixels[0], 0xFFFF0000u);
        EXPECT_EQ(image.HotX, 1);
        EXPECT_EQ(image.HotY, 2);
    }
    std::string seed = PngCursorFile(32, 32);
    WriteFuzzSeed("cursor", "png-32.cur", std::vector<uint8_t>(seed.begin(), seed.end()));
    // A small file whose header claims 24000 x 24000 pixels: refused from the header, before the decoder
    // would ask for gigabytes.
    std::string huge = PngCursorFile(8, 8);
    const size_t ihdr = 22 + 16;
    for (size_t at : {ihdr, ihdr + 4}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = static_cast<char>(24000 >> 8);
        huge[at + 3] = static_cast<char>(24000 & 0xFF);
    }
    TCursorImage image;
    EXPECT_FALSE(ReadCursor(huge, image));
    EXPECT_EQ(LoadCursorFromBytes(huge), nullptr);
    // A chunk whose length runs past the end of the file, doctored or cut: refused before the decoder, which
    // would read on over a gigabyte that is not there.
    std::string longChunk = PngCursorFile(8, 8);
    longChunk[22 + 33] = 0x40; // the length of the chunk after the header
    EXPECT_FALSE(ReadCursor(longChunk, image));
    std::string cut = PngCursorFile(8, 8);
    cut.resize(cut.size() - 6);
    EXPECT_FALSE(ReadCursor(cut, image));
    EXPECT_TRUE(ReadCursor(PngCursorFile(8, 8), image)) << "the same picture whole";
}

TEST(Cursors, AProgramCursorShowsItsPictureAndAMissingOneTheArrow) {
    TDriver d;
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    form.Show();
    Screen->Cursors[3] = LoadCursorFromBytes(CursorFile(32, 1, 0, 0));
    Screen->Cursors.erase(4);
    form.Cursor = 3;
    d.MoveTo(&form, 10, 10);
    EXPECT_EQ(d.Backend->Cursor, 3);
    EXPECT_NE(Screen->CursorImage(3), nullptr);
    EXPECT_EQ(Screen->CursorImage(4), nullptr) << "a number without a picture falls back to the arrow";
    Screen->Cursors.erase(3);
}

// Everything one writer sends through a named pipe, read until the writer closes it; gives up (empty) when no
// writer has come within `limitMs`, so a program that never starts fails the test instead of hanging it.
std::string ReadFifoOnce(const std::string& path, int limitMs) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return {};
    std::string got;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, limitMs) <= 0) break;
        char buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0)
            got.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EAGAIN)
            break; // the writer has closed its end
    }
    close(fd);
    return got;
}

TEST(Links, OpenerGetsThePathAsOneArgumentWithoutAShell) {
    TempFolder dir;
    // The stand-in opener writes its arguments into a pipe the test reads: the test waits for the opener
    // itself, not for a clock.
    std::string log = dir.Path + "args";
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    {
        std::ofstream s(dir.Path + "xdg-open");
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << log << "'\n";
    }
    std::string chmod = "chmod +x '" + dir.Path + "xdg-open'";
    ASSERT_EQ(std::system(chmod.c_str()), 0);
    AnsiString target = dir.Path + "Help/index page; rm -rf x.html";
    {
        ScopedPath path(dir.Path);
        EXPECT_TRUE(ShellOpen(target));
    }
    EXPECT_EQ(ReadFifoOnce(log, 60000), "1\n" + target + "\n");
}

// Nothing happening: the loop sleeps until the next timer is due, one wait per tick, each asking for the time
// left to it, and never spins on short waits in between.
TEST(Idle, AnOpenFormWithNothingHappeningWaitsOncePerTimerTick) {
    auto headless = std::make_unique<THeadlessBackend>();
    headless->WaitsPassTime = true;
    auto counting = std::make_unique<TCountingBackend>(std::move(headless));
    TCountingBackend* backend = counting.get();
    Application->SetBackend(std::move(counting));
    Application->Terminated = false;
    {
        TForm form(nullptr);
        form.SetBounds(0, 0, 200, 100);
        int ticks = 0;
        TTimer ticker(&form);
        ticker.SetInterval(250);
        ticker.OnTimer = [&](TObject*) { ++ticks; };
        TTimer closer(&form);
        closer.SetInterval(3000);
        closer.OnTimer = [&](TObject*) { form.Close(); };
        Application->MainForm = &form;
        form.Show();
        Application->Idle();
        uint32_t start = backend->Now();
        Application->Run();
        Application->MainForm = nullptr;
        EXPECT_EQ(backend->Now() - start, 3000u) << "the run ended with the closing timer";
        EXPECT_EQ(ticks, 12);
        ASSERT_EQ(backend->Waits.size(), 12u) << "one wait per tick";
        for (const TCountingBackend::Wait& w : backend->Waits) {
            EXPECT_EQ(w.timeoutMs, 250) << "at " << w.start - start;
            EXPECT_FALSE(w.gotEvent);
        }
    }
    Application->SetBackend(std::make_unique<THeadlessBackend>());
    Application->Terminated = false;
}

} // namespace
