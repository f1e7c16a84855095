/*
 * Asks Linux and the standard library for the program's folder, pauses, time and memory trimming.
 */
#include "platform/core/System.h"

// <chrono> itself cannot be compiled for a GBK execution charset; <thread> brings the clocks.
#include <thread>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

AnsiString GetExeFolder() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return AnsiString();
    // readlink writes no ending zero, so the length comes from `n`.
    AnsiString path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    if (slash == AnsiString::npos) return AnsiString();
    return path.substr(0, slash + 1);
}

void Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

uint32_t GetTickCount() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Cut to 32 bits, the count starts again at 0 after 4294967296 ms, about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

AnsiString IntToStr(int64_t value) { return std::to_string(value); }
