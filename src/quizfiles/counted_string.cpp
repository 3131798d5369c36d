// SPDX-License-Identifier: MIT
#include "quizfiles/counted_string.h"

#include <algorithm>
#include <cstring>

namespace qp {

std::string decodeCountedString(const uint8_t* slot, int slotCapacity, int fieldCapacity) {
  int length = std::min({static_cast<int>(slot[0]), slotCapacity, fieldCapacity});
  if (length <= 0) return {};
  return std::string(reinterpret_cast<const char*>(slot + 1), static_cast<size_t>(length));
}

void encodeCountedString(uint8_t* slot, int slotCapacity, const std::string& text) {
  int length = std::min(static_cast<int>(std::min<size_t>(text.size(), 255)), slotCapacity);
  std::memset(slot, 0, static_cast<size_t>(slotCapacity) + 1);
  slot[0] = static_cast<uint8_t>(length);
  std::memcpy(slot + 1, text.data(), static_cast<size_t>(length));
}

std::string_view slotView(const uint8_t* slot, int slotCapacity) {
  const int length = std::max(std::min(static_cast<int>(slot[0]), slotCapacity), 0);
  return {reinterpret_cast<const char*>(slot + 1), static_cast<size_t>(length)};
}

}  // namespace qp
