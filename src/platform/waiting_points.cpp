#include "platform/waiting_points.h"

#include "platform/machine.h"

namespace qp {

namespace {
uint64_t gLastDeadline = 0;
}

void presentScreen() { machine().terminal->present(video()); }

void pauseMs(int ms) {
  if (ms < 0) ms = 0;
  presentScreen();
  Clock& clock = *machine().clock;
  uint64_t now = clock.nowMs();
  // Chain onto the previous pause's deadline when it has only just passed: the small
  // gaps between pauses then do not add up over a tune.
  uint64_t start = (gLastDeadline <= now && now - gLastDeadline <= 2) ? gLastDeadline : now;
  uint64_t deadline = start + static_cast<uint64_t>(ms);
  machine().speaker->advance(ms);
  clock.sleepUntilMs(deadline);
  gLastDeadline = deadline;
}

uint64_t clockMs() { return machine().clock->nowMs(); }

void resetPauseChain() { gLastDeadline = 0; }

}  // namespace qp
