// SPDX-License-Identifier: MIT
// The multiple-choice and typed-answer readers against files made byte by byte. The two
// formats share their organisation, so most cases run for both kinds.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "quizfiles/matching_file.h"
#include "quizfiles/multiple_choice_file.h"
#include "quizfiles/typed_answer_file.h"
#include "support/quiz_fixtures.h"

namespace qp::test {
namespace {

// Runs one set of tests over two quiz formats built from fixed-size records. Each kind struct
// supplies the record type, the fixture builder, the opener and the layout numbers, so the shared
// tests name no format themselves. A test fills a fixture, turns it into bytes, writes them to a
// temporary folder and reads them back through the opened file. Records 0 and 1 hold the header
// and the intro, so question n sits in record n + 1. The plain tests at the end cover the fields
// that differ, the independence of open files and failed opens.
struct MultipleChoiceKind {
  using Record = MultipleChoiceRecord;
  using Fixture = MultipleChoiceFixture;
  static constexpr size_t recordSize = 1053;
  static constexpr size_t authorOffset = 244;
  static constexpr size_t authorSlot = 60;
  static constexpr size_t infoOffset = 590;
  static std::vector<uint8_t> bytes(const Fixture& f) { return multipleChoiceFileBytes(f); }
  static Record question(const std::string& q, const std::string& caption = "", const std::string& info = "") {
    return multipleChoiceQuestion(q, "right", caption, info);
  }
  using File = MultipleChoiceFile;
  static File open(const std::string& name) { return openMultipleChoiceFile(name); }
};

// Must offer the same names as MultipleChoiceKind, since the shared tests are compiled once for
// each kind. A typed-answer question also needs accepted answers, so question() passes a fixed one
// and keeps the same three parameters.
struct TypedAnswerKind {
  using Record = TypedAnswerRecord;
  using Fixture = TypedAnswerFixture;
  static constexpr size_t recordSize = 998;
  static constexpr size_t authorOffset = 305;
  // This slot is as long as the author text the reader keeps, 20 characters, while the
  // multiple-choice slot is longer. LongTextsAreCutToTheirFields therefore expects the same result
  // for both kinds.
  static constexpr size_t authorSlot = 20;
  static constexpr size_t infoOffset = 535;
  static std::vector<uint8_t> bytes(const Fixture& f) { return typedAnswerFileBytes(f); }
  static Record question(const std::string& q, const std::string& caption = "", const std::string& info = "") {
    return typedAnswerQuestion(q, "answer", {"ANSWER"}, caption, info);
  }
  using File = TypedAnswerFile;
  static File open(const std::string& name) { return openTypedAnswerFile(name); }
};

template <typename Kind>
class QuestionRecordFileTest : public ::testing::Test {
 protected:
  using Fixture = typename Kind::Fixture;

  // Numbers every text from 1, so a line read from the wrong slot shows which slot it came from.
  // The questions have neither caption nor information and so never enter a review list.
  static Fixture labelledQuiz(int questions) {
    Fixture quiz;
    quiz.header.title = "Planets";
    quiz.header.author = "Ann Lee";
    for (int k = 1; k <= 10; ++k) quiz.header.resultLines[k - 1] = "result " + std::to_string(k);
    for (int k = 1; k <= 11; ++k) quiz.header.introLines[k - 1] = "intro " + std::to_string(k);
    for (int n = 1; n <= questions; ++n) quiz.questions.push_back(Kind::question("q" + std::to_string(n)));
    return quiz;
  }
  // Writes to the same path on each call and replaces the open file, so one test can go through
  // several file contents.
  void openBytes(const std::vector<uint8_t>& bytes) {
    writeBytes(dir.path("QUIZ"), bytes);
    file = Kind::open(dir.path("QUIZ"));
  }
  // Reads the header first and passes it to readIntro, which adds the intro lines to the same
  // object and returns the review flag. The flag is copied out only when the caller gives a
  // pointer.
  QuizHeader readBoth(const std::vector<uint8_t>& bytes, uint8_t* reviewAllowed = nullptr) {
    openBytes(bytes);
    QuizHeader header = file->readHeader();
    uint8_t flag = file->readIntro(header);
    if (reviewAllowed) *reviewAllowed = flag;
    return header;
  }
  // Declared before file because members are destroyed in reverse order: the file object goes
  // before the folder it was opened in.
  TempDir dir;
  // Empty until openBytes runs, because a file can be opened only after its bytes are written.
  // Dereferencing it earlier is undefined.
  std::optional<typename Kind::File> file;
};

using Kinds = ::testing::Types<MultipleChoiceKind, TypedAnswerKind>;
// Gives the two runs readable suffixes in the test names; without it GoogleTest numbers them 0 and
// 1. A third kind would need its own branch here, or it would be reported as TypedAnswer.
class KindNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, MultipleChoiceKind> ? "MultipleChoice" : "TypedAnswer";
  }
};
TYPED_TEST_SUITE(QuestionRecordFileTest, Kinds, KindNames);

