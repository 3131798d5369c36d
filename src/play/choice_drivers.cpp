#include "play/drivers.h"

#include <cstdint>

#include "play/choice_play.h"
#include "play/information_window.h"
#include "play/play_setup.h"
#include "quizfiles/multiple_choice_file.h"
#include "quizfiles/typed_answer_file.h"
#include "ui/bar_menu.h"
#include "ui/console_helpers.h"
#include "ui/kit.h"
#include "ui/list_browser.h"
#include "ui/screen_furniture.h"

namespace qp {

namespace {

// What the two kinds' drivers do differently: the file operations, the caption of the
// title screen, the width of the review list and the play.
struct MultipleChoiceKind {
  static constexpr const char* caption = "The Multiple Choice Quiz";
  static constexpr int reviewWidth = 40;
  static void open(const std::string& name) { openMultipleChoiceFile(name); }
  static void close() { closeMultipleChoiceFile(); }
  static int32_t questionCount() { return multipleChoiceQuestionCount(); }
  static void readHeader(QuizHeader& header) { readMultipleChoiceHeader(header); }
  static uint8_t readIntro(QuizHeader& header) { return readMultipleChoiceIntro(header); }
  static bool scanReview() { return scanMultipleChoiceReview(); }
  static int reviewCount() { return multipleChoiceReviewCount(); }
  static int reviewRecord(int k) { return multipleChoiceReviewRecord(k); }
  static std::array<std::string, 7> infoLines(int recordNumber) {
    MultipleChoiceRecord record;
    readMultipleChoiceRecord(recordNumber, record);
    return record.infoLines;
  }
  static void play(const QuizHeader& header, int count, const std::string& titleLine) {
    playMultipleChoiceQuiz(header, count, titleLine);
  }
};

struct TypedAnswerKind {
  static constexpr const char* caption = "The Typed Answer Test";
  static constexpr int reviewWidth = 42;
  static void open(const std::string& name) { openTypedAnswerFile(name); }
  static void close() { closeTypedAnswerFile(); }
  static int32_t questionCount() { return typedAnswerQuestionCount(); }
  static void readHeader(QuizHeader& header) { readTypedAnswerHeader(header); }
  static uint8_t readIntro(QuizHeader& header) { return readTypedAnswerIntro(header); }
  static bool scanReview() { return scanTypedAnswerReview(); }
  static int reviewCount() { return typedAnswerReviewCount(); }
  static int reviewRecord(int k) { return typedAnswerReviewRecord(k); }
  static std::array<std::string, 7> infoLines(int recordNumber) {
    TypedAnswerRecord record;
    readTypedAnswerRecord(recordNumber, record);
    return record.infoLines;
  }
  static void play(const QuizHeader& header, int count, const std::string& titleLine) {
    playTypedAnswerTest(header, count, titleLine);
  }
};

// Closes the file however the driver is left, the I/O error stop included.
template <typename Kind>
struct FileGuard {
  ~FileGuard() { Kind::close(); }
};

template <typename Kind>
void runChoiceDriver(const std::string& fileName) {
  hideCursor();
  seedRandomFromTimeOfDay();
  Kind::open(fileName);
  FileGuard<Kind> guard;
  // Records minus 2; 0 for a file of the two header records only.
  const int32_t count = Kind::questionCount();
  QuizHeader header;
  Kind::readHeader(header);
  const std::string titleLine = buildTitleLine(header);
  const uint8_t reviewAllowed = Kind::readIntro(header);
  const bool anyListed = Kind::scanReview();
  const int listed = Kind::reviewCount();
  int choice = 1, top = 1, current = 1;
  flushKeyboard();

  const bool withReview = anyListed && reviewAllowed != 0;
  const BarMenu& menu = withReview ? quizMenu : quizMenuShort;
  const int quit = withReview ? 3 : 2;
  while (choice != quit) {
    drawTitleBar("", 1, 2);
    showInfoPanel(Kind::caption, header.title, header.author, count);
    runBarMenu(menu, choice);
    if (choice == 1) {
      Kind::play(header, count, titleLine);
    } else if (withReview && choice == 2) {
      for (;;) {
        drawTitleBar(" Review the Questions ", 1, 2);
        int k = browseList(" QUESTIONS ", Kind::reviewWidth, listed, top, current);
        if (k <= 0) break;
        showInformation(Kind::infoLines(Kind::reviewRecord(k)));
      }
      top = 1;
      current = 1;
    }
  }
}

}  // namespace

void runMultipleChoiceQuiz(const std::string& fileName) { runChoiceDriver<MultipleChoiceKind>(fileName); }

void runTypedAnswerTest(const std::string& fileName) { runChoiceDriver<TypedAnswerKind>(fileName); }

}  // namespace qp
