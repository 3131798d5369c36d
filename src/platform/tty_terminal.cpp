#include "platform/tty_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "platform/cp437.h"
#include "platform/key_decoder.h"

namespace qp {

namespace {

constexpr int kEscapeDelayMs = 25;

// State the signal handlers need, prepared before any handler is installed.
struct SignalShared {
  struct termios original {};
  struct termios program {};
  bool haveOriginal = false;
  char leave[512] = {0};
  size_t leaveLen = 0;
  char enter[512] = {0};
  size_t enterLen = 0;
  int wakeWrite = -1;
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
};
SignalShared gSig;

void writeAll(int fd, const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s += w;
    n -= static_cast<size_t>(w);
  }
}

// Async-signal-safe: termios back, then the leave sequence.
void restoreFromSignal() {
  if (!gSig.active) return;
  writeAll(STDOUT_FILENO, gSig.leave, gSig.leaveLen);
  if (gSig.haveOriginal) tcsetattr(STDIN_FILENO, TCSADRAIN, &gSig.original);
}

void wake() {
  if (gSig.wakeWrite >= 0) {
    char b = 1;
    (void)!::write(gSig.wakeWrite, &b, 1);
  }
}

void onTerminate(int sig) {
  restoreFromSignal();
  gSig.active = 0;
  _exit(128 + sig);
}

void onCrash(int sig) {
  restoreFromSignal();
  gSig.active = 0;
  signal(sig, SIG_DFL);
  raise(sig);
}

void onStop(int) {
  int saved = errno;
  restoreFromSignal();
  // Stop for real: the default action, with the signal no longer blocked inside
  // this handler.
  signal(SIGTSTP, SIG_DFL);
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &mask, nullptr);
  raise(SIGTSTP);
  // Resumed.
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = onStop;
  sigaction(SIGTSTP, &sa, nullptr);
  if (gSig.active) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &gSig.program);
    writeAll(STDOUT_FILENO, gSig.enter, gSig.enterLen);
    gSig.resumed = 1;
    wake();
  }
  errno = saved;
}

void onWinch(int) {
  int saved = errno;
  gSig.resized = 1;
  wake();
  errno = saved;
}

void appendCap(std::string& out, const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s && s != reinterpret_cast<char*>(-1)) out += s;
}

bool capPresent(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s && s != reinterpret_cast<char*>(-1) && *s;
}

