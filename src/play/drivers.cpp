// SPDX-License-Identifier: MIT
#include "play/drivers.h"

namespace qp {

void runQuizDriver(QuizKind kind, const std::string& fileName) {
  switch (kind) {
    case QuizKind::Matching: runMatchingQuiz(fileName); break;
    case QuizKind::MultipleChoice: runMultipleChoiceQuiz(fileName); break;
    case QuizKind::TypedAnswer: runTypedAnswerTest(fileName); break;
  }
}

}  // namespace qp
