// SPDX-License-Identifier: MIT
#pragma once
// The running score: a cyan panel with a bar over a scale from 0 to 100 percent.
#include <cstdint>

namespace qp {

// The panel over columns 4..77, rows 19..22, with an empty track on row 20.
void drawScorePanel();
// The bar's length in cells for a score: percent div 2, at least 1 for any right
// answer, one less above 45 so that 100 percent fills the 49-cell track exactly.
int scoreBarLength(int right, int asked);
// Draws the bar for the current score over the track (columns 18..66 of row 20).
void updateScoreBar(int right, int asked);

}  // namespace qp