// The count is the number of whole records less the two at the front, so a file of just those two
// gives 0. Fixture members are reached through this-> here and below because the base class of a
// typed test depends on TypeParam.
TYPED_TEST(QuestionRecordFileTest, TwoRecordsHoldNoQuestionAndListNothing) {
  this->readBoth(TypeParam::bytes(this->labelledQuiz(0)));
  EXPECT_EQ(this->file->questionCount(), 0);
  ReviewScan scan = this->file->scanReview();
  EXPECT_FALSE(scan.anyListed());
  EXPECT_EQ(scan.count(), 0);
}

TYPED_TEST(QuestionRecordFileTest, HeaderLinesComeFromTheirSlots) {
  auto quiz = this->labelledQuiz(1);
  quiz.filler = 'X';  // also fills every header slot the player does not read
  quiz.reserved = 0xFF;
  QuizHeader header = this->readBoth(TypeParam::bytes(quiz));
  EXPECT_EQ(header.title, "Planets");
  EXPECT_EQ(header.author, "Ann Lee");
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(header.resultLines[k - 1], "result " + std::to_string(k));
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(header.introLines[k - 1], "intro " + std::to_string(k));
  EXPECT_EQ(this->file->questionCount(), 1);
}

// Two limits apply in turn: the stored length is held to the slot, then the text to what the
// player keeps. A result line of 60 or 65 characters comes back as 40, and an intro line of either
// length as 50.
TYPED_TEST(QuestionRecordFileTest, LongTextsAreCutToTheirFields) {
  auto quiz = this->labelledQuiz(1);
  quiz.header.title = std::string(55, 'T');
  // Fills the whole slot, so the oversized length byte set below still finds only A's within it.
  quiz.header.author = std::string(TypeParam::authorSlot, 'A');
  quiz.header.resultLines[0] = std::string(60, '1');  // a slot of 60
  quiz.header.resultLines[9] = std::string(65, '0');  // a slot of 65
  quiz.header.introLines[0] = std::string(60, 'i');
  quiz.header.introLines[10] = std::string(65, 'j');
  std::vector<uint8_t> bytes = TypeParam::bytes(quiz);
  bytes[TypeParam::authorOffset] = 255;  // a length byte past the slot is cut to it
  QuizHeader header = this->readBoth(bytes);
  EXPECT_EQ(header.title, std::string(40, 'T'));
  EXPECT_EQ(header.author, std::string(20, 'A'));
  EXPECT_EQ(header.resultLines[0], std::string(40, '1'));
  EXPECT_EQ(header.resultLines[9], std::string(40, '0'));
  EXPECT_EQ(header.introLines[0], std::string(50, 'i'));
  EXPECT_EQ(header.introLines[10], std::string(50, 'j'));
}

