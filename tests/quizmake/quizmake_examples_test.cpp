// SPDX-License-Identifier: MIT
// The example quizzes the build makes: their kinds, sizes and the shape of their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "quizfiles/matching_file.h"
#include "quizfiles/multiple_choice_file.h"
#include "quizfiles/typed_answer_file.h"

namespace qp::test {
namespace {

// Opens the three example quizzes with the readers of their kinds and checks their question
// counts, headers and reviews, and the answers of the multiple-choice and typed-answer ones. The
// counts are exact, so adding a question to an example means changing its test too. Where a test
// calls readIntro, it does so before expectWelcomingHeader, which looks at the intro lines of the
// same header.
const std::string kExamples = QP_EXAMPLES_DIR;

// Every band has a message of its own and the intro says something.
void expectWelcomingHeader(const QuizHeader& h) {
  EXPECT_FALSE(h.title.empty());
  EXPECT_FALSE(h.author.empty());
  for (const std::string& line : h.resultLines) {
    EXPECT_FALSE(line.empty());
    // An empty line has failed above but still gets here; line[0] is then the string's closing
    // null character, which is not '#'.
    EXPECT_NE(line[0], '#') << line;
  }
  EXPECT_FALSE(h.introLines[0].empty());
}

TEST(Examples, CapitalsIsAMatchingQuizOfTwentyQuestions) {
  MatchingFile file = openMatchingFile(kExamples + "/CAPITALS.QIZ");
  EXPECT_EQ(file.questionCount(), 20);
  expectWelcomingHeader(file.readHeader());
  EXPECT_EQ(file.loadReviewList().size(), 20u);
}

TEST(Examples, PlanetsIsAMultipleChoiceQuizWithEveryQuestionInTheReview) {
  MultipleChoiceFile file = openMultipleChoiceFile(kExamples + "/PLANETS.MLT");
  QuizHeader h = file.readHeader();
  EXPECT_EQ(file.questionCount(), 12);
  EXPECT_NE(file.readIntro(h), 0);
  expectWelcomingHeader(h);
  EXPECT_EQ(file.scanReview().count(), 12);
  // Questions are numbered from 1, so the last number is the count itself.
  for (int i = 1; i <= 12; ++i) {
    MultipleChoiceRecord r = file.readQuestion(i);
    EXPECT_FALSE(r.rightAnswer.empty());
    // Wrong answers may be left empty, as long as one of them has a text.
    EXPECT_TRUE(std::any_of(r.wrongAnswers.begin(), r.wrongAnswers.end(),
                            [](const std::string& w) { return !w.empty(); }));
  }
}

TEST(Examples, ScienceIsATestWhoseAcceptedAnswersCanMatch) {
  TypedAnswerFile file = openTypedAnswerFile(kExamples + "/SCIENCE.TST");
  QuizHeader h = file.readHeader();
  EXPECT_EQ(file.questionCount(), 10);
  EXPECT_NE(file.readIntro(h), 0);
  expectWelcomingHeader(h);
  EXPECT_EQ(file.scanReview().count(), 10);
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    TypedAnswerRecord r = file.readQuestion(i);
    int accepted = 0;
    for (const std::string& a : r.acceptedAnswers) {
      if (a.empty()) continue;
      ++accepted;
      // Small letters a to z and blanks are barred: "Oxygen" fails for its letters, "RED GIANT"
      // for its blank.
      EXPECT_TRUE(std::none_of(a.begin(), a.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == ' '; }))
          << a;
    }
    EXPECT_GE(accepted, 2);
  }
}

}  // namespace
}  // namespace qp::test
