#include "play/drivers.h"

#include "play/matching_play.h"
#include "play/play_setup.h"
#include "quizfiles/matching_file.h"
#include "ui/bar_menu.h"
#include "ui/console_helpers.h"
#include "ui/kit.h"
#include "ui/list_browser.h"
#include "ui/screen_furniture.h"

namespace qp {

static_assert(kReviewListSize == kListTableSize, "a review list fills the browser's table");

namespace {

void showTitleScreen(const QuizHeader& header, int32_t count) {
  drawTitleBar("", BarHeight::ToRow23, BarInside::Shaded);
  showInfoPanel("The Quiz", header.title, header.author, count);
}

}  // namespace

void showMatchingAnswer(MatchingFile& file, int n) {
  QuizRecord record = file.readQuestion(n);
  hideCursor();
  int length = static_cast<int>(record.answer.size());
  int left = (80 - length) / 2;
  openWindow(left - 2, 19, left + length + 2, 21, 15, 4, 2);
  writeAt(left, 20, 15, 4, record.answer);
  showContinueLine();
  timedWait(60000);
  closeWindow();
}

void runMatchingQuiz(const std::string& fileName) {
  hideCursor();
  seedRandomFromTimeOfDay();
  MatchingFile file = openMatchingFile(fileName);
  const int32_t count = file.questionCount();
  const QuizHeader header = file.readHeader();
  const std::string titleLine = buildTitleLine(header);
  if (count < 2) {
    showTitleScreen(header, count);
    writeAt(28, 24, 15, 0, "Press any key to continue.");
    timedWait(10000);
    return;
  }
  ListTable reviewList = listTableOf(file.loadReviewList());
  int top = 1, current = 1, choice = 1;
  while (choice != 3) {
    showTitleScreen(header, count);
    runBarMenu(quizMenu, choice);
    if (choice == 1) {
      playMatchingQuiz(file, header, titleLine, count);
    } else if (choice == 2) {
      for (;;) {
        drawTitleBar(" Review the Questions ", BarHeight::ToRow23, BarInside::Shaded);
        int n = browseList(reviewList, " QUESTIONS ", 60, count, top, current);
        if (n <= 0) break;
        showMatchingAnswer(file, n);
      }
      top = 1;
      current = 1;
    }
  }
}

}  // namespace qp
