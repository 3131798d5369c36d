// SPDX-License-Identifier: MIT
#pragma once
// The benchmark's measurements of the real player in a pseudo-terminal. Each group runs
// the player as often as it needs and returns its figures; a new measurement is one more
// group in allMeasureGroups(), usually built from the two key helpers below.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/pty_player.h"

namespace qp::bench {

struct BenchConfig {
  std::string player;        // the quizplayer to measure
  int runs = 5;              // runs of the long measurements (the 5 s wait)
  int quickRuns = 20;        // runs of the short ones (start-up, keys)
  int spawnRuns = 30;        // starts of each program beside dialog
  double windowSeconds = 5;  // how long the CPU is watched while the player waits
  bool showBytes = false;    // print what the player answered to each measured key, once
};

// One line of the table: every sample of one figure.
struct Figure {
  std::string name;
  std::string unit;
  std::vector<double> samples;
  std::optional<double> goal;  // the median must stay below it; none: for information
};

struct MeasureGroup {
  std::string name;
  std::function<std::vector<Figure>(const BenchConfig&)> run;
};

std::vector<MeasureGroup> allMeasureGroups();
// The rewards' groups (reward_measures.cpp), part of allMeasureGroups().
std::vector<MeasureGroup> rewardMeasureGroups();
// The frames beside dialog and whiptail (frame_measures.cpp), part of allMeasureGroups().
std::vector<MeasureGroup> frameMeasureGroups();

// One key on the way to a screen, typed once a text is on the terminal (an empty text:
// after a short pause).
struct Step {
  std::string waitFor;
  std::string key;
};

// A screen of the player to measure at: how to start it, the keys that lead to it, and
// a text that shows it is on the terminal.
struct Scenario {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  std::vector<Step> keysToReach;
  std::string readyText;
};

// The player's answer to one key, taken once the scenario's screen has settled.
struct KeyAnswer {
  bool reached = false;     // the scenario's screen showed
  std::string bytes;        // everything written after the key until the output paused
  double firstByteMs = -1;  // key to the first of those bytes (-1: none came)
  double lastByteMs = -1;   // key to the last of them
  double frameMs = -1;      // key to the first moment finished() held (-1: never)
  bool finished = false;    // finished() held once the output had paused
};

// Types one key in the scenario's screen and follows the answer until finished() holds
// and the output has then been quiet for a moment. Every timestamp is taken in the
// terminal, after the harness has read (and libvterm has parsed) the bytes.
KeyAnswer answerToKey(const BenchConfig& config, const Scenario& scenario, const std::string& key,
                      const std::function<bool(e2e::PtyPlayer&)>& finished);

// Bytes the player writes after one key in the scenario's screen, until its output has
// been quiet for a moment (or it has ended). Negative when the screen never showed.
double bytesForKey(const BenchConfig& config, const Scenario& scenario, const std::string& key);

// Milliseconds from one key in the scenario's screen until finished() holds for the
// terminal. Negative when the screen or the finished frame never showed.
double keyToFrameMs(const BenchConfig& config, const Scenario& scenario, const std::string& key,
                    const std::function<bool(e2e::PtyPlayer&)>& finished);

double median(std::vector<double> samples);

// The screens the key figures are taken on: the main menu, the file list of 30, the
// first matching page, a multiple-choice question, the answer editor.
Scenario mainMenuScenario();
Scenario fileListScenario();
Scenario matchingPageScenario();
Scenario multipleChoiceScenario();
Scenario answerEditorScenario();

}  // namespace qp::bench
