// Fuzz target: a GIFT question bank as quizmake import reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gift_importer.h"
#include "quiz_source_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  qp::fuzz::checkQuizResult(qp::quizmake::importGift(text, "fuzz.gift"));
  return 0;
}
