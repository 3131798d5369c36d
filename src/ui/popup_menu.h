// SPDX-License-Identifier: MIT
#pragma once
// The kit's framed vertical pop-up menu, described by a record of settings.
#include <string>
#include <vector>

namespace qp {

enum class ItemPrefix { None, Numbers, Letters };

struct PopUpMenuRecord {
  std::string title;
  std::string secondTitle;
  std::vector<std::string> items;
  ItemPrefix prefix = ItemPrefix::None;
  bool centreX = true;  // centred across the screen
  int left = 1;         // used when not centred
  int top = 1;
  int borderStyle = 2;  // box styles of fillBox
  bool shadow = false;
  int highlightFore = 15, highlightBack = 4;
  int itemFore = 0, itemBack = 3;
  int frameFore = 1, frameBack = 3;  // the marker takes the highlight's background
  int titleFore = 15, titleBack = 3;
  int margin = 1;
  bool escapeLeaves = true;  // Esc and the right button leave with 0
  unsigned char marker = 16;
};

// The kit's defaults.
void menuDefaults(PopUpMenuRecord& menu);

// Geometry of the drawn menu (screen coordinates), for drawing and for tests.
struct PopUpLayout {
  int left, top, right, bottom;
  int markerCol, itemCol, firstItemRow, titleRow, lineWidth;
};
PopUpLayout popUpLayout(const PopUpMenuRecord& menu);

// Shows the menu straight onto the screen and lets the user choose; item is the one
// highlighted first and comes back as the chosen one. Returns it, or 0 when the user
// left (only when escapeLeaves).
int popUpMenu(const PopUpMenuRecord& menu, int& item);

}  // namespace qp
