// SPDX-License-Identifier: MIT
#include "ui/screen_furniture.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "support/test_machine.h"
#include "ui/kit.h"

namespace qp::test {
namespace {

// Marks every cell, so that a test sees which cells were written and which were not.
void fillScreenWith(uint8_t ch, uint8_t attr) {
  // Rows and columns count from 1, and put takes the column before the row.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) video().put(c, r, ch, attr);
}

// Letters in place of the frame characters show which field lands where.
const BoxChars kLetterBox{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};

TEST(FramedWindow, EachFrameCharacterHasItsPlace) {
  TestMachine m;
  // The corners are given as left, top, right, bottom, both ends included: columns 3 to 8 are six
  // cells, so the top border is one a, four b and one c.
  drawFramedWindow(3, 2, 8, 5, "", 0x1F, kLetterBox);
  EXPECT_TRUE(textAt(3, 2, "abbbbc"));
  // The four blanks come from the fresh machine, not from the call; the check for 0x07 below shows
  // that the frame leaves them alone.
  EXPECT_TRUE(textAt(3, 3, "d    e"));
  EXPECT_TRUE(textAt(3, 4, "d    e"));
  EXPECT_TRUE(textAt(3, 5, "fggggh"));
  EXPECT_TRUE(attrIn(3, 2, 8, 2, 0x1F));
  EXPECT_TRUE(attrIn(3, 3, 3, 4, 0x1F));
  EXPECT_TRUE(attrIn(4, 3, 7, 4, 0x07));  // the inside is not touched
  // 201 and 188 are the double-line corners of code page 437; the panel tests below look for the
  // same two codes.
  EXPECT_EQ(doubleLineBox.topLeft, 201);
  EXPECT_EQ(doubleLineBox.bottomRight, 188);
}

TEST(FramedWindow, TitleIsCutToTheWidthAndPlacedByItsFormula) {
  struct Case {
    int x1, x2;
    std::string title;
    // Screen column of the title's first letter: x1 + (x2 - x1 - length) div 2 + 1, with the
    // length taken after the cut. In the last case that is 34 + (12 - 5) div 2 + 1 = 38.
    int col;
    std::string shown;  // the whole top border from x1 to x2
  };
  const Case cases[] = {
      {1, 10, "AB", 5, "abbbABbbbc"},              // (9 - 2) div 2 + 1 = 4 to the right of x1
      {1, 11, "AB", 6, "abbbbABbbbc"},             // (10 - 2) div 2 + 1 = 5: one more on the left
      {1, 11, "ABCDEFGHIJKLM", 2, "aABCDEFGHIJ"},  // cut to x2 - x1 = 10, over the corner
      {34, 46, "Files", 38, "abbbFilesbbbc"},
  };
  for (const Case& c : cases) {
    // Each case draws on row 3, so a fresh machine keeps the border of the case before out of the
    // comparison.
    TestMachine m;
    drawFramedWindow(c.x1, 3, c.x2, 6, c.title, 0x30, kLetterBox);
    EXPECT_TRUE(textAt(c.x1, 3, c.shown)) << c.title;
    // Three letters fix the place and survive the cut; for the two-letter titles substr simply
    // returns both.
    EXPECT_TRUE(textAt(c.col, 3, c.title.substr(0, 3))) << c.title;
  }
}

TEST(FramedWindow, IsRelativeToTheConsoleWindowAndCutAtItsRightEdge) {
  TestMachine m;
  // A window row r is screen row 3 + r - 1, so the frame's rows 2 to 4 land on screen rows 4 to 6.
  console::setWindow(11, 3, 30, 20);
  // Columns 5..25 of the window are screen columns 15..35; the window ends at 30.
  drawFramedWindow(5, 2, 25, 4, "Title", 0x1F, kLetterBox);
  // The title is centred on the full width, not on the part that shows: (20 - 5) div 2 + 1 = 8 to
  // the right of column 15, so it starts at 23. The right corner would fall on column 35 and is
  // lost.
  EXPECT_TRUE(textAt(15, 4, "abbbbbbbTitlebbb"));  // 15..30
  EXPECT_TRUE(textAt(15, 5, "d"));
  EXPECT_TRUE(textAt(15, 6, "f" + std::string(15, 'g')));
  EXPECT_TRUE(textAt(31, 4, "     "));  // beyond the window's right edge nothing is written
  EXPECT_TRUE(attrIn(31, 4, 35, 6, 0x07));
}

TEST(TextPanel, ConsoleWindowBecomesTheClearedInside) {
  TestMachine m;
  fillScreenWith('X', 0x07);
  // The first attribute, 0x70, fills the inside and stays current for later writing; the second,
  // 0x30, colours the frame.
  openTextPanel(5, 3, 20, 10, "T", 0x70, 0x30, doubleLineBox);
  console::Window w = console::window();
  EXPECT_EQ(w.x1, 6);
  EXPECT_EQ(w.y1, 4);
  EXPECT_EQ(w.x2, 19);
  EXPECT_EQ(w.y2, 9);
  EXPECT_EQ(console::attr(), 0x70);
  EXPECT_TRUE(textAt(6, 4, std::string(14, ' ')));
  EXPECT_TRUE(textAt(6, 9, std::string(14, ' ')));
  EXPECT_TRUE(attrIn(6, 4, 19, 9, 0x70));
  EXPECT_TRUE(attrIn(5, 3, 20, 3, 0x30));
  EXPECT_TRUE(attrIn(5, 10, 20, 10, 0x30));
  EXPECT_EQ(charAt(5, 3), 201);
  EXPECT_EQ(charAt(20, 10), 188);
  EXPECT_TRUE(textAt(4, 5, "X"));  // outside the frame nothing changes
  EXPECT_TRUE(textAt(21, 5, "X"));
  EXPECT_TRUE(textAt(6, 11, "X"));
}

TEST(TextPanel, InsideIsTakenWithinTheCurrentConsoleWindow) {
  TestMachine m;
  console::setWindow(11, 3, 70, 20);
  openTextPanel(2, 2, 10, 8, "", 0x70, 0x30, doubleLineBox);
  console::Window w = console::window();
  // Frame column 2 is screen column 11 + 2 - 1 = 12, and the inside begins one further on. Rows
  // work the same way: 2 becomes 4, and the inside starts at 5.
  EXPECT_EQ(w.x1, 13);
  EXPECT_EQ(w.y1, 5);
  EXPECT_EQ(w.x2, 19);
  EXPECT_EQ(w.y2, 9);
  EXPECT_EQ(charAt(12, 4), 201);
  EXPECT_EQ(charAt(20, 10), 188);
}

TEST(TextPanel, FrameWithoutInsideClearsNothing) {
  TestMachine m;
  fillScreenWith('X', 0x07);
  // Rows 5 and 6 are both border, so an inside would run from row 6 up to row 5. The console
  // window therefore keeps its full size.
  openTextPanel(34, 5, 46, 6, "Files", 0x70, 0x30, doubleLineBox);
  console::Window w = console::window();
  EXPECT_EQ(w.x1, 1);
  EXPECT_EQ(w.y1, 1);
  EXPECT_EQ(w.x2, 80);
  EXPECT_EQ(w.y2, 25);
  // The literal is split because a hex escape swallows every hex digit after it: \xCD directly
  // before Files would be read as \xCDF.
  EXPECT_TRUE(textAt(34, 5,
                     "\xC9\xCD\xCD\xCD"
                     "Files"
                     "\xCD\xCD\xCD\xBB"));
  EXPECT_TRUE(textAt(34, 6, "\xC8" + std::string(11, '\xCD') + "\xBC"));
  // The current window is still the whole screen, so a clear at this point would wipe these
  // distant cells.
  EXPECT_TRUE(textAt(1, 1, "XXXX"));
  EXPECT_TRUE(textAt(40, 12, "X"));
}

TEST(TitleBar, StandardBackground) {
  TestMachine m;
  // Neither X nor 0x47 is expected anywhere below, so a leftover cell cannot pass for a drawn one.
  fillScreenWith('X', 0x47);
  drawTitleBar(" Review the Questions ", BarHeight::ToRow23, BarInside::Shaded);
  // (79 - 22) div 2 + 1 = 29 to the right of column 1.
  EXPECT_TRUE(textAt(
      1, 1, "\xC9" + std::string(28, '\xCD') + " Review the Questions " + std::string(28, '\xCD') + "\xBB"));
  EXPECT_TRUE(attrIn(1, 1, 80, 1, 0x1F));
  EXPECT_TRUE(attrIn(1, 2, 1, 22, 0x1F));
  EXPECT_TRUE(attrIn(80, 2, 80, 22, 0x1F));
  EXPECT_TRUE(textAt(1, 12, "\xBA\xB2"));
  EXPECT_TRUE(textAt(79, 12, "\xB2\xBA"));
  EXPECT_TRUE(textAt(1, 23, "\xC8" + std::string(78, '\xCD') + "\xBC"));
  EXPECT_TRUE(textAt(2, 2, std::string(78, '\xB2')));
  EXPECT_TRUE(textAt(2, 22, std::string(78, '\xB2')));
  EXPECT_TRUE(attrIn(2, 2, 79, 22, 0x01));
  EXPECT_TRUE(textAt(1, 24, std::string(80, ' ')));
  EXPECT_TRUE(textAt(1, 25, std::string(80, ' ')));
  EXPECT_TRUE(attrIn(1, 24, 80, 25, 0x0E));

  console::Window w = console::window();
  EXPECT_EQ(w.x1, 1);
  EXPECT_EQ(w.y1, 1);
  EXPECT_EQ(w.x2, 80);
  EXPECT_EQ(w.y2, 25);
  // Callers write on the background without setting colours of their own.
  moveCursor(10, 5);
  console::write("Hi");
  EXPECT_TRUE(textAt(10, 5, "Hi"));
  // 0x1E is the attribute left current by the bar, distinct from the border's 0x1F and the shade's
  // 0x01.
  EXPECT_TRUE(attrIn(10, 5, 11, 5, 0x1E));
}

TEST(TitleBar, LongBarWithoutShade) {
  TestMachine m;
  fillScreenWith('X', 0x47);
  drawTitleBar("", BarHeight::ToRow24, BarInside::Plain);
  EXPECT_TRUE(textAt(1, 1, "\xC9" + std::string(78, '\xCD') + "\xBB"));
  EXPECT_TRUE(textAt(1, 23, "\xBA" + std::string(78, ' ') + "\xBA"));
  EXPECT_TRUE(textAt(1, 24, "\xC8" + std::string(78, '\xCD') + "\xBC"));
  EXPECT_TRUE(attrIn(2, 2, 79, 23, 0x1E));
  EXPECT_TRUE(textAt(1, 25, std::string(80, ' ')));
  EXPECT_TRUE(attrIn(1, 25, 80, 25, 0x0E));
}

TEST(TitleBar, TitleOver79IsCutAndCoversTheCorner) {
  TestMachine m;
  std::string title;
  for (int i = 0; i < 85; ++i) title.push_back(static_cast<char>('A' + i % 26));
  drawTitleBar(title, BarHeight::ToRow23, BarInside::Shaded);
  // After the cut, (79 - 79) div 2 + 1 = 1 puts the title at column 2, so its last letter, index
  // 78, lands on column 80.
  EXPECT_TRUE(textAt(1, 1, "\xC9" + title.substr(0, 79)));
  EXPECT_EQ(charAt(80, 1), static_cast<uint8_t>(title[78]));
}

TEST(InfoPanel, BoxAndCentredLines) {
  TestMachine m;
  fillScreenWith('X', 0x47);
  showInfoPanel("The Quiz", "rivers of the world, their sources, mouths", "Smith", 1);
  EXPECT_TRUE(textAt(18, 8, "\xC9" + std::string(43, '\xCD') + "\xBB"));
  EXPECT_TRUE(textAt(18, 14, "\xC8" + std::string(43, '\xCD') + "\xBC"));
  EXPECT_TRUE(attrIn(18, 8, 62, 14, 0x70));
  EXPECT_TRUE(textAt(17, 8, "X"));
  EXPECT_TRUE(textAt(63, 14, "X"));

  // Rows 9 to 12 hold a field of 40 with a blank on either side; eight letters leave (40 - 8) / 2
  // = 16 blanks each way.
  EXPECT_TRUE(textAt(19, 9, " " + std::string(16, ' ') + "The Quiz" + std::string(16, ' ') + " "));
  // 42 characters: the first 40, in capitals.
  EXPECT_TRUE(textAt(19, 10, " RIVERS OF THE WORLD, THEIR SOURCES, MOUT "));
  EXPECT_TRUE(textAt(19, 11, " " + std::string(15, ' ') + "created by" + std::string(15, ' ') + " "));
  // Five characters: 17 blanks before, 18 after; the author keeps its case.
  EXPECT_TRUE(textAt(19, 12, " " + std::string(17, ' ') + "Smith" + std::string(18, ' ') + " "));
  // This line is not centred: its text starts at column 30, here and with the count of 100 below,
  // so a longer count only moves the end.
  EXPECT_TRUE(textAt(19, 13, std::string(11, ' ') + "contains 1 question(s)." + std::string(9, ' ')));
  EXPECT_EQ(console::attr(), 0x70);
}

TEST(InfoPanel, CountIsWrittenWithoutLeadingBlanks) {
  TestMachine m;
  showInfoPanel("The Multiple Choice Quiz", "Birds", "Ann", 100);
  EXPECT_TRUE(textAt(20, 9, std::string(8, ' ') + "The Multiple Choice Quiz" + std::string(8, ' ')));
  EXPECT_TRUE(textAt(29, 13, " contains 100 question(s). "));
}

TEST(ContinueLine, PromptOnCyanRows) {
  TestMachine m;
  fillScreenWith('X', 0x47);
  // The cursor is parked away from rows 24 and 25, so a prompt written through it would show in
  // the last two checks.
  moveCursor(5, 7);
  showContinueLine();
  EXPECT_TRUE(textAt(
      1, 24, std::string(16, ' ') + "Press any key or Mouse Right Button to continue" + std::string(17, ' ')));
  EXPECT_TRUE(textAt(1, 25, std::string(80, ' ')));
  EXPECT_TRUE(attrIn(1, 24, 80, 25, 0x30));
  EXPECT_TRUE(textAt(1, 23, "XXXX"));
  EXPECT_EQ(video().cursorCol, 5);  // a direct write: the cursor stays
  EXPECT_EQ(video().cursorRow, 7);
}

}  // namespace
}  // namespace qp::test