TYPED_TEST(QuestionRecordFileTest, TheLastByteOfRecordOneIsTheReviewFlag) {
  // The flag must come back as the raw byte, not reduced to 0 or 1, so 0x02 and 0x80 are tried as
  // well.
  for (uint8_t flag : {0x00, 0x01, 0x02, 0x80, 0xFF}) {
    // Widened to int because a uint8_t would be printed as a character.
    SCOPED_TRACE(int{flag});
    auto quiz = this->labelledQuiz(1);
    quiz.reviewAllowed = flag;
    // A start value outside the tested set, so a flag that was never written back cannot pass by
    // chance.
    uint8_t reviewAllowed = 0x55;
    this->readBoth(TypeParam::bytes(quiz), &reviewAllowed);
    EXPECT_EQ(reviewAllowed, flag);
  }
}

// A question is listed when its caption is not blank and at least one information line is not
// blank. Records 2 and 5 fail on the caption and record 4 on the information. Only spaces count as
// blank, so the tab in record 7 is enough.
TYPED_TEST(QuestionRecordFileTest, ReviewListsQuestionsWithACaptionAndInformation) {
  auto quiz = this->labelledQuiz(0);
  quiz.questions.push_back(TypeParam::question("record 2", "", "information"));
  quiz.questions.push_back(TypeParam::question("record 3", "Second", "information"));
  auto spaces = TypeParam::question("record 4", "Spaces only");
  spaces.infoLines.fill("     ");
  quiz.questions.push_back(spaces);
  quiz.questions.push_back(TypeParam::question("record 5", "   ", "information"));
  auto lastLine = TypeParam::question("record 6", "Last line");
  lastLine.infoLines[6] = "x";
  quiz.questions.push_back(lastLine);
  auto tab = TypeParam::question("record 7", "Tab");
  tab.infoLines[2] = "\t";
  quiz.questions.push_back(tab);
  this->readBoth(TypeParam::bytes(quiz));

  ReviewScan scan = this->file->scanReview();
  EXPECT_TRUE(scan.anyListed());
  EXPECT_EQ(scan.entries, (std::vector<std::string>{"Second", "Last line", "Tab"}));
  ASSERT_EQ(scan.count(), 3);
  // Entries are numbered from 1 and lead to record numbers, which skip the unlisted questions:
  // entry 2 is record 6. Numbers outside the list give 0, which is no question's record.
  const int records[] = {3, 6, 7};
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(scan.reviewRecord(k), records[k - 1]);
  EXPECT_EQ(scan.reviewRecord(0), 0);
  EXPECT_EQ(scan.reviewRecord(4), 0);

  // The first entry shows the record it names, not question 1.
  EXPECT_EQ(this->file->readRecord(scan.reviewRecord(1)).questionLines[0], "record 3");
  EXPECT_EQ(this->file->readQuestion(1).questionLines[0], "record 2");
}

// The first quiz lists one question and the second none. An entry carried over between scans would
// show up as a count of 1 or as a record other than 0 for entry 1.
TYPED_TEST(QuestionRecordFileTest, AScanStartsItsTablesAfresh) {
  auto listed = this->labelledQuiz(0);
  listed.questions.push_back(TypeParam::question("q1", "Listed", "information"));
  this->readBoth(TypeParam::bytes(listed));
  ASSERT_TRUE(this->file->scanReview().anyListed());

  this->readBoth(TypeParam::bytes(this->labelledQuiz(3)));
  ReviewScan scan = this->file->scanReview();
  EXPECT_FALSE(scan.anyListed());
  EXPECT_EQ(scan.count(), 0);
  EXPECT_EQ(scan.reviewRecord(1), 0);
}

