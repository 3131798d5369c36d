// SPDX-License-Identifier: MIT
// Fuzz target: the tune text of a reward's music file. Any bytes give steps of sound
// and silence; a tone is always one the speaker can make.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rewards/tune_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const qp::TuneStep& step : qp::parseTune(text))
    if (step.hz < 0 || step.hz > 10000) std::abort();  // silence, or a note of the eight octaves
  return 0;
}
