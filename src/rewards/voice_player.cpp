// SPDX-License-Identifier: MIT
#include "rewards/voice_player.h"

#include <algorithm>

#include "platform/machine.h"
#include "rewards/sound_pacer.h"

namespace qp {

namespace {
// The wait is cut into short stretches so that a real device is fed as it plays.
constexpr uint32_t kStretchMs = 50;
}  // namespace

uint32_t voiceDurationMs(size_t bytes) {
  const uint64_t ticks = static_cast<uint64_t>(bytes) * 8 * kVoiceTimerCount * 1000;
  return static_cast<uint32_t>((ticks + kTimerClockHz - 1) / kTimerClockHz);
}

void playBits(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return;
  Speaker& speaker = *machine().speaker;
  SoundPacer pacer;
  speaker.voiceOn(bytes);
  for (uint32_t left = voiceDurationMs(bytes.size()); left > 0;) {
    uint32_t ms = std::min(left, kStretchMs);
    pacer.wait(ms);
    left -= ms;
  }
  speaker.voiceOff();
}

}  // namespace qp
