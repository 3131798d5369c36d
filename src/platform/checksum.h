#pragma once
// The player's own integrity check: the build appends an 8-byte trailer to the
// executable, "QPCK" and the CRC-32 of every byte before it (little-endian).
#include <cstddef>
#include <cstdint>
#include <string>

namespace qp {

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

inline constexpr char kChecksumMagic[4] = {'Q', 'P', 'C', 'K'};
inline constexpr size_t kChecksumTrailer = 8;

// True when the file ends in a trailer that matches its contents.
bool fileChecksumValid(const std::string& path);

// Appends (or replaces) the trailer; false on an I/O failure.
bool stampFileChecksum(const std::string& path);

// Checks the running program's own file.
bool selfChecksumValid();

}  // namespace qp
