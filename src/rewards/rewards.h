// SPDX-License-Identifier: MIT
#pragma once
// The three rewards a result line can ask for: a tune, a recorded voice and a program.
#include <string>

namespace qp {

// The tune reward: the first line of the argument's music file (tuneFileName), played
// when the file is there; a missing file gives no reward and no message.
void playTuneReward(const std::string& argument);
// Reads the first line of a music file (at most 255 characters) and plays it.
void playTuneFile(const std::string& fileName);
// The voice reward: the argument's voice file (voiceFileName), played when it is there.
void playVoiceReward(const std::string& argument);
// The program reward: the command programRewardCommand makes of the argument, run by
// runCommand (program_runner.h), which asks the user first.
void runProgramReward(const std::string& argument);
// The program reward's command: the program, one blank, the parameters.
std::string programRewardCommand(const std::string& argument);

}  // namespace qp
