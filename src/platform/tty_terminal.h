#pragma once
// The real terminal: curses for output, our own decoder for input, xterm mouse
// reporting, the alternate screen, and the terminal given back exactly as it was
// found on every way out (normal end, I/O error stop, signals, crashes).
//
// The work is split by concern: tty_terminal.cpp takes the terminal over and gives it
// back, tty_presenter.cpp draws video memory, tty_input.cpp waits for and decodes
// input, terminal_restore.cpp is what the signal handlers do, terminal_colours.cpp and
// narrow_glyph.cpp choose how a cell looks.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/key_decoder.h"
#include "platform/machine.h"
#include "platform/terminal_colours.h"
#include "platform/video.h"

struct screen;  // curses' SCREEN

namespace qp {

class TtyTerminal final : public Terminal {
 public:
  TtyTerminal() = default;
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  // Takes the terminal over. False, with the reason for the user in whyNot, when
  // standard input and output are not a terminal that can show a full screen; the
  // terminal is then left untouched.
  bool start(std::string& whyNot);
  // Gives the terminal back; safe to call more than once.
  void stop();

  void present(const VideoMemory& screen) override;
  bool readEvent(InputEvent& event, int timeoutMs) override;
  bool mouseAvailable() const override { return mouse_; }
  void handOver() override;
  void takeBack() override;
  void bell() override;

  // What is on the terminal is not known (a resume after a stop, someone else's output
  // meanwhile): the next frame is drawn in full.
  void forgetShownScreen();
  // A child has written over the screen: the next frame is drawn as the difference
  // from what was shown before it, so that only what comes next covers what the child
  // left; the frame after that is drawn in full.
  void repaintInFullAfterNextFrame();

  // After a continue (fg, bg, kill -CONT): once the player is in the foreground again,
  // the terminal is taken back and the next frame is to be drawn in full.
  void takeBackIfContinued();

 private:
  void onResize();
  void checkSignals();
  // The player's modes, screen and mouse again after someone else had the terminal,
  // with what that one may have left set (scroll region, origin mode, autowrap, insert
  // mode, character sets, file flags) put right, without clearing the screen; the
  // alternate screen entered again when enterScreen.
  void reenter(bool enterScreen);
  // Whether the terminal shows the alternate screen, as it reports it.
  enum class ScreenAsked { On, Off, Unknown };
  ScreenAsked askAlternateScreen();
  void fullRepaint();
  void drawNotice();
  void drawCell(int row, int col, const Cell& cell);
  void setCursor(const VideoMemory& screen);

  bool utf8_ = true;
  bool mouse_ = false;
  ColourSupport colours_;
  bool pairInit_[kMaxColourPair + 1] = {};
  // The terminal's size as curses knows it (at most kMaxRows x kMaxCols), the real size
  // for the notice, and where the 80 x 25 screen stands.
  int rows_ = 25, cols_ = 80, realRows_ = 25, realCols_ = 80, offX_ = 0, offY_ = 0;
  bool small_ = false;
  bool dirty_ = true;  // everything must be drawn again
  // After a child program: the next frame drawn as a difference, the one after in full.
  enum class AfterChild { None, DifferenceNext, FullNext };
  AfterChild afterChild_ = AfterChild::None;
  bool haveScreen_ = false;
  VideoMemory last_;   // what the program last showed, for repaints
  VideoMemory shown_;  // what is on the terminal
  int shownShape_ = -1;
  int shownCol_ = 0, shownRow_ = 0;
  std::string cursorStyle_;  // Ss capability, empty when the terminal has none
  std::string handOver_;     // leaves the terminal plain for a child program
  std::string enter_;        // enters the player's screen: alternate screen, mouse
  std::string modeResets_;   // what a child may have left set, put back
  std::string scrollRegion_;  // csr capability, empty when the terminal has none
  bool hasAlternateScreen_ = false;
  std::string bell_;         // rings the terminal's bell
  KeyDecoder decoder_;
  uint64_t escSince_ = 0;  // when the undecided bytes began to wait
  int wakeRead_ = -1, wakeWrite_ = -1;
  bool started_ = false;
  ::screen* screen_ = nullptr;
};

// Takes over the terminal. Null, with the reason in whyNot, when there is none that
// can show a full screen.
std::unique_ptr<Terminal> openTtyTerminal(std::string& whyNot);

// Gives the terminal back (cooked mode, cursor shown, mouse off, main screen).
// Safe to call more than once; the terminal object stays usable for nothing after.
void releaseTty();

}  // namespace qp
