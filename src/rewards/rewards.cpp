// SPDX-License-Identifier: MIT
#include "rewards/rewards.h"

#include <cstdint>
#include <vector>

#include "platform/dos_files.h"
#include "platform/io_error.h"
#include "platform/machine.h"
#include "quizfiles/quiz_rules.h"
#include "rewards/program_runner.h"
#include "rewards/tune_player.h"
#include "rewards/voice_player.h"
#include "ui/console_helpers.h"
#include "ui/kit.h"

namespace qp {

namespace {

// Carries out the tune, voice and program rewards from the argument of a result line. Tunes and
// voices turn the argument into a file name, look for the file, read it up to a size limit and
// pass the contents to their player. A program's argument is rewritten as a command and given to
// runCommand. A missing reward file is passed over quietly, but one that is found and then fails
// to read stops the program.
constexpr size_t kTuneLineMax = 255;

// A file that was found must also open and read: anything else is the I/O error stop.
std::vector<uint8_t> readRewardFile(const std::string& name, size_t maxBytes) {
  std::vector<uint8_t> bytes;
  if (int err = readWholeFile(name, bytes, maxBytes))
    ioErrorStop(err, err == kErrDiskRead ? "reading" : "opening", name);
  return bytes;
}

// The window stays up until timedWait returns and is closed here, so the caller has nothing to
// restore.
void showVoiceCaution() {
  openWindow(10, 7, 70, 18, colours::kNoticeWindow, 2);
  writeAt(35, 8, colours::kWarningText, "CAUTION!!!");
  writeAt(14, 10, colours::kWarningText, "The VOICE routines in this program do not function");
  writeAt(14, 11, colours::kWarningText, "correctly in WINDOWS Enhanced Mode.");
  writeAt(14, 13, colours::kWarningText, "To use the Voice features, please exit from WINDOWS");
  writeAt(14, 14, colours::kWarningText, "and run the program in DOS.  Or you may reload ");
  writeAt(14, 15, colours::kWarningText, "WINDOWS in Standard Mode using the command WIN /S");
  writeAt(14, 17, colours::kWarningText, "            Press any key to continue.");
  timedWait(30000);
  closeWindow();
}

}  // namespace

void playTuneReward(const std::string& argument) {
  std::string name = tuneFileName(argument);
  // This test must come before the read, because readRewardFile treats a missing file as an error
  // stop; playTuneFile called directly has no such test.
  if (!fileExists(name)) return;
  playTuneFile(name);
}

void playTuneFile(const std::string& fileName) {
  // A text file's first line: up to its line end, at most 255 characters.
  std::vector<uint8_t> bytes = readRewardFile(fileName, kTuneLineMax);
  std::string line;
  for (uint8_t b : bytes) {
    // Either character ends the line, so CR LF and LF files read alike; a file that begins with a
    // line end gives an empty text, which plays nothing.
    if (b == '\r' || b == '\n') break;
    line.push_back(static_cast<char>(b));
  }
  playTune(line);
}

// Only the first comma becomes a blank: "MARK,A,B" gives "MARK A,B". Without a comma the command
// ends in a blank, which commandWords drops.
std::string programRewardCommand(const std::string& argument) {
  size_t comma = argument.find(',');
  if (comma == std::string::npos) return argument + " ";
  return argument.substr(0, comma) + " " + argument.substr(comma + 1);
}

void runProgramReward(const std::string& argument) { runCommand(programRewardCommand(argument)); }

void playVoiceReward(const std::string& argument) {
  std::string name = voiceFileName(argument);
  // Tested before the file is looked for, so the caution appears even when the voice file is
  // missing.
  if (machine().host->windowsEnhancedModeRunning()) {
    showVoiceCaution();
    return;
  }
  if (!fileExists(name)) return;
  playBits(readRewardFile(name, kVoiceBufferBytes));
}

}  // namespace qp
