// SPDX-License-Identifier: MIT
#pragma once
// The framed, scrolling list in the middle of the screen: the user moves a bar over
// the entries of a list table and picks one or leaves.
#include <string>

#include "ui/list_table.h"

namespace qp {

// Shows entries 1..count of the table (count 0..100) in a frame itemWidth + 3 wide,
// at most 11 lines a page, with help lines on rows 24 and 25. top (the entry on the
// first line) and current (the entry under the bar) give where to start and come back
// as where the user left, so a caller that keeps them re-opens the list there.
// Returns the chosen entry, or 0 when the user left; with count 0 always 0.
// Expects the console window to be the full screen and leaves it so, with the normal
// cursor; the frame, the last page and the help lines stay on the screen.
int browseList(ListTable& table, const std::string& title, int itemWidth, int count, int& top, int& current);

}  // namespace qp
