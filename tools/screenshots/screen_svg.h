// SPDX-License-Identifier: MIT
#pragma once
// Draws a text screen as an SVG picture the way a PC's colour text mode showed it: the
// 16 colours of its palette, cells of 9 x 16 pixels, the box-drawing, block and shade
// characters of code page 437 drawn as shapes (so frames join whatever font the viewer
// has), the other characters as text, blinking cells blinking.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/pty_player.h"

namespace qp::screenshots {

struct PcCell {
  char32_t ch = U' ';
  int fg = 7, bg = 0;  // PC colours 0..15
  bool blink = false;
};

struct PcScreen {
  int rows = 25, cols = 80;
  std::vector<PcCell> cells;                  // row by row
  std::optional<std::pair<int, int>> cursor;  // row and column from 1, when shown
  const PcCell& at(int row, int col) const { return cells[static_cast<size_t>((row - 1) * cols + (col - 1))]; }
};

// The PC colour (0..15) nearest to a colour as the terminal shows it; the terminal's
// default colours stand for light grey on black.
int pcColour(const VTermColor& c, bool foreground);

// The screen of the player in the harness, in PC colours.
PcScreen capturePcScreen(const e2e::PtyPlayer& player);

std::string renderSvg(const PcScreen& screen);

}  // namespace qp::screenshots
