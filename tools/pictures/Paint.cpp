/*
 * Shapes are painted by measuring how far each pixel centre lies from an edge and turning that
 * distance into coverage. The shape methods build a signed distance, negative inside, and hand it
 * with a bounding box to Cover, which passes a coverage to Blend, which mixes with Get and writes
 * through Put. Rectangles, gradients and text go through the bitmap's canvas instead. Painter
 * holds the shared state: the bitmap, a pixel clip fixed at construction, and the offset and scale
 * from design units to pixels. The random and noise functions depend on their seed and arguments
 * alone, so a picture can be drawn again exactly.
 */
#include "tools/pictures/Paint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Up to 1 the channel is scaled towards black; above 1 it moves towards white by the excess, so
// even a zero channel gets lighter. For a channel of 100, a factor of 0.5 gives 50 and 1.4 gives
// 100 + 155 * 0.4 = 162. A factor of 2 is already white.
Rgb Shade(Rgb c, double f) {
    auto m = [f](int x) {
        double v = f >= 1 ? x + (255 - x) * (f - 1) : x * f;
        return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
    };
    return Rgb{m(c.r), m(c.g), m(c.b)};
}

uint64_t Rng::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A count of 1 or less returns 0 without drawing a number, so such a call leaves the sequence
// where it was.
int Rng::Int(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
// Both ends are included: Range(-14, 14) asks Int for 29 values, 0 to 28, and shifts them by -14.
// If hi is below lo the result is lo.
int Rng::Range(int lo, int hi) { return lo + Int(hi - lo + 1); }
// The top 53 bits fill a double's precision exactly, and dividing by 2 to the 53rd keeps the
// result below 1. Chance relies on that: a probability of 1 always succeeds and 0 never does.
double Rng::Real() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

uint64_t HashName(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

namespace {

// A repeatable value for one grid point. The arithmetic is unsigned so that negative coordinates
// and overflow wrap in a defined way. The low 24 bits are divided by their own maximum, so both 0
// and 1 can occur.
double Lattice(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777215.0;
}

// The slope is zero at 0 and at 1, which hides the grid lines where neighbouring noise cells meet.
double Smooth(double t) { return t * t * (3 - 2 * t); }

double Len(double x, double y) { return std::sqrt(x * x + y * y); }

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double l2 = dx * dx + dy * dy;
    // The projection is held to 0..1 so that points beyond an end measure to that end, which gives
    // strokes round caps. A segment of zero length would divide by zero, so it is treated as a
    // single point.
    double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0;
    return Len(px - ax - t * dx, py - ay - t * dy);
}

// Signed distance to a closed polygon, negative inside (even-odd rule).
double PolygonDistance(const std::vector<double>& v, double px, double py) {
    size_t n = v.size() / 2;
    double d = 1e9;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        double ax = v[2 * j], ay = v[2 * j + 1], bx = v[2 * i], by = v[2 * i + 1];
        d = std::min(d, SegmentDistance(px, py, ax, ay, bx, by));
        // An edge counts only when its ends lie on different sides of the row. This skips
        // horizontal edges, so the division never meets zero, and a corner shared by two edges is
        // not counted twice.
        if ((by > py) != (ay > py) && px < (ax - bx) * (py - by) / (ay - by) + bx) inside = !inside;
    }
    return inside ? -d : d;
}

// An approximation from the scaled radius and its gradient, exact on the outline and along the
// axes. With rx = 10 and a point 20 out along x, k0 is 2 and k1 is 0.2, which gives 2 * 1 / 0.2 =
// 10.
double EllipseDistance(double px, double py, double rx, double ry) {
    rx = std::max(rx, 1e-6);
    ry = std::max(ry, 1e-6);
    double k0 = Len(px / rx, py / ry);
    double k1 = Len(px / (rx * rx), py / (ry * ry));
    // At the centre the gradient vanishes and the quotient would be 0 / 0, so the shorter radius
    // stands in as the depth.
    if (k1 < 1e-9) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
}

double BoxDistance(double px, double py, double x0, double y0, double x1, double y1, double r) {
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    double hx = std::abs(x1 - x0) / 2, hy = std::abs(y1 - y0) / 2;
    // The corner radius cannot exceed half the shorter side. A box of 10 by 4 with r = 9 gets r =
    // 2 and so has fully round ends.
    r = std::min({r, hx, hy});
    double qx = std::abs(px - cx) - (hx - r), qy = std::abs(py - cy) - (hy - r);
    return Len(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

} // namespace

double Noise(double x, double y, uint32_t seed) {
    // Rounding down rather than towards zero keeps cells one unit wide on both sides of the origin
    // and the fractions within 0..1 for negative coordinates.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = Smooth(x - xi), fy = Smooth(y - yi);
    double a = Lattice(xi, yi, seed), b = Lattice(xi + 1, yi, seed);
    double c = Lattice(xi, yi + 1, seed), d = Lattice(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Each octave doubles the frequency and halves the weight, with its own seed so that the layers do
// not repeat one another. Dividing by the summed weights keeps the result in 0..1; three octaves
// weigh 1, 0.5 and 0.25, a total of 1.75. At least one octave is needed.
double Fractal(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(x, y, seed + o * 101) * amp;
        total += amp;
        amp *= 0.5;
        x *= 2;
        y *= 2;
    }
    return sum / total;
}

Painter::Painter(TBitmap& bitmap, double ox, double oy, double scale)
    : bmp(bitmap), clip(::Rect(0, 0, bitmap.Width(), bitmap.Height())), ox(ox), oy(oy), s(scale) {}

// The given clip is cut down to the bitmap, so Put can test the clip alone before it touches
// memory. The bitmap is held by reference and must outlive the painter, and its size must not
// shrink while the painter is in use.
Painter::Painter(TBitmap& bitmap, const TRect& c, double ox, double oy, double scale)
    : bmp(bitmap), clip(c), ox(ox), oy(oy), s(scale) {
    clip.Left = std::max(clip.Left, 0);
    clip.Top = std::max(clip.Top, 0);
    clip.Right = std::min(clip.Right, bitmap.Width());
    clip.Bottom = std::min(clip.Bottom, bitmap.Height());
}

// Reading is limited by the bitmap and not by the clip; outside the bitmap the answer is black.
Rgb Painter::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= bmp.Width() || y >= bmp.Height()) return Rgb{};
    const uint8_t* p = static_cast<const TBitmap&>(bmp).ScanLine(y) + 4 * x;
    return Rgb{p[2], p[1], p[0]};
}

void Painter::Put(int x, int y, Rgb c) {
    if (x < clip.Left || y < clip.Top || x >= clip.Right || y >= clip.Bottom) return;
    uint8_t* p = bmp.ScanLine(y) + 4 * x;
    // Bytes are stored blue, green, red. The clamp stops a channel such as 260 from wrapping round
    // to 4.
    p[0] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
}

void Painter::Blend(int x, int y, Rgb c, double a) {
    if (x < clip.Left || y < clip.Top || x >= clip.Right || y >= clip.Bottom || a <= 0) return;
    Put(x, y, a >= 1 ? c : Mix(Get(x, y), c, a));
}

// The box limits the scan and `distance` decides the paint. The box grows by a pixel on each side
// because a soft edge reaches past the outline. `distance` works in design units, so it is
// multiplied by the scale to get pixels; the scale must be above zero.
template <class F> void Painter::Cover(double x0, double y0, double x1, double y1, Rgb c, F distance) {
    int px0 = std::max(clip.Left, static_cast<int>(std::floor(PX(std::min(x0, x1)))) - 1);
    int py0 = std::max(clip.Top, static_cast<int>(std::floor(PY(std::min(y0, y1)))) - 1);
    int px1 = std::min(clip.Right - 1, static_cast<int>(std::ceil(PX(std::max(x0, x1)))) + 1);
    int py1 = std::min(clip.Bottom - 1, static_cast<int>(std::ceil(PY(std::max(y0, y1)))) + 1);
    for (int y = py0; y <= py1; ++y) {
        double v = (y + 0.5 - oy) / s;
        for (int x = px0; x <= px1; ++x) {
            double u = (x + 0.5 - ox) / s;
            // An edge running through the pixel centre gives half coverage, and a centre a quarter
            // pixel inside gives 0.75. Beyond half a pixel either way the pixel is full or
            // untouched.
            double a = std::clamp(0.5 - distance(u, v) * s, 0.0, 1.0);
            if (Hard) a = a >= 0.5 ? 1 : 0;
            Blend(x, y, c, a);
        }
    }
}

namespace {
// Returns design units. A width of 1 at scale 0.46 would be 0.46 pixels, so it becomes 1 / 0.46,
// about 2.17 units, which is one pixel again.
double StrokeWidth(double w, double s) { return std::max(w * s, 1.0) / s; }
} // namespace

void Painter::Disc(double cx, double cy, double r, Rgb fill) {
    Cover(cx - r, cy - r, cx + r, cy + r, fill, [=](double u, double v) { return Len(u - cx, v - cy) - r; });
}

void Painter::Ring(double cx, double cy, double r, double w, Rgb c) {
    // Taking the absolute distance to the outline and subtracting half the width turns a filled
    // shape into a stroke centred on its edge. The other outline methods do the same, and their
    // boxes grow by h to hold the outer half.
    double h = StrokeWidth(w, s) / 2;
    Cover(cx - r - h, cy - r - h, cx + r + h, cy + r + h, c,
          [=](double u, double v) { return std::abs(Len(u - cx, v - cy) - r) - h; });
}

void Painter::Ellipse(double cx, double cy, double rx, double ry, Rgb fill) {
    Cover(cx - rx, cy - ry, cx + rx, cy + ry, fill,
          [=](double u, double v) { return EllipseDistance(u - cx, v - cy, rx, ry); });
}

void Painter::EllipseLine(double cx, double cy, double rx, double ry, double w, Rgb c) {
    double h = StrokeWidth(w, s) / 2;
    Cover(cx - rx - h, cy - ry - h, cx + rx + h, cy + ry + h, c,
          [=](double u, double v) { return std::abs(EllipseDistance(u - cx, v - cy, rx, ry)) - h; });
}

void Painter::Poly(std::initializer_list<double> xy, Rgb fill) { Poly(std::vector<double>(xy), fill); }

void Painter::Poly(const std::vector<double>& v, Rgb fill) {
    // Fewer than three corners enclose nothing, so nothing is drawn.
    if (v.size() < 6) return;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        x0 = std::min(x0, v[i]);
        x1 = std::max(x1, v[i]);
        y0 = std::min(y0, v[i + 1]);
        y1 = std::max(y1, v[i + 1]);
    }
    Cover(x0, y0, x1, y1, fill, [&](double u, double w) { return PolygonDistance(v, u, w); });
}

