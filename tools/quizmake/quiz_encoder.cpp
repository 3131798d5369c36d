#include "quiz_encoder.h"

#include "quizfiles/counted_string.h"

namespace qp::quizmake {

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<uint8_t> encodeMatching(const QuizSource& quiz) {
  using L = MatchingLayout;
  Bytes bytes((L::headerRecords + quiz.matching.size()) * L::recordSize, 0);
  auto put = [&](size_t record, int slot, const std::string& text) {
    encodeCountedString(&bytes[record * L::recordSize + static_cast<size_t>(slot)], L::textCapacity,
                        text);
  };
  auto slotOf = [](size_t k) { return k % 2 == 0 ? L::questionSlot : L::answerSlot; };
  const QuizHeader& h = quiz.header;
  put(0, L::questionSlot, h.title);
  put(0, L::answerSlot, h.author);
  for (size_t k = 0; k < 10; ++k) put(1 + k / 2, slotOf(k), h.resultLines[k]);
  for (size_t k = 0; k < 11; ++k) put(6 + k / 2, slotOf(k), h.introLines[k]);
  for (size_t n = 0; n < quiz.matching.size(); ++n) {
    put(L::headerRecords + n, L::questionSlot, quiz.matching[n].question);
    put(L::headerRecords + n, L::answerSlot, quiz.matching[n].answer);
  }
  return bytes;
}

// The two kinds of one question a screen store their header alike, in the slots of
// the question lines and the info lines, with the author where the layout says.
template <typename L>
void encodeChoiceHeader(Bytes& bytes, const QuizSource& quiz) {
  auto put = [&](size_t record, int offset, int capacity, const std::string& text) {
    encodeCountedString(&bytes[record * L::recordSize + static_cast<size_t>(offset)], capacity, text);
  };
  const QuizHeader& h = quiz.header;
  put(0, L::questionLines[0], L::lineCapacity, h.title);
  put(0, L::authorSlot, L::authorCapacity, h.author);
  for (size_t k = 0; k < 3; ++k) put(0, L::questionLines[k + 1], L::lineCapacity, h.resultLines[k]);
  for (size_t k = 0; k < 7; ++k) put(0, L::infoLines[k], L::infoCapacity, h.resultLines[k + 3]);
  for (size_t k = 0; k < 4; ++k) put(1, L::questionLines[k], L::lineCapacity, h.introLines[k]);
  for (size_t k = 0; k < 7; ++k) put(1, L::infoLines[k], L::infoCapacity, h.introLines[k + 4]);
  bytes[L::recordSize + L::reserved] = quiz.reviewAllowed ? 1 : 0;
}

std::vector<uint8_t> encodeMultipleChoice(const QuizSource& quiz) {
  using L = MultipleChoiceLayout;
  Bytes bytes((2 + quiz.multipleChoice.size()) * L::recordSize, 0);
  encodeChoiceHeader<L>(bytes, quiz);
  for (size_t i = 0; i < quiz.multipleChoice.size(); ++i) {
    const MultipleChoiceRecord& q = quiz.multipleChoice[i];
    uint8_t* r = &bytes[(i + 2) * L::recordSize];
    for (size_t k = 0; k < 4; ++k) encodeCountedString(r + L::questionLines[k], L::lineCapacity, q.questionLines[k]);
    encodeCountedString(r + L::rightAnswer, L::lineCapacity, q.rightAnswer);
    for (size_t k = 0; k < 4; ++k) encodeCountedString(r + L::wrongAnswers[k], L::lineCapacity, q.wrongAnswers[k]);
    encodeCountedString(r + L::reviewCaption, L::captionCapacity, q.reviewCaption);
    for (size_t k = 0; k < 7; ++k) encodeCountedString(r + L::infoLines[k], L::infoCapacity, q.infoLines[k]);
  }
  return bytes;
}

std::vector<uint8_t> encodeTypedAnswer(const QuizSource& quiz) {
  using L = TypedAnswerLayout;
  Bytes bytes((2 + quiz.typedAnswer.size()) * L::recordSize, 0);
  encodeChoiceHeader<L>(bytes, quiz);
  for (size_t i = 0; i < quiz.typedAnswer.size(); ++i) {
    const TypedAnswerRecord& q = quiz.typedAnswer[i];
    uint8_t* r = &bytes[(i + 2) * L::recordSize];
    for (size_t k = 0; k < 4; ++k) encodeCountedString(r + L::questionLines[k], L::lineCapacity, q.questionLines[k]);
    encodeCountedString(r + L::answerText, L::lineCapacity, q.answerText);
    for (size_t k = 0; k < 9; ++k)
      encodeCountedString(r + L::acceptedAnswers[k], L::acceptedCapacity, q.acceptedAnswers[k]);
    encodeCountedString(r + L::reviewCaption, L::captionCapacity, q.reviewCaption);
    for (size_t k = 0; k < 7; ++k) encodeCountedString(r + L::infoLines[k], L::infoCapacity, q.infoLines[k]);
  }
  return bytes;
}

}  // namespace

std::vector<uint8_t> encodeQuizFile(const QuizSource& quiz) {
  switch (quiz.kind) {
    case QuizKind::Matching: return encodeMatching(quiz);
    case QuizKind::MultipleChoice: return encodeMultipleChoice(quiz);
    case QuizKind::TypedAnswer: return encodeTypedAnswer(quiz);
  }
  return {};
}

}  // namespace qp::quizmake
