#pragma once
// The matching quiz file (.QIZ): records of 103 bytes, each a question slot, an answer
// slot and a reserved byte. Records 0..11 hold the header, question n is record 11 + n.
// One file is open at a time; every failure is the I/O error stop.
#include <cstdint>
#include <string>

#include "quizfiles/quiz_header.h"

namespace qp {

struct MatchingLayout {
  static constexpr int recordSize = 103;
  static constexpr int textCapacity = 50;  // question and answer
  static constexpr int questionSlot = 0;
  static constexpr int answerSlot = 51;
  static constexpr int reserved = 102;
  static constexpr int headerRecords = 12;
  static constexpr int maxQuestions = 100;  // the review list and the draw hold 100
};

struct QuizRecord {
  std::string question;  // at most 50 characters
  std::string answer;    // at most 50
  uint8_t reserved = 0;  // never interpreted
};

void openMatchingFile(const std::string& name);
void closeMatchingFile();
// Records minus 12: negative for a file shorter than its header; a file of more than
// 100 questions plays its first 100.
int32_t matchingQuestionCount();
void readMatchingHeader(QuizHeader& header);
// Lists question n's text as entry n of the list table (at most 100 entries), reading to
// the end of the file.
void loadMatchingReviewList();
void readMatchingQuestion(int n, QuizRecord& record);

}  // namespace qp
