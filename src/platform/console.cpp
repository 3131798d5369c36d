// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include "platform/pc_input.h"
#include "platform/video.h"

namespace qp::console {

namespace {

// Draws text into video memory at its cursor, confined to a window. Output passes through putChar,
// which wraps at the right edge and calls lineFeed, which scrolls the window's cells alone. The
// cursor lives in VideoMemory in absolute screen coordinates, so gotoXY, whereX and whereY convert
// to and from window positions. readLine echoes through the same putChar.
Window gWin;
uint8_t gAttr = 0x07;

void scrollUp() {
  VideoMemory& v = video();
  // Going from the top down, each row is read before it is overwritten; the other direction would
  // smear the bottom row upwards.
  for (int row = gWin.y1; row < gWin.y2; ++row)
    for (int col = gWin.x1; col <= gWin.x2; ++col)
      v.put(col, row, v.at(col, row + 1).ch, v.at(col, row + 1).attr);
  for (int col = gWin.x1; col <= gWin.x2; ++col) v.put(col, gWin.y2, ' ', gAttr);
}

void lineFeed() {
  VideoMemory& v = video();
  if (v.cursorRow >= gWin.y2) {
    scrollUp();
    v.cursorRow = gWin.y2;
  } else {
    v.cursorRow++;
  }
}

void putChar(uint8_t ch) {
  VideoMemory& v = video();
  if (ch == '\r') {
    v.cursorCol = gWin.x1;
    return;
  }
  if (ch == '\n') {
    lineFeed();
    return;
  }
  v.put(v.cursorCol, v.cursorRow, ch, gAttr);
  // The wrap happens as soon as the last column is drawn. A full 80-column line followed by CR LF
  // therefore leaves an empty row below it.
  if (v.cursorCol >= gWin.x2) {
    v.cursorCol = gWin.x1;
    lineFeed();
  } else {
    v.cursorCol++;
  }
}

}  // namespace

void setWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > 80 || y2 > 25 || x1 > x2 || y1 > y2) return;
  gWin = Window{x1, y1, x2, y2};
  video().cursorCol = x1;
  video().cursorRow = y1;
}

Window window() { return gWin; }
void setAttr(uint8_t a) { gAttr = a; }
uint8_t attr() { return gAttr; }

void clear() {
  VideoMemory& v = video();
  for (int row = gWin.y1; row <= gWin.y2; ++row)
    for (int col = gWin.x1; col <= gWin.x2; ++col) v.put(col, row, ' ', gAttr);
  v.cursorCol = gWin.x1;
  v.cursorRow = gWin.y1;
}

void gotoXY(int col, int row) {
  // With x1 = 10, column 1 becomes 10 and column 5 becomes 14.
  int x = gWin.x1 + col - 1, y = gWin.y1 + row - 1;
  if (col < 1 || row < 1 || x > gWin.x2 || y > gWin.y2) return;
  video().cursorCol = x;
  video().cursorRow = y;
}

int whereX() { return video().cursorCol - gWin.x1 + 1; }
int whereY() { return video().cursorRow - gWin.y1 + 1; }

void write(const std::string& text) {
  for (char c : text) putChar(static_cast<uint8_t>(c));
}

void writeLine(const std::string& text) {
  write(text);
  putChar('\r');
  putChar('\n');
}

std::string readLine(int maxLength) {
  std::string line;
  VideoMemory& v = video();
  for (;;) {
    Keystroke k = readKeystroke();
    if (k.ascii == 0) continue;  // extended keys give no character
    if (k.ascii == '\r') break;
    if (k.ascii == 8 || k.ascii == 127) {
      if (line.empty()) continue;
      line.pop_back();
      // Step back over the echoed character, also across a wrapped line.
      if (v.cursorCol > gWin.x1) {
        v.cursorCol--;
      } else if (v.cursorRow > gWin.y1) {
        v.cursorRow--;
        // At the left edge the previous character ended the row above.
        v.cursorCol = gWin.x2;
      }
      v.put(v.cursorCol, v.cursorRow, ' ', gAttr);
      continue;
    }
    // Enter and Backspace are handled above, so they still work when the line is full.
    if (k.ascii < 32 || static_cast<int>(line.size()) >= maxLength) continue;
    line.push_back(static_cast<char>(k.ascii));
    putChar(k.ascii);
  }
  writeLine();
  return line;
}

void reset() {
  gWin = Window{};
  gAttr = 0x07;
}

}  // namespace qp::console
