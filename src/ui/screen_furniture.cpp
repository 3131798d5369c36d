// SPDX-License-Identifier: MIT
#include "ui/screen_furniture.h"

#include <algorithm>

#include "platform/console.h"
#include "ui/console_helpers.h"
#include "ui/kit.h"
#include "ui/text.h"

namespace qp {

// Draws frames, panels and prompts on shared console state: the current window and text attribute.
// The frame routines place cells relative to that window, while window bounds are set in screen
// coordinates. openTextPanel draws through drawFramedWindow and then narrows the window to the
// inside; drawTitleBar builds on openTextPanel and widens the window again.
const BoxChars doubleLineBox{201, 205, 187, 186, 186, 200, 205, 188};

namespace {

void putInWindow(int col, int row, uint8_t ch, uint8_t attr) { repeatInWindow(col, row, 1, ch, attr); }

}  // namespace

void drawFramedWindow(int x1, int y1, int x2, int y2, const std::string& title, uint8_t attr,
                      const BoxChars& box) {
  putInWindow(x1, y1, box.topLeft, attr);
  repeatInWindow(x1 + 1, y1, x2 - x1 - 1, box.top, attr);
  putInWindow(x2, y1, box.topRight, attr);
  // The corners are written separately, so a frame of two rows gets no side characters.
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    putInWindow(x1, y, box.left, attr);
    putInWindow(x2, y, box.right, attr);
  }
  putInWindow(x1, y2, box.bottomLeft, attr);
  repeatInWindow(x1 + 1, y2, x2 - x1 - 1, box.bottom, attr);
  putInWindow(x2, y2, box.bottomRight, attr);

  if (title.empty() || x2 - x1 <= 0) return;
  std::string cut = title.substr(0, static_cast<size_t>(x2 - x1));
  int length = static_cast<int>(cut.size());
  // The division rounds down: with x1 = 1, x2 = 80 and 10 characters, the title starts in column 1
  // + 69 / 2 + 1 = 36.
  writeInWindow(x1 + (x2 - x1 - length) / 2 + 1, y1, cut, attr);
}

void openTextPanel(int x1, int y1, int x2, int y2, const std::string& title, uint8_t innerAttr, uint8_t frameAttr,
                   const BoxChars& box) {
  drawFramedWindow(x1, y1, x2, y2, title, frameAttr, box);
  console::setAttr(innerAttr);
  // The frame was drawn relative to the console window and cut at its edges: its
  // inside in screen terms, cut the same way.
  console::Window w = console::window();
  // Window column c is screen column w.x1 + c - 1. A frame from 1 to 80 in a window starting at 1
  // therefore has its inside from 2 to 79.
  int left = std::max(w.x1 + x1, w.x1), top = std::max(w.y1 + y1, w.y1);
  int right = std::min(w.x1 + x2 - 2, w.x2), bottom = std::min(w.y1 + y2 - 2, w.y2);
  // A frame with no inside (a list of no entries) has nothing to clear; the console
  // window then stays as it was rather than clearing whatever window is current.
  if (left > right || top > bottom) return;
  console::setWindow(left, top, right, bottom);
  console::clear();
}

void drawTitleBar(const std::string& title, BarHeight height, BarInside inside) {
  int bottom = height == BarHeight::ToRow23 ? 23 : 24;
  setTextColours(colours::kTitleBarScreen);
  console::clear();
  openTextPanel(1, 1, 80, bottom, title, attributeOf(colours::kTitleBar), attributeOf(colours::kTitleBarFrame),
                doubleLineBox);
  if (inside == BarInside::Shaded) fillArea(2, 2, 79, bottom - 1, colours::kShade, 178);
  // openTextPanel left the window at the frame's inside; without this, later window-relative
  // output would be shifted and cut.
  console::setWindow(1, 1, 80, 25);
}

void showInfoPanel(const std::string& caption, const std::string& title, const std::string& author,
                   int32_t count) {
  fillBox(18, 8, 62, 14, colours::kInfoPanel, 2);
  setTextColours(colours::kInfoPanel);
  const std::string lines[4] = {caption, upperCase(title), "created by", author};
  // Rows 9 to 12 take the four lines, each padded to 40 columns, which leaves row 13 for the
  // count.
  for (int i = 0; i < 4; ++i) {
    moveCursor(20, 9 + i);
    console::write(centreText(lines[i], 40, ' '));
  }
  moveCursor(30, 13);
  console::write("contains " + std::to_string(count) + " question(s).");
}

void showContinueLine() {
  fillBox(1, 24, 80, 25, colours::kHelpLine, 0);
  writeAt(2, 24, colours::kHelpLine, centreText("Press any key or Mouse Right Button to continue", 78, ' '));
}

}  // namespace qp
