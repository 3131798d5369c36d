// SPDX-License-Identifier: MIT
#include "platform/machine.h"

namespace qp {

namespace {
// Keeps the one machine that callers share, and draws random numbers from a 64-bit counter whose
// steps are scrambled.
Machine gMachine;
}

Machine& machine() { return gMachine; }
void installMachine(const Machine& m) { gMachine = m; }

int SplitMixRandom::next(int n) {
  if (n <= 1) return 1;
  // Rejection sampling keeps the draw exactly uniform.
  const uint64_t range = static_cast<uint64_t>(n);
  // A multiple of n: for 10 it ends in 610, so the six top values are redrawn.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  for (;;) {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    if (z < limit) return static_cast<int>(z % range) + 1;
  }
}

}  // namespace qp