void Painter::PolyLine(std::initializer_list<double> xy, double w, Rgb c, bool closed) {
    PolyLine(std::vector<double>(xy), w, c, closed);
}

void Painter::PolyLine(const std::vector<double>& v, double w, Rgb c, bool closed) {
    if (v.size() < 4) return;
    double h = StrokeWidth(w, s) / 2;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        x0 = std::min(x0, v[i]);
        x1 = std::max(x1, v[i]);
        y0 = std::min(y0, v[i + 1]);
        y1 = std::max(y1, v[i + 1]);
    }
    size_t n = v.size() / 2;
    // The nearest of all segments is found before blending, so each pixel is painted once and the
    // joints do not show darker where segments overlap.
    Cover(x0 - h, y0 - h, x1 + h, y1 + h, c, [&](double u, double y) {
        double d = 1e9;
        for (size_t i = 0; i + 1 < n; ++i)
            d = std::min(d, SegmentDistance(u, y, v[2 * i], v[2 * i + 1], v[2 * i + 2], v[2 * i + 3]));
        if (closed) d = std::min(d, SegmentDistance(u, y, v[2 * n - 2], v[2 * n - 1], v[0], v[1]));
        return d - h;
    });
}

void Painter::Line(double x0, double y0, double x1, double y1, double w, Rgb c) {
    double h = StrokeWidth(w, s) / 2;
    Cover(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h, c,
          [=](double u, double v) { return SegmentDistance(u, v, x0, y0, x1, y1) - h; });
}

