// SPDX-License-Identifier: MIT
// The random-event soak: the real player in a pseudo-terminal, fed random keys, mouse
// reports with any numbers at all, pastes, resizes, suspends (Ctrl-Z) and stops from
// outside (SIGSTOP), from a seed. Every few
// hundred events the player is brought back to its main menu (the mouse let go, then
// Esc, Q and Enter), and
// whenever it ends it is started afresh, every other time with the pointing mouse
// (--mouse=point). It holds when the player never crashes, never
// prints a sanitizer report, always comes back to its menu (or ends with exit code 0),
// and leaves the terminal as it found it.
//
// Usage: qp_soak [--seed N] [--events N] [--seconds N] [--round N] [--player PATH]
//                [--examples DIR] [--on-screen] [--verbose]
// The run ends at whichever limit comes first; exit code 0 when it held, 1 when not.
// --on-screen keeps the numbers of mouse reports to the screen's cells.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pty_player.h"

namespace qp::soak {
namespace {

namespace fs = std::filesystem;
using e2e::Ms;
using e2e::PtyPlayer;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* kMenuTitle = " QUIZ  and TEST MENU ";

// Texts that show how far the random input took the player, tallied per start.
constexpr const char* kLandmarks[] = {
    "Use Mouse, Arrow keys, End, Home, PgUp",  // a file or review list
    "The Quiz",                                // the title screen of each kind
    "The Multiple Choice Quiz",
    "The Typed Answer Test",
    "How many questions do you want to try",            // the count prompt
    "Score :",                                          // a question screen
    "Press any key or Mouse Right Button to continue",  // results and information
    " Review the Questions ",                           // the review list
};

struct Options {
  uint64_t seed = 1;
  long events = 2000;
  double seconds = 60;
  int round = 300;  // events between two returns to the main menu
  std::string player;
  std::string examples;
  bool anyNumbers = true;  // mouse reports with numbers anywhere, not only on the screen
  bool verbose = false;
};

// The quiz files of the working folder: the examples, enough copies of one to fill and
// scroll the file list past its 100 names, and names a terminal shows in UTF-8.
std::vector<std::pair<std::string, std::string>> quizFiles(const Options& o) {
  std::vector<std::pair<std::string, std::string>> files;
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  for (const auto& e : fs::directory_iterator(o.examples))
    if (e.is_regular_file()) files.emplace_back(e.path().filename().string(), read(e.path()));
  std::string matching;
  for (const auto& [name, bytes] : files)
    if (name.size() > 4 && name.substr(name.size() - 4) == ".QIZ") matching = bytes;
  for (int i = 1; i <= 110; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "M%03d.QIZ", i);
    files.emplace_back(name, matching);
  }
  files.emplace_back("\xC3\x84rger.QIZ", matching);
  files.emplace_back(std::string(70, 'L') + ".QIZ", matching);
  return files;
}

class Soak {
 public:
  explicit Soak(const Options& o) : o_(o), rng_(o.seed), files_(quizFiles(o)) {}

  bool run() {
    const auto end = SteadyClock::now() + std::chrono::duration<double>(o_.seconds);
    if (!startPlayer()) return false;
    long sinceRound = 0;
    while (events_ < o_.events && SteadyClock::now() < end) {
      randomEvent();
      ++events_;
      if (!player_->running()) {
        if (!checkEnded("after event " + std::to_string(events_))) return false;
        if (!startPlayer()) return false;
        sinceRound = 0;
        continue;
      }
      if (++sinceRound >= o_.round) {
        sinceRound = 0;
        if (!backToMenu()) return false;
      }
    }
    if (player_->running() && !backToMenu()) return false;
    // The end: Quit from the menu, as a user leaves.
    for (int tries = 0; player_->running(); ++tries) {
      if (tries == 3) return fail("the player did not end after 4 on its menu");
      player_->send("4");
      if (player_->waitUntil([&] { return !player_->running(); }, Ms(5000))) break;
      if (!backToMenu()) return false;
    }
    if (!checkEnded("at the end")) return false;
    std::printf("soak held: seed %llu, %ld events, %d starts, %d returns to the menu\n",
                static_cast<unsigned long long>(o_.seed), events_, starts_, returns_);
    tally();
    for (size_t i = 0; i < std::size(kLandmarks); ++i)
      std::printf("  \"%s\" shown in %d of %d runs\n", kLandmarks[i], reached_[i], starts_);
    return true;
  }

