#pragma once
// The three rewards a result line can ask for.
#include <string>

namespace qp {

// Reads the first line of a music file (at most 255 characters) and plays it.
void playTuneFile(const std::string& fileName);
// Plays a recorded voice: the argument up to its first "." followed by ".voi".
void playVoiceReward(const std::string& argument);
// Runs a command through the command interpreter and waits for it.
void runCommand(const std::string& command);

}  // namespace qp
