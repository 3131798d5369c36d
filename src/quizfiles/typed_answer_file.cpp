#include "quizfiles/typed_answer_file.h"

#include "quizfiles/quiz_rules.h"
#include "quizfiles/record_reader.h"

namespace qp {

using Layout = TypedAnswerLayout;

TypedAnswerFile::TypedAnswerFile(const std::string& name)
    : QuestionRecordFile(questionRecordLayoutOf<Layout>(), name) {}

TypedAnswerFile openTypedAnswerFile(const std::string& name) { return TypedAnswerFile(name); }

TypedAnswerRecord TypedAnswerFile::readRecord(int recordNumber) {
  std::vector<uint8_t> bytes = readRecordBytes(recordNumber);
  const uint8_t* b = bytes.data();
  TypedAnswerRecord record;
  decodeSharedFields(b, record.questionLines, record.reviewCaption, record.infoLines);
  // The fields between the question lines and the caption: the answer shown and the ones
  // accepted.
  record.answerText = slotText(b, Layout::answerText, Layout::lineCapacity, Layout::lineCapacity);
  for (size_t i = 0; i < 9; ++i)
    record.acceptedAnswers[i] = slotText(b, Layout::acceptedAnswers[i], Layout::acceptedCapacity,
                                         Layout::acceptedCapacity);
  return record;
}

bool hasInformation(const TypedAnswerRecord& record) { return anyInformation(record.infoLines); }

}  // namespace qp
