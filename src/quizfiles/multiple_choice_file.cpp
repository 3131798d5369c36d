#include "quizfiles/multiple_choice_file.h"

#include "quizfiles/quiz_rules.h"
#include "quizfiles/record_reader.h"

namespace qp {

using Layout = MultipleChoiceLayout;

MultipleChoiceFile::MultipleChoiceFile(const std::string& name)
    : QuestionRecordFile(questionRecordLayoutOf<Layout>(), name) {}

MultipleChoiceFile openMultipleChoiceFile(const std::string& name) { return MultipleChoiceFile(name); }

MultipleChoiceRecord MultipleChoiceFile::readRecord(int recordNumber) {
  std::vector<uint8_t> bytes = readRecordBytes(recordNumber);
  const uint8_t* b = bytes.data();
  MultipleChoiceRecord record;
  decodeSharedFields(b, record.questionLines, record.reviewCaption, record.infoLines);
  // The fields between the question lines and the caption: the right answer and the wrong ones.
  record.rightAnswer = slotText(b, Layout::rightAnswer, Layout::lineCapacity, Layout::lineCapacity);
  for (size_t i = 0; i < 4; ++i)
    record.wrongAnswers[i] =
        slotText(b, Layout::wrongAnswers[i], Layout::lineCapacity, Layout::lineCapacity);
  return record;
}

bool hasInformation(const MultipleChoiceRecord& record) { return anyInformation(record.infoLines); }

}  // namespace qp