// All 105 questions qualify, yet the list ends at 100 while the question count stays 105. Entry
// 100 is question 100, held in record 101, and its caption is at index 99 because the vector
// counts from 0.
TYPED_TEST(QuestionRecordFileTest, TheReviewListStopsAtAHundredEntries) {
  auto quiz = this->labelledQuiz(0);
  for (int n = 1; n <= 105; ++n)
    quiz.questions.push_back(TypeParam::question("q", "caption " + std::to_string(n), "info"));
  this->readBoth(TypeParam::bytes(quiz));
  ReviewScan scan = this->file->scanReview();
  EXPECT_TRUE(scan.anyListed());
  EXPECT_EQ(this->file->questionCount(), 105);
  ASSERT_EQ(scan.count(), 100);
  EXPECT_EQ(scan.reviewRecord(100), 101);
  EXPECT_EQ(scan.entries[99], "caption 100");
  EXPECT_EQ(scan.reviewRecord(101), 0);
}

TYPED_TEST(QuestionRecordFileTest, APartialLastRecordIsNotCountedButStopsTheScan) {
  auto quiz = this->labelledQuiz(2);
  // One byte short of a record is the longest tail that still does not count as a question.
  quiz.trailing.assign(TypeParam::recordSize - 1, 'x');
  this->readBoth(TypeParam::bytes(quiz));
  EXPECT_EQ(this->file->questionCount(), 2);
  try {
    // The scan goes on to the end of the file instead of stopping at questionCount(). Records 0 to
    // 3 are whole here, so the tail is met as record 4, and the error must name that record and
    // the file.
    this->file->scanReview();
    FAIL() << "the partial record was read as whole";
  } catch (const IoErrorStop& stop) {
    EXPECT_EQ(stop.code(), kErrDiskRead);
    EXPECT_EQ(stop.operation(), "reading record 4 of");
    EXPECT_EQ(stop.file(), this->dir.path("QUIZ"));
  }
}

// The count is not held at 0: an empty file gives 0 - 2 = -2, and one whole record gives 1 - 2 =
// -1. Opening and counting succeed on such files; the stop comes from the first read that lacks
// its record.
TYPED_TEST(QuestionRecordFileTest, AFileOfFewerThanTwoRecordsStopsInTheHeaderReads) {
  std::vector<uint8_t> whole = TypeParam::bytes(this->labelledQuiz(0));

  this->openBytes({});
  EXPECT_EQ(this->file->questionCount(), -2);
  EXPECT_EQ(stopCode([&] { this->file->readHeader(); }), kErrDiskRead);

  // One whole record and 10 bytes of the next: enough for readHeader, too little for readIntro.
  this->openBytes({whole.begin(), whole.begin() + static_cast<long>(TypeParam::recordSize) + 10});
  EXPECT_EQ(this->file->questionCount(), -1);
  QuizHeader header = this->file->readHeader();
  EXPECT_EQ(header.title, "Planets");
  EXPECT_EQ(stopCode([&] { this->file->readIntro(header); }), kErrDiskRead);
}

// Two questions fill records 2 and 3, so record 4 and question 3 are the same place, just past the
// end, reached through both calls.
TYPED_TEST(QuestionRecordFileTest, ARecordPastTheEndStopsWithAReadError) {
  this->readBoth(TypeParam::bytes(this->labelledQuiz(2)));
  EXPECT_EQ(stopCode([&] { this->file->readRecord(4); }), kErrDiskRead);
  EXPECT_EQ(stopCode([&] { this->file->readQuestion(3); }), kErrDiskRead);
}

