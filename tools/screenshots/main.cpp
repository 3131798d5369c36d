// SPDX-License-Identifier: MIT
// screenshots: plays the real quizplayer in a pseudo-terminal and saves its main screens
// as SVG pictures, for the README. Each shot starts a fresh player in a copy of the
// example quizzes and types its way to one screen.
// Usage: screenshots --player PATH --examples DIR --out DIR [NAME...]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pty_player.h"
#include "platform/cp437.h"
#include "quizfiles/quiz_layouts.h"
#include "screen_svg.h"

namespace qp::screenshots {
namespace {

namespace fs = std::filesystem;
using e2e::Ms;
using e2e::PtyPlayer;
namespace keys = e2e::keys;

constexpr Ms kWait{10000};
// Output that pauses this long is taken as a finished frame.
constexpr Ms kQuiet{300};

struct Config {
  std::string player;
  fs::path examples, out;
};

// One step on the way to a screen: wait until a text is on the screen (none: a short
// pause), then type the keys, or act on what the screen shows.
struct Step {
  std::string waitFor;
  std::string keys;
  std::function<bool(PtyPlayer&, const Config&)> act{};
};

struct Shot {
  std::string file;  // under the output folder
  std::vector<std::string> args;
  std::vector<Step> steps;
  std::string readyText;  // on the screen once it is the one to take
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The answer of every question of a matching quiz file, as the terminal shows them.
std::map<std::string, std::string> matchingAnswers(const std::string& bytes) {
  using L = MatchingLayout;
  auto text = [&](size_t record, int slot) {
    size_t at = record * L::recordSize + static_cast<size_t>(slot);
    size_t n = std::min<size_t>(static_cast<unsigned char>(bytes[at]), L::textCapacity);
    return cp437ToUtf8(bytes.substr(at + 1, n));
  };
  std::map<std::string, std::string> answerOf;
  for (size_t r = L::headerRecords; (r + 1) * L::recordSize <= bytes.size(); ++r)
    answerOf[text(r, L::questionSlot)] = text(r, L::answerSlot);
  return answerOf;
}

// Pairs the first `pairs` questions of the matching page on the screen (of n) with their
// answers; with `chooseNext`, also chooses the question after them, so that it blinks.
std::function<bool(PtyPlayer&, const Config&)> pairQuestions(int n, int pairs, bool chooseNext) {
  return [=](PtyPlayer& p, const Config& config) {
    auto answerOf = matchingAnswers(slurp(config.examples / "CAPITALS.QIZ"));
    std::vector<std::string> answers;
    for (int i = 1; i <= n; ++i) answers.push_back(trimRight(p.textAt(10 + i, 14, 50)));
    for (int q = 1; q <= pairs; ++q) {
      auto it = answerOf.find(trimRight(p.textAt(2 + q, 14, 50)));
      if (it == answerOf.end()) return false;
      int row = 0;
      for (int i = 0; i < n; ++i)
        if (answers[static_cast<size_t>(i)] == it->second) row = i + 1;
      if (row == 0) return false;
      if (q > 1) p.send(keys::Down);
      p.send(keys::Enter);
      for (int i = 1; i < row; ++i) p.send(keys::Down);
      p.send(keys::Enter);
      p.pump(Ms(100));
    }
    if (chooseNext) {
      p.send(keys::Down);
      p.send(keys::Enter);
    }
    return true;
  };
}

// The keys from the main menu to the first screen of a play of the first file of a kind:
// the kind's digit in the menu (1 quizzes, 2 tests, 3 multiple choice) and the count to
// answer "Enter Total :" with.
std::vector<Step> toFirstQuestion(const std::string& digit, const std::string& count) {
  return {
      {" QUIZ  and TEST MENU ", digit},
      {"═══Files═══", keys::Enter},             // the first file
      {"Press <ENTER> to Play.", keys::Enter},  // Play
      {"Enter Total :", count + "\r"},
      {"Press any key or Mouse Right Button to continue", " "},  // past the intro
  };
}

template <typename... More>
std::vector<Step> then(std::vector<Step> steps, More... more) {
  (steps.push_back(more), ...);
  return steps;
}

// The shots of the README: a file name, the player's arguments, the steps to its screen
// and a text that shows the screen is there.
std::vector<Shot> allShots() {
  const std::string matchingHelp = "Use Arrow keys or Mouse to move.";
  const std::string choiceHelp = "<ENTER> or Mouse Left Button to select.";
  const std::string typedHelp = "Type in your answer then press <ENTER> to continue.";
  return {
      {"main-menu.svg", {}, {}, " QUIZ  and TEST MENU "},
      {"matching-page.svg",
       {},
       then(toFirstQuestion("1", "8"), Step{matchingHelp, "", pairQuestions(8, 3, true)}),
       matchingHelp},
      {"multiple-choice.svg", {}, then(toFirstQuestion("3", "5"), Step{choiceHelp, keys::Down}), choiceHelp},
      {"typed-answer.svg", {}, then(toFirstQuestion("2", "5"), Step{typedHelp, "The answer"}), "The answer"},
      {"results.svg",
       {},
       then(toFirstQuestion("1", "8"), Step{matchingHelp, "", pairQuestions(8, 8, false)},
            Step{"Press <ENTER> to Continue.", keys::Enter}),
       "Press any key or Mouse Right Button to continue"},
  };
}

bool take(const Shot& shot, const Config& config) {
  PtyPlayer p;
  for (const auto& e : fs::directory_iterator(config.examples))
    if (e.is_regular_file()) fs::copy_file(e.path(), p.workDir() / e.path().filename());
  e2e::PlayerOptions o;
  o.program = config.player;
  o.args = shot.args;
  if (!p.start(o)) {
    std::fprintf(stderr, "%s: %s\n", shot.file.c_str(), p.error().c_str());
    return false;
  }
  for (const Step& step : shot.steps) {
    if (step.waitFor.empty()) p.pump(Ms(500));
    else if (!p.waitForText(step.waitFor, kWait)) {
      std::fprintf(stderr, "%s: \"%s\" never showed\n%s", shot.file.c_str(), step.waitFor.c_str(),
                   p.dump().c_str());
      return false;
    }
    if (!step.keys.empty()) p.send(step.keys);
    if (step.act && !step.act(p, config)) {
      std::fprintf(stderr, "%s: the screen was not as expected\n%s", shot.file.c_str(), p.dump().c_str());
      return false;
    }
  }
  if (!p.waitForText(shot.readyText, kWait)) {
    std::fprintf(stderr, "%s: \"%s\" never showed\n%s", shot.file.c_str(), shot.readyText.c_str(),
                 p.dump().c_str());
    return false;
  }
  // The whole frame: until the output has paused.
  for (size_t before = p.output().size();;) {
    p.pump(kQuiet);
    if (p.output().size() == before) break;
    before = p.output().size();
  }
  std::ofstream out(config.out / shot.file, std::ios::binary | std::ios::trunc);
  out << renderSvg(capturePcScreen(p));
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", (config.out / shot.file).c_str());
    return false;
  }
  std::printf("%s\n", (config.out / shot.file).c_str());
  return true;
}

int usage() {
  std::fprintf(stderr, "usage: screenshots --player PATH --examples DIR --out DIR [SHOT...]\n");
  return 2;
}

}  // namespace
}  // namespace qp::screenshots

int main(int argc, char** argv) {
  using namespace qp::screenshots;
  Config config;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--player") && hasValue) config.player = argv[++i];
    else if (!std::strcmp(argv[i], "--examples") && hasValue) config.examples = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && hasValue) config.out = argv[++i];
    else if (argv[i][0] == '-') return usage();
    else only.push_back(argv[i]);
  }
  if (config.player.empty() || config.examples.empty() || config.out.empty()) return usage();
  config.player = std::filesystem::absolute(config.player).string();
  std::filesystem::create_directories(config.out);
  bool allTaken = true;
  for (const Shot& shot : allShots()) {
    if (!only.empty() && std::find(only.begin(), only.end(), shot.file) == only.end()) continue;
    allTaken = take(shot, config) && allTaken;
  }
  return allTaken ? 0 : 1;
}
