#include "quizfiles/multiple_choice_file.h"

#include <algorithm>
#include <limits>

#include "platform/dos_files.h"
#include "platform/io_error.h"
#include "quizfiles/counted_string.h"
#include "ui/list_table.h"
#include "ui/text.h"

namespace qp {

namespace {

using Layout = MultipleChoiceLayout;
using Buffer = std::array<uint8_t, Layout::recordSize>;

RecordFile quizFile;
// Review entry k shows the caption of record reviewRecords[k]; index 0 is unused.
std::array<int32_t, kListTableSize + 1> reviewRecords{};
int reviewCount = 0;

void check(int code, const std::string& what) {
  if (code != 0) ioErrorStop(code, what, quizFile.name());
}

void seekRecord(int64_t record) {
  check(quizFile.seek(record), "positioning at record " + std::to_string(record) + " of");
}

void readNext(Buffer& buffer) {
  int64_t record = quizFile.position();
  check(quizFile.read(buffer.data()), "reading record " + std::to_string(record) + " of");
}

std::string slotText(const Buffer& buffer, int offset, int slotCapacity, int fieldCapacity) {
  return decodeCountedString(buffer.data() + offset, slotCapacity, fieldCapacity);
}

void decodeRecord(const Buffer& b, MultipleChoiceRecord& record) {
  for (size_t i = 0; i < 4; ++i)
    record.questionLines[i] =
        slotText(b, Layout::questionLines[i], Layout::lineCapacity, Layout::lineCapacity);
  record.rightAnswer = slotText(b, Layout::rightAnswer, Layout::lineCapacity, Layout::lineCapacity);
  for (size_t i = 0; i < 4; ++i)
    record.wrongAnswers[i] =
        slotText(b, Layout::wrongAnswers[i], Layout::lineCapacity, Layout::lineCapacity);
  record.reviewCaption =
      slotText(b, Layout::reviewCaption, Layout::captionCapacity, Layout::captionCapacity);
  for (size_t i = 0; i < 7; ++i)
    record.infoLines[i] =
        slotText(b, Layout::infoLines[i], Layout::infoCapacity, Layout::infoCapacity);
}

}  // namespace

void openMultipleChoiceFile(const std::string& name) {
  int code = quizFile.open(name, Layout::recordSize);
  if (code != 0) ioErrorStop(code, "opening", name);
  seekRecord(0);
}

void closeMultipleChoiceFile() { quizFile.close(); }

int32_t multipleChoiceQuestionCount() {
  return static_cast<int32_t>(
      std::min<int64_t>(quizFile.recordCount() - 2, std::numeric_limits<int32_t>::max()));
}

void readMultipleChoiceHeader(QuizHeader& header) {
  Buffer b;
  seekRecord(0);
  readNext(b);
  header.title = slotText(b, Layout::questionLines[0], Layout::lineCapacity, kTitleWidth);
  header.author = slotText(b, Layout::authorSlot, Layout::authorCapacity, kAuthorWidth);
  for (size_t k = 0; k < 3; ++k)
    header.resultLines[k] =
        slotText(b, Layout::questionLines[k + 1], Layout::lineCapacity, kResultLineWidth);
  for (size_t k = 0; k < 7; ++k)
    header.resultLines[k + 3] =
        slotText(b, Layout::infoLines[k], Layout::infoCapacity, kResultLineWidth);
}

uint8_t readMultipleChoiceIntro(QuizHeader& header) {
  Buffer b;
  seekRecord(1);
  readNext(b);
  for (size_t k = 0; k < 4; ++k)
    header.introLines[k] =
        slotText(b, Layout::questionLines[k], Layout::lineCapacity, kIntroLineWidth);
  for (size_t k = 0; k < 7; ++k)
    header.introLines[k + 4] =
        slotText(b, Layout::infoLines[k], Layout::infoCapacity, kIntroLineWidth);
  return b[Layout::reserved];
}

bool scanMultipleChoiceReview() {
  reviewRecords.fill(0);
  reviewCount = 0;
  bool anyListed = false;
  seekRecord(2);
  int64_t counter = 1;
  Buffer b;
  MultipleChoiceRecord record;
  // Reads to the end of the file even once the list is full, so a damaged tail is
  // found here as the review of a shorter file would find it.
  while (!quizFile.atEnd()) {
    ++counter;
    readNext(b);
    decodeRecord(b, record);
    if (isBlank(record.reviewCaption) || !hasInformation(record)) continue;
    anyListed = true;
    if (reviewCount == kListTableSize) continue;
    ++reviewCount;
    setListEntry(reviewCount, record.reviewCaption);
    reviewRecords[static_cast<size_t>(reviewCount)] = static_cast<int32_t>(counter);
  }
  seekRecord(0);
  return anyListed;
}

int multipleChoiceReviewCount() { return reviewCount; }

int multipleChoiceReviewRecord(int k) {
  if (k < 1 || k > reviewCount) return 0;
  return reviewRecords[static_cast<size_t>(k)];
}

void readMultipleChoiceRecord(int recordNumber, MultipleChoiceRecord& record) {
  Buffer b;
  seekRecord(0);
  seekRecord(recordNumber);
  readNext(b);
  decodeRecord(b, record);
}

bool hasInformation(const MultipleChoiceRecord& record) {
  return std::any_of(record.infoLines.begin(), record.infoLines.end(),
                     [](const std::string& line) { return !isBlank(line); });
}

}  // namespace qp
