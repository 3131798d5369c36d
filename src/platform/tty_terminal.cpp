#include "platform/tty_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminal_caps.h"
#include "platform/mouse_modes.h"
#include "platform/terminal_restore.h"

namespace qp {

namespace {

TtyTerminal* gTty = nullptr;

bool realSize(int& rows, int& cols) {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

// xterm's window title saved and restored: the user's title comes back as it was.
constexpr char kPushTitle[] = "\033[22;0t";
constexpr char kPopTitle[] = "\033[23;0t";

}  // namespace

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
  // in place before anything is changed.
  tty::holdSignals();
  tty::installHandlers(wakeWrite_);
  if (!readTerminalCaps(STDOUT_FILENO, caps_)) {
    // Refused before anything was changed or shown.
    tty::removeHandlers();
    tty::releaseSignals();
    const char* term = getenv("TERM");
    whyNot = std::string("this terminal (TERM=") + (term ? term : "") + ") cannot show a full screen";
    return false;
  }
  // Input is ours: no echo, no line editing, no flow control, no CR translation; Ctrl-C
  // and Ctrl-Z stay signals.
  struct termios t = original;
  if (haveOriginal) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &t);
    tty::setModes(original, t);
  }

  // A non-empty NO_COLOR asks for no colours: the monochrome mapping.
  const char* noColourSetting = getenv("NO_COLOR");
  const bool noColour = noColourSetting && *noColourSetting;
  const bool hasColours = caps_.colours > 0 && caps_.pairs > 0 && !caps_.setaf.empty() && !caps_.setab.empty();
  colours_ = chooseColours(hasColours, caps_.colours, caps_.pairs, noColour);
  mouse_ = caps_.mouse;
  writer_ = FrameWriter(caps_, colours_, utf8_);

  // Sequences for leaving and re-entering, ready for the signal handlers and for a
  // child program. Both leavings give the terminal back plain: no mouse reports, the
  // user's cursor and attributes.
  const std::string plain = caps_.cursorStyleReset + caps_.sgr0 + caps_.cnorm;
  handOver_ = kMouseReportingOff + caps_.rmkx + plain;
  // The player's screen is cleared before it is left, as a normal end leaves it: a
  // terminal whose window grew meanwhile may bring rows of it back onto the user's own
  // screen when it switches back. The user's window title comes back with it.
  leave_ = kMouseReportingOff + plain + caps_.clear;
  std::string enter = caps_.smcup;
  if (caps_.xtermTitle) {
    enter += kPushTitle;
    leave_ += kPopTitle;
  } else if (writer_.setsTitle()) {
    leave_ += caps_.dsl;
  }
  leave_ += caps_.rmcup;
  if (mouse_) enter += kMouseReportingOn;
  tty::setSequences(leave_, enter);
  // A full-screen child may have left for the main screen, and any child may have left
  // colours set: back to the player's screen with plain attributes.
  takeBack_ = caps_.smcup + (mouse_ ? kMouseReportingOn : "") + caps_.sgr0;

  // The screen is entered at once, so that the leave sequence of a signal from here on
  // always has an entered screen to leave.
  tty::writeAll(STDOUT_FILENO, enter.data(), enter.size());
  tty::setActive(true);
  started_ = true;
  onResize();
  if (small_) {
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
  tty::writeAll(STDOUT_FILENO, leave_.data(), leave_.size());  // as the signal handlers leave it
  releaseTerminalCaps();
  tty::restoreModes();
  tty::setActive(false);
  tty::releaseSignals();
}

void TtyTerminal::onResize() {
  int r = 24, c = 80;
  realSize(r, c);
  writer_.setSize(r, c);
  small_ = writer_.tooSmall();
  dirty_ = true;
}

void TtyTerminal::checkSignals() {
  if (tty::takeResized()) onResize();
  if (tty::takeResumed()) {
    // The terminal was the user's meanwhile: its cursor, title and screen are theirs.
    writer_.forgetCursor();
    writer_.forgetTitle();
    dirty_ = true;
  }
  if (dirty_ && haveScreen_) fullRepaint();
}

void TtyTerminal::handOver() {
  if (!tty::active()) return;
  // The child gets the terminal as a shell would leave it, on the screen as it stands:
  // nothing is cleared, so it writes over the player's screen. The child's output
  // begins at the program's cursor, as on the PC, not wherever the last frame happened
  // to leave the terminal's.
  std::string out;
  const int row = writer_.originRow() + last_.cursorRow - 1, col = writer_.originCol() + last_.cursorCol - 1;
  if (haveScreen_ && !small_ && row >= 0) out = capWith(caps_.cup, row, col);
  out += handOver_;
  send(out);
  writer_.forgetPen();
  writer_.forgetCursor();
  tty::restoreModes();
}

void TtyTerminal::takeBack() {
  if (!tty::active()) return;
  tty::restoreProgramModes();
  tty::writeAll(STDOUT_FILENO, takeBack_.data(), takeBack_.size());
  // What the child wrote is not in video memory: the next frame is drawn in full.
  writer_.forgetShownScreen();
  dirty_ = true;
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