 private:
  bool fail(const std::string& why) {
    std::fprintf(stderr, "soak FAILED (seed %llu, event %ld of start %d): %s\nlast events:\n",
                 static_cast<unsigned long long>(o_.seed), events_, starts_, why.c_str());
    for (const std::string& e : recent_) std::fprintf(stderr, "  %s\n", e.c_str());
    if (player_) {
      std::fprintf(stderr, "%s", player_->dump().c_str());
      std::fprintf(stderr, "player's stderr:\n%s\n", player_->stderrText().c_str());
    }
    return false;
  }

  void note(const std::string& what) {
    if (o_.verbose) std::fprintf(stderr, "%ld: %s\n", events_, what.c_str());
    recent_.push_back(what);
    if (recent_.size() > 30) recent_.erase(recent_.begin());
  }

  void tally() {
    if (!player_) return;
    for (size_t i = 0; i < std::size(kLandmarks); ++i)
      if (player_->everShown(kLandmarks[i])) ++reached_[i];
  }

  bool startPlayer() {
    tally();
    player_ = std::make_unique<PtyPlayer>();
    for (const auto& [name, bytes] : files_) player_->writeFile(name, bytes);
    e2e::PlayerOptions po;
    po.program = o_.player;
    po.captureStderr = true;
    if (starts_ % 2 == 1) po.args = {"--mouse=point"};
    if (!player_->start(po)) return fail("cannot start the player: " + player_->error());
    ++starts_;
    note(starts_ % 2 == 0 ? "start, the pointing mouse" : "start");
    if (!atMenu(Ms(20000))) return fail("the main menu did not come at the start");
    return true;
  }

  // The menu is there, drawn to its last row.
  bool atMenu(Ms timeout) {
    return player_->waitUntil(
        [&] { return player_->screenContains(kMenuTitle) && player_->textAt(25, 1, 1) != " "; }, timeout);
  }

  // Esc, Q and Enter, over and over, leave every screen: lists and bar menus go back,
  // waits end, a count prompt takes an empty line as no play, a page is answered to its
  // end. A player that does not come back to the menu (or end) in time has stopped
  // answering.
  bool backToMenu() {
    player_->resize(25, 80);
    // A press whose release never came holds the button down, and a held button
    // repeats its code before any key: the user lets go of the mouse first.
    player_->send(e2e::mouse::release(e2e::mouse::Left, 40, 13) +
                  e2e::mouse::release(e2e::mouse::Middle, 40, 13) +
                  e2e::mouse::release(e2e::mouse::Right, 40, 13));
    note("back to the menu");
    static const char* const round[] = {"\033", "q", "\r", "\r"};
    const auto deadline = SteadyClock::now() + std::chrono::seconds(60);
    for (int i = 0; SteadyClock::now() < deadline; ++i) {
      // Keys already sent may still be on their way and lead off the menu again: it
      // counts once it has stayed.
      if (atMenu(Ms(i == 0 ? 300 : 60))) {
        player_->pump(Ms(300));
        if (atMenu(Ms(0))) {
          ++returns_;
          return true;
        }
      }
      if (!player_->running()) return checkEnded("on the way back to the menu") && startPlayer();
      player_->send(round[i % 4]);
    }
    return fail("the player did not come back to its main menu");
  }

