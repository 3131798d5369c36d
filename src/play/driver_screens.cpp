// SPDX-License-Identifier: MIT
#include "play/driver_screens.h"

#include "quizfiles/quiz_layouts.h"
#include "ui/list_browser.h"
#include "ui/screen_furniture.h"

namespace qp {

// Draws the title screen, and runs the review as a loop that alternates between the list browser
// and the caller's show.
static_assert(kReviewListSize == kListTableSize, "a review list fills the browser's table");

void showTitleScreen(const std::string& caption, const QuizHeader& header, int32_t count) {
  drawTitleBar("", BarHeight::ToRow23, BarInside::Shaded);
  showInfoPanel(caption, header.title, header.author, count);
}

void reviewQuestions(ListTable& list, int itemWidth, int count, const std::function<void(int)>& show) {
  int top = 1, current = 1;
  for (;;) {
    // Drawn again each round, because show may have covered it.
    drawTitleBar(" Review the Questions ", BarHeight::ToRow23, BarInside::Shaded);
    int k = browseList(list, " QUESTIONS ", itemWidth, count, top, current);
    // Zero or less ends the review, so show only receives entries from 1 up.
    if (k <= 0) break;
    show(k);
  }
}

}  // namespace qp
