// SPDX-License-Identifier: MIT
#pragma once
// The screens every mode driver shows around its play: the title screen and the
// review of the questions.
#include <cstdint>
#include <functional>
#include <string>

#include "quizfiles/quiz_header.h"
#include "ui/list_table.h"

namespace qp {

// The shaded title bar and the panel with the kind's caption, the title, the author and
// the number of questions.
void showTitleScreen(const std::string& caption, const QuizHeader& header, int32_t count);

// Browses the review list from its first entry, showing entry k with show(k), until
// the browser is left; count is the number of entries offered.
void reviewQuestions(ListTable& list, int itemWidth, int count, const std::function<void(int)>& show);

}  // namespace qp
