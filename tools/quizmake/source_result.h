#pragma once
// What reading a source, a quiz file or a question bank gives: the quiz, or every reason
// it was refused. Each message begins with the file and, where there is one, the line.
#include <optional>
#include <string>
#include <vector>

#include "quiz_source.h"

namespace qp::quizmake {

struct SourceResult {
  std::optional<QuizSource> quiz;      // none when anything was refused
  std::vector<std::string> refusals;   // "bank.gift:12: the question ..."
  std::vector<std::string> warnings;   // built as written, but likely not what was meant
};

}  // namespace qp::quizmake
