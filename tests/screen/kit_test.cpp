// SPDX-License-Identifier: MIT
// The text-mode kit on the test machine: boxes, direct writes, windows that restore
// what they cover, the message box, console output and line input, the beep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/video.h"
#include "support/test_machine.h"
#include "ui/kit.h"

namespace qp::test {
namespace {

// A screen where every cell differs from its neighbours, so a restore that is off
// by a cell shows.
void fillPattern() {
  // Cell (1, 1) gets 'C' with attribute 8 and cell (2, 1) gets 'D' with 15. The mask 0x7F keeps
  // the top bit, which means blinking, out of the pattern.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      video().put(c, r, static_cast<uint8_t>('A' + (c + r) % 26), static_cast<uint8_t>((c * 7 + r) & 0x7F));
}

::testing::AssertionResult sameScreen(const VideoMemory& expected) {
  // Compares character and attribute and stops at the first cell that differs. The cursor is not
  // compared, so tests that care about it check it separately.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      if (!(video().at(c, r) == expected.at(c, r)))
        return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ") differs\n" << dumpScreen();
  return ::testing::AssertionSuccess();
}

// The code page 437 characters expected for one box style. A single side value serves for both the
// left and the right edge.
struct BoxChars {
  int style;
  uint8_t tl, top, tr, side, bl, bottom, br;
};

TEST(FillBox, EveryStyle) {
  const BoxChars cases[] = {
      {0, ' ', ' ', ' ', ' ', ' ', ' ', ' '}, {1, 218, 196, 191, 179, 192, 196, 217},
      {2, 201, 205, 187, 186, 200, 205, 188}, {3, 214, 196, 183, 186, 211, 196, 189},
      {4, 213, 205, 184, 179, 212, 205, 190},
  };
  for (const BoxChars& b : cases) {
    // A new machine for each style, so that no box is checked on top of the one before it.
    TestMachine m;
    fillPattern();
    // A copy of the screen, taken before drawing, for checking the cells just outside the box.
    VideoMemory before = video();
    // Foreground 14 on background 1 makes the attribute 0x1E: the background goes in the high four
    // bits.
    fillBox(10, 5, 20, 9, 14, 1, b.style);
    SCOPED_TRACE("style " + std::to_string(b.style));
    EXPECT_EQ(charAt(10, 5), b.tl);
    EXPECT_EQ(charAt(20, 5), b.tr);
    EXPECT_EQ(charAt(10, 9), b.bl);
    EXPECT_EQ(charAt(20, 9), b.br);
    for (int c = 11; c <= 19; ++c) {
      EXPECT_EQ(charAt(c, 5), b.top) << c;
      EXPECT_EQ(charAt(c, 9), b.bottom) << c;
    }
    for (int r = 6; r <= 8; ++r) {
      EXPECT_EQ(charAt(10, r), b.side) << r;
      EXPECT_EQ(charAt(20, r), b.side) << r;
      EXPECT_TRUE(textAt(11, r, std::string(9, ' ')));
    }
    EXPECT_TRUE(attrIn(10, 5, 20, 9, 0x1E));
    // Nothing outside the box changed.
    for (int r = 4; r <= 10; ++r) {
      EXPECT_EQ(video().at(9, r), before.at(9, r));
      EXPECT_EQ(video().at(21, r), before.at(21, r));
    }
    for (int c = 9; c <= 21; ++c) {
      EXPECT_EQ(video().at(c, 4), before.at(c, 4));
      EXPECT_EQ(video().at(c, 10), before.at(c, 10));
    }
  }
}

TEST(FillBox, BlinkingForeground) {
  TestMachine m;
  // Adding 128 to the foreground asks for blinking. The parts combine as 0x80 for blink, 0x40 for
  // background 4 and 0x0E for foreground 14, which gives 0xCE.
  fillBox(1, 1, 5, 3, 128 + 14, 4, 1);
  EXPECT_TRUE(attrIn(1, 1, 5, 3, 0xCE));
}

TEST(FillArea, RectangleOfOneCharacter) {
  TestMachine m;
  fillPattern();
  VideoMemory before = video();
  // Both corners belong to the area, so columns 3 to 6 make four characters a row. The four cells
  // checked afterwards lie just beyond each edge.
  fillArea(3, 2, 6, 4, 1, 0, 178);
  for (int r = 2; r <= 4; ++r) EXPECT_TRUE(textAt(3, r, "\xb2\xb2\xb2\xb2"));
  EXPECT_TRUE(attrIn(3, 2, 6, 4, 0x01));
  EXPECT_EQ(video().at(2, 3), before.at(2, 3));
  EXPECT_EQ(video().at(7, 3), before.at(7, 3));
  EXPECT_EQ(video().at(4, 1), before.at(4, 1));
  EXPECT_EQ(video().at(4, 5), before.at(4, 5));
}

TEST(WriteAt, CutAtColumn80AndTheCursorStays) {
  TestMachine m;
  console::gotoXY(5, 7);
  // Columns 78, 79 and 80 take "ABC", and "DE" is dropped.
  writeAt(78, 3, 15, 4, "ABCDE");
  EXPECT_TRUE(textAt(78, 3, "ABC"));
  EXPECT_TRUE(attrIn(78, 3, 80, 3, 0x4F));
  // This is where "D" would land if the text wrapped to the next row.
  EXPECT_EQ(charAt(1, 4), ' ');
  EXPECT_EQ(attrAt(1, 4), 0x07);
  EXPECT_EQ(video().cursorCol, 5);
  EXPECT_EQ(video().cursorRow, 7);
}

TEST(WriteInWindow, RelativeToTheConsoleWindowAndCutAtItsEdge) {
  TestMachine m;
  fillPattern();
  VideoMemory before = video();
  // The window has 21 columns and 6 rows, and window position (1, 1) is screen position (10, 5).
  console::setWindow(10, 5, 30, 10);
  console::gotoXY(2, 2);
  // Window column 18 is screen column 10 + 18 - 1 = 27. Four characters fit up to the window's
  // edge at column 30, and "EF" is dropped.
  writeInWindow(18, 2, "ABCDEF", 0x1E);
  EXPECT_TRUE(textAt(27, 6, "ABCD"));
  EXPECT_TRUE(attrIn(27, 6, 30, 6, 0x1E));
  EXPECT_EQ(video().at(31, 6), before.at(31, 6));
  // Window column 20 is screen column 29, so two of the five stars fit.
  repeatInWindow(20, 3, 5, '*', 0x2F);
  EXPECT_TRUE(textAt(29, 7, "**"));
  EXPECT_EQ(video().at(31, 7), before.at(31, 7));
  writeInWindow(1, 7, "below", 0x1E);  // row 7 of a six-row window
  EXPECT_EQ(video().at(10, 11), before.at(10, 11));
  // Still window position (2, 2), where gotoXY put it. The writes above must not move the cursor.
  EXPECT_EQ(video().cursorCol, 11);
  EXPECT_EQ(video().cursorRow, 6);
}

TEST(MoveCursor, RelativeToTheConsoleWindow) {
  TestMachine m;
  console::setWindow(10, 5, 30, 10);
  moveCursor(3, 2);
  EXPECT_EQ(video().cursorCol, 12);
  EXPECT_EQ(video().cursorRow, 6);
}

TEST(CursorShape, Letters) {
  TestMachine m;
  const struct {
    char letter;
    CursorShape shape;
  } cases[] = {{'F', CursorShape::FullBlock},
               {'H', CursorShape::HalfBlock},
               {'O', CursorShape::Off},
               {'N', CursorShape::Normal}};
  for (const auto& c : cases) {
    setCursorShape(c.letter);
    EXPECT_EQ(video().cursorShape, c.shape) << c.letter;
  }
  hideCursor();
  EXPECT_EQ(video().cursorShape, CursorShape::Off);
  showCursor();
  EXPECT_EQ(video().cursorShape, CursorShape::Normal);
}

// Two overlapping windows, with the cursor moved and reshaped between the steps. A close must
// bring back the cells, the cursor position and the cursor shape from the moment its own window
// was opened.
TEST(Windows, CloseRestoresInReverseOrder) {
  TestMachine m;
  fillPattern();
  console::gotoXY(3, 4);
  setCursorShape('H');
  // Taken after the cursor and its shape are set, so it is the state that the last close must
  // return to.
  VideoMemory screen0 = video();

  openWindow(10, 5, 40, 15, 15, 1, 2);
  EXPECT_EQ(charAt(10, 5), 201);
  console::gotoXY(12, 7);
  setCursorShape('F');
  VideoMemory screen1 = video();

  openWindow(30, 10, 60, 20, 14, 4, 1);
  EXPECT_EQ(charAt(30, 10), 218);
  EXPECT_TRUE(attrIn(31, 11, 59, 19, 0x4E));
  // Moves and hides the cursor while the second window is open. The first close must undo this and
  // not carry it over.
  console::gotoXY(70, 22);
  hideCursor();
  EXPECT_EQ(openWindowCount(), 2);

  closeWindow();
  EXPECT_TRUE(sameScreen(screen1));
  EXPECT_EQ(video().cursorCol, 12);
  EXPECT_EQ(video().cursorRow, 7);
  EXPECT_EQ(video().cursorShape, CursorShape::FullBlock);

  closeWindow();
  EXPECT_TRUE(sameScreen(screen0));
  EXPECT_EQ(video().cursorCol, 3);
  EXPECT_EQ(video().cursorRow, 4);
  EXPECT_EQ(video().cursorShape, CursorShape::HalfBlock);
  EXPECT_EQ(openWindowCount(), 0);
  EXPECT_EQ(windowErrorCount(), 0);
}

TEST(Windows, PartlyOffTheScreen) {
  TestMachine m;
  fillPattern();
  VideoMemory before = video();
  // Columns 70 to 80 and rows 20 to 25 are on the screen. The right and bottom borders fall
  // outside it, so the inside reaches the screen's edge.
  openWindow(70, 20, 90, 30, 15, 1, 2);
  EXPECT_EQ(charAt(70, 20), 201);
  EXPECT_TRUE(attrIn(71, 21, 80, 25, 0x1F));
  closeWindow();
  EXPECT_TRUE(sameScreen(before));

  // Wholly off the screen it covers nothing, but its close still belongs to it.
  openWindow(5, 5, 20, 10, 15, 1, 1);
  console::gotoXY(7, 7);
  openWindow(90, 30, 95, 35, 15, 4, 2);
  EXPECT_EQ(openWindowCount(), 2);
  // The cursor is moved so that its return to column 7 proves that the off-screen window saved it
  // when it was opened.
  console::gotoXY(1, 1);
  closeWindow();
  EXPECT_EQ(openWindowCount(), 1);
  EXPECT_EQ(charAt(5, 5), 218);  // the window below is still there
  EXPECT_EQ(video().cursorCol, 7);
  closeWindow();
  EXPECT_TRUE(sameScreen(before));
}

TEST(Windows, CloseWithNoneOpenDoesNothing) {
  TestMachine m;
  fillPattern();
  console::gotoXY(9, 9);
  VideoMemory before = video();
  // With nothing saved, the close must leave both the cells and the cursor as they are.
  closeWindow();
  EXPECT_TRUE(sameScreen(before));
  EXPECT_EQ(video().cursorCol, 9);
  EXPECT_EQ(openWindowCount(), 0);
}

// Ten windows are kept; an eleventh is drawn but saves nothing, and its close must
// leave the tenth standing: the program still has it open.
TEST(Windows, EleventhWindowDrawsButSavesNothing) {
  TestMachine m;
  fillPattern();
  // beneath[i] is the screen just before window i + 1 is drawn, and so the picture that its close
  // must bring back.
  std::vector<VideoMemory> beneath;
  for (int i = 0; i < 10; ++i) {
    beneath.push_back(video());
    // Each window is 30 by 10 and sits two columns right and one row down from the last, so it
    // overlaps its neighbours. Closing them in the wrong order would leave wrong cells behind.
    openWindow(1 + 2 * i, 1 + i, 30 + 2 * i, 10 + i, 15, i % 8, 1);
  }
  EXPECT_EQ(openWindowCount(), 10);
  EXPECT_EQ(windowErrorCount(), 0);

  openWindow(40, 12, 70, 20, 14, 4, 2);  // the eleventh
  EXPECT_EQ(charAt(40, 12), 201);
  EXPECT_TRUE(attrIn(41, 13, 69, 19, 0x4E));
  // The count stays at the ten saved windows, and the failed save shows up as one error.
  EXPECT_EQ(openWindowCount(), 10);
  EXPECT_EQ(windowErrorCount(), 1);
  VideoMemory withEleven = video();

  // This close pairs with the eleventh open. It must change nothing, or each later close would act
  // on the wrong window.
  closeWindow();  // the eleventh's close
  EXPECT_TRUE(sameScreen(withEleven));
  EXPECT_EQ(openWindowCount(), 10);

  for (int i = 9; i >= 0; --i) {
    closeWindow();
    // Each close restores what its own window covered; the eleventh's box stays
    // where no window below it covered it.
    for (int r = 1 + i; r <= 10 + i; ++r)
      for (int c = 1 + 2 * i; c <= 30 + 2 * i; ++c)
        ASSERT_EQ(video().at(c, r), beneath[i].at(c, r)) << "window " << i + 1 << " cell " << c << "," << r;
  }
  EXPECT_EQ(openWindowCount(), 0);
  // One close more than there were windows, to see that the count does not go below zero.
  closeWindow();
  EXPECT_EQ(openWindowCount(), 0);
}

TEST(ShowMessage, WindowOneKeyAndTheScreenComesBack) {
  TestMachine m;
  fillPattern();
  VideoMemory before = video();
  // The two keys come at different times, so the clock shows which of them ended the wait and the
  // second must still be there afterwards.
  m.key('x', 1500);
  m.key('y', 1600);
  const std::string text = " No Files were found.";
  showMessage(30, 5, 14, 4, 2, text);

  // What the user saw while the message waited.
  const VideoMemory& shown = m.terminal.shown;
  EXPECT_EQ(shown.at(30, 5).ch, 201);
  // The text has 21 characters, so the right border is at 30 + 21 + 1 = 52, and one line of text
  // between two borders ends at row 7.
  EXPECT_EQ(shown.at(52, 5).ch, 187);
  EXPECT_EQ(shown.at(30, 7).ch, 200);
  EXPECT_EQ(shown.at(52, 7).ch, 188);
  EXPECT_EQ(shown.at(30, 6).ch, 186);
  EXPECT_EQ(shown.at(52, 6).ch, 186);
  for (size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(shown.at(31 + static_cast<int>(i), 6).ch, static_cast<uint8_t>(text[i])) << i;
    EXPECT_EQ(shown.at(31 + static_cast<int>(i), 6).attr, 0x4E) << i;
  }
  EXPECT_EQ(shown.at(53, 6), before.at(53, 6));
  EXPECT_EQ(shown.at(30, 8), before.at(30, 8));

  EXPECT_TRUE(sameScreen(before));
  EXPECT_EQ(m.clock.now, 1500u);
  EXPECT_EQ(getKey(), 'y');  // only one key was taken
}

TEST(ShowMessage, AMouseButtonClosesIt) {
  TestMachine m;
  VideoMemory before = video();
  m.click(2, 1500);
  showMessage(10, 10, 15, 1, 1, "Hello");
  EXPECT_EQ(m.terminal.shown.at(16, 12).ch, 217);  // (col + 5 + 1, row + 2)
  EXPECT_TRUE(sameScreen(before));
}

TEST(ConsoleOutput, WrapScrollAndLineBreaks) {
  TestMachine m;
  fillPattern();
  VideoMemory before = video();
  console::setWindow(5, 3, 14, 6);  // 10 columns, 4 rows
  console::setAttr(0x1F);
  // Ten characters fill the first row and "AB" wraps to the second, which leaves the cursor at
  // column 3 of row 2.
  console::write("0123456789AB");
  EXPECT_TRUE(textAt(5, 3, "0123456789"));
  EXPECT_TRUE(textAt(5, 4, "AB"));
  EXPECT_EQ(console::whereX(), 3);
  EXPECT_EQ(console::whereY(), 2);
  // The line break goes to row 3 and "xy" is written there. The lone carriage return goes back to
  // column 1 without a new row, so "Z" replaces "x".
  console::write("\r\nxy\rZ");
  EXPECT_TRUE(textAt(5, 5, "Zy"));
  EXPECT_EQ(console::whereX(), 2);
  EXPECT_EQ(console::whereY(), 3);
  console::writeLine();
  // "last" goes on row 4, the bottom row, and its line break then has nowhere to go but to scroll.
  // The first row is lost and the cursor stays on row 4.
  console::writeLine("last");
  // Five lines in four rows: everything moved up by one, inside the window only.
  EXPECT_TRUE(textAt(5, 3, "AB"));
  EXPECT_TRUE(textAt(5, 4, "Zy"));
  EXPECT_TRUE(textAt(5, 6, "          "));
  EXPECT_TRUE(textAt(5, 5, "last"));
  // The row that scrolling opens up is filled with blanks in the current attribute.
  EXPECT_TRUE(attrIn(5, 6, 14, 6, 0x1F));
  EXPECT_EQ(console::whereX(), 1);
  EXPECT_EQ(console::whereY(), 4);
  for (int r = 2; r <= 7; ++r) {
    EXPECT_EQ(video().at(4, r), before.at(4, r)) << r;
    EXPECT_EQ(video().at(15, r), before.at(15, r)) << r;
  }
  EXPECT_EQ(video().at(5, 2), before.at(5, 2));
  EXPECT_EQ(video().at(5, 7), before.at(5, 7));
}

TEST(ConsoleOutput, ControlBytesOtherThanCrLfAreDrawn) {
  TestMachine m;
  // Start of heading, bell, backspace and tab: each takes one cell and moves the cursor on by one,
  // with no control effect.
  console::write(std::string("\x01\x07\x08\t", 4));
  EXPECT_TRUE(textAt(1, 1, std::string("\x01\x07\x08\t", 4)));
  EXPECT_EQ(console::whereX(), 5);
}

TEST(ConsoleOutput, ClearFillsTheWindowOnly) {
  TestMachine m;
  fillPattern();
  VideoMemory before = video();
  console::setWindow(2, 2, 4, 3);
  console::setAttr(0x70);
  // Clearing also puts the cursor on the window's first cell, which is (2, 2) on the screen.
  console::clear();
  EXPECT_TRUE(attrIn(2, 2, 4, 3, 0x70));
  EXPECT_TRUE(textAt(2, 2, "   "));
  EXPECT_EQ(video().at(5, 2), before.at(5, 2));
  EXPECT_EQ(video().cursorCol, 2);
  EXPECT_EQ(video().cursorRow, 2);
}

TEST(ConsoleReadLine, EchoBackspaceAndEnter) {
  TestMachine m;
  console::gotoXY(5, 10);
  console::setAttr(0x0F);
  m.type("abc");
  m.key(key::Backspace);
  m.key(key::F1);      // an extended key gives no character
  m.keystroke(27, 1);  // nor does Esc
  m.click(1);          // the mouse is not read at all
  m.type("d");
  m.key(key::Enter);
  m.key('z');
  EXPECT_EQ(console::readLine(), "abd");
  // Backspace removed "c" from column 7 and "d" took its place, while the ignored keys left no
  // mark.
  EXPECT_TRUE(textAt(5, 10, "abd "));
  EXPECT_TRUE(attrIn(5, 10, 7, 10, 0x0F));
  EXPECT_EQ(console::whereX(), 1);
  EXPECT_EQ(console::whereY(), 11);
  // Reading stops at Enter and leaves the next key for whoever reads after it.
  EXPECT_EQ(getKey(), 'z');
}

TEST(ConsoleReadLine, BackspaceAtTheStartAndTheLengthLimit) {
  TestMachine m;
  m.key(key::Backspace);
  m.type("abcd");
  m.key(key::Backspace);
  m.type("xy");
  m.key(key::Enter);
  // With a limit of 3, "d" is refused and Backspace then removes "c". That makes room for "x", and
  // "y" is refused again.
  EXPECT_EQ(console::readLine(3), "abx");
  EXPECT_TRUE(textAt(1, 1, "abx "));
}

// The window is five columns wide, so "f" wraps to row 2. The first Backspace removes it, and the
// second has to step back over the wrap to remove "e" at the end of row 1.
TEST(ConsoleReadLine, BackspaceAcrossAWrappedLine) {
  TestMachine m;
  console::setWindow(1, 1, 5, 5);
  m.type("abcdef");
  m.key(key::Backspace);
  m.key(key::Backspace);
  m.type("Z");
  m.key(key::Enter);
  EXPECT_EQ(console::readLine(), "abcdZ");
  EXPECT_TRUE(textAt(1, 1, "abcdZ"));
  EXPECT_EQ(charAt(1, 2), ' ');
}

TEST(Beep, TwoHundredMillisecondsAt220Hz) {
  TestMachine m;
  beep();
  ASSERT_EQ(m.speaker.tones.size(), 1u);
  // The fields are pitch, start and length. The test clock begins at 1000, and the beep lasts
  // until 1200 because the call waits for the tone to end.
  EXPECT_EQ(m.speaker.tones[0], (Tone{220, 1000, 200}));
  EXPECT_EQ(m.clock.now, 1200u);
}

}  // namespace
}  // namespace qp::test
