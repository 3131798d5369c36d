/*
 * Scripts one key press on a test machine and expects getKey to return it.
 */
#include <gtest/gtest.h>

#include "support/test_machine.h"
#include "ui/keys.h"

namespace qp::test {
TEST(Smoke, KeyFromScript) {
  TestMachine m;
  m.key(key::Down);
  EXPECT_EQ(getKey(), key::Down);
}
}  // namespace qp::test
