// SPDX-License-Identifier: MIT
#include "fuzz_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace qp::fuzz {

namespace {

std::string folder() {
  static const std::string dir = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "qp-fuzz-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
    static const std::string removeAtExit = templ;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return templ;
  }();
  return dir;
}

}  // namespace

std::string writeInputFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = folder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

}  // namespace qp::fuzz
