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
  openMatchingFile(path);
  int32_t count = matchingQuestionCount();
  QuizHeader header;
  readMatchingHeader(header);
  if (count >= 2) loadMatchingReviewList();
  QuizRecord record;
  for (int n = 1; n <= std::min(count, kMostQuestions); ++n) readMatchingQuestion(n, record);
}

// The multiple-choice and typed-answer readers: the same calls on their own records.
template <typename Record>
struct ChoiceReaders {
  void (*open)(const std::string&);
  void (*readHeader)(QuizHeader&);
  int32_t (*questionCount)();
  uint8_t (*readIntro)(QuizHeader&);
  bool (*scanReview)();
  int (*reviewCount)();
  int (*reviewRecord)(int);
  void (*readRecord)(int, Record&);
};

template <typename Record>
void readChoice(const ChoiceReaders<Record>& r, const std::string& path) {
  r.open(path);
  QuizHeader header;
  r.readHeader(header);
  int32_t count = r.questionCount();
  r.readIntro(header);
  r.scanReview();
  Record record;
  for (int k = 1; k <= r.reviewCount(); ++k) {
    r.readRecord(r.reviewRecord(k), record);
    hasInformation(record);
  }
  for (int i = 1; i <= std::min(count, kMostQuestions); ++i) r.readRecord(i + 1, record);
}

void readMultipleChoice(const std::string& path) {
  readChoice(ChoiceReaders<MultipleChoiceRecord>{
                 openMultipleChoiceFile, readMultipleChoiceHeader, multipleChoiceQuestionCount,
                 readMultipleChoiceIntro, scanMultipleChoiceReview, multipleChoiceReviewCount,
                 multipleChoiceReviewRecord, readMultipleChoiceRecord},
             path);
}

void readTypedAnswer(const std::string& path) {
  readChoice(ChoiceReaders<TypedAnswerRecord>{
                 openTypedAnswerFile, readTypedAnswerHeader, typedAnswerQuestionCount,
                 readTypedAnswerIntro, scanTypedAnswerReview, typedAnswerReviewCount,
                 typedAnswerReviewRecord, readTypedAnswerRecord},
             path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const names[] = {"INPUT.QIZ", "INPUT.MLT", "INPUT.TST"};
  std::string path = qp::fuzz::writeInputFile(names[QP_FUZZ_KIND], data, size);
  try {
    if (QP_FUZZ_KIND == 0) readMatching(path);
    if (QP_FUZZ_KIND == 1) readMultipleChoice(path);
    if (QP_FUZZ_KIND == 2) readTypedAnswer(path);
  } catch (const qp::IoErrorStop&) {
    // The readers' answer to a damaged file.
  }
  if (QP_FUZZ_KIND == 0) closeMatchingFile();
  if (QP_FUZZ_KIND == 1) closeMultipleChoiceFile();
  if (QP_FUZZ_KIND == 2) closeTypedAnswerFile();
  return 0;
}
