#include "platform/tty_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/curses_api.h"
#include "platform/job_control.h"
#include "platform/mouse_modes.h"
#include "platform/terminal_restore.h"

namespace qp {

namespace {

// What curses is told of a terminal larger than this: the 80 x 25 screen is centred in
// that much of it. Curses keeps several cells per cell of the terminal and repaints
// them all, so a window of 20,000 x 20,000 would take gigabytes and seconds; a 4K
// display at its smallest font is about 640 x 320.
constexpr int kMaxRows = 320, kMaxCols = 640;

TtyTerminal* gTty = nullptr;

// A capability's bytes as they are written without curses: its padding ("$<50>", a
// delay for terminals of long ago) is left out.
void appendCap(std::string& out, const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (!s || s == reinterpret_cast<char*>(-1)) return;
  while (*s) {
    if (s[0] == '$' && s[1] == '<') {
      const char* end = std::strchr(s, '>');
      if (end) {
        s = end + 1;
        continue;
      }
    }
    out += *s++;
  }
}

bool capPresent(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s && s != reinterpret_cast<char*>(-1) && *s;
}

bool realSize(int& rows, int& cols) {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

// Curses reads the size itself when it starts; for a giant window it is handed the
// capped size through the environment, which is then put back as it was.
class CappedSizeForCurses {
 public:
  CappedSizeForCurses() {
    int rows, cols;
    if (!realSize(rows, cols) || (rows <= kMaxRows && cols <= kMaxCols)) return;
    active_ = true;
    save("LINES", lines_, hadLines_);
    save("COLUMNS", columns_, hadColumns_);
    setenv("LINES", std::to_string(std::min(rows, kMaxRows)).c_str(), 1);
    setenv("COLUMNS", std::to_string(std::min(cols, kMaxCols)).c_str(), 1);
  }
  ~CappedSizeForCurses() {
    if (!active_) return;
    put("LINES", lines_, hadLines_);
    put("COLUMNS", columns_, hadColumns_);
  }

 private:
  static void save(const char* name, std::string& value, bool& had) {
    const char* v = getenv(name);
    had = v != nullptr;
    if (v) value = v;
  }
  static void put(const char* name, const std::string& value, bool had) {
    if (had) setenv(name, value.c_str(), 1);
    else unsetenv(name);
  }
  bool active_ = false;
  std::string lines_, columns_;
  bool hadLines_ = false, hadColumns_ = false;
};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Curses keeps what it set up for a terminal it then cannot start (an unknown entry);
// the player ends right after, so the sanitizer build is told it is no leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

TtyTerminal::~TtyTerminal() {
  stop();
  if (gTty == this) gTty = nullptr;
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
}

bool TtyTerminal::start(std::string& whyNot) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    whyNot = "standard input and output must be a terminal";
    return false;
  }
  // Started in the background (quizplayer &): the terminal is the shell's until the
  // user brings the player to the foreground.
  if (!job::waitForForeground()) {
    whyNot = "the terminal belongs to another job, and this one cannot wait for it";
    return false;
  }
  tty::saveFileFlags();
  setlocale(LC_CTYPE, "");  // characters only: numbers keep their decimal point
  const char* cs = nl_langinfo(CODESET);
  utf8_ = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  decoder_ = KeyDecoder(utf8_);

