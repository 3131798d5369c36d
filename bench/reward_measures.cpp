// SPDX-License-Identifier: MIT
// The rewards' timing: how soon a tune reward sounds after the Enter that completes a
// play, and how closely a tune keeps its nominal length when the clock paces it.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "measures.h"

namespace qp::bench {

namespace {

using e2e::Ms;
using e2e::PtyPlayer;
using SteadyClock = std::chrono::steady_clock;

constexpr Ms kTimeout{10000};
constexpr const char* kContinueLine = "Press any key or Mouse Right Button to continue";

// 60 notes at tempo 255, each a quarter beat: 51 ms sounding and 7 ms silent.
std::string sixtyNoteTune() {
  std::string tune = "T255";
  for (int i = 0; i < 60; ++i) tune += std::string(1, "CDEFGAB"[i % 7]) + "@";
  return tune;
}
constexpr double kTuneNominalMs = 60 * (51 + 7);

// A matching quiz of two questions with the same answer, so any pairing completes it,
// and the tune reward on every result line.
std::string rewardQuiz() {
  auto text = [](const std::string& s) {
    std::string b(51, '\0');
    b[0] = static_cast<char>(s.size());
    return b.replace(1, s.size(), s);
  };
  std::string file;
  auto add = [&](const std::string& a, const std::string& b) { file += text(a) + text(b) + '\0'; };
  add("Bench Rewards", "Bench");
  for (int r = 1; r <= 5; ++r) add("#Ptune", "#Ptune");
  for (int r = 6; r <= 11; ++r) add("", "");
  add("Question 1", "Same");
  add("Question 2", "Same");
  return file;
}

long fileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

double msBetween(SteadyClock::time_point a, SteadyClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

std::vector<Figure> tuneReward(const BenchConfig& config) {
  Figure latency{"Enter to a tune reward's first sample", "ms", {}, 50.0};
  Figure drift{"drift of a 60-note tune (3480 ms)", "ms", {}, 1.0};
  int lost = 0;
  for (int i = 0; i < config.quickRuns; ++i) {
    PtyPlayer p;
    p.writeFile("REWARD.QIZ", rewardQuiz());
    p.writeFile("tune.MUS", sixtyNoteTune() + "\r\n");
    e2e::PlayerOptions o;
    o.program = config.player;
    o.args = {"REWARD.QIZ"};
    bool ok = p.start(o) && p.waitForText("Press <ENTER> to Play.", kTimeout);
    if (ok) {
      p.send(e2e::keys::Enter);
      ok = p.waitForText("Enter Total :", kTimeout);
    }
    if (ok) {
      p.send("2\r");
      ok = p.waitForText("Use Arrow keys or Mouse to move.", kTimeout);
    }
    if (ok) {
      p.send("\r\r");
      p.pump(Ms(50));
      p.send(std::string(e2e::keys::Down) + "\r" + e2e::keys::Down + "\r");
      ok = p.waitForText("Press <ENTER> to Continue.", kTimeout);
    }
    double toFirst = -1, tuneMs = -1;
    if (ok) {
      // The sound device is a file: the tune has reached it when the file grows.
      const std::string audio = (p.home() / "audio.raw").string();
      p.pump(Ms(600));  // the beeps of the page have gone out, and the stream is let go
      long before = fileSize(audio);
      auto enter = SteadyClock::now();
      p.send(e2e::keys::Enter);
      auto first = enter;
      while (fileSize(audio) == before && msBetween(enter, SteadyClock::now()) < 2000) usleep(100);
      first = SteadyClock::now();
      ok = fileSize(audio) > before && p.waitForText(kContinueLine, kTimeout);
      // The continue line is drawn the moment the tune returns.
      auto end = SteadyClock::now();
      toFirst = msBetween(enter, first);
      tuneMs = msBetween(first, end);
    }
    if (ok) {
      p.send(" ");
      ok = p.waitForText("Press <ENTER> to Play.", kTimeout);
      p.send("q");
      ok = ok && p.waitForExit(Ms(3000)) && p.status().code == 0;
    }
    if (!ok) {
      ++lost;
      if (config.showBytes) std::fprintf(stderr, "tune reward went astray:\n%s", p.dump().c_str());
      if (p.running()) p.send("q");
      p.waitForExit(Ms(3000));
      continue;
    }
    if (config.showBytes)
      std::fprintf(stderr, "tune reward: first sample %.2f ms, tune %.2f ms\n", toFirst, tuneMs);
    latency.samples.push_back(toFirst);
    drift.samples.push_back(tuneMs - kTuneNominalMs);
  }
  if (lost > 0)
    std::fprintf(stderr, "tune reward: %d of %d runs did not end as expected\n", lost, config.quickRuns);
  return {latency, drift};
}

}  // namespace

std::vector<MeasureGroup> rewardMeasureGroups() { return {{"tune-reward", tuneReward}}; }

}  // namespace qp::bench
