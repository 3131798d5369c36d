// Build step: appends the integrity trailer to the freshly linked player.
#include <sys/stat.h>

#include <cstdio>

#include "platform/checksum.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stamp_checksum EXECUTABLE\n");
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