TEST(MultipleChoiceFile, RecordsDecodeEveryField) {
  TempDir dir;
  MultipleChoiceFixture quiz;
  for (int n = 1; n <= 2; ++n) {
    std::string p = "Q" + std::to_string(n) + " ";
    MultipleChoiceRecord r;
    // Each text carries its question and line number, so a swapped line or a wrong record fails
    // the comparison.
    for (size_t k = 0; k < 4; ++k) r.questionLines[k] = p + "line " + std::to_string(k + 1);
    r.rightAnswer = p + std::string(56, 'r');  // 60 characters
    for (size_t k = 0; k < 4; ++k) r.wrongAnswers[k] = p + "wrong " + std::to_string(k + 1);
    r.reviewCaption = p + std::string(37, 'c');  // 40
    for (size_t k = 0; k < 7; ++k) r.infoLines[k] = p + "info " + std::to_string(k + 1);
    // Replaces the short text from the loop with one of 65 characters, to show that a long last
    // line comes back uncut.
    r.infoLines[6] = p + std::string(62, 'i');  // 65
    quiz.questions.push_back(r);
  }
  // Distinctive values around the texts, so bytes taken from outside a field would show in the
  // comparisons.
  quiz.reserved = 0xA5;
  quiz.filler = '#';
  writeBytes(dir.path("Q.MLT"), multipleChoiceFileBytes(quiz));
  MultipleChoiceFile file = openMultipleChoiceFile(dir.path("Q.MLT"));
  // Reads question 2 before question 1, so each read has to find its place from the number and not
  // from where the last one ended.
  for (int n : {2, 1}) {
    MultipleChoiceRecord r = file.readQuestion(n);
    const MultipleChoiceRecord& want = quiz.questions[static_cast<size_t>(n - 1)];
    EXPECT_EQ(r.questionLines, want.questionLines);
    EXPECT_EQ(r.rightAnswer, want.rightAnswer);
    EXPECT_EQ(r.wrongAnswers, want.wrongAnswers);
    EXPECT_EQ(r.reviewCaption, want.reviewCaption);
    EXPECT_EQ(r.infoLines, want.infoLines);
  }
}

TEST(TypedAnswerFile, RecordsDecodeEveryField) {
  TempDir dir;
  TypedAnswerFixture quiz;
  for (int n = 1; n <= 2; ++n) {
    std::string p = "Q" + std::to_string(n) + " ";
    TypedAnswerRecord r;
    for (size_t k = 0; k < 4; ++k) r.questionLines[k] = p + "line " + std::to_string(k + 1);
    r.answerText = p + std::string(57, 'a');  // 60 characters
    for (size_t k = 0; k < 9; ++k) r.acceptedAnswers[k] = p + "ACCEPTED " + std::to_string(k + 1);
    // Replaces the ninth answer from the loop with one of 20 characters, which must come back
    // whole like the 40-character caption and the 65-character last information line.
    r.acceptedAnswers[8] = p + std::string(17, 'Z');  // 20
    r.reviewCaption = p + std::string(37, 'c');       // 40
    for (size_t k = 0; k < 7; ++k) r.infoLines[k] = p + "info " + std::to_string(k + 1);
    r.infoLines[6] = p + std::string(62, 'i');  // 65
    quiz.questions.push_back(r);
  }
  quiz.reserved = 0xA5;
  quiz.filler = '#';
  writeBytes(dir.path("Q.TST"), typedAnswerFileBytes(quiz));
  TypedAnswerFile file = openTypedAnswerFile(dir.path("Q.TST"));
  // Backwards again, so that a reader that merely continues from its last position fails.
  for (int n : {2, 1}) {
    TypedAnswerRecord r = file.readQuestion(n);
    const TypedAnswerRecord& want = quiz.questions[static_cast<size_t>(n - 1)];
    EXPECT_EQ(r.questionLines, want.questionLines);
    EXPECT_EQ(r.answerText, want.answerText);
    EXPECT_EQ(r.acceptedAnswers, want.acceptedAnswers);
    EXPECT_EQ(r.reviewCaption, want.reviewCaption);
    EXPECT_EQ(r.infoLines, want.infoLines);
  }
}

