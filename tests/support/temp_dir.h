// SPDX-License-Identifier: MIT
#pragma once
// The one temporary directory of the tests, the end-to-end harness and the benchmark.
// Header-only, so that every test program and the benchmark can use it without
// listing another source.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qp::test {

// A fresh directory with a unique name under $TMPDIR (or /tmp), removed with everything
// in it when the object goes, also where a test took its own permissions away.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "qp-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary directory " + pattern + ": " + std::strerror(errno));
    dir_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    letOwnerIn(dir_);
    std::filesystem::remove_all(dir_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  // A directory without read, write or search rights for its owner cannot be emptied.
  static void letOwnerIn(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code unreadable;
      if (it->symlink_status(unreadable).type() == fs::file_type::directory) letOwnerIn(it->path());
    }
  }

  std::string dir_;
};

}  // namespace qp::test
