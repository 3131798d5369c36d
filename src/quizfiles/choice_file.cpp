/*
 * Reads a quiz file of fixed-size records whose field positions come from a ChoiceLayout. Record 0
 * holds the title, author and result lines, record 1 the intro, and the questions start at record
 * 2; the first two reuse the question records' line slots. scanReview lists the questions that can
 * be reviewed, and reviewRecord then turns a list position into a record number for readRecord.
 * The file has to be open before anything is read.
 */
#include "quizfiles/choice_file.h"

#include <algorithm>
#include <limits>

#include "quizfiles/record_reader.h"
#include "ui/text.h"

namespace qp {

// Fills strings the caller owns, which lets scanReview reuse one set for all records.
void decodeSharedFields(const ChoiceLayout& layout, const uint8_t* record,
                        std::array<std::string, 4>& questionLines, std::string& reviewCaption,
                        std::array<std::string, 7>& infoLines) {
  for (size_t i = 0; i < questionLines.size(); ++i)
    questionLines[i] =
        slotText(record, layout.questionLines[i], layout.lineCapacity, layout.lineCapacity);
  reviewCaption =
      slotText(record, layout.reviewCaption, layout.captionCapacity, layout.captionCapacity);
  for (size_t i = 0; i < infoLines.size(); ++i)
    infoLines[i] = slotText(record, layout.infoLines[i], layout.infoCapacity, layout.infoCapacity);
}

bool anyInformation(const std::array<std::string, 7>& infoLines) {
  return std::any_of(infoLines.begin(), infoLines.end(),
                     [](const std::string& line) { return !isBlank(line); });
}

void ChoiceFile::open(const std::string& name) {
  openQuizRecords(file_, name, layout_.recordSize);
}

void ChoiceFile::close() { file_.close(); }

int32_t ChoiceFile::questionCount() const {
  // Leaves out the header and intro records; the cap keeps the cast from overflowing on a huge
  // file.
  return static_cast<int32_t>(
      std::min<int64_t>(file_.recordCount() - 2, std::numeric_limits<int32_t>::max()));
}

void ChoiceFile::readHeader(QuizHeader& header) {
  const ChoiceLayout& l = layout_;
  std::vector<uint8_t> record = readRecordAt(0);
  const uint8_t* b = record.data();
  header.title = slotText(b, l.questionLines[0], l.lineCapacity, kTitleWidth);
  header.author = slotText(b, l.authorSlot, l.authorCapacity, kAuthorWidth);
  // Slots 1 to 3 of the question lines and all seven info lines make up ten result lines, 0 to 9.
  for (size_t k = 0; k < 3; ++k)
    header.resultLines[k] = slotText(b, l.questionLines[k + 1], l.lineCapacity, kResultLineWidth);
  for (size_t k = 0; k < 7; ++k)
    header.resultLines[k + 3] = slotText(b, l.infoLines[k], l.infoCapacity, kResultLineWidth);
}

uint8_t ChoiceFile::readIntro(QuizHeader& header) {
  const ChoiceLayout& l = layout_;
  std::vector<uint8_t> record = readRecordAt(1);
  const uint8_t* b = record.data();
  for (size_t k = 0; k < 4; ++k)
    header.introLines[k] = slotText(b, l.questionLines[k], l.lineCapacity, kIntroLineWidth);
  for (size_t k = 0; k < 7; ++k)
    header.introLines[k + 4] = slotText(b, l.infoLines[k], l.infoCapacity, kIntroLineWidth);
  // Handed back as the raw byte; its meaning is left to the caller.
  return b[l.reviewAllowed];
}

bool ChoiceFile::scanReview() {
  reviewRecords_.fill(0);
  reviewCount_ = 0;
  bool anyListed = false;
  seekQuizRecord(file_, 2);
  // Raised before each read, so the first question is numbered 2, its record number in the file.
  int64_t counter = 1;
  std::vector<uint8_t> record(static_cast<size_t>(layout_.recordSize));
  std::array<std::string, 4> questionLines;
  std::string caption;
  std::array<std::string, 7> infoLines;
  // Reads to the end of the file even once the list is full, so a damaged tail is
  // found here as the review of a shorter file would find it.
  while (!file_.atEnd()) {
    ++counter;
    readQuizRecord(file_, record.data());
    decodeSharedFields(layout_, record.data(), questionLines, caption, infoLines);
    if (isBlank(caption) || !anyInformation(infoLines)) continue;
    anyListed = true;
    if (reviewCount_ == kListTableSize) continue;
    ++reviewCount_;
    setListEntry(reviewCount_, caption);
    // Kept in step with setListEntry: position k in both refers to the same question.
    reviewRecords_[static_cast<size_t>(reviewCount_)] = static_cast<int32_t>(counter);
  }
  seekQuizRecord(file_, 0);
  return anyListed;
}

int ChoiceFile::reviewRecord(int k) const {
  // 0 can stand for no entry because listed questions start at record 2.
  if (k < 1 || k > reviewCount_) return 0;
  return reviewRecords_[static_cast<size_t>(k)];
}

std::vector<uint8_t> ChoiceFile::readRecord(int recordNumber) {
  seekQuizRecord(file_, 0);
  return readRecordAt(recordNumber);
}

std::vector<uint8_t> ChoiceFile::readRecordAt(int64_t recordNumber) {
  std::vector<uint8_t> record(static_cast<size_t>(layout_.recordSize));
  seekQuizRecord(file_, recordNumber);
  readQuizRecord(file_, record.data());
  return record;
}

}  // namespace qp
