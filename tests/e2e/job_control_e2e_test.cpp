// SPDX-License-Identifier: MIT
// The player as one job of a real job-control shell in the pseudo-terminal: started in
// the background, brought to the foreground, suspended with Ctrl-Z, stopped and
// continued from outside. libvterm shows what the user would see at each step.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "e2e/pty_player.h"

namespace qp::e2e {
namespace {

constexpr Ms kWait{10000};
constexpr const char* kNoExtension = "Please use the filename plus the extension .QIZ, .TST or .MLT";
constexpr const char* kPrompt = "shell>";  // PS1 is "shell> "; a row is read without its trailing blanks

// The state letter of a process in /proc: T when stopped, S when asleep.
char processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// How often the process has given up the processor: it grows whenever it has run.
long contextSwitches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  long total = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find("ctxt_switches:") != std::string::npos)
      total += std::atol(line.substr(line.find(':') + 1).c_str());
  return total;
}

class JobControlE2E : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure()) std::cerr << "At the end of the test:\n" << shell.dump() << "\n";
    if (playerPid > 0) kill(playerPid, SIGKILL);
  }

  // An interactive shell with job control, without line editing, so that at its prompt
  // the terminal is in the cooked mode the shell found it in.
  void startShell() {
    ASSERT_TRUE(shell.start({.args = {"--norc", "--noprofile", "--noediting", "-i"},
                             .env = {{"PS1", std::string(kPrompt) + " "}},
                             .program = "/bin/bash"}))
        << shell.error();
    ASSERT_TRUE(shell.waitForText(kPrompt, kWait)) << shell.dump();
  }

  // What the shell's jobs command says of the player, through a file: the screen may be
  // the player's.
  std::string jobs() {
    // The mark as echoed ("listed' 'N") is not the mark as printed.
    const std::string n = std::to_string(++listings);
    shell.send("jobs > jobs.txt; echo listed' '" + n + "\r");
    EXPECT_TRUE(shell.waitUntil(
        [&] { return shell.output().find("\nlisted " + n + "\r\n") != std::string::npos; }, kWait));
    std::ifstream in(shell.workDir() / "jobs.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  bool stopped() {
    return shell.waitUntil([&] { return processState(playerPid) == 'T'; }, kWait);
  }
  bool playerScreen() {
    return shell.waitUntil([&] { return shell.altScreen() && shell.row(1) == kNoExtension; }, kWait);
  }
  bool raw() { return !(shell.currentModes().c_lflag & ICANON); }

  PtyPlayer shell;
  pid_t playerPid = -1;
  int listings = 0;
};