void Painter::Box(double x0, double y0, double x1, double y1, double r, Rgb fill) {
    Cover(x0, y0, x1, y1, fill, [=](double u, double v) { return BoxDistance(u, v, x0, y0, x1, y1, r); });
}

void Painter::BoxLine(double x0, double y0, double x1, double y1, double r, double w, Rgb c) {
    double h = StrokeWidth(w, s) / 2;
    Cover(x0 - h, y0 - h, x1 + h, y1 + h, c,
          [=](double u, double v) { return std::abs(BoxDistance(u, v, x0, y0, x1, y1, r)) - h; });
}

void Painter::DiscO(double cx, double cy, double r, Rgb fill, Rgb line, double w) {
    // The outline comes second because its inner half lies over the fill.
    Disc(cx, cy, r, fill);
    Ring(cx, cy, r, w, line);
}

void Painter::EllipseO(double cx, double cy, double rx, double ry, Rgb fill, Rgb line, double w) {
    Ellipse(cx, cy, rx, ry, fill);
    EllipseLine(cx, cy, rx, ry, w, line);
}

void Painter::PolyO(std::initializer_list<double> xy, Rgb fill, Rgb line, double w) {
    std::vector<double> v(xy);
    Poly(v, fill);
    PolyLine(v, w, line, true);
}