  struct termios original {};
  const bool haveOriginal = tcgetattr(STDIN_FILENO, &original) == 0;
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead_ = pipefd[0];
    wakeWrite_ = pipefd[1];
  }
  // From here until the terminal can be given back, no signal gets in; the handlers are
  // ours and in place before curses starts, so curses installs none of its own.
  tty::holdSignals();
  tty::installHandlers(wakeWrite_);
  {
    CappedSizeForCurses capped;
    screen_ = newterm(nullptr, stdout, stdin);
  }
  if (!screen_ || !capPresent("cup")) {
    // Refused before anything was shown: curses keeps what it would send until a
    // refresh, and its mode changes are undone here.
    if (haveOriginal) tcsetattr(STDIN_FILENO, TCSADRAIN, &original);
    tty::removeHandlers();
    tty::releaseSignals();
    const char* term = getenv("TERM");
    whyNot = std::string("this terminal (TERM=") + (term ? term : "") + ") cannot show a full screen";
    return false;
  }
  set_term(screen_);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  typeahead(-1);  // input is ours; a waiting key must not cut a frame short
  // Input is ours: no flow control, no CR translation; Ctrl-C and Ctrl-Z stay signals.
  struct termios t;
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &t);
    def_prog_mode();
  } else {
    t = original;
  }
  if (haveOriginal) tty::setModes(original, t);

  // A non-empty NO_COLOR asks for no colours: the monochrome mapping.
  const char* noColourSetting = getenv("NO_COLOR");
  const bool noColour = noColourSetting && *noColourSetting;
  if (!noColour && has_colors()) start_color();
  colours_ = chooseColours(has_colors(), COLORS, COLOR_PAIRS, noColour);
  if (colours_.compactPairs) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  else if (colours_.depth != ColourDepth::Mono) use_default_colors();
  mouse_ = capPresent("kmous");
  if (capPresent("Ss")) cursorStyle_ = tigetstr(const_cast<char*>("Ss"));

  // Sequences for leaving and re-entering, ready for the signal handlers and for a
  // child program. Both leavings give the terminal back plain: no mouse reports, the
  // user's cursor and attributes.
  std::string plain;
  appendCap(plain, "Se");
  appendCap(plain, "sgr0");
  appendCap(plain, "cnorm");
  handOver_ = kMouseReportingOff;
  appendCap(handOver_, "rmkx");
  handOver_ += plain;
  std::string leave = kMouseReportingOff + plain;
  // The player's screen is cleared before it is left, as a normal end leaves it: a
  // terminal whose window grew meanwhile may bring rows of it back onto the user's own
  // screen when it switches back.
  appendCap(leave, "clear");
  appendCap(leave, "rmcup");
  // Shown again after leaving: switching back to the main screen restores the cursor
  // state saved on the way in, and a terminal that keeps visibility with the saved
  // cursor (ESC 7, which curses sends around a scroll) would bring back a hidden one.
  appendCap(leave, "cnorm");
  std::string enter;
  appendCap(enter, "smcup");
  if (mouse_) enter += kMouseReportingOn;
  tty::setSequences(leave, enter);
  // Any child may have left colours set, and modes that put what comes after
  // elsewhere than curses means it: origin mode (relative to a scroll region; the region
  // itself is set from the size at the time), autowrap, insert mode, the character
  // sets, application keys. None of these clears the screen; plain attributes are what
  // ncurses believes it sent last.
  enter_ = enter;
  appendCap(modeResets_, "sgr0");
  const bool vtModes = capPresent("csr");
  if (vtModes) {
    scrollRegion_ = tigetstr(const_cast<char*>("csr"));
    modeResets_ += "\033[?6l";
  }
  appendCap(modeResets_, "smam");
  appendCap(modeResets_, "rmir");
  appendCap(modeResets_, "enacs");
  appendCap(modeResets_, "rmacs");
  // G0 shifted in (SI), which rmacs leaves alone where it only sets G0 to ASCII.
  if (vtModes) modeResets_ += "\017";
  appendCap(modeResets_, "rmkx");
  hasAlternateScreen_ = capPresent("smcup");
  // The bell as the terminal describes it; a terminal that names none still knows BEL.
  appendCap(bell_, "bel");
  if (bell_.empty()) bell_ = "\a";

  // Curses keeps its entering of the screen until a refresh: send it now, so that the
  // leave sequence of a signal from here on always has an entered screen to leave.
  refresh();
  if (mouse_) tty::writeAll(STDOUT_FILENO, kMouseReportingOn, sizeof kMouseReportingOn - 1);
  tty::setActive(true);
  started_ = true;
  // A resume during a sleep of the clock (a tune) is answered at once, and a resize
  // that came with it.
  job::setContinueHook([] {
    if (gTty) gTty->checkSignals();
  });
  onResize();
  if (realRows_ < 25 || realCols_ < 80) {
    // Ask an xterm-like terminal to grow; if it does, the resize repaints.
    tty::writeAll(STDOUT_FILENO, "\033[8;25;80t", 10);
  }
  tty::releaseSignals();
  return true;
}

void TtyTerminal::stop() {
  if (!started_) return;
  started_ = false;
  // A signal during the restore waits for its end: the handlers stay, now only to end
  // the player with the signal's status.
  tty::holdSignals();
  job::setContinueHook(nullptr);
  tty::restoreFileFlags();
  tty::writeAll(STDOUT_FILENO, kMouseReportingOff, sizeof kMouseReportingOff - 1);
  std::string tail;
  appendCap(tail, "Se");
  appendCap(tail, "clear");  // as the signal handlers leave it (see start)
  tty::writeAll(STDOUT_FILENO, tail.data(), tail.size());
  curs_set(1);
  endwin();
  fflush(stdout);
  // After the main screen is back, for the reason given with the leave sequence.
  std::string shown;
  appendCap(shown, "cnorm");
  tty::writeAll(STDOUT_FILENO, shown.data(), shown.size());
  if (screen_) {
    delscreen(screen_);
    screen_ = nullptr;
  }
  tty::restoreModes();
  tty::setActive(false);
  tty::releaseSignals();
}

void TtyTerminal::onResize() {
  int r, c;
  const bool known = realSize(r, c);
  if (known) resizeterm(std::min(r, kMaxRows), std::min(c, kMaxCols));
  getmaxyx(stdscr, rows_, cols_);
  realRows_ = known ? r : rows_;
  realCols_ = known ? c : cols_;
  small_ = realRows_ < 25 || realCols_ < 80;
  offX_ = small_ ? 0 : (cols_ - 80) / 2;
  offY_ = small_ ? 0 : (rows_ - 25) / 2;
  dirty_ = true;
}

void TtyTerminal::checkSignals() {
  if (tty::takeResized()) onResize();
  takeBackIfContinued();
  if (dirty_ && haveScreen_) fullRepaint();
}

