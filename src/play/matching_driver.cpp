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

namespace {

void showTitleScreen(const QuizHeader& header, int32_t count) {
  drawTitleBar("", 1, 2);
  showInfoPanel("The Quiz", header.title, header.author, count);
}

// Closes the file however the driver is left.
struct MatchingFileGuard {
  ~MatchingFileGuard() { closeMatchingFile(); }
};

}  // namespace

void showMatchingAnswer(int n) {
  QuizRecord record;
  readMatchingQuestion(n, record);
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
  openMatchingFile(fileName);
  MatchingFileGuard guard;
  const int32_t count = matchingQuestionCount();
  QuizHeader header;
  readMatchingHeader(header);
  titleLine = buildTitleLine(header);
  if (count < 2) {
    showTitleScreen(header, count);
    writeAt(28, 24, 15, 0, "Press any key to continue.");
    timedWait(10000);
    return;
  }
  loadMatchingReviewList();
  int top = 1, current = 1, choice = 1;
  while (choice != 3) {
    showTitleScreen(header, count);
    runBarMenu(quizMenu, choice);
    if (choice == 1) {
      playMatchingQuiz(header, count);
    } else if (choice == 2) {
      for (;;) {
        drawTitleBar(" Review the Questions ", 1, 2);
        int n = browseList(" QUESTIONS ", 60, count, top, current);
        if (n <= 0) break;
        showMatchingAnswer(n);
      }
      top = 1;
      current = 1;
    }
  }
}

}  // namespace qp
