// SPDX-License-Identifier: MIT
// The frames beside dialog and whiptail, in the same run: bytes for the first frame
// and for one key on each kind of screen, the floor of each change, and the write calls
// a frame takes (counted by strace). The floor is what the change cannot cost less
// than when sent plainly: for every stretch of changed cells on a row one cursor move,
// one combined colour sequence wherever the look changes, and the cells' text.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "measures.h"
#include "support/temp_dir.h"

namespace qp::bench {

namespace {

using e2e::Ms;
using e2e::PtyPlayer;
using SteadyClock = std::chrono::steady_clock;
using WallClock = std::chrono::system_clock;

constexpr Ms kTimeout{5000};
constexpr Ms kQuiet{100};
constexpr const char* kStrace = "/usr/bin/strace";
// strace runs per figure: the write calls are the same in every run.
constexpr int kStraceRuns = 3;

struct Program {
  std::string name, path;
};

// One change on one program's screen: how to start it and reach the screen, and the
// key (none: the first frame itself).
struct Change {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<Step> keysToReach;
  std::string readyText;
  std::string key;
};

// A look of a cell, for the floor.
struct CellLook {
  std::string text;
  int fg = -1, bg = -1;
  bool bold = false, underline = false, blink = false, reverse = false;
  bool operator==(const CellLook&) const = default;
};
using Screen = std::vector<std::vector<CellLook>>;

Screen snapshot(const PtyPlayer& p) {
  Screen s(static_cast<size_t>(p.rows()), std::vector<CellLook>(static_cast<size_t>(p.cols())));
  for (int r = 1; r <= p.rows(); ++r)
    for (int c = 1; c <= p.cols(); ++c) {
      const e2e::CellInfo i = p.cell(r, c);
      s[r - 1][c - 1] = CellLook{
          i.text, e2e::colourIndex256(i.fg), e2e::colourIndex256(i.bg), i.bold, i.underline, i.blink, i.reverse};
    }
  return s;
}

std::string colourParam(int index, bool fg) {
  if (index < 0) return fg ? "39" : "49";
  if (index < 8) return std::string(fg ? "3" : "4") + std::to_string(index);
  if (index < 16) return std::string(fg ? "9" : "10") + std::to_string(index - 8);
  return std::string(fg ? "38;5;" : "48;5;") + std::to_string(index);
}

size_t sgrLength(const CellLook& l) {
  std::string p;
  auto add = [&](const std::string& s) { p += (p.empty() ? "" : ";") + s; };
  if (l.bold) add("1");
  if (l.underline) add("4");
  if (l.blink) add("5");
  if (l.reverse) add("7");
  add(colourParam(l.fg, true));
  add(colourParam(l.bg, false));
  return 3 + p.size();
}

size_t floorBytes(const Screen& before, const Screen& after) {
  size_t total = 0;
  bool havePen = false;
  CellLook pen;
  for (size_t r = 0; r < after.size(); ++r) {
    for (size_t c = 0; c < after[r].size();) {
      if (after[r][c] == before[r][c]) {
        ++c;
        continue;
      }
      total += 4 + std::to_string(r + 1).size() + std::to_string(c + 1).size();  // ESC [ r ; c H
      for (; c < after[r].size() && !(after[r][c] == before[r][c]); ++c) {
        CellLook look = after[r][c];
        look.text.clear();
        if (!havePen || !(look == pen)) total += sgrLength(look);
        pen = look;
        havePen = true;
        total += after[r][c].text.size();
      }
    }
  }
  return total;
}

Screen blankScreen(const PtyPlayer& p) {
  return Screen(static_cast<size_t>(p.rows()),
                std::vector<CellLook>(static_cast<size_t>(p.cols()), CellLook{" "}));
}

// Starts the program (under strace when a log is given) and brings it to the screen.
bool reachScreen(PtyPlayer& p, const Program& prog, const Change& ch, const std::string& straceLog) {
  for (const auto& [name, bytes] : ch.files) p.writeFile(name, bytes);
  e2e::PlayerOptions o;
  if (straceLog.empty()) {
    o.program = prog.path;
    o.args = ch.args;
  } else {
    o.program = kStrace;
    o.args = {"-f", "-qq", "-ttt", "-e", "trace=write", "-e", "signal=none", "-o", straceLog, prog.path};
    o.args.insert(o.args.end(), ch.args.begin(), ch.args.end());
  }
  if (!p.start(o)) return false;
  for (const Step& step : ch.keysToReach) {
    if (!p.waitForText(step.waitFor, kTimeout)) return false;
    p.send(step.key);
  }
  return p.waitForText(ch.readyText, kTimeout);
}

// The key as the terminal sends it: dialog asks for the cursor keys' application mode.
void press(PtyPlayer& p, const std::string& key) {
  if (key == e2e::keys::Down) p.pressKey(VTERM_KEY_DOWN);
  else p.send(key);
}

// Reads until the output has paused; the time of the last byte.
WallClock::time_point untilQuiet(PtyPlayer& p, size_t before) {
  size_t seen = before;
  auto last = SteadyClock::now();
  p.waitUntil(
      [&] {
        if (p.output().size() != seen) {
          seen = p.output().size();
          last = SteadyClock::now();
        }
        return seen != before && SteadyClock::now() - last >= kQuiet;
      },
      kTimeout);
  return WallClock::now() - std::chrono::duration_cast<WallClock::duration>(SteadyClock::now() - last);
}

struct Sample {
  bool ok = false;
  double bytes = 0, floor = 0;
};

Sample measureBytes(const Program& prog, const Change& ch) {
  Sample s;
  PtyPlayer p;
  if (!reachScreen(p, prog, ch, "")) return s;
  if (ch.key.empty()) {
    untilQuiet(p, 0);
    s.bytes = static_cast<double>(p.output().size());
    s.floor = static_cast<double>(floorBytes(blankScreen(p), snapshot(p)));
  } else {
    untilQuiet(p, 0);
    const Screen before = snapshot(p);
    const size_t at = p.output().size();
    press(p, ch.key);
    untilQuiet(p, at);
    s.bytes = static_cast<double>(p.output().size() - at);
    s.floor = static_cast<double>(floorBytes(before, snapshot(p)));
  }
  s.ok = s.bytes > 0;
  return s;
}

// Write calls from the key (or the start) until the answer was over.
int measureWrites(const Program& prog, const Change& ch, const std::filesystem::path& dir) {
  const std::string log = (dir / "strace.log").string();
  std::filesystem::remove(log);
  WallClock::time_point from, to;
  {
    PtyPlayer p;
    if (!reachScreen(p, prog, ch, log)) return -1;
    if (ch.key.empty()) {
      from = WallClock::time_point{};
      to = untilQuiet(p, 0);
    } else {
      untilQuiet(p, 0);
      const size_t at = p.output().size();
      from = WallClock::now();
      press(p, ch.key);
      to = untilQuiet(p, at);
    }
    // strace writes out its log as it leaves.
    kill(p.pid(), SIGTERM);
    p.waitForExit(Ms(3000));
  }
  std::ifstream in(log);
  std::string line;
  int writes = 0;
  const double lo = std::chrono::duration<double>(from.time_since_epoch()).count();
  const double hi = std::chrono::duration<double>(to.time_since_epoch()).count() + 0.001;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    long pid = 0;
    double t = 0;
    std::string call;
    if (!(fields >> pid >> t >> call)) continue;
    // Standard error carries no frame (dialog answers there as it ends).
    if (call.rfind("write(", 0) == 0 && call.rfind("write(2,", 0) != 0 && t >= lo && t <= hi) ++writes;
  }
  return writes;
}

// dialog and whiptail take the same arguments for these boxes.
std::vector<std::string> menuArgs(const std::string& text, int height, int listHeight,
                                  const std::vector<std::string>& items) {
  std::vector<std::string> a = {"--menu", text, std::to_string(height), "60", std::to_string(listHeight)};
  for (size_t i = 0; i < items.size(); ++i) {
    a.push_back(std::to_string(i + 1));
    a.push_back(items[i]);
  }
  return a;
}

std::vector<std::string> thirtyNames() {
  std::vector<std::string> names;
  for (int i = 1; i <= 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "QUIZ%02d.QIZ", i);
    names.push_back(name);
  }
  return names;
}

