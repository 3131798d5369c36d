// SPDX-License-Identifier: MIT
// The main menu in a real pseudo-terminal: terminal keys and the mouse as a terminal
// reports them, down to the menu's own codes.
#include <gtest/gtest.h>

#include "e2e/pty_player.h"

namespace qp::e2e {
namespace {

constexpr Ms kWait{10000};
const char* const kMarker = "\u25BA";  // the menu's marker, character 16

// Starts the player without arguments and waits for its menu.
void startAtMenu(PtyPlayer& player, const PlayerOptions& options = {}) {
  ASSERT_TRUE(player.start(options)) << player.error();
  ASSERT_TRUE(player.waitForText(" QUIZ  and TEST MENU ", kWait)) << player.dump();
  // The title comes early in the frame; the frame is drawn from the top down, so the
  // shade on the last row shows the menu is all there.
  ASSERT_TRUE(player.waitUntil([&] { return player.textAt(25, 1, 1) != " "; }, kWait)) << player.dump();
}

// 4 on the menu ends the player at once, with exit code 0.
void quitFromMenu(PtyPlayer& player) {
  player.send("4");
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_EQ(player.status().code, 0);
}

class MainMenuE2E : public ::testing::Test {
 protected:
  void SetUp() override { startAtMenu(player); }
  void TearDown() override {
    if (HasFailure()) std::cerr << player.dump();
  }
  // The item (1..4) whose row carries the marker, after the player has answered. Only
  // that row may carry it: while a move is half drawn, the old row still shows it.
  bool markerOn(int item) {
    return player.waitUntil(
        [&] {
          for (int i = 1; i <= 4; ++i)
            if ((player.textAt(12 + i, 31, 1) == kMarker) != (i == item)) return false;
          return true;
        },
        kWait);
  }

