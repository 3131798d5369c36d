// SPDX-License-Identifier: MIT
// Fuzz target: a quiz file of one kind (QP_FUZZ_KIND 0 matching, 1 multiple choice,
// 2 typed answer) read as the driver reads it: the count, the header, the intro, the
// review list and every question. A damaged file may end in the I/O error stop, which
// is the readers' answer to it; anything else (a crash, a sanitizer report, another
// exception) is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_file.h"
#include "platform/io_error.h"
#include "quizfiles/matching_file.h"
#include "quizfiles/multiple_choice_file.h"
#include "quizfiles/typed_answer_file.h"

#ifndef QP_FUZZ_KIND
#error "QP_FUZZ_KIND selects the reader"
#endif

namespace {

using namespace qp;

// A file of more questions than any play takes is read no further than a play would.
constexpr int kMostQuestions = 100;

void readMatching(const std::string& path) {
  MatchingFile file = openMatchingFile(path);
  int32_t count = file.questionCount();
  file.readHeader();
  if (count >= 2) file.loadReviewList();
  for (int n = 1; n <= std::min(count, kMostQuestions); ++n) file.readQuestion(n);
}

// The multiple-choice and typed-answer files: the same reads on their own records.
template <typename File>
void readQuestionRecords(File file) {
  QuizHeader header = file.readHeader();
  int32_t count = file.questionCount();
  file.readIntro(header);
  ReviewScan scan = file.scanReview();
  for (int k = 1; k <= scan.count(); ++k) hasInformation(file.readRecord(scan.reviewRecord(k)));
  for (int i = 1; i <= std::min(count, kMostQuestions); ++i) file.readQuestion(i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const names[] = {"INPUT.QIZ", "INPUT.MLT", "INPUT.TST"};
  std::string path = qp::fuzz::writeInputFile(names[QP_FUZZ_KIND], data, size);
  try {
    if (QP_FUZZ_KIND == 0) readMatching(path);
    if (QP_FUZZ_KIND == 1) readQuestionRecords(openMultipleChoiceFile(path));
    if (QP_FUZZ_KIND == 2) readQuestionRecords(openTypedAnswerFile(path));
  } catch (const qp::IoErrorStop&) {
    // The readers' answer to a damaged file.
  }
  return 0;
}
