// SPDX-License-Identifier: MIT
#pragma once
// The quiz readers read files by name: each input becomes the one file of a private
// temporary folder, rewritten for every input and removed when the process ends.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qp::fuzz {

// Writes the bytes to the file `name` of the folder and returns its path.
std::string writeInputFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace qp::fuzz
