#pragma once
// Reads a quiz source (TOML, UTF-8) and checks it against what the quiz file can hold.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "quiz_source.h"
#include "source_result.h"

namespace qp::quizmake {

// Throws QuizmakeError naming the file, the line, the question and the field for the
// first thing the file cannot hold or the source gets wrong. Warnings (texts stored as
// written that will not work as the author may expect) are added to `warnings`.
// Where each field was written: "title", "results 3", "question 7", "question 7, accepted
// 2", "review" give their line.
using SourcePlaces = std::map<std::string, int>;

QuizSource parseQuizSource(const std::string& text, const std::string& fileName,
                           std::vector<std::string>& warnings, SourcePlaces* places = nullptr);

// The same for any bytes, without throwing: the quiz, or the one refusal.
SourceResult loadQuizSource(std::string_view text, const std::string& fileName,
                            SourcePlaces* places = nullptr);

}  // namespace qp::quizmake
