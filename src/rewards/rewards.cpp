#include "rewards/rewards.h"

namespace qp {

// The tune player, the voice player and the command runner come with the rewards
// themselves; until then a reward gives nothing and shows nothing.
void playTuneFile(const std::string&) {}
void playVoiceReward(const std::string&) {}
void runCommand(const std::string&) {}

}  // namespace qp
