#pragma once
// The mode drivers: each runs while one quiz file of its kind is open.
#include <string>

namespace qp {

void runMatchingQuiz(const std::string& fileName);
// The review display of one matching question: its answer in a window.
void showMatchingAnswer(int n);
void runMultipleChoiceQuiz(const std::string& fileName);
void runTypedAnswerTest(const std::string& fileName);

}  // namespace qp
