#include "platform/checksum.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/read_all.h"

namespace qp {

namespace {

struct Table {
  uint32_t t[8][256];
  Table() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
      for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
};

const Table& table() {
  static const Table tab;
  return tab;
}

// The executable is read whole at every start.
bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int err = readAll(fd, out);
  ::close(fd);
  return err == 0;
}

bool hasTrailer(const std::vector<uint8_t>& d) {
  return d.size() >= kChecksumTrailer &&
         std::memcmp(d.data() + d.size() - kChecksumTrailer, kChecksumMagic, 4) == 0;
}

}  // namespace

uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc) {
  const Table& tb = table();
  crc = ~crc;
  // Slicing by eight: the whole executable is checked at every start.
  while (n >= 8) {
    uint32_t a = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    crc = tb.t[7][a & 0xFF] ^ tb.t[6][(a >> 8) & 0xFF] ^ tb.t[5][(a >> 16) & 0xFF] ^ tb.t[4][a >> 24] ^
          tb.t[3][p[4]] ^ tb.t[2][p[5]] ^ tb.t[1][p[6]] ^ tb.t[0][p[7]];
    p += 8;
    n -= 8;
  }
  while (n--) crc = tb.t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool fileChecksumValid(const std::string& path) {
  std::vector<uint8_t> d;
  if (!readFile(path, d) || !hasTrailer(d)) return false;
  size_t body = d.size() - kChecksumTrailer;
  const uint8_t* s = d.data() + body + 4;
  uint32_t stored = uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
  return crc32(d.data(), body) == stored;
}

bool stampFileChecksum(const std::string& path) {
  std::vector<uint8_t> d;
  if (!readFile(path, d)) return false;
  if (hasTrailer(d)) d.resize(d.size() - kChecksumTrailer);
  uint32_t c = crc32(d.data(), d.size());
  d.insert(d.end(), kChecksumMagic, kChecksumMagic + 4);
  for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(c >> (8 * i)));
  // Written beside the file and renamed over it only when every byte is out, so that
  // a full disk leaves the old file as it was.
  std::string tmp = path + ".stamp";
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return false;
  out.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
  out.close();
  if (!out || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool selfChecksumValid() { return fileChecksumValid("/proc/self/exe"); }

}  // namespace qp
