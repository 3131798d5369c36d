// SPDX-License-Identifier: MIT
#include "play/question_screen.h"

#include "platform/console.h"
#include "play/information_window.h"
#include "play/score_bar.h"
#include "ui/bar_menu.h"
#include "ui/console_helpers.h"
#include "ui/kit.h"
#include "ui/screen_furniture.h"

namespace qp {

// Paints the question screen and runs the menu that follows an answer. The frame has to come
// before the question text, because its panels are painted over the same rows.
void showQuestionFrame(const std::string& titleText) {
  drawTitleBar(titleText, BarHeight::ToRow23, BarInside::Shaded);
  fillBox(4, 3, 77, 10, colours::kQuestionPanel, 0);
  drawScorePanel();
  fillBox(4, 10, 77, 18, colours::kAnswerPanel, 2);
}

void showQuestionText(int n, int total, const std::array<std::string, 4>& questionLines) {
  setTextColours(colours::kQuestionHeading);
  moveCursor(10, 3);
  console::write("Question #" + std::to_string(n) + " of " + std::to_string(total) + ".");
  for (int i = 0; i < 4; ++i) writeAt(10, 5 + i, colours::kQuestionPanel, questionLines[static_cast<size_t>(i)]);
}

bool runQuestionEndMenu(bool withInformation, const std::array<std::string, 7>& infoLines) {
  int item = 1;
  if (!withInformation) {
    // runBarMenu leaves the choice in item. Quit is item 2 here but item 3 in the longer menu
    // below, where 2 is Information.
    runBarMenu(pageEndMenu, item);
    return item != 2;
  }
  for (;;) {
    runBarMenu(questionEndMenu, item);
    if (item != 2) return item != 3;
    showInformation(infoLines);
  }
}

}  // namespace qp
