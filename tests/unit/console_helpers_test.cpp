// SPDX-License-Identifier: MIT
// The console helpers: the timed wait on the test clock, the existence test in a
// temporary directory, the extension cut and the text colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/console.h"
#include "platform/pc_input.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/console_helpers.h"
#include "ui/kit.h"

namespace qp::test {
namespace {

namespace fs = std::filesystem;

// Checks timed waits, keyboard flushing, file masks, extension stripping and text attributes. The
// wait tests script keys and mouse events for set moments on a TestMachine whose clock starts at
// 1000, run timedWait, then read the clock to see what ended it; a following getKey shows which
// key was used up. With no event, a wait lasts the whole hundreds of milliseconds asked less one
// step of 100, but not below zero: 250 gives 100.
TEST(TimedWait, LastsOneStepLessThanAsked) {
  const struct {
    int32_t ms;
    uint64_t lasts;
  } cases[] = {
      {0, 0}, {100, 0}, {150, 0}, {199, 0}, {200, 100}, {250, 100}, {1000, 900}, {6000, 5900}, {60000, 59900},
  };
  for (const auto& c : cases) {
    TestMachine m;
    uint64_t start = m.clock.now;
    timedWait(c.ms);
    EXPECT_EQ(m.clock.now - start, c.lasts) << c.ms << " ms";
  }
}

TEST(TimedWait, KeyEndsItTheMomentItComesAndIsConsumed) {
  TestMachine m;
  m.key('a', 1350);
  m.key('b', 9000);
  timedWait(6000);
  EXPECT_EQ(m.clock.now, 1350u);
  EXPECT_FALSE(keyWaiting());
  EXPECT_EQ(getKey(), 'b');  // 'a' went to the wait
}

TEST(TimedWait, KeyTypedAheadEndsItAtOnce) {
  TestMachine m;
  m.key('a');
  m.key('b', 9000);
  timedWait(6000);
  EXPECT_EQ(m.clock.now, 1000u);
  EXPECT_EQ(getKey(), 'b');
}

// A wait of 1000 lasts 900 and so ends at 1900; a key at that very moment is still consumed, while
// one a millisecond later is left for getKey.
TEST(TimedWait, KeyAtTheLastMomentStillEndsIt) {
  TestMachine m;
  m.key('a', 1900);
  m.key('b', 1901);
  timedWait(1000);
  EXPECT_EQ(m.clock.now, 1900u);
  EXPECT_EQ(getKey(), 'b');
}

TEST(TimedWait, MouseButtonEndsIt) {
  TestMachine m;
  m.mousePress(1, 1550);
  m.mouseRelease(1, 1700);
  timedWait(6000);
  EXPECT_EQ(m.clock.now, 1550u);
  int buttons, col, row;
  // The clock stands at 1550 and the release comes only at 1700, so without the reset the button
  // would still read as held.
  readMouse(buttons, col, row);
  EXPECT_EQ(buttons, 0);  // the mouse was reset
}

TEST(TimedWait, RightButtonEndsItToo) {
  TestMachine m;
  m.mousePress(2, 1220);
  timedWait(1000);
  EXPECT_EQ(m.clock.now, 1220u);
}

TEST(TimedWait, ButtonHeldFromBeforeDoesNotEndIt) {
  // The wait starts with the mouse reset: only a press during it counts.
  TestMachine m;
  m.mousePress(1);
  pumpPendingInput();
  m.mouseRelease(1, 1500);
  timedWait(1000);
  EXPECT_EQ(m.clock.now, 1900u);
}

TEST(TimedWait, OneLookAtTheScreenAndOneSleep) {
  // Nothing comes: the screen is shown once and the wait sleeps to its end, however
  // long it is.
  TestMachine m;
  int presents = m.terminal.presents;
  timedWait(60000);
  EXPECT_EQ(m.clock.now, 1000u + 59900);
  EXPECT_EQ(m.terminal.presents, presents + 1);
}

TEST(TimedWait, WithoutAMouseOnlyTimeOrAKeyEndsIt) {
  TestMachine m;
  m.terminal.mouse = false;
  // The flag has to be cleared before this call, so that the key reader starts without a mouse.
  initKeyReader();
  m.mousePress(1, 1550);
  timedWait(1000);
  EXPECT_EQ(m.clock.now, 1900u);
}

TEST(TimedWait, DroppedKeyEndsItOnlyWithTheNextAcceptedKey) {
  TestMachine m;
  m.keystroke(0, 78, 1350);  // grey plus
  m.key('z', 2000);
  timedWait(6000);
  EXPECT_EQ(m.clock.now, 2000u);
  // Both events have left the script, the dropped key included, though only 'z' ended the wait.
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_FALSE(keyWaiting());
}

TEST(TimedWait, MouseMotionDoesNotEndIt) {
  TestMachine m;
  m.mouseMove(0, 10, 1250);
  timedWait(1000);
  EXPECT_EQ(m.clock.now, 1900u);
}

class HelperDir : public ::testing::Test {
 protected:
  void touch(const std::string& name) { std::ofstream(at(name)) << "x"; }
  std::string at(const std::string& name) const { return dir.path(name); }
  TempDir dir;
};

using FileExists = HelperDir;

TEST_F(FileExists, MasksMatchWithoutRegardToCase) {
  touch("GEO.QIZ");
  EXPECT_TRUE(fileExists(at("*.qiz")));
  EXPECT_TRUE(fileExists(at("*.QIZ")));
  EXPECT_TRUE(fileExists(at("geo.qiz")));
  EXPECT_TRUE(fileExists(at("G?O.*")));
  EXPECT_FALSE(fileExists(at("*.tst")));
  // A mask without wildcards has to match the whole name, not just its start.
  EXPECT_FALSE(fileExists(at("geo.qi")));
}

TEST_F(FileExists, LowerCaseNamesMatchCapitalMasks) {
  touch("geo.qiz");
  EXPECT_TRUE(fileExists(at("*.qiz")));
  EXPECT_TRUE(fileExists(at("GEO.QIZ")));
}

TEST_F(FileExists, AnyEntryCounts) {
  fs::create_directory(at("QUIZ.QIZ"));
  touch(".secret.tst");
  EXPECT_TRUE(fileExists(at("QUIZ.QIZ")));  // a directory
  EXPECT_TRUE(fileExists(at("*.qiz")));
  EXPECT_TRUE(fileExists(at("*.tst")));  // a hidden file
  EXPECT_FALSE(fileExists(at("*.mlt")));
}

TEST_F(FileExists, NameEndingInADotMeansNoExtension) {
  touch("QUIZ.QIZ");
  EXPECT_FALSE(fileExists(at("quiz.")));
  touch("QUIZ");
  EXPECT_TRUE(fileExists(at("quiz.")));
}

TEST_F(FileExists, NothingThere) {
  EXPECT_FALSE(fileExists(""));
  // The directory is still empty here, and its own "." and ".." do not count as matches.
  EXPECT_FALSE(fileExists(at("*.*")));
  EXPECT_FALSE(fileExists(at("nodir/*.qiz")));
}

// Cutting at the first dot leaves nothing of a name that begins with one; a name without a dot
// stays whole.
TEST(StripExtension, PartBeforeTheFirstDot) {
  const struct {
    const char* name;
    const char* stripped;
  } cases[] = {
      {"A.B.C", "A"},    {"NAME", "NAME"}, {"GEOGRAPH.QIZ", "GEOGRAPH"},
      {"quiz.", "quiz"}, {".hidden", ""},  {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(stripExtension(c.name), c.stripped) << c.name;
}

// The foreground's low four bits stay as they are, the background modulo 8 goes into the next
// three, and a foreground above 15 sets the blink bit 0x80. For 31 on 4 that is 0x0F + 0x40 + 0x80
// = 0xCF; background 9 counts as 1.
TEST(SetTextColours, BlinkAndBackgroundRange) {
  const struct {
    int fore, back;
    uint8_t attr;
  } cases[] = {
      {7, 0, 0x07},   {15, 1, 0x1F}, {0, 7, 0x70},  {16, 0, 0x80},        {31, 4, 0xCF},
      {142, 1, 0x9E}, {14, 9, 0x1E}, {4, 15, 0x74}, {128 + 15, 12, 0xCF},
  };
  for (const auto& c : cases) {
    TestMachine m;
    setTextColours(c.fore, c.back);
    EXPECT_EQ(console::attr(), c.attr) << c.fore << " on " << c.back;
  }
}

TEST(SetTextColours, UsedByConsoleOutputAndClearing) {
  TestMachine m;
  setTextColours(14, 1);
  console::clear();
  EXPECT_TRUE(attrIn(1, 1, 80, 25, 0x1E));
  setTextColours(20, 2);
  console::write("Hi");
  EXPECT_TRUE(textAt(1, 1, "Hi"));
  EXPECT_TRUE(attrIn(1, 1, 2, 1, 0xA4));
  // Writing recolours just the two cells it fills; the rest of the row keeps the 0x1E from the
  // clearing.
  EXPECT_TRUE(attrIn(3, 1, 80, 1, 0x1E));
}

TEST(FlushKeyboard, ThrowsAwayWaitingKeysOnly) {
  TestMachine m;
  m.keys({'a', 'b', key::Down});
  // Due at 5000 while the clock stands at 1000, so this key has not arrived when the keyboard is
  // flushed.
  m.key('c', 5000);
  flushKeyboard();
  EXPECT_EQ(getKey(), 'c');
}

}  // namespace
}  // namespace qp::test
