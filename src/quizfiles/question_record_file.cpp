#include "quizfiles/question_record_file.h"

#include <algorithm>
#include <limits>

#include "quizfiles/counted_string.h"
#include "quizfiles/record_reader.h"

namespace qp {

int32_t ReviewScan::reviewRecord(int k) const {
  if (k < 1 || k > count()) return 0;
  return reviewRecords[static_cast<size_t>(k - 1)];
}

bool anyInformation(const std::array<std::string, 7>& infoLines) {
  return std::any_of(infoLines.begin(), infoLines.end(),
                     [](const std::string& line) { return !isBlankText(line); });
}

QuestionRecordFile::QuestionRecordFile(const QuestionRecordLayout& layout, const std::string& name)
    : layout_(layout), file_(std::make_unique<RecordFile>()) {
  openQuizRecords(*file_, name, layout_.recordSize);
}

void QuestionRecordFile::decodeSharedFields(const uint8_t* record,
                                            std::array<std::string, 4>& questionLines,
                                            std::string& reviewCaption,
                                            std::array<std::string, 7>& infoLines) const {
  const QuestionRecordLayout& l = layout_;
  for (size_t i = 0; i < questionLines.size(); ++i)
    questionLines[i] = slotText(record, l.questionLines[i], l.lineCapacity, l.lineCapacity);
  reviewCaption = slotText(record, l.reviewCaption, l.captionCapacity, l.captionCapacity);
  for (size_t i = 0; i < infoLines.size(); ++i)
    infoLines[i] = slotText(record, l.infoLines[i], l.infoCapacity, l.infoCapacity);
}

int32_t QuestionRecordFile::questionCount() const {
  return static_cast<int32_t>(std::min<int64_t>(file_->recordCount() - kQuestionRecordHeaderRecords,
                                                std::numeric_limits<int32_t>::max()));
}

QuizHeader QuestionRecordFile::readHeader() {
  const QuestionRecordLayout& l = layout_;
  std::vector<uint8_t> record = readRecordBytes(0);
  auto text = [&](HeaderSlot slot, int width) {
    return slotText(record.data(), slot.offset, slot.capacity, width);
  };
  QuizHeader header;
  header.title = text(l.title(), kTitleWidth);
  header.author = text(l.author(), kAuthorWidth);
  for (int k = 0; k < 10; ++k)
    header.resultLines[static_cast<size_t>(k)] = text(l.resultLine(k), kResultLineWidth);
  return header;
}

uint8_t QuestionRecordFile::readIntro(QuizHeader& header) {
  const QuestionRecordLayout& l = layout_;
  std::vector<uint8_t> record = readRecordBytes(1);
  for (int k = 0; k < 11; ++k) {
    HeaderSlot slot = l.introLine(k);
    header.introLines[static_cast<size_t>(k)] =
        slotText(record.data(), slot.offset, slot.capacity, kIntroLineWidth);
  }
  return record[static_cast<size_t>(l.reviewAllowed)];
}

ReviewScan QuestionRecordFile::scanReview() {
  ReviewScan scan;
  seekQuizRecord(*file_, kQuestionRecordHeaderRecords);
  int64_t counter = kQuestionRecordHeaderRecords - 1;
  std::vector<uint8_t> record(static_cast<size_t>(layout_.recordSize));
  std::array<std::string, 4> questionLines;
  std::string caption;
  std::array<std::string, 7> infoLines;
  while (!file_->atEnd()) {
    ++counter;
    readQuizRecord(*file_, record.data());
    decodeSharedFields(record.data(), questionLines, caption, infoLines);
    if (isBlankText(caption) || !anyInformation(infoLines)) continue;
    if (scan.count() == kReviewListSize) continue;
    scan.entries.push_back(caption);
    scan.reviewRecords.push_back(static_cast<int32_t>(counter));
  }
  return scan;
}

std::vector<uint8_t> QuestionRecordFile::readRecordBytes(int64_t recordNumber) {
  std::vector<uint8_t> record(static_cast<size_t>(layout_.recordSize));
  seekQuizRecord(*file_, recordNumber);
  readQuizRecord(*file_, record.data());
  return record;
}

}  // namespace qp
