// SPDX-License-Identifier: MIT
#pragma once
// Reading an open file to its end (or to a limit) in large reads.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace qp {

// Reads from fd until its end or until maxBytes are in; out holds what came.
// Returns 0, or the errno of the read that failed.
int readAll(int fd, std::vector<uint8_t>& out, size_t maxBytes = std::numeric_limits<size_t>::max());

}  // namespace qp