  // A player that ended: with exit code 0, silent on stderr, the terminal given back.
  bool checkEnded(const std::string& when) {
    if (!player_->waitForExit(Ms(15000))) return fail("the player did not finish ending " + when);
    const e2e::ExitStatus& st = player_->status();
    std::string err = player_->stderrText();
    for (const char* mark : {"Sanitizer", "runtime error:", "==ERROR", "LeakSanitizer"})
      if (err.find(mark) != std::string::npos) return fail("a sanitizer report " + when);
    if (!st.exited || st.code != 0) return fail("the player ended with " + st.describe() + " " + when);
    if (player_->altScreen()) return fail("the alternate screen is still on " + when);
    if (!player_->cursorVisible()) return fail("the cursor is still hidden " + when);
    if (player_->mouseMode() != 0) return fail("mouse reporting is still on " + when);
    termios now = player_->currentModes(), before = player_->initialModes();
    if (now.c_lflag != before.c_lflag || now.c_iflag != before.c_iflag || now.c_oflag != before.c_oflag)
      return fail("the terminal modes were not restored " + when);
    note("ended with exit code 0");
    return true;
  }

  // --- the random events ---

  uint64_t draw(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_); }
  bool chance(int percent) { return static_cast<int>(draw(100)) < percent; }

  // A number as a terminal could write it in a report: mostly on the screen, else
  // anywhere in (and past) the int range.
  std::string number(int onScreenLimit) {
    switch (o_.anyNumbers ? draw(10) : 4) {
      case 0: return std::to_string(draw(1ull << 32));                     // any 32-bit value
      case 1: return std::to_string(2147483647ull + draw(3));              // at the int limit
      case 2: return std::to_string(rng_()) + std::to_string(draw(1000));  // beyond any integer
      case 3: return "0";
      default: return std::to_string(1 + draw(static_cast<uint64_t>(onScreenLimit)));
    }
  }

  std::string key() {
    static const char* const keys[] = {
        "\r",         "\r",      "\r",       "\033",   " ",      "\t",       "\x7f",     "\b",
        "1",          "2",       "3",        "4",      "p",      "P",        "r",        "R",
        "q",          "Q",       "c",        "C",      "i",      "I",        "y",        "n",
        "0",          "5",       "9",        "-",      "\033[A", "\033[A",   "\033[B",   "\033[B",
        "\033[C",     "\033[D",  "\033OA",   "\033OB", "\033[H", "\033[F",   "\033[5~",  "\033[6~",
        "\033[2~",    "\033[3~", "\033[Z",   "\033OP", "\033OQ", "\033[15~", "\033[24~", "\033[1;5A",
        "\033[15;2~", "\033x",   "\033\033", "\033[",  "\033O",  "\x1a",     "\xc3\x84", "\xe2\x82\xac"};
    return keys[draw(sizeof keys / sizeof keys[0])];
  }

  std::string mouseReport() {
    static const int buttons[] = {0, 1, 2, 3, 32, 34, 35, 64, 65, 4, 8, 16, 0, 2, 35, 35};
    int b = buttons[draw(16)];
    if (chance(5)) b = static_cast<int>(draw(256));
    if (chance(15)) {
      // X10 form: three bytes after the introducer, each a value plus 32.
      std::string r = "\033[M";
      r += static_cast<char>(32 + (b & 0x63));  // button, motion and wheel bits
      r += static_cast<char>(33 + draw(223));
      r += static_cast<char>(33 + draw(223));
      return r;
    }
    return "\033[<" + std::to_string(b) + ";" + number(player_->cols()) + ";" + number(player_->rows()) +
           (chance(40) ? "m" : "M");
  }

  // Any byte but the two that end the player by its terminal's signals (Ctrl-C, Ctrl-\\):
  // those are ways out, tested on their own. Ctrl-Z stays: it suspends.
  char anyByte() {
    for (;;) {
      auto c = static_cast<char>(draw(256));
      if (c != '\x03' && c != '\x1c') return c;
    }
  }

  std::string paste() {
    std::string text;
    size_t n = 20 + draw(1500);
    for (size_t i = 0; i < n; ++i) {
      uint64_t k = draw(40);
      text += k == 0 ? '\r' : k == 1 ? '\033' : static_cast<char>(32 + draw(95));
    }
    if (chance(50)) text = "\033[200~" + text + "\033[201~";
    return text;
  }

  // Runs of keys a user types to get somewhere: a kind and its first file, Play and a
  // count, a page answered, the review. Random keys alone seldom type a count.
  std::string errand() {
    static const char* const errands[] = {"1\r",          "2\r", "3\r",      "p", "p5\r", "3\r",
                                          "\r\r\r\r\r\r", "r\r", "\033[B\r", "c", "i",    "12\r"};
    return errands[draw(sizeof errands / sizeof errands[0])];
  }

