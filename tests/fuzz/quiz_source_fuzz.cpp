// Fuzz target: a quiz source as quizmake build reads it. A source the format does not
// allow ends in a refusal (QuizmakeError); one it takes must encode into whole records
// of its kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "quiz_encoder.h"
#include "quizmake_error.h"
#include "source_parser.h"
#include "source_printer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qp;
  using namespace qp::quizmake;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  try {
    QuizSource quiz = parseQuizSource(text, "fuzz.toml", warnings);
    std::vector<uint8_t> bytes = encodeQuizFile(quiz);
    const size_t recordSize = quiz.kind == QuizKind::Matching         ? MatchingLayout::recordSize
                              : quiz.kind == QuizKind::MultipleChoice ? MultipleChoiceLayout::recordSize
                                                                      : TypedAnswerLayout::recordSize;
    if (bytes.empty() || bytes.size() % recordSize != 0) std::abort();
    printQuizSource(quiz, "fuzz.toml");
  } catch (const QuizmakeError&) {
    // A refusal, with its reason: the answer to a source quizmake cannot build.
  }
  return 0;
}
