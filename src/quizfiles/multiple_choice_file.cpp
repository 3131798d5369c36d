#include "quizfiles/multiple_choice_file.h"

#include "quizfiles/choice_file.h"
#include "quizfiles/record_reader.h"

namespace qp {

namespace {

using Layout = MultipleChoiceLayout;

ChoiceFile quizFile(choiceLayoutOf<Layout>());

// The fields between the question lines and the caption: the right answer and the wrong ones.
void decodeRecord(const std::vector<uint8_t>& bytes, MultipleChoiceRecord& record) {
  const uint8_t* b = bytes.data();
  decodeSharedFields(quizFile.layout(), b, record.questionLines, record.reviewCaption,
                     record.infoLines);
  record.rightAnswer = slotText(b, Layout::rightAnswer, Layout::lineCapacity, Layout::lineCapacity);
  for (size_t i = 0; i < 4; ++i)
    record.wrongAnswers[i] =
        slotText(b, Layout::wrongAnswers[i], Layout::lineCapacity, Layout::lineCapacity);
}

}  // namespace

void openMultipleChoiceFile(const std::string& name) { quizFile.open(name); }
void closeMultipleChoiceFile() { quizFile.close(); }
int32_t multipleChoiceQuestionCount() { return quizFile.questionCount(); }
void readMultipleChoiceHeader(QuizHeader& header) { quizFile.readHeader(header); }
uint8_t readMultipleChoiceIntro(QuizHeader& header) { return quizFile.readIntro(header); }
bool scanMultipleChoiceReview() { return quizFile.scanReview(); }
int multipleChoiceReviewCount() { return quizFile.reviewCount(); }
int multipleChoiceReviewRecord(int k) { return quizFile.reviewRecord(k); }

void readMultipleChoiceRecord(int recordNumber, MultipleChoiceRecord& record) {
  decodeRecord(quizFile.readRecord(recordNumber), record);
}

bool hasInformation(const MultipleChoiceRecord& record) { return anyInformation(record.infoLines); }

}  // namespace qp
