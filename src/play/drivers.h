#pragma once
// The mode drivers: each runs while one quiz file of its kind is open.
#include <string>

namespace qp {

void runMatchingQuiz(const std::string& fileName);
void runMultipleChoiceQuiz(const std::string& fileName);
void runTypedAnswerTest(const std::string& fileName);

}  // namespace qp
