// SPDX-License-Identifier: MIT
#pragma once
// Plays a recorded voice: one-bit samples, most significant bit first, at the interval
// timer's clock divided by 72 (about 16.57 kHz). Synchronous: nothing else is served
// until the last bit has been played.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qp {

// The largest voice played: a longer file plays its first this many bytes.
inline constexpr size_t kVoiceBufferBytes = 10000;

// How long the bytes take, rounded up to the next whole millisecond.
uint32_t voiceDurationMs(size_t bytes);

void playBits(const std::vector<uint8_t>& bytes);

}  // namespace qp
