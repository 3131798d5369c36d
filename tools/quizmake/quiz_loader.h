#pragma once
// Reads a quiz file through the player's own readers, so a dump shows what the player
// shows. A damaged file ends in qp::IoErrorStop as it would in the player.
#include <functional>
#include <string>

#include "quiz_source.h"

namespace qp::quizmake {

QuizSource loadQuizFile(const std::string& fileName, QuizKind kind);

// A quiz file handed over as it is read, so that a large one is never held whole: first
// the kind, the header and the review flag (in a QuizSource without questions) with the
// number of questions to come, then each question in order, read a block at a time.
struct QuizFileVisitor {
  std::function<void(const QuizSource&, int32_t questions)> header;
  std::function<void(const QuizRecord&)> matching;
  std::function<void(const MultipleChoiceRecord&)> multipleChoice;
  std::function<void(const TypedAnswerRecord&)> typedAnswer;
};
void readQuizFile(const std::string& fileName, QuizKind kind, const QuizFileVisitor& visit);

}  // namespace qp::quizmake
