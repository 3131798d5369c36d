// SPDX-License-Identifier: MIT
#pragma once
// A machine for fuzz targets: a terminal that hands out queued events and ends the
// input with an exception when the program would wait for more, a clock that jumps to
// every deadline, and a silent speaker. Installing it starts the input state afresh.
#include <cstdint>
#include <deque>
#include <stdexcept>

#include "platform/machine.h"

namespace qp::fuzz {

struct InputExhausted : std::runtime_error {
  InputExhausted() : std::runtime_error("no more input") {}
};

class FuzzMachine {
 public:
  FuzzMachine();
  void push(const InputEvent& e) { terminal_.events.push_back(e); }
  bool idle() const { return terminal_.events.empty(); }
  size_t queued() const { return terminal_.events.size(); }

 private:
  struct QueueTerminal final : Terminal {
    void present(const VideoMemory&) override {}
    bool readEvent(InputEvent& event, int timeoutMs) override;
    bool mouseAvailable() const override { return true; }
    std::deque<InputEvent> events;
  };
  struct JumpingClock final : Clock {
    uint64_t nowMs() override { return now; }
    void sleepUntilMs(uint64_t deadline) override {
      if (deadline > now) now = deadline;
    }
    uint64_t timeOfDaySeed() override { return 1; }
    uint64_t now = 0;
  };
  struct SilentSpeaker final : Speaker {
    void toneOn(int) override {}
    void toneOff() override {}
    void advance(int) override {}
  };

  QueueTerminal terminal_;
  JumpingClock clock_;
  SilentSpeaker speaker_;
  SplitMixRandom random_;
};

}  // namespace qp::fuzz
