#include "play/matching_page.h"

#include <algorithm>
#include <vector>

#include "play/play_setup.h"
#include "play/score_bar.h"
#include "play/wrong_answer_buzz.h"
#include "ui/bar_menu.h"
#include "ui/keys.h"
#include "ui/kit.h"
#include "ui/screen_furniture.h"

namespace qp {

namespace {

constexpr int kQuestionText = 14;

void drawLabel(const LetterLabel& label, ColourPair colour) { writeAt(label.column, label.row, colour, label.text); }

void drawQuestionLabels(const MatchingPage& p) {
  for (int i = 1; i <= p.count; ++i) {
    const LetterLabel& l = p.questionLabels[static_cast<size_t>(i)];
    if (l.highlighted) drawLabel(l, colours::kCursorLabel);
    else drawLabel(l, colours::kMatchingQuestionLabel);
  }
}

void drawAnswerLabels(const MatchingPage& p) {
  for (int i = 1; i <= p.count; ++i) {
    const LetterLabel& l = p.answerLabels[static_cast<size_t>(i)];
    if (l.highlighted) drawLabel(l, colours::kCursorLabel);
    else drawLabel(l, colours::kLabel);
  }
}

int wrapUp(int cursor, int n) { return cursor == 1 ? n : cursor - 1; }
int wrapDown(int cursor, int n) { return cursor == n ? 1 : cursor + 1; }

}  // namespace

void drawMatchingScreen(const std::string& titleLine) {
  drawTitleBar(titleLine, BarHeight::ToRow23, BarInside::Shaded);
  fillBox(10, 3, 70, 10, colours::kQuestionPanel, 0);
  drawScorePanel();
  fillBox(10, 11, 70, 18, colours::kMatchingAnswerPanel, 0);
  fillBox(1, 24, 80, 25, colours::kHelpLine, 0);
  writeAt(5, 24, colours::kHelpLine, "Use Arrow keys or Mouse to move.  <ENTER> or Mouse Left Button to select.");
}

AnswerOrder shuffleAnswers(int n) {
  AnswerOrder order{};
  const std::vector<int> drawn = drawWithoutRepeats(std::min(n, kMaxPageQuestions), n);
  for (size_t i = 0; i < drawn.size(); ++i) order[i + 1] = drawn[i];
  return order;
}

void pickPair(MatchingPage& p, int& rightCount) {
  const int n = p.count;
  int& q = p.questionCursor;
  for (;;) {
    p.questionLabels[static_cast<size_t>(q)].highlighted = true;
    drawQuestionLabels(p);
    KeyCode k = getKey();
    if (k == key::Up || k == key::MouseUp) {
      p.questionLabels[static_cast<size_t>(q)].highlighted = false;
      q = wrapUp(q, n);
    } else if (k == key::Down || k == key::MouseDown) {
      p.questionLabels[static_cast<size_t>(q)].highlighted = false;
      q = wrapDown(q, n);
    } else if (k == key::Enter || k == key::LeftButton) {
      if (!p.entries[static_cast<size_t>(q)].answered) break;
      // An answered question cannot be chosen again: the cursor moves on instead.
      p.questionLabels[static_cast<size_t>(q)].highlighted = false;
      q = wrapDown(q, n);
    }
  }
  PageEntry& chosen = p.entries[static_cast<size_t>(q)];
  writeAt(kQuestionText, chosen.row, colours::kChosenQuestion, chosen.record.question);
  p.questionLabels[static_cast<size_t>(q)].highlighted = false;
  drawLabel(p.questionLabels[static_cast<size_t>(q)], colours::kMatchingQuestionLabel);

  int a = 1;
  for (;;) {
    p.answerLabels[static_cast<size_t>(a)].highlighted = true;
    drawAnswerLabels(p);
    KeyCode k = getKey();
    if (k == key::Up || k == key::MouseUp) {
      p.answerLabels[static_cast<size_t>(a)].highlighted = false;
      a = wrapUp(a, n);
    } else if (k == key::Down || k == key::MouseDown) {
      p.answerLabels[static_cast<size_t>(a)].highlighted = false;
      a = wrapDown(a, n);
    } else if (k == key::Enter || k == key::LeftButton) {
      break;
    }
  }
  writeAt(kQuestionText, chosen.row, colours::kPairedQuestion, chosen.record.question);
  chosen.answered = true;
  p.answerLabels[static_cast<size_t>(a)].highlighted = false;
  drawLabel(p.answerLabels[static_cast<size_t>(a)], colours::kLabel);

  if (p.answerOrder[static_cast<size_t>(a)] == q) {
    beep();
    ++rightCount;
  } else {
    wrongAnswerBuzz();
  }
}

void playMatchingPage(MatchingPage& p, const std::string& titleLine, int& rightCount,
                      bool& continuePlay, int asked) {
  const int n = p.count;
  drawMatchingScreen(titleLine);
  for (int i = 1; i <= kMaxPageQuestions; ++i) {
    std::string text = " ";
    text += static_cast<char>(64 + i);
    text += '.';
    p.questionLabels[static_cast<size_t>(i)] = LetterLabel{10, i + 2, text, false};
    p.answerLabels[static_cast<size_t>(i)] = LetterLabel{10, i + 10, text, false};
    p.entries[static_cast<size_t>(i)].row = i + 2;
    p.entries[static_cast<size_t>(i)].answered = false;
  }
  updateScoreBar(rightCount, asked);
  p.answerOrder = shuffleAnswers(n);
  for (int i = 1; i <= n; ++i) {
    const PageEntry& e = p.entries[static_cast<size_t>(i)];
    drawLabel(p.questionLabels[static_cast<size_t>(i)], colours::kMatchingQuestionLabel);
    writeAt(kQuestionText, i + 2, colours::kQuestionPanel, e.record.question);
    drawLabel(p.answerLabels[static_cast<size_t>(i)], colours::kLabel);
    writeAt(kQuestionText, i + 10, colours::kMatchingAnswer, p.entries[static_cast<size_t>(p.answerOrder[static_cast<size_t>(i)])].record.answer);
  }
  p.questionCursor = 1;
  for (int k = 0; k < n; ++k) {
    pickPair(p, rightCount);
    updateScoreBar(rightCount, asked);
  }
  int item = 1;
  runBarMenu(pageEndMenu, item);
  if (item == 2) continuePlay = false;
}

}  // namespace qp