  PtyPlayer player;
};

TEST_F(MainMenuE2E, DrawnInThePcColours) {
  // The VGA palette's nearest xterm colours: white 231, red 124, black 16, cyan 37, blue 19.
  CellInfo current = player.cell(13, 32), other = player.cell(14, 32), shade = player.cell(1, 1);
  EXPECT_EQ(colourIndex256(current.fg), 231);
  EXPECT_EQ(colourIndex256(current.bg), 124);
  EXPECT_EQ(colourIndex256(other.fg), 16);
  EXPECT_EQ(colourIndex256(other.bg), 37);
  EXPECT_EQ(colourIndex256(shade.fg), 19);
  EXPECT_EQ(colourIndex256(shade.bg), 16);
  EXPECT_EQ(colourIndex256(player.cell(10, 27).fg), 19);  // the frame, blue on cyan
  EXPECT_EQ(colourIndex256(player.cell(19, 26).bg), 16);  // the shadow
  EXPECT_EQ(colourIndex256(player.cell(19, 51).fg), 19);  // past its end, the shade again
  EXPECT_FALSE(player.cursorVisible());
}

TEST_F(MainMenuE2E, TerminalKeysMoveTheBar) {
  player.send(keys::Down);
  ASSERT_TRUE(markerOn(2));
  player.send(keys::End);
  ASSERT_TRUE(markerOn(4));
  player.send(keys::Right);  // wraps to the first
  ASSERT_TRUE(markerOn(1));
  player.send("\033OA");  // Up in the keypad's application form: wraps to the last
  ASSERT_TRUE(markerOn(4));
  player.send(keys::Home);
  ASSERT_TRUE(markerOn(1));
  // Keys with no meaning here are dropped: function keys, Alt letters, a grey plus.
  player.send(keys::function(5) + "\033[15;2~" + "\033x" + "+" + "\033[1;5A");
  player.send(keys::Esc);  // Esc moves the bar to Quit, the menu stays
  ASSERT_TRUE(markerOn(4));
  player.send(keys::Enter);
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_EQ(player.status().code, 0);
}

TEST_F(MainMenuE2E, MouseMovesTheBarAndTheButtonsChoose) {
  // The terminal's first report only tells where the pointer is.
  player.send(mouse::move(40, 13));
  // Three rows down is a move down; two are not.
  player.send(mouse::move(40, 14) + mouse::move(40, 15));
  player.pump(Ms(100));
  EXPECT_TRUE(markerOn(1));
  player.send(mouse::move(40, 16));
  ASSERT_TRUE(markerOn(2));
  // The wheel moves too; down does not wrap past the last item.
  for (int i = 0; i < 4; ++i) player.send("\033[<65;40;16M");
  ASSERT_TRUE(markerOn(4));
  player.send("\033[<64;40;16M");
  ASSERT_TRUE(markerOn(3));
  // The right button moves the bar to Quit; the left button chooses it.
  player.send(mouse::click(mouse::Right, 40, 16));
  ASSERT_TRUE(markerOn(4));
  player.send(mouse::click(mouse::Left, 40, 16));
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_EQ(player.status().code, 0);
}

// The pointing mouse, asked for by the option or by the environment: a click chooses
// the item under the terminal's pointer, where the PC's model would choose the highlight.
TEST(MainMenuPointingE2E, AClickChoosesTheItemUnderThePointer) {
  struct Case {
    const char* how;
    PlayerOptions options;
  };
  const Case cases[] = {
      {"--mouse=point", {.args = {"--mouse=point"}}},
      {"QUIZPLAYER_MOUSE=point", {.env = {{"QUIZPLAYER_MOUSE", "point"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    PtyPlayer player;
    startAtMenu(player, c.options);
    // "2 Tests" on row 14, then the box that says there are none.
    player.send(mouse::click(mouse::Left, 36, 14));
    ASSERT_TRUE(player.waitForTextAt(6, 31, " No Files were found.", kWait)) << player.dump();
    player.send(" ");
    ASSERT_TRUE(player.waitForTextGone("No Files were found.", kWait)) << player.dump();
    // The menu comes back on the item chosen.
    ASSERT_TRUE(player.waitUntil([&] { return player.textAt(14, 31, 1) == kMarker; }, kWait)) << player.dump();
    // "4 Quit" on row 16, clicked without moving the highlight there first.
    player.send(mouse::click(mouse::Left, 34, 16));
    ASSERT_TRUE(player.waitForExit(kWait)) << player.dump();
    EXPECT_EQ(player.status().code, 0);
  }
}

TEST_F(MainMenuE2E, DigitChoosesAtOnceAndTheKindWithoutFilesSaysSo) {
  player.send("2");
  ASSERT_TRUE(player.waitForTextAt(6, 31, " No Files were found.", kWait));
  player.send(" ");
  // The box closes and the menu comes back with Tests highlighted.
  ASSERT_TRUE(player.waitForTextGone("No Files were found.", kWait));
  EXPECT_TRUE(markerOn(2));
  quitFromMenu(player);
}

// Without a UTF-8 locale the frames are drawn with the terminal's own line-drawing set
// and the shade with its checkerboard.
TEST(MainMenuNarrowE2E, WithoutUtf8LinesComeFromTheTerminalsLineSet) {
  PtyPlayer player;
  PlayerOptions o;
  o.env = {{"LC_ALL", "C"}};
  ASSERT_NO_FATAL_FAILURE(startAtMenu(player, o));
  // (Where, is left to the wide-character tests: the terminal library under test
  // repeats line-set characters one cell too far, which real terminals do not.)
  EXPECT_TRUE(player.screenContains("\u250C\u2500\u2500\u2500")) << player.dump();
  EXPECT_TRUE(player.screenContains("\u2502  QUIZ  and TEST MENU   \u2502"));
  EXPECT_TRUE(player.screenContains("\u2592\u2592\u2592"));
  // The output carries no byte above 127: nothing a C locale could not show.
  for (unsigned char c : player.output()) ASSERT_LT(c, 128u);
  quitFromMenu(player);
}

// A plain xterm entry has 8 colours in 64 pairs: every PC foreground and background
// pair must still come out in colour (bright foregrounds as bold).
TEST(MainMenuEightColoursE2E, PlainXtermStillShowsThePcColours) {
  PtyPlayer player;
  PlayerOptions o;
  o.term = "xterm";
  ASSERT_NO_FATAL_FAILURE(startAtMenu(player, o));
  // ANSI numbers: 0 black, 1 red, 4 blue, 6 cyan, 7 white.
  CellInfo current = player.cell(13, 32), other = player.cell(14, 32), shade = player.cell(1, 1);
  EXPECT_EQ(colourIndex256(current.fg), 7) << player.dump();
  EXPECT_TRUE(current.bold);
  EXPECT_EQ(colourIndex256(current.bg), 1);
  EXPECT_EQ(colourIndex256(other.fg), 0);
  EXPECT_EQ(colourIndex256(other.bg), 6);
  EXPECT_EQ(colourIndex256(shade.fg), 4);
  EXPECT_EQ(colourIndex256(shade.bg), 0);
  EXPECT_EQ(colourIndex256(player.cell(19, 26).bg), 0);  // the black shadow
  quitFromMenu(player);
}

}  // namespace
}  // namespace qp::e2e
