#pragma once
// Code page 437, the PC's character set: every byte a screen cell can hold.
#include <cstdint>
#include <string>

namespace qp {

// The glyph of a character code, 0..255 (0 is drawn as a blank).
char32_t cp437ToUnicode(uint8_t code);

// The code of a Unicode character in code page 437, or -1 when it has none.
// ASCII maps to itself; the glyphs of codes 1..31 and 127 are not given back.
int unicodeToCp437(char32_t ch);

void appendUtf8(std::string& out, char32_t c);
std::string cp437ToUtf8(const std::string& bytes);

}  // namespace qp
