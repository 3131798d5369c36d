#pragma once
// What every play shares: the count prompt, the random draw, the intro window, and the
// play state the question screens update.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "quizfiles/quiz_header.h"

namespace qp {

inline constexpr int kMaxDrawn = 100;

// The title line of the play screens: " <title> by <author> ", built by the driver.
extern std::string titleLine;
std::string buildTitleLine(const QuizHeader& header);

// The question numbers of a play in the order of asking: entries 1..N (0 unused).
extern std::array<int16_t, kMaxDrawn + 1> drawnQuestions;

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

// Fills drawnQuestions 1..n with distinct numbers from 1 to available.
void drawQuestions(int n, int available);

// The author's intro text in a window over the title screen, then a timed wait.
void showIntroWindow(const std::array<std::string, 11>& introLines, const std::string& title);

}  // namespace qp
