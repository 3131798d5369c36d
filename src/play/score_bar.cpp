// SPDX-License-Identifier: MIT
#include "play/score_bar.h"

#include <string>

#include "rewards/score.h"
#include "ui/kit.h"

namespace qp {

// Draws the score panel and fills its bar; updateScoreBar only paints cells, so a shorter bar
// needs drawScorePanel first.
void drawScorePanel() {
  fillBox(4, 19, 77, 22, colours::kScorePanel, 0);
  fillBox(18, 20, 66, 20, colours::kScoreTrack, 0);
  writeAt(8, 20, colours::kScorePanel, "Score :");
  std::string scale(1, static_cast<char>(192));
  scale += std::string(49, static_cast<char>(196));
  scale += static_cast<char>(217);
  writeAt(17, 21, colours::kScorePanel, scale);
  writeAt(17, 22, colours::kScorePanel, "0         20        40        60        80        100");
}

int scoreBarLength(int right, int asked) {
  int v = scorePercent(right, asked) / 2;
  if (right > 0 && v == 0) v = 1;
  // Closes the gap between 50 halves and 49 cells: 100 percent gives 50, then 49; 90 and 92 both
  // give 45.
  if (v > 45) v -= 1;
  return v < 0 ? 0 : v;
}

void updateScoreBar(int right, int asked) {
  int v = scoreBarLength(right, asked);
  if (v > 0) writeAt(18, 20, colours::kScoreBar, std::string(static_cast<size_t>(v), static_cast<char>(219)));
}

}  // namespace qp
