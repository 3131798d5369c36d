// SPDX-License-Identifier: MIT
#include "platform/waiting_points.h"

#include "platform/machine.h"

namespace qp {

namespace {

// The pause chain: where the last pause ended on the clock, while pauses follow one
// another with no wait for input between them.
struct PauseChain {
  bool running = false;
  uint64_t deadline = 0;
};
PauseChain gChain;

// A chain that has fallen this far behind was not delayed by the scheduler: the program
// was held (a debugger, a suspended machine). It starts afresh rather than catching
// up in one burst of sound.
constexpr uint64_t kMaxLagMs = 1000;

}  // namespace

void presentScreen() { machine().terminal->present(video()); }

void paceMs(uint32_t ms) {
  Clock& clock = *machine().clock;
  const uint64_t now = clock.nowMs();
  // Each pause of a run ends at the previous one's deadline plus its own length, so a
  // late wake-up shortens the next pause instead of adding up over the run: the run
  // lasts as long as the speaker sounds.
  const bool chained = gChain.running && gChain.deadline + kMaxLagMs >= now;
  const uint64_t deadline = (chained ? gChain.deadline : now) + ms;
  machine().speaker->advance(static_cast<int>(ms));
  clock.sleepUntilMs(deadline);
  gChain = {true, deadline};
}

void pauseMs(int ms) {
  presentScreen();
  paceMs(ms > 0 ? static_cast<uint32_t>(ms) : 0);
}

uint64_t clockMs() { return machine().clock->nowMs(); }

void resetPauseChain() { gChain = {}; }

}  // namespace qp
