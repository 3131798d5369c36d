// SPDX-License-Identifier: MIT
// Program rewards: the command's words, their quoting for /bin/sh, and the system host
// that finds and runs them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/child_process.h"
#include "rewards/program_runner.h"
#include "support/quiz_fixtures.h"

namespace qp {
namespace {

using Words = std::vector<std::string>;

TEST(ProgramCommand, WordsAndQuoting) {
  EXPECT_EQ(commandWords("game "), Words{"game"});
  EXPECT_EQ(commandWords("ed notes.txt"), (Words{"ed", "notes.txt"}));
  EXPECT_EQ(commandWords("ed a,b"), (Words{"ed", "a,b"}));
  EXPECT_EQ(commandWords("  a\t b  "), (Words{"a", "b"}));
  EXPECT_EQ(commandWords(" "), Words{});
  EXPECT_EQ(shellQuote("notes.txt"), "'notes.txt'");
  EXPECT_EQ(shellQuote("it's"), "'it'\\''s'");
  EXPECT_EQ(shellQuote(""), "''");
  EXPECT_EQ(shellCommandLine({"./mark", "a;b", "$(x)"}), "'./mark' 'a;b' '$(x)'");
}

// /bin/sh reads every quoted word back as it was: one program, its parameters, nothing
// run besides, nothing expanded.
TEST(SystemHost, QuotedWordsReachTheProgramUnchanged) {
  Words words = {"/bin/sh",
                 "-c",
                 "[ $# = 6 ] && [ \"$1\" = 'a;b' ] && [ \"$2\" = '$(exit 9)' ] && [ \"$3\" = \"it's\" ] && "
                 "[ \"$4\" = '*' ] && [ \"$5\" = '>out' ] && [ \"$6\" = '`false`|x' ]",
                 "sh",
                 "a;b",
                 "$(exit 9)",
                 "it's",
                 "*",
                 ">out",
                 "`false`|x"};
  test::TempDir dir;
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.dir());
  int status = systemHost().runCommandLine(shellCommandLine(words));
  bool wroteFile = std::filesystem::exists(dir.path("out"));
  std::filesystem::current_path(old);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(wroteFile);
}

TEST(SystemHost, ExitStatusAndSignalsDuringTheChild) {
  Host& host = systemHost();
  EXPECT_EQ(host.runCommandLine("exit 7"), 7);
  // The child starts with Ctrl-C at its default even though the player ignores it while
  // it waits; the player itself is not touched by one sent to it meanwhile.
  EXPECT_EQ(host.runCommandLine("kill -INT $$; exit 0"), 128 + SIGINT);
  EXPECT_EQ(host.runCommandLine("kill -INT $PPID; kill -QUIT $PPID; exit 4"), 4);
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);  // given back as it was
  EXPECT_EQ(host.environmentVariable("QP_SURELY_NOT_SET_ANYWHERE"), "");
}

TEST(SystemHost, ProgramsInTheCurrentFolderUnderAnyCase) {
  test::TempDir dir;
  auto make = [&](const std::string& name, bool executable) {
    std::ofstream(dir.path(name)) << "#!/bin/sh\n";
    if (executable) chmod(dir.path(name).c_str(), 0755);
  };
  make("mark", true);
  make("notes", false);
  std::filesystem::create_directory(dir.path("game"));
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.dir());
  Host& host = systemHost();
  const struct {
    const char* name;
    const char* found;
  } cases[] = {{"mark", "mark"}, {"MARK", "mark"}, {"Mark", "mark"}, {"notes", ""},
               {"game", ""},     {"sh", ""},       {"./mark", ""},   {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(host.findProgramInCurrentFolder(c.name), c.found) << c.name;
  std::filesystem::current_path(old);
}

}  // namespace
}  // namespace qp
