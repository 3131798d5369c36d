// SPDX-License-Identifier: MIT
// A quiz file name that is no regular file, given on the command line: a pipe that no
// one writes to, a link to /dev/zero. The player refuses it at once with the error a
// directory gets, and gives the terminal back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "e2e/pty_player.h"

namespace qp::e2e {
namespace {

constexpr Ms kWait{10000};

TEST(NonRegularFilesE2E, PipeOrDeviceAsTheQuizFileEndsInRuntimeError5) {
  const struct {
    const char* name;
    bool pipe;  // else a link to /dev/zero
  } cases[] = {{"F.QIZ", true}, {"Z.MLT", false}};
  for (const auto& c : cases) {
    PtyPlayer player;
    auto path = player.workDir() / c.name;
    if (c.pipe) ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    else std::filesystem::create_symlink("/dev/zero", path);
    ASSERT_TRUE(player.start({.args = {c.name}, .captureStderr = true})) << player.error();
    ASSERT_TRUE(player.waitForExit(kWait)) << c.name << "\n" << player.dump();
    EXPECT_TRUE(player.status().exited) << c.name;
    EXPECT_EQ(player.status().code, 5) << c.name;
    EXPECT_EQ(player.stderrText().rfind("quizplayer: Runtime error 5: ", 0), 0u) << player.stderrText();
    EXPECT_NE(player.stderrText().find(c.name), std::string::npos) << player.stderrText();
    EXPECT_FALSE(player.altScreen()) << c.name;
    EXPECT_TRUE(player.cursorVisible()) << c.name;
    EXPECT_EQ(player.currentModes().c_lflag, player.initialModes().c_lflag) << c.name;
  }
}

}  // namespace
}  // namespace qp::e2e
