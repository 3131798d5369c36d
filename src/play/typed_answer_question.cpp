#include "play/typed_answer_question.h"

#include "play/answer_editor.h"
#include "play/question_screen.h"
#include "play/score_bar.h"
#include "play/wrong_answer_buzz.h"
#include "ui/kit.h"
#include "ui/text.h"

namespace qp {

bool judgeTypedAnswer(const std::array<std::string, 9>& acceptedAnswers, const std::string& typed) {
  const std::string answer = upperCase(removeSpaces(typed));
  for (const std::string& accepted : acceptedAnswers) {
    const std::string a = removeSpaces(accepted);
    if (!a.empty() && answer.find(a) != std::string::npos) return true;
  }
  return false;
}

void showAnswerPrompt() {
  std::string keys;
  keys += static_cast<char>(26);
  keys += " Cursor Right  ";
  keys += static_cast<char>(27);
  keys += " Cursor Left   BkSp   END   HOME   DEL";
  writeAt(1, 24, colours::kHelpLine, centreText("Type in your answer then press <ENTER> to continue.", 80));
  writeAt(1, 25, colours::kHelpLine, centreText(keys, 80));
}

void askTypedAnswer(const TypedAnswerRecord& record, int n, int total,
                    const std::string& titleLine, int& rightCount, bool& continuePlay) {
  showQuestionFrame(titleLine);
  updateScoreBar(rightCount, total);
  showQuestionText(n, total, record.questionLines);  // leaves blue on light grey for the field
  std::string answer(static_cast<size_t>(kAnswerFieldLength), ' ');
  showAnswerPrompt();
  editAnswerLine(answer, 10, 13);
  writeAt(10, 15, colours::kShownAnswer, record.answerText);
  if (judgeTypedAnswer(record.acceptedAnswers, answer)) {
    beep();
    ++rightCount;
  } else {
    wrongAnswerBuzz();
  }
  updateScoreBar(rightCount, total);
  runQuestionEndMenu(hasInformation(record), record.infoLines, continuePlay);
}

}  // namespace qp
