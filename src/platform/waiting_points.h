// SPDX-License-Identifier: MIT
#pragma once
// Waiting points: the screen is shown to the user only when the program is about to
// wait, never after each write.

#include <cstdint>

namespace qp {

// Copies video memory to the terminal (only what changed goes out).
void presentScreen();

// The one pacer of every sound: lets the speaker sound for exactly ms milliseconds and
// sleeps to an absolute deadline, so that a run of pauses (a tune, a voice, the buzz)
// keeps its total length whatever the scheduler does. A pause chains onto the one
// before it until the program waits for input; the first after such a wait starts
// afresh. The screen is not shown: see pauseMs.
void paceMs(uint32_t ms);

// The kit's millisecond pause: shows the screen, then paces ms milliseconds.
void pauseMs(int ms);

// The machine's clock in milliseconds, for waits that end at a deadline.
uint64_t clockMs();

// Forgets the last pause's deadline, so that the next pause does not chain onto it:
// every wait for input does, and a fresh machine starts a fresh clock.
void resetPauseChain();

}  // namespace qp