Change fromScenario(const Scenario& s, const std::string& key) {
  return Change{s.args, s.files, s.keysToReach, s.readyText, key};
}

// The changes measured, the player's and the counterpart of each in dialog and
// whiptail (none for the matching page, which they have no like of).
struct Measured {
  std::string what;
  std::optional<Change> player, box;
  std::optional<double> bytesGoal;
};

std::vector<Measured> changes() {
  const std::vector<std::string> menu = {"Quizzes", "Tests", "Mult-Choice", "Quit"};
  std::vector<std::string> radio = {"--radiolist", "Which answer is the bench's?", "15", "60", "5"};
  const char* answers[] = {"Right", "Wrong 1", "Wrong 2", "Wrong 3", "Wrong 4"};
  for (int i = 0; i < 5; ++i) {
    radio.push_back(std::string(1, static_cast<char>('A' + i)));
    radio.push_back(answers[i]);
    radio.push_back("off");
  }
  const std::string down = e2e::keys::Down;
  return {
      {"first frame, main menu", fromScenario(mainMenuScenario(), ""),
       Change{menuArgs("QUIZ and TEST MENU", 12, 4, menu), {}, {}, "Quizzes", ""}, 1600.0},
      {"main-menu move", fromScenario(mainMenuScenario(), down),
       Change{menuArgs("QUIZ and TEST MENU", 12, 4, menu), {}, {}, "Quizzes", down}, std::nullopt},
      {"list move, 30 entries", fromScenario(fileListScenario(), down),
       Change{menuArgs("Files", 20, 12, thirtyNames()), {}, {}, "QUIZ01.QIZ", down}, std::nullopt},
      {"matching page move", fromScenario(matchingPageScenario(), down), std::nullopt, std::nullopt},
      {"multiple-choice move", fromScenario(multipleChoiceScenario(), down),
       Change{radio, {}, {}, "Wrong 4", down}, std::nullopt},
      {"typed character", fromScenario(answerEditorScenario(), "x"),
       Change{{"--inputbox", "Type the bench's answer", "8", "40"}, {}, {}, "Type the bench", "x"}, 8.0},
  };
}

