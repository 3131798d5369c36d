#pragma once
// A quiz as its source describes it: the kind, the header and the questions, with texts
// already in code page 437.
#include <optional>
#include <string>
#include <vector>

#include "quizfiles/matching_file.h"
#include "quizfiles/multiple_choice_file.h"
#include "quizfiles/quiz_header.h"
#include "quizfiles/typed_answer_file.h"

namespace qp::quizmake {

enum class QuizKind { Matching, MultipleChoice, TypedAnswer };

struct QuizSource {
  QuizKind kind = QuizKind::Matching;
  QuizHeader header;
  bool reviewAllowed = true;  // multiple-choice and typed-answer only
  std::vector<QuizRecord> matching;
  std::vector<MultipleChoiceRecord> multipleChoice;
  std::vector<TypedAnswerRecord> typedAnswer;
};

// The value of `kind` in a source: "matching", "multiple-choice", "typed-answer".
const char* kindName(QuizKind kind);
std::optional<QuizKind> kindFromName(const std::string& name);
// "QIZ", "MLT", "TST".
const char* kindExtension(QuizKind kind);
// The kind a file name's extension gives, in any case; none for other names.
std::optional<QuizKind> kindFromFileName(const std::string& fileName);
// Most questions a file of the kind takes.
int maxQuestions(QuizKind kind);

}  // namespace qp::quizmake
