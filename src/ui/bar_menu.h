// SPDX-License-Identifier: MIT
#pragma once
// The two-line menu at the foot of the title and question screens: item names side by
// side on row 24, the current one highlighted, its description on row 25.
#include <array>
#include <cstdint>
#include <string>

namespace qp {

struct BarMenuItem {
  int16_t column;           // where the item starts on row 24
  std::string name;         // at most 20 characters; the first is the hot letter
  std::string description;  // at most 78 characters, shown on row 25
};

struct BarMenu {
  uint8_t count;                     // 1..8
  std::array<BarMenuItem, 8> items;  // items 1..count at index 0..count-1
};

// Play / Review / Quit, and Play / Quit for a file without review.
extern const BarMenu quizMenu, quizMenuShort;
// Continue / Information / Quit after a question with information, Continue / Quit
// after one without and after each matching page.
extern const BarMenu questionEndMenu, pageEndMenu;

// Rows 24 and 25 with item current (1..count) highlighted.
void drawBarMenu(const BarMenu& menu, int current);

// Lets the user choose: item is highlighted first and comes back as the chosen one.
// Enter, the left button or an item's hot letter choose; Left and Right (keys or
// mouse) move round; everything else, Esc included, is ignored.
void runBarMenu(const BarMenu& menu, int& item);

}  // namespace qp
