// SPDX-License-Identifier: MIT
#pragma once
// Code page 437, the PC's character set: every byte a screen cell can hold.
#include <cstdint>
#include <string>
#include <string_view>

namespace qp {

// The glyph of a character code, 0..255 (0 is drawn as a blank).
char32_t cp437ToUnicode(uint8_t code);

// The code of a Unicode character in code page 437, or -1 when it has none.
// ASCII maps to itself; the glyphs of codes 1..31 and 127 are not given back.
int unicodeToCp437(char32_t ch);

void appendUtf8(std::string& out, char32_t c);
std::string cp437ToUtf8(const std::string& bytes);

// Empty or only blanks (code 32): a text the screen shows as nothing, and that the quiz
// readers neither list by nor count as information.
bool isBlank(std::string_view s);

// The character the screen shows for one that code page 437 lacks.
inline constexpr char kStandIn = '?';

// A file name as the screen shows it. The system keeps names in UTF-8: each character
// becomes its code page 437 code, and one the code page lacks the stand-in. A name
// that is not UTF-8 (written by a system of another code page) is shown as its bytes.
std::string fileNameToCp437(const std::string& name);

}  // namespace qp
