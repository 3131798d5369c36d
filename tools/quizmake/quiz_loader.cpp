#include "quiz_loader.h"

namespace qp::quizmake {

namespace {

void loadMatching(const std::string& fileName, QuizSource& quiz) {
  MatchingFile file = openMatchingFile(fileName);
  const int32_t count = file.questionCount();
  quiz.header = file.readHeader();
  for (int n = 1; n <= count; ++n) quiz.matching.push_back(file.readQuestion(n));
}

// The multiple-choice and typed-answer files are read alike.
template <typename File, typename Record>
void loadQuestionRecords(File file, QuizSource& quiz, std::vector<Record>& questions) {
  quiz.header = file.readHeader();
  const int32_t count = file.questionCount();
  quiz.reviewAllowed = file.readIntro(quiz.header) != 0;
  questions = file.readQuestions(1, count);
}

}  // namespace

QuizSource loadQuizFile(const std::string& fileName, QuizKind kind) {
  QuizSource quiz;
  quiz.kind = kind;
  switch (kind) {
    case QuizKind::Matching: loadMatching(fileName, quiz); break;
    case QuizKind::MultipleChoice:
      loadQuestionRecords(openMultipleChoiceFile(fileName), quiz, quiz.multipleChoice);
      break;
    case QuizKind::TypedAnswer:
      loadQuestionRecords(openTypedAnswerFile(fileName), quiz, quiz.typedAnswer);
      break;
  }
  return quiz;
}

}  // namespace qp::quizmake
