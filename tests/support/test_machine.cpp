// SPDX-License-Identifier: MIT
#include "support/test_machine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/pc_input.h"
#include "platform/video.h"
#include "platform/waiting_points.h"
#include "ui/kit.h"

namespace qp::test {

// Plays the user and the hardware for a test: scripted events go in through the TestMachine
// helpers, and the program draws them out through readEvent. Time passes on one shared clock,
// which readEvent moves forward to the next event or to the end of the timeout, so no real waiting
// happens. The speaker stamps its records from the same clock. The screen helpers at the end read
// video memory directly, so they see what the program has written even before it is presented.
bool ScriptTerminal::readEvent(InputEvent& event, int timeoutMs) {
  if (!script.empty()) {
    uint64_t at = script.front().at;
    // The front event is handed out if it is due, if the caller waits without limit, or if it
    // falls within the timeout. With the clock at 1000 and an event at 1300, a timeout of 500
    // returns it at 1300, while one of 200 returns false at 1200. Events leave in the order
    // pushed, so a late one holds back those behind it.
    if (at <= clock_.now || timeoutMs < 0 ||
        (timeoutMs > 0 && at <= clock_.now + static_cast<uint64_t>(timeoutMs))) {
      if (at > clock_.now) clock_.now = at;
      event = script.front().event;
      script.pop_front();
      return true;
    }
  }
  // An endless wait with nothing scripted would hang the test, so it ends in an exception.
  if (timeoutMs < 0) throw ScriptExhausted();
  clock_.now += static_cast<uint64_t>(timeoutMs);
  return false;
}

// Without a frame from that time or earlier, the result is the latest screen shown, as it also is
// when keepFrames was off. The reference may point into frames, so a later present can invalidate
// it.
const VideoMemory& ScriptTerminal::frameAt(uint64_t atMs) const {
  const VideoMemory* found = &shown;
  // Frames are in time order, so the last match wins, also among several shown in the same
  // millisecond.
  for (const Frame& f : frames)
    if (f.atMs <= atMs) found = &f.screen;
  return *found;
}

// A frequency of 0 stands for silence. A new tone closes the running one: 440 at time 1000 and
// then 880 at 1200 records 440 with a duration of 200. A tone appears in the list only once it has
// ended.
void RecordingSpeaker::toneOn(int hz) {
  if (hz_ != 0) toneOff();
  hz_ = hz;
  since_ = clock_.now;
}

void RecordingSpeaker::toneOff() {
  if (hz_ == 0) return;
  tones.push_back(Tone{hz_, since_, clock_.now - since_});
  hz_ = 0;
}

// The duration stays 0 until voiceOff fills it in, and that reaches the newest voice only.
void RecordingSpeaker::voiceOn(const std::vector<uint8_t>& bytes) {
  toneOff();
  voices.push_back(Voice{bytes, clock_.now, 0});
}

void RecordingSpeaker::voiceOff() {
  if (!voices.empty()) voices.back().durationMs = clock_.now - voices.back().startMs;
}

std::string TestHost::findProgramInCurrentFolder(const std::string& name) {
  // Letter case is ignored, and the folder's own spelling is returned. The sizes are compared
  // first because std::equal does not check where the second name ends.
  for (const std::string& p : programsHere)
    if (p.size() == name.size() && std::equal(p.begin(), p.end(), name.begin(),
                                              [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return p;
  return {};
}

TestMachine::TestMachine() {
  // Installed before the resets, so that any machine part they use is this one's. The fixed seed
  // makes the random sequence the same in every test.
  installMachine({&terminal, &clock, &speaker, &random, &host});
  random.seed(777);
  video() = VideoMemory{};
  console::reset();
  resetWindows();
  resetInputState();
  resetPauseChain();
  initKeyReader();
}

// The members are about to be destroyed, so the installed pointers to them are replaced with an
// empty set.
TestMachine::~TestMachine() { installMachine({}); }

void TestMachine::keystroke(uint8_t ascii, uint8_t scan, uint64_t atMs) {
  terminal.push(InputEvent::key(ascii, scan), atMs);
}

void TestMachine::key(KeyCode code, uint64_t atMs) {
  if (code < 128) {
    keystroke(code, 0, atMs);
  } else if (code >= 134 && code <= 146) {
    // Codes 134 to 146 become scan codes 128 to 140; other codes from 128 up lose 128, so 200 is
    // sent as scan code 72.
    keystroke(0, static_cast<uint8_t>(code - 6), atMs);
  } else {
    keystroke(0, static_cast<uint8_t>(code - 128), atMs);
  }
}

void TestMachine::keys(std::initializer_list<KeyCode> codes) {
  for (KeyCode c : codes) key(c);
}

void TestMachine::type(const std::string& text) {
  for (char c : text) keystroke(static_cast<uint8_t>(c), 0);
}

// Needs the pointer's old position, so the moves call it before they change pointerX or pointerY.
// A press or release carries the position itself and sets the flag instead.
void TestMachine::reportPointer(uint64_t atMs) {
  if (pointerReported_) return;
  pointerReported_ = true;
  terminal.push(InputEvent::mouse(InputEvent::Kind::MouseMove, pointerX, pointerY), atMs);
}

void TestMachine::mouseMove(int dx, int dy, uint64_t atMs) {
  reportPointer(atMs);
  // The terminal reports every cell the pointer crosses.
  int steps = std::max(std::abs(dx), std::abs(dy));
  int x0 = pointerX, y0 = pointerY;
  // A move of no distance still sends one event.
  if (!steps) terminal.push(InputEvent::mouse(InputEvent::Kind::MouseMove, pointerX, pointerY), atMs);
  for (int i = 1; i <= steps; ++i) {
    // Counted from the start cell, multiplying before dividing, so the last step lands exactly on
    // the target. A move of (4, 2) passes (1, 0), (2, 1), (3, 1) and (4, 2).
    pointerX = x0 + dx * i / steps;
    pointerY = y0 + dy * i / steps;
    terminal.push(InputEvent::mouse(InputEvent::Kind::MouseMove, pointerX, pointerY), atMs);
  }
}

void TestMachine::mouseJump(int dx, int dy, uint64_t atMs) {
  reportPointer(atMs);
  pointerX += dx;
  pointerY += dy;
  terminal.push(InputEvent::mouse(InputEvent::Kind::MouseMove, pointerX, pointerY), atMs);
}

void TestMachine::mousePress(int button, uint64_t atMs) {
  pointerReported_ = true;
  terminal.push(InputEvent::mouse(InputEvent::Kind::MousePress, pointerX, pointerY, static_cast<uint8_t>(button)),
                atMs);
}

void TestMachine::mouseRelease(int button, uint64_t atMs) {
  pointerReported_ = true;
  terminal.push(
      InputEvent::mouse(InputEvent::Kind::MouseRelease, pointerX, pointerY, static_cast<uint8_t>(button)), atMs);
}

void TestMachine::click(int button, uint64_t atMs) {
  mousePress(button, atMs);
  mouseRelease(button, atMs);
}

void TestMachine::clickAt(int column, int row, int button, uint64_t atMs) {
  // Screen cells count from 1 and the pointer from 0, hence the - 1: from the starting pointer
  // (40, 12), cell (1, 1) is a jump of (-40, -12).
  mouseJump(column - 1 - pointerX, row - 1 - pointerY, atMs);
  click(button, atMs);
}

void TestMachine::wheel(int direction, uint64_t atMs) {
  terminal.push(InputEvent::mouse(direction < 0 ? InputEvent::Kind::WheelUp : InputEvent::Kind::WheelDown,
                                  pointerX, pointerY),
                atMs);
}

// Gives code page 437 bytes, one per cell, so string positions match columns; convert them before
// printing.
std::string rowText(int row, int fromCol, int toCol) {
  std::string s;
  for (int c = fromCol; c <= toCol; ++c) s.push_back(static_cast<char>(video().at(c, row).ch));
  return s;
}

uint8_t attrAt(int col, int row) { return video().at(col, row).attr; }
uint8_t charAt(int col, int row) { return video().at(col, row).ch; }

std::string dumpScreen() {
  std::ostringstream out;
  out << "     "
      << "1234567890123456789012345678901234567890123456789012345678901234567890123456789\n";
  for (int r = 1; r <= 25; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d | ", r);
    out << label << cp437ToUtf8(rowText(r)) << "\n";
  }
  out << "attributes (hex, background then foreground):\n";
  for (int r = 1; r <= 25; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d | ", r);
    out << label;
    for (int c = 1; c <= 80; ++c) {
      char h[4];
      std::snprintf(h, sizeof h, "%02X", attrAt(c, r));
      out << h;
    }
    out << "\n";
  }
  return out.str();
}

::testing::AssertionResult textAt(int col, int row, const std::string& text) {
  // Cut off at column 80, so a text that runs past the edge compares unequal and fails instead of
  // reading beyond the row. An empty text passes.
  std::string got = rowText(row, col, std::min(80, col + static_cast<int>(text.size()) - 1));
  if (got == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at column " << col << ", row " << row << " expected \""
                                       << cp437ToUtf8(text) << "\" but the screen shows \"" << cp437ToUtf8(got)
                                       << "\"\n"
                                       << dumpScreen();
}

::testing::AssertionResult attrIn(int x1, int y1, int x2, int y2, uint8_t attr) {
  // Goes row by row and reports the first cell that differs; a rectangle with no cells passes.
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c)
      if (attrAt(c, r) != attr) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "cell (%d, %d) has attribute %02X, expected %02X\n", c, r, attrAt(c, r),
                      attr);
        return ::testing::AssertionFailure() << buf << dumpScreen();
      }
  return ::testing::AssertionSuccess();
}

}  // namespace qp::test