void Painter::BoxO(double x0, double y0, double x1, double y1, double r, Rgb fill, Rgb line, double w) {
    Box(x0, y0, x1, y1, r, fill);
    BoxLine(x0, y0, x1, y1, r, w, line);
}

void Painter::Rect(double x0, double y0, double x1, double y1, Rgb fill) {
    TCanvas& c = Canvas();
    c.Brush.Style = bsSolid;
    c.Brush.Color = ToColor(fill);
    TRect r = ::Rect(static_cast<int>(std::lround(PX(x0))), static_cast<int>(std::lround(PY(y0))),
                     static_cast<int>(std::lround(PX(x1))), static_cast<int>(std::lround(PY(y1))));
    // The fill goes through the canvas and bypasses Put, so the painter's clip has to be applied
    // here by hand.
    r.Left = std::max(r.Left, clip.Left);
    r.Top = std::max(r.Top, clip.Top);
    r.Right = std::min(r.Right, clip.Right);
    r.Bottom = std::min(r.Bottom, clip.Bottom);
    if (r.Right > r.Left && r.Bottom > r.Top) c.FillRect(r);
}

void Painter::Gradient(double x0, double y0, double x1, double y1, Rgb top, Rgb bottom) {
    int a = static_cast<int>(std::lround(PY(y0))), b = static_cast<int>(std::lround(PY(y1)));
    for (int y = a; y < b; ++y) {
        double v = (y + 0.5 - oy) / s;
        // The half-pixel steps turn the row back into exactly one pixel row for Rect. Five rows
        // get the weights 0, 0.25, 0.5, 0.75 and 1, and a single row takes the top colour. The
        // weights come from the unclipped height, so clipping does not shift the colours.
        Rect(x0, v - 0.5 / s, x1, v + 0.5 / s, Mix(top, bottom, b - a > 1 ? double(y - a) / (b - a - 1) : 0));
    }
}

