#pragma once
// The typed-answer test file (.TST): records of 998 bytes. Record 0 holds the title,
// author and result lines, record 1 the intro lines and the review flag, record i + 1
// question i. It has a handle and review tables of its own, apart from the
// multiple-choice quiz's. Every failure is the I/O error stop.
#include <array>
#include <cstdint>
#include <string>

#include "quizfiles/quiz_header.h"

namespace qp {

// Byte offsets of the slots. Each slot is a length byte and its capacity of characters.
struct TypedAnswerLayout {
  static constexpr int recordSize = 998;
  static constexpr std::array<int, 4> questionLines{0, 61, 122, 183};  // 60 characters each
  static constexpr int answerText = 244;                               // 60
  static constexpr std::array<int, 9> acceptedAnswers{305, 326, 347, 368, 389,
                                                      410, 431, 452, 473};  // 20 each
  static constexpr int reviewCaption = 494;                                 // 40
  static constexpr std::array<int, 7> infoLines{535, 601, 667, 733, 799, 865, 931};  // 65 each
  static constexpr int reserved = 997;
  static constexpr int lineCapacity = 60;
  static constexpr int acceptedCapacity = 20;
  static constexpr int captionCapacity = 40;
  static constexpr int infoCapacity = 65;
  // The header records reuse the slots as in the multiple-choice file, except that the
  // author is in the first accepted answer.
  static constexpr int authorSlot = acceptedAnswers[0];
  static constexpr int authorCapacity = acceptedCapacity;
};

struct TypedAnswerRecord {
  std::array<std::string, 4> questionLines;    // 60 characters each
  std::string answerText;                      // 60; shown after the attempt
  std::array<std::string, 9> acceptedAnswers;  // 20 each; compared with the typed text
  std::string reviewCaption;                   // 40
  std::array<std::string, 7> infoLines;        // 65 each
};

void openTypedAnswerFile(const std::string& name);
void closeTypedAnswerFile();
int32_t typedAnswerQuestionCount();  // records minus 2
void readTypedAnswerHeader(QuizHeader& header);   // title, author, result lines
uint8_t readTypedAnswerIntro(QuizHeader& header);  // intro lines; gives reviewAllowed
// Lists, by caption, each question with a caption and some information (at most 100
// entries in the list table); true when any was listed.
bool scanTypedAnswerReview();
int typedAnswerReviewCount();
int typedAnswerReviewRecord(int k);  // record number of review entry k (1-based), or 0
void readTypedAnswerRecord(int recordNumber, TypedAnswerRecord& record);
bool hasInformation(const TypedAnswerRecord& record);

}  // namespace qp
