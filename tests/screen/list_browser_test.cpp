// SPDX-License-Identifier: MIT
#include "ui/list_browser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "support/frame_recorder.h"
#include "support/test_machine.h"
#include "ui/list_table.h"

namespace qp::test {
namespace {

// Runs browseList over numbered entries with scripted keys and mouse, and checks the page it draws
// and the entry it returns. The caller owns top and current and passes them by reference, so they
// carry the place in the list from one call to the next. The result is the number of the chosen
// entry, or 0 when the user leaves without choosing. Each script ends with Enter, Esc or a button,
// since those are the inputs that end the call. The page stays on the screen after the return, so
// most checks read the live screen, while the recorded frames show what was there during the
// waits.
const std::string kHelp1 = "Use Mouse, Arrow keys, End, Home, PgUp or PgDn keys to move.";
const std::string kHelp2 = "<ENTER> or Mouse Left Button select.    ESC or Mouse Right Button to exit.";

// Entry 7 becomes "NAME07". Up to 99 the names have equal length and differ from each other, so
// finding one at a known column tells which entry is drawn there.
std::string entryName(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "NAME%02d", n);
  return buf;
}

// Entries count from 1, as do top, current and the result of browseList.
ListTable fillList(int count) {
  ListTable list;
  for (int n = 1; n <= count; ++n) list.set(n, entryName(n));
  return list;
}

void fillScreenWith(uint8_t ch, uint8_t attr) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) video().put(c, r, ch, attr);
}

::testing::AssertionResult consoleIsFullScreen() {
  console::Window w = console::window();
  if (w.x1 == 1 && w.y1 == 1 && w.x2 == 80 && w.y2 == 25) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "console window (" << w.x1 << ", " << w.y1 << ")-(" << w.x2 << ", "
                                       << w.y2 << ")";
}

::testing::AssertionResult helpLinesShown() {
  // Both help lines are compared with their padding, so the whole 80 cells of each row must be
  // right: 10 + 60 + 10 and 3 + 74 + 3.
  auto r = textAt(1, 24, std::string(10, ' ') + kHelp1 + std::string(10, ' '));
  if (!r) return r;
  r = textAt(1, 25, std::string(3, ' ') + kHelp2 + std::string(3, ' '));
  if (!r) return r;
  return attrIn(1, 24, 80, 25, 0x30);
}

