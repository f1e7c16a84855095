// The help page and the links of the game's windows, opened with the desktop's program. One that cannot be
// opened, at once or when the opener gives up, is told to the player in the game's message box with the
// page's full path or the link, so it can be opened by hand.
#pragma once

#include "platform/core/System.h"

enum class TOpened { HelpPage, Link };

// What the box says of a target that could not be opened: the target cut into lines the box's text width
// holds (after a slash where it can), so the whole of it shows.
AnsiString CannotOpenText(const AnsiString& target, TOpened what);

// Opens the target and tells the player should it fail.
void OpenForPlayer(const AnsiString& target, TOpened what);
