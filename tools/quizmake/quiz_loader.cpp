#include "quiz_loader.h"

#include <algorithm>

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

// The questions a block at a time: some hundred questions, held while they are handed on.
template <typename File, typename Record>
void visitQuestionRecords(File file, QuizSource& quiz, const std::function<void(const Record&)>& visit,
                          const std::function<void(const QuizSource&, int32_t)>& header) {
  quiz.header = file.readHeader();
  // A question past the format's limit can never be played or listed.
  const int32_t count = std::min(file.questionCount(), quizKindFacts(quiz.kind).maxQuestions);
  quiz.reviewAllowed = file.readIntro(quiz.header) != 0;
  header(quiz, std::max(count, 0));
  constexpr int kBlock = 256;
  for (int first = 1; first <= count; first += kBlock)
    for (const Record& r : file.readQuestions(first, std::min(kBlock, count - first + 1))) visit(r);
}

}  // namespace

void readQuizFile(const std::string& fileName, QuizKind kind, const QuizFileVisitor& visit) {
  QuizSource quiz;
  quiz.kind = kind;
  switch (kind) {
    case QuizKind::Matching: {
      quiz = loadQuizFile(fileName, kind);  // 100 questions at most
      std::vector<QuizRecord> questions = std::move(quiz.matching);
      quiz.matching.clear();
      visit.header(quiz, static_cast<int32_t>(questions.size()));
      for (const QuizRecord& r : questions) visit.matching(r);
      break;
    }
    case QuizKind::MultipleChoice:
      visitQuestionRecords(openMultipleChoiceFile(fileName), quiz, visit.multipleChoice, visit.header);
      break;
    case QuizKind::TypedAnswer:
      visitQuestionRecords(openTypedAnswerFile(fileName), quiz, visit.typedAnswer, visit.header);
      break;
  }
}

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
