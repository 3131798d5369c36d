// SPDX-License-Identifier: MIT
#pragma once
// The player's main menu beside a menu of dialog's: start-up and peak memory, measured
// by turns in the same pseudo-terminal harness.
#include <vector>

#include "measures.h"

namespace qp::bench {

std::vector<MeasureGroup> menuMeasureGroups();

}  // namespace qp::bench
