// SPDX-License-Identifier: MIT
// File names DOS could not hold, picked from the file list of a real terminal: a UTF-8
// name is listed in its own letters (through code page 437) and a name longer than the
// list's 60 characters opens as well; each opens by its real name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/pty_player.h"

namespace qp::e2e {
namespace {

constexpr Ms kWait{10000};

std::string exampleQuiz() {
  std::ifstream in(std::string(QP_BUILD_DIR) + "/examples/CAPITALS.QIZ", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FileNamesE2E, UnicodeAndLongNamesAreListedAndOpenedByTheirRealNames) {
  const std::string quiz = exampleQuiz();
  ASSERT_FALSE(quiz.empty());
  const std::string longName(61, 'L');
  PtyPlayer player;
  player.writeFile("\xC3\x84rger.QIZ", quiz);
  player.writeFile(longName + ".QIZ", quiz);
  ASSERT_TRUE(player.start({.captureStderr = true})) << player.error();
  for (const std::string& shown : {std::string("\xC3\x84rger"), std::string(8, 'L')}) {
    SCOPED_TRACE(shown);
    ASSERT_TRUE(player.waitForText(" QUIZ  and TEST MENU ", kWait)) << player.dump();
    player.send("1");
    ASSERT_TRUE(player.waitForText("  " + shown, kWait)) << player.dump();
    ASSERT_TRUE(player.waitForText("ESC or Mouse Right Button to exit.", kWait)) << player.dump();
    int row = 1;
    while (row <= 25 && player.row(row).find("  " + shown) == std::string::npos) ++row;
    // The list's first entry is current: move down to the one wanted.
    int first = row;
    while (first > 1 && player.row(first - 1).find("\u2551  ") != std::string::npos) --first;
    for (int i = first; i < row; ++i) player.send(keys::Down);
    player.send(keys::Enter);
    ASSERT_TRUE(player.waitForText("contains 20 question(s).", kWait)) << player.dump();
    player.send("q");  // Quit on the title screen: back to the menu
    ASSERT_TRUE(player.waitForTextGone("contains 20 question(s).", kWait)) << player.dump();
  }
  ASSERT_TRUE(player.waitForText(" QUIZ  and TEST MENU ", kWait)) << player.dump();
  player.send("4");
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_EQ(player.status().code, 0);
  EXPECT_EQ(player.stderrText(), "");
}

}  // namespace
}  // namespace qp::e2e