TEST_F(JobControlE2E, InTheBackgroundItWaitsAndEachContinueTakesTheTerminalBack) {
  ASSERT_NO_FATAL_FAILURE(startShell());
  const termios shellModes = shell.currentModes();
  shell.send(std::string(QP_PLAYER) + " QUIZ & echo \"started $!\"\r");
  ASSERT_TRUE(shell.waitUntil([&] { return std::regex_search(shell.output(), std::regex("started [0-9]+\r\n")); },
                              kWait));
  std::smatch m;
  std::regex_search(shell.output(), m, std::regex("started ([0-9]+)\r\n"));
  playerPid = std::atoi(m[1].str().c_str());

  // Started in the background: stopped before it touched the terminal.
  ASSERT_TRUE(stopped()) << shell.dump();
  EXPECT_NE(jobs().find("Stopped"), std::string::npos);
  EXPECT_FALSE(shell.everAltScreen());
  EXPECT_EQ(shell.currentModes().c_lflag, shellModes.c_lflag);

  // Brought to the foreground: its screen, raw, the cursor hidden.
  shell.send("fg\r");
  ASSERT_TRUE(playerScreen()) << shell.dump();
  EXPECT_TRUE(raw());
  EXPECT_FALSE(shell.cursorVisible());

  // Ctrl-Z gives the terminal back; fg takes it again, with the cursor hidden again.
  shell.send("\x1a");
  ASSERT_TRUE(shell.waitUntil([&] { return !shell.altScreen() && shell.screenContains("Stopped"); }, kWait))
      << shell.dump();
  EXPECT_TRUE(shell.cursorVisible());
  EXPECT_FALSE(raw());
  shell.send("fg\r");
  ASSERT_TRUE(playerScreen()) << shell.dump();
  EXPECT_TRUE(raw());
  EXPECT_FALSE(shell.cursorVisible());

  // Stopped from outside: the shell takes the terminal over the player's screen.
  kill(playerPid, SIGSTOP);
  ASSERT_TRUE(stopped());
  ASSERT_TRUE(shell.waitForText(kPrompt, kWait)) << shell.dump();
  EXPECT_NE(jobs().find("Stopped"), std::string::npos);
  // Continued from outside while the shell has the terminal: it stops itself again at
  // once, before it touches the terminal.
  const size_t before = shell.output().size();
  const long switches = contextSwitches(playerPid);
  kill(playerPid, SIGCONT);
  ASSERT_TRUE(shell.waitUntil(
      [&] { return contextSwitches(playerPid) != switches && processState(playerPid) == 'T'; }, kWait));
  EXPECT_FALSE(raw());
  EXPECT_EQ(shell.output().find("\033[?1049h", before), std::string::npos) << "the player drew in the background";

  // In the foreground again: the whole screen drawn again over what the shell wrote,
  // raw, the cursor hidden.
  shell.send("fg\r");
  ASSERT_TRUE(playerScreen()) << shell.dump();
  ASSERT_TRUE(
      shell.waitUntil([&] { return !shell.screenContains("Stopped") && !shell.screenContains(kPrompt); }, kWait))
      << shell.dump();
  EXPECT_TRUE(raw());
  EXPECT_FALSE(shell.cursorVisible());

  // A key ends the message; the shell has its terminal back as it was.
  shell.send("x");
  ASSERT_TRUE(shell.waitUntil([&] { return !shell.altScreen() && shell.screenContains(kPrompt); }, kWait))
      << shell.dump();
  playerPid = -1;
  EXPECT_TRUE(shell.cursorVisible());
  EXPECT_EQ(shell.mouseMode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_EQ(shell.currentModes().c_lflag, shellModes.c_lflag);
  EXPECT_EQ(shell.currentModes().c_iflag, shellModes.c_iflag);
  shell.send("exit\r");
  EXPECT_TRUE(shell.waitForExit(kWait));
}

TEST(JobControlWithoutAShellE2E, CtrlZInItsOwnSessionTakesTheTerminalBackAtOnce) {
  // Started as the session's own program (as a terminal window runs a command), the
  // player's process group is orphaned: the kernel does not stop it for Ctrl-Z, and no
  // continue ever comes. It gives the terminal back and takes it again at once.
  PtyPlayer player;
  ASSERT_TRUE(player.start({.args = {"QUIZ"}})) << player.error();
  ASSERT_TRUE(player.waitForTextAt(1, 1, kNoExtension, kWait)) << player.dump();
  const size_t before = player.output().size();
  player.send("\x1a");
  // Left (the main screen entered) and entered again after that.
  ASSERT_TRUE(player.waitUntil(
      [&] {
        const size_t left = player.output().find("\033[?1049l", before);
        return left != std::string::npos && player.output().find("\033[?1049h", left) != std::string::npos &&
               player.altScreen() && player.row(1) == kNoExtension;
      },
      kWait))
      << player.dump();
  EXPECT_FALSE(player.currentModes().c_lflag & ICANON);
  EXPECT_FALSE(player.cursorVisible());
  EXPECT_NE(player.mouseMode(), VTERM_PROP_MOUSE_NONE);
  player.send("x");
  ASSERT_TRUE(player.waitForExit(kWait)) << player.dump();
  EXPECT_EQ(player.status().code, 1);
  EXPECT_TRUE(player.restoreFaults().empty());
}

}  // namespace
}  // namespace qp::e2e