// The VGA palette in the xterm 256-colour cube and grey ramp.
constexpr short kVga256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
// PC colour order to ANSI order.
constexpr short kPcToAnsi[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Stand-ins for a terminal without UTF-8: line drawing through the alternate
// character set, ASCII for the rest.
chtype narrowGlyph(uint8_t ch) {
  if (ch >= 32 && ch < 127) return ch;
  switch (ch) {
    case 0: case 255: return ' ';
    case 179: case 186: case 180: case 181: case 182: case 185:
      return ch == 179 || ch == 186 ? ACS_VLINE : ACS_RTEE;
    case 196: case 205: return ACS_HLINE;
    case 218: case 201: case 213: case 214: return ACS_ULCORNER;
    case 191: case 187: case 184: case 183: return ACS_URCORNER;
    case 192: case 200: case 212: case 211: return ACS_LLCORNER;
    case 217: case 188: case 190: case 189: return ACS_LRCORNER;
    case 195: case 204: case 198: case 199: return ACS_LTEE;
    case 193: case 202: case 207: case 208: return ACS_BTEE;
    case 194: case 203: case 209: case 210: return ACS_TTEE;
    case 197: case 206: case 215: case 216: return ACS_PLUS;
    case 176: case 177: case 178: return ACS_CKBOARD;
    case 219: case 220: case 221: case 222: case 223: case 254: return ACS_BLOCK;
    case 16: case 26: return '>';
    case 17: case 27: return '<';
    case 24: case 30: return '^';
    case 25: case 31: return 'v';
    case 248: return ACS_DEGREE;
    case 241: return ACS_PLMINUS;
    case 7: case 249: case 250: return ACS_BULLET;
    default: {
      // Letters with accents: their base letter, else a dot.
      static const char* accented = "CueaaaaceeeiiiAAE";
      if (ch >= 128 && ch < 128 + 17) return static_cast<unsigned char>(accented[ch - 128]);
      return '.';
    }
  }
}

class TtyTerminalImpl final : public Terminal {
 public:
  bool start();
  void stop();

  void present(const VideoMemory& screen) override;
  bool readEvent(InputEvent& event, int timeoutMs) override;
  bool mouseAvailable() const override { return mouse_; }
  void handOver() override;
  void takeBack() override;

 private:
  void checkSignals();
  void onResize();
  void fullRepaint();
  void drawNotice();
  attr_t cellAttr(uint8_t attr, short& pair);
  short pairFor(int fg, int bg);
  void setCursor(const VideoMemory& screen);
  static uint64_t monoMs();

  bool utf8_ = true;
  bool mouse_ = false;
  int colours_ = 0;  // 0 none, 8, 16, 256
  bool compactPairs_ = false;  // 8 colours in 64 pairs
  bool pairInit_[129] = {};
  int rows_ = 25, cols_ = 80, offX_ = 0, offY_ = 0;
  bool small_ = false;
  bool dirty_ = true;  // everything must be drawn again
  bool haveScreen_ = false;
  VideoMemory last_;   // what the program last showed, for repaints
  VideoMemory shown_;  // what is on the terminal
  int shownShape_ = -1;
  int shownCol_ = 0, shownRow_ = 0;
  std::string cursorStyle_;  // Ss capability, empty when the terminal has none
  KeyDecoder decoder_;
  uint64_t escSince_ = 0;  // when the undecided bytes began to wait
  int wakeRead_ = -1;
  SCREEN* screen_ = nullptr;
};

TtyTerminalImpl* gTty = nullptr;

uint64_t TtyTerminalImpl::monoMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

bool TtyTerminalImpl::start() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  setlocale(LC_CTYPE, "");  // characters only: numbers keep their decimal point
  const char* cs = nl_langinfo(CODESET);
  utf8_ = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  decoder_ = KeyDecoder(utf8_);

  gSig.haveOriginal = tcgetattr(STDIN_FILENO, &gSig.original) == 0;
  screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) return false;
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
    gSig.program = t;
  }

  if (has_colors()) {
    start_color();
    if (COLOR_PAIRS > 128) {
      use_default_colors();
      colours_ = COLORS >= 256 ? 256 : COLORS >= 16 ? 16 : 8;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      // The plain xterm, screen and linux entries: 8 colours in 64 pairs. The 64
      // foreground and background pairs fit only with pair 0 taking one of them:
      // light grey on black, which the default colours are then made to be.
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      colours_ = 8;
      compactPairs_ = true;
    }
  }
  mouse_ = capPresent("kmous");
  if (capPresent("Ss")) cursorStyle_ = tigetstr(const_cast<char*>("Ss"));

  // Sequences for leaving and re-entering, ready for the signal handlers.
  std::string leave = "\033[?1003l\033[?1006l\033[?1000l\033[?1002l";
  appendCap(leave, "Se");
  appendCap(leave, "sgr0");
  appendCap(leave, "cnorm");
  appendCap(leave, "rmcup");
  std::string enter;
  appendCap(enter, "smcup");
  if (mouse_) enter += "\033[?1003h\033[?1006h";
  std::memcpy(gSig.leave, leave.data(), std::min(leave.size(), sizeof gSig.leave));
  gSig.leaveLen = std::min(leave.size(), sizeof gSig.leave);
  std::memcpy(gSig.enter, enter.data(), std::min(enter.size(), sizeof gSig.enter));
  gSig.enterLen = std::min(enter.size(), sizeof gSig.enter);

  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead_ = pipefd[0];
    gSig.wakeWrite = pipefd[1];
  }
  gSig.active = 1;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = onTerminate;
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(s, &sa, nullptr);
  sa.sa_handler = onCrash;
  sa.sa_flags = SA_RESETHAND;
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &sa, nullptr);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = onStop;
  sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = onWinch;
  sigaction(SIGWINCH, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGTTOU, SIG_IGN);

  if (mouse_) writeAll(STDOUT_FILENO, "\033[?1003h\033[?1006h", 16);
  getmaxyx(stdscr, rows_, cols_);
  if (rows_ < 25 || cols_ < 80) {
    // Ask an xterm-like terminal to grow; if it does, the resize repaints.
    writeAll(STDOUT_FILENO, "\033[8;25;80t", 10);
  }
  onResize();
  return true;
}

void TtyTerminalImpl::stop() {
  if (!gSig.active) return;
  gSig.active = 0;
  writeAll(STDOUT_FILENO, "\033[?1003l\033[?1006l\033[?1000l\033[?1002l", 32);
  std::string tail;
  appendCap(tail, "Se");
  writeAll(STDOUT_FILENO, tail.data(), tail.size());
  curs_set(1);
  endwin();
  if (screen_) {
    delscreen(screen_);
    screen_ = nullptr;
  }
  if (gSig.haveOriginal) tcsetattr(STDIN_FILENO, TCSADRAIN, &gSig.original);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH}) signal(s, SIG_DFL);
}

void TtyTerminalImpl::onResize() {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  getmaxyx(stdscr, rows_, cols_);
  small_ = rows_ < 25 || cols_ < 80;
  offX_ = small_ ? 0 : (cols_ - 80) / 2;
  offY_ = small_ ? 0 : (rows_ - 25) / 2;
  dirty_ = true;
}

