// SPDX-License-Identifier: MIT
#pragma once
// The I/O error stop: a failed file operation ends the program at once. It unwinds to
// main, which restores the terminal, reports "Runtime error N" with what failed on
// which file, and exits with N.
#include <stdexcept>
#include <string>

namespace qp {

// DOS error numbers the player reports.
inline constexpr int kErrFileNotFound = 2;
inline constexpr int kErrPathNotFound = 3;
inline constexpr int kErrAccessDenied = 5;
inline constexpr int kErrDiskRead = 100;  // a read shorter than a record

class IoErrorStop : public std::runtime_error {
 public:
  IoErrorStop(int code, std::string what, std::string file)
      : std::runtime_error("Runtime error " + std::to_string(code) + ": " + what + " " + file),
        code_(code),
        operation_(std::move(what)),
        file_(std::move(file)) {}
  int code() const { return code_; }
  const std::string& operation() const { return operation_; }
  const std::string& file() const { return file_; }

 private:
  int code_;
  std::string operation_;
  std::string file_;
};

[[noreturn]] void ioErrorStop(int code, const std::string& what, const std::string& file);

}  // namespace qp
