// SPDX-License-Identifier: MIT
// The pop-up menu with the main menu's settings: where it stands, its colours and
// shadow, and what every key and mouse event does to the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video.h"
#include "shell/main_menu.h"
#include "support/test_machine.h"
#include "ui/keys.h"
#include "ui/kit.h"
#include "ui/popup_menu.h"

namespace qp::test {
namespace {

// The shaded screen the main menu stands on.
void shadeScreen() { fillArea(1, 1, 80, 25, 1, 0, 178); }

// Padded with blanks to 15 characters, the width of the bar, so comparing a line also checks the
// blanks that follow the label.
const char* const kLines[] = {"1  Quizzes     ", "2  Tests       ", "3  Mult-Choice ", "4  Quit        "};

// The picture is checked after popUpMenu has returned, so this test also relies on the menu
// leaving its window on the screen when an item is chosen.
TEST(PopUpMenu, MainMenuGeometryAndColours) {
  TestMachine m;
  shadeScreen();
  PopUpMenuRecord menu = mainMenuRecord();
  int item = 1;
  // The key has to be in the script before the call: popUpMenu keeps reading input until something
  // chooses, and nothing could be added once it waits.
  m.key(key::Enter);
  EXPECT_EQ(popUpMenu(menu, item), 1);

  // The frame: double line, blue on cyan, columns 27..52, rows 10..18.
  EXPECT_EQ(charAt(27, 10), 201);
  EXPECT_EQ(charAt(52, 10), 187);
  EXPECT_EQ(charAt(27, 18), 200);
  EXPECT_EQ(charAt(52, 18), 188);
  // 0xCD is the double horizontal line of code page 437. The 24 are the columns between the
  // corners, 28 to 51.
  EXPECT_TRUE(textAt(28, 10, std::string(24, '\xcd')));
  EXPECT_TRUE(textAt(28, 18, std::string(24, '\xcd')));
  for (int r = 11; r <= 17; ++r) {
    EXPECT_EQ(charAt(27, r), 186) << r;
    EXPECT_EQ(charAt(52, r), 186) << r;
  }
  // The high digit of an attribute is the background and the low digit the text colour: 0x31 is
  // blue (1) on cyan (3).
  EXPECT_TRUE(attrIn(27, 10, 52, 10, 0x31));
  EXPECT_TRUE(attrIn(27, 18, 52, 18, 0x31));
  EXPECT_TRUE(attrIn(27, 11, 27, 17, 0x31));
  EXPECT_TRUE(attrIn(52, 11, 52, 17, 0x31));

  // The title from column 29 of row 11, white on cyan; row 12 empty.
  EXPECT_TRUE(textAt(28, 11, "  QUIZ  and TEST MENU   "));
  // The title's colour covers 21 columns, one blank on either side of the words included. Columns
  // 28, 50 and 51 are plain window blanks and keep 0x30.
  EXPECT_TRUE(attrIn(29, 11, 49, 11, 0x3F));
  EXPECT_TRUE(attrIn(28, 11, 28, 11, 0x30));
  EXPECT_TRUE(attrIn(50, 11, 51, 11, 0x30));
  EXPECT_TRUE(textAt(28, 12, std::string(24, ' ')));
  EXPECT_TRUE(attrIn(28, 12, 51, 12, 0x30));

  // The items from column 32 of rows 13..16; the first is current.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(textAt(32, 13 + i, kLines[i]));
  // Character 16 is the right-pointing triangle that marks the current item. It has a column and a
  // colour of its own, blue on red, beside the white on red bar in columns 32 to 46.
  EXPECT_EQ(charAt(31, 13), 16);
  EXPECT_EQ(attrAt(31, 13), 0x41);
  EXPECT_TRUE(attrIn(32, 13, 46, 13, 0x4F));
  for (int r = 14; r <= 16; ++r) {
    EXPECT_EQ(charAt(31, r), ' ') << r;
    EXPECT_TRUE(attrIn(31, r, 46, r, 0x30));
  }
  // Margins and the row below the items: black on cyan blanks.
  EXPECT_TRUE(attrIn(28, 13, 30, 16, 0x30));
  EXPECT_TRUE(attrIn(47, 13, 51, 16, 0x30));
  EXPECT_TRUE(textAt(47, 13, "     "));
  EXPECT_TRUE(textAt(28, 17, std::string(24, ' ')));
  EXPECT_TRUE(attrIn(28, 17, 51, 17, 0x30));

  // The shadow: black, column 26 rows 11..19 and row 19 columns 27..50.
  EXPECT_TRUE(attrIn(26, 11, 26, 19, 0x00));
  // The shadow falls one column left of the frame and one row below it. Its bottom row ends at
  // column 50; the shade check from column 51 on the same row fixes that end.
  EXPECT_TRUE(attrIn(27, 19, 50, 19, 0x00));
  // The shade around it is untouched.
  const uint8_t shade = 0x01;
  EXPECT_TRUE(attrIn(26, 10, 26, 10, shade));
  EXPECT_TRUE(attrIn(51, 19, 53, 19, shade));
  EXPECT_TRUE(attrIn(53, 10, 53, 18, shade));
  EXPECT_TRUE(attrIn(25, 10, 25, 20, shade));
  EXPECT_TRUE(attrIn(26, 20, 53, 20, shade));
  EXPECT_TRUE(attrIn(27, 9, 52, 9, shade));
  EXPECT_EQ(charAt(26, 10), 178);
}

// The layout follows from the record alone, with no machine or drawing. These numbers are the ones
// the drawn menu is checked against above, so a changed setting shows up in both tests.
TEST(PopUpMenu, LayoutRecord) {
  PopUpLayout L = popUpLayout(mainMenuRecord());
  EXPECT_EQ(L.left, 27);
  EXPECT_EQ(L.right, 52);
  EXPECT_EQ(L.top, 10);
  EXPECT_EQ(L.bottom, 18);
  EXPECT_EQ(L.titleRow, 11);
  EXPECT_EQ(L.firstItemRow, 13);
  EXPECT_EQ(L.markerCol, 31);
  EXPECT_EQ(L.itemCol, 32);
  EXPECT_EQ(L.lineWidth, 15);
}

TEST(PopUpMenu, TheBarMovesAndTheOldItemIsRedrawn) {
  TestMachine m;
  shadeScreen();
  PopUpMenuRecord menu = mainMenuRecord();
  int item = 1;
  m.keys({key::Down, key::Down, key::Enter});
  EXPECT_EQ(popUpMenu(menu, item), 3);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(charAt(31, 15), 16);
  EXPECT_EQ(attrAt(31, 15), 0x41);
  EXPECT_TRUE(attrIn(32, 15, 46, 15, 0x4F));
  // Item n stands on row 12 + n. Rows 13 and 14 held the bar on its way to row 15 and must be back
  // in plain colours; row 16 was passed by neither Down.
  for (int r : {13, 14, 16}) {
    EXPECT_EQ(charAt(31, r), ' ') << r;
    EXPECT_TRUE(attrIn(31, r, 46, r, 0x30));
  }
}

TEST(PopUpMenu, ComesBackWithTheItemGiven) {
  TestMachine m;
  PopUpMenuRecord menu = mainMenuRecord();
  int item = 2;
  m.key('x', 1500);  // ignored; lets the screen be shown
  m.key(key::Enter, 1600);
  EXPECT_EQ(popUpMenu(menu, item), 2);
  // These checks read the frame last sent to the terminal. Item 2 is on row 14, and the blank
  // marker on row 13 shows that the bar did not start at item 1.
  EXPECT_EQ(m.terminal.shown.at(31, 14).ch, 16);
  EXPECT_EQ(m.terminal.shown.at(32, 14).attr, 0x4F);
  EXPECT_EQ(m.terminal.shown.at(31, 13).ch, ' ');
}

// One event of a script: a key, a mouse move or a click.
struct Step {
  enum Kind { Key, Move, Click } kind;
  // For a key, a is its code; for a click, a is the button; for a move, a is columns and b is
  // rows, negative meaning left or up.
  int a = 0, b = 0;
};
Step K(int code) { return {Step::Key, code, 0}; }
Step Move(int dx, int dy) { return {Step::Move, dx, dy}; }
Step Click(int button) { return {Step::Click, button, 0}; }

struct MenuCase {
  const char* name;
  int start;
  std::vector<Step> steps;
  int chosen;
};

// Where an event should move the bar without choosing, another step follows to prove it: Esc from
// item 1 goes to 4, Up to 3, and Enter returns 3. Keys wrap at the ends while mouse moves stop
// there.
TEST(PopUpMenu, KeyTable) {
  const MenuCase cases[] = {
      {"Down", 1, {K(key::Down), K(key::Enter)}, 2},
      {"Down wraps to the first", 4, {K(key::Down), K(key::Enter)}, 1},
      {"Up", 3, {K(key::Up), K(key::Enter)}, 2},
      {"Up wraps to the last", 1, {K(key::Up), K(key::Enter)}, 4},
      {"Right", 1, {K(key::Right), K(key::Enter)}, 2},
      {"Right wraps", 4, {K(key::Right), K(key::Enter)}, 1},
      {"Space", 2, {K(key::Space), K(key::Enter)}, 3},
      {"Space wraps", 4, {K(key::Space), K(key::Enter)}, 1},
      {"Left", 3, {K(key::Left), K(key::Enter)}, 2},
      {"Left wraps", 1, {K(key::Left), K(key::Enter)}, 4},
      {"Home", 3, {K(key::Home), K(key::Enter)}, 1},
      {"End", 2, {K(key::End), K(key::Enter)}, 4},
      {"digit 1 chooses at once", 3, {K('1')}, 1},
      {"digit 2 chooses at once", 1, {K('2')}, 2},
      {"digit 3 chooses at once", 1, {K('3')}, 3},
      {"digit 4 chooses at once", 1, {K('4')}, 4},
      {"digit 0 does nothing", 2, {K('0'), K(key::Enter)}, 2},
      {"digit 5 does nothing", 2, {K('5'), K(key::Enter)}, 2},
      {"digit 9 does nothing", 2, {K('9'), K(key::Enter)}, 2},
      {"Enter chooses the current item", 3, {K(key::Enter)}, 3},
      {"Esc moves to Quit and the menu stays", 1, {K(key::Esc), K(key::Up), K(key::Enter)}, 3},
      {"letters do nothing", 2, {K('q'), K('Q'), K('t'), K('m'), K(key::Enter)}, 2},
      {"other codes do nothing", 2, {K(key::PgDn), K(key::F1), K(key::Tab), K(key::Backspace), K(key::Enter)}, 2},
      {"mouse down", 1, {Move(0, 3), K(key::Enter)}, 2},
      {"mouse down stops at the last", 4, {Move(0, 3), K(key::Enter)}, 4},
      {"mouse up", 3, {Move(0, -1), K(key::Enter)}, 2},
      {"mouse up stops at the first", 1, {Move(0, -1), K(key::Enter)}, 1},
      {"mouse left", 3, {Move(-2, 0), K(key::Enter)}, 2},
      {"mouse left stops at the first", 1, {Move(-2, 0), K(key::Enter)}, 1},
      {"mouse left needs two columns", 3, {Move(-1, 0), K(key::Enter)}, 3},
      {"mouse right does nothing", 2, {Move(4, 0), K(key::Enter)}, 2},
      {"mouse moves one item a poll", 1, {Move(0, 3), Move(0, 3), Move(0, -1), K(key::Enter)}, 2},
      {"left button chooses", 2, {Click(1)}, 2},
      {"right button moves to Quit", 1, {Click(2), K(key::Up), K(key::Enter)}, 3},
      {"right button then left button", 2, {Click(2), Click(1)}, 4},
  };
  for (const MenuCase& c : cases) {
    TestMachine m;
    uint64_t t = m.clock.now;
    for (const Step& s : c.steps) {
      // With the clock at 1000 the steps come at 2000, 3000 and so on. The case with three moves
      // depends on this: 1 to 2, to 3, back to 2, however many rows a move covers.
      t += 1000;  // every step a poll of its own
      switch (s.kind) {
        case Step::Key: m.key(static_cast<KeyCode>(s.a), t); break;
        case Step::Move: m.mouseMove(s.a, s.b, t); break;
        case Step::Click: m.click(s.a, t); break;
      }
    }
    PopUpMenuRecord menu = mainMenuRecord();
    int item = c.start;
    EXPECT_EQ(popUpMenu(menu, item), c.chosen) << c.name;
    // The item is passed in as the starting position and carries the choice out, so it has to
    // agree with the returned number.
    EXPECT_EQ(item, c.chosen) << c.name;
    EXPECT_TRUE(m.terminal.script.empty()) << c.name << ": the menu ended before the script";
  }
}

TEST(PopUpMenu, CursorHiddenWhileShownAndPutBackAfter) {
  TestMachine m;
  setCursorShape('H');
  // The ignored time before these keys gives the menu a wait in which to present its screen; the
  // check on presents makes sure that the shown frame really exists.
  m.key(key::Down, 1500);
  m.key(key::Enter, 1600);
  PopUpMenuRecord menu = mainMenuRecord();
  int item = 1;
  popUpMenu(menu, item);
  EXPECT_GT(m.terminal.presents, 0);
  EXPECT_EQ(m.terminal.shown.cursorShape, CursorShape::Off);
  // The frame shown during the menu has the cursor off, while video memory after the return has
  // the half block set by 'H' again.
  EXPECT_EQ(video().cursorShape, CursorShape::HalfBlock);
}

TEST(PopUpMenu, SidewaysThresholdIsTwoFromTheFirstDisplayOn) {
  TestMachine m;
  EXPECT_EQ(horizontalMouseThreshold(), 1);
  PopUpMenuRecord menu = mainMenuRecord();
  int item = 1;
  // A digit chooses at once, so this one key is enough to run the menu through its first display.
  m.key('1');
  popUpMenu(menu, item);
  EXPECT_EQ(horizontalMouseThreshold(), 2);
  // And it stays so for every later screen: a move of three columns right is no move.
  m.mouseMove(3, 0);
  // If the move counted, getKey would return its code ahead of the 'x'.
  m.key('x');
  EXPECT_EQ(getKey(), 'x');
}

TEST(PopUpMenu, EscLeavesWhenTheMenuAllowsIt) {
  TestMachine m;
  PopUpMenuRecord menu = mainMenuRecord();
  menu.escapeLeaves = true;
  int item = 2;
  m.key(key::Esc);
  // Items count from 1, so 0 can only mean that the menu was left. The item keeps its value of 2,
  // so a caller has to look at the returned number to notice.
  EXPECT_EQ(popUpMenu(menu, item), 0);
  EXPECT_EQ(item, 2);
}

}  // namespace
}  // namespace qp::test
