// SPDX-License-Identifier: MIT
// The generator of the random choices.
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"

namespace qp::test {
namespace {

// Both generators get the same seed and are drawn in step, so any hidden shared or outside state
// would make a pair of draws differ.
TEST(SplitMixRandom, RangeAndRepeatableFromItsSeed) {
  SplitMixRandom a, b;
  a.seed(4242);
  b.seed(4242);
  std::vector<int> counts(8, 0);
  for (int i = 0; i < 8000; ++i) {
    int r = a.next(7);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 7);
    ASSERT_EQ(r, b.next(7));
    counts[static_cast<size_t>(r)]++;
  }
  // Counts are indexed by the value itself, so slot 0 stays empty; 8000 / 7 is 1142 in whole
  // numbers.
  for (int v = 1; v <= 7; ++v) EXPECT_NEAR(counts[static_cast<size_t>(v)], 8000 / 7, 150) << v;
  EXPECT_EQ(a.next(1), 1);
  EXPECT_EQ(a.next(0), 1);
  // Only b is reseeded. Unrelated draws from 1 to 100 agree about once in 100, so the limit of 10
  // leaves room for chance.
  b.seed(4243);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.next(100) == b.next(100);
  EXPECT_LT(same, 10);
}

}  // namespace
}  // namespace qp::test
