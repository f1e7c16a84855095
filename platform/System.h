// Basic types and operating-system services shared by every layer: the game's byte string, the program
// folder, sleeping and the millisecond clock.
#pragma once

#include <cstdint>
#include <string>

// The game's text: GBK bytes, in memory and in files.
using AnsiString = std::string;

// The folder of the running executable, ending in '/'; empty when it cannot be found.
AnsiString GetExeFolder();

// Suspends the calling thread.
void Sleep(uint32_t milliseconds);

// Milliseconds since an arbitrary start, monotonic.
uint32_t GetTickCount();

AnsiString IntToStr(int64_t value);