// Both record types must give the same answer. The other lines hold two spaces, so only the line
// under test can decide, and the cases place it first, in the middle and last.
TEST(ChoiceFiles, HasInformationWhenAnyInfoLineIsNotBlank) {
  struct Case {
    size_t line;
    std::string text;
    bool expected;
  };
  for (const Case& c : {Case{0, "", false}, Case{0, "      ", false}, Case{3, "\t", true}, Case{6, "x", true},
                        Case{0, " a ", true}}) {
    SCOPED_TRACE(c.text);
    MultipleChoiceRecord m;
    m.infoLines.fill("  ");
    m.infoLines[c.line] = c.text;
    EXPECT_EQ(hasInformation(m), c.expected);
    TypedAnswerRecord t;
    t.infoLines.fill("  ");
    t.infoLines[c.line] = c.text;
    EXPECT_EQ(hasInformation(t), c.expected);
  }
}

// Both files are open at once and have different record sizes, so a shared position, count or
// review table would mix them up. Only the third multiple-choice question has a caption, which
// puts its single entry at record 4, while the first typed-answer entry is record 2.
TEST(ChoiceFiles, TheTwoKindsKeepTheirOwnFilesAndReviewScans) {
  TempDir dir;
  MultipleChoiceFixture mlt;
  for (int n = 0; n < 2; ++n) mlt.questions.push_back(multipleChoiceQuestion("m", "r"));
  mlt.questions.push_back(multipleChoiceQuestion("m", "r", "Choice", "info"));
  TypedAnswerFixture tst;
  tst.questions.push_back(typedAnswerQuestion("t", "a", {"A"}, "Typed", "info"));
  tst.questions.push_back(typedAnswerQuestion("t", "a", {"A"}, "Typed 2", "info"));
  writeBytes(dir.path("Q.MLT"), multipleChoiceFileBytes(mlt));
  writeBytes(dir.path("Q.TST"), typedAnswerFileBytes(tst));
  MultipleChoiceFile choices = openMultipleChoiceFile(dir.path("Q.MLT"));
  TypedAnswerFile test = openTypedAnswerFile(dir.path("Q.TST"));
  ReviewScan choiceScan = choices.scanReview();
  ReviewScan testScan = test.scanReview();
  EXPECT_EQ(choices.questionCount(), 3);
  EXPECT_EQ(test.questionCount(), 2);
  ASSERT_EQ(choiceScan.count(), 1);
  EXPECT_EQ(choiceScan.reviewRecord(1), 4);
  ASSERT_EQ(testScan.count(), 2);
  EXPECT_EQ(testScan.reviewRecord(1), 2);
  // Reads of one file leave the other where it was.
  EXPECT_EQ(choices.readQuestion(3).reviewCaption, "Choice");
  EXPECT_EQ(test.readQuestion(2).reviewCaption, "Typed 2");
}

TEST(QuizFiles, AnOpenThatFailsStopsWithTheSystemsNumber) {
  TempDir dir;
  struct Opener {
    const char* kind;
    // Returns void so that three openers with different file types fit one table; std::function
    // discards the result.
    std::function<void(const std::string&)> open;
  };
  const Opener openers[] = {{"matching", openMatchingFile},
                            {"multiple choice", openMultipleChoiceFile},
                            {"typed answer", openTypedAnswerFile}};
  struct Case {
    std::string name;
    int code;
  };
  // A missing file in an existing folder, a missing folder and a folder in place of a file must
  // each give their own code.
  const Case cases[] = {{dir.path("MISSING.QIZ"), kErrFileNotFound},
                        {dir.path("NODIR/QUIZ.QIZ"), kErrPathNotFound},
                        {dir.dir(), kErrAccessDenied}};
  for (const Opener& o : openers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(o.kind) + " " + c.name);
      try {
        o.open(c.name);
        // Records the failure without leaving the test, so the remaining openers and names are
        // still tried.
        ADD_FAILURE() << "opened";
      } catch (const IoErrorStop& stop) {
        EXPECT_EQ(stop.code(), c.code);
        EXPECT_EQ(stop.operation(), "opening");
        EXPECT_EQ(stop.file(), c.name);
      }
    }
  }
}

}  // namespace
}  // namespace qp::test