void Painter::Grain(double x0, double y0, double x1, double y1, double amount, uint32_t seed) {
    int a = std::max(clip.Left, static_cast<int>(std::lround(PX(x0))));
    int b = std::min(clip.Right, static_cast<int>(std::lround(PX(x1))));
    int c = std::max(clip.Top, static_cast<int>(std::lround(PY(y0))));
    int d = std::min(clip.Bottom, static_cast<int>(std::lround(PY(y1))));
    for (int y = c; y < d; ++y)
        for (int x = a; x < b; ++x) {
            // Stretches the lattice value to -1..1. It is taken at whole pixel positions with no
            // smoothing, so neighbouring pixels vary independently.
            double n = Lattice(x, y, seed) * 2 - 1;
            Put(x, y, Shade(Get(x, y), 1 + n * amount));
        }
}

namespace {
void SetFont(TCanvas& c, const char* font, int pixels, Rgb col, TFontStyles style) {
    c.Font.Name = font;
    c.Font.SetHeight(-pixels);
    c.Font.Color = ToColor(col);
    c.Font.Style = style;
    // A clear brush keeps the canvas from painting a box behind the letters. The callers set it
    // back to solid for later fills.
    c.Brush.Style = bsClear;
}
} // namespace

void Painter::Text(int x, int y, const AnsiString& text, const char* font, int pixels, Rgb c, TFontStyles style) {
    SetFont(Canvas(), font, pixels, c, style);
    Canvas().TextOut(x, y, text);
    Canvas().Brush.Style = bsSolid;
}

int Painter::TextWidth(const AnsiString& text, const char* font, int pixels, TFontStyles style) {
    SetFont(Canvas(), font, pixels, Rgb{}, style);
    int w = Canvas().TextWidth(text);
    Canvas().Brush.Style = bsSolid;
    return w;
}

void Painter::TextCentred(double cx, double cy, const AnsiString& text, const char* font, int pixels, Rgb c,
                          TFontStyles style, const Rgb* shadow) {
    // The font must be set before measuring, since width and height depend on it. Text sets it
    // again with each colour, and the shadow is drawn first so that the text covers it.
    SetFont(Canvas(), font, pixels, c, style);
    int w = Canvas().TextWidth(text), h = Canvas().TextHeight(text);
    int x = static_cast<int>(std::lround(PX(cx) - w / 2.0)), y = static_cast<int>(std::lround(PY(cy) - h / 2.0));
    if (shadow) Text(x + 1, y + 1, text, font, pixels, *shadow, style);
    Text(x, y, text, font, pixels, c, style);
}

void Prepare(TBitmap& b, int w, int h, Rgb fill) {
    b.SetSize(w, h);
    b.SetPixelFormat(pf24bit);
    b.Canvas()->Brush.Style = bsSolid;
    b.Canvas()->Brush.Color = ToColor(fill);
    b.Canvas()->FillRect(::Rect(0, 0, w, h));
}

void Save(const TBitmap& b, const std::string& path) {
    if (!b.SaveToFile(path)) throw std::runtime_error("cannot write " + path);
}

void Shrink(TBitmap& dst, const TRect& r, const TBitmap& src, const TRect& from) {
    Painter out(dst);
    // The cast is only there because Painter takes a writable bitmap; this painter is const and is
    // only read from.
    const Painter in(const_cast<TBitmap&>(src));
    double sx = double(from.Width()) / r.Width(), sy = double(from.Height()) / r.Height();
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            int x0 = from.Left + static_cast<int>(x * sx), x1 = from.Left + static_cast<int>((x + 1) * sx);
            int y0 = from.Top + static_cast<int>(y * sy), y1 = from.Top + static_cast<int>((y + 1) * sy);
            // When enlarging, a source cell can round to no width at all. Taking at least one
            // pixel keeps the divisor n above zero. When shrinking 300 columns to 100, target
            // column 1 averages source columns 3 to 5.
            x1 = std::max(x1, x0 + 1);
            y1 = std::max(y1, y0 + 1);
            int n = 0, tr = 0, tg = 0, tb = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    Rgb c = in.Get(xx, yy);
                    tr += c.r;
                    tg += c.g;
                    tb += c.b;
                    ++n;
                }
            out.Put(r.Left + x, r.Top + y, Rgb{tr / n, tg / n, tb / n});
        }
}
