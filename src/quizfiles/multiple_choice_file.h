#pragma once
// The multiple-choice quiz file (.MLT): records of 1053 bytes. Record 0 holds the title,
// author and result lines, record 1 the intro lines and the review flag, record i + 1
// question i. One file is open at a time; every failure is the I/O error stop.
#include <array>
#include <cstdint>
#include <string>

#include "quizfiles/quiz_header.h"

namespace qp {

// Byte offsets of the slots. Each slot is a length byte and its capacity of characters.
struct MultipleChoiceLayout {
  static constexpr int recordSize = 1053;
  static constexpr std::array<int, 4> questionLines{0, 61, 122, 183};  // 60 characters each
  static constexpr int rightAnswer = 244;                              // 60
  static constexpr std::array<int, 4> wrongAnswers{305, 366, 427, 488};  // 60 each
  static constexpr int reviewCaption = 549;                             // 40
  static constexpr std::array<int, 7> infoLines{590, 656, 722, 788, 854, 920, 986};  // 65 each
  static constexpr int reserved = 1052;
  static constexpr int lineCapacity = 60;
  static constexpr int captionCapacity = 40;
  static constexpr int infoCapacity = 65;
  // The header records reuse the slots: record 0 has the title in question line 1, the
  // author in the right answer, result lines 1..3 in question lines 2..4 and 4..10 in the
  // info lines; record 1 has intro lines 1..4 in the question lines, 5..11 in the info
  // lines, and the review flag in the reserved byte.
  static constexpr int authorSlot = rightAnswer;
  static constexpr int authorCapacity = lineCapacity;
};

struct MultipleChoiceRecord {
  std::array<std::string, 4> questionLines;  // 60 characters each
  std::string rightAnswer;                   // 60
  std::array<std::string, 4> wrongAnswers;   // 60 each; blank ones are not offered
  std::string reviewCaption;                 // 40
  std::array<std::string, 7> infoLines;      // 65 each
};

void openMultipleChoiceFile(const std::string& name);
void closeMultipleChoiceFile();
int32_t multipleChoiceQuestionCount();  // records minus 2
void readMultipleChoiceHeader(QuizHeader& header);  // title, author, result lines
uint8_t readMultipleChoiceIntro(QuizHeader& header);  // intro lines; gives reviewAllowed
// Lists, by caption, each question with a caption and some information (at most 100
// entries in the list table); true when any was listed.
bool scanMultipleChoiceReview();
int multipleChoiceReviewCount();
int multipleChoiceReviewRecord(int k);  // record number of review entry k (1-based), or 0
void readMultipleChoiceRecord(int recordNumber, MultipleChoiceRecord& record);
bool hasInformation(const MultipleChoiceRecord& record);

}  // namespace qp
