// SPDX-License-Identifier: MIT
#include "platform/read_all.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qp {

// Reads a descriptor from its current position in chunks, keeping the bytes already in when a
// later read fails.
int readAll(int fd, std::vector<uint8_t>& out, size_t maxBytes) {
  constexpr size_t kChunk = 65536;
  out.clear();
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(std::min(static_cast<size_t>(st.st_size), maxBytes));
  size_t have = 0;
  int err = 0;
  while (have < maxBytes) {
    size_t want = std::min(kChunk, maxBytes - have);
    if (out.size() < have + want) out.resize(have + want);
    ssize_t n = ::read(fd, out.data() + have, want);
    // A signal came before any data, so the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    have += static_cast<size_t>(n);
  }
  // A 100-byte file has grown out to 65636 by the time read returns 0.
  out.resize(have);
  return err;
}

}  // namespace qp
