// SPDX-License-Identifier: MIT
// The matching driver and a whole play on the test machine, from quiz files made byte
// by byte: the title screen, the count prompt, pages, results, review, the notice for
// too few questions.
#include <gtest/gtest.h>

#include "play/drivers.h"
#include "play/matching_page.h"
#include "play/matching_play.h"
#include "play/play_setup.h"
#include "quizfiles/matching_file.h"
#include "support/quiz_fixtures.h"
#include "support/test_machine.h"
#include "ui/kit.h"

namespace qp::test {
namespace {

MatchingFixture quizOf(int questions) {
  MatchingFixture f;
  f.header.title = "Capitals";
  f.header.author = "Ann Lee";
  for (int k = 0; k < 10; ++k) f.header.resultLines[k] = "Band " + std::to_string(k + 1);
  for (int i = 1; i <= questions; ++i)
    f.questions.push_back({"Q" + std::to_string(i), "A" + std::to_string(i), 0});
  return f;
}

struct QuizFile {
  explicit QuizFile(const MatchingFixture& f) : name(dir.path("CAPITALS.QIZ")) {
    writeBytes(name, matchingFileBytes(f));
  }
  TempDir dir;
  std::string name;
};

// What a play will draw and how its first page's answers will be shuffled, found by
// running the same draws from the same seed.
struct Forecast {
  DrawnQuestions drawn;
  AnswerOrder order;
};
Forecast forecast(TestMachine& m, uint64_t seed, int n, int available) {
  m.random.seed(seed);
  Forecast f{drawQuestions(n, available), {}};
  f.order = shuffleAnswers(planPages(n).pageSizes[1]);
  m.random.seed(seed);
  return f;
}

// Keys that pair every question of a page of n rightly (or all with answer row 1).
void pairPage(TestMachine& m, const Forecast& f, int n, bool right) {
  for (int q = 1; q <= n; ++q) {
    if (q > 1) m.key(key::Down);
    m.key(key::Enter);
    int row = 1;
    if (right)
      for (int i = 1; i <= n; ++i)
        if (f.order[i] == q) row = i;
    for (int i = 1; i < row; ++i) m.key(key::Down);
    m.key(key::Enter);
  }
}

TEST(MatchingPlay, ReplyOfOnePlaysTwoAndTheResultLineIsShown) {
  TestMachine m;
  QuizFile file(quizOf(10));
  MatchingFile quiz = openMatchingFile(file.name);
  QuizHeader header = quiz.readHeader();
  Forecast f = forecast(m, 5, 2, 10);
  m.type("1");
  m.key(key::Enter);
  pairPage(m, f, 2, true);
  m.key(key::Enter);                       // Continue
  m.key(key::Space, m.clock.now + 30000);  // ends the closing wait early
  playMatchingQuiz(quiz, header, buildTitleLine(header), 10);
  // Two right of two: band 10, its message centred in the 73-character field.
  EXPECT_TRUE(textAt(4, 19, std::string(33, ' ') + "Band 10" + std::string(33, ' ')));
  EXPECT_TRUE(attrIn(4, 19, 76, 19, 0x31));
  EXPECT_TRUE(textAt(17, 24, "Press any key or Mouse Right Button to continue"));
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_LT(m.clock.now, 1000u + 31000u);  // the key ended the 60-second wait
  EXPECT_EQ(m.speaker.tones.size(), 2u);
}

TEST(MatchingPlay, QuitAtThePageEndShowsNoResults) {
  TestMachine m;
  QuizFile file(quizOf(10));
  MatchingFile quiz = openMatchingFile(file.name);
  QuizHeader header = quiz.readHeader();
  Forecast f = forecast(m, 6, 9, 10);  // pages of 5 and 4
  m.type("9");
  m.key(key::Enter);
  pairPage(m, f, 5, false);
  m.key('Q');
  playMatchingQuiz(quiz, header, buildTitleLine(header), 10);
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_TRUE(attrIn(4, 19, 76, 19, 0x30));  // the score panel's own row, no message
}

TEST(MatchingPlay, CountPromptAsksAgainUntilAWholeNumberOrNothing) {
  TestMachine m;
  QuizFile file(quizOf(10));
  MatchingFile quiz = openMatchingFile(file.name);
  QuizHeader header = quiz.readHeader();
  m.type("abc");
  m.key(key::Enter);
  m.type("  ");
  m.key(key::Enter);
  m.key(key::Enter, m.clock.now + 1);  // empty: no play
  playMatchingQuiz(quiz, header, buildTitleLine(header), 10);
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_TRUE(textAt(2, 24, "How many questions do you want to try ?  Enter Total : "));
  EXPECT_EQ(attrAt(2, 24), 0x0F);
  EXPECT_TRUE(m.speaker.tones.empty());
}

TEST(IntroWindow, OnlyLineThreeFilledGivesThreeLinesAsWideAsIt) {
  TestMachine m;
  std::array<std::string, 11> intro{};
  intro[2] = "Good luck to you!";  // 17 characters
  m.key(key::Enter, m.clock.now + 1);
  showIntroWindow(intro, " T by A ");
  const VideoMemory& s = m.terminal.shown;
  // top = (24 - 3) div 2 = 10, left = (80 - 17) div 2 = 31: window (29,10)-(50,14).
  EXPECT_EQ(s.at(29, 10).ch, 201);
  EXPECT_EQ(s.at(50, 14).ch, 188);
  EXPECT_EQ(s.at(29, 10).attr, 0x71);
  std::string line;
  for (int c = 31; c < 31 + 17; ++c) line.push_back(static_cast<char>(s.at(c, 13).ch));
  EXPECT_EQ(line, "Good luck to you!");
  EXPECT_EQ(s.at(31, 11).ch, ' ');
  // The window is closed after the wait: the title screen is back.
  EXPECT_EQ(charAt(29, 10), 178);
}

TEST(IntroWindow, AllBlankShowsNothingAndWaitsForNothing) {
  TestMachine m;
  std::array<std::string, 11> intro{};
  intro[4] = "   ";
  uint64_t before = m.clock.now;
  showIntroWindow(intro, " T by A ");
  EXPECT_EQ(m.clock.now, before);
  EXPECT_EQ(m.terminal.presents, 0);
}

TEST(MatchingDriver, OneQuestionShowsTheNoticeAndReturns) {
  TestMachine m;
  QuizFile file(quizOf(1));
  m.key(key::Space, m.clock.now + 1);
  runMatchingQuiz(file.name);
  const VideoMemory& s = m.terminal.shown;
  std::string notice;
  for (int c = 28; c < 28 + 26; ++c) notice.push_back(static_cast<char>(s.at(c, 24).ch));
  EXPECT_EQ(notice, "Press any key to continue.");
  EXPECT_EQ(s.at(28, 24).attr, 0x0F);
  std::string count;
  for (int c = 30; c < 30 + 23; ++c) count.push_back(static_cast<char>(s.at(c, 13).ch));
  EXPECT_EQ(count, "contains 1 question(s).");
  EXPECT_TRUE(m.terminal.script.empty());
}

TEST(MatchingDriver, TheFileIsClosedOnEveryWayOut) {
  TestMachine m;
  const int before = openDescriptorCount();
  {
    QuizFile file(quizOf(1));  // the notice for too few questions
    m.key(key::Space, m.clock.now + 1);
    runMatchingQuiz(file.name);
    EXPECT_EQ(openDescriptorCount(), before);
  }
  {
    QuizFile file(quizOf(3));  // Quit from the menu
    m.key('q', m.clock.now + 1);
    runMatchingQuiz(file.name);
    EXPECT_EQ(openDescriptorCount(), before);
  }
  {
    MatchingFixture damaged = quizOf(3);  // the review list meets a partial record
    damaged.trailing.assign(50, 'x');
    QuizFile file(damaged);
    EXPECT_EQ(stopCode([&] { runMatchingQuiz(file.name); }), kErrDiskRead);
    EXPECT_EQ(openDescriptorCount(), before);
  }
}

TEST(MatchingDriver, TitleScreenReviewAndRememberedChoice) {
  TestMachine m;
  MatchingFixture quiz = quizOf(3);
  quiz.questions[1].answer = std::string(50, 'X');
  QuizFile file(quiz);
  // One key a second, so that each screen is seen before the next key.
  const uint64_t t = m.clock.now + 1000;
  auto at = [&](int k) { return t + 1000 * static_cast<uint64_t>(k); };
  m.key('R', at(0));
  m.key(key::Down, at(1));   // entry 2 in the list
  m.key(key::Enter, at(2));  // its answer
  m.key(key::Space, at(3));  // closes the answer window
  m.key(key::Esc, at(4));    // the list came back on entry 2; leave it
  m.key(key::Enter, at(5));  // the menu came back on Review: review again
  m.key(key::Esc, at(6));
  m.key('q', at(7));
  m.terminal.keepFrames = true;
  runMatchingQuiz(file.name);
  EXPECT_TRUE(m.terminal.script.empty());
  auto seen = [&](int k) -> const VideoMemory& { return m.terminal.frameAt(at(k) - 1); };
  auto text = [](const VideoMemory& s, int col, int row, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(s.at(col + static_cast<int>(i), row).ch));
    return out;
  };
  // The title screen: the panel and the menu on Play.
  EXPECT_EQ(text(seen(0), 20, 9, 40), std::string(16, ' ') + "The Quiz" + std::string(16, ' '));
  EXPECT_EQ(text(seen(0), 20, 10, 40), std::string(16, ' ') + "CAPITALS" + std::string(16, ' '));
  EXPECT_EQ(seen(0).at(18, 24).attr, 0x4F);
  // The review list, entry 1 under the bar, then entry 2.
  EXPECT_EQ(text(seen(1), 35, 5, 11), " QUESTIONS ");
  EXPECT_EQ(seen(1).at(11, 6).attr, 0x4E);
  EXPECT_EQ(seen(2).at(11, 7).attr, 0x4E);
  // The answer window of 50 characters.
  EXPECT_EQ(seen(3).at(13, 19).ch, 201);
  EXPECT_EQ(text(seen(3), 15, 20, 50), std::string(50, 'X'));
  // Back in the list on entry 2.
  EXPECT_EQ(seen(4).at(11, 7).attr, 0x4E);
  // The menu again, now on Review.
  EXPECT_EQ(seen(5).at(36, 24).attr, 0x4F);
  // A new review starts at entry 1.
  EXPECT_EQ(seen(6).at(11, 6).attr, 0x4E);
  EXPECT_EQ(seen(7).at(36, 24).attr, 0x4F);
}

TEST(MatchingAnswer, WindowFitsTheAnswer) {
  TestMachine m;
  MatchingFixture quiz = quizOf(2);
  quiz.questions[0].answer = std::string(50, 'Y');
  quiz.questions[1].answer = "";
  QuizFile file(quiz);
  MatchingFile open = openMatchingFile(file.name);
  m.key(key::Space, m.clock.now + 1);
  showMatchingAnswer(open, 1);
  const VideoMemory& a = m.terminal.shown;
  // 50 characters: left = 15, window from column 13 to 67, rows 19..21, white on red.
  EXPECT_EQ(a.at(13, 19).ch, 201);
  EXPECT_EQ(a.at(67, 21).ch, 188);
  EXPECT_EQ(a.at(15, 20).ch, 'Y');
  EXPECT_EQ(a.at(15, 20).attr, 0x4F);
  EXPECT_EQ(a.at(17, 24).ch, 'P');  // the continue line
  EXPECT_EQ(openWindowCount(), 0);
  m.key(key::Space, m.clock.now + 1);
  showMatchingAnswer(open, 2);
  const VideoMemory& b = m.terminal.shown;
  // Empty: left = 40, window from column 38 to 42.
  EXPECT_EQ(b.at(38, 19).ch, 201);
  EXPECT_EQ(b.at(42, 21).ch, 188);
  EXPECT_EQ(b.at(39, 20).ch, ' ');
}

}  // namespace
}  // namespace qp::test
