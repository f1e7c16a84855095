// The drawing a skinned window repeats on every paint: filling the main window's client area, blending a
// 32 x 32 icon, writing a line of Chinese text again (served from the run cache) and wrapping a paragraph.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/Spread.h"
#include "platform/Graphics.h"

namespace {

void FillClientArea(benchmark::State& state) {
    TBitmap b;
    b.SetSize(682, 555);
    TCanvas* c = b.Canvas();
    c->Brush.Color = 8698330;
    for (auto _ : state) {
        c->FillRect(Rect(0, 0, 682, 555));
        benchmark::DoNotOptimize(b.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * 682 * 555);
}
BENCHMARK(FillClientArea)->Apply(Spread);

// The weighted blend of a picture into a 32-bit bitmap, pixel by pixel over ScanLine rows.
void AlphaCopy32(benchmark::State& state) {
    TBitmap dst, src;
    dst.SetSize(682, 555);
    dst.SetPixelFormat(pf32bit);
    src.SetSize(32, 32);
    src.SetPixelFormat(pf32bit);
    src.Canvas()->Brush.Color = RGB(146, 99, 61);
    src.Canvas()->FillRect(Rect(0, 0, 32, 32));
    const int alpha = 229;
    for (auto _ : state) {
        for (int r = 0; r < 32; ++r) {
            uint8_t* d = dst.ScanLine(100 + r) + 200 * 4;
            const uint8_t* s = src.ScanLine(r);
            for (int i = 0; i < 32 * 4; ++i) {
                if ((i & 3) == 3) continue;
                d[i] = static_cast<uint8_t>((s[i] * alpha + d[i] * (255 - alpha)) / 255);
            }
        }
        benchmark::DoNotOptimize(dst.ScanLine(100));
    }
}
BENCHMARK(AlphaCopy32)->Apply(Spread);

// A 32 x 32 map pin drawn with its colour key.
void KeyedDraw32(benchmark::State& state) {
    TBitmap dst, src;
    dst.SetSize(682, 555);
    src.SetSize(32, 32);
    src.Canvas()->Brush.Color = clFuchsia;
    src.Canvas()->FillRect(Rect(0, 0, 32, 32));
    src.Canvas()->Brush.Color = clNavy;
    src.Canvas()->FillRect(Rect(4, 4, 28, 28));
    src.SetTransparent(true);
    for (auto _ : state) {
        dst.Canvas()->Draw(200, 100, &src);
        benchmark::DoNotOptimize(dst.ScanLine(100));
    }
}
BENCHMARK(KeyedDraw32)->Apply(Spread);

void TextOutChineseLine(benchmark::State& state) {
    TBitmap b;
    b.SetSize(682, 555);
    TCanvas* c = b.Canvas();
    c->Font.Name = "Arial";
    c->Font.SetSize(10);
    c->Brush.Style = bsClear;
    const AnsiString line = "警察在城里到处巡逻我们今晚必须小心行事银行"; // 20 characters
    for (auto _ : state) {
        c->TextOut(10, 10, line);
        benchmark::DoNotOptimize(b.ScanLine(10));
    }
}
BENCHMARK(TextOutChineseLine)->Apply(Spread);

void DrawTextParagraph(benchmark::State& state) {
    TBitmap b;
    b.SetSize(682, 555);
    TCanvas* c = b.Canvas();
    c->Font.Name = "Arial";
    c->Font.SetSize(10);
    c->Brush.Style = bsClear;
    AnsiString paragraph;
    const AnsiString sentence =
        "警察在城里到处巡逻，我们今晚必须小心行事。银行的保安换班时间是午夜，那时候最容易下手！";
    while (paragraph.size() < 600) paragraph += sentence; // 300 double-byte characters
    paragraph.resize(600);
    for (auto _ : state) {
        TRect r = Rect(8, 25, 8 + 309, 555);
        benchmark::DoNotOptimize(DrawText(c, paragraph, r, DT_WORDBREAK));
    }
}
BENCHMARK(DrawTextParagraph)->Apply(Spread);
BENCHMARK(FrameCopy)->Apply(Spread);

} // namespace

BENCHMARK_MAIN();
