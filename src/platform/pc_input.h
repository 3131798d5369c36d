// SPDX-License-Identifier: MIT
#pragma once
// The PC's keyboard buffer and mouse driver, fed from the terminal's events.
//
// The mouse driver keeps a virtual pointer: the program places it (the PC driver's
// "set position") and reads it back, and every move of the real pointer on the
// terminal moves it by the same number of cells. A terminal cannot move the user's
// pointer, so relative motion is all the program ever sees, as on the PC.
#include <cstdint>

namespace qp {

struct Keystroke {
  uint8_t ascii = 0;  // 0: extended key, see scan
  uint8_t scan = 0;
};

// Shows the screen, then takes one event from the terminal, waiting up to timeoutMs
// (negative: no limit), and applies it. False when none came in time.
bool pumpInput(int timeoutMs);

// Shows the screen, then waits for one event until the clock reaches deadlineMs and
// applies it: one sleep, however long, ended by the input itself. An event already
// there at the deadline still counts. False when none came in time.
bool pumpInputUntil(uint64_t deadlineMs);

// Applies the events the terminal already has, without waiting, up to and including
// the first keystroke or button press (so a click is seen down before its release).
// True when anything was applied.
bool pumpPendingInput();

// Keyboard buffer.
// Applies one event the terminal already has, without waiting; false when none.
bool pumpOneEvent();

bool keyPressed();           // pumps pending input first
bool keyWaiting();           // the buffer alone, without pumping
Keystroke readKeystroke();   // waits for a keystroke
void clearKeyboardBuffer();  // pumps everything pending, then empties the buffer

// Mouse driver. Positions are in driver units: 8 per cell, 640 x 200 for the screen.
namespace mouse {
bool reset();    // true when a mouse is there; clears buttons, counters, hides
bool present();  // the result of the last reset
void setPosition(int x, int y);
// Buttons down (bit 0 left, bit 1 right) and the pointer in driver units.
void read(int& buttons, int& x, int& y);
// Presses of a button (0 left, 1 right) since the last call; the count is cleared.
int pressCount(int button);
// The terminal cell (from 0) where the real pointer was at the button's last press,
// as the terminal reported it; false before the first. Kept as the PC driver kept the
// place of the last press beside its count.
bool lastPressCell(int button, int& column, int& row);
// Wheel notches since the last call, up counted negative; the count is cleared. The
// wheel also moves the virtual pointer, as before.
int wheelNotches();
}  // namespace mouse

// Discards all input state (tests start from a clean machine).
void resetInputState();

}  // namespace qp
