#include "measures.h"

#include <algorithm>
#include <chrono>

#include "proc_stats.h"

namespace qp::bench {

using e2e::Ms;
using e2e::PtyPlayer;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr const char* kNotFound = "I cannot find that file.";
constexpr Ms kScreenTimeout{5000};
// Output that pauses this long is taken as a finished frame.
constexpr Ms kQuiet{100};

double msBetween(SteadyClock::time_point a, SteadyClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Starts the player and brings it to the scenario's screen; false when it never showed.
bool reach(PtyPlayer& p, const BenchConfig& config, const Scenario& s) {
  for (const auto& [name, bytes] : s.files) p.writeFile(name, bytes);
  e2e::PlayerOptions o;
  o.program = config.player;
  o.args = s.args;
  if (!p.start(o)) return false;
  for (const std::string& k : s.keysToReach) {
    p.pump(Ms(50));
    p.send(k);
  }
  return p.waitForText(s.readyText, kScreenTimeout);
}

// Ends a player that is still waiting, and waits for it.
void finish(PtyPlayer& p) {
  if (p.running()) p.send("\r");
  p.waitForExit(Ms(3000));
}

// The "I cannot find that file." message and its 5.9 s wait.
Scenario messageWait() { return Scenario{{"QUIZ.QIZ"}, {}, {}, kNotFound}; }

std::vector<Figure> startUp(const BenchConfig& config) {
  Figure frame{"start-up to first frame", "ms", {}, 10.0};
  Figure bytes{"bytes of the first frame", "B", {}, std::nullopt};
  for (int i = 0; i < config.quickRuns; ++i) {
    PtyPlayer p;
    if (!reach(p, config, messageWait())) continue;
    frame.samples.push_back(msBetween(p.startedAt(), SteadyClock::now()));
    bytes.samples.push_back(static_cast<double>(p.output().size()));
    finish(p);
  }
  return {frame, bytes};
}

std::vector<Figure> waiting(const BenchConfig& config) {
  Figure statCpu{"CPU while waiting (stat utime+stime)", "%", {}, 0.1};
  Figure schedCpu{"CPU while waiting (schedstat)", "%", {}, 0.1};
  Figure hwm{"peak memory (VmHWM)", "KiB", {}, std::nullopt};
  Figure rss{"peak memory (rusage of the child)", "KiB", {}, std::nullopt};
  for (int i = 0; i < config.runs; ++i) {
    PtyPlayer p;
    if (!reach(p, config, messageWait())) continue;
    double stat0 = statCpuSeconds(p.pid()), sched0 = schedCpuSeconds(p.pid());
    auto t0 = SteadyClock::now();
    p.pump(Ms(static_cast<long>(config.windowSeconds * 1000)));
    double stat1 = statCpuSeconds(p.pid()), sched1 = schedCpuSeconds(p.pid());
    double seconds = msBetween(t0, SteadyClock::now()) / 1000;
    long peak = peakResidentKb(p.pid());
    if (!p.running()) continue;  // the wait ran out inside the window: no figure
    if (stat0 >= 0 && stat1 >= 0) statCpu.samples.push_back(100 * (stat1 - stat0) / seconds);
    if (sched0 >= 0 && sched1 >= 0) schedCpu.samples.push_back(100 * (sched1 - sched0) / seconds);
    if (peak >= 0) hwm.samples.push_back(static_cast<double>(peak));
    finish(p);
    if (p.status().maxRssKb > 0) rss.samples.push_back(static_cast<double>(p.status().maxRssKb));
  }
  return {statCpu, schedCpu, hwm, rss};
}

std::vector<Figure> keysInTheMessageWait(const BenchConfig& config) {
  Figure bytes{"bytes for the key that ends the message wait", "B", {}, std::nullopt};
  Figure latency{"key to cleared screen, message wait", "ms", {}, std::nullopt};
  for (int i = 0; i < config.quickRuns; ++i) {
    double b = bytesForKey(config, messageWait(), "x");
    if (b >= 0) bytes.samples.push_back(b);
    double ms = keyToFrameMs(config, messageWait(), "x",
                             [](PtyPlayer& p) { return !p.screenContains(kNotFound); });
    if (ms >= 0) latency.samples.push_back(ms);
  }
  return {bytes, latency};
}

}  // namespace

double median(std::vector<double> s) {
  if (s.empty()) return 0;
  std::sort(s.begin(), s.end());
  size_t n = s.size();
  return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

double bytesForKey(const BenchConfig& config, const Scenario& scenario, const std::string& key) {
  PtyPlayer p;
  if (!reach(p, config, scenario)) return -1;
  p.pump(kQuiet);  // let the screen settle
  size_t before = p.output().size();
  p.send(key);
  // Until the output pauses: the first byte may take up to the player's polling step.
  p.waitUntil([&] { return p.output().size() > before; }, Ms(1000));
  for (size_t seen = 0; seen != p.output().size();) {
    seen = p.output().size();
    p.pump(kQuiet);
  }
  double bytes = static_cast<double>(p.output().size() - before);
  finish(p);
  return bytes;
}

double keyToFrameMs(const BenchConfig& config, const Scenario& scenario, const std::string& key,
                    const std::function<bool(PtyPlayer&)>& finished) {
  PtyPlayer p;
  if (!reach(p, config, scenario)) return -1;
  auto sent = SteadyClock::now();
  p.send(key);
  bool done = p.waitUntil([&] { return finished(p); }, kScreenTimeout);
  double ms = msBetween(sent, SteadyClock::now());
  finish(p);
  return done ? ms : -1;
}

std::vector<MeasureGroup> allMeasureGroups() {
  return {
      {"start-up", startUp},
      {"waiting", waiting},
      {"keys", keysInTheMessageWait},
  };
}

}  // namespace qp::bench
