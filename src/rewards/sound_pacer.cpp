#include "rewards/sound_pacer.h"

#include "platform/machine.h"
#include "platform/waiting_points.h"

namespace qp {

SoundPacer::SoundPacer() {
  presentScreen();
  deadline_ = machine().clock->nowMs();
}

void SoundPacer::wait(uint32_t ms) {
  machine().speaker->advance(static_cast<int>(ms));
  deadline_ += ms;
  machine().clock->sleepUntilMs(deadline_);
}

}  // namespace qp
