// The lines the Windows text layout call draws a text in: breaks at spaces, between double-byte characters
// and at CR/LF, with closing punctuation kept off the start of a line and opening punctuation off its end.
#pragma once

#include <vector>

#include "platform/Graphics.h"

struct TextLine {
    AnsiString text; // without the line break and the spaces it broke at
    int width = 0;   // without trailing spaces
};

// The lines of the text in the font for a rectangle `width` pixels wide, as DrawText with these format
// flags lays them out (DT_WORDBREAK, DT_SINGLELINE; the others do not change the lines).
std::vector<TextLine> LayOutText(const TFont& font, const AnsiString& text, int width, unsigned format);
