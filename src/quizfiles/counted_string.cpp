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

bool isBlankSlot(const uint8_t* slot, int slotCapacity) {
  const int length = std::min(static_cast<int>(slot[0]), slotCapacity);
  return std::all_of(slot + 1, slot + 1 + std::max(length, 0), [](uint8_t c) { return c == ' '; });
}

}  // namespace qp
