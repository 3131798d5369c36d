// SPDX-License-Identifier: MIT
// The main menu over the shaded screen, and the file list of a kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/main_menu.h"
#include "support/quiz_fixtures.h"
#include "support/test_machine.h"
#include "ui/keys.h"
#include "ui/list_table.h"

namespace qp::test {
namespace {

// The menu flushes the keyboard before it waits, and the screen reaches the terminal
// only when the player waits: keys that come a moment later see the screen drawn.
uint64_t soon(TestMachine& m) { return m.clock.now + 1; }

// Runs with the current directory set to a fresh temporary folder.
class InFolder {
 public:
  InFolder() : old_(std::filesystem::current_path()) { std::filesystem::current_path(dir.dir()); }
  ~InFolder() { std::filesystem::current_path(old_); }
  void touch(const std::string& name) { std::ofstream(dir.path(name)) << "x"; }
  TempDir dir;

 private:
  std::filesystem::path old_;
};

TEST(MainMenu, FourEndsAtOnceOverTheShadedScreen) {
  TestMachine m;
  m.key('4', soon(m));
  runMainMenu();
  EXPECT_TRUE(m.terminal.script.empty());
  const VideoMemory& shown = m.terminal.shown;  // the screen while the menu waited
  auto cell = [&](int c, int r) { return shown.at(c, r); };
  EXPECT_EQ(cell(1, 1).ch, 178);
  EXPECT_EQ(cell(1, 1).attr, 0x01);
  EXPECT_EQ(cell(80, 25).ch, 178);
  EXPECT_EQ(cell(27, 10).ch, 201);
  EXPECT_EQ(cell(52, 18).ch, 188);
  EXPECT_EQ(cell(27, 10).attr, 0x31);
  EXPECT_EQ(cell(26, 11).attr, 0x00);  // shadow
  EXPECT_EQ(cell(26, 19).attr, 0x00);
  EXPECT_EQ(cell(50, 19).attr, 0x00);
  EXPECT_EQ(cell(51, 19).ch, 178);  // the shadow ends two columns short of the box
  std::string title;
  for (int c = 29; c < 29 + 21; ++c) title.push_back(static_cast<char>(cell(c, 11).ch));
  EXPECT_EQ(title, " QUIZ  and TEST MENU ");
  std::string first;
  for (int c = 32; c < 32 + 15; ++c) first.push_back(static_cast<char>(cell(c, 13).ch));
  EXPECT_EQ(first, "1  Quizzes     ");
  EXPECT_EQ(cell(31, 13).ch, 16);
  EXPECT_EQ(cell(31, 13).attr, 0x41);
  EXPECT_EQ(cell(32, 13).attr, 0x4F);
  EXPECT_EQ(cell(32, 14).attr, 0x30);
}

TEST(MainMenu, EscMovesToQuitAndEnterThenQuits) {
  TestMachine m;
  m.key(key::Esc, soon(m));
  m.key(key::Enter, soon(m) + 1);
  runMainMenu();
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_EQ(m.terminal.shown.at(31, 16).ch, 16);  // the marker on Quit
}

TEST(MainMenu, KindWithoutFilesShowsNoFilesAndComesBackOnThatItem) {
  TestMachine m;
  InFolder folder;
  folder.touch("GEO.QIZ");
  m.key('2', soon(m));             // Tests: no .tst file here
  m.key(key::Space, soon(m) + 1);  // closes the message
  m.key(key::Enter, soon(m) + 2);  // the menu is back on Tests: Enter opens it again
  m.key(key::Space, soon(m) + 3);
  m.key('4', soon(m) + 4);
  runMainMenu();
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_EQ(m.terminal.shown.at(31, 14).ch, 16);  // the marker on Tests as the menu waited
}

TEST(ChooseQuizFile, NoFileShowsTheMessageBox) {
  TestMachine m;
  InFolder folder;
  m.key(key::Enter, soon(m));
  EXPECT_EQ(chooseQuizFile("*.tst", ".tst"), "");
  // The message box as it waited: (30,5)-(52,7), yellow on red, text from column 31.
  const VideoMemory& s = m.terminal.shown;
  EXPECT_EQ(s.at(30, 5).ch, 201);
  EXPECT_EQ(s.at(52, 7).ch, 188);
  EXPECT_EQ(s.at(31, 6).attr, 0x4E);
  std::string text;
  for (int c = 31; c < 31 + 21; ++c) text.push_back(static_cast<char>(s.at(c, 6).ch));
  EXPECT_EQ(text, " No Files were found.");
}

TEST(ChooseQuizFile, ListsPlainFilesUpToTheirFirstDot) {
  TestMachine m;
  InFolder folder;
  folder.touch("GEO.QIZ");
  folder.touch("two.parts.qiz");
  folder.touch(".hidden.qiz");
  std::filesystem::create_directory(folder.dir.path("DIR.QIZ"));
  folder.touch("notes.txt");
  m.key(key::End);
  m.key(key::Enter);
  std::string picked = chooseQuizFile("*.qiz", ".qiz");
  // Exactly the two plain files, in the directory's order.
  const std::vector<FoundQuizFile> found = findQuizFiles("*.qiz");
  ASSERT_EQ(found.size(), 2u);
  std::vector<std::string> listed = {found[0].entryText, found[1].entryText};
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"GEO", "two"}));
  // The list showed them in that order: the screen's second entry is the one picked.
  EXPECT_TRUE(textAt(37, 7, found[1].entryText));
  EXPECT_EQ(picked, quizFileToOpen(found[1], ".qiz"));
}

