// SPDX-License-Identifier: MIT
#pragma once
// Quiz files made byte by byte from plain values, without quizmake, and a temporary
// directory to put them in. The builders lay the records out on their own, from the
// file formats, so a reader that gets an offset wrong disagrees with them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "quizfiles/matching_file.h"
#include "quizfiles/multiple_choice_file.h"
#include "quizfiles/quiz_header.h"
#include "quizfiles/typed_answer_file.h"
#include "support/temp_dir.h"

namespace qp::test {

// Runs the operation and gives the number of the I/O error stop it ended in (0: none).
template <typename F>
int stopCode(F operation) {
  try {
    operation();
  } catch (const IoErrorStop& stop) {
    return stop.code();
  }
  return 0;
}

// The file descriptors the test process holds open: a file left open by a reader shows
// as one more.
int openDescriptorCount();

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readBytes(const std::string& path);

// Every text is written as a counted string: its length byte, its characters, then
// `filler` up to the end of the slot. A text longer than its slot throws
// std::invalid_argument; to store a length byte the format does not allow, patch the
// bytes afterwards (the *Offset helpers say where).
struct MatchingFixture {
  QuizHeader header;
  std::string unreadSlot;             // the answer slot of record 11, never shown
  std::vector<QuizRecord> questions;  // with their reserved bytes
  uint8_t headerReserved = 0;         // the reserved byte of records 0..11
  uint8_t filler = 0;
  std::vector<uint8_t> trailing;  // bytes after the last whole record
};
std::vector<uint8_t> matchingFileBytes(const MatchingFixture& quiz);
// Byte offset of a slot: slot 0 is the question slot, 1 the answer slot.
size_t matchingSlotOffset(int record, int slot);

struct MultipleChoiceFixture {
  QuizHeader header;
  uint8_t reviewAllowed = 1;  // the last byte of record 1
  std::vector<MultipleChoiceRecord> questions;
  uint8_t reserved = 0;  // the last byte of record 0 and of every question
  uint8_t filler = 0;    // also fills the header slots that are never read
  std::vector<uint8_t> trailing;
};
std::vector<uint8_t> multipleChoiceFileBytes(const MultipleChoiceFixture& quiz);

struct TypedAnswerFixture {
  QuizHeader header;
  uint8_t reviewAllowed = 1;
  std::vector<TypedAnswerRecord> questions;
  uint8_t reserved = 0;
  uint8_t filler = 0;
  std::vector<uint8_t> trailing;
};
std::vector<uint8_t> typedAnswerFileBytes(const TypedAnswerFixture& quiz);

// A question that the review scans list: a caption and one line of information.
MultipleChoiceRecord multipleChoiceQuestion(const std::string& question, const std::string& rightAnswer,
                                            const std::string& caption = "", const std::string& info = "");
TypedAnswerRecord typedAnswerQuestion(const std::string& question, const std::string& answerText,
                                      const std::vector<std::string>& accepted, const std::string& caption = "",
                                      const std::string& info = "");

}  // namespace qp::test
