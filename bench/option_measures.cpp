// SPDX-License-Identifier: MIT
#include "option_measures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

// Times options that make the player print something and exit, over a plain pipe instead of a
// pseudo-terminal. For each option, options() calls answerMs() quickRuns times and gathers the
// results into one figure, with a negative result marking a failed run.
extern char** environ;

namespace qp::bench {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Milliseconds from the spawn until the player has ended and everything it wrote to
// standard output has been read; negative when it could not be run or did not end
// with 0 after writing something.
double answerMs(const std::string& player, const char* option) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these out in the order added, so the write end must become descriptor 1
  // before both pipe ends are closed.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::string program = player;
  std::string opt = option;
  char* argv[] = {program.data(), opt.data(), nullptr};
  auto start = SteadyClock::now();
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // Must precede the loop: while the parent holds a write end, read() never reports end of file.
  close(pipeFds[1]);
  size_t got = 0;
  char buf[4096];
  // Draining before waitpid() keeps a player that fills the pipe from blocking while the parent
  // waits for it.
  for (;;) {
    ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n > 0) got += static_cast<size_t>(n);
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  close(pipeFds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  auto end = SteadyClock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got == 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

std::vector<Figure> options(const BenchConfig& config) {
  std::vector<Figure> figures;
  for (const char* option : {"--help", "--version"}) {
    Figure f{std::string("quizplayer ") + option + ", spawn to exit", "ms", {}, 5.0};
    for (int i = 0; i < config.quickRuns; ++i) {
      double ms = answerMs(config.player, option);
      // Failed runs are dropped, so a figure can hold fewer than quickRuns samples, or none.
      if (ms >= 0) f.samples.push_back(ms);
    }
    figures.push_back(std::move(f));
  }
  return figures;
}

}  // namespace

std::vector<MeasureGroup> optionMeasureGroups() { return {{"options", options}}; }

}  // namespace qp::bench
