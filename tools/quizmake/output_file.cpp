#include "output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "quizmake_error.h"

namespace qp::quizmake {

namespace {

// A signal handler can reach only what is static, so the name of the temporary file lives
// here while it exists; `armed` says whether the file is there to be removed.
char tempPath[PATH_MAX];
volatile sig_atomic_t armed = 0;

// SIGXFSZ ends a write past the file size limit.
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

void removeTempAndEnd(int sig) {
  if (armed) ::unlink(tempPath);
  // Ends as the signal would have, so the caller sees the same status.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Blocks the ending signals while the file's existence and `armed` change together.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEndingSignals) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

// Removes the temporary file on an ending signal while it is written, and puts back the
// handlers that were there before. A signal the caller ignores stays ignored.
class CleanupOnSignal {
 public:
  CleanupOnSignal() {
    struct sigaction action {};
    action.sa_handler = removeTempAndEnd;
    sigemptyset(&action.sa_mask);
    for (int s : kEndingSignals) sigaddset(&action.sa_mask, s);
    for (size_t k = 0; k < std::size(kEndingSignals); ++k) {
      sigaction(kEndingSignals[k], nullptr, &old_[k]);
      if (old_[k].sa_handler != SIG_IGN) sigaction(kEndingSignals[k], &action, nullptr);
    }
  }
  ~CleanupOnSignal() {
    for (size_t k = 0; k < std::size(kEndingSignals); ++k)
      sigaction(kEndingSignals[k], &old_[k], nullptr);
  }

 private:
  struct sigaction old_[std::size(kEndingSignals)];
};

// A short name in the target's folder: a target name near the longest a folder allows
// must still leave room for it.
std::string tempTemplate(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return folder + ".quizmake.XXXXXX";
}

}  // namespace

void writeFileWhole(const std::string& path, std::string_view bytes) {
  std::string temp = tempTemplate(path);
  if (temp.size() >= sizeof tempPath)
    throw QuizmakeError(path + ": cannot write beside it: " + std::strerror(ENAMETOOLONG));

  // A file that is replaced keeps its permissions; a new one gets what the umask allows.
  struct stat old {};
  mode_t mode;
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  CleanupOnSignal cleanup;
  int fd;
  {
    EndingSignalsHeld held;
    std::memcpy(tempPath, temp.c_str(), temp.size() + 1);
    fd = mkstemp(tempPath);
    if (fd >= 0) armed = 1;
  }
  if (fd < 0) throw QuizmakeError(path + ": cannot write beside it: " + std::strerror(errno));
  auto removeTemp = [] {
    EndingSignalsHeld held;
    ::unlink(tempPath);
    armed = 0;
  };
  auto fail = [&](const char* what) {
    std::string reason = std::strerror(errno);
    ::close(fd);
    removeTemp();
    throw QuizmakeError(path + ": " + what + ": " + reason);
  };
  if (fchmod(fd, mode) != 0) fail("cannot set the permissions");
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot write");
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) fail("cannot write");
  if (::close(fd) != 0) {
    std::string reason = std::strerror(errno);
    removeTemp();
    throw QuizmakeError(path + ": cannot write: " + reason);
  }
  EndingSignalsHeld held;
  if (std::rename(tempPath, path.c_str()) != 0) {
    std::string reason = std::strerror(errno);
    ::unlink(tempPath);
    armed = 0;
    throw QuizmakeError(path + ": cannot replace it: " + reason);
  }
  armed = 0;
}

}  // namespace qp::quizmake
