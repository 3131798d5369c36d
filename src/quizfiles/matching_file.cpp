// SPDX-License-Identifier: MIT
#include "quizfiles/matching_file.h"

#include <algorithm>
#include <array>

#include "quizfiles/record_reader.h"

namespace qp {

namespace {

using Layout = MatchingLayout;
using Buffer = std::array<uint8_t, Layout::recordSize>;

std::string slotText(const Buffer& buffer, int offset, int fieldCapacity) {
  return qp::slotText(buffer.data(), offset, Layout::textCapacity, fieldCapacity);
}

}  // namespace

MatchingFile::MatchingFile(const std::string& name) : file_(std::make_unique<RecordFile>()) {
  openQuizRecords(*file_, name, Layout::recordSize);
}

MatchingFile openMatchingFile(const std::string& name) { return MatchingFile(name); }

int32_t MatchingFile::questionCount() const {
  int64_t questions = file_->recordCount() - Layout::headerRecords;
  return static_cast<int32_t>(std::min<int64_t>(questions, Layout::maxQuestions));
}

QuizHeader MatchingFile::readHeader() {
  std::array<uint8_t, Layout::headerRecords * Layout::recordSize> records;
  seekQuizRecord(*file_, 0);
  readQuizRecords(*file_, records.data(), Layout::headerRecords);
  auto text = [&](HeaderSlot slot, int width) {
    return qp::slotText(records.data() + slot.record * Layout::recordSize, slot.offset, slot.capacity, width);
  };
  QuizHeader header;
  header.title = text(Layout::title, kTitleWidth);
  header.author = text(Layout::author, kAuthorWidth);
  for (int k = 0; k < 10; ++k)
    header.resultLines[static_cast<size_t>(k)] = text(Layout::resultLine(k), kResultLineWidth);
  // The answer slot of record 11 holds no intro line and is never shown.
  for (int k = 0; k < 11; ++k)
    header.introLines[static_cast<size_t>(k)] = text(Layout::introLine(k), kIntroLineWidth);
  return header;
}

std::vector<std::string> MatchingFile::loadReviewList() {
  // The list shows the first 100 questions: only those are read, in one go. A damaged
  // tail further on stops the list as reading on to it would; the size tells it.
  stopAtPartialRecord(*file_, Layout::headerRecords);
  const int64_t listed = std::clamp<int64_t>(file_->recordCount() - Layout::headerRecords, 0, kReviewListSize);
  std::vector<uint8_t> records(static_cast<size_t>(listed * Layout::recordSize));
  seekQuizRecord(*file_, Layout::headerRecords);
  readQuizRecords(*file_, records.data(), listed);
  std::vector<std::string> entries;
  for (int64_t i = 0; i < listed; ++i)
    entries.push_back(qp::slotText(records.data() + i * Layout::recordSize, Layout::questionSlot,
                                   Layout::textCapacity, Layout::textCapacity));
  return entries;
}

QuizRecord MatchingFile::readQuestion(int n) {
  Buffer buffer;
  seekQuizRecord(*file_, int64_t{Layout::headerRecords} - 1 + n);
  readQuizRecord(*file_, buffer.data());
  QuizRecord record;
  record.question = slotText(buffer, Layout::questionSlot, Layout::textCapacity);
  record.answer = slotText(buffer, Layout::answerSlot, Layout::textCapacity);
  record.reserved = buffer[Layout::reserved];
  return record;
}

}  // namespace qp
