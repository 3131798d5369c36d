#pragma once
// What in a quiz will surprise its author when it is played: findings, not refusals, since
// the quiz builds and plays as it is.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quiz_source.h"

namespace qp::quizmake {

// "quiz.toml:12" for a field of a source ("results 3", "question 7, accepted 2"), the
// file's name alone for a quiz file.
using PlaceOf = std::function<std::string(const std::string& field)>;
// True when a file of the name is in the quiz's folder, where the player looks for it.
using FileInFolder = std::function<bool(const std::string& name)>;

// One line a finding: "place: field: what happens". `storedQuestions` is the count of a
// quiz file's questions when it holds more than were read (a matching file gives 100).
std::vector<std::string> checkQuiz(const QuizSource& quiz, const PlaceOf& place,
                                   const FileInFolder& inFolder, size_t storedQuestions = 0);

// The texts of a quiz file's bytes that the player shows cut: a stored length above what
// the field takes. Whole records only; never throws.
std::vector<std::string> findCutTexts(std::string_view fileBytes, QuizKind kind,
                                      const std::string& fileName);

}  // namespace qp::quizmake