void TtyTerminal::takeBackIfContinued() {
  if (!job::takeContinued() || !started_ || !tty::active()) return;
  // Stopped by Ctrl-Z (the terminal given back) or from outside (left as it was, the
  // shell's since): either way someone else has had the terminal.
  job::waitForForeground();
  job::takeContinued();  // the continues of that wait belong to this one
  reenter(true);
  forgetShownScreen();
}

void TtyTerminal::reenter(bool enterScreen) {
  tty::restoreFileFlags();
  tty::restoreProgramModes();
  std::string sequence = enterScreen ? enter_ : std::string(mouse_ ? kMouseReportingOn : "");
  sequence += modeResets_;
  if (!scrollRegion_.empty()) {
    const char* region = tiparm(scrollRegion_.c_str(), 0, std::max(realRows_, rows_) - 1);
    if (region) sequence += region;
  }
  tty::writeAll(STDOUT_FILENO, sequence.data(), sequence.size());
  // The cursor shows now (the leaving showed it; so may the child). curses is told, so
  // that hiding it again where the screen hides it is not taken for nothing to do.
  curs_set(1);
  // Where the cursor stands nobody knows (setting the region moved it too): the next
  // move curses makes is an absolute one.
  mvcur(-1, -1, 0, 0);
  shownShape_ = -1;
}

TtyTerminal::ScreenAsked TtyTerminal::askAlternateScreen() {
  // The terminal's report of the mode (DECRQM): ESC [ ? 1049 ; n $ y, n 1 or 3 set, 2 or
  // 4 reset, 0 unknown. A terminal that does not answer leaves it unknown.
  static const char query[] = "\033[?1049$p";
  static const std::string reply = "\033[?1049;";
  constexpr uint64_t kReplyWaitMs = 250;
  tty::writeAll(STDOUT_FILENO, query, sizeof query - 1);
  std::string got;
  ScreenAsked answer = ScreenAsked::Unknown;
  const uint64_t until = job::monotonicMs() + kReplyWaitMs;
  for (;;) {
    const size_t at = got.find(reply);
    const size_t end = at == std::string::npos ? at : got.find("$y", at);
    if (end != std::string::npos) {
      const std::string value = got.substr(at + reply.size(), end - at - reply.size());
      if (value == "1" || value == "3") answer = ScreenAsked::On;
      else if (value == "2" || value == "4") answer = ScreenAsked::Off;
      got.erase(at, end + 2 - at);
      break;
    }
    const uint64_t now = job::monotonicMs();
    if (now >= until) break;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, static_cast<int>(until - now)) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN)) break;
  }
  // Whatever else came meanwhile (keys typed after the child) is the program's.
  if (!got.empty()) decoder_.feed(got.data(), got.size());
  return answer;
}

void TtyTerminal::handOver() {
  if (!tty::active()) return;
  // The child gets the terminal as a shell would leave it, on the screen as it stands:
  // nothing is cleared, so it writes over the player's screen. ncurses is told of the
  // plain attributes and the shown cursor, so its idea of the terminal stays true.
  // The child's output begins at the program's cursor, as on the PC, not wherever the
  // last frame happened to leave the terminal's.
  if (haveScreen_ && !small_) {
    wmove(stdscr, offY_ + last_.cursorRow - 1, offX_ + last_.cursorCol - 1);
    wrefresh(stdscr);
  }
  vidattr(A_NORMAL);
  curs_set(1);
  fflush(stdout);
  tty::restoreFileFlags();
  tty::writeAll(STDOUT_FILENO, handOver_.data(), handOver_.size());
  tty::restoreModes();
}

void TtyTerminal::bell() {
  // Written at once, between frames: curses holds nothing back after a refresh.
  if (tty::active()) tty::writeAll(STDOUT_FILENO, bell_.data(), bell_.size());
}

void TtyTerminal::takeBack() {
  if (!tty::active()) return;
  // A child that made a process group of its own and gave it the terminal (a shell
  // with job control) may have ended without giving it back.
  job::reclaimForeground();
  const bool stoppedMeanwhile = job::takeContinued();
  tty::restoreFileFlags();
  tty::restoreProgramModes();
  // What the child wrote is not in video memory. It stays on the screen under what
  // comes next (the continue line), and the frame after that is drawn in full: the
  // player's screen is not entered again, as that clears it in some terminals even
  // when it is already on. Only a child that is known to have left it (a full-screen
  // program switches to the alternate screen and back to the main one), or a stop
  // meanwhile (the terminal has been the shell's too), has everything drawn again on
  // the player's screen. A terminal that cannot say is taken to be on it, as a
  // program that only writes leaves it.
  const bool keep = !stoppedMeanwhile && (!hasAlternateScreen_ || askAlternateScreen() != ScreenAsked::Off);
  reenter(!keep);
  if (keep) repaintInFullAfterNextFrame();
  else forgetShownScreen();
}

std::unique_ptr<Terminal> openTtyTerminal(std::string& whyNot) {
  auto t = std::make_unique<TtyTerminal>();
  if (!t->start(whyNot)) return nullptr;
  gTty = t.get();
  return t;
}

void releaseTty() {
  if (gTty) gTty->stop();
}

}  // namespace qp