void TtyTerminalImpl::checkSignals() {
  if (gSig.resized) {
    gSig.resized = 0;
    onResize();
  }
  if (gSig.resumed) {
    gSig.resumed = 0;
    shownShape_ = -1;
    dirty_ = true;
  }
  if (dirty_ && haveScreen_) fullRepaint();
}

void TtyTerminalImpl::fullRepaint() {
  dirty_ = false;
  clearok(curscr, TRUE);
  werase(stdscr);
  if (small_) {
    drawNotice();
    return;
  }
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) shown_.cells[r][c] = Cell{0, 0xFF};  // forces a draw
  present(last_);
}

void TtyTerminalImpl::drawNotice() {
  std::string need = "This quiz player needs a terminal of 80 x 25.";
  std::string now = "This one is " + std::to_string(cols_) + " x " + std::to_string(rows_) +
                    ": please make it larger.";
  int mid = rows_ / 2;
  auto line = [&](int row, const std::string& s) {
    std::string t = static_cast<int>(s.size()) > cols_ ? s.substr(0, static_cast<size_t>(cols_)) : s;
    int col = (cols_ - static_cast<int>(t.size())) / 2;
    if (row >= 0 && row < rows_) mvwaddstr(stdscr, row, col < 0 ? 0 : col, t.c_str());
  };
  attrset(A_NORMAL);
  line(mid - 1, need);
  line(mid, now);
  curs_set(0);
  shownShape_ = -1;
  wnoutrefresh(stdscr);
  doupdate();
}

short TtyTerminalImpl::pairFor(int fg, int bg) {
  short pair = static_cast<short>(1 + fg * 8 + bg);
  if (compactPairs_) {
    // Pairs 0..63: light grey on black is pair 0, black on black takes its number.
    pair = static_cast<short>(fg * 8 + bg);
    if (pair == 7 * 8) return 0;
    if (pair == 0) pair = 7 * 8;
  }
  if (!pairInit_[pair]) {
    pairInit_[pair] = true;
    if (colours_ == 256) {
      init_pair(pair, kVga256[fg], kVga256[bg]);
    } else if (colours_ == 16) {
      init_pair(pair, static_cast<short>(kPcToAnsi[fg & 7] + (fg & 8)), kPcToAnsi[bg]);
    } else {
      init_pair(pair, kPcToAnsi[fg & 7], kPcToAnsi[bg]);
    }
  }
  return pair;
}

attr_t TtyTerminalImpl::cellAttr(uint8_t a, short& pair) {
  int fg = a & 15, bg = (a >> 4) & 7;
  bool blink = a & 0x80;
  attr_t at = blink ? A_BLINK : A_NORMAL;
  if (colours_ == 0) {
    // Monochrome: light backgrounds in reverse video, red and magenta ones (the
    // highlights) bold and underlined, bright foregrounds bold.
    pair = 0;
    if (bg == 2 || bg == 3 || bg == 6 || bg == 7) at |= A_REVERSE;
    if (bg == 4 || bg == 5) at |= A_BOLD | A_UNDERLINE;
    if (fg >= 8) at |= A_BOLD;
    return at;
  }
  if (colours_ == 8) {
    pair = pairFor(fg & 7, bg);
    if (fg >= 8) at |= A_BOLD;
    return at;
  }
  pair = pairFor(fg, bg);
  return at;
}

void TtyTerminalImpl::setCursor(const VideoMemory& s) {
  int shape = static_cast<int>(s.cursorShape);
  if (s.cursorShape == CursorShape::Off) {
    if (shownShape_ != shape) curs_set(0);
  } else {
    wmove(stdscr, offY_ + s.cursorRow - 1, offX_ + s.cursorCol - 1);
    if (shownShape_ != shape) {
      bool block = s.cursorShape != CursorShape::Normal;
      if (cursorStyle_.empty()) {
        curs_set(block ? 2 : 1);
      } else {
        curs_set(1);
      }
    }
  }
  wnoutrefresh(stdscr);
  doupdate();
  if (shownShape_ != shape && s.cursorShape != CursorShape::Off && !cursorStyle_.empty()) {
    // The PC cursor blinks: a blinking underline, or a blinking block.
    const char* seq = tiparm(cursorStyle_.c_str(), s.cursorShape == CursorShape::Normal ? 3 : 1);
    if (seq) {
      fflush(stdout);
      writeAll(STDOUT_FILENO, seq, std::strlen(seq));
    }
  }
  shownShape_ = shape;
}

