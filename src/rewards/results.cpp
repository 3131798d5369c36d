// SPDX-License-Identifier: MIT
#include "rewards/results.h"

#include "rewards/rewards.h"
#include "rewards/score.h"
#include "ui/console_helpers.h"
#include "ui/kit.h"
#include "ui/text.h"

namespace qp {

// Turns a finished play's score into one of the ten result lines, then shows that line or hands
// its argument to the matching reward. For 7 right of 9, 77.8 rounds to 78, which is band 7 and so
// resultLines[6]. Bands run from 1 to 10, which keeps the index within 0 to 9.
void showResults(const QuizHeader& header, int right, int asked) {
  int band = scoreBand(scorePercent(right, asked));
  const std::string& line = header.resultLines[static_cast<size_t>(band - 1)];
  ResultAction action = classifyResultLine(line);
  switch (action.kind) {
    case ResultAction::Kind::Message: writeAt(4, 19, colours::kResultMessage, centreText(line, 73, ' ')); break;
    case ResultAction::Kind::Voice: playVoiceReward(action.argument); break;
    case ResultAction::Kind::Tune: playTuneReward(action.argument); break;
    case ResultAction::Kind::Program: runProgramReward(action.argument); break;
    case ResultAction::Kind::Nothing: break;
  }
}

}  // namespace qp
