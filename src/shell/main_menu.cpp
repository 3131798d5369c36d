#include "shell/main_menu.h"

#include <algorithm>
#include <array>

#include "platform/console.h"
#include "platform/dos_files.h"
#include "play/drivers.h"
#include "play/play_setup.h"
#include "ui/console_helpers.h"
#include "ui/kit.h"
#include "ui/list_browser.h"
#include "ui/list_table.h"
#include "ui/popup_menu.h"
#include "ui/screen_furniture.h"

namespace qp {

namespace {

std::string gChosen;  // the directory's name of the file last picked

struct QuizKind {
  const char* mask;
  const char* extension;
  void (*driver)(const std::string&);
};

const QuizKind kKinds[3] = {
    {"*.qiz", ".qiz", runMatchingQuiz},
    {"*.tst", ".tst", runTypedAnswerTest},
    {"*.mlt", ".mlt", runMultipleChoiceQuiz},
};

}  // namespace

PopUpMenuRecord mainMenuRecord() {
  PopUpMenuRecord m;
  menuDefaults(m);
  m.title = " QUIZ  and TEST MENU ";
  m.secondTitle = "";
  m.items = {" Quizzes ", " Tests ", " Mult-Choice ", " Quit "};
  m.columns = 1;
  m.prefix = ItemPrefix::Numbers;
  m.centreX = true;
  m.top = 10;
  m.borderStyle = 2;
  m.shadow = true;
  m.highlightFore = 15;
  m.highlightBack = 4;
  m.itemFore = 0;
  m.itemBack = 3;
  m.frameFore = 1;
  m.frameBack = 3;
  m.titleFore = 15;
  m.titleBack = 3;
  m.margin = 3;
  m.escapeLeaves = false;
  return m;
}

namespace {

void shadeScreen() {
  console::setAttr(static_cast<uint8_t>((console::attr() & 0x8F) | 0x10));  // blue background
  fillArea(1, 1, 80, 25, 1, 0, 178);
}

}  // namespace

std::string chooseQuizFile(const std::string& mask) {
  if (!fileExists(mask)) {
    showMessage(30, 5, 14, 4, 2, " No Files were found.");
    return {};
  }
  int top = 1, current = 1, n = 0;
  std::array<std::string, kListTableSize + 1> foundNames;  // as the directory gave them
  // The list holds 100 names: the search ends at the hundredth, however large the folder.
  searchDirectory(mask, [&](const DirEntry& e) {
    if (e.isDirectory || e.isHidden || e.isSystem) return true;
    setListEntry(++n, stripExtension(e.name));
    foundNames[static_cast<size_t>(n)] = e.name;
    return n < kListTableSize;
  });
  if (n == 0) {
    // Only directories or hidden files matched: nothing can be picked.
    showMessage(30, 5, 14, 4, 2, " No Files were found.");
    return {};
  }
  drawTitleBar("", 1, 2);
  int r = browseList("Files", 10, n, top, current);
  gChosen = r > 0 ? foundNames[static_cast<size_t>(r)] : std::string();
  return r > 0 ? listTable[static_cast<size_t>(r)].text : std::string();
}

std::string quizFileToOpen(const std::string& chosen, const std::string& extension) {
  // A name with more than one "." (possible on Linux, never on DOS) would lose its
  // middle part and name another file, or none: such a file is opened by its own name.
  if (std::count(gChosen.begin(), gChosen.end(), '.') > 1) return gChosen;
  return chosen + extension;
}

void runMainMenu() {
  const PopUpMenuRecord menu = mainMenuRecord();
  seedRandomFromTimeOfDay();
  shadeScreen();
  int item = 1;
  for (;;) {
    flushKeyboard();
    popUpMenu(menu, item);
    if (item == 4) return;
    const QuizKind& kind = kKinds[item - 1];
    std::string name = chooseQuizFile(kind.mask);
    flushKeyboard();
    if (!name.empty()) kind.driver(quizFileToOpen(name, kind.extension));
    shadeScreen();
  }
}

}  // namespace qp