TEST(ChooseQuizFile, TheDriverGetsTheBaseNameWithTheKindsExtensionUnlessThatNamesAnotherFile) {
  TestMachine m;
  InFolder folder;
  folder.touch("GEO.QIZ");
  folder.touch("two.parts.qiz");
  folder.touch("two.qiz");  // what "two" and the extension would name instead
  // Each of the two "two" entries opens its own file.
  std::vector<std::string> opened;
  for (int pick = 1; pick <= 3; ++pick) {
    for (int i = 1; i < pick; ++i) m.key(key::Down);
    m.key(key::Enter);
    opened.push_back(chooseQuizFile("*.qiz", ".qiz"));
  }
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{"GEO.qiz", "two.parts.qiz", "two.qiz"}));
}

// Names DOS could not hold: a UTF-8 name is listed in code page 437 (a stand-in for a
// character it lacks), a long one cut to 60 characters, a name that is not UTF-8 as its
// bytes; whatever the list shows, the pick opens the file by its own name.
TEST(ChooseQuizFile, NamesAreShownInCodePage437AndOpenedByTheirOwnNames) {
  TestMachine m;
  InFolder folder;
  const std::string longStem(61, 'A');
  const struct {
    std::string file;
    std::string entry;   // as listed, code page 437
    std::string opened;  // what the driver gets
  } cases[] = {
      {"GEO.QIZ", "GEO", "GEO.qiz"},
      {"\xC3\x84rger.QIZ", "\x8Erger", "\xC3\x84rger.QIZ"},  // Ä is 142
      {"Stra\xC3\x9F"
       "e.qiz",
       "Stra\xE1"
       "e",
       "Stra\xC3\x9F"
       "e.qiz"},                                                               // ß as 225
      {"\xE6\x97\xA5\xE6\x9C\xAC.QIZ", "??", "\xE6\x97\xA5\xE6\x9C\xAC.QIZ"},  // no such
      {"\xC4rger.QIZ", "\xC4rger", "\xC4rger.qiz"},                            // not UTF-8: its bytes, as stored
      {longStem + ".QIZ", std::string(60, 'A'), longStem + ".QIZ"},
  };
  for (const auto& c : cases) folder.touch(c.file);
  const std::vector<FoundQuizFile> found = findQuizFiles("*.qiz");
  ASSERT_EQ(found.size(), std::size(cases));
  for (size_t pick = 0; pick < found.size(); ++pick) {
    const auto* c = &cases[0];
    while (c->file != found[pick].fileName) ++c;
    SCOPED_TRACE(c->file);
    EXPECT_EQ(found[pick].entryText, c->entry);
    for (size_t i = 0; i < pick; ++i) m.key(key::Down);
    m.key(key::Enter);
    EXPECT_EQ(chooseQuizFile("*.qiz", ".qiz"), c->opened);
    // The list as it was shown: the entry stands on its own row, in its own bytes, as
    // far as the list's width of 8 characters goes.
    bool shown = false;
    for (int row = 6; row <= 11; ++row)
      shown = shown ||
              rowText(row).find("\xBA  " + (c->entry + "        ").substr(0, 8) + " \xBA") != std::string::npos;
    EXPECT_TRUE(shown) << dumpScreen();
  }
}

TEST(ChooseQuizFile, OnlyDirectoriesOrHiddenFilesCountAsNoFiles) {
  TestMachine m;
  InFolder folder;
  std::filesystem::create_directory(folder.dir.path("ONLY.QIZ"));
  folder.touch(".secret.qiz");
  m.key(key::Enter, soon(m));
  EXPECT_EQ(chooseQuizFile("*.qiz", ".qiz"), "");
  EXPECT_EQ(m.terminal.shown.at(30, 5).ch, 201);
}

TEST(ChooseQuizFile, MoreThanAHundredFilesListTheFirstHundred) {
  TestMachine m;
  InFolder folder;
  for (int i = 0; i < 120; ++i) folder.touch("Q" + std::to_string(i) + ".QIZ");
  m.key(key::End);
  m.key(key::Enter);
  std::string last = chooseQuizFile("*.qiz", ".qiz");
  const std::vector<FoundQuizFile> found = findQuizFiles("*.qiz");
  ASSERT_EQ(found.size(), 100u);
  EXPECT_EQ(last, found[99].entryText + ".qiz");
}

}  // namespace
}  // namespace qp::test
