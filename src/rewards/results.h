#pragma once
// The end of a completed play: the score band's result line, shown as a message in
// the score panel or acted on as a reward (a tune, a voice, a program).
#include <string>

#include "quizfiles/quiz_header.h"
#include "quizfiles/reward_files.h"

namespace qp {

// What a result line asks for.
struct ResultAction {
  enum class Kind { Message, Tune, Voice, Program, Nothing };
  Kind kind = Kind::Message;
  std::string argument;  // the line from its third character on, exactly as written
};
ResultAction classifyResultLine(const std::string& line);

void showResults(const QuizHeader& header, int right, int asked);

// The program reward's command: the program, one blank, the parameters.
std::string programRewardCommand(const std::string& argument);

void playTuneReward(const std::string& argument);
void runProgramReward(const std::string& argument);

}  // namespace qp
