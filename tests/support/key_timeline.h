// SPDX-License-Identifier: MIT
#pragma once
// Keys one second apart on the test clock, so that each screen can be read back as the
// user saw it just before the next key.
#include <string>

#include "support/test_machine.h"

namespace qp::test {

struct KeyTimeline {
  explicit KeyTimeline(TestMachine& m) : m(m), t0(m.clock.now + 1000) { m.terminal.keepFrames = true; }
  // The time of step k: the keys of step k are scripted at it.
  uint64_t at(int k) const { return t0 + 1000 * static_cast<uint64_t>(k); }
  // The screen shown before the keys of step k.
  const VideoMemory& seenBefore(int k) const { return m.terminal.frameAt(at(k) - 1); }
  TestMachine& m;
  uint64_t t0;
};

// n characters of a screen from (col, row).
inline std::string cells(const VideoMemory& s, int col, int row, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>(s.at(col + i, row).ch));
  return out;
}

}  // namespace qp::test
