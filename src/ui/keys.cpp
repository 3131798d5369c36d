// SPDX-License-Identifier: MIT
#include "ui/keys.h"

#include <algorithm>

#include "platform/pc_input.h"
#include "platform/waiting_points.h"

namespace qp {

namespace {
int gHorizontal = 1;
int gVertical = 1;
// How the mouse is read: set once at start-up from the command line or the environment.
MouseModel gModel = MouseModel::Pc;

// A held button gives its code again at this pace, one code per call.
constexpr int kButtonRepeatMs = 200;

// Waits out the repeat pace of a button that is down, then takes in what came until it
// is up again; the presses counted meanwhile belong to this code.
void settleButton(int buttons) {
  pauseMs(kButtonRepeatMs);
  // A release that came during the pause ends the repeat.
  int held = buttons, x, y;
  while ((held & buttons) && pumpOneEvent()) mouse::read(held, x, y);
  // Reading the count clears it.
  mouse::pressCount(buttons == 1 ? 0 : 1);
}

// The pointing model: buttons and the wheel, never the pointer's motion. A left press
// acts once, however long it is held: held over the next screen, it must not choose
// there too. The right button repeats as in the PC model.
int pointingCode() {
  int buttons, x, y;
  mouse::read(buttons, x, y);
  if (mouse::pressCount(0) > 0) return key::LeftButton;
  if (buttons == 2) {
    settleButton(buttons);
    return key::RightButton;
  }
  const int notches = mouse::wheelNotches();
  if (notches < 0) return key::MouseUp;
  if (notches > 0) return key::MouseDown;
  return -1;
}
}  // namespace

int extendedKeyCode(int s) {
  if (s == 15 || (s >= 16 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) || (s >= 59 && s <= 68) ||
      (s >= 71 && s <= 73) || s == 75 || s == 77 || (s >= 79 && s <= 127))
    return s + 128;
  if (s >= 128 && s <= 140) return s + 6;
  return -1;
}

void setMouseThresholds(int horizontal, int vertical) {
  gHorizontal = horizontal;
  gVertical = vertical;
}

int horizontalMouseThreshold() { return gHorizontal; }

void initKeyReader(MouseModel model) {
  mouse::reset();
  setMouseThresholds(1, 1);
  gModel = model;
}

MouseModel mouseModel() { return gModel; }

std::optional<ScreenCell> pointedCell() {
  int x, y;
  if (gModel != MouseModel::Point || !mouse::lastPressCell(0, x, y)) return std::nullopt;
  // A report may name any cell at all; one off the screen stays off it.
  return ScreenCell{std::clamp(x, -1, 1000) + 1, std::clamp(y, -1, 1000) + 1};
}

KeyCode getKey() {
  const bool mousePresent = mouse::present();
  const bool pointing = gModel == MouseModel::Point;
  if (mousePresent) {
    // Motion and wheel notches from before the call are not for this key, nor a left
    // click already let go (as in the PC model, which sees only a button still down).
    mouse::setPosition(319, 103);  // the cell of column 40, row 13
    mouse::wheelNotches();
    int buttons, x, y;
    mouse::read(buttons, x, y);
    if (pointing && !(buttons & 1)) mouse::pressCount(0);
  }
  int code = -1;
  for (;;) {
    if (mousePresent && pointing) {
      code = pointingCode();
    } else if (mousePresent) {
      int buttons, x, y;
      mouse::read(buttons, x, y);
      int c = x / 8, r = y / 8;
      if (buttons == 1 || buttons == 2) {
        code = buttons == 1 ? key::LeftButton : key::RightButton;
        settleButton(buttons);
      }
      if (r - 13 > gVertical) code = key::MouseDown;
      else if (13 - r > gVertical) code = key::MouseUp;
      else if (c - 40 > gHorizontal) code = key::MouseRight;
      else if (40 - c > gHorizontal) code = key::MouseLeft;
    }
    if (code >= 0 || keyWaiting()) break;
    // Apply what has come in one event at a time, looking again after each, as the
    // PC polled: a move is seen before a later click, a press before its release.
    if (pumpOneEvent()) continue;
    pumpInput(-1);
  }
  if (code >= 0) return static_cast<KeyCode>(code);
  for (;;) {
    Keystroke k = readKeystroke();
    if (k.ascii != 0) return k.ascii;
    int c = extendedKeyCode(k.scan);
    if (c >= 0) return static_cast<KeyCode>(c);
  }
}

}  // namespace qp
