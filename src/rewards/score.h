// SPDX-License-Identifier: MIT
#pragma once
// The score of a play as a percentage, and its band, which picks the result line.

namespace qp {

// right * 100 / asked, to the nearest whole number, halves going up; 0 when asked is 0.
int scorePercent(int right, int asked);
// The score band 1..10 of a percentage: percent div 10, 0 counting as 1.
int scoreBand(int percent);

}  // namespace qp
