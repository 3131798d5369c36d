#include "platform/checksum.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The file whole, for the stamp.
bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int err = readAll(fd, out);
  ::close(fd);
  return err == 0;
}

bool hasTrailer(const uint8_t* d, size_t size) {
  return size >= kChecksumTrailer && std::memcmp(d + size - kChecksumTrailer, kChecksumMagic, 4) == 0;
}

bool hasTrailer(const std::vector<uint8_t>& d) { return hasTrailer(d.data(), d.size()); }

bool trailerMatches(const uint8_t* d, size_t size) {
  if (!hasTrailer(d, size)) return false;
  size_t body = size - kChecksumTrailer;
  const uint8_t* s = d + body + 4;
  uint32_t stored = uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
  return crc32(d, body) == stored;
}

}  // namespace

namespace {

// The running value (inverted, as kept between the steps) over bytes, by tables.
uint32_t crcByTable(const uint8_t* p, size_t n, uint32_t crc) {
  const Table& tb = table();
  // Slicing by eight.
  while (n >= 8) {
    uint32_t a = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    crc = tb.t[7][a & 0xFF] ^ tb.t[6][(a >> 8) & 0xFF] ^ tb.t[5][(a >> 16) & 0xFF] ^ tb.t[4][a >> 24] ^
          tb.t[3][p[4]] ^ tb.t[2][p[5]] ^ tb.t[1][p[6]] ^ tb.t[0][p[7]];
    p += 8;
    n -= 8;
  }
  while (n--) crc = tb.t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc;
}

#if defined(__x86_64__)
// The same value by carry-less multiplication: four 128-bit lanes folded forward 64 bytes
// at a time, then into one lane, to 64 bits and by a Barrett reduction to the 32-bit
// remainder, all in the bit-reflected domain of the polynomial 0xEDB88320. The constants
// are x^(k) mod P for the fold distances (512 +- 32, 128 +- 32 and 64 bits) and, for the
// reduction, P itself and floor(x^64 / P). n is at least 64 and a multiple of 16.
#define QP_CLMUL __attribute__((target("pclmul,sse4.1")))

QP_CLMUL inline __m128i load(const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// x carried forward by the distance of k, with the next 16 bytes added in.
QP_CLMUL inline __m128i fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

QP_CLMUL uint32_t crcByMultiplication(const uint8_t* p, size_t n, uint32_t crc) {
  const __m128i fold512 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i fold128 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i fold64 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
  p += 64;
  n -= 64;
  while (n >= 64) {
    x1 = fold(x1, fold512, load(p));
    x2 = fold(x2, fold512, load(p + 16));
    x3 = fold(x3, fold512, load(p + 32));
    x4 = fold(x4, fold512, load(p + 48));
    p += 64;
    n -= 64;
  }
  x1 = fold(x1, fold128, x2);
  x1 = fold(x1, fold128, x3);
  x1 = fold(x1, fold128, x4);
  while (n >= 16) {
    x1 = fold(x1, fold128, load(p));
    p += 16;
    n -= 16;
  }
  // 128 to 64 bits.
  __m128i t = _mm_clmulepi64_si128(x1, fold128, 0x10);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
  t = _mm_srli_si128(x1, 4);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), fold64, 0x00), t);
  // Barrett reduction to 32 bits.
  t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
  x1 = _mm_xor_si128(x1, t);
  return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool haveMultiplication() {
  static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return have;
}
#endif

}  // namespace

uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc) {
  crc = ~crc;
#if defined(__x86_64__)
  // The whole executable is checked at every start: where the processor multiplies
  // without carries, that is an order of magnitude faster than the tables.
  if (n >= 64 && haveMultiplication()) {
    const size_t bulk = n & ~size_t{15};
    crc = crcByMultiplication(p, bulk, crc);
    p += bulk;
    n -= bulk;
  }
#endif
  return ~crcByTable(p, n, crc);
}

bool fileChecksumValid(const std::string& path) {
  // The check runs before the first screen of every start: the file's pages are mapped
  // as the system holds them, not copied into fresh memory (which costs several times
  // the check itself). A file that cannot be mapped is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    const size_t size = static_cast<size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map != MAP_FAILED) {
      bool ok = trailerMatches(static_cast<const uint8_t*>(map), size);
      ::munmap(map, size);
      ::close(fd);
      return ok;
    }
  }
  std::vector<uint8_t> d;
  int err = readAll(fd, d);
  ::close(fd);
  return err == 0 && trailerMatches(d.data(), d.size());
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
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < d.size();) {
    ssize_t n = ::write(fd, d.data() + done, d.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool selfChecksumValid() { return fileChecksumValid("/proc/self/exe"); }

}  // namespace qp
