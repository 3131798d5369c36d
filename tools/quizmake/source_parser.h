#pragma once
// Reads a quiz source (TOML, UTF-8) and checks it against what the quiz file can hold.
#include <string>
#include <vector>

#include "quiz_source.h"

namespace qp::quizmake {

// Throws QuizmakeError naming the file, the line, the question and the field for the
// first thing the file cannot hold or the source gets wrong. Warnings (texts stored as
// written that will not work as the author may expect) are added to `warnings`.
QuizSource parseQuizSource(const std::string& text, const std::string& fileName,
                           std::vector<std::string>& warnings);

}  // namespace qp::quizmake
