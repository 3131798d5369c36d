// SPDX-License-Identifier: MIT
// The player in tmux, a terminal that calls itself xterm-256color when a user sets TERM
// so (a common setting) but repeats only ASCII characters: the description's rep
// would leave holes in every run of the shade. The player asks the terminal whether it
// really repeats, and the screen stays whole either way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace qp::e2e {
namespace {

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(TmuxE2E, TheScreenIsWholeWhereTheTerminalDoesNotRepeatWhatItsDescriptionSays) {
  if (run("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir("qp-tmux");
  const std::string socket = "-L qp-test-" + std::to_string(getpid()) + " -f /dev/null";
  const std::string start = "tmux " + socket + " new-session -d -x 80 -y 25 \"cd '" + dir.dir() +
                            "' && TERM=xterm-256color exec '" QP_PLAYER "'\"";
  ASSERT_EQ(std::system(start.c_str()), 0) << start;
  std::string screen;
  for (int i = 0; i < 200 && screen.find("QUIZ  and TEST MENU") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // polling tmux, not a wait of the player
    screen = run("tmux " + socket + " capture-pane -p");
  }
  run("tmux " + socket + " kill-server");
  ASSERT_NE(screen.find("QUIZ  and TEST MENU"), std::string::npos) << screen;
  std::string shade;
  for (int i = 0; i < 80; ++i) shade += "\u2593";
  EXPECT_EQ(screen.substr(0, screen.find('\n')), shade) << screen;
  EXPECT_NE(screen.find("\u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"), std::string::npos)
      << "the menu's frame is not whole:\n"
      << screen;
}

}  // namespace
}  // namespace qp::e2e
