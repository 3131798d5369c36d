// SPDX-License-Identifier: MIT
#include "platform/job_control.h"

#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace qp::job {

namespace {

struct Shared {
  std::atomic<uint64_t> stoppedMs{0};  // the time spent stopped, all told
  std::atomic<uint64_t> awakeAt{0};    // the monotonic time the program last noted
  std::atomic<uint64_t> knownStopAt{0};
  std::atomic<bool> inKnownStop{false};
  std::atomic<uint64_t> continues{0};
  std::atomic<uint64_t> continuesTaken{0};
  std::atomic<int> wakeFd{-1};
  std::atomic<ContinueHook> hook{nullptr};
};
Shared gShared;

static_assert(std::atomic<uint64_t>::is_always_lock_free, "the signal handlers need lock-free counters");

void wakeUp() {
  const int fd = gShared.wakeFd.load();
  if (fd >= 0) {
    char b = 1;
    (void)!::write(fd, &b, 1);
  }
}

void onContinue(int) {
  const int saved = errno;
  const uint64_t now = monotonicMs();
  if (!gShared.inKnownStop.load()) {
    // Stopped from outside: from the last moment the program was seen awake.
    const uint64_t awake = gShared.awakeAt.load();
    if (awake != 0 && now > awake) gShared.stoppedMs.fetch_add(now - awake);
  }
  gShared.awakeAt.store(now);
  gShared.continues.fetch_add(1);
  wakeUp();
  errno = saved;
}

// The terminal's foreground group when standard input is the controlling terminal.
bool foregroundGroup(pid_t& group) {
  group = tcgetpgrp(STDIN_FILENO);
  return group >= 0;
}

}  // namespace

uint64_t monotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

uint64_t runningMs() {
  const uint64_t now = monotonicMs();
  const uint64_t stopped = gShared.stoppedMs.load();
  return now > stopped ? now - stopped : 0;
}

void noteAwake() { gShared.awakeAt.store(monotonicMs()); }

void beginKnownStop() {
  gShared.knownStopAt.store(monotonicMs());
  gShared.inKnownStop.store(true);
}

void markContinued() {
  const int saved = errno;
  gShared.continues.fetch_add(1);
  wakeUp();
  errno = saved;
}

void endKnownStop() {
  const uint64_t now = monotonicMs();
  const uint64_t began = gShared.knownStopAt.load();
  if (now > began) gShared.stoppedMs.fetch_add(now - began);
  gShared.awakeAt.store(now);
  gShared.inKnownStop.store(false);
}

void installContinueHandler(int wakeFd) {
  gShared.wakeFd.store(wakeFd);
  if (gShared.awakeAt.load() == 0) noteAwake();
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = onContinue;
  sigaction(SIGCONT, &sa, nullptr);
}

bool takeContinued() {
  const uint64_t seen = gShared.continues.load();
  return gShared.continuesTaken.exchange(seen) != seen;
}

bool continuedPending() { return gShared.continues.load() != gShared.continuesTaken.load(); }

bool waitForForeground() {
  pid_t group;
  if (!foregroundGroup(group) || group == getpgrp()) return true;
  installContinueHandler(gShared.wakeFd.load());
  // SIGTTOU at its default action and let through, as the stop of a job that writes to
  // the terminal from the background; put back as it was after.
  struct sigaction stop {
  }, old{};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTTOU, &stop, &old);
  sigset_t ttou, oldMask;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigaddset(&ttou, SIGCONT);
  sigprocmask(SIG_UNBLOCK, &ttou, &oldMask);
  bool inForeground = true;
  while (foregroundGroup(group) && group != getpgrp()) {
    const uint64_t before = gShared.continues.load();
    beginKnownStop();
    kill(0, SIGTTOU);
    endKnownStop();
    if (gShared.continues.load() == before) {
      // Not stopped: nobody could ever bring this group to the foreground.
      inForeground = foregroundGroup(group) && group == getpgrp();
      break;
    }
  }
  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
  sigaction(SIGTTOU, &old, nullptr);
  return inForeground;
}

void reclaimForeground() {
  pid_t group;
  if (!foregroundGroup(group) || group == getpgrp()) return;
  const pid_t session = getsid(0);
  if (session > 0 && group == session) {
    waitForForeground();
    return;
  }
  // Taking the terminal back is itself an act of a background group: SIGTTOU is held
  // meanwhile, so it is not stopped for it.
  sigset_t ttou, oldMask;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &oldMask);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
}

void setContinueHook(ContinueHook hook) { gShared.hook.store(hook); }

void runContinueHook() {
  ContinueHook hook = gShared.hook.load();
  if (hook) hook();
}

}  // namespace qp::job
