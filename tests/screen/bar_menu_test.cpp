// SPDX-License-Identifier: MIT
#include "ui/bar_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "support/frame_recorder.h"
#include "support/test_machine.h"

namespace qp::test {
namespace {

// Tests the bar menu on rows 24 and 25: its item tables, its first drawing, the keys and mouse
// moves that change the choice, and what a move redraws. A run test queues its input on a
// TestMachine first and then calls runBarMenu, which takes the 1-based start item and leaves the
// chosen one in the same variable. The checks afterwards look at that number, at the cells left in
// video memory, or at recorded frames.
const std::string kPlayText = "Press <ENTER> to Play.  Arrow keys to move.";
const std::string kQuitText = "Press <ENTER> to return to the Main Menu.  Arrow keys to move.";
const std::string kContinueText = "Press <ENTER> to Continue.  Arrow keys to move.";
const std::string kInformationText =
    "Press <ENTER> for further information on this question.  Arrow keys to move.";

// Row 25 as the menu leaves it: a blank, the description, blanks to column 80.
std::string descriptionRow(const std::string& description) {
  // Always 80 cells: the 47 characters of kContinueText get one blank before and 32 after. A
  // description may have at most 79 characters, as the unsigned count would wrap below zero.
  return " " + description + std::string(79 - description.size(), ' ');
}

TEST(BarMenuRecords, TextsAndColumns) {
  struct Expected {
    const BarMenu* menu;
    std::vector<std::pair<int, std::string>> items;
  };
  const Expected expected[] = {
      {&quizMenu, {{18, "Play"}, {36, "Review"}, {56, "Quit"}}},
      {&quizMenuShort, {{28, "Play"}, {46, "Quit"}}},
      {&questionEndMenu, {{18, "Continue"}, {36, "Information"}, {56, "Quit"}}},
      {&pageEndMenu, {{28, "Continue"}, {46, "Quit"}}},
  };
  for (const Expected& e : expected) {
    // ASSERT ends the test on a wrong count, before the loop can index an item that one side
    // lacks.
    ASSERT_EQ(e.menu->count, e.items.size());
    for (size_t i = 0; i < e.items.size(); ++i) {
      EXPECT_EQ(e.menu->items[i].column, e.items[i].first);
      EXPECT_EQ(e.menu->items[i].name, e.items[i].second);
    }
  }
  EXPECT_EQ(quizMenu.items[0].description, kPlayText);
  EXPECT_EQ(quizMenu.items[1].description, "Press <ENTER> to review the Questions.  Arrow keys to move.");
  EXPECT_EQ(quizMenu.items[2].description, kQuitText);
  EXPECT_EQ(quizMenuShort.items[0].description, kPlayText);
  EXPECT_EQ(quizMenuShort.items[1].description, kQuitText);
  EXPECT_EQ(questionEndMenu.items[0].description, kContinueText);
  EXPECT_EQ(questionEndMenu.items[1].description, kInformationText);
  EXPECT_EQ(questionEndMenu.items[2].description, kQuitText);
  EXPECT_EQ(pageEndMenu.items[0].description, kContinueText);
  EXPECT_EQ(pageEndMenu.items[1].description, kQuitText);
}

TEST(BarMenuDrawing, RowsOfTheMenuOverWhateverWasThere) {
  TestMachine m;
  for (int c = 1; c <= 80; ++c) {
    // Both the letter and the attribute differ from what the menu draws, so a cell it leaves alone
    // fails the text and the attribute checks.
    video().put(c, 23, 'X', 0x30);
    video().put(c, 24, 'X', 0x30);
    video().put(c, 25, 'X', 0x30);
  }
  drawBarMenu(quizMenu, 2);
  std::string row24(80, ' ');
  // A string index is one less than the column: " Play " at index 17 fills columns 18 to 23. The
  // column in the record is thus that of the blank before the name.
  row24.replace(17, 6, " Play ");
  row24.replace(35, 8, " Review ");
  row24.replace(55, 6, " Quit ");
  EXPECT_TRUE(textAt(1, 24, row24));
  EXPECT_TRUE(attrIn(1, 24, 35, 24, 0x0F));
  EXPECT_TRUE(attrIn(36, 24, 43, 24, 0x4F));  // the current item, white on red
  EXPECT_TRUE(attrIn(44, 24, 80, 24, 0x0F));
  EXPECT_TRUE(textAt(1, 25, descriptionRow("Press <ENTER> to review the Questions.  Arrow keys to move.")));
  EXPECT_TRUE(attrIn(1, 25, 80, 25, 0x0F));
  EXPECT_TRUE(textAt(1, 23, "XXXX"));  // nothing above the menu's rows
}

struct RunCase {
  const char* name;
  const BarMenu* menu;
  int start;
  std::vector<KeyCode> keys;
  int chosen;
};

TEST(BarMenuRun, KeysChooseAndMove) {
  // A key that should do nothing is followed by Enter, which ends the run and shows the item
  // unchanged; a hot letter ends it alone. Right, Right, Left from item 1 goes 2, 3, 2.
  const RunCase cases[] = {
      {"q is Quit at once", &quizMenu, 1, {'q'}, 3},
      {"Q is Quit at once", &quizMenu, 1, {'Q'}, 3},
      {"r is Review", &quizMenu, 3, {'r'}, 2},
      {"x is nothing", &quizMenu, 1, {'x', key::Enter}, 1},
      {"no Review in the short menu", &quizMenuShort, 1, {'r', 'R', key::Enter}, 1},
      {"c", &questionEndMenu, 3, {'c'}, 1},
      {"i", &questionEndMenu, 1, {'i'}, 2},
      {"q", &questionEndMenu, 1, {'q'}, 3},
      {"Enter takes the start item", &quizMenu, 2, {key::Enter}, 2},
      {"Left from the first is the last", &quizMenu, 1, {key::Left, key::Enter}, 3},
      {"Right from the last is the first", &quizMenu, 3, {key::Right, key::Enter}, 1},
      {"Right round a two-item menu", &pageEndMenu, 1, {key::Right, key::Right, key::Enter}, 1},
      {"Right then Left", &quizMenu, 1, {key::Right, key::Right, key::Left, key::Enter}, 2},
      {"Esc and the rest are ignored",
       &quizMenu,
       1,
       {key::Esc, key::Up, key::Down, key::Home, key::End, key::Space, '1', key::F1, key::Enter},
       1},
  };
  for (const RunCase& c : cases) {
    TestMachine m;
    for (KeyCode k : c.keys) m.key(k);
    int item = c.start;
    runBarMenu(*c.menu, item);
    EXPECT_EQ(item, c.chosen) << c.name;
    EXPECT_TRUE(m.terminal.script.empty()) << c.name << ": the menu left before reading every key";
  }
}

TEST(BarMenuRun, MouseMovesAndChooses) {
  TestMachine m;
  // The later times put the events in separate polls; the item goes 1, 2, 3, stays 3, then 2,
  // where the left button takes it.
  m.mouseMove(3, 0);         // mouse right: Review
  m.mouseMove(3, 0, 2000);   // a second poll: Quit
  m.click(2, 3000);          // the right button is ignored
  m.mouseMove(-1, 0, 4000);  // mouse left (one column is enough that way): Review
  m.click(1, 5000);
  int item = 1;
  runBarMenu(quizMenu, item);
  EXPECT_EQ(item, 2);
}

TEST(BarMenuRun, HotLetterLeavesTheChosenItemDrawn) {
  TestMachine m;
  m.key('q');
  int item = 1;
  runBarMenu(quizMenu, item);
  // The letter jumps from item 1 to 3, and the highlight has to follow before the menu returns.
  // Columns 17 and 24 are the cells on either side of " Play ".
  EXPECT_TRUE(attrIn(17, 24, 24, 24, 0x0F));  // Play plain again
  EXPECT_TRUE(attrIn(56, 24, 61, 24, 0x4F));
  EXPECT_TRUE(textAt(1, 25, descriptionRow(kQuitText)));
}

TEST(BarMenuRun, ShortDescriptionLeavesNothingOfALongOne) {
  TestMachine m;
  m.keys({key::Left, key::Enter});
  // Information's description has 76 characters and Continue's 47, so 29 cells of the old text
  // would remain if the rest of the row were not blanked.
  int item = 2;
  runBarMenu(questionEndMenu, item);
  EXPECT_EQ(item, 1);
  EXPECT_TRUE(textAt(1, 25, descriptionRow(kContinueText)));
  EXPECT_TRUE(attrIn(1, 25, 80, 25, 0x0F));
}

TEST(BarMenuRun, MoveRedrawsOnlyTheTwoItemsAndTheDescription) {
  TestMachine m;
  FrameRecorder recorder(m);
  // Keys at later times: the screen is shown before each is read.
  m.key(key::Right, 2000);
  m.key(key::Enter, 3000);
  // Cells the menu has no reason to touch after its first drawing.
  recorder.onPresent = [](size_t n) {
    // The marks are put in once, at the first frame. Any that the menu wrote over later would be
    // gone after the run.
    if (n != 0) return;
    video().put(30, 24, '#', 0x12);
    video().put(80, 24, '#', 0x12);
    video().put(80, 25, '#', 0x12);
  };
  int item = 1;
  runBarMenu(quizMenu, item);
  EXPECT_EQ(item, 2);
  EXPECT_TRUE(textAt(30, 24, "#"));
  EXPECT_TRUE(textAt(80, 24, "#"));
  EXPECT_TRUE(textAt(80, 25, "#"));

  // One frame for each key read: the first drawing, then the screen after Right. Enter adds no
  // third.
  ASSERT_EQ(recorder.frames.size(), 2u);
  std::set<std::pair<int, int>> expected;
  for (int c = 18; c <= 23; ++c) expected.insert({c, 24});  // " Play " plain
  for (int c = 36; c <= 43; ++c) expected.insert({c, 24});  // " Review " highlighted
  const std::string oldRow = descriptionRow(kPlayText);
  const std::string newRow = descriptionRow("Press <ENTER> to review the Questions.  Arrow keys to move.");
  // Only cells whose character differs count. Both texts begin with "Press <ENTER> to ", so
  // columns 1 to 18 are not expected to change.
  for (int c = 1; c <= 79; ++c)
    if (oldRow[static_cast<size_t>(c - 1)] != newRow[static_cast<size_t>(c - 1)]) expected.insert({c, 25});
  EXPECT_EQ(changedCells(recorder.frames[0], recorder.frames[1]), expected);
}

}  // namespace
}  // namespace qp::test
