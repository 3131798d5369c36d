#include "quizfiles/typed_answer_file.h"

#include "quizfiles/choice_file.h"
#include "quizfiles/record_reader.h"

namespace qp {

namespace {

using Layout = TypedAnswerLayout;

ChoiceFile quizFile(choiceLayoutOf<Layout>());

// The fields between the question lines and the caption: the answer shown and the ones
// accepted.
void decodeRecord(const std::vector<uint8_t>& bytes, TypedAnswerRecord& record) {
  const uint8_t* b = bytes.data();
  decodeSharedFields(quizFile.layout(), b, record.questionLines, record.reviewCaption,
                     record.infoLines);
  record.answerText = slotText(b, Layout::answerText, Layout::lineCapacity, Layout::lineCapacity);
  for (size_t i = 0; i < 9; ++i)
    record.acceptedAnswers[i] = slotText(b, Layout::acceptedAnswers[i], Layout::acceptedCapacity,
                                         Layout::acceptedCapacity);
}

}  // namespace

void openTypedAnswerFile(const std::string& name) { quizFile.open(name); }
void closeTypedAnswerFile() { quizFile.close(); }
int32_t typedAnswerQuestionCount() { return quizFile.questionCount(); }
void readTypedAnswerHeader(QuizHeader& header) { quizFile.readHeader(header); }
uint8_t readTypedAnswerIntro(QuizHeader& header) { return quizFile.readIntro(header); }
bool scanTypedAnswerReview() { return quizFile.scanReview(); }
int typedAnswerReviewCount() { return quizFile.reviewCount(); }
int typedAnswerReviewRecord(int k) { return quizFile.reviewRecord(k); }

void readTypedAnswerRecord(int recordNumber, TypedAnswerRecord& record) {
  decodeRecord(quizFile.readRecord(recordNumber), record);
}

bool hasInformation(const TypedAnswerRecord& record) { return anyInformation(record.infoLines); }

}  // namespace qp
