// SPDX-License-Identifier: MIT
// The matching quiz reader against files made byte by byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "quizfiles/matching_file.h"
#include "support/quiz_fixtures.h"

namespace qp::test {
namespace {

// A quiz whose every header text names its own place.
MatchingFixture labelledQuiz(int questions) {
  MatchingFixture quiz;
  quiz.header.title = "Capitals";
  quiz.header.author = "Ann Lee";
  // Label k goes into element k - 1, so the texts count from 1 as the questions do. Ten result
  // lines and eleven intro lines, with the title and the author, make 23 different texts, and a
  // reader that takes a neighbouring slot returns a wrong label.
  for (int k = 1; k <= 10; ++k) quiz.header.resultLines[k - 1] = "result " + std::to_string(k);
  for (int k = 1; k <= 11; ++k) quiz.header.introLines[k - 1] = "intro " + std::to_string(k);
  for (int n = 1; n <= questions; ++n)
    quiz.questions.push_back({"question " + std::to_string(n), "answer " + std::to_string(n), 0});
  return quiz;
}

// Each test builds its bytes, opens them and keeps the reader for the reads that follow the
// header. The default name is the same for every write, so a second call within a test replaces
// both the file on disk and the reader. The optional is empty until the first open and must not be
// dereferenced before it.
class MatchingFileTest : public ::testing::Test {
 protected:
  std::string write(const std::vector<uint8_t>& bytes, const std::string& name = "QUIZ.QIZ") {
    std::string path = dir.path(name);
    writeBytes(path, bytes);
    return path;
  }
  QuizHeader openAndReadHeader(const std::vector<uint8_t>& bytes) {
    file = openMatchingFile(write(bytes));
    return file->readHeader();
  }
  // Declared before the reader, so the reader is destroyed first and the directory after it.
  TempDir dir;
  std::optional<MatchingFile> file;
};

// The count is the whole records less the twelve of the header: 1236 / 103 - 12 = 0 and 1339 / 103
// - 12 = 1. The size checks come first because the counts mean nothing if the fixture has another
// length.
TEST_F(MatchingFileTest, TwelveRecordsHoldNoQuestionThirteenHoldOne) {
  std::vector<uint8_t> twelve = matchingFileBytes(labelledQuiz(0));
  ASSERT_EQ(twelve.size(), 1236u);
  QuizHeader header = openAndReadHeader(twelve);
  EXPECT_EQ(file->questionCount(), 0);
  EXPECT_EQ(header.title, "Capitals");
  EXPECT_EQ(header.author, "Ann Lee");

  std::vector<uint8_t> thirteen = matchingFileBytes(labelledQuiz(1));
  ASSERT_EQ(thirteen.size(), 1339u);
  openAndReadHeader(thirteen);
  EXPECT_EQ(file->questionCount(), 1);
  QuizRecord q = file->readQuestion(1);
  EXPECT_EQ(q.question, "question 1");
  EXPECT_EQ(q.answer, "answer 1");
}

TEST_F(MatchingFileTest, HeaderLinesComeFromTheirSlots) {
  MatchingFixture quiz = labelledQuiz(2);
  // The header has one slot more than it has texts. Filling it makes a reader that is off by one
  // slot return this text in place of a label.
  quiz.unreadSlot = "never shown";
  QuizHeader header = openAndReadHeader(matchingFileBytes(quiz));
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(header.resultLines[k - 1], "result " + std::to_string(k));
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(header.introLines[k - 1], "intro " + std::to_string(k));
}

// A slot holds up to 50 characters, but some fields keep fewer: 40 for the title and the result
// lines, 20 for the author. Each text here is longer than its field or fills the slot exactly, so
// both the cut and the uncut case show.
TEST_F(MatchingFileTest, LongTextsAreCutToTheirFields) {
  MatchingFixture quiz = labelledQuiz(2);
  const std::string fifty(50, 'T');
  quiz.header.title = fifty;
  quiz.header.author = std::string(30, 'A');
  quiz.header.resultLines[3] = std::string(45, 'R');
  quiz.header.introLines[10] = fifty;
  quiz.questions[1] = {fifty, std::string(50, 'a'), 0};
  QuizHeader header = openAndReadHeader(matchingFileBytes(quiz));
  EXPECT_EQ(header.title, std::string(40, 'T'));
  EXPECT_EQ(header.author, std::string(20, 'A'));
  EXPECT_EQ(header.resultLines[3], std::string(40, 'R'));
  EXPECT_EQ(header.introLines[10], fifty);  // intro lines are never cut
  QuizRecord q = file->readQuestion(2);
  EXPECT_EQ(q.question, fifty);
  EXPECT_EQ(q.answer, std::string(50, 'a'));
}

TEST_F(MatchingFileTest, LengthByteAboveFiftyIsCutToTheSlot) {
  MatchingFixture quiz = labelledQuiz(1);
  quiz.header.introLines[0] = std::string(50, 'i');
  quiz.questions[0] = {std::string(50, 'q'), std::string(50, 'a'), 0};
  std::vector<uint8_t> bytes = matchingFileBytes(quiz);
  // The smallest length that is too large: a 51st character would be the length byte of the next
  // slot. The texts fill their slots, so a length that is not cut gives a longer string.
  bytes[matchingSlotOffset(6, 0)] = 51;
  bytes[matchingSlotOffset(12, 0)] = 255;  // would reach into the answer slot
  QuizHeader header = openAndReadHeader(bytes);
  EXPECT_EQ(header.introLines[0], std::string(50, 'i'));
  QuizRecord q = file->readQuestion(1);
  EXPECT_EQ(q.question, std::string(50, 'q'));
  EXPECT_EQ(q.answer, std::string(50, 'a'));
}

TEST_F(MatchingFileTest, QuestionNIsTheRecordAtByte103TimesElevenPlusN) {
  MatchingFixture quiz = labelledQuiz(3);
  std::vector<uint8_t> bytes = matchingFileBytes(quiz);
  // The fixture's own layout, checked against the format once.
  EXPECT_EQ(bytes[1236], 10);  // length of "question 1"
  EXPECT_EQ(std::string(bytes.begin() + 1237, bytes.begin() + 1247), "question 1");
  // Question 3 is record 11 + 3 = 14, from byte 1442. Its answer slot starts 51 bytes in, after
  // one length byte and 50 text bytes, so the length is at 1493 and the eight characters at 1494
  // to 1501.
  EXPECT_EQ(std::string(bytes.begin() + 103 * 14 + 52, bytes.begin() + 103 * 14 + 60), "answer 3");

  openAndReadHeader(bytes);
  // In any order: every read finds its own record, wherever the last one left the file.
  for (int n : {3, 1, 2, 3}) {
    QuizRecord q = file->readQuestion(n);
    EXPECT_EQ(q.question, "question " + std::to_string(n));
    EXPECT_EQ(q.answer, "answer " + std::to_string(n));
  }
}

TEST_F(MatchingFileTest, ReservedBytesAndBytesPastTheTextsChangeNothing) {
  MatchingFixture plain = labelledQuiz(2);
  MatchingFixture noisy = plain;
  noisy.headerReserved = 0xFF;
  noisy.questions[0].reserved = 0x80;
  noisy.questions[1].reserved = 0x01;
  noisy.filler = 'Z';

  QuizHeader expected = openAndReadHeader(matchingFileBytes(plain));
  // The noisy file must be opened last: this call replaces the reader, and the question read below
  // has to come from the noisy bytes.
  QuizHeader header = openAndReadHeader(matchingFileBytes(noisy));
  EXPECT_EQ(header.title, expected.title);
  EXPECT_EQ(header.author, expected.author);
  EXPECT_EQ(header.resultLines, expected.resultLines);
  EXPECT_EQ(header.introLines, expected.introLines);
  QuizRecord q = file->readQuestion(2);
  EXPECT_EQ(q.question, "question 2");
  EXPECT_EQ(q.answer, "answer 2");
}

TEST_F(MatchingFileTest, ReviewListsEveryQuestionBlankOnesIncluded) {
  MatchingFixture quiz = labelledQuiz(3);
  quiz.questions[1].question = "";
  quiz.questions[2].question = "   ";
  openAndReadHeader(matchingFileBytes(quiz));
  // Entry k - 1 belongs to question k. Leaving out the empty text would move question 3 into the
  // place of question 2, and the spaces must come back untrimmed.
  EXPECT_EQ(file->loadReviewList(), (std::vector<std::string>{"question 1", "", "   "}));
  // The file is still good for reading questions afterwards.
  QuizRecord q = file->readQuestion(1);
  EXPECT_EQ(q.answer, "answer 1");
}

TEST_F(MatchingFileTest, MoreThanAHundredQuestionsPlayTheFirstHundred) {
  MatchingFixture quiz = labelledQuiz(103);
  openAndReadHeader(matchingFileBytes(quiz));
  EXPECT_EQ(file->questionCount(), 100);
  std::vector<std::string> list = file->loadReviewList();
  ASSERT_EQ(list.size(), 100u);
  EXPECT_EQ(list[99], "question 100");

  // The list still reads to the end: a damaged tail after the hundredth stops it.
  quiz.trailing.assign(40, 'x');
  // Now 115 whole records and 40 bytes more. The hundred entries are complete well before the
  // tail, so only a reader that goes on to the end meets it.
  openAndReadHeader(matchingFileBytes(quiz));
  EXPECT_EQ(stopCode([&] { file->loadReviewList(); }), kErrDiskRead);
}

TEST_F(MatchingFileTest, APartialLastRecordIsNotCountedButStopsTheReviewList) {
  MatchingFixture quiz = labelledQuiz(2);
  // One byte short of a whole record, the largest tail that must still not count as a question.
  quiz.trailing.assign(102, 'x');
  openAndReadHeader(matchingFileBytes(quiz));
  EXPECT_EQ(file->questionCount(), 2);
  QuizRecord q = file->readQuestion(2);
  EXPECT_EQ(q.question, "question 2");
  try {
    file->loadReviewList();
    FAIL() << "the partial record was read as whole";
  } catch (const IoErrorStop& stop) {
    EXPECT_EQ(stop.code(), kErrDiskRead);
    // Records are numbered from 0: twelve of header and two questions are records 0 to 13, so the
    // partial one is 14.
    EXPECT_EQ(stop.operation(), "reading record 14 of");
    EXPECT_EQ(stop.file(), dir.path("QUIZ.QIZ"));
  }
}

TEST_F(MatchingFileTest, AFileShorterThanItsHeaderStopsWithAReadError) {
  struct Case {
    size_t bytes;
    int32_t count;
  };
  std::vector<uint8_t> whole = matchingFileBytes(labelledQuiz(0));
  // The count drops a partial record and may go below zero: 515 bytes are 5 records, 5 - 12 = -7,
  // and 1235 bytes are still only 11, giving -1. Opening succeeds in each case; the stop comes
  // when the header is read.
  for (Case c : {Case{0, -12}, Case{103 * 5, -7}, Case{103 * 11, -1}, Case{103 * 12 - 1, -1}}) {
    SCOPED_TRACE(c.bytes);
    file = openMatchingFile(write({whole.begin(), whole.begin() + static_cast<long>(c.bytes)}));
    EXPECT_EQ(file->questionCount(), c.count);
    EXPECT_EQ(stopCode([&] { file->readHeader(); }), kErrDiskRead);
  }
}

TEST_F(MatchingFileTest, AQuestionPastTheEndStopsWithAReadError) {
  openAndReadHeader(matchingFileBytes(labelledQuiz(2)));
  // Question 3 would start at byte 1442, exactly where this file of 14 records ends.
  EXPECT_EQ(stopCode([&] { file->readQuestion(3); }), kErrDiskRead);
}

}  // namespace
}  // namespace qp::test
