// SPDX-License-Identifier: MIT
#pragma once
// Stand-ins for the code page 437 glyphs on a terminal without UTF-8: line drawing
// through the terminal's line set, ASCII for the rest.
#include <cstdint>

namespace qp {

// The pieces of the terminal's line-drawing set the stand-ins use.
enum class LineGlyph : uint8_t {
  None,
  VLine,
  HLine,
  UpperLeft,
  UpperRight,
  LowerLeft,
  LowerRight,
  LeftTee,
  RightTee,
  BottomTee,
  TopTee,
  Plus,
  Board,
  Block,
  Degree,
  PlusMinus,
  Bullet,
};

// Either a line-drawing piece, or (line None) a printable ASCII character.
struct NarrowGlyph {
  LineGlyph line = LineGlyph::None;
  char ascii = ' ';
  bool operator==(const NarrowGlyph&) const = default;
};

NarrowGlyph narrowGlyph(uint8_t ch);

}  // namespace qp
