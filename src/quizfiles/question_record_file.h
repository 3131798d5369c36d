#pragma once
// What the multiple-choice and typed-answer readers share: files of question records of
// one size (see quiz_layouts.h), their header records and their review scan.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "quizfiles/quiz_header.h"
#include "quizfiles/quiz_layouts.h"

namespace qp {

// What a review scan found. Entry k (1-based) of the review list shows entries[k - 1],
// a question's caption, and names record reviewRecord(k). At most 100 entries.
struct ReviewScan {
  std::vector<std::string> entries;
  std::vector<int32_t> reviewRecords;  // parallel to entries

  int count() const { return static_cast<int>(entries.size()); }
  bool anyListed() const { return !entries.empty(); }
  // The record number of entry k, or 0 outside 1..count.
  int32_t reviewRecord(int k) const;
};

// One open file of records of a kind. The file closes when the object goes, however
// its owner is left (the I/O error stop unwinds through it). Every failure of a read is
// the I/O error stop. A moved-from file may only be destroyed or assigned to.
class QuestionRecordFile {
 public:
  QuestionRecordFile(QuestionRecordFile&&) noexcept = default;
  QuestionRecordFile& operator=(QuestionRecordFile&&) noexcept = default;

  int32_t questionCount() const;  // whole records minus 2; negative below 2 records
  // Title, author and the ten result lines, from record 0.
  QuizHeader readHeader();
  // The eleven intro lines from record 1 into the header; gives the reviewAllowed byte
  // (nonzero: Review may be offered).
  uint8_t readIntro(QuizHeader& header);
  // Every question with a caption and some information, by caption, in file order, at
  // most 100. A damaged tail stops the scan wherever the hundredth entry is, as it
  // would in a shorter file.
  ReviewScan scanReview();

 protected:
  // Opens the file; a failure is the I/O error stop.
  QuestionRecordFile(const QuestionRecordLayout& layout, const std::string& name);
  std::vector<uint8_t> readRecordBytes(int64_t recordNumber);
  // Whether the question record is listed for Review (listedForReview of quiz_rules.h).
  bool recordListed(const uint8_t* record) const;
  // The question lines, caption and information lines of a question record.
  void decodeSharedFields(const uint8_t* record, std::array<std::string, 4>& questionLines,
                          std::string& reviewCaption, std::array<std::string, 7>& infoLines) const;

 private:
  QuestionRecordLayout layout_;
  std::unique_ptr<RecordFile> file_;  // held apart so the open file can move to its owner
};

}  // namespace qp
