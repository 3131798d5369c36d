// SPDX-License-Identifier: MIT
#pragma once
// Paces a run of sounds (a tune, a voice) on the platform's one pacer (paceMs): every
// wait ends at a deadline counted from the start of the run, so a late wake-up under
// load shortens the next wait instead of adding up over the run. The speaker sounds
// each wait for exactly its length, to the sample.
#include <cstdint>

namespace qp {

class SoundPacer {
 public:
  // Shows the screen once, as every wait of the program does; it does not change while
  // the sounds play.
  SoundPacer();
  void wait(uint32_t ms);
};

}  // namespace qp
