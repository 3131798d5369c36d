// SPDX-License-Identifier: MIT
#pragma once
// The end of a play that went well, as several end-to-end suites check it.
#include <gtest/gtest.h>

#include "e2e/pty_player.h"

namespace qp::e2e {

// The player ended by itself with status 0 and gave the terminal back: the main screen
// again and the cursor shown.
inline void expectCleanExit(PtyPlayer& player, Ms timeout) {
  ASSERT_TRUE(player.waitForExit(timeout));
  EXPECT_TRUE(player.status().exited);
  EXPECT_EQ(player.status().code, 0);
  EXPECT_FALSE(player.altScreen());
  EXPECT_TRUE(player.cursorVisible());
}

}  // namespace qp::e2e
