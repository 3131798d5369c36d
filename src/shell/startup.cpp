#include "shell/startup.h"

#include "platform/console.h"
#include "play/drivers.h"
#include "shell/main_menu.h"
#include "ui/console_helpers.h"
#include "ui/keys.h"
#include "ui/kit.h"
#include "ui/text.h"

namespace qp {

std::string takeArgument(int argc, char** argv) {
  if (argc < 2 || !argv[1]) return {};
  std::string a = argv[1];
  return a.size() > 255 ? a.substr(0, 255) : a;
}

namespace {

void endWithMessage(const char* message) {
  console::writeLine(message);
  timedWait(6000);
}

}  // namespace

void dispatchArgument(const std::string& argument) {
  hideCursor();
  if (argument.empty()) {
    runMainMenu();
    setTextColours(7, 0);
    console::clear();
    return;
  }
  // The "." and the extension are taken from the file-name part: a directory part
  // such as "./" or "../quizzes/" is common on Linux.
  size_t slash = argument.rfind('/');
  std::string fileName = slash == std::string::npos ? argument : argument.substr(slash + 1);
  size_t dot = fileName.find('.');
  if (dot == std::string::npos) {
    endWithMessage(kNoExtensionMessage);
  } else if (!fileExists(argument)) {
    endWithMessage(kNotFoundMessage);
  } else {
    std::string ext = upperCase(fileName.substr(dot + 1, 3));
    if (ext == "QIZ") runMatchingQuiz(argument);
    else if (ext == "TST") runTypedAnswerTest(argument);
    else if (ext == "MLT") runMultipleChoiceQuiz(argument);
  }
  setTextColours(7, 0);
  console::clear();
}

int startPlayer(const std::string& argument, bool programIntact) {
  console::reset();
  resetWindows();
  initKeyReader();
  // Black background, the foreground as it was.
  console::setAttr(static_cast<uint8_t>(console::attr() & 0x0F));
  console::clear();
  hideCursor();
  if (!programIntact) {
    console::writeLine(kDamagedMessage);
    timedWait(6000);
    return 1;
  }
  dispatchArgument(argument);
  showCursor();
  console::clear();
  return 0;
}

}  // namespace qp
