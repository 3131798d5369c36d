// SPDX-License-Identifier: MIT
#pragma once
// Measurements of the player on large folders and large quiz files: the file list of a
// folder of 100,000 entries, and the title screen of quiz files of 10,000 questions and
// of sparse files of 1 GiB, beside those of small files.
#include <vector>

#include "measures.h"

namespace qp::bench {

// The groups `large-folder` and `large-quiz-files`.
std::vector<MeasureGroup> fileMeasureGroups();

}  // namespace qp::bench
