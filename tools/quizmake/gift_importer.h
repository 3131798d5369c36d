#pragma once
// Reads a question bank in the GIFT format: multiple choice {=right ~wrong}, true or false
// {T} {F}, short answer {=a =b} and matching {=q -> a}, each optionally titled ::title::.
#include <string>
#include <string_view>

#include "source_result.h"

namespace qp::quizmake {

// The quiz of the bank's questions, or every reason it cannot be one; never throws.
SourceResult importGift(std::string_view text, const std::string& fileName);

}  // namespace qp::quizmake
