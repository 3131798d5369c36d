#pragma once
// The real terminal: our own frame writer on the terminal's terminfo strings for
// output, our own decoder for input, xterm mouse reporting, the alternate screen, the
// window title, and the terminal given back exactly as it was found on every way out
// (normal end, I/O error stop, signals, crashes).
//
// The work is split by concern: tty_terminal.cpp takes the terminal over and gives it
// back, tty_presenter.cpp draws video memory (frame_writer.cpp renders it),
// tty_input.cpp waits for and decodes input, terminal_restore.cpp is what the signal
// handlers do, terminal_caps.cpp reads the terminal's description, terminal_colours.cpp
// and narrow_glyph.cpp choose how a cell looks.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/frame_writer.h"
#include "platform/key_decoder.h"
#include "platform/machine.h"
#include "platform/terminal_caps.h"
#include "platform/terminal_colours.h"
#include "platform/video.h"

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

  // The terminal's content is unknown: the next frame is drawn in full.
  void forgetShownScreen();
  // The next frame is drawn as a difference against what was shown before (over what a
  // child program left on the screen), the frame after it in full.
  void repaintInFullAfterNextFrame();

 private:
  void onResize();
  void checkSignals();
  void fullRepaint();
  // One frame's bytes in one write (more only when the terminal takes less at once).
  void send(const std::string& bytes);

  bool utf8_ = true;
  bool mouse_ = false;
  ColourSupport colours_;
  TerminalCaps caps_;
  FrameWriter writer_;
  bool small_ = false;
  bool dirty_ = true;  // everything must be drawn again, now
  bool haveScreen_ = false;
  VideoMemory last_;  // what the program last showed, for repaints
  std::string frame_;  // the buffer each frame is rendered into
  std::string leave_;        // gives the terminal back as it was found
  std::string handOver_;     // leaves the terminal plain for a child program
  std::string takeBack_;     // re-enters the player's screen after a child program
  KeyDecoder decoder_;
  uint64_t escSince_ = 0;  // when the undecided bytes began to wait
  int wakeRead_ = -1, wakeWrite_ = -1;
  bool started_ = false;
};

// Takes over the terminal. Null, with the reason in whyNot, when there is none that
// can show a full screen.
std::unique_ptr<Terminal> openTtyTerminal(std::string& whyNot);

// Gives the terminal back (cooked mode, cursor shown, mouse off, main screen).
// Safe to call more than once; the terminal object stays usable for nothing after.
void releaseTty();

}  // namespace qp