TEST(ListBrowserFrame, GeometryFollowsTheWidthAndCount) {
  // For these widths the left border is at 39 - width / 2 and the inside is width + 1 cells, so
  // width 10 gives borders at 34 and 46. The title starts at 40 minus half its length. The page
  // has at most 11 lines, so the bottom border is on row 17, or on row 11 with 5 entries.
  struct Case {
    int width;
    std::string title;
    int count, left, right, titleCol, bottom;
  };
  const Case cases[] = {
      {10, "Files", 30, 34, 46, 38, 17},
      {60, " QUESTIONS ", 30, 9, 71, 35, 17},
      {40, " QUESTIONS ", 5, 19, 61, 35, 11},
      {42, " QUESTIONS ", 100, 18, 62, 35, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    TestMachine m;
    ListTable list = fillList(c.count);
    // A known background, so that the checks around the frame can tell whether a cell outside it
    // was touched.
    fillScreenWith('X', 0x07);
    m.key(key::Esc);
    int top = 1, current = 1;
    EXPECT_EQ(browseList(list, c.title, c.width, c.count, top, current), 0);

    const int inner = c.right - c.left - 1;
    EXPECT_EQ(charAt(c.left, 5), 201);
    EXPECT_EQ(charAt(c.right, 5), 187);
    EXPECT_TRUE(textAt(c.titleCol, 5, c.title));
    EXPECT_EQ(charAt(c.titleCol - 1, 5), 205);
    EXPECT_EQ(charAt(c.titleCol + static_cast<int>(c.title.size()), 5), 205);
    for (int r = 6; r < c.bottom; ++r) {
      EXPECT_EQ(charAt(c.left, r), 186);
      EXPECT_EQ(charAt(c.right, r), 186);
    }
    EXPECT_TRUE(textAt(c.left, c.bottom, "\xC8" + std::string(static_cast<size_t>(inner), '\xCD') + "\xBC"));
    EXPECT_TRUE(attrIn(c.left, 5, c.right, 5, 0x30));
    EXPECT_TRUE(attrIn(c.left, c.bottom, c.right, c.bottom, 0x30));
    EXPECT_TRUE(attrIn(c.left, 6, c.left, c.bottom - 1, 0x30));
    EXPECT_TRUE(attrIn(c.right, 6, c.right, c.bottom - 1, 0x30));
    // Starts at row 7 because row 6 holds the bar, which has its own colour.
    EXPECT_TRUE(attrIn(c.left + 1, 7, c.right - 1, c.bottom - 1, 0x70));
    // Around the frame the screen is as it was.
    EXPECT_TRUE(textAt(c.left - 1, 5, "X"));
    EXPECT_TRUE(textAt(c.right + 1, c.bottom, "X"));
    EXPECT_TRUE(textAt(c.left, 4, "X"));
    EXPECT_TRUE(textAt(c.left, c.bottom + 1, "X"));
    EXPECT_TRUE(helpLinesShown());
  }
}

TEST(ListBrowserPage, BarAndEntriesWithTheirCuts) {
  TestMachine m;
  ListTable list = fillList(30);
  // Longer than the page is wide. The text starts at column 37, so the bar, which ends at column
  // 44, shows 8 letters, and a plain line shows 9 up to column 45.
  list.set(1, "ABCDEFGHIJKLMNOP");
  list.set(2, "QRSTUVWXYZ0123");
  list.entries[3].highlight = 1;  // left over: must not show as a second bar
  m.key(key::Esc, 2000);
  int top = 1, current = 1;
  browseList(list, "Files", 10, 30, top, current);

  // The inside is columns 35..45; the bar covers 36..44.
  EXPECT_TRUE(textAt(35, 6, "  ABCDEFGH \xBA"));
  EXPECT_TRUE(attrIn(36, 6, 44, 6, 0x4E));
  EXPECT_TRUE(attrIn(35, 6, 35, 6, 0x70));
  EXPECT_TRUE(attrIn(45, 6, 45, 6, 0x70));
  EXPECT_TRUE(textAt(35, 7, "  QRSTUVWXY\xBA"));  // cut at the inside's edge
  EXPECT_TRUE(textAt(35, 8, "  NAME03   \xBA"));
  // This takes in row 8, where the entry with the leftover highlight is drawn.
  EXPECT_TRUE(attrIn(35, 7, 45, 16, 0x70));
  EXPECT_TRUE(textAt(35, 16, "  NAME11   "));

  // While waiting the cursor is off; on return it is normal and the window full.
  EXPECT_EQ(m.terminal.shown.cursorShape, CursorShape::Off);
  EXPECT_EQ(video().cursorShape, CursorShape::Normal);
  EXPECT_TRUE(consoleIsFullScreen());
  // The browser uses the highlight field to mark the bar and clears it before it returns,
  // including the mark set above.
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(list.entries[static_cast<size_t>(n)].highlight, 0) << n;
}

TEST(ListBrowserPage, WideEntriesAreCutAtTheInside) {
  TestMachine m;
  std::string sixty;
  // Repeats the alphabet, so a cut that is off by one letter gives a different text.
  for (int i = 0; i < 60; ++i) sixty.push_back(static_cast<char>('a' + i % 26));
  ListTable list;
  list.set(1, sixty);
  list.set(2, sixty);
  m.key(key::Esc);
  int top = 1, current = 1;
  browseList(list, " QUESTIONS ", 60, 2, top, current);
  // Inside 10..70: the bar from 11 for 59 cells, a plain line from 12 to the edge.
  EXPECT_TRUE(textAt(10, 6, "  " + sixty.substr(0, 58) + " \xBA"));
  EXPECT_TRUE(attrIn(11, 6, 69, 6, 0x4E));
  EXPECT_TRUE(textAt(10, 7, "  " + sixty.substr(0, 59) + "\xBA"));
}

// top and current are the place handed in, and topAfter and currentAfter the place handed back.
// result differs from currentAfter when the user leaves with Esc.
struct KeyCase {
  const char* name;
  int count, top, current;
  std::vector<KeyCode> keys;
  int topAfter, currentAfter, result;
};

TEST(ListBrowserKeys, MovesOfTheBarAndThePage) {
  using namespace key;
  // PgDn and PgUp move the bar by 11 entries and stop at the ends of the list, and the page
  // scrolls just far enough to keep the bar in view. From entry 1, PgDn gives 12 with top 2, then
  // 23 with top 13, then 30 with top 20, where 34 would be past the end. PgUp from 30 gives 19,
  // which is above top 20, so 19 becomes the new top.
  const KeyCase cases[] = {
      {"PgDn from the top", 30, 1, 1, {PgDn, Enter}, 2, 12, 12},
      {"PgDn twice", 30, 1, 1, {PgDn, PgDn, Enter}, 13, 23, 23},
      {"PgDn three times ends on the last", 30, 1, 1, {PgDn, PgDn, PgDn, Enter}, 20, 30, 30},
      {"PgDn with 5 entries", 5, 1, 1, {PgDn, Enter}, 1, 5, 5},
      {"Down within the page", 30, 1, 1, {Down, Enter}, 1, 2, 2},
      {"Down on the last line scrolls", 30, 1, 11, {Down, Enter}, 2, 12, 12},
      {"Down on the last entry", 30, 20, 30, {Down, Enter}, 20, 30, 30},
      {"Down on the last of 5", 5, 1, 5, {Down, Enter}, 1, 5, 5},
      {"Up within the page", 30, 1, 5, {Up, Enter}, 1, 4, 4},
      {"Up above the page scrolls back", 30, 5, 5, {Up, Enter}, 4, 4, 4},
      {"Up on the first", 30, 1, 1, {Up, Enter}, 1, 1, 1},
      {"End", 30, 1, 1, {End, Enter}, 20, 30, 30},
      {"End with 5", 5, 1, 1, {End, Enter}, 1, 5, 5},
      {"Home", 30, 20, 30, {Home, Enter}, 1, 1, 1},
      {"PgUp", 30, 20, 30, {PgUp, Enter}, 19, 19, 19},
      {"PgUp near the top", 30, 5, 8, {PgUp, Enter}, 1, 1, 1},
      {"sideways and other keys do nothing", 30, 1, 1, {Left, Right, 'a', Space, Tab, F1, Enter}, 1, 1, 1},
      {"Esc leaves with 0 and keeps the place", 30, 1, 1, {Down, Down, Esc}, 1, 3, 0},
      {"Enter chooses where the caller left", 30, 13, 23, {Enter}, 13, 23, 23},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine m;
    ListTable list = fillList(c.count);
    for (KeyCode k : c.keys) m.key(k);
    int top = c.top, current = c.current;
    EXPECT_EQ(browseList(list, "Files", 10, c.count, top, current), c.result);
    EXPECT_EQ(top, c.topAfter);
    EXPECT_EQ(current, c.currentAfter);
    EXPECT_TRUE(m.terminal.script.empty()) << "the browser left before reading every key";
    // The last page drawn agrees: the top entry on the first line, the bar on current.
    EXPECT_TRUE(textAt(37, 6, entryName(top)));
    // The first page line is row 6, so the bar is there when current equals top. With top 2 and
    // current 12 it is on row 16, the last line.
    int barRow = 5 + current - top + 1;
    EXPECT_TRUE(attrIn(36, barRow, 44, barRow, 0x4E));
    EXPECT_TRUE(textAt(37, barRow, entryName(current)));
  }
}

TEST(ListBrowserKeys, MouseMovesChoosesAndLeaves) {
  TestMachine m;
  ListTable list = fillList(30);
  // Two steps down and one up from entry 1 end on entry 2, which the left button then chooses.
  m.wheel(+1);  // mouse down
  m.wheel(+1);
  m.wheel(-1);               // mouse up
  m.mouseMove(3, 0);         // mouse right: nothing
  m.mouseMove(-1, 0, 2000);  // mouse left: nothing
  m.click(1, 3000);
  int top = 1, current = 1;
  EXPECT_EQ(browseList(list, "Files", 10, 30, top, current), 2);
  EXPECT_EQ(current, 2);

  // The second call goes on from entry 2. One step down makes it 3, and the right button returns 0
  // but keeps that place in current.
  m.wheel(+1, 4000);
  m.click(2, 5000);
  EXPECT_EQ(browseList(list, "Files", 10, 30, top, current), 0);
  EXPECT_EQ(current, 3);
}

TEST(ListBrowserKeys, ReopeningShowsTheSamePage) {
  TestMachine m;
  ListTable list = fillList(30);
  m.keys({key::PgDn, key::Esc});
  int top = 1, current = 1;
  EXPECT_EQ(browseList(list, "Files", 10, 30, top, current), 0);
  ASSERT_EQ(top, 2);
  ASSERT_EQ(current, 12);

  // Wipes the old page, so what is checked next must have been drawn by the second call from top
  // and current alone.
  fillScreenWith('X', 0x07);
  m.key(key::Enter);
  EXPECT_EQ(browseList(list, "Files", 10, 30, top, current), 12);
  EXPECT_TRUE(textAt(35, 6, "  NAME02   "));
  EXPECT_TRUE(textAt(35, 16, "  NAME12   "));
  EXPECT_TRUE(attrIn(36, 16, 44, 16, 0x4E));
  EXPECT_TRUE(attrIn(35, 6, 45, 15, 0x70));
  EXPECT_EQ(top, 2);
  EXPECT_EQ(current, 12);
}

TEST(ListBrowserEmpty, FrameWithoutInsideAndEveryWayOutGivesZero) {
  struct Exit {
    const char* name;
    // Adds the input that ends the call, after the moves common to all cases have been queued.
    std::function<void(TestMachine&)> script;
  };
  const Exit exits[] = {
      {"Enter", [](TestMachine& m) { m.key(key::Enter); }},
      {"left button", [](TestMachine& m) { m.click(1); }},
      {"Esc", [](TestMachine& m) { m.key(key::Esc); }},
      {"right button", [](TestMachine& m) { m.click(2); }},
  };
  for (const Exit& e : exits) {
    SCOPED_TRACE(e.name);
    TestMachine m;
    fillScreenWith('X', 0x07);
    // With no entries these moves have nowhere to go. They must be read and ignored, and must not
    // push top or current away from 1.
    m.keys({key::Down, key::End, key::PgDn, key::Home, key::Up, key::PgUp});
    e.script(m);
    int top = 1, current = 1;
    ListTable list;
    EXPECT_EQ(browseList(list, "Files", 10, 0, top, current), 0);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(current, 1);
    EXPECT_TRUE(m.terminal.script.empty());
    EXPECT_TRUE(textAt(33, 5,
                       "X\xC9\xCD\xCD\xCD"
                       "Files"
                       "\xCD\xCD\xCD\xBBX"));
    // The bottom border comes straight after the top one, on row 6, because there are no lines
    // between them.
    EXPECT_TRUE(textAt(33, 6, "X\xC8" + std::string(11, '\xCD') + "\xBCX"));
    EXPECT_TRUE(textAt(34, 7, "XXXXXXXXXXXXX"));  // no inside, nothing cleared below
    EXPECT_TRUE(textAt(1, 1, "XXXX"));
    EXPECT_TRUE(helpLinesShown());
    EXPECT_TRUE(consoleIsFullScreen());
    EXPECT_EQ(video().cursorShape, CursorShape::Normal);
  }
}

TEST(ListBrowserPage, DownChangesOnlyTheTwoBarLines) {
  TestMachine m;
  // Keeps a copy of the presented screens, so that two states of the page can be compared after
  // the call has ended.
  FrameRecorder recorder(m);
  ListTable list = fillList(30);
  m.key(key::Down, 2000);
  m.key(key::Esc, 3000);
  // The frame and the help lines are drawn once, not on every move.
  recorder.onPresent = [](size_t n) {
    // The marks are put in once, at the first presented screen. They sit on the frame, a help line
    // and the background, so a later redraw of any of these would wipe them out.
    if (n != 0) return;
    video().put(34, 10, '#', 0x12);
    video().put(1, 24, '#', 0x12);
    video().put(1, 1, '#', 0x12);
  };
  int top = 1, current = 1;
  browseList(list, "Files", 10, 30, top, current);
  EXPECT_TRUE(textAt(34, 10, "#"));
  EXPECT_TRUE(textAt(1, 24, "#"));
  EXPECT_TRUE(textAt(1, 1, "#"));

  // One screen for each wait: the first before Down is read, the second before Esc.
  ASSERT_EQ(recorder.frames.size(), 2u);
  std::set<std::pair<int, int>> changed, expected;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      if (!(recorder.frames[0].at(c, r) == recorder.frames[1].at(c, r))) changed.insert({c, r});
  // The bar covers columns 36 to 44, and moving it from row 6 to row 7 recolours both lines. That
  // makes 18 cells, and a change anywhere else fails the comparison.
  for (int c = 36; c <= 44; ++c) {
    expected.insert({c, 6});
    expected.insert({c, 7});
  }
  EXPECT_EQ(changed, expected);
}

}  // namespace
}  // namespace qp::test
