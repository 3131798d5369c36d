// SPDX-License-Identifier: MIT
#pragma once
// What every play shares: the count prompt, the random draw and the intro window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quizfiles/quiz_header.h"
#include "quizfiles/quiz_kinds.h"

namespace qp {

// The draw of one play.
inline constexpr int kMaxDrawn = kMostQuestionsAsked;

// The title line of the play screens: " <title> by <author> ", built by the driver.
std::string buildTitleLine(const QuizHeader& header);

// The question numbers of a play in the order of asking: entries 1..N (0 unused).
using DrawnQuestions = std::array<int16_t, kMaxDrawn + 1>;

// Every driver seeds the one generator from the time of day when it starts.
void seedRandomFromTimeOfDay();
// A uniform whole number from 1 to n.
int randomNumber(int n);

// The reply rules of the count prompt: a whole number after optional blanks, with an
// optional sign; nothing else. Empty means no play.
struct CountReply {
  enum class Kind { Empty, Number, Invalid };
  Kind kind;
  long long value = 0;
};
CountReply parseCountReply(const std::string& reply);

// Asks "How many questions ..." on rows 24 and 25 until the reply is a whole number or
// empty; the number is raised to minimum and lowered to available. Empty: no play.
std::optional<int> askQuestionCount(int minimum, int available);

// n distinct numbers from 1 to available in the order drawn: each draw is a
// randomNumber(available), a number already drawn drawn again. n is lowered to available.
std::vector<int> drawWithoutRepeats(int n, int available);

// Entries 1..n: distinct question numbers from 1 to available (n at most 100); the rest 0.
DrawnQuestions drawQuestions(int n, int available);

// The author's intro text in a window over the title screen, then a timed wait.
void showIntroWindow(const std::array<std::string, 11>& introLines, const std::string& title);

}  // namespace qp
