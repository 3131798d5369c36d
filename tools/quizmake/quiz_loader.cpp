#include "quiz_loader.h"

namespace qp::quizmake {

namespace {

void loadMatching(const std::string& fileName, QuizSource& quiz) {
  openMatchingFile(fileName);
  int32_t count = matchingQuestionCount();
  readMatchingHeader(quiz.header);
  for (int n = 1; n <= count; ++n) {
    QuizRecord r;
    readMatchingQuestion(n, r);
    quiz.matching.push_back(r);
  }
  closeMatchingFile();
}

void loadMultipleChoice(const std::string& fileName, QuizSource& quiz) {
  openMultipleChoiceFile(fileName);
  readMultipleChoiceHeader(quiz.header);
  int32_t count = multipleChoiceQuestionCount();
  quiz.reviewAllowed = readMultipleChoiceIntro(quiz.header) != 0;
  for (int i = 1; i <= count; ++i) {
    MultipleChoiceRecord r;
    readMultipleChoiceRecord(i + 1, r);
    quiz.multipleChoice.push_back(r);
  }
  closeMultipleChoiceFile();
}

void loadTypedAnswer(const std::string& fileName, QuizSource& quiz) {
  openTypedAnswerFile(fileName);
  readTypedAnswerHeader(quiz.header);
  int32_t count = typedAnswerQuestionCount();
  quiz.reviewAllowed = readTypedAnswerIntro(quiz.header) != 0;
  for (int i = 1; i <= count; ++i) {
    TypedAnswerRecord r;
    readTypedAnswerRecord(i + 1, r);
    quiz.typedAnswer.push_back(r);
  }
  closeTypedAnswerFile();
}

}  // namespace

QuizSource loadQuizFile(const std::string& fileName, QuizKind kind) {
  QuizSource quiz;
  quiz.kind = kind;
  switch (kind) {
    case QuizKind::Matching: loadMatching(fileName, quiz); break;
    case QuizKind::MultipleChoice: loadMultipleChoice(fileName, quiz); break;
    case QuizKind::TypedAnswer: loadTypedAnswer(fileName, quiz); break;
  }
  return quiz;
}

}  // namespace qp::quizmake
