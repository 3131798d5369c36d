// quizmake dump reads through the player's readers: a name that is no regular file is
// refused at once with the player's own report, never read or waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "run_quizmake.h"
#include "support/quiz_fixtures.h"

namespace qp::test {
namespace {

TEST(QuizmakeNonRegularFiles, PipesDevicesAndDirectoriesAreRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.path("PIPE.QIZ").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path("ZERO.MLT"));
  std::filesystem::create_directory(dir.path("DIR.TST"));
  // A pipe without a writer blocks an ordinary open for ever: the alarm ends the test
  // (and fails it) instead.
  alarm(30);
  for (const char* name : {"PIPE.QIZ", "ZERO.MLT", "DIR.TST"}) {
    QuizmakeRun run = runQuizmake({"dump", name}, dir.dir());
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(run.err, "quizmake: Runtime error 5: opening " + std::string(name) + "\n") << name;
  }
  alarm(0);
}

}  // namespace
}  // namespace qp::test
