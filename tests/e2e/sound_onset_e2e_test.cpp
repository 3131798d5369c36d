// SPDX-License-Identifier: MIT
// When the sounds are heard, on a device with a real clock: a sound server of the test's
// own (a null sink, its monitor recorded), reached through ALSA's pulse plugin as the
// player's default device. A file device takes samples as fast as they come and cannot
// show when a stream starts; this one plays them at 48,000 a second.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "e2e/clean_exit.h"
#include "e2e/pty_player.h"
#include "support/quiz_fixtures.h"
#include "support/temp_dir.h"

extern char** environ;

namespace qp::e2e {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
constexpr Ms kWait{10000};
constexpr int kRate = 48000;

pid_t spawnWith(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  else posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> a = args, e = env;
  std::vector<char*> argv, envp;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void stopChild(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status;
  waitpid(pid, &status, 0);
  pid = -1;
}

// A sound server of the test's own, as a daemon in its own runtime folder: one null sink
// of 48 kHz mono, whose monitor is recorded from the start.
class SoundServer {
 public:
  SoundServer() {
    runtime_ = fs::path(dir_.dir()) / "runtime";
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(home());
    socket_ = (runtime_ / "native").string();
  }
  ~SoundServer() {
    stopChild(recorder_);
    if (reader_.joinable()) reader_.join();
    stopChild(server_);
  }

  // Empty when the server runs and records; otherwise why not.
  std::string start() {
    const std::vector<std::string> env = {"HOME=" + home().string(), "XDG_RUNTIME_DIR=" + runtime_.string(),
                                          "PATH=/usr/local/bin:/usr/bin:/bin"};
    server_ = spawnWith(
        {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
         "--disable-shm", "-L", "module-null-sink sink_name=qp rate=48000 channels=1 format=s16le", "-L",
         "module-native-protocol-unix auth-anonymous=1 socket=" + socket_},
        env, -1);
    if (server_ <= 0) return "pulseaudio could not be started (package pulseaudio)";
    // The server is up when its socket takes a client.
    auto until = SteadyClock::now() + std::chrono::seconds(10);
    bool up = false;
    while (!up && SteadyClock::now() < until) {
      int status;
      if (waitpid(server_, &status, WNOHANG) == server_) {
        server_ = -1;
        return "pulseaudio ended at once: no sound server can run here";
      }
      up = fs::exists(socket_);
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!up) return "pulseaudio did not open its socket within 10 s";
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return "no pipe";
    std::vector<std::string> recEnv = env;
    recEnv.push_back("PULSE_SERVER=unix:" + socket_);
    recorder_ = spawnWith({"parec", "-d", "qp.monitor", "--format=s16le", "--rate=48000", "--channels=1",
                           "--latency-msec=1", "--raw"},
                          recEnv, pipeFds[1]);
    close(pipeFds[1]);
    if (recorder_ <= 0) {
      close(pipeFds[0]);
      return "parec could not be started (package pulseaudio-utils)";
    }
    reader_ = std::thread([this, fd = pipeFds[0]] { record(fd); });
    // Recording has begun when the first samples are in.
    until = SteadyClock::now() + std::chrono::seconds(10);
    while (SteadyClock::now() < until && samplesSoFar() < kRate / 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (samplesSoFar() < kRate / 10) return "the sink's monitor could not be recorded";
    return {};
  }

  // The player's HOME/.asoundrc: ALSA's default device is this server.
  std::string asoundrc() const {
    return "pcm.!default {\n  type pulse\n  server \"unix:" + socket_ +
           "\"\n}\n"
           "ctl.!default {\n  type pulse\n  server \"unix:" +
           socket_ + "\"\n}\n";
  }
  std::vector<std::pair<std::string, std::string>> playerEnv() const {
    return {{"PULSE_SERVER", "unix:" + socket_}, {"XDG_RUNTIME_DIR", runtime_.string()}};
  }

  // The first sample at or after a moment that sounds (beyond the cone at rest), and
  // the moment it was recorded; -1 when none has come.
  long firstSoundingAfter(SteadyClock::time_point t) {
    std::lock_guard lock(m_);
    const long from = std::max<long>(0, static_cast<long>(std::floor(secondsSinceStart(t) * kRate)));
    for (long i = from; i < static_cast<long>(samples_.size()); ++i)
      if (std::abs(samples_[static_cast<size_t>(i)]) > 1000) return i;
    return -1;
  }
  // The last sounding sample before the first silence of at least gapMs after from.
  long endOfSound(long from, int gapMs) {
    std::lock_guard lock(m_);
    long last = from;
    for (long i = from; i < static_cast<long>(samples_.size()); ++i) {
      if (std::abs(samples_[static_cast<size_t>(i)]) > 1000) last = i;
      else if (i - last > gapMs * kRate / 1000) return last;
    }
    return -1;
  }
  // Milliseconds from a moment to a recorded sample.
  double msFromTo(SteadyClock::time_point t, long sample) {
    std::lock_guard lock(m_);
    return (static_cast<double>(sample) / kRate - secondsSinceStart(t)) * 1000;
  }
  // The last sound recorded is at least ms old: the player's stream has run dry.
  bool quietFor(int ms) {
    std::lock_guard lock(m_);
    size_t i = samples_.size();
    const size_t quiet = static_cast<size_t>(ms) * kRate / 1000;
    while (i > 0 && samples_.size() - i < quiet)
      if (std::abs(samples_[--i]) > 1000) return false;
    return samples_.size() >= quiet;
  }
  size_t samplesSoFar() {
    std::lock_guard lock(m_);
    return samples_.size();
  }

  fs::path home() const { return fs::path(dir_.dir()) / "home"; }

 private:
  // Sample n was recorded no later than the read that brought it: the start of the
  // recording is the earliest of (arrival - samples before) over all reads, an estimate
  // that can only make a sound seem later than it was.
  void record(int fd) {
    std::vector<char> buf(4096);
    std::string carry;
    for (;;) {
      ssize_t n = read(fd, buf.data(), buf.size());
      if (n <= 0) break;
      const auto now = SteadyClock::now();
      carry.append(buf.data(), static_cast<size_t>(n));
      std::lock_guard lock(m_);
      size_t whole = carry.size() / 2;
      for (size_t k = 0; k < whole; ++k) {
        int16_t v;
        std::memcpy(&v, carry.data() + 2 * k, 2);
        samples_.push_back(v);
      }
      carry.erase(0, whole * 2);
      const auto start = now - std::chrono::duration_cast<SteadyClock::duration>(
                                   std::chrono::duration<double>(static_cast<double>(samples_.size()) / kRate));
      if (!haveStart_ || start < start_) start_ = start, haveStart_ = true;
    }
    close(fd);
  }
  double secondsSinceStart(SteadyClock::time_point t) const {
    return std::chrono::duration<double>(t - start_).count();
  }

  test::TempDir dir_{"qp-sound-server"};
  fs::path runtime_;
  std::string socket_;
  pid_t server_ = -1, recorder_ = -1;
  std::thread reader_;
  std::mutex m_;
  std::vector<int16_t> samples_;
  SteadyClock::time_point start_{};
  bool haveStart_ = false;
};

class SoundOnsetE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot = server.start();
    if (!whyNot.empty()) GTEST_SKIP() << "no clocked sound device: " << whyNot;
    std::ofstream(player.home() / ".asoundrc", std::ios::trunc) << server.asoundrc();
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << player.dump() << "\nstderr: " << player.stderrText();
  }

  void start(const std::vector<std::string>& args) {
    PlayerOptions o;
    o.args = args;
    o.env = server.playerEnv();
    o.captureStderr = true;
    ASSERT_TRUE(player.start(o)) << player.error();
  }

  // Sends a key and returns how long after it the first sound was heard (ms), once
  // the screen says the key was taken.
  double onsetOf(const std::string& key, const std::string& shownAfter, SteadyClock::time_point& sent) {
    sent = SteadyClock::now();
    player.send(key);
    EXPECT_TRUE(player.waitForText(shownAfter, kWait));
    long first = -1;
    player.waitUntil([&] { return (first = server.firstSoundingAfter(sent)) >= 0; }, kWait);
    EXPECT_GE(first, 0) << "nothing was heard after the key";
    firstSample = first;
    return first >= 0 ? server.msFromTo(sent, first) : 1e9;
  }

  SoundServer server;
  PtyPlayer player;
  long firstSample = -1;
};

// Beep, buzz and beep, each after the stream has gone idle: the buzz, written two and
// twenty milliseconds at a time, starts as soon as the beep does.
TEST_F(SoundOnsetE2E, TheBuzzIsHeardAsSoonAsTheBeep) {
  test::TypedAnswerFixture quiz;
  quiz.header.title = "Onsets";
  for (const char* q : {"Say yes, first.", "Say yes, second.", "Say yes, third."})
    quiz.questions.push_back(test::typedAnswerQuestion(q, "yes", {"YES"}));
  std::vector<uint8_t> bytes = test::typedAnswerFileBytes(quiz);
  player.writeFile("ONSETS.TST", std::string(bytes.begin(), bytes.end()));
  ASSERT_NO_FATAL_FAILURE(start({"--sound=card", "ONSETS.TST"}));
  ASSERT_TRUE(player.waitForText("Press <ENTER> to Play.", kWait));
  player.send(keys::Enter);
  ASSERT_TRUE(player.waitForText("Enter Total :", kWait));
  player.send("3\r");
  std::vector<double> onsets;
  for (const char* typed : {"yes", "no", "yes"}) {
    ASSERT_TRUE(player.waitForText("Type in your answer then press <ENTER> to continue.", kWait));
    player.send(typed);
    SteadyClock::time_point sent;
    onsets.push_back(onsetOf(keys::Enter, "Press <ENTER> to Continue.", sent));
    // The sound has ended and the stream has run dry before the next key.
    ASSERT_TRUE(player.waitUntil([&] { return server.quietFor(150); }, kWait));
    player.send("c");
  }
  std::cerr << "onsets after the key: beep " << onsets[0] << " ms (the device opens), buzz " << onsets[1]
            << " ms, beep " << onsets[2] << " ms\n";
  EXPECT_LE(onsets[1], onsets[2] + 5.0);
  ASSERT_TRUE(player.waitForText("Press any key or Mouse Right Button to continue", kWait));
  player.send(" ");
  ASSERT_TRUE(player.waitForText("Press <ENTER> to Play.", kWait));
  player.send("q");
  expectCleanExit(player, kWait);
  EXPECT_EQ(player.stderrText(), "");
}

// A matching quiz of two questions with the same answer, the tune reward on every
// result line.
std::string rewardQuiz() {
  test::MatchingFixture quiz;
  quiz.header.title = "Onset Rewards";
  quiz.header.author = "Test";
  for (auto& line : quiz.header.resultLines) line = "#Ptune";
  quiz.questions = {{"Question 1", "Same", 0}, {"Question 2", "Same", 0}};
  const std::vector<uint8_t> bytes = test::matchingFileBytes(quiz);
  return std::string(bytes.begin(), bytes.end());
}

// The Enter that completes a play: its tune is heard within 50 ms, and sounds exactly
// as long as it is written.
TEST_F(SoundOnsetE2E, ATuneRewardIsHeardAtOnceAndKeepsItsLength) {
  // Twenty notes at tempo 255, a quarter beat each: 51 ms sounding, 7 ms silent; the
  // last note's silence is not heard.
  std::string tune = "T255";
  for (int i = 0; i < 20; ++i) tune += std::string(1, "CDEFGAB"[i % 7]) + "@";
  constexpr double kSoundingMs = 20 * 58 - 7;
  player.writeFile("REWARD.QIZ", rewardQuiz());
  player.writeFile("tune.MUS", tune + "\r\n");
  ASSERT_NO_FATAL_FAILURE(start({"--sound=card", "REWARD.QIZ"}));
  ASSERT_TRUE(player.waitForText("Press <ENTER> to Play.", kWait));
  player.send(keys::Enter);
  ASSERT_TRUE(player.waitForText("Enter Total :", kWait));
  player.send("2\r");
  ASSERT_TRUE(player.waitForText("Use Arrow keys or Mouse to move.", kWait));
  player.send("\r\r");
  player.pump(Ms(50));
  player.send(std::string(keys::Down) + "\r" + keys::Down + "\r");
  ASSERT_TRUE(player.waitForText("Press <ENTER> to Continue.", kWait));
  // The beeps of the page are over and the stream has run dry.
  ASSERT_TRUE(player.waitUntil([&] { return server.quietFor(150); }, kWait));
  SteadyClock::time_point sent;
  const double onset = onsetOf(keys::Enter, "Press any key or Mouse Right Button to continue", sent);
  ASSERT_GE(firstSample, 0);
  long last = -1;
  player.waitUntil([&] { return (last = server.endOfSound(firstSample, 50)) >= 0; }, kWait);
  ASSERT_GE(last, 0);
  const double soundingMs = static_cast<double>(last + 1 - firstSample) * 1000 / kRate;
  std::cerr << "tune: heard " << onset << " ms after the key, sounding " << soundingMs << " ms (nominal "
            << kSoundingMs << ")\n";
  EXPECT_LT(onset, 50.0);
  EXPECT_NEAR(soundingMs, kSoundingMs, 1.0);
  player.send(" ");
  ASSERT_TRUE(player.waitForText("Press <ENTER> to Play.", kWait));
  player.send("q");
  expectCleanExit(player, kWait);
}

}  // namespace
}  // namespace qp::e2e
