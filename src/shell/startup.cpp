#include "shell/startup.h"

#include <optional>

#include "platform/console.h"
#include "play/drivers.h"
#include "quizfiles/quiz_kinds.h"
#include "shell/main_menu.h"
#include "ui/console_helpers.h"
#include "ui/keys.h"
#include "ui/kit.h"
#include "version.h"

namespace qp {

std::string takeArgument(int argc, char** argv) {
  if (argc < 2 || !argv[1]) return {};
  std::string a = argv[1];
  return a.size() > 255 ? a.substr(0, 255) : a;
}

CommandLine readCommandLine(int argc, char** argv) {
  CommandLine line;
  std::string first = argc >= 2 && argv[1] ? argv[1] : "";
  if (first.empty() || first[0] != '-') {
    line.argument = takeArgument(argc, argv);
  } else if (first == "-h" || first == "--help") {
    line.action = CommandLineAction::Help;
  } else if (first == "-V" || first == "--version") {
    line.action = CommandLineAction::Version;
  } else {
    line.action = CommandLineAction::UsageError;
    line.argument = first;
  }
  return line;
}

std::string helpText() {
  return "Usage: quizplayer [FILE]\n"
         "       quizplayer -h | --help | -V | --version\n"
         "\n"
         "Plays matching quizzes (.QIZ), multiple-choice quizzes (.MLT) and typed-answer\n"
         "tests (.TST) on an 80 x 25 text screen: the FILE given, or without one, those of\n"
         "the current folder from a menu.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "A quiz file whose name begins with \"-\" is given as ./-name.\n"
         "\n"
         "Keys:\n"
         "  arrows, Home, End, PgUp, PgDn  move the highlight\n"
         "  Enter                          choose\n"
         "  Esc                            leave, back to the menu before\n"
         "  first letter of an item        choose it in a bottom-line menu\n"
         "  the mouse                      moves the highlight; the left button chooses,\n"
         "                                 the right one leaves\n"
         "  Ctrl-C, Ctrl-Z                 end the player, suspend it\n"
         "\n"
         "The manual: man quizplayer\n";
}

std::string versionText() { return std::string("quizplayer ") + kVersion + "\n"; }

std::string usageErrorText(const std::string& word) {
  return "quizplayer: unknown option '" + word + "' (see quizplayer --help)\n";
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
    setTextColours(colours::kPlainScreen);
    console::clear();
    return;
  }
  // The kind is read as the player always has, from the name's first "."; a folder's
  // "." ("./", "../quizzes/") does not count.
  const std::optional<std::string> extension = quizExtensionOf(argument);
  if (!extension) {
    endWithMessage(kNoExtensionMessage);
  } else if (!fileExists(argument)) {
    endWithMessage(kNotFoundMessage);
  } else if (std::optional<QuizKind> kind = quizKindOfExtension(*extension)) {
    runQuizDriver(*kind, argument);
  }
  setTextColours(colours::kPlainScreen);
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
