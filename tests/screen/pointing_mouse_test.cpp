// SPDX-License-Identifier: MIT
// The pointing mouse: a left click on a screen's item, entry, answer or question
// chooses exactly that one, and a click beside them chooses nothing; motion does
// nothing; the wheel and the right button act as in the PC model.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "play/matching_page.h"
#include "play/multiple_choice_question.h"
#include "shell/main_menu.h"
#include "support/test_machine.h"
#include "ui/bar_menu.h"
#include "ui/keys.h"
#include "ui/list_browser.h"
#include "ui/list_table.h"
#include "ui/popup_menu.h"

namespace qp::test {
namespace {

// Each screen runs on a fresh machine in the pointing model after the scripted events
// and returns what it chose: an item, entry, answer or question number, or 0 when it
// was left. A screen still waiting when the script runs out chose nothing: kNothing.
using Screen = std::function<int(TestMachine&)>;
constexpr int kNothing = -1;

int waitingMeansNothing(const std::function<int()>& run) {
  try {
    return run();
  } catch (const ScriptExhausted&) {
    return kNothing;
  }
}

ListTable namesList(int count) {
  ListTable list;
  for (int n = 1; n <= count; ++n) list.set(n, "NAME" + std::to_string(n));
  return list;
}

int mainMenu(TestMachine&) {
  return waitingMeansNothing([] {
    int item = 1;
    return popUpMenu(mainMenuRecord(), item);
  });
}

// The file list: entries 1..30 in a frame from column 34 to 46, eleven lines from row 6.
int fileList(TestMachine&) {
  return waitingMeansNothing([] {
    ListTable list = namesList(30);
    int top = 1, current = 1;
    return browseList(list, "Files", 10, 30, top, current);
  });
}

// The file list after PgDn from entry 1: entries 2..12 on the lines.
int fileListSecondPage(TestMachine& m) {
  m.terminal.script.push_front({0, InputEvent::key(0, key::PgDn - 128)});
  return fileList(m);
}

// A review list of three, from column 9 to 71: rows 6..8.
int reviewList(TestMachine&) {
  return waitingMeansNothing([] {
    ListTable list = namesList(3);
    int top = 1, current = 1;
    return browseList(list, " QUESTIONS ", 60, 3, top, current);
  });
}

// Play at columns 18..23, Review at 36..43, Quit at 56..61 of row 24.
int barMenu(TestMachine&) {
  return waitingMeansNothing([] {
    int item = 1;
    runBarMenu(quizMenu, item);
    return item;
  });
}

// Labels at columns 6..8, answers from column 10, rows 12..14: A "Venus", B "Mars",
// C "Jupiter".
int multipleChoice(TestMachine&) {
  return waitingMeansNothing([] {
    AnswerChoice choice;
    choice.offered = {"Venus", "Jupiter", "Mars"};
    choice.order = {0, 1, 3, 2};
    choice.rightPosition = 2;
    return chooseAnswer(choice);
  });
}

// A page of three: labels at columns 10..12, questions "Q1".."Q3" on rows 3..5 and
// answers on rows 11..13 from column 14; answer row i shows the answer of question
// order[i], "Answer 1" and so on.
MatchingPage threeQuestionPage(const AnswerOrder& order) {
  MatchingPage p;
  p.count = 3;
  for (int i = 1; i <= 3; ++i) {
    const std::string letter = std::string(" ") + static_cast<char>('A' + i - 1) + ".";
    p.questionLabels[i] = LetterLabel{10, i + 2, letter, false};
    p.answerLabels[i] = LetterLabel{10, i + 10, letter, false};
    p.entries[i].row = i + 2;
    p.entries[i].record.question = "Q" + std::to_string(i);
    p.entries[i].record.answer = "Answer " + std::to_string(i);
  }
  p.answerOrder = order;
  p.questionCursor = 1;
  return p;
}

// The question chosen is the one whose text blinks while its answer is picked.
int matchingQuestion(TestMachine&) {
  MatchingPage p = threeQuestionPage({0, 1, 2, 3});
  p.entries[2].answered = true;  // B is paired already: a click on it chooses nothing
  EXPECT_THROW(pickPair(p), ScriptExhausted);
  for (int q = 1; q <= 3; ++q)
    if (attrAt(14, q + 2) == 0xF1) return q;
  return kNothing;
}

// The answer row chosen for question A (chosen by Enter): the row that pairs A rightly
// when the answers are shown in the order that puts A's answer there.
int matchingAnswer(TestMachine& m) {
  const std::deque<ScriptTerminal::Timed> click = m.terminal.script;
  int chosen = kNothing;
  for (int row = 1; row <= 3; ++row) {
    TestMachine fresh;
    initKeyReader(MouseModel::Point);
    fresh.key(key::Enter);
    for (const ScriptTerminal::Timed& t : click) fresh.terminal.push(t.event, t.at);
    AnswerOrder order{};
    order[static_cast<size_t>(row)] = 1;
    order[static_cast<size_t>(row % 3 + 1)] = 2;
    order[static_cast<size_t>((row + 1) % 3 + 1)] = 3;
    MatchingPage p = threeQuestionPage(order);
    if (waitingMeansNothing([&] { return pickPair(p) ? 1 : 0; }) == 1) chosen = row;
  }
  return chosen;
}

TEST(PointingMouse, AClickChoosesWhatIsUnderItOnEveryScreen) {
  const PopUpLayout menu = popUpLayout(mainMenuRecord());
  struct Case {
    const char* screen;
    Screen run;
    int column, row;
    int chosen;
  };
  const Case cases[] = {
      {"main menu: 4 Quit, where the PC model gave Tests", mainMenu, menu.itemCol + 2, menu.firstItemRow + 3, 4},
      {"main menu: the margin of Tests", mainMenu, menu.left + 1, menu.firstItemRow + 1, 2},
      {"main menu: the last column inside, Mult-Choice", mainMenu, menu.right - 1, menu.firstItemRow + 2, 3},
      {"main menu: its frame", mainMenu, menu.left, menu.firstItemRow, kNothing},
      // Beside a screen centred on a larger terminal the cells are off the screen.
      {"main menu: a cell left of the screen", mainMenu, 0, menu.firstItemRow, kNothing},
      {"main menu: its title", mainMenu, menu.itemCol, menu.titleRow, kNothing},
      {"main menu: the blank row under the items", mainMenu, menu.itemCol, menu.firstItemRow + 4, kNothing},
      {"file list: the third line", fileList, 40, 8, 3},
      {"file list: the first column inside, the last line", fileList, 35, 16, 11},
      {"file list: the last column inside", fileList, 45, 6, 1},
      {"file list: the frame beside an entry", fileList, 34, 8, kNothing},
      {"file list: the frame under the last line", fileList, 40, 17, kNothing},
      {"file list: the help lines", fileList, 40, 24, kNothing},
      {"file list after PgDn: its last line", fileListSecondPage, 40, 16, 12},
      {"review list: the second entry's far end", reviewList, 70, 7, 2},
      {"review list: under the last entry", reviewList, 40, 9, kNothing},
      {"bar menu: Quit's last letter", barMenu, 60, 24, 3},
      {"bar menu: the blank before Review", barMenu, 36, 24, 2},
      {"bar menu: the blank after Quit", barMenu, 61, 24, 3},
      {"bar menu: between Play and Review", barMenu, 30, 24, kNothing},
      {"bar menu: the description under Quit", barMenu, 58, 25, kNothing},
      {"multiple choice: label C", multipleChoice, 6, 14, 3},
      {"multiple choice: the end of B's text", multipleChoice, 13, 13, 2},
      {"multiple choice: the blank between label and text", multipleChoice, 9, 12, 1},
      {"multiple choice: past B's text", multipleChoice, 14, 13, kNothing},
      {"multiple choice: left of the labels", multipleChoice, 5, 13, kNothing},
      {"multiple choice: the row under the answers", multipleChoice, 7, 15, kNothing},
      {"matching question: label C", matchingQuestion, 10, 5, 3},
      {"matching question: the text of A", matchingQuestion, 15, 3, 1},
      {"matching question: B, already paired", matchingQuestion, 14, 4, kNothing},
      {"matching question: an answer row", matchingQuestion, 14, 11, kNothing},
      {"matching question: past C's text", matchingQuestion, 16, 5, kNothing},
      {"matching answer: label of row 2", matchingAnswer, 11, 12, 2},
      {"matching answer: the end of row 3's text", matchingAnswer, 21, 13, 3},
      {"matching answer: a question row", matchingAnswer, 14, 3, kNothing},
      {"matching answer: past row 1's text", matchingAnswer, 22, 11, kNothing},
  };
  for (const Case& c : cases) {
    TestMachine m;
    initKeyReader(MouseModel::Point);
    m.clickAt(c.column, c.row);
    EXPECT_EQ(c.run(m), c.chosen) << c.screen << " at column " << c.column << ", row " << c.row;
  }
}

TEST(PointingMouse, MotionDoesNothingTheWheelAndTheRightButtonAsBefore) {
  struct Case {
    const char* what;
    Screen run;
    std::function<void(TestMachine&)> events;
    int chosen;
  };
  const Case cases[] = {
      {"main menu: motion far down, then Enter", mainMenu,
       [](TestMachine& m) {
         m.mouseMove(0, 6);
         m.mouseMove(-9, 0, 2000);
         m.key(key::Enter, 3000);
       },
       1},
      {"main menu: two wheel notches down, then Enter", mainMenu,
       [](TestMachine& m) {
         m.wheel(+1);
         m.wheel(+1);
         m.key(key::Enter);
       },
       3},
      {"file list: motion, then Enter", fileList,
       [](TestMachine& m) {
         m.mouseMove(0, 4);
         m.key(key::Enter, 2000);
       },
       1},
      {"file list: the wheel down and up and down", fileList,
       [](TestMachine& m) {
         m.wheel(+1);
         m.wheel(-1);
         m.wheel(+1);
         m.key(key::Enter);
       },
       2},
      {"file list: the right button leaves", fileList, [](TestMachine& m) { m.click(2); }, 0},
      {"bar menu: motion sideways, then Enter", barMenu,
       [](TestMachine& m) {
         m.mouseMove(6, 0);
         m.key(key::Enter, 2000);
       },
       1},
      {"multiple choice: motion down, then Enter", multipleChoice,
       [](TestMachine& m) {
         m.mouseMove(0, 6);
         m.key(key::Enter, 2000);
       },
       1},
      {"multiple choice: the wheel up wraps to C", multipleChoice,
       [](TestMachine& m) {
         m.wheel(-1);
         m.key(key::Enter);
       },
       3},
  };
  for (const Case& c : cases) {
    TestMachine m;
    initKeyReader(MouseModel::Point);
    c.events(m);
    EXPECT_EQ(c.run(m), c.chosen) << c.what;
    EXPECT_TRUE(m.terminal.script.empty()) << c.what << ": events left unread";
  }
}

// A left button held down chooses once: the next screen, drawn under the pointer while
// the button is still down, waits for a click of its own.
TEST(PointingMouse, AHeldButtonChoosesOnce) {
  TestMachine m;
  initKeyReader(MouseModel::Point);
  m.mouseJump(57 - 1 - m.pointerX, 24 - 1 - m.pointerY);
  m.mousePress(1);
  int item = 1;
  runBarMenu(quizMenu, item);
  EXPECT_EQ(item, 3);
  int next = 1;
  EXPECT_THROW(runBarMenu(quizMenu, next), ScriptExhausted);
  EXPECT_EQ(next, 1);
}

// A click shows what it chose as the highlight before the screen moves on, as Enter
// on the highlight does.
TEST(PointingMouse, TheClickedItemIsLeftHighlighted) {
  TestMachine m;
  initKeyReader(MouseModel::Point);
  m.clickAt(57, 24);
  int item = 1;
  runBarMenu(quizMenu, item);
  EXPECT_EQ(item, 3);
  EXPECT_TRUE(attrIn(56, 24, 61, 24, 0x4F));
  EXPECT_TRUE(attrIn(18, 24, 23, 24, 0x0F));
  EXPECT_TRUE(textAt(2, 25, "Press <ENTER> to return to the Main Menu."));

  TestMachine again;
  initKeyReader(MouseModel::Point);
  again.clickAt(11, 14);
  AnswerChoice choice;
  choice.offered = {"Venus", "Jupiter", "Mars"};
  choice.order = {0, 1, 3, 2};
  EXPECT_EQ(chooseAnswer(choice), 3);
  EXPECT_TRUE(attrIn(6, 14, 8, 14, 0x4E));
  EXPECT_TRUE(attrIn(6, 12, 8, 13, 0x70));
}

}  // namespace
}  // namespace qp::test
