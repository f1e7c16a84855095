// Text in the game's fonts: the family names the game gives resolve through fontconfig to installed faces
// (metric-compatible ones for the Windows names), and every character comes from a face that has it, a
// Chinese face for the double-byte texts. Rendered glyphs and laid-out runs are cached, so repainting
// the same texts is cheap. Texts come in as GBK and are converted only here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Graphics.h"

// Pixels of the character height (the em) a font draws with.
int FontEmPixels(const TFont& font);

// One character of a GBK text: where its bytes lie, its code point and how far it moves the pen.
struct TextChar {
    size_t offset = 0;
    size_t bytes = 1;
    uint32_t code = 0;
    int advance = 0;
};

// The text cut into characters with their advances; their sum is the text's width.
std::vector<TextChar> FontLayoutChars(const TFont& font, const AnsiString& text);

// Sum of the advances of the text's characters.
int FontTextWidth(const TFont& font, const AnsiString& text);

// The height of one line of text: ascent plus descent of the font's own face.
int FontLineHeight(const TFont& font);

// Draws the text in the font's colour with the top of its line at y, inside the clip rectangle (which the
// caller has already cut to the target).
void FontDrawText(TBitmap& target, const TFont& font, int x, int y, const AnsiString& text, const TRect& clip);

// Why Chinese text cannot be drawn (no face for it is installed, with the package to install); empty when
// a face was found. The first drawing that lacks the face also writes this to the standard error.
AnsiString MissingFontMessage();

// The font file a family name and style resolve to, and the one that draws the given character; empty
// when none.
std::string FontFileFor(const AnsiString& name, TFontStyles style);
std::string FontFileForChar(const AnsiString& name, TFontStyles style, uint32_t codePoint);