void TtyTerminalImpl::present(const VideoMemory& screen) {
  last_ = screen;
  haveScreen_ = true;
  if (dirty_) {
    fullRepaint();  // draws last_ through present again
    return;
  }
  if (small_) return;
  // Waits look at the screen every 100 ms: when nothing changed, nothing is done.
  bool changed = shownShape_ != static_cast<int>(screen.cursorShape) ||
                 (screen.cursorShape != CursorShape::Off &&
                  (screen.cursorCol != shownCol_ || screen.cursorRow != shownRow_));
  for (int r = 0; r < 25 && !changed; ++r)
    if (std::memcmp(screen.cells[r], shown_.cells[r], sizeof screen.cells[r]) != 0) changed = true;
  if (!changed) return;
  shownCol_ = screen.cursorCol;
  shownRow_ = screen.cursorRow;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const Cell& cell = screen.cells[r][c];
      if (cell == shown_.cells[r][c]) continue;
      shown_.cells[r][c] = cell;
      short pair = 0;
      attr_t at = cellAttr(cell.attr, pair);
      if (utf8_) {
        wchar_t wc[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
        cchar_t cc;
        setcchar(&cc, wc, at, pair, nullptr);
        mvwadd_wch(stdscr, offY_ + r, offX_ + c, &cc);
      } else {
        mvwaddch(stdscr, offY_ + r, offX_ + c, narrowGlyph(cell.ch) | at | COLOR_PAIR(pair));
      }
    }
  }
  setCursor(screen);
}

bool TtyTerminalImpl::readEvent(InputEvent& ev, int timeoutMs) {
  const uint64_t start = monoMs();
  for (;;) {
    checkSignals();
    if (decoder_.pending() && escSince_ && monoMs() - escSince_ >= kEscapeDelayMs) {
      decoder_.timeOut();  // the rest of the sequence never came
      escSince_ = 0;
    }
    while (decoder_.next(ev)) {
      // While the notice is up, keys and mouse are held back from the program.
      if (!small_) {
        if (!decoder_.pending()) escSince_ = 0;
        return true;
      }
    }
    if (decoder_.pending() && !escSince_) escSince_ = monoMs();
    int wait = -1;
    if (timeoutMs >= 0) {
      uint64_t elapsed = monoMs() - start;
      wait = elapsed >= static_cast<uint64_t>(timeoutMs) ? 0 : static_cast<int>(timeoutMs - static_cast<int>(elapsed));
    }
    if (decoder_.pending()) {
      // Undecided bytes (a lone Esc, say) are settled within the escape delay, even
      // by a caller that does not want to wait: the key must not lie about until the
      // next look.
      uint64_t waited = monoMs() - escSince_;
      int escLeft = waited >= kEscapeDelayMs ? 0 : static_cast<int>(kEscapeDelayMs - waited);
      if (wait <= 0 || escLeft < wait) wait = escLeft;
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    int n = poll(fds, wakeRead_ >= 0 ? 2 : 1, wait);
    if (n < 0 && errno != EINTR) return false;
    if (n > 0 && wakeRead_ >= 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (::read(wakeRead_, drain, sizeof drain) > 0) {
      }
    }
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[512];
      ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
      if (got > 0) {
        decoder_.feed(buf, static_cast<size_t>(got));
        escSince_ = 0;
        continue;
      }
      if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal has gone away: nobody is left to answer.
        stop();
        _exit(128 + SIGHUP);
      }
    }
    bool escDue = decoder_.pending() && monoMs() - escSince_ >= kEscapeDelayMs;
    if (escDue) continue;
    if (timeoutMs >= 0 && monoMs() - start >= static_cast<uint64_t>(timeoutMs)) return false;
  }
}

void TtyTerminalImpl::handOver() {
  if (!gSig.active) return;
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
  std::string leave = "\033[?1003l\033[?1006l\033[?1000l\033[?1002l";
  appendCap(leave, "rmkx");
  appendCap(leave, "Se");
  appendCap(leave, "sgr0");
  appendCap(leave, "cnorm");
  writeAll(STDOUT_FILENO, leave.data(), leave.size());
  if (gSig.haveOriginal) tcsetattr(STDIN_FILENO, TCSADRAIN, &gSig.original);
}

void TtyTerminalImpl::takeBack() {
  if (!gSig.active) return;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &gSig.program);
  // A full-screen child may have left for the main screen, and any child may have left
  // colours set: back to the player's screen with plain attributes, which is what
  // ncurses believes it sent last.
  writeAll(STDOUT_FILENO, gSig.enter, gSig.enterLen);
  std::string plain;
  appendCap(plain, "sgr0");
  writeAll(STDOUT_FILENO, plain.data(), plain.size());
  // What the child wrote is not in video memory: the next frame is drawn in full.
  shownShape_ = -1;
  dirty_ = true;
}

}  // namespace

std::unique_ptr<Terminal> openTtyTerminal() {
  auto t = std::make_unique<TtyTerminalImpl>();
  if (!t->start()) return nullptr;
  gTty = t.get();
  return t;
}

void releaseTty() {
  if (gTty) gTty->stop();
}

}  // namespace qp
