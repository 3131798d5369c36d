// SPDX-License-Identifier: MIT
#pragma once
#include "platform/machine.h"

namespace qp {

// The monotonic system clock less the time the player spent stopped; sleeps never spin.
class SystemClock final : public Clock {
 public:
  uint64_t nowMs() override;
  void sleepUntilMs(uint64_t deadline) override;
  uint64_t timeOfDaySeed() override;
};

}  // namespace qp
