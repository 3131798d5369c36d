// SPDX-License-Identifier: MIT
#pragma once
// The console: output at the cursor in the current text attribute, inside the
// current console window, with wrap and scroll; clearing; and line input with echo.
// Positions given to the console are relative to its window, from 1.
#include <cstdint>
#include <string>

namespace qp::console {

struct Window {
  int x1 = 1, y1 = 1, x2 = 80, y2 = 25;  // screen coordinates, inclusive
};

void setWindow(int x1, int y1, int x2, int y2);  // ignored when outside the screen
Window window();
void setAttr(uint8_t attr);
uint8_t attr();

void clear();                   // the window in the text attribute; cursor to (1, 1)
void gotoXY(int col, int row);  // relative to the window; ignored outside it
int whereX();                   // cursor relative to the window
int whereY();

void write(const std::string& text);  // CR and LF move the cursor; other bytes are drawn
void writeLine(const std::string& text = "");

// Reads one line typed at the cursor, echoed, with Backspace; ends with Enter.
// At most maxLength characters; keys that give no character are ignored.
std::string readLine(int maxLength = 255);

void reset();  // the state at start-up: full screen, light grey on black

}  // namespace qp::console
