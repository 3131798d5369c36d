#pragma once
// The organisation the multiple-choice and typed-answer files share. Records are of one
// size: record 0 holds the title, author and result lines, record 1 the intro lines and
// the review flag, record i + 1 question i. A question record begins with four question
// lines and ends with a review caption, seven information lines and a reserved byte; the
// fields between are the kind's own. The header records reuse the question slots: record
// 0 has the title in question line 1, result lines 1..3 in question lines 2..4 and 4..10
// in the information lines; record 1 has intro lines 1..4 in the question lines, 5..11 in
// the information lines, and the review flag in the reserved byte. Only the author's slot
// differs between the kinds.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "quizfiles/quiz_header.h"
#include "ui/list_table.h"

namespace qp {

// Byte offsets and capacities of the shared slots of one kind.
struct ChoiceLayout {
  int recordSize;
  std::array<int, 4> questionLines;
  int lineCapacity;  // question lines
  int authorSlot;
  int authorCapacity;
  int reviewCaption;
  int captionCapacity;
  std::array<int, 7> infoLines;
  int infoCapacity;
  int reviewAllowed;  // the reserved byte
};

// The shared layout taken from a kind's own layout constants.
template <typename KindLayout>
constexpr ChoiceLayout choiceLayoutOf() {
  return {KindLayout::recordSize,      KindLayout::questionLines,   KindLayout::lineCapacity,
          KindLayout::authorSlot,      KindLayout::authorCapacity,  KindLayout::reviewCaption,
          KindLayout::captionCapacity, KindLayout::infoLines,       KindLayout::infoCapacity,
          KindLayout::reserved};
}

// Decodes the shared fields of a question record, each kept to its slot.
void decodeSharedFields(const ChoiceLayout& layout, const uint8_t* record,
                        std::array<std::string, 4>& questionLines, std::string& reviewCaption,
                        std::array<std::string, 7>& infoLines);

// True when some information line is not blank.
bool anyInformation(const std::array<std::string, 7>& infoLines);

// One open file of a kind, with the review tables of its own. Every failure is the I/O
// error stop.
class ChoiceFile {
 public:
  explicit ChoiceFile(const ChoiceLayout& layout) : layout_(layout) {}
  ChoiceFile(const ChoiceFile&) = delete;
  ChoiceFile& operator=(const ChoiceFile&) = delete;

  const ChoiceLayout& layout() const { return layout_; }

  void open(const std::string& name);
  void close();
  int32_t questionCount() const;        // records minus 2
  void readHeader(QuizHeader& header);  // title, author, result lines
  uint8_t readIntro(QuizHeader& header);  // intro lines; gives reviewAllowed
  // Lists, by caption, each question with a caption and some information (at most 100
  // entries in the list table); true when any was listed.
  bool scanReview();
  int reviewCount() const { return reviewCount_; }
  int reviewRecord(int k) const;  // record number of review entry k (1-based), or 0
  // The bytes of a record, positioned at from record 0.
  std::vector<uint8_t> readRecord(int recordNumber);

 private:
  std::vector<uint8_t> readRecordAt(int64_t recordNumber);  // seeks there and reads

  ChoiceLayout layout_;
  RecordFile file_;
  // Review entry k shows the caption of record reviewRecords_[k]; index 0 is unused.
  std::array<int32_t, kListTableSize + 1> reviewRecords_{};
  int reviewCount_ = 0;
};

}  // namespace qp
