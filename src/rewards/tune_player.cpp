#include "rewards/tune_player.h"

#include "rewards/tune_text.h"
#include "ui/kit.h"

namespace qp {

void playTune(const std::string& text) {
  // The waits chain onto each other's deadlines, so the tune keeps its length to the
  // millisecond however long the speaker calls take.
  for (const TuneStep& step : parseTune(text)) {
    if (step.hz > 0) {
      soundOn(step.hz);
      pauseMs(static_cast<int>(step.ms));
      soundOff();
    } else {
      pauseMs(static_cast<int>(step.ms));
    }
  }
}

}  // namespace qp
