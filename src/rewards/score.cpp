// SPDX-License-Identifier: MIT
#include "rewards/score.h"

#include <cmath>

namespace qp {

int scorePercent(int right, int asked) {
  // A play always asks at least one question; keep the bar empty rather than divide by 0.
  if (asked <= 0) return 0;
  return static_cast<int>(std::floor(right * 100.0 / asked + 0.5));
}

int scoreBand(int percent) {
  int band = percent / 10;
  if (band < 1) band = 1;
  if (band > 10) band = 10;
  return band;
}

}  // namespace qp
