// SPDX-License-Identifier: MIT
#pragma once
// The sound every question kind makes for a wrong answer.

namespace qp {

// Thirty short bursts of 200 Hz.
void wrongAnswerBuzz();

}  // namespace qp
