// SPDX-License-Identifier: MIT
#pragma once
// The benchmark's measurements of the player's options, which answer without a
// terminal: the player runs with its output in a pipe, no pseudo-terminal involved.
#include <vector>

#include "measures.h"

namespace qp::bench {

std::vector<MeasureGroup> optionMeasureGroups();

}  // namespace qp::bench
