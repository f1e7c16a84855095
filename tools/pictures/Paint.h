// Drawing helpers of the picture generator: colours, a repeatable random source, smooth noise, and shapes
// with soft edges (discs, ellipses, polygons, strokes) painted pixel by pixel into a bitmap's rows, for the
// fine detail the canvas does not draw. Rectangles, lines, text and copies go through the canvas.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Graphics.h"

struct Rgb {
    int r = 0, g = 0, b = 0;
};

constexpr Rgb FromColor(TColor c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; }
constexpr TColor ToColor(Rgb c) { return RGB(c.r, c.g, c.b); }
Rgb Mix(Rgb a, Rgb b, double t);
// Lighter above 1, darker below.
Rgb Shade(Rgb c, double f);

// The frame colour and the window background of the game's skin.
constexpr Rgb Leather = FromColor(4023186); // RGB(146, 99, 61)
constexpr Rgb Paper = FromColor(8698330);   // RGB(218, 185, 132)
// Transparent colour of the keyed pictures that are drawn over other pictures.
constexpr Rgb Key = {255, 0, 255};

// Splitmix: the same seed gives the same pictures on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next();
    int Int(int n);            // 0 .. n - 1
    int Range(int lo, int hi); // lo .. hi
    double Real();             // 0 .. 1
    bool Chance(double p) { return Real() < p; }
    template <class T, size_t N> const T& Pick(const T (&list)[N]) { return list[Int(static_cast<int>(N))]; }

private:
    uint64_t state;
};

uint64_t HashName(const std::string& s);

// Smooth value noise in 0..1, tiling nothing, repeatable for a seed.
double Noise(double x, double y, uint32_t seed);
// Several octaves of Noise.
double Fractal(double x, double y, uint32_t seed, int octaves);

// A bitmap's pixels for drawing in a design space: a point (u, v) lands on pixel (OX + u * S, OY + v * S),
// so one drawing serves the 100 x 100 and the 32 x 32 version of a picture. Shapes outside are clipped to
// the clip rectangle, in pixels.
class Painter {
public:
    Painter(TBitmap& bitmap, double ox = 0, double oy = 0, double scale = 1);
    Painter(TBitmap& bitmap, const TRect& clip, double ox, double oy, double scale);

    TBitmap& Bitmap() { return bmp; }
    TCanvas& Canvas() { return *bmp.Canvas(); }
    double Scale() const { return s; }
    // Hard edges for keyed pictures: a pixel is painted whole or not at all, so no edge pixel mixes with
    // the transparent colour.
    bool Hard = false;

    Rgb Get(int x, int y) const;
    void Put(int x, int y, Rgb c);
    void Blend(int x, int y, Rgb c, double a);

    // Shapes in design units; a stroke width of w design units is at least one pixel wide.
    void Disc(double cx, double cy, double r, Rgb fill);
    void Ring(double cx, double cy, double r, double w, Rgb c);
    void Ellipse(double cx, double cy, double rx, double ry, Rgb fill);
    void EllipseLine(double cx, double cy, double rx, double ry, double w, Rgb c);
    void Poly(std::initializer_list<double> xy, Rgb fill);
    void Poly(const std::vector<double>& xy, Rgb fill);
    void PolyLine(std::initializer_list<double> xy, double w, Rgb c, bool closed = false);
    void PolyLine(const std::vector<double>& xy, double w, Rgb c, bool closed = false);
    void Line(double x0, double y0, double x1, double y1, double w, Rgb c);
    // A rounded rectangle from (x0, y0) to (x1, y1).
    void Box(double x0, double y0, double x1, double y1, double r, Rgb fill);
    void BoxLine(double x0, double y0, double x1, double y1, double r, double w, Rgb c);
    // Fill with outline in one go.
    void DiscO(double cx, double cy, double r, Rgb fill, Rgb line, double w = 2);
    void EllipseO(double cx, double cy, double rx, double ry, Rgb fill, Rgb line, double w = 2);
    void PolyO(std::initializer_list<double> xy, Rgb fill, Rgb line, double w = 2);
    void BoxO(double x0, double y0, double x1, double y1, double r, Rgb fill, Rgb line, double w = 2);

    // Whole-pixel areas in design units, through the canvas.
    void Rect(double x0, double y0, double x1, double y1, Rgb fill);
    // A vertical gradient over a design rectangle.
    void Gradient(double x0, double y0, double x1, double y1, Rgb top, Rgb bottom);
    // Grain: every pixel of the design rectangle moved up or down in brightness by up to `amount`.
    void Grain(double x0, double y0, double x1, double y1, double amount, uint32_t seed);

    // Text through the canvas's fonts, in pixels; GBK.
    void Text(int x, int y, const AnsiString& text, const char* font, int pixels, Rgb c, TFontStyles style = 0);
    int TextWidth(const AnsiString& text, const char* font, int pixels, TFontStyles style = 0);
    // Centred on the design point, with a one-pixel shadow when `shadow` is set.
    void TextCentred(double cx, double cy, const AnsiString& text, const char* font, int pixels, Rgb c,
                     TFontStyles style = 0, const Rgb* shadow = nullptr);

    // The same pixels and clip with the drawing enlarged f times about the design point (cx, cy).
    Painter Zoomed(double f, double cx, double cy) const {
        Painter z(bmp, clip, PX(cx) - cx * s * f, PY(cy) - cy * s * f, s * f);
        z.Hard = Hard;
        return z;
    }

    double PX(double u) const { return ox + u * s; }
    double PY(double v) const { return oy + v * s; }

private:
    template <class F> void Cover(double x0, double y0, double x1, double y1, Rgb c, F distance);

    TBitmap& bmp;
    TRect clip;
    double ox, oy, s;
};

// A new 24-bit bitmap of the size filled with the colour.
void Prepare(TBitmap& b, int w, int h, Rgb fill);
// Writes the bitmap as a 24-bit file; throws when it cannot.
void Save(const TBitmap& b, const std::string& path);
// Box-filtered copy of `src` into the rectangle of `dst` (for small versions drawn at a larger size).
void Shrink(TBitmap& dst, const TRect& r, const TBitmap& src, const TRect& from);
