// SPDX-License-Identifier: MIT
#pragma once
// The end of a completed play: the score band's result line, shown as a message in
// the score panel or acted on as a reward (a tune, a voice, a program).
#include <string>

#include "quizfiles/quiz_header.h"
#include "quizfiles/quiz_rules.h"

namespace qp {

void showResults(const QuizHeader& header, int right, int asked);

}  // namespace qp
