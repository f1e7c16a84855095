// The system message box, drawn by the platform itself in its own fonts, so a Chinese text reads on any
// desktop: a caption strip, the icon the flags ask for, the text wrapped to fit the screen, and the buttons.
// The layout is a plain function of the text, the flags and the screen; the box only paints and answers.
#pragma once

#include <vector>

#include "platform/TextLayout.h"

struct TMessageBoxButton {
    TRect place; // in the box
    AnsiString caption;
    int answer = IDOK;
    const char* name = ""; // the control's name
};

struct TMessageBoxLayout {
    TRect box;     // on the screen
    TRect caption; // the caption strip, in the box
    TRect icon;    // in the box; empty without an icon
    TRect text;    // the lines' rectangle, in the box
    int lineHeight = 0;
    std::vector<TextLine> lines;
    std::vector<TMessageBoxButton> buttons;
    int escapeAnswer = IDOK; // what Esc and the closing of the window answer
};

// The fonts of the box: the text, and the caption strip's.
TFont MessageBoxFont();
TFont MessageBoxCaptionFont();

// Where everything goes: the text wrapped (at spaces, between double-byte characters, and inside a word that
// is wider than a line by itself) to at most MaxWidth, the box no wider and no higher than the screen (lines
// that do not fit end in "..."), centred over the owner window (or the screen when it is empty) and moved
// wholly onto the screen.
TMessageBoxLayout LayOutMessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags, TRect screen,
                                   TRect owner);

// Shows the box modally over the top modal form or the main form and returns the answer (IDOK, IDYES, IDNO
// or IDCANCEL). The form is named "frmSystemBox"; its buttons "btnOk", "btnYes", "btnNo", "btnCancel".
int ShowSystemMessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags);
