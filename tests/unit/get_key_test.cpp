// SPDX-License-Identifier: MIT
// getKey on the test machine: the extended-key rule, the dropped keys, and the mouse
// read as relative motion from a pointer put back in the middle at every call.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/pc_input.h"
#include "support/test_machine.h"
#include "ui/keys.h"
#include "ui/kit.h"

namespace qp::test {
namespace {

// The scan codes the PC keyboard driver reports but the player never sees.
const std::set<int> kDroppedScans = [] {
  std::set<int> s;
  for (int v = 0; v <= 14; ++v) s.insert(v);
  for (int v = 26; v <= 29; ++v) s.insert(v);
  for (int v = 39; v <= 43; ++v) s.insert(v);
  for (int v = 51; v <= 58; ++v) s.insert(v);
  for (int v : {69, 70, 74, 76, 78}) s.insert(v);
  for (int v = 141; v <= 255; ++v) s.insert(v);
  return s;
}();

TEST(ExtendedKeyCode, EveryScanCode) {
  for (int s = 0; s <= 255; ++s) {
    int expected = kDroppedScans.count(s) ? -1 : (s >= 128 ? s + 6 : s + 128);
    EXPECT_EQ(extendedKeyCode(s), expected) << "scan " << s;
  }
}

TEST(ExtendedKeyCode, NamedKeys) {
  const struct {
    const char* name;
    int scan, code;
  } cases[] = {
      {"Shift-Tab", 15, 143}, {"Alt-Q", 16, 144},   {"Alt-P", 25, 153},     {"Alt-A", 30, 158},
      {"Alt-L", 38, 166},     {"Alt-Z", 44, 172},   {"Alt-M", 50, 178},     {"F1", 59, 187},
      {"F10", 68, 196},       {"Home", 71, 199},    {"Up", 72, 200},        {"PgUp", 73, 201},
      {"Left", 75, 203},      {"Right", 77, 205},   {"End", 79, 207},       {"Down", 80, 208},
      {"PgDn", 81, 209},      {"Ins", 82, 210},     {"Del", 83, 211},       {"Shift-F1", 84, 212},
      {"Shift-F10", 93, 221}, {"Ctrl-F1", 94, 222}, {"Ctrl-F10", 103, 231}, {"Alt-F1", 104, 232},
      {"Alt-F10", 113, 241},  {"F11", 133, 139},    {"F12", 134, 140},      {"Alt-F12", 140, 146},
  };
  for (const auto& c : cases) EXPECT_EQ(extendedKeyCode(c.scan), c.code) << c.name;
}

TEST(GetKey, CharactersComeUnchanged) {
  TestMachine m;
  const int chars[] = {'a', 'Z', '7', 8, 9, 13, 27, 32, 130, 200, 255};
  for (int ch : chars) m.keystroke(static_cast<uint8_t>(ch), 0);
  for (int ch : chars) EXPECT_EQ(getKey(), ch);
}

TEST(GetKey, ExtendedKeysByTheRule) {
  TestMachine m;
  m.keystroke(0, 133);  // F11
  m.keystroke(0, 16);   // Alt-Q
  m.keystroke(0, 72);   // Up
  m.keystroke(0, 104);  // Alt-F1
  EXPECT_EQ(getKey(), 139);
  EXPECT_EQ(getKey(), 144);
  EXPECT_EQ(getKey(), key::Up);
  EXPECT_EQ(getKey(), 232);
}

TEST(GetKey, DroppedExtendedKeysGiveNothing) {
  for (int s : kDroppedScans) {
    TestMachine m;
    m.keystroke(0, static_cast<uint8_t>(s));
    m.key('x');
    EXPECT_EQ(getKey(), 'x') << "scan " << s;
    EXPECT_TRUE(m.terminal.script.empty()) << "scan " << s;
    EXPECT_FALSE(keyWaiting()) << "scan " << s;
  }
}

TEST(GetKey, GreyPlusBetweenTwoKeys) {
  TestMachine m;
  m.key('a');
  m.keystroke(0, 78);
  m.keystroke(0, 78);
  m.key(key::Enter);
  EXPECT_EQ(getKey(), 'a');
  EXPECT_EQ(getKey(), key::Enter);
}

// After a dropped key the reader waits for the next key only: a click meanwhile is
// not seen by this call.
TEST(GetKey, AfterADroppedKeyTheMouseIsNotPolled) {
  TestMachine m;
  m.keystroke(0, 78);
  m.click(1, 1500);
  m.key('x', 2000);
  EXPECT_EQ(getKey(), 'x');
  EXPECT_EQ(m.clock.now, 2000u);
}

struct MotionCase {
  const char* name;
  int horizontal;  // threshold
  int dx, dy;
  int code;           // -1: no code
  bool jump = false;  // one report for the whole move
};

TEST(GetKeyMouse, MotionThresholds) {
  const MotionCase cases[] = {
      {"down one row", 1, 0, 1, -1},
      {"down two rows", 1, 0, 2, -1},
      {"down three rows", 1, 0, 3, key::MouseDown},
      {"up one row", 1, 0, -1, key::MouseUp},
      {"right two columns", 1, 2, 0, -1},
      {"right three columns", 1, 3, 0, key::MouseRight},
      {"left one column", 1, -1, 0, key::MouseLeft},
      {"sideways 2: right three", 2, 3, 0, -1},
      {"sideways 2: right four", 2, 4, 0, key::MouseRight},
      {"sideways 2: left one", 2, -1, 0, -1},
      {"sideways 2: left two", 2, -2, 0, key::MouseLeft},
      {"sideways 2: down three", 2, 0, 3, key::MouseDown},
      {"sideways 2: up one", 2, 0, -1, key::MouseUp},
      // Within one poll the first test that matches wins: down, up, right, left.
      {"down before right", 1, 5, 3, key::MouseDown, true},
      {"up before left", 1, -5, -1, key::MouseUp, true},
      {"up before right", 1, 5, -2, key::MouseUp, true},
      {"right when down is short", 1, 3, 2, key::MouseRight, true},
      // Cell by cell, the first threshold crossed is the move reported.
      {"a diagonal crosses right first", 1, 5, 3, key::MouseRight},
  };
  for (const MotionCase& c : cases) {
    TestMachine m;
    setMouseThresholds(c.horizontal, 1);
    if (c.jump) m.mouseJump(c.dx, c.dy);
    else m.mouseMove(c.dx, c.dy);
    m.key('x');
    int got = getKey();
    if (c.code < 0) {
      EXPECT_EQ(got, 'x') << c.name;
    } else {
      EXPECT_EQ(got, c.code) << c.name;
      // The rest of the move, counted from the middle again, may give more codes.
      int next = getKey();
      while (next != 'x' && next >= 128 && next <= 131) next = getKey();
      EXPECT_EQ(next, 'x') << c.name;
    }
  }
}

TEST(GetKeyMouse, PointerIsPutBackInTheMiddleAtEachCall) {
  TestMachine m;
  m.mouseMove(0, 2, 1100);  // two rows: not yet a move
  m.key('x', 1200);
  m.mouseMove(0, 1, 1300);  // one more, but counted from the middle again
  m.key('y', 1400);
  EXPECT_EQ(getKey(), 'x');
  int buttons, col, row;
  readMouse(buttons, col, row);
  EXPECT_EQ(col, 39);
  EXPECT_EQ(row, 14);
  EXPECT_EQ(getKey(), 'y');
  readMouse(buttons, col, row);
  EXPECT_EQ(col, 39);
  EXPECT_EQ(row, 13);
}

TEST(GetKeyMouse, ButtonsAlone) {
  TestMachine m;
  m.click(1);
  m.click(2, 2000);
  m.key('x', 3000);
  EXPECT_EQ(getKey(), key::LeftButton);
  EXPECT_EQ(m.clock.now, 1200u);  // the pause after a button
  EXPECT_EQ(getKey(), key::RightButton);
  EXPECT_EQ(m.clock.now, 2200u);
  EXPECT_EQ(getKey(), 'x');
}

TEST(GetKeyMouse, ClickGivesExactlyOneCode) {
  TestMachine m;
  m.click(1);
  m.key('x');
  EXPECT_EQ(getKey(), key::LeftButton);
  EXPECT_EQ(getKey(), 'x');
  EXPECT_EQ(m.clock.now, 1200u);
}

TEST(GetKeyMouse, BothButtonsGiveNoCode) {
  TestMachine m;
  m.mousePress(1);
  m.mousePress(2);
  pumpPendingInput();  // both are down before the reader looks
  pumpPendingInput();
  m.key('x');
  EXPECT_EQ(getKey(), 'x');
  EXPECT_EQ(m.clock.now, 1000u);
}

// The terminal reports the click where the pointer has gone (it did not report the
// move on its own): the motion wins over the button in that poll.
TEST(GetKeyMouse, ClickAfterMovingThreeRowsDownIsAMove) {
  TestMachine m;
  m.mouseMove(0, 0);
  m.pointerY += 3;
  m.click(1);
  m.key('x');
  EXPECT_EQ(getKey(), key::MouseDown);
  EXPECT_EQ(m.clock.now, 1200u);  // the button's pause was made all the same
  EXPECT_EQ(getKey(), 'x');
}

// A move reported on its own is seen before the click that follows it.
TEST(GetKeyMouse, MoveThenClickAreTwoCodes) {
  TestMachine m;
  m.mouseMove(0, 3);
  m.click(1);
  m.key('x');
  EXPECT_EQ(getKey(), key::MouseDown);
  EXPECT_EQ(getKey(), key::LeftButton);
  EXPECT_EQ(getKey(), 'x');
}

TEST(GetKeyMouse, HeldLeftButtonRepeatsEvery200Ms) {
  TestMachine m;
  m.mousePress(1);
  m.mouseRelease(1, 1500);
  m.key('x', 1500);
  EXPECT_EQ(getKey(), key::LeftButton);
  EXPECT_EQ(m.clock.now, 1200u);
  EXPECT_EQ(getKey(), key::LeftButton);
  EXPECT_EQ(m.clock.now, 1400u);
  EXPECT_EQ(getKey(), key::LeftButton);  // released during this call's pause
  EXPECT_EQ(m.clock.now, 1600u);
  EXPECT_EQ(getKey(), 'x');
  EXPECT_EQ(m.clock.now, 1600u);
}

TEST(GetKeyMouse, WheelMovesUpAndDown) {
  TestMachine m;
  m.wheel(-1);
  m.wheel(+1, 2000);
  EXPECT_EQ(getKey(), key::MouseUp);
  EXPECT_EQ(getKey(), key::MouseDown);
}

TEST(GetKeyMouse, ReportsFromTheEndsOfTheIntRangeStopAtTheEdge) {
  // Whatever cells a terminal claims, the pointer moves to the screen's edge and no
  // sum overflows (the sanitizer build checks).
  using K = InputEvent::Kind;
  const struct {
    const char* name;
    int fromX, fromY, toX, toY;
    KeyCode code;
    int x, y;  // the pointer after it, driver units
  } cases[] = {
      {"far right", 0, 0, INT_MAX, 0, key::MouseRight, 639, 103},
      {"far left", INT_MAX, 0, INT_MIN, 0, key::MouseLeft, 0, 103},
      {"far down", 0, INT_MIN, 0, INT_MAX, key::MouseDown, 319, 199},
      {"far up", 0, INT_MAX, 0, INT_MIN, key::MouseUp, 319, 0},
  };
  for (const auto& c : cases) {
    TestMachine m;
    m.terminal.push(InputEvent::mouse(K::MouseMove, c.fromX, c.fromY));
    m.terminal.push(InputEvent::mouse(K::MouseMove, c.toX, c.toY));
    EXPECT_EQ(getKey(), c.code) << c.name;
    int buttons, x, y;
    mouse::read(buttons, x, y);
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
  }
}

TEST(GetKeyMouse, WithoutAMouseNoMouseCodes) {
  TestMachine m;
  m.terminal.mouse = false;
  initKeyReader();
  m.mouseMove(0, 5);
  m.mouseMove(5, 0);
  m.click(1);
  m.click(2);
  m.wheel(-1);
  m.mousePress(1);
  m.key('x');
  EXPECT_EQ(getKey(), 'x');
  EXPECT_EQ(m.clock.now, 1000u);  // no button pause either
}

}  // namespace
}  // namespace qp::test
