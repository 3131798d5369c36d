// SPDX-License-Identifier: MIT
#include "rewards/sound_pacer.h"

#include "platform/waiting_points.h"

namespace qp {

// Shows the screen once on construction, then passes each wait to paceMs.
SoundPacer::SoundPacer() { presentScreen(); }

void SoundPacer::wait(uint32_t ms) { paceMs(ms); }

}  // namespace qp
