// SPDX-License-Identifier: MIT
// The multiple-choice and typed-answer drivers on the test machine, from quiz files made
// byte by byte: the title screens with and without review, the review list and the
// information it opens, whole plays, Quit in the middle, and a file without questions.
#include <gtest/gtest.h>

#include "play/drivers.h"
#include "play/multiple_choice_question.h"
#include "play/play_setup.h"
#include "support/key_timeline.h"
#include "support/quiz_fixtures.h"
#include "support/test_machine.h"
#include "ui/kit.h"

namespace qp::test {
namespace {

// Each test writes a quiz file into a temporary folder, queues timed keys and runs a whole driver
// in one call, so nothing can be checked until the driver has returned. An empty script then shows
// that it took every key. The screens are looked up afterwards in the frames the terminal kept:
// seenBefore(k) is the screen that the keys of slot k answer, and everShown searches all frames
// for a text at one place. Where offered answers are shuffled, a play first repeats the driver's
// random draws to learn which keys choose the right one.
bool everShown(const TestMachine& m, int col, int row, const std::string& text) {
  for (const auto& f : m.terminal.frames)
    if (cells(f.screen, col, row, static_cast<int>(text.size())) == text) return true;
  return false;
}

QuizHeader headerOf(const std::string& title) {
  QuizHeader h;
  h.title = title;
  h.author = "Ann Lee";
  // Each band names its own number, so the screen tells which result line was picked; a play with
  // everything right shows "Band 10".
  for (int k = 0; k < 10; ++k) h.resultLines[static_cast<size_t>(k)] = "Band " + std::to_string(k + 1);
  return h;
}

// n questions of three offered answers each, the right one "Right".
MultipleChoiceFixture planets(int n) {
  MultipleChoiceFixture f;
  f.header = headerOf("Planets");
  for (int i = 1; i <= n; ++i) {
    MultipleChoiceRecord q = multipleChoiceQuestion("Question " + std::to_string(i), "Right");
    // The empty places lie between and after the wrong answers, so the driver has to skip them to
    // offer three answers.
    q.wrongAnswers = {"Wrong", "", "Also wrong", ""};
    f.questions.push_back(q);
  }
  return f;
}

struct File {
  // The member name is built from dir, so dir must stay declared before it: members are
  // initialized in the order of their declaration.
  File(const std::string& name, const std::vector<uint8_t>& bytes) : name(dir.path(name)) {
    // this->name is the full path; the bare name would be the parameter, without the folder.
    writeBytes(this->name, bytes);
  }
  TempDir dir;
  std::string name;
};

// Where the right answer will stand on each of the n questions of a play of a file of
// `available` uniform questions: the draws the driver will make from its seed.
std::vector<int> rightPositions(TestMachine& m, int n, int available) {
  // The same seed, followed by the same calls in the same order. The questions drawn are thrown
  // away; the call is there for the random numbers it uses up before the first shuffle.
  m.random.seed(m.clock.seedValue);
  (void)drawQuestions(n, available);
  std::vector<int> out;
  // The answers go in as planets() offers them, the wrong ones first and the right one last. Since
  // all its questions offer the same three, it does not matter which question is drawn.
  for (int k = 0; k < n; ++k)
    out.push_back(shuffleOfferedAnswers({"Wrong", "Also wrong", "Right"}).rightPosition);
  return out;
}

void chooseRight(TestMachine& m, int position, uint64_t at) {
  // The positions count from 1 and the first answer is current at the start, so position 3 takes
  // Down, Down, Enter.
  for (int i = 1; i < position; ++i) m.key(key::Down, at);
  m.key(key::Enter, at);
}

TEST(MultipleChoiceDriver, TitleScreenAndReviewOpensTheRecordTheListNames) {
  TestMachine m;
  MultipleChoiceFixture f = planets(2);
  // This question has information but no caption, so it is not listed. The list's first entry is
  // then record 2 of the questions, and opening by entry number instead of by record would show
  // the wrong text.
  f.questions[0].infoLines[0] = "Info of the first, which has no caption";
  f.questions[1].reviewCaption = "The second question";
  f.questions[1].infoLines[1] = "Second info";
  File file("PLANETS.MLT", multipleChoiceFileBytes(f));
  KeyTimeline t(m);
  m.key('R', t.at(0));
  m.key(key::Enter, t.at(1));  // the first entry
  m.key(key::Space, t.at(2));
  m.key(key::Esc, t.at(3));
  m.key('q', t.at(4));
  runMultipleChoiceQuiz(file.name);
  EXPECT_TRUE(m.terminal.script.empty());

  const VideoMemory& title = t.seenBefore(0);
  EXPECT_EQ(cells(title, 20, 9, 40), std::string(8, ' ') + "The Multiple Choice Quiz" + std::string(8, ' '));
  // The file's name without folder or extension, centred in 40 columns: 7 letters leave 33 blanks,
  // 16 before and 17 after.
  EXPECT_EQ(cells(title, 20, 10, 40), std::string(16, ' ') + "PLANETS" + std::string(17, ' '));
  EXPECT_EQ(cells(title, 30, 13, 23), "contains 2 question(s).");
  EXPECT_EQ(cells(title, 18, 24, 6), " Play ");
  EXPECT_EQ(title.at(18, 24).attr, 0x4F);
  EXPECT_EQ(cells(title, 36, 24, 8), " Review ");
  EXPECT_EQ(cells(title, 56, 24, 6), " Quit ");

  // The list, 40 wide, starts with the second question: the first has no caption.
  const VideoMemory& list = t.seenBefore(1);
  EXPECT_EQ(cells(list, 35, 5, 11), " QUESTIONS ");
  // 201 and 188 are the top left and bottom right corners of a double frame in code page 437, so
  // two cells fix the window's place and size.
  EXPECT_EQ(list.at(19, 5).ch, 201);
  EXPECT_EQ(list.at(61, 7).ch, 188);  // one entry: rows 5..7
  EXPECT_EQ(cells(list, 21, 6, 20), " The second question");
  EXPECT_EQ(cells(list, 30, 1, 22), " Review the Questions ");

  // Its information: line 2 only, 11 characters: x = 34, rows 14..17.
  const VideoMemory& info = t.seenBefore(2);
  // The text fills columns 34 to 44 and the corners stand at 32 and 47. Row 15 belongs to the
  // empty first line, which is kept, so the second line is on row 16.
  EXPECT_EQ(info.at(32, 14).ch, 201);
  EXPECT_EQ(info.at(47, 17).ch, 188);
  EXPECT_EQ(cells(info, 34, 16, 11), "Second info");

  // Back on the title screen, the menu on Review.
  EXPECT_EQ(t.seenBefore(4).at(36, 24).attr, 0x4F);
}

TEST(ChoiceDrivers, PlayAndQuitOnlyWithoutReview) {
  // Review needs both a nonzero flag and at least one question with a caption; each case lacks one
  // of the two and must get the short menu.
  struct Case {
    const char* what;
    bool typed;
    uint8_t reviewAllowed;
    // Whether the question has a caption, and so could stand in the review list.
    bool listed;
    const char* caption;
  };
  const Case cases[] = {
      {"review not allowed", false, 0, true, "The Multiple Choice Quiz"},
      {"nothing to review", true, 1, false, "The Typed Answer Test"},
      {"any nonzero flag allows it, but nothing is listed", false, 7, false, "The Multiple Choice Quiz"},
  };
  for (const Case& c : cases) {
    TestMachine m;
    std::vector<uint8_t> bytes;
    if (c.typed) {
      TypedAnswerFixture f;
      f.header = headerOf("Science");
      f.reviewAllowed = c.reviewAllowed;
      f.questions.push_back(typedAnswerQuestion("Q", "A", {"A"}, c.listed ? "Caption" : "", "Info"));
      bytes = typedAnswerFileBytes(f);
    } else {
      MultipleChoiceFixture f = planets(1);
      f.reviewAllowed = c.reviewAllowed;
      if (c.listed) f.questions[0] = multipleChoiceQuestion("Q", "A", "Caption", "Info");
      bytes = multipleChoiceFileBytes(f);
    }
    File file(c.typed ? "SCIENCE.TST" : "PLANETS.MLT", bytes);
    KeyTimeline t(m);
    m.key('R', t.at(0));  // no Review: nothing happens
    m.key(key::Right, t.at(1));
    m.key(key::Enter, t.at(2));
    if (c.typed) runTypedAnswerTest(file.name);
    else runMultipleChoiceQuiz(file.name);
    EXPECT_TRUE(m.terminal.script.empty()) << c.what;
    const VideoMemory& title = t.seenBefore(1);
    std::string caption = c.caption;
    // The caption is centred in 40 columns from column 20: 24 characters start at 28, and 21 start
    // at 29, as the division rounds down.
    EXPECT_EQ(cells(title, 20 + static_cast<int>(40 - caption.size()) / 2, 9, static_cast<int>(caption.size())),
              caption)
        << c.what;
    EXPECT_EQ(cells(title, 28, 24, 6), " Play ") << c.what;
    EXPECT_EQ(cells(title, 46, 24, 6), " Quit ") << c.what;
    // The three-item menu would have " Review " from column 36.
    EXPECT_EQ(cells(title, 36, 24, 6), "      ") << c.what;
    EXPECT_EQ(title.at(28, 24).attr, 0x4F) << c.what;
    EXPECT_EQ(t.seenBefore(2).at(46, 24).attr, 0x4F) << c.what;
  }
}

TEST(TypedAnswerDriver, ReviewListIs42Wide) {
  TestMachine m;
  TypedAnswerFixture f;
  f.header = headerOf("Science");
  f.questions.push_back(typedAnswerQuestion("Q1", "A1", {"A"}, "First caption", "First info"));
  f.questions.push_back(typedAnswerQuestion("Q2", "A2", {"A"}, "Second caption", "Second info"));
  File file("SCIENCE.TST", typedAnswerFileBytes(f));
  KeyTimeline t(m);
  m.key('R', t.at(0));
  m.key(key::Down, t.at(1));
  m.key(key::Enter, t.at(2));
  m.key(key::Space, t.at(3));
  m.key(key::Esc, t.at(4));
  m.key('q', t.at(5));
  runTypedAnswerTest(file.name);
  EXPECT_TRUE(m.terminal.script.empty());
  const VideoMemory& list = t.seenBefore(1);
  EXPECT_EQ(list.at(18, 5).ch, 201);  // 39 - 42 div 2 = 18, to 18 + 44 = 62
  EXPECT_EQ(list.at(62, 8).ch, 188);
  EXPECT_EQ(cells(list, 20, 6, 14), " First caption");
  // The information is on its first line here, hence row 15. The text also shows that Down and
  // Enter opened the second record.
  EXPECT_EQ(cells(t.seenBefore(3), 34, 15, 11), "Second info");
  EXPECT_EQ(t.seenBefore(4).at(20, 7).attr, 0x4E);  // back on the entry last viewed
}

TEST(MultipleChoiceDriver, QuitOnTheThirdOfFiveShowsNoResults) {
  TestMachine m;
  File file("PLANETS.MLT", multipleChoiceFileBytes(planets(5)));
  // The reply typed below is 5, so the play draws 5 of 5; other numbers here would predict other
  // positions.
  std::vector<int> right = rightPositions(m, 5, 5);
  KeyTimeline t(m);
  m.key(key::Enter, t.at(0));  // Play
  m.type("5");
  m.key(key::Enter, t.at(0));
  for (int k = 0; k < 3; ++k) {
    // Two slots for each question: 1, 3 and 5 answer, while 2, 4 and 6 reply to the menu after it.
    // Slot 7 is the title screen again.
    chooseRight(m, right[static_cast<size_t>(k)], t.at(1 + 2 * k));
    m.key(k < 2 ? 'C' : 'Q', t.at(2 + 2 * k));
  }
  m.key('q', t.at(7));
  runMultipleChoiceQuiz(file.name);
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_EQ(cells(t.seenBefore(1), 10, 3, 17), "Question #1 of 5.");
  EXPECT_EQ(cells(t.seenBefore(5), 10, 3, 17), "Question #3 of 5.");
  // 3 of 5 right before Quit: 60 percent, 30 cells.
  EXPECT_EQ(t.seenBefore(6).at(47, 20).ch, 219);
  // The bar starts at column 18, so its 30 cells end at 47 and this one must still be blank.
  EXPECT_EQ(t.seenBefore(6).at(48, 20).ch, ' ');
  // Straight back to the title screen, no result line ever shown.
  EXPECT_EQ(cells(t.seenBefore(7), 30, 13, 23), "contains 5 question(s).");
  // "Band 1" and "Band 10" both start at column 37 when centred in the 73 columns from 4, so one
  // place serves for all ten.
  for (int band = 1; band <= 10; ++band) EXPECT_FALSE(everShown(m, 37, 19, "Band " + std::to_string(band)));
  EXPECT_FALSE(everShown(m, 17, 24, "Press any key or Mouse Right Button to continue"));
  // One tone for each of the three answers given, and none after Quit.
  EXPECT_EQ(m.speaker.tones.size(), 3u);
}

TEST(MultipleChoiceDriver, ReplyAboveTheCountPlaysThemAllToTheResults) {
  TestMachine m;
  MultipleChoiceFixture f = planets(3);
  f.header.introLines[0] = "Good luck!";
  File file("PLANETS.MLT", multipleChoiceFileBytes(f));
  // The reply of 500 is cut to the 3 questions there are, so the draws are predicted with 3.
  std::vector<int> right = rightPositions(m, 3, 3);
  KeyTimeline t(m);
  m.key(key::Enter, t.at(0));
  m.type("500");
  m.key(key::Enter, t.at(0));
  m.key(key::Space, t.at(1));  // the intro window
  for (int k = 0; k < 3; ++k) {
    // The intro window takes slot 1, which moves the questions to 2, 4 and 6, the results to 8 and
    // the title screen to 9.
    chooseRight(m, right[static_cast<size_t>(k)], t.at(2 + 2 * k));
    m.key(key::Enter, t.at(3 + 2 * k));  // Continue
  }
  m.key(key::Space, t.at(8));  // ends the closing wait
  m.key('q', t.at(9));
  runMultipleChoiceQuiz(file.name);
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_EQ(cells(t.seenBefore(1), 35, 12, 10), "Good luck!");
  EXPECT_EQ(cells(t.seenBefore(2), 10, 3, 17), "Question #1 of 3.");
  const VideoMemory& results = t.seenBefore(8);
  EXPECT_EQ(cells(results, 4, 19, 73), std::string(33, ' ') + "Band 10" + std::string(33, ' '));
  EXPECT_EQ(cells(results, 17, 24, 47), "Press any key or Mouse Right Button to continue");
  EXPECT_EQ(cells(results, 18, 20, 49), std::string(49, static_cast<char>(219)));
  EXPECT_EQ(cells(t.seenBefore(9), 30, 13, 23), "contains 3 question(s).");
}

TEST(TypedAnswerDriver, ReplyOfZeroPlaysOneQuestion) {
  TestMachine m;
  TypedAnswerFixture f;
  f.header = headerOf("Science");
  for (int i = 1; i <= 4; ++i)
    f.questions.push_back(typedAnswerQuestion("Question " + std::to_string(i), "Yes", {"YES"}));
  File file("SCIENCE.TST", typedAnswerFileBytes(f));
  KeyTimeline t(m);
  m.key(key::Enter, t.at(0));
  // Zero is raised to one question, although the file has four.
  m.type("0");
  m.key(key::Enter, t.at(0));
  // Small letters match the accepted "YES", as the typed answer is compared in capitals.
  m.type("yes");
  m.key(key::Enter, t.at(1));
  m.key(key::Enter, t.at(2));  // Continue
  m.key(key::Space, t.at(3));
  m.key('q', t.at(4));
  runTypedAnswerTest(file.name);
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_EQ(cells(t.seenBefore(1), 10, 3, 17), "Question #1 of 1.");
  // One right answer out of one is a full score, so the last band is shown.
  EXPECT_EQ(cells(t.seenBefore(3), 37, 19, 7), "Band 10");
  EXPECT_EQ(cells(t.seenBefore(4), 20, 9, 40),
            std::string(9, ' ') + "The Typed Answer Test" + std::string(10, ' '));
}

TEST(ChoiceDrivers, FileWithoutQuestionsShowsANoticeInsteadOfAPlay) {
  TestMachine m;
  MultipleChoiceFixture f = planets(0);
  File file("EMPTY.MLT", multipleChoiceFileBytes(f));
  KeyTimeline t(m);
  m.key(key::Enter, t.at(0));  // Play
  // This key has to come after the notice has run out: an earlier one would end it and hide how
  // long it waits.
  m.key('q', t.at(20));
  runMultipleChoiceQuiz(file.name);
  EXPECT_TRUE(m.terminal.script.empty());
  // No key falls in the middle of the wait, so the frame is looked up by time.
  const VideoMemory& notice = m.terminal.frameAt(t.at(5));
  EXPECT_EQ(cells(notice, 1, 24, 80), std::string(27, ' ') + "Press any key to continue." + std::string(27, ' '));
  EXPECT_EQ(notice.at(28, 24).attr, 0x0F);
  EXPECT_EQ(notice.at(1, 24).attr, 0x00);
  EXPECT_EQ(cells(notice, 1, 25, 80), std::string(80, ' '));
  EXPECT_EQ(cells(notice, 30, 13, 23), "contains 0 question(s).");
  EXPECT_FALSE(everShown(m, 2, 24, "How many questions"));
  // The notice waits 10 s (99 steps of 100 ms) unless a key comes, then the menu is back.
  uint64_t back = 0;
  // Frames up to the Enter key still show the first menu and are passed over; the test for zero
  // keeps the earliest frame after it that has the menu again.
  for (const auto& fr : m.terminal.frames)
    if (fr.atMs > t.at(0) && cells(fr.screen, 28, 24, 6) == " Play " && back == 0) back = fr.atMs;
  EXPECT_EQ(back, t.at(0) + 9900);
}

}  // namespace
}  // namespace qp::test
