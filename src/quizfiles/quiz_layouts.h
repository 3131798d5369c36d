// SPDX-License-Identifier: MIT
#pragma once
// The record layouts of the three quiz formats, written down once for the readers and
// for the authoring tool's encoder. Every text is a counted string: a slot is a length
// byte followed by its capacity of characters, at the offset given.
#include <array>
#include <cstddef>

namespace qp {

// A review list holds at most this many entries, whatever the file holds.
inline constexpr int kReviewListSize = 100;

// Where a header text is kept: its record, and the offset and capacity of its slot.
struct HeaderSlot {
  int record;
  int offset;
  int capacity;
};

// The matching quiz file (.QIZ): records of 103 bytes, each a question slot, an answer
// slot and a reserved byte. Records 0..11 hold the header, question n is record 11 + n.
// The header pairs its texts over the two slots of a record: record 0 has the title and
// the author, records 1..5 result lines 1..10, records 6..11 intro lines 1..11 (the
// answer slot of record 11 holds nothing that is shown).
struct MatchingLayout {
  static constexpr int recordSize = 103;
  static constexpr int textCapacity = 50;  // question and answer
  static constexpr int questionSlot = 0;
  static constexpr int answerSlot = 51;
  static constexpr int reserved = 102;
  static constexpr int headerRecords = 12;
  static constexpr int maxQuestions = 100;  // the review list and the draw hold 100

  static constexpr HeaderSlot title{0, questionSlot, textCapacity};
  static constexpr HeaderSlot author{0, answerSlot, textCapacity};
  // Result line k (0..9) and intro line k (0..10), two to a record.
  static constexpr HeaderSlot resultLine(int k) { return {1 + k / 2, pairSlot(k), textCapacity}; }
  static constexpr HeaderSlot introLine(int k) { return {6 + k / 2, pairSlot(k), textCapacity}; }
  static constexpr int pairSlot(int k) { return k % 2 == 0 ? questionSlot : answerSlot; }
};

// The multiple-choice (.MLT) and typed-answer (.TST) files share an organisation: record
// 0 holds the title, author and result lines, record 1 the intro lines and the review
// flag, record i + 1 question i. A question record begins with four question lines and
// ends with a review caption, seven information lines and a reserved byte; the fields
// between are the kind's own. The header records reuse the question slots: record 0 has
// the title in question line 1, result lines 1..3 in question lines 2..4 and 4..10 in
// the information lines; record 1 has intro lines 1..4 in the question lines, 5..11 in
// the information lines, and the review flag in the reserved byte. Only the author's
// slot differs between the kinds.
inline constexpr int kQuestionRecordHeaderRecords = 2;

// The slots the two kinds share, and where their header texts are kept.
struct QuestionRecordLayout {
  int recordSize;
  std::array<int, 4> questionLines;
  int lineCapacity;  // question lines
  int authorSlot;
  int authorCapacity;
  int reviewCaption;
  int captionCapacity;
  std::array<int, 7> infoLines;
  int infoCapacity;
  int reviewAllowed;  // the reserved byte, of record 1

  constexpr HeaderSlot title() const { return {0, questionLines[0], lineCapacity}; }
  constexpr HeaderSlot author() const { return {0, authorSlot, authorCapacity}; }
  // Result line k (0..9): three in the question lines, seven in the information lines.
  constexpr HeaderSlot resultLine(int k) const {
    return k < 3 ? HeaderSlot{0, questionLines[static_cast<size_t>(k + 1)], lineCapacity}
                 : HeaderSlot{0, infoLines[static_cast<size_t>(k - 3)], infoCapacity};
  }
  // Intro line k (0..10): four in the question lines, seven in the information lines.
  constexpr HeaderSlot introLine(int k) const {
    return k < 4 ? HeaderSlot{1, questionLines[static_cast<size_t>(k)], lineCapacity}
                 : HeaderSlot{1, infoLines[static_cast<size_t>(k - 4)], infoCapacity};
  }
};

// The shared layout of a kind, from its own layout constants.
template <typename KindLayout>
constexpr QuestionRecordLayout questionRecordLayoutOf() {
  // clang-format off
  return {KindLayout::recordSize,      KindLayout::questionLines,   KindLayout::lineCapacity,
          KindLayout::authorSlot,      KindLayout::authorCapacity,  KindLayout::reviewCaption,
          KindLayout::captionCapacity, KindLayout::infoLines,       KindLayout::infoCapacity,
          KindLayout::reserved};
  // clang-format on
}

// What the two kinds' records have alike: the question lines first, and the widths of
// the lines, the caption and the information lines.
struct QuestionRecordSlots {
  static constexpr std::array<int, 4> questionLines{0, 61, 122, 183};  // 60 characters each
  static constexpr int lineCapacity = 60;
  static constexpr int captionCapacity = 40;
  static constexpr int infoCapacity = 65;
};

// The multiple-choice quiz file (.MLT): records of 1053 bytes.
// clang-format off
struct MultipleChoiceLayout : QuestionRecordSlots {
  static constexpr int recordSize = 1053;
  static constexpr int rightAnswer = 244;                              // 60
  static constexpr std::array<int, 4> wrongAnswers{305, 366, 427, 488};  // 60 each
  static constexpr int reviewCaption = 549;                             // 40
  static constexpr std::array<int, 7> infoLines{590, 656, 722, 788, 854, 920, 986};  // 65 each
  static constexpr int reserved = 1052;
  // Record 0 has the author in the right answer's slot.
  static constexpr int authorSlot = rightAnswer;
  static constexpr int authorCapacity = lineCapacity;
};
// clang-format on

// The typed-answer test file (.TST): records of 998 bytes.
// clang-format off
struct TypedAnswerLayout : QuestionRecordSlots {
  static constexpr int recordSize = 998;
  static constexpr int answerText = 244;                               // 60
  static constexpr std::array<int, 9> acceptedAnswers{305, 326, 347, 368, 389,
                                                      410, 431, 452, 473};  // 20 each
  static constexpr int reviewCaption = 494;                                 // 40
  static constexpr std::array<int, 7> infoLines{535, 601, 667, 733, 799, 865, 931};  // 65 each
  static constexpr int reserved = 997;
  static constexpr int acceptedCapacity = 20;
  // Record 0 has the author in the first accepted answer's slot.
  static constexpr int authorSlot = acceptedAnswers[0];
  static constexpr int authorCapacity = acceptedCapacity;
};
// clang-format on

}  // namespace qp
