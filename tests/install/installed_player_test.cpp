// SPDX-License-Identifier: MIT
// The installed (and stripped) player, started from where the install put it: it passes
// its own check, shows the main menu, and finds the installed example quizzes.
// Run by install_test.sh, which says where the player and the examples are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/pty_player.h"

namespace qp::e2e {
namespace {

constexpr const char* kDamaged = "The program file is damaged";

TEST(InstalledPlayer, StartsInTheMainMenuAndListsTheInstalledExamples) {
  const char* player = std::getenv("QP_INSTALLED_PLAYER");
  const char* examples = std::getenv("QP_INSTALLED_EXAMPLES");
  ASSERT_TRUE(player && examples) << "run by install_test.sh";

  PtyPlayer p;
  ASSERT_TRUE(p.start({.workDir = examples, .program = player})) << p.error();
  ASSERT_TRUE(p.waitForText(" QUIZ  and TEST MENU ", Ms(10000))) << p.dump();
  EXPECT_FALSE(p.everShown(kDamaged)) << p.dump();
  // Quizzes: the file list of the installed folder.
  p.send(keys::Enter);
  ASSERT_TRUE(p.waitForText("║  CAPITALS ║", Ms(5000))) << p.dump();
  p.send(keys::Esc);
  ASSERT_TRUE(p.waitForTextGone("═══Files═══", Ms(5000))) << p.dump();
  p.send("4");  // Quit
  ASSERT_TRUE(p.waitForExit(Ms(5000))) << p.dump();
  EXPECT_TRUE(p.status().exited) << p.status().describe();
  EXPECT_EQ(p.status().code, 0);
}

}  // namespace
}  // namespace qp::e2e
