// SPDX-License-Identifier: MIT
#include "rewards/program_runner.h"

#include "platform/machine.h"
#include "platform/pc_input.h"
#include "platform/waiting_points.h"
#include "ui/console_helpers.h"
#include "ui/keys.h"
#include "ui/kit.h"
#include "ui/text.h"

namespace qp {

namespace {

constexpr int kWindowLeft = 10, kWindowTop = 9, kWindowRight = 70, kWindowBottom = 15;
constexpr int kInnerWidth = kWindowRight - kWindowLeft - 1;

void writeCentred(int row, const std::string& text) {
  writeAt(kWindowLeft + 1, row, colours::kNoticeWindow, centreText(text, kInnerWidth, ' '));
}

bool isMouseMotion(KeyCode k) { return k >= key::MouseUp && k <= key::MouseRight; }

bool runsWithoutAsking() {
  std::string v = machine().host->environmentVariable(kRunProgramsVariable);
  return upperCase(v) == "YES";
}

}  // namespace

std::vector<std::string> commandWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  for (char c : command) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string shellQuote(const std::string& word) {
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') out += "'\\''";
    else out.push_back(c);
  }
  return out + "'";
}

std::vector<std::string> resolvedCommand(const std::string& command) {
  std::vector<std::string> words = commandWords(command);
  if (words.empty()) return words;
  std::string& program = words.front();
  if (program.find('/') == std::string::npos) {
    std::string here = machine().host->findProgramInCurrentFolder(program);
    if (!here.empty()) program = "./" + here;
  }
  return words;
}

std::string shellCommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) {
    if (!line.empty()) line.push_back(' ');
    line += shellQuote(w);
  }
  return line;
}

bool confirmProgramRun(const std::string& shownCommand) {
  openWindow(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom, colours::kNoticeWindow, 2);
  writeCentred(kWindowTop + 1, "This quiz wants to run a program:");
  writeCentred(kWindowTop + 3, shownCommand);
  writeCentred(kWindowTop + 5, "Run it?  Y = yes, any other key = no");
  // A key typed during the play must not answer for the user, nor one held down as the
  // window opens: its repeats come within a few dozen milliseconds. What arrives in the
  // first half second after the window is shown is dropped, buttons too.
  flushKeyboard();
  presentScreen();
  const uint64_t guardEnd = clockMs() + kAnswerGuardMs;
  while (clockMs() < guardEnd && pumpInputUntil(guardEnd)) {
    if (clockMs() >= guardEnd) break;  // it came as the guard ended: it counts
    flushKeyboard();
    resetMouse();
  }
  KeyCode k;
  do {
    k = getKey();
  } while (isMouseMotion(k));
  closeWindow();
  return k == 'Y' || k == 'y';
}

void runCommand(const std::string& command) {
  std::vector<std::string> words = resolvedCommand(command);
  // A command of blanks alone would run nothing.
  if (words.empty()) return;
  std::string shown;
  for (const std::string& w : words) shown += (shown.empty() ? "" : " ") + w;
  if (!runsWithoutAsking() && !confirmProgramRun(shown)) return;
  // The child writes over the screen as the user sees it now.
  presentScreen();
  Terminal& terminal = *machine().terminal;
  terminal.handOver();
  machine().host->runCommandLine(shellCommandLine(words));
  terminal.takeBack();
}

}  // namespace qp
