// SPDX-License-Identifier: MIT
// The start-up and dispatch as far as they show on the test machine: the messages and
// their wait, the silent ends, the drivers chosen, and the command-line argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/console.h"
#include "platform/io_error.h"
#include "platform/video.h"
#include "shell/startup.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/keys.h"

namespace qp::test {
namespace {

namespace fs = std::filesystem;

// A folder of its own for the files a test names.
class Startup : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return dir.path(name); }
  TempDir dir;
};

std::string shownRow(const VideoMemory& v, int row, int from, int to) {
  std::string s;
  for (int c = from; c <= to; ++c) s.push_back(static_cast<char>(v.at(c, row).ch));
  return s;
}

// The screen the player leaves: blank, light grey on black, the normal cursor.
::testing::AssertionResult finalScreen() {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      if (!(video().at(c, r) == Cell{' ', 0x07}))
        return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ") is not cleared\n"
                                             << dumpScreen();
  if (video().cursorShape != CursorShape::Normal)
    return ::testing::AssertionFailure() << "the cursor is not normal";
  return ::testing::AssertionSuccess();
}

TEST_F(Startup, MessagesAndTheirWait) {
  const struct {
    const char* name;
    std::string argument;
    std::string message;
  } cases[] = {
      {"no dot", "QUIZ", kNoExtensionMessage},
      {"a dot only in the directory part", at("sub.d/quiz"), kNoExtensionMessage},
      {"no such file", at("QUIZ.QIZ"), kNotFoundMessage},
      {"no such directory", "../qp-no-such-dir/quiz.qiz", kNotFoundMessage},
  };
  for (const auto& c : cases) {
    TestMachine m;
    video().put(40, 12, 'X', 0x4E);                   // whatever was on the screen before
    EXPECT_EQ(startPlayer(c.argument), 1) << c.name;  // the messages end in failure
    const VideoMemory& shown = m.terminal.shown;
    std::string message = c.message;
    EXPECT_EQ(shownRow(shown, 1, 1, static_cast<int>(message.size())), message) << c.name;
    EXPECT_EQ(shown.at(1, 1).attr, 0x07) << c.name;
    EXPECT_EQ(shown.at(40, 12), (Cell{' ', 0x07})) << c.name << ": the screen was cleared first";
    EXPECT_EQ(shown.cursorRow, 2) << c.name;  // the line was ended
    EXPECT_EQ(shown.cursorShape, CursorShape::Off) << c.name;
    EXPECT_EQ(m.clock.now, 1000u + 5900) << c.name;
    EXPECT_TRUE(finalScreen()) << c.name;
  }
}

TEST_F(Startup, AKeyCutsTheWaitShort) {
  TestMachine m;
  m.key('x', 2050);
  EXPECT_EQ(startPlayer("QUIZ"), 1);
  EXPECT_EQ(m.clock.now, 2050u);  // the moment it came
  EXPECT_TRUE(finalScreen());
}

TEST_F(Startup, AMouseButtonCutsTheWaitShort) {
  TestMachine m;
  m.click(1, 3333);
  EXPECT_EQ(startPlayer(at("NONE.TST")), 1);
  EXPECT_EQ(m.clock.now, 3333u);
}

TEST_F(Startup, SilentEnds) {
  std::ofstream(at("a.b.tst")) << "x";
  std::ofstream(at("a.b.qiz")) << "x";  // extension B.Q: no driver opens it
  std::ofstream(at("QUIZ")) << "x";
  std::ofstream(at("notes.txt")) << "x";
  const std::string cases[] = {at("a.b.tst"), at("a.b.qiz"), at("quiz."), at("notes.txt")};
  for (const std::string& argument : cases) {
    TestMachine m;
    std::string notice;
    EXPECT_EQ(startPlayer(argument, true, MouseModel::Pc, &notice), 1) << argument;
    EXPECT_EQ(notice, "quizplayer: " + argument + ": not a quiz file (.QIZ, .MLT or .TST)");
    EXPECT_EQ(m.clock.now, 1000u) << argument << ": no wait";
    EXPECT_TRUE(finalScreen()) << argument;
  }
}

// The matching-quiz driver opens what it is given, exactly as typed; an empty file
// stops it at its first read, which shows that the dispatch chose it and with what.
TEST_F(Startup, MatchingQuizzesGoToTheirDriverAsTyped) {
  std::ofstream(at("GEO.QIZ"));
  std::ofstream(at("quiz.Qiz"));
  std::ofstream(at("quiz.qizzz"));
  fs::create_directory(at("sub"));
  const std::string cases[] = {
      at("GEO.QIZ"),
      at("geo.qiz"),
      at("quiz.Qiz"),
      at("quiz.qizzz"),
      // A directory part with dots in it is not the extension.
      at("./GEO.QIZ"),
      at("sub/../GEO.QIZ"),
  };
  for (const std::string& argument : cases) {
    TestMachine m;
    try {
      startPlayer(argument);
      ADD_FAILURE() << argument << ": the matching-quiz driver did not read it";
    } catch (const IoErrorStop& e) {
      EXPECT_EQ(e.code(), kErrDiskRead) << argument;
      EXPECT_EQ(e.file(), argument);
    }
  }
}

TEST_F(Startup, DirectoryWithAQuizNameGoesToTheDriver) {
  fs::create_directory(at("QUIZ.QIZ"));
  TestMachine m;
  try {
    startPlayer(at("QUIZ.QIZ"));
    ADD_FAILURE() << "the matching-quiz driver did not open it";
  } catch (const IoErrorStop& e) {
    EXPECT_EQ(e.code(), kErrAccessDenied);
  }
}

TEST_F(Startup, NoArgumentRunsTheMainMenuToQuit) {
  TestMachine m;
  m.key('4', 2000);  // Quit (later than the menu's flush of the keyboard)
  EXPECT_EQ(startPlayer(""), 0);
  EXPECT_TRUE(finalScreen());
}

TEST_F(Startup, DamagedProgramWarnsAndStops) {
  TestMachine m;
  EXPECT_NE(startPlayer(at("QUIZ.QIZ"), false), 0);
  EXPECT_EQ(shownRow(m.terminal.shown, 1, 1, 20), std::string(kDamagedMessage).substr(0, 20));
}

TEST(TakeArgument, FirstWordAtMost255Characters) {
  std::string longName(300, 'a');
  char prog[] = "quizplayer";
  char a1[] = "GEO.QIZ";
  char a2[] = "more";
  char* argv1[] = {prog, a1, a2, nullptr};
  EXPECT_EQ(takeArgument(3, argv1), "GEO.QIZ");
  char* argv0[] = {prog, nullptr};
  EXPECT_EQ(takeArgument(1, argv0), "");
  char* argvLong[] = {prog, longName.data(), nullptr};
  EXPECT_EQ(takeArgument(2, argvLong), std::string(255, 'a'));
}

}  // namespace
}  // namespace qp::test
