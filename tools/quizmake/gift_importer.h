#pragma once
// Reads a question bank in the GIFT format: multiple choice {=right ~wrong}, true or false
// {T} {F}, short answer {=a =b} and matching {=q -> a}, each optionally titled ::title::.
#include <string>
#include <string_view>

#include "quiz_result.h"

namespace qp::quizmake {

// The quiz of the bank's questions, or every reason it cannot be one; never throws.
QuizResult importGift(std::string_view text, const std::string& fileName);

}  // namespace qp::quizmake
