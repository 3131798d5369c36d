// SPDX-License-Identifier: MIT
#pragma once
// A terminal that stands between the program and the test terminal: it keeps every
// screen shown and can change video memory as it is shown, as if someone else had
// written there. For tests of what a key redraws.
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/video.h"
#include "support/test_machine.h"

namespace qp::test {

class FrameRecorder final : public Terminal {
 public:
  explicit FrameRecorder(TestMachine& m) : m_(m) {
    installMachine({this, &m.clock, &m.speaker, &m.random, &m.host});
  }
  void present(const VideoMemory& screen) override {
    if (onPresent) onPresent(frames.size());
    frames.push_back(video());
    m_.terminal.present(screen);
  }
  bool readEvent(InputEvent& event, int timeoutMs) override { return m_.terminal.readEvent(event, timeoutMs); }
  bool mouseAvailable() const override { return m_.terminal.mouseAvailable(); }
  std::vector<VideoMemory> frames;
  std::function<void(size_t)> onPresent;

 private:
  TestMachine& m_;
};

// The cells (column, row) in which two screens differ.
inline std::set<std::pair<int, int>> changedCells(const VideoMemory& a, const VideoMemory& b) {
  std::set<std::pair<int, int>> out;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      if (!(a.at(c, r) == b.at(c, r))) out.insert({c, r});
  return out;
}

}  // namespace qp::test
