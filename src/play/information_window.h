// SPDX-License-Identifier: MIT
#pragma once
// The window with a question's information lines, over the lower half of the screen.
#include <array>
#include <string>

namespace qp {

// Where the window goes: as many rows as the last non-blank line needs, as wide as the
// widest non-blank line (blank lines do not count, however long), centred.
struct InformationGeometry {
  int last = 0;                            // number of the last non-blank line, 0 when all are blank
  int width = 0;                           // greatest length among the non-blank lines
  int x = 40;                              // column of the text: (80 - width) div 2
  int x1 = 38, y1 = 14, x2 = 42, y2 = 15;  // the window's frame
};
InformationGeometry informationGeometry(const std::array<std::string, 7>& lines);

// The lines in a white-on-red window, the continue line, a timed wait of 60 s that a
// key or a button ends, then the window closes and gives back what it covered. The
// continue line stays on rows 24 and 25.
void showInformation(const std::array<std::string, 7>& lines);

}  // namespace qp