  // Input of one kind, noted with what it was.
  void type(const std::string& what, const std::string& bytes, bool showBytes = true) {
    note(what + (showBytes ? " " + printable(bytes) : " of " + std::to_string(bytes.size()) + " bytes"));
    player_->send(bytes);
  }

  std::string anyBytes() {
    std::string bytes;
    for (uint64_t i = 0, n = 1 + draw(8); i < n; ++i) bytes += anyByte();
    return bytes;
  }

  void randomEvent() {
    uint64_t kind = draw(100);
    if (kind < 12) {
      type("keys", errand());
    } else if (kind < 55) {
      type("key", key());
    } else if (kind < 60) {
      type("bytes", anyBytes());
    } else if (kind < 85) {
      type("mouse", mouseReport());
    } else if (kind < 89) {
      type("paste", paste(), false);
    } else if (kind < 96) {
      int rows = chance(30) ? 25 : 1 + static_cast<int>(draw(chance(20) ? 400 : 60));
      int cols = chance(30) ? 80 : 1 + static_cast<int>(draw(chance(20) ? 400 : 160));
      note("resize to " + std::to_string(cols) + " x " + std::to_string(rows));
      player_->resize(rows, cols);
    } else if (chance(50)) {
      note("suspend and resume");
      kill(player_->pid(), SIGTSTP);
      player_->pump(Ms(draw(20)));
      kill(player_->pid(), SIGCONT);
    } else {
      // A stop the player cannot catch, as a shell's kill -STOP or a debugger sends it.
      note("stop and continue from outside");
      kill(player_->pid(), SIGSTOP);
      player_->pump(Ms(draw(20)));
      kill(player_->pid(), SIGCONT);
    }
    player_->pump(Ms(draw(4) == 0 ? 15 : 2));
  }

  static std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
      if (c >= 32 && c < 127) {
        out += static_cast<char>(c);
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
      }
    }
    return out;
  }

  Options o_;
  std::mt19937_64 rng_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::unique_ptr<PtyPlayer> player_;
  std::vector<std::string> recent_;
  long events_ = 0;
  int starts_ = 0;
  int returns_ = 0;
  int reached_[std::size(kLandmarks)] = {};
};

void usage() {
  std::fprintf(stderr,
               "usage: qp_soak [--seed N] [--events N] [--seconds N] [--round N] [--player PATH]\n"
               "               [--examples DIR] [--on-screen] [--verbose]\n");
  std::exit(2);
}

}  // namespace
}  // namespace qp::soak

int main(int argc, char** argv) {
  qp::soak::Options o;
#ifdef QP_PLAYER
  o.player = QP_PLAYER;
#endif
#ifdef QP_EXAMPLES_DIR
  o.examples = QP_EXAMPLES_DIR;
#endif
  for (int i = 1; i < argc; ++i) {
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) qp::soak::usage();
      return argv[++i];
    };
    if (!std::strcmp(argv[i], "--seed")) o.seed = std::strtoull(value(), nullptr, 10);
    else if (!std::strcmp(argv[i], "--events")) o.events = std::atol(value());
    else if (!std::strcmp(argv[i], "--seconds")) o.seconds = std::atof(value());
    else if (!std::strcmp(argv[i], "--round")) o.round = std::atoi(value());
    else if (!std::strcmp(argv[i], "--player")) o.player = value();
    else if (!std::strcmp(argv[i], "--examples")) o.examples = value();
    else if (!std::strcmp(argv[i], "--on-screen")) o.anyNumbers = false;
    else if (!std::strcmp(argv[i], "--verbose")) o.verbose = true;
    else qp::soak::usage();
  }
  if (o.player.empty() || o.examples.empty() || o.events < 1 || o.seconds <= 0 || o.round < 1) qp::soak::usage();
  o.player = std::filesystem::absolute(o.player).string();
  return qp::soak::Soak(o).run() ? 0 : 1;
}
