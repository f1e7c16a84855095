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

// Hands the memory freed so far back to the operating system. The allocator keeps what a closed screen's
// large pictures took for later use, so the resident size would stay at the screen's peak; a screen that
// goes calls this.
void ReturnFreedMemory();

AnsiString IntToStr(int64_t value);

// Message-box flags and answers, in the Windows convention: the system message box and the game's own take
// the same values, and the world asks for boxes with them too.
const int32_t MB_OK = 0x00, MB_OKCANCEL = 0x01, MB_YESNOCANCEL = 0x03, MB_YESNO = 0x04, MB_ICONERROR = 0x10,
              MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
const int32_t MB_TYPEMASK = 0x0F, MB_ICONMASK = 0xF0; // the buttons part and the icon part of the flags
const int32_t IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;
