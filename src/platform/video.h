// SPDX-License-Identifier: MIT
#pragma once
// The PC's text screen: 80 x 25 cells of (character byte, attribute byte) and the
// hardware cursor. Every drawing operation of the kit writes here and nowhere else;
// the presenter copies it to the terminal when the program is about to wait.
#include <cstdint>

namespace qp {

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape : uint8_t { Normal, Off, FullBlock, HalfBlock };

struct VideoMemory {
  Cell cells[kScreenRows][kScreenCols];
  int cursorCol = 1;  // 1..80
  int cursorRow = 1;  // 1..25
  CursorShape cursorShape = CursorShape::Normal;

  // col and row from 1; out-of-screen positions are ignored by put and read as a blank.
  void put(int col, int row, uint8_t ch, uint8_t attr) {
    if (col >= 1 && col <= kScreenCols && row >= 1 && row <= kScreenRows)
      cells[row - 1][col - 1] = Cell{ch, attr};
  }
  Cell at(int col, int row) const {
    if (col >= 1 && col <= kScreenCols && row >= 1 && row <= kScreenRows) return cells[row - 1][col - 1];
    return Cell{};
  }
};

// The one screen of the program.
VideoMemory& video();

// An attribute byte from PC colours: a foreground of 16 or more (128 + c) blinks.
constexpr uint8_t makeAttr(int fore, int back) {
  return static_cast<uint8_t>(((fore >= 16) ? 0x80 : 0) | ((back & 7) << 4) | (fore & 15));
}

}  // namespace qp
