// SPDX-License-Identifier: MIT
#include "ui/list_browser.h"

#include <algorithm>
#include <optional>

#include "platform/console.h"
#include "ui/keys.h"
#include "ui/kit.h"
#include "ui/list_table.h"
#include "ui/screen_furniture.h"
#include "ui/text.h"

namespace qp {

namespace {

constexpr int kPageLines = 11;
constexpr uint8_t kInsideAttr = attributeOf(colours::kListInside);
constexpr uint8_t kFrameAttr = attributeOf(colours::kListFrame);
constexpr uint8_t kBarAttr = attributeOf(colours::kListBar);

void drawHelpLines() {
  fillBox(1, 24, 80, 25, colours::kHelpLine, 0);
  writeAt(2, 24, colours::kHelpLine,
          centreText("Use Mouse, Arrow keys, End, Home, PgUp or PgDn keys to move.", 78, ' '));
  writeAt(2, 25, colours::kHelpLine,
          centreText("<ENTER> or Mouse Left Button select.    ESC or Mouse Right Button to exit.", 78, ' '));
}

// One page into the inside, which is the console window: the current entry under the
// bar, the others indented by two.
void drawPage(ListTable& listTable, int itemWidth, int pageSize, int top, int current) {
  if (current >= 1 && current <= kListTableSize) listTable.entries[static_cast<size_t>(current)].highlight = 1;
  for (int k = 1; k <= pageSize; ++k) {
    int e = top + k - 1;
    if (e < 1 || e > kListTableSize) continue;  // a stale top from the caller
    const ListEntry& entry = listTable.entries[static_cast<size_t>(e)];
    if (entry.highlight) writeInWindow(2, k, " " + padRight(entry.text, itemWidth - 2, ' '), kBarAttr);
    else writeInWindow(3, k, entry.text, kInsideAttr);
  }
  if (current >= 1 && current <= kListTableSize) listTable.entries[static_cast<size_t>(current)].highlight = 0;
}

// Moves the bar and the page for one code; false when the code chooses or leaves,
// with the result set.
bool moveBar(KeyCode code, int count, int pageSize, int& top, int& current, int& result) {
  switch (code) {
    case key::Down:
    case key::MouseDown:
      if (current - top + 1 < pageSize) {
        ++current;
      } else if (current < count) {
        ++current;
        ++top;
      }
      break;
    case key::Up:
    case key::MouseUp:
      if (current > 1) --current;
      if (current < top) top = current;
      break;
    case key::Home:
      top = 1;
      current = 1;
      break;
    case key::End:
      current = count;
      top = count - pageSize + 1;
      break;
    case key::PgDn:
      if (current + kPageLines > count) {
        current = count;
        top = count - pageSize + 1;
      } else {
        top = current + 1;
        current += kPageLines;
      }
      break;
    case key::PgUp:
      if (current - kPageLines < 1) {
        top = 1;
        current = 1;
      } else {
        top = current - kPageLines;
        current -= kPageLines;
      }
      break;
    case key::Enter:
    case key::LeftButton: result = current; return false;
    case key::Esc:
    case key::RightButton: result = 0; return false;
    default: break;
  }
  return true;
}

// The entry on the line of the inside (the console window) under a cell; 0 for none.
int entryAt(ScreenCell cell, int top, int pageSize, int count) {
  const console::Window w = console::window();
  if (cell.column < w.x1 || cell.column > w.x2 || cell.row < w.y1 || cell.row > w.y2) return 0;
  const int line = cell.row - w.y1 + 1;
  const int e = top + line - 1;
  return line <= pageSize && e >= 1 && e <= count ? e : 0;
}

}  // namespace

int browseList(ListTable& table, const std::string& title, int itemWidth, int count, int& top, int& current) {
  count = std::clamp(count, 0, kListTableSize);
  const int pageSize = std::min(count, kPageLines);
  const int left = 39 - itemWidth / 2;
  const int right = left + itemWidth + 2;

  for (int e = 1; e <= count; ++e) table.entries[static_cast<size_t>(e)].highlight = 0;
  drawHelpLines();
  openTextPanel(left, 5, right, pageSize + 6, title, kInsideAttr, kFrameAttr, doubleLineBox);

  int result = 0;
  for (bool browsing = true; browsing;) {
    // With no entries the frame has no inside, and the console window is still the
    // full screen: there is nothing to clear or draw.
    if (pageSize > 0) console::clear();
    setCursorShape('O');
    drawPage(table, itemWidth, pageSize, top, current);
    KeyCode code = getKey();
    if (count == 0) {
      // Nothing to move over or choose: the ways out all give 0.
      browsing = !(code == key::Enter || code == key::LeftButton || code == key::Esc || code == key::RightButton);
    } else if (const std::optional<ScreenCell> cell = code == key::LeftButton ? pointedCell() : std::nullopt) {
      // A click chooses the entry under it, and only that.
      if (const int e = entryAt(*cell, top, pageSize, count)) {
        current = result = e;
        browsing = false;
      }
    } else {
      browsing = moveBar(code, count, pageSize, top, current, result);
    }
  }

  console::setWindow(1, 1, 80, 25);
  setCursorShape('N');
  return result;
}

}  // namespace qp
