// SPDX-License-Identifier: MIT
#pragma once
// The furniture every full screen is built from: framed windows, the title bar over
// rows 1..23 (or 24), the quiz information panel and the bottom continue line.
#include <cstdint>
#include <string>

namespace qp {

// Frame characters: top-left, top line, top-right, left side, right side,
// bottom-left, bottom line, bottom-right.
struct BoxChars {
  uint8_t topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
};

// The program's one frame set, the double line.
extern const BoxChars doubleLineBox;

// The frame and its title (cut to x2 - x1 characters, centred in the top border).
// Positions are relative to the console window, and writes are cut at its right edge.
void drawFramedWindow(int x1, int y1, int x2, int y2, const std::string& title, uint8_t attr,
                      const BoxChars& box);

// The frame in frameAttr, then the console window becomes the inside, cleared in
// innerAttr, which stays the console's text attribute. The caller sets the window back.
void openTextPanel(int x1, int y1, int x2, int y2, const std::string& title, uint8_t innerAttr, uint8_t frameAttr,
                   const BoxChars& box);

// How far down the title bar's frame reaches, and what its inside shows.
enum class BarHeight { ToRow23, ToRow24 };
enum class BarInside { Plain, Shaded };

// The background of a full screen: the console window cleared black, a frame over
// rows 1..23 or 1..24 with the title, the inside plain or shaded.
// Leaves the console window the full screen and console output yellow on blue.
void drawTitleBar(const std::string& title, BarHeight height, BarInside inside);

// The title screen's box with the caption, the title in capitals, "created by", the
// author and the question count; console output, black on light grey.
void showInfoPanel(const std::string& caption, const std::string& title, const std::string& author,
                   int32_t count);

// Rows 24 and 25 black on cyan with the continue prompt; does not wait.
void showContinueLine();

}  // namespace qp
