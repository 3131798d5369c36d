#include "quizfiles/matching_file.h"

#include <algorithm>
#include <array>

#include "platform/dos_files.h"
#include "quizfiles/record_reader.h"
#include "ui/list_table.h"

namespace qp {

namespace {

using Layout = MatchingLayout;
using Buffer = std::array<uint8_t, Layout::recordSize>;

RecordFile quizFile;

void seekRecord(int64_t record) { seekQuizRecord(quizFile, record); }

// Reads the record at the current position.
void readNext(Buffer& buffer) { readQuizRecord(quizFile, buffer.data()); }

std::string slotText(const Buffer& buffer, int offset, int fieldCapacity) {
  return qp::slotText(buffer.data(), offset, Layout::textCapacity, fieldCapacity);
}

}  // namespace

void openMatchingFile(const std::string& name) {
  openQuizRecords(quizFile, name, Layout::recordSize);
}

void closeMatchingFile() { quizFile.close(); }

int32_t matchingQuestionCount() {
  int64_t questions = quizFile.recordCount() - Layout::headerRecords;
  return static_cast<int32_t>(std::min<int64_t>(questions, Layout::maxQuestions));
}

void readMatchingHeader(QuizHeader& header) {
  std::array<Buffer, Layout::headerRecords> records;
  seekRecord(0);
  for (int r = 0; r <= 5; ++r) readNext(records[r]);
  header.title = slotText(records[0], Layout::questionSlot, kTitleWidth);
  header.author = slotText(records[0], Layout::answerSlot, kAuthorWidth);
  for (int k = 0; k < 10; ++k)
    header.resultLines[k] =
        slotText(records[1 + k / 2], k % 2 == 0 ? Layout::questionSlot : Layout::answerSlot,
                 kResultLineWidth);

  seekRecord(6);
  for (int r = 6; r <= 11; ++r) readNext(records[r]);
  // The answer slot of record 11 holds no intro line and is never shown.
  for (int k = 0; k < 11; ++k)
    header.introLines[k] =
        slotText(records[6 + k / 2], k % 2 == 0 ? Layout::questionSlot : Layout::answerSlot,
                 kIntroLineWidth);
}

void loadMatchingReviewList() {
  seekRecord(0);
  seekRecord(Layout::headerRecords);
  Buffer buffer;
  int n = 0;
  // Read to the end even past the 100 listed, so a damaged tail is found here too.
  while (!quizFile.atEnd()) {
    readNext(buffer);
    ++n;
    if (n <= Layout::maxQuestions)
      setListEntry(n, slotText(buffer, Layout::questionSlot, Layout::textCapacity));
  }
  seekRecord(0);
}

void readMatchingQuestion(int n, QuizRecord& record) {
  Buffer buffer;
  seekRecord(0);
  seekRecord(int64_t{Layout::headerRecords} - 1 + n);
  readNext(buffer);
  record.question = slotText(buffer, Layout::questionSlot, Layout::textCapacity);
  record.answer = slotText(buffer, Layout::answerSlot, Layout::textCapacity);
  record.reserved = buffer[Layout::reserved];
}

}  // namespace qp
