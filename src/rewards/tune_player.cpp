// SPDX-License-Identifier: MIT
#include "rewards/tune_player.h"

#include "rewards/sound_pacer.h"
#include "rewards/tune_text.h"
#include "ui/kit.h"

namespace qp {

// Parses the whole text into steps, then sounds them in order; a step of 0 Hz is a timed silence.
// Each note is switched off before the next step, which keeps rests silent.
void playTune(const std::string& text) {
  std::vector<TuneStep> steps = parseTune(text);
  if (steps.empty()) return;
  SoundPacer pacer;
  for (const TuneStep& step : steps) {
    if (step.hz > 0) soundOn(step.hz);
    pacer.wait(step.ms);
    if (step.hz > 0) soundOff();
  }
}

}  // namespace qp
