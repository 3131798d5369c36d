#pragma once
// Start-up and command-line dispatch, from an initialised machine to the exit code.
#include <string>

namespace qp {

inline constexpr const char* kNoExtensionMessage = "Please use the filename plus the extension .QIZ, .TST or .MLT ";
inline constexpr const char* kNotFoundMessage = "I cannot find that file.";
inline constexpr const char* kDamagedMessage = "The program file is damaged: please install quizplayer again.";

// The command-line argument as the player keeps it: at most 255 characters.
std::string takeArgument(int argc, char** argv);

// What the command line asks for. The options are answered before the terminal is
// touched; any other word that begins with "-" is refused, so a quiz file named so is
// given as ./-name.
enum class CommandLineAction { Play, Help, Version, UsageError };
struct CommandLine {
  CommandLineAction action = CommandLineAction::Play;
  std::string argument;  // Play: the quiz file or empty; UsageError: the refused word
};
CommandLine readCommandLine(int argc, char** argv);

// The texts of the options, each ending in a line break.
std::string helpText();
std::string versionText();
std::string usageErrorText(const std::string& word);

// Runs the player: start-up from the kit on, the dispatch, and the end. Returns the
// exit code. programIntact is the result of the program's check of its own file.
int startPlayer(const std::string& argument, bool programIntact = true);

// The dispatch alone.
void dispatchArgument(const std::string& argument);

}  // namespace qp
