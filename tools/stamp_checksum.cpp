// SPDX-License-Identifier: MIT
// Build step: stamps the freshly linked player with its integrity checksum.
// With --check, only tells whether a player passes its check (the install uses it).
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/checksum.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    if (qp::fileChecksumValid(argv[2])) return 0;
    std::fprintf(stderr, "stamp_checksum: %s fails its integrity check\n", argv[2]);
    return 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: stamp_checksum EXECUTABLE\n       stamp_checksum --check EXECUTABLE\n");
    return 2;
  }
  struct stat st;
  if (stat(argv[1], &st) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  if (!qp::stampFileChecksum(argv[1]) || chmod(argv[1], st.st_mode) != 0) {
    std::fprintf(stderr, "stamp_checksum: cannot stamp %s\n", argv[1]);
    return 1;
  }
  return 0;
}
