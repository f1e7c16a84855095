#include "platform/Fonts.h"

#include "platform/Charset.h"

// Interim measuring until the font faces are wired: a fixed advance per character, nothing drawn.

namespace {

// GBK characters by their bytes: a lead byte and a trail byte make one, anything else stands alone.
std::vector<TextChar> SplitGbk(const AnsiString& text) {
    std::vector<TextChar> chars;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = 1;
        if (IsGbkLeadByte(c) && i + 1 < text.size()) {
            unsigned char t = static_cast<unsigned char>(text[i + 1]);
            if (t >= 0x40 && t <= 0xFE && t != 0x7F) n = 2;
        }
        chars.push_back(TextChar{i, n, c, 0});
        i += n;
    }
    std::vector<uint32_t> codes = GbkToCodePoints(text);
    if (codes.size() == chars.size()) {
        for (size_t k = 0; k < chars.size(); ++k)
            chars[k].code = codes[k];
    } else {
        for (TextChar& ch : chars) {
            std::vector<uint32_t> one = GbkToCodePoints(text.substr(ch.offset, ch.bytes));
            ch.code = one.size() == 1 ? one[0] : 0xFFFD;
        }
    }
    return chars;
}

} // namespace

int FontEmPixels(const TFont& font) {
    int h = font.Height();
    return h < 0 ? -h : (h * 4 + 2) / 5;
}

std::vector<TextChar> FontLayoutChars(const TFont& font, const AnsiString& text) {
    std::vector<TextChar> chars = SplitGbk(text);
    for (TextChar& c : chars)
        c.advance = c.bytes < 2 ? FontEmPixels(font) / 2 : FontEmPixels(font);
    return chars;
}

int FontTextWidth(const TFont& font, const AnsiString& text) {
    int w = 0;
    for (const TextChar& c : FontLayoutChars(font, text))
        w += c.advance;
    return w;
}

int FontLineHeight(const TFont& font) {
    return FontEmPixels(font) * 5 / 4 + 1;
}

void FontDrawText(TBitmap&, const TFont&, int, int, const AnsiString&, const TRect&) {}

AnsiString MissingFontMessage() {
    return "";
}

std::string FontFileFor(const AnsiString&, TFontStyles) {
    return "";
}
std::string FontFileForChar(const AnsiString&, TFontStyles, uint32_t) {
    return "";
}
