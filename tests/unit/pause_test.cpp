// SPDX-License-Identifier: MIT
// The chained millisecond pause: a run of short pauses keeps its total.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/pc_input.h"
#include "platform/waiting_points.h"
#include "support/test_machine.h"

namespace qp::test {
namespace {

TEST(PauseMs, RunOfPausesKeepsItsTotal) {
  TestMachine m;
  uint64_t start = m.clock.now;
  for (int i = 0; i < 30; ++i) {
    pauseMs(2);
    m.clock.now += 1;  // the work between two notes
    pauseMs(20);
    m.clock.now += 2;
  }
  // The small gaps are taken out of the next pause: the last one ended on time.
  EXPECT_EQ(m.clock.now - start, 30u * 22 + 2);
}

TEST(PauseMs, AfterAWaitForInputAPauseStartsAfresh) {
  TestMachine m;
  pauseMs(100);
  m.key('x', m.clock.now + 50);
  pumpInput(-1);  // waited for a key meanwhile
  uint64_t before = m.clock.now;
  pauseMs(100);
  EXPECT_EQ(m.clock.now - before, 100u);
}

TEST(PauseMs, ShowsTheScreenAndNegativeIsNoPause) {
  TestMachine m;
  int presents = m.terminal.presents;
  pauseMs(-5);
  EXPECT_EQ(m.clock.now, 1000u);
  EXPECT_EQ(m.terminal.presents, presents + 1);
}

}  // namespace
}  // namespace qp::test
