// SPDX-License-Identifier: MIT
#pragma once
// Plays a tune text on the speaker. Synchronous: it returns when the tune has ended,
// reads no input meanwhile (keys typed stay queued) and leaves the speaker off.
#include <string>

namespace qp {

void playTune(const std::string& text);

}  // namespace qp