std::vector<Figure> framesBesideDialog(const BenchConfig& config) {
  std::vector<Program> programs = {{"quizplayer", config.player}};
  for (const char* box : {"dialog", "whiptail"}) {
    const std::string path = std::string("/usr/bin/") + box;
    if (std::filesystem::exists(path)) programs.push_back({box, path});
    else std::fprintf(stderr, "frames: %s is not installed: no figures beside it\n", path.c_str());
  }
  const bool haveStrace = std::filesystem::exists(kStrace);
  if (!haveStrace) std::fprintf(stderr, "frames: %s is not installed: no write calls counted\n", kStrace);
  test::TempDir logs{"qp-bench-strace"};
  std::vector<Figure> out;
  for (const Measured& m : changes()) {
    double playerBytes = -1, dialogBytes = -1;
    for (const Program& prog : programs) {
      const bool isPlayer = prog.name == "quizplayer";
      const std::optional<Change>& ch = isPlayer ? m.player : m.box;
      if (!ch) continue;
      Figure bytes{"bytes, " + m.what + ", " + prog.name, "B", {}, isPlayer ? m.bytesGoal : std::nullopt};
      Figure floor{"floor, " + m.what + ", " + prog.name, "B", {}, std::nullopt};
      Figure ratio{"bytes / floor, " + m.what + ", " + prog.name,
                   "x",
                   {},
                   isPlayer && !ch->key.empty() ? std::optional<double>(1.15) : std::nullopt};
      Figure writes{"write calls, " + m.what + ", " + prog.name, "", {}, std::nullopt};
      // By turns with the other programs would need their screens up at once; each
      // program's runs follow one another, and every figure is a byte count, which load
      // does not change.
      for (int i = 0; i < config.quickRuns; ++i) {
        const Sample s = measureBytes(prog, *ch);
        if (!s.ok) continue;
        bytes.samples.push_back(s.bytes);
        floor.samples.push_back(s.floor);
        if (s.floor > 0) ratio.samples.push_back(s.bytes / s.floor);
      }
      for (int i = 0; haveStrace && i < kStraceRuns; ++i) {
        const int w = measureWrites(prog, *ch, logs.dir());
        if (w >= 0) writes.samples.push_back(w);
      }
      if (!bytes.samples.empty()) {
        if (isPlayer) playerBytes = median(bytes.samples);
        if (prog.name == "dialog") dialogBytes = median(bytes.samples);
      }
      out.insert(out.end(), {bytes, floor, ratio, writes});
    }
    if (m.what == "main-menu move" && playerBytes > 0 && dialogBytes > 0)
      out.push_back(Figure{"bytes, main-menu move, quizplayer / dialog", "x", {playerBytes / dialogBytes}, 0.8});
  }
  return out;
}

}  // namespace

std::vector<MeasureGroup> frameMeasureGroups() { return {{"frames", framesBesideDialog}}; }

}  // namespace qp::bench
