#pragma once
// A refusal: quizmake prints the message and ends with exit code 1.
#include <stdexcept>
#include <string>

namespace qp::quizmake {

struct QuizmakeError : std::runtime_error {
  explicit QuizmakeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace qp::quizmake
