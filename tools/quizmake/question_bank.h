#pragma once
// A question bank of either format, told apart by what it holds.
#include <string>
#include <string_view>

#include "quiz_result.h"

namespace qp::quizmake {

enum class BankFormat { Gift, Aiken, Unknown };

// Aiken when some line is "ANSWER: letter" and no { } holds answers; GIFT when something
// does; otherwise unknown.
BankFormat bankFormat(std::string_view text);

// The quiz of a GIFT or Aiken bank, or every reason it cannot be one; never throws.
QuizResult importQuestionBank(std::string_view text, const std::string& fileName);

}  // namespace qp::quizmake
