// SPDX-License-Identifier: MIT
// The tests' temporary directory: where it is made, and that nothing of it stays behind
// on a machine the tests share with others.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace qp::test {
namespace {

namespace fs = std::filesystem;

TEST(TempDir, FreshUniqueDirectoriesUnderTmpdir) {
  TempDir base;
  const char* old = std::getenv("TMPDIR");
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("TMPDIR", base.dir().c_str(), 1);
  {
    TempDir a("qp-unit"), b("qp-unit");
    EXPECT_EQ(fs::path(a.dir()).parent_path(), fs::path(base.dir()));
    EXPECT_EQ(fs::path(a.dir()).filename().string().rfind("qp-unit.", 0), 0u) << a.dir();
    EXPECT_NE(a.dir(), b.dir());
    EXPECT_TRUE(fs::is_directory(a.dir()));
    EXPECT_TRUE(fs::is_empty(a.dir()));
    EXPECT_EQ(a.path("X.QIZ"), a.dir() + "/X.QIZ");
  }
  if (saved) setenv("TMPDIR", saved->c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_TRUE(fs::is_empty(base.dir()));  // both gone with their objects
}

TEST(TempDir, RemovesTheTreeAlsoWhereATestTookTheRightsAway) {
  TempDir outside;
  fs::create_directory(outside.path("kept"));
  std::ofstream(outside.path("kept/NOTES.TXT")) << "x";
  fs::permissions(outside.path("kept"), fs::perms::owner_read | fs::perms::owner_exec);
  std::string gone;
  {
    TempDir dir;
    gone = dir.dir();
    fs::create_directories(dir.path("a/b"));
    std::ofstream(dir.path("a/b/QUIZ.QIZ")) << "x";
    fs::create_directory_symlink(outside.path("kept"), dir.path("a/link"));  // the link goes, not its target
    fs::permissions(dir.path("a/b"), fs::perms::none);
    fs::permissions(dir.path("a"), fs::perms::owner_read);
    fs::permissions(dir.dir(), fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::exists(outside.path("kept/NOTES.TXT")));
  EXPECT_EQ(fs::status(outside.path("kept")).permissions(), fs::perms::owner_read | fs::perms::owner_exec);
}

}  // namespace
}  // namespace qp::test
