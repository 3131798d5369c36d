// SPDX-License-Identifier: MIT
#include "platform/pc_input.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>

#include "platform/machine.h"
#include "platform/waiting_points.h"

namespace qp {

namespace {

struct MouseState {
  bool present = false;
  int x = 319, y = 103;   // virtual pointer, driver units
  bool haveReal = false;  // last real pointer cell known
  int realX = 0, realY = 0;
  int buttons = 0;
  int presses[2] = {0, 0};
  // Where each button was last pressed, as the terminal reported the cell; a cell off
  // the screen (beside a centred one) may be negative.
  bool pressed[2] = {false, false};
  int pressX[2] = {0, 0}, pressY[2] = {0, 0};
  int wheel = 0;  // notches since the count was last read, up negative
};

std::deque<Keystroke> gKeys;
MouseState gMouse;

// The BIOS buffer held 15 keystrokes; a terminal can paste far more, so keep more.
constexpr size_t kKeyBufferSize = 64;

// Any report is taken, however far it claims the pointer went: the sums are made wide
// enough, and the pointer stops at the screen's edge.
void moveVirtual(int64_t cellsX, int64_t cellsY) {
  gMouse.x = static_cast<int>(std::clamp<int64_t>(gMouse.x + cellsX * 8, 0, 639));
  gMouse.y = static_cast<int>(std::clamp<int64_t>(gMouse.y + cellsY * 8, 0, 199));
}

void trackReal(const InputEvent& e) {
  if (gMouse.haveReal) moveVirtual(int64_t{e.x} - gMouse.realX, int64_t{e.y} - gMouse.realY);
  gMouse.haveReal = true;
  gMouse.realX = e.x;
  gMouse.realY = e.y;
}

int buttonBit(uint8_t button) { return button == 1 ? 1 : button == 2 ? 2 : 0; }

// Applies one event; true when it was a keystroke or a button press.
bool apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::Key:
      if (gKeys.size() < kKeyBufferSize) gKeys.push_back(Keystroke{e.ascii, e.scan});
      return true;
    case K::MousePress: {
      trackReal(e);
      int bit = buttonBit(e.button);
      if (bit) {
        gMouse.buttons |= bit;
        gMouse.presses[bit - 1]++;
        gMouse.pressed[bit - 1] = true;
        gMouse.pressX[bit - 1] = e.x;
        gMouse.pressY[bit - 1] = e.y;
      }
      return bit != 0;
    }
    case K::MouseRelease:
      trackReal(e);
      gMouse.buttons &= ~buttonBit(e.button);
      return false;
    case K::MouseMove: trackReal(e); return false;
    case K::WheelUp:
      // The wheel moves the virtual pointer far enough to count as a move, whatever
      // the thresholds.
      moveVirtual(0, -3);
      --gMouse.wheel;
      return false;
    case K::WheelDown:
      moveVirtual(0, 3);
      ++gMouse.wheel;
      return false;
  }
  return false;
}

}  // namespace

bool pumpInput(int timeoutMs) {
  presentScreen();
  // After a wait for the user, the next pause is a new run of sound, not a late part
  // of the one before.
  if (timeoutMs != 0) resetPauseChain();
  InputEvent e;
  if (!machine().terminal->readEvent(e, timeoutMs)) return false;
  apply(e);
  return true;
}

bool pumpInputUntil(uint64_t deadlineMs) {
  presentScreen();
  Clock& clock = *machine().clock;
  const uint64_t before = clock.nowMs();
  const uint64_t left = deadlineMs > before ? deadlineMs - before : 0;
  InputEvent e;
  const bool got = machine().terminal->readEvent(e, static_cast<int>(std::min<uint64_t>(left, INT_MAX)));
  // The sound in progress lasts as long as the program waited.
  const uint64_t waited = clock.nowMs() - before;
  if (waited > 0) machine().speaker->advance(static_cast<int>(std::min<uint64_t>(waited, INT_MAX)));
  resetPauseChain();
  if (got) apply(e);
  return got;
}

bool pumpPendingInput() {
  InputEvent e;
  bool any = false;
  while (machine().terminal->readEvent(e, 0)) {
    any = true;
    if (apply(e)) break;
  }
  return any;
}

bool pumpOneEvent() {
  InputEvent e;
  if (!machine().terminal->readEvent(e, 0)) return false;
  apply(e);
  return true;
}

bool keyWaiting() { return !gKeys.empty(); }

bool keyPressed() {
  if (gKeys.empty()) pumpPendingInput();
  return !gKeys.empty();
}

Keystroke readKeystroke() {
  while (gKeys.empty()) pumpInput(-1);
  Keystroke k = gKeys.front();
  gKeys.pop_front();
  return k;
}

void clearKeyboardBuffer() {
  InputEvent e;
  while (machine().terminal->readEvent(e, 0)) apply(e);
  gKeys.clear();
}

namespace mouse {

bool reset() {
  bool available = machine().terminal->mouseAvailable();
  bool haveReal = gMouse.haveReal;
  int realX = gMouse.realX, realY = gMouse.realY;
  gMouse = MouseState{};
  gMouse.present = available;
  // The real pointer stays where it is; only the driver's own state is cleared.
  gMouse.haveReal = haveReal;
  gMouse.realX = realX;
  gMouse.realY = realY;
  return available;
}

bool present() { return gMouse.present; }

void setPosition(int x, int y) {
  gMouse.x = std::clamp(x, 0, 639);
  gMouse.y = std::clamp(y, 0, 199);
}

void read(int& buttons, int& x, int& y) {
  buttons = gMouse.buttons;
  x = gMouse.x;
  y = gMouse.y;
}

int pressCount(int button) {
  if (button < 0 || button > 1) return 0;
  int n = gMouse.presses[button];
  gMouse.presses[button] = 0;
  return n;
}

bool lastPressCell(int button, int& column, int& row) {
  if (button < 0 || button > 1 || !gMouse.pressed[button]) return false;
  column = gMouse.pressX[button];
  row = gMouse.pressY[button];
  return true;
}

int wheelNotches() {
  int n = gMouse.wheel;
  gMouse.wheel = 0;
  return n;
}

}  // namespace mouse

void resetInputState() {
  gKeys.clear();
  gMouse = MouseState{};
}

}  // namespace qp
