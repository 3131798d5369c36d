// The example quizzes the build makes: their kinds, sizes and the shape of their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "quizfiles/matching_file.h"
#include "quizfiles/multiple_choice_file.h"
#include "quizfiles/typed_answer_file.h"
#include "ui/list_table.h"

namespace qp::test {
namespace {

const std::string kExamples = QP_EXAMPLES_DIR;

// Every band has a message of its own and the intro says something.
void expectWelcomingHeader(const QuizHeader& h) {
  EXPECT_FALSE(h.title.empty());
  EXPECT_FALSE(h.author.empty());
  for (const std::string& line : h.resultLines) {
    EXPECT_FALSE(line.empty());
    EXPECT_NE(line[0], '#') << line;
  }
  EXPECT_FALSE(h.introLines[0].empty());
}

TEST(Examples, CapitalsIsAMatchingQuizOfTwentyQuestions) {
  openMatchingFile(kExamples + "/CAPITALS.QIZ");
  EXPECT_EQ(matchingQuestionCount(), 20);
  QuizHeader h;
  readMatchingHeader(h);
  expectWelcomingHeader(h);
  loadMatchingReviewList();
  closeMatchingFile();
}

TEST(Examples, PlanetsIsAMultipleChoiceQuizWithEveryQuestionInTheReview) {
  openMultipleChoiceFile(kExamples + "/PLANETS.MLT");
  QuizHeader h;
  readMultipleChoiceHeader(h);
  EXPECT_EQ(multipleChoiceQuestionCount(), 12);
  EXPECT_NE(readMultipleChoiceIntro(h), 0);
  expectWelcomingHeader(h);
  EXPECT_TRUE(scanMultipleChoiceReview());
  EXPECT_EQ(multipleChoiceReviewCount(), 12);
  for (int i = 1; i <= 12; ++i) {
    MultipleChoiceRecord r;
    readMultipleChoiceRecord(i + 1, r);
    EXPECT_FALSE(r.rightAnswer.empty());
    EXPECT_TRUE(std::any_of(r.wrongAnswers.begin(), r.wrongAnswers.end(),
                            [](const std::string& w) { return !w.empty(); }));
  }
  closeMultipleChoiceFile();
}

TEST(Examples, ScienceIsATestWhoseAcceptedAnswersCanMatch) {
  openTypedAnswerFile(kExamples + "/SCIENCE.TST");
  QuizHeader h;
  readTypedAnswerHeader(h);
  EXPECT_EQ(typedAnswerQuestionCount(), 10);
  EXPECT_NE(readTypedAnswerIntro(h), 0);
  expectWelcomingHeader(h);
  EXPECT_TRUE(scanTypedAnswerReview());
  EXPECT_EQ(typedAnswerReviewCount(), 10);
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    TypedAnswerRecord r;
    readTypedAnswerRecord(i + 1, r);
    int accepted = 0;
    for (const std::string& a : r.acceptedAnswers) {
      if (a.empty()) continue;
      ++accepted;
      EXPECT_TRUE(std::none_of(a.begin(), a.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == ' '; }))
          << a;
    }
    EXPECT_GE(accepted, 2);
  }
  closeTypedAnswerFile();
}

}  // namespace
}  // namespace qp::test
