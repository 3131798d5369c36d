#include "rewards/results.h"

#include "rewards/rewards.h"
#include "rewards/score.h"
#include "ui/console_helpers.h"
#include "ui/kit.h"
#include "ui/text.h"

namespace qp {

void showResults(const QuizHeader& header, int right, int asked) {
  int band = scoreBand(scorePercent(right, asked));
  const std::string& line = header.resultLines[static_cast<size_t>(band - 1)];
  ResultAction action = classifyResultLine(line);
  switch (action.kind) {
    case ResultAction::Kind::Message:
      writeAt(4, 19, colours::kResultMessage, centreText(line, 73, ' '));
      break;
    case ResultAction::Kind::Voice: playVoiceReward(action.argument); break;
    case ResultAction::Kind::Tune: playTuneReward(action.argument); break;
    case ResultAction::Kind::Program: runProgramReward(action.argument); break;
    case ResultAction::Kind::Nothing: break;
  }
}

std::string programRewardCommand(const std::string& argument) {
  size_t comma = argument.find(',');
  if (comma == std::string::npos) return argument + " ";
  return argument.substr(0, comma) + " " + argument.substr(comma + 1);
}

void playTuneReward(const std::string& argument) {
  std::string name = tuneFileName(argument);
  if (!fileExists(name)) return;
  playTuneFile(name);
}

void runProgramReward(const std::string& argument) { runCommand(programRewardCommand(argument)); }

}  // namespace qp
