#include "play/drivers.h"

namespace qp {

// The multiple-choice and typed-answer drivers come with their question screens.
void runMultipleChoiceQuiz(const std::string&) {}
void runTypedAnswerTest(const std::string&) {}

}  // namespace qp
