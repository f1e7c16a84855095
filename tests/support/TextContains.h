// Whether a text holds a part: the tests of the action screen read narrative lines by what they say.
#pragma once

#include "platform/core/System.h"

inline bool Contains(const AnsiString& text, const AnsiString& part) { return text.find(part) != AnsiString::npos; }
