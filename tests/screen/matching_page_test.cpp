// SPDX-License-Identifier: MIT
// One matching page played with scripted keys and the mouse: labels, colours, the
// cursor rules, the judging sounds and the score bar.
#include <gtest/gtest.h>

#include "play/matching_page.h"
#include "play/play_setup.h"
#include "play/score_bar.h"
#include "support/test_machine.h"
#include "ui/kit.h"

namespace qp::test {
namespace {

constexpr uint64_t kSeed = 99;

const std::string kTitleLine = " Test Quiz by Tester ";

// A page of n questions Qi / Ai, and the answer order the page will use: the page
// shuffles with the generator, so the same seed gives the same order.
struct LoadedPage {
  MatchingPage page;
  AnswerOrder order;
};
LoadedPage loadPage(TestMachine& m, int n) {
  LoadedPage loaded;
  loaded.page.count = n;
  for (int i = 1; i <= n; ++i) {
    loaded.page.entries[i].record.question = "Question " + std::to_string(i);
    loaded.page.entries[i].record.answer = "Answer " + std::to_string(i);
  }
  m.random.seed(kSeed);
  loaded.order = shuffleAnswers(n);
  m.random.seed(kSeed);
  return loaded;
}

// The answer row (1..n) that shows the answer of question q.
int rowOfAnswer(const AnswerOrder& order, int n, int q) {
  for (int i = 1; i <= n; ++i)
    if (order[i] == q) return i;
  return 0;
}

// Keys for one pair from the question cursor: choose, then move the answer cursor
// from row 1 to the given row, then choose.
void pair(TestMachine& m, int answerRow) {
  m.key(key::Enter);
  for (int i = 1; i < answerRow; ++i) m.key(key::Down);
  m.key(key::Enter);
}

bool isBeep(const Tone& t) { return t.hz == 220 && t.durationMs == 200; }

int countBuzzes(const std::vector<Tone>& tones) {
  int bursts = 0;
  for (const Tone& t : tones) bursts += (t.hz == 200 && t.durationMs == 2);
  return bursts;
}

TEST(MatchingPage, DrawsLabelsQuestionsAndShuffledAnswers) {
  TestMachine m;
  auto [page, order] = loadPage(m, 4);
  // Four right pairs in question order, then Continue.
  for (int q = 1; q <= 4; ++q) {
    if (q > 1) m.key(key::Down);
    pair(m, rowOfAnswer(order, 4, q));
  }
  m.key(key::Enter);
  PlayTally tally{0, 4, true};
  tally = playMatchingPage(page, kTitleLine, tally);

  EXPECT_EQ(tally.right, 4);
  EXPECT_TRUE(tally.goOn);
  EXPECT_TRUE(textAt(10, 3, " A."));
  EXPECT_TRUE(textAt(10, 6, " D."));
  EXPECT_TRUE(textAt(10, 11, " A."));
  EXPECT_TRUE(textAt(14, 3, "Question 1"));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(textAt(14, 10 + i, "Answer " + std::to_string(order[i])));
  // A page of four leaves the rest of both boxes empty.
  EXPECT_TRUE(textAt(10, 7, std::string(61, ' ')));
  EXPECT_TRUE(textAt(10, 15, std::string(61, ' ')));
  EXPECT_TRUE(attrIn(10, 7, 70, 10, 0x70));   // question box black on light grey
  EXPECT_TRUE(attrIn(10, 15, 70, 18, 0x0F));  // answer box white on black
  EXPECT_TRUE(attrIn(10, 3, 12, 6, 0x07));    // question labels light grey on black
  EXPECT_TRUE(attrIn(10, 11, 12, 14, 0x70));  // answer labels black on light grey
  EXPECT_TRUE(attrIn(14, 3, 23, 6, 0x71));    // answered questions blue on light grey
  EXPECT_TRUE(attrIn(14, 11, 21, 14, 0x07));  // answers light grey on black
  // The full score fills the track.
  EXPECT_TRUE(textAt(18, 20, std::string(49, static_cast<char>(219))));
  ASSERT_EQ(m.speaker.tones.size(), 4u);
  for (const Tone& t : m.speaker.tones) EXPECT_TRUE(isBeep(t));
}

TEST(MatchingPage, WrongPairBuzzesAndTheSameAnswerCanServeTwice) {
  TestMachine m;
  auto [page, order] = loadPage(m, 3);
  int rowOf1 = rowOfAnswer(order, 3, 1);
  // Question 1 with its own answer, then question 2 with question 1's answer too.
  pair(m, rowOf1);
  m.key(key::Down);
  pair(m, rowOf1);
  m.key(key::Down);
  pair(m, rowOfAnswer(order, 3, 3));
  m.key(key::Enter);
  PlayTally tally{0, 3, true};
  tally = playMatchingPage(page, kTitleLine, tally);
  EXPECT_EQ(tally.right, 2);
  EXPECT_EQ(countBuzzes(m.speaker.tones), 30);
  int beeps = 0;
  for (const Tone& t : m.speaker.tones) beeps += isBeep(t);
  EXPECT_EQ(beeps, 2);
  // The buzz: 30 bursts of 2 ms, 20 ms apart.
  std::vector<Tone> buzz;
  for (const Tone& t : m.speaker.tones)
    if (t.hz == 200) buzz.push_back(t);
  ASSERT_EQ(buzz.size(), 30u);
  EXPECT_EQ(buzz[1].startMs - buzz[0].startMs, 22u);
}

TEST(MatchingPage, AnsweredQuestionCannotBeChosenAndCursorWraps) {
  TestMachine m;
  auto [page, order] = loadPage(m, 3);
  // Up from question 1 wraps to question 3; pair it.
  m.key(key::Up);
  pair(m, rowOfAnswer(order, 3, 3));
  // The cursor rests on question 3 (answered): Enter moves it on to question 1,
  // which Enter then chooses.
  m.key(key::Enter);
  pair(m, rowOfAnswer(order, 3, 1));
  // Question 2 is left: Down from 1.
  m.key(key::Down);
  pair(m, rowOfAnswer(order, 3, 2));
  m.key(key::Enter);
  PlayTally tally{0, 3, true};
  tally = playMatchingPage(page, kTitleLine, tally);
  EXPECT_EQ(tally.right, 3);
  EXPECT_TRUE(m.terminal.script.empty());
}

TEST(MatchingPage, MouseMovesAndClicks) {
  TestMachine m;
  auto [page, order] = loadPage(m, 2);
  // Mouse down three rows moves the question cursor; a click chooses.
  m.mouseMove(0, 3);
  m.click();
  int row = rowOfAnswer(order, 2, 2);
  if (row == 2) m.mouseMove(0, 3);
  m.click();
  // Question 1 is left: the cursor is on 2 (answered); a click moves it to 1, another chooses.
  m.click();
  m.click();
  if (rowOfAnswer(order, 2, 1) == 2) m.mouseMove(0, 3);
  m.click();
  m.key(key::Enter);
  PlayTally tally{0, 2, true};
  tally = playMatchingPage(page, kTitleLine, tally);
  EXPECT_EQ(tally.right, 2);
}

TEST(MatchingPage, ChosenQuestionBlinksWhileTheAnswerIsPicked) {
  TestMachine m;
  MatchingPage page = loadPage(m, 2).page;
  m.key(key::Enter);  // choose question 1, then the script runs out while the answer is picked
  PlayTally tally{0, 2, true};
  EXPECT_THROW(playMatchingPage(page, kTitleLine, tally), ScriptExhausted);
  EXPECT_TRUE(attrIn(14, 3, 23, 3, 0xF1));    // blinking blue on light grey
  EXPECT_TRUE(attrIn(10, 3, 12, 3, 0x07));    // its label no longer highlighted
  EXPECT_TRUE(attrIn(10, 11, 12, 11, 0x4E));  // the answer cursor yellow on red
  EXPECT_TRUE(textAt(5, 24, "Use Arrow keys or Mouse to move.  <ENTER> or Mouse Left Button to select."));
  EXPECT_TRUE(attrIn(1, 24, 80, 25, 0x30));
}

TEST(MatchingPage, QuitClearsContinuePlayAndTheBarCountsTheWholePlay) {
  TestMachine m;
  auto [page, order] = loadPage(m, 2);
  pair(m, rowOfAnswer(order, 2, 1));
  m.key(key::Down);
  pair(m, rowOfAnswer(order, 2, 1));  // wrong
  m.key('q');
  PlayTally tally{3, 10, true};  // right answers from earlier pages
  tally = playMatchingPage(page, kTitleLine, tally);
  EXPECT_FALSE(tally.goOn);
  EXPECT_EQ(tally.right, 4);
  // 4 of 10: 40 percent, 20 cells, measured against the play, not the page.
  EXPECT_TRUE(textAt(18, 20, std::string(20, static_cast<char>(219))));
  EXPECT_EQ(charAt(38, 20), ' ');
}

TEST(ScorePanel, PanelScaleAndEmptyTrack) {
  TestMachine m;
  drawScorePanel();
  updateScoreBar(0, 5);
  EXPECT_TRUE(attrIn(18, 20, 66, 20, 0x00));
  EXPECT_TRUE(attrIn(4, 19, 77, 19, 0x30));
  EXPECT_TRUE(textAt(8, 20, "Score :"));
  EXPECT_EQ(charAt(17, 21), 192);
  EXPECT_EQ(charAt(18, 21), 196);
  EXPECT_EQ(charAt(66, 21), 196);
  EXPECT_EQ(charAt(67, 21), 217);
  EXPECT_TRUE(textAt(17, 22, "0         20        40        60        80        100"));
  EXPECT_TRUE(textAt(18, 20, std::string(49, ' ')));
  updateScoreBar(1, 100);
  EXPECT_EQ(charAt(18, 20), 219);
  EXPECT_EQ(attrAt(18, 20), 0x0E);
  EXPECT_EQ(charAt(19, 20), ' ');
}

}  // namespace
}  // namespace qp::test
