// Conversion between the game's GBK texts and the UTF-8 that fonts, window titles and the system
// message box take. Only drawing and the operating-system seams convert; the game keeps GBK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bytes that are not valid GBK become U+FFFD; never fails.
std::string GbkToUtf8(const std::string& gbk);

// Characters GBK cannot hold become '?'; invalid UTF-8 bytes likewise.
std::string Utf8ToGbk(const std::string& utf8);

// The code points of a GBK text, one per character, invalid bytes as U+FFFD.
std::vector<uint32_t> GbkToCodePoints(const std::string& gbk);

// True for a byte that starts a double-byte GBK character.
inline bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
