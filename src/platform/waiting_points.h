#pragma once
// Waiting points: the screen is shown to the user only when the program is about to
// wait, never after each write.

#include <cstdint>

namespace qp {

// Copies video memory to the terminal (only what changed goes out).
void presentScreen();

// The kit's millisecond pause: shows the screen, lets the speaker sound for exactly
// ms milliseconds, and sleeps to an absolute deadline, so that a run of pauses
// (a tune, a buzz) keeps its total length whatever the scheduler does.
void pauseMs(int ms);

// The machine's clock in milliseconds, for waits that end at a deadline.
uint64_t clockMs();

// Forgets the last pause's deadline, so that the next pause does not chain onto it
// (a fresh machine starts a fresh clock).
void resetPauseChain();

}  // namespace qp
