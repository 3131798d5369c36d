// SPDX-License-Identifier: MIT
// The main menu beside dialog's menu of four items: spawn to first byte, spawn to the
// complete first frame, and the peak resident memory once the menu is up, for each
// program by turns (so that both meet the same load of the machine), 60 starts each.
#include "menu_measures.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "proc_stats.h"

namespace qp::bench {

namespace {

using e2e::Ms;
using e2e::PtyPlayer;
using SteadyClock = std::chrono::steady_clock;

constexpr Ms kTimeout{5000};
constexpr const char* kDialog = "/usr/bin/dialog";
constexpr int kStarts = 60;

double msBetween(SteadyClock::time_point a, SteadyClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct MenuStart {
  double firstByte = -1, frame = -1;
  long peakKb = -1;
};

// Starts the program in an empty folder, waits for its whole menu, lets the output settle
// and reads its peak memory, then ends it with its own key.
MenuStart startMenu(const std::string& program, const std::vector<std::string>& args,
                    const std::function<bool(PtyPlayer&)>& complete, const std::string& quitKey) {
  MenuStart m;
  PtyPlayer p;
  e2e::PlayerOptions o;
  o.program = program;
  o.args = args;
  if (!p.start(o)) return m;
  if (p.waitUntil([&] { return !p.output().empty(); }, kTimeout))
    m.firstByte = msBetween(p.startedAt(), SteadyClock::now());
  if (p.waitUntil([&] { return complete(p); }, kTimeout)) {
    m.frame = msBetween(p.startedAt(), SteadyClock::now());
    p.pump(Ms(100));
    m.peakKb = peakResidentKb(p.pid());
  }
  p.send(quitKey);
  if (!p.waitForExit(Ms(3000))) m = {};
  return m;
}

std::vector<Figure> menuBesideDialog(const BenchConfig& config) {
  Figure playerByte{"main menu: spawn to first byte, quizplayer", "ms", {}, std::nullopt};
  Figure playerFrame{"main menu: spawn to whole frame, quizplayer", "ms", {}, std::nullopt};
  Figure playerPeak{"main menu: VmHWM, quizplayer", "KiB", {}, std::nullopt};
  Figure dialogByte{"menu of 4: spawn to first byte, dialog", "ms", {}, std::nullopt};
  Figure dialogFrame{"menu of 4: spawn to whole frame, dialog", "ms", {}, std::nullopt};
  Figure dialogPeak{"menu of 4: VmHWM, dialog", "KiB", {}, std::nullopt};
  if (!std::filesystem::exists(kDialog)) {
    std::fprintf(stderr, "menu: %s is not installed: no figures beside it\n", kDialog);
    return {};
  }
  // The player's main menu is one frame: its last row and the last item are in it.
  auto playerComplete = [](PtyPlayer& p) { return p.screenContains("4  Quit") && p.row(25).size() >= 80; };
  // dialog draws its buttons last.
  auto dialogComplete = [](PtyPlayer& p) { return p.screenContains("4  Quit") && p.screenContains("<Cancel>"); };
  const std::vector<std::string> dialogArgs = {
      "--menu", "QUIZ and TEST MENU", "12", "40",  "4", "1", "Quizzes", "2", "Tests",
      "3",      "Multiple choice",    "4",  "Quit"};
  for (int i = 0; i < kStarts; ++i) {
    MenuStart q = startMenu(config.player, {}, playerComplete, "4");
    MenuStart d = startMenu(kDialog, dialogArgs, dialogComplete, e2e::keys::Esc);
    if (q.frame < 0 || d.frame < 0) continue;  // a pair counts only whole
    playerByte.samples.push_back(q.firstByte);
    playerFrame.samples.push_back(q.frame);
    playerPeak.samples.push_back(static_cast<double>(q.peakKb));
    dialogByte.samples.push_back(d.firstByte);
    dialogFrame.samples.push_back(d.frame);
    dialogPeak.samples.push_back(static_cast<double>(d.peakKb));
  }
  std::vector<Figure> out{playerByte, dialogByte, playerFrame, dialogFrame, playerPeak, dialogPeak};
  if (!playerFrame.samples.empty()) {
    out.push_back({"main menu, first byte: quizplayer / dialog",
                   "x",
                   {median(playerByte.samples) / median(dialogByte.samples)},
                   0.9});
    out.push_back({"main menu, whole frame: quizplayer / dialog",
                   "x",
                   {median(playerFrame.samples) / median(dialogFrame.samples)},
                   0.9});
    out.push_back({"main menu, VmHWM: quizplayer / dialog",
                   "x",
                   {median(playerPeak.samples) / median(dialogPeak.samples)},
                   1.0});
  }
  return out;
}

}  // namespace

std::vector<MeasureGroup> menuMeasureGroups() { return {{"menu-beside-dialog", menuBesideDialog}}; }

}  // namespace qp::bench
