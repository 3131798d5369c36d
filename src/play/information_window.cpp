// SPDX-License-Identifier: MIT
#include "play/information_window.h"

#include "ui/console_helpers.h"
#include "ui/kit.h"
#include "ui/screen_furniture.h"
#include "ui/text.h"

namespace qp {

// Sizes a window to its text, then shows it until the timed wait ends.
InformationGeometry informationGeometry(const std::array<std::string, 7>& lines) {
  InformationGeometry g;
  const LinesExtent extent = linesExtent(lines);
  g.last = extent.last;
  g.width = extent.width;
  g.x = (80 - g.width) / 2;
  g.x1 = g.x - 2;
  g.y1 = 14;
  g.x2 = g.x + g.width + 2;
  // Width 30 and last 3 give x 25, columns 23 to 57 and rows 14 to 18, with text on rows 15 to 17.
  g.y2 = g.last + 15;
  return g;
}

void showInformation(const std::array<std::string, 7>& lines) {
  hideCursor();
  const InformationGeometry g = informationGeometry(lines);
  openWindow(g.x1, g.y1, g.x2, g.y2, colours::kNoticeWindow, 2);
  // Blank lines before the last non-blank one keep their row.
  for (int i = 1; i <= g.last; ++i)
    writeAt(g.x, 14 + i, colours::kNoticeWindow, lines[static_cast<size_t>(i - 1)]);
  showContinueLine();
  timedWait(60000);
  closeWindow();
}

}  // namespace qp
