// SPDX-License-Identifier: MIT
#pragma once
// Runs the command of a program reward: its words as one program and its parameters,
// found and started the way the DOS interpreter did, after the user has agreed.
#include <cstdint>
#include <string>
#include <vector>

namespace qp {

// The words of a command, split at blanks (a quiz's command is at most one program
// and its parameters; the interpreter split them the same way).
std::vector<std::string> commandWords(const std::string& command);

// A word as /bin/sh reads it back unchanged, whatever it holds: in single quotes.
std::string shellQuote(const std::string& word);

// The words with the program as it will be started: a name without "/" that the
// current folder holds under any case runs from there ("./mark" for MARK), any other
// is left for PATH.
std::vector<std::string> resolvedCommand(const std::string& command);

// The line handed to /bin/sh -c: every word quoted, so a quiz's text runs the program
// it names with the parameters it names and nothing else (no second command, no
// redirection, no expansion).
std::string shellCommandLine(const std::vector<std::string>& words);

// The question window over the screen: true when the user answers Y or y. Input that
// arrives in the first kAnswerGuardMs after the window is shown does not answer it.
bool confirmProgramRun(const std::string& shownCommand);
inline constexpr uint64_t kAnswerGuardMs = 500;

// The variable that lets a trusted quiz folder run its programs without the question.
inline constexpr const char* kRunProgramsVariable = "QUIZPLAYER_RUN_PROGRAMS";

// Runs a command of a program reward and waits for it: first asks the user over the
// screen (confirmProgramRun) unless kRunProgramsVariable is set, and runs nothing
// unless the answer is Y; then hands the terminal to the program and takes it back
// when it ends. A command of blanks alone runs nothing.
void runCommand(const std::string& command);

}  // namespace qp
