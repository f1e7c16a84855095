// Pictures and drawing: colours,
// off-screen bitmaps of 4-byte pixels, a canvas with pen, brush and font, Windows bitmap files and the
// Windows text layout call. Drawing follows the Windows rules (right and bottom edges outside, line end
// point not painted) and is clipped to the target; nothing here needs a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/System.h"

// 0x00BBGGRR: red in the low byte, as the game writes its colours (8698330 is RGB(218, 185, 132)).
using TColor = uint32_t;

constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// No colour at all (a bitmap without pixels has no transparent colour).
constexpr TColor clNone = 0x1FFFFFFF;
// What `TCanvas::Pixels` reports for a point outside the bitmap.
constexpr TColor clInvalid = 0xFFFFFFFF;

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

// Right and bottom lie outside the rectangle, as in Windows.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool Overlaps(const TRect& o) const { return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom; }
    bool operator==(const TRect&) const = default;
};

// The part two rectangles share; an empty rectangle where they share nothing.
TRect OverlapRect(const TRect& a, const TRect& b);
// The rectangle around both; an empty one adds nothing.
TRect UnionRect(const TRect& a, const TRect& b);

constexpr TPoint Point(int x, int y) { return TPoint{x, y}; }
constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
constexpr TRect Bounds(int left, int top, int width, int height) {
    return TRect{left, top, left + width, top + height};
}

enum TPixelFormat { pfDevice, pf24bit, pf32bit };
enum TPenStyle { psSolid, psClear };
enum TBrushStyle { bsSolid, bsClear };

// A set of font styles: combine with |, 0 is plain.
using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// Size is in points at 96 pixels per inch; Height is in pixels, negative for the character height (the
// em) and positive for the cell height. Setting one sets the other.
class TFont {
public:
    AnsiString Name = "Arial";
    TColor Color = clBlack;
    TFontStyles Style = 0;

    int Size() const;
    void SetSize(int points);
    int Height() const { return height; }
    void SetHeight(int pixels) { height = pixels; }
    // Pixels per inch of the surface the font draws on; only 96 is ever used.
    int PixelsPerInch() const { return 96; }
    void Assign(const TFont& other) { *this = other; }

private:
    int height = -11; // 8 points
};

class TBitmap;

class TCanvas {
public:
    explicit TCanvas(TBitmap* target) : target(target) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    // Where the next `LineTo` starts; `TextOut` leaves it after the text.
    TPoint PenPos;

    TBitmap* Bitmap() const { return target; }

    // Drawing can be held to one rectangle of the bitmap (a repaint of only what changed); every routine
    // leaves the pixels outside it as they are. Unclipped, the whole bitmap is the clip.
    void SetClip(const TRect& r) {
        clip = r;
        clipped = true;
    }
    void ClearClip() { clipped = false; }
    bool Clipped() const { return clipped; }
    TRect ClipRect() const;

    // Fills with the brush; nothing with a clear brush.
    void FillRect(const TRect& r);
    // One pixel wide, inside the rectangle, in the brush colour.
    void FrameRect(const TRect& r);
    // Outline in the pen (inside the rectangle, Width pixels thick), interior in the brush.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void MoveTo(int x, int y) { PenPos = Point(x, y); }
    // Paints from the pen position up to, not including, (x, y).
    void LineTo(int x, int y);

    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

    // GBK text with its top left at (x, y); the background is filled with the brush unless it is clear.
    void TextOut(int x, int y, const AnsiString& text);
    int TextWidth(const AnsiString& text);
    int TextHeight(const AnsiString& text);
    TPoint TextExtent(const AnsiString& text) { return Point(TextWidth(text), TextHeight(text)); }

    // Copies the whole source with its top left at (x, y), leaving out its transparent colour when the
    // source is transparent.
    void Draw(int x, int y, const TBitmap* source);
    // Copies one cell of the source with its top left at (x, y), leaving out the colour of the cell's
    // bottom-left pixel, as drawing the cell cut out into a transparent bitmap of its own would.
    void DrawCell(int x, int y, const TBitmap* source, const TRect& cell);
    // Scales the whole source into the rectangle (nearest pixel), honouring its transparency likewise.
    void StretchDraw(const TRect& dest, const TBitmap* source);
    // Copies the source's rectangle onto this one, scaling when the sizes differ. Parts of the source
    // rectangle that lie outside the source bitmap leave the destination as it was.
    void CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect);

private:
    TBitmap* target;
    TRect clip;
    bool clipped = false;
};

