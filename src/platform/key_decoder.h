// SPDX-License-Identifier: MIT
#pragma once
// Turns the bytes a terminal sends into PC keystrokes and mouse reports.
//
// This is the one table of the program that knows terminal key sequences: cursor and
// editing keys (CSI and SS3 forms, with xterm modifiers), function keys with Shift,
// Ctrl and Alt, Alt as an Esc prefix, UTF-8 characters (kept when code page 437 has
// them), and SGR and X10 mouse reports. Unknown sequences are consumed and dropped.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/input_event.h"

namespace qp {

class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  void feed(const char* data, size_t size) { buf_.append(data, size); }
  // The next complete event from the bytes fed so far.
  bool next(InputEvent& event);
  // Bytes are left that could still become a longer sequence (a lone Esc, say).
  bool pending() const { return !buf_.empty(); }
  // The escape delay has run out: a lone Esc is the Esc key, and an unfinished
  // sequence after it is taken as the keys it is made of.
  void timeOut() { timedOut_ = true; }

 private:
  enum class Result { Event, Incomplete, Dropped };
  Result parse(InputEvent& ev, size_t& used);
  Result parseEscape(InputEvent& ev, size_t& used);
  Result parseCsi(InputEvent& ev, size_t& used, size_t start);
  Result parseX10Mouse(InputEvent& ev, size_t& used);
  Result parseSgrMouse(InputEvent& ev, char final, const std::string& paramText);
  Result parseSs3(InputEvent& ev, size_t& used, size_t start);
  Result parseUtf8(InputEvent& ev, size_t& used);

  std::string buf_;
  // The second event of a report that gives two (an X10 release is of both buttons).
  std::optional<InputEvent> queued_;
  bool utf8_;
  bool timedOut_ = false;
};

// Scan codes of the PC keyboard for the keys the terminal reports.
namespace scan {
inline constexpr int Esc = 1, Backspace = 14, Tab = 15, Enter = 28;
inline constexpr int F1 = 59, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                     PgDn = 81, Ins = 82, Del = 83, ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104, F11 = 133, F12 = 134,
                     ShiftF11 = 135, CtrlF11 = 137, AltF11 = 139;
}  // namespace scan

}  // namespace qp
