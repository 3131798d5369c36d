// SPDX-License-Identifier: MIT
#pragma once
// The matching quiz file (.QIZ): records of 103 bytes (see quiz_layouts.h). Records 0..11
// hold the header, question n is record 11 + n.
//
// A driver reads it in this order: openMatchingFile, questionCount, readHeader,
// loadReviewList (when it has at least 2 questions); then readQuestion(n) in the play
// and for review entry n.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "quizfiles/quiz_header.h"
#include "quizfiles/quiz_layouts.h"

namespace qp {

struct QuizRecord {
  std::string question;  // at most 50 characters
  std::string answer;    // at most 50
  uint8_t reserved = 0;  // never interpreted
};

// An open matching file, owned by its driver and closed with it, however the driver is
// left (the I/O error stop unwinds through it). Every failure of a read is the I/O error
// stop. A moved-from file may only be destroyed or assigned to.
class MatchingFile {
 public:
  MatchingFile(MatchingFile&&) noexcept = default;
  MatchingFile& operator=(MatchingFile&&) noexcept = default;

  // Records minus 12: negative for a file shorter than its header; a file of more than
  // 100 questions plays its first 100.
  int32_t questionCount() const;
  // Title, author, result lines and intro lines, from records 0..11.
  QuizHeader readHeader();
  // The question text of every record after the header, in order, blank ones included:
  // entry n is question n. Reads to the end of the file even past the 100 listed, so a
  // damaged tail stops here too.
  std::vector<std::string> loadReviewList();
  QuizRecord readQuestion(int n);

 private:
  friend MatchingFile openMatchingFile(const std::string& name);
  explicit MatchingFile(const std::string& name);

  std::unique_ptr<RecordFile> file_;  // held apart so the open file can move to its owner
};

// Opens the file; a failure is the I/O error stop (the DOS error number of the open).
MatchingFile openMatchingFile(const std::string& name);

}  // namespace qp