class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    // Resizing keeps the pixels that still fit; new pixels are white.
    void SetWidth(int w) { SetSize(w, height); }
    void SetHeight(int h) { SetSize(width, h); }
    void SetSize(int w, int h);
    bool Empty() const { return width == 0 || height == 0; }

    // Every format keeps 4 bytes a pixel in memory; the format decides what a file gets and whether the
    // alpha blend accepts the bitmap (only pf32bit). A new bitmap is pfDevice.
    TPixelFormat PixelFormat() const { return format; }
    void SetPixelFormat(TPixelFormat f) {
        if (f != format) ++generation;
        format = f;
    }

    // Row y, top row 0: Width pixels of 4 bytes, blue, green, red, and a fourth byte that drawing sets to
    // 0 and only 32-bit files fill. Null for a row outside the bitmap.
    uint8_t* ScanLine(int y);
    const uint8_t* ScanLine(int y) const;

    TCanvas* Canvas() { return canvas.get(); }
    const TCanvas* Canvas() const { return canvas.get(); }

    // With Transparent set, Draw and StretchDraw leave out the transparent colour: the fixed one when it
    // was set, otherwise the colour of the bottom-left pixel.
    bool Transparent() const { return transparent; }
    void SetTransparent(bool on) {
        if (on != transparent) ++generation;
        transparent = on;
    }
    TColor TransparentColor() const;
    void SetTransparentColor(TColor c) {
        if (c != transparentColor || !fixedTransparentColor) ++generation;
        transparentColor = c;
        fixedTransparentColor = true;
    }

    // Moves on whenever the bitmap may have been drawn on or changed in any other way that shows (a row
    // handed out for writing counts), so whoever shows it can tell that it needs showing again.
    uint64_t Generation() const { return generation; }

    // Windows bitmap files: 1, 4, 8, 24 and 32 bits, bottom-up or top-down. Anything missing, cut short
    // or malformed is refused with false and leaves the bitmap as it was. A 32-bit file gives pf32bit,
    // every other pf24bit.
    bool LoadFromFile(const AnsiString& fileName);
    // The same from a file's bytes in memory.
    bool LoadFromBytes(const std::vector<uint8_t>& file);
    // The picture's size from the file's header, true where LoadFromFile would load it (short of the disk
    // failing meanwhile).
    static bool ReadFileSize(const AnsiString& fileName, int& w, int& h);
    // Loads only the part of the file's picture inside `part`, as LoadFromFile would and then a copy of that
    // part, reading only its rows: `part` becomes the part cut to the picture, and the bitmap its size. A picture
    // far larger than the part is then never held whole.
    bool LoadPartFromFile(const AnsiString& fileName, TRect& part);
    // 32 bits for pf32bit, 24 otherwise; false when the file cannot be written.
    bool SaveToFile(const AnsiString& fileName) const;
    // An opaque PNG of the pixels for a person to look at (screenshots, contact sheets); false when the
    // file cannot be written. The game itself reads and writes only bitmaps.
    bool SaveToPngFile(const std::string& fileName) const;

    // Copies size, pixels, format and transparency; the pixels are shared as SharePixels shares them.
    void Assign(const TBitmap& other);
    // Takes the other's size, pixels and format as loading a file does (transparency stays), without copying
    // the pixels: both read the same memory until one of them is drawn on, which then takes a copy of its
    // own. So one picture kept in memory serves every bitmap that shows it.
    void SharePixels(const TBitmap& other);
    // True when both show the same picture because they read the same pixel memory (one shared from the other,
    // or both from one kept picture file, neither drawn on since), at the same size, format and transparency:
    // whoever keeps such a bitmap of what it last drew can tell that drawing it again would change nothing.
    bool SharesPixelsWith(const TBitmap& other) const;

private:
    int width = 0;
    int height = 0;
    TPixelFormat format = pfDevice;
    bool transparent = false;
    bool fixedTransparentColor = false;
    TColor transparentColor = clNone;
    uint64_t generation = 0;
    // Shared with other bitmaps through SharePixels and Assign; null while the bitmap has none.
    std::shared_ptr<std::vector<uint8_t>> pixels;
    std::unique_ptr<TCanvas> canvas;
    // The pixels to write into, copied first while another bitmap shares them.
    std::vector<uint8_t>& OwnPixels();
};

// Flags of the Windows text layout call.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

// Lays out GBK text in the rectangle in the canvas's font and colour (background as TextOut) and returns
// the height of the text. With DT_WORDBREAK lines break at spaces, between double-byte characters (never
// before closing punctuation) and at CR/LF. DT_CALCRECT draws nothing and sets the rectangle's bottom
// (and its right to the widest line when that is wider). DT_VCENTER and DT_BOTTOM apply to single lines.
// '&' is drawn as it stands, whatever the flags.
int DrawText(TCanvas* canvas, const AnsiString& text, TRect& rect, unsigned format);
