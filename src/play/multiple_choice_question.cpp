#include "play/multiple_choice_question.h"

#include "play/play_setup.h"  // drawWithoutRepeats
#include "play/question_screen.h"
#include "play/score_bar.h"
#include "play/wrong_answer_buzz.h"
#include "ui/keys.h"
#include "ui/kit.h"
#include "ui/text.h"

namespace qp {

namespace {

constexpr int kLabelColumn = 6, kAnswerColumn = 10, kFirstRow = 12;

std::string labelText(int p) { return std::string(" ") + static_cast<char>('A' + p - 1) + "."; }

void drawLabels(int count, int cursor) {
  for (int p = 1; p <= count; ++p) {
    if (p == cursor) writeAt(kLabelColumn, kFirstRow + p - 1, colours::kCursorLabel, labelText(p));
    else writeAt(kLabelColumn, kFirstRow + p - 1, colours::kLabel, labelText(p));
  }
}

}  // namespace

std::vector<std::string> offeredAnswers(const MultipleChoiceRecord& record) {
  std::vector<std::string> offered;
  for (const std::string& wrong : record.wrongAnswers)
    if (!isBlank(wrong)) offered.push_back(wrong);
  offered.push_back(record.rightAnswer);
  return offered;
}

AnswerChoice shuffleOfferedAnswers(std::vector<std::string> offered) {
  AnswerChoice choice;
  choice.offered = std::move(offered);
  const int c = choice.count();
  const std::vector<int> order = drawWithoutRepeats(c, c);
  for (int p = 1; p <= c; ++p) {
    choice.order[static_cast<size_t>(p)] = order[static_cast<size_t>(p - 1)];
    if (order[static_cast<size_t>(p - 1)] == c) choice.rightPosition = p;
  }
  return choice;
}

void chooseAnswer(const AnswerChoice& choice, int& rightCount) {
  const int c = choice.count();
  for (int p = 1; p <= c; ++p) {
    writeAt(kLabelColumn, kFirstRow + p - 1, colours::kLabel, labelText(p));
    const std::string& text = choice.offered[static_cast<size_t>(choice.order[static_cast<size_t>(p)] - 1)];
    writeAt(kAnswerColumn, kFirstRow + p - 1, colours::kAnswerPanel, text);
  }
  int cursor = 1;
  for (;;) {
    drawLabels(c, cursor);
    KeyCode k = getKey();
    if (k == key::Up || k == key::MouseUp) {
      cursor = cursor == 1 ? c : cursor - 1;
    } else if (k == key::Down || k == key::MouseDown) {
      cursor = cursor == c ? 1 : cursor + 1;
    } else if (k == key::Enter || k == key::LeftButton) {
      break;
    }
  }
  if (cursor == choice.rightPosition) {
    beep();
    ++rightCount;
  } else {
    wrongAnswerBuzz();
  }
}

void askMultipleChoice(const MultipleChoiceRecord& record, int n, int total,
                       const std::string& titleLine, int& rightCount, bool& continuePlay) {
  showQuestionFrame(titleLine);
  fillBox(1, 24, 80, 25, colours::kHelpLine, 0);
  writeAt(5, 24, colours::kHelpLine, "Use Arrow keys or Mouse to move.  <ENTER> or Mouse Left Button to select.");
  updateScoreBar(rightCount, total);
  showQuestionText(n, total, record.questionLines);
  const AnswerChoice choice = shuffleOfferedAnswers(offeredAnswers(record));
  chooseAnswer(choice, rightCount);
  updateScoreBar(rightCount, total);
  runQuestionEndMenu(hasInformation(record), record.infoLines, continuePlay);
}

}  // namespace qp
