// SPDX-License-Identifier: MIT
// quizmake and names that are not regular files. An input may be a file or a pipe, and
// anything else is refused before it is read. An OUTPUT that is a device or a FIFO is written in place, a link to
// a file keeps its link, and whatever can be neither written nor replaced is refused and left as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "run_quizmake.h"
#include "support/quiz_fixtures.h"

namespace qp::test {
namespace {

// Writes the text into a FIFO from a thread of its own, as the other end of a pipe does.
class FifoWriter {
 public:
  FifoWriter(const std::string& path, std::string text) : path_(path), text_(std::move(text)) {
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path + ": " + std::strerror(errno));
    fifo_ = open(path.c_str(), O_PATH | O_CLOEXEC);
    thread_ = std::thread([this] {
      // A reader that goes before the end gives EPIPE here, not the signal to the test.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      int fd = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      for (size_t done = 0; fd >= 0 && done < text_.size();) {
        ssize_t n = write(fd, text_.data() + done, text_.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      if (fd >= 0) close(fd);
    });
  }
  // Lets the writer go when nothing opened the FIFO, and waits for it.
  ~FifoWriter() {
    int fd = open(("/proc/self/fd/" + std::to_string(fifo_)).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread_.join();
    if (fd >= 0) close(fd);
    close(fifo_);
  }

 private:
  std::string path_, text_;
  int fifo_ = -1;
  std::thread thread_;
};

const std::string kMatchingSource =
    "kind = \"matching\"\ntitle = \"T\"\nauthor = \"A\"\n"
    "results = [\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]\n"
    "[[question]]\nquestion = \"q\"\nanswer = \"a\"\n";

// Every input of quizmake may come through a pipe, and gives what the same file gives.
TEST(QuizmakeNonRegularFiles, InputsAreReadFromPipesAsFromFiles) {
  MatchingFixture long150;
  for (int i = 0; i < 150; ++i) long150.questions.push_back({"q", "a", 0});
  const std::string longQuiz = [&] {
    std::vector<uint8_t> b = matchingFileBytes(long150);
    return std::string(b.begin(), b.end());
  }();
  struct Case {
    const char* what;
    std::string name, text;
    std::vector<std::string> args;
    std::string written;  // a file the command writes, compared too
  };
  const Case cases[] = {
      {"a source", "quiz.toml", kMatchingSource, {"build", "quiz.toml", "OUT.QIZ"}, "OUT.QIZ"},
      {"a source checked", "quiz.toml", kMatchingSource, {"check", "quiz.toml"}, ""},
      {"a bank", "bank.gift", "Q {=a ~b}\n\nR {=c ~d}\n", {"import", "bank.gift", "out.toml"}, "out.toml"},
      {"a quiz file", "SMALL.QIZ", "", {"dump", "SMALL.QIZ"}, ""},
      {"a quiz file checked", "SMALL.QIZ", "", {"check", "SMALL.QIZ"}, ""},
      // More records than the player reads: the rest is counted, as a file's size counts it.
      {"a quiz file longer than the player reads", "LONG.QIZ", longQuiz, {"dump", "LONG.QIZ"}, ""},
  };
  alarm(60);  // a pipe never opened would leave its writer waiting: the test ends, failed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.text;
    if (text.empty()) {
      TempDir made;
      writeText(made.path("quiz.toml"), kMatchingSource);
      ASSERT_EQ(runQuizmake({"build", "quiz.toml", "SMALL.QIZ"}, made.dir()).exitCode, 0);
      text = readText(made.path("SMALL.QIZ"));
    }
    TempDir asFile, asPipe;
    writeText(asFile.path(c.name), text);
    QuizmakeRun fromFile = runQuizmake(c.args, asFile.dir());
    QuizmakeRun fromPipe;
    {
      FifoWriter writer(asPipe.path(c.name), text);
      fromPipe = runQuizmake(c.args, asPipe.dir());
    }
    EXPECT_EQ(fromPipe.exitCode, fromFile.exitCode) << fromPipe.err;
    EXPECT_EQ(fromPipe.out, fromFile.out);
    EXPECT_EQ(fromPipe.err, fromFile.err);
    if (!c.written.empty()) {
      EXPECT_EQ(readText(asPipe.path(c.written)), readText(asFile.path(c.written)));
    }
  }
  alarm(0);

  // The pipe of a shell's <(command).
  TempDir dir;
  writeText(dir.path("bank.gift"), "Q {=a ~b}\n");
  std::string command = std::string("exec '") + QUIZMAKE_PATH + "' import <(cat bank.gift) bank.toml";
  QuizmakeRun run = runProgram({"/bin/bash", "-c", command}, dir.dir());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(readText(dir.path("bank.toml")).find("right = \"a\""), std::string::npos);
}

// True once the process holds the file open.
bool holdsOpen(pid_t pid, const std::string& path) {
  std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code gone;
  for (const auto& fd : std::filesystem::directory_iterator(fds, gone)) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(fd.path(), ignored) == path) return true;
  }
  return false;
}

// A named pipe that nothing writes to yet is waited on, as cat waits, not read as empty.
TEST(QuizmakeNonRegularFiles, ANamedPipeIsWaitedOnUntilSomethingWritesToIt) {
  TempDir dir;
  std::string fifo = dir.path("bank.gift");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || chdir(dir.dir().c_str()) != 0) _exit(127);
    dup2(null, 1);
    dup2(null, 2);
    execl(QUIZMAKE_PATH, QUIZMAKE_PATH, "import", "bank.gift", "bank.toml", nullptr);
    _exit(127);
  }
  // The bank is written only once quizmake has the pipe open, and so has read it already
  // when it takes an empty pipe for an empty bank.
  alarm(30);
  int status = 0;
  bool ended = false;
  while (!holdsOpen(pid, fifo) && !(ended = waitpid(pid, &status, WNOHANG) == pid)) sched_yield();
  // Without a reader any more, the open fails instead of waiting.
  int writer = ended ? -1 : open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0) {
    const std::string bank = "Q {=a ~b}\n";
    EXPECT_EQ(write(writer, bank.data(), bank.size()), static_cast<ssize_t>(bank.size()));
    close(writer);
  }
  if (!ended) {
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
  }
  alarm(0);
  EXPECT_GE(writer, 0) << "quizmake read the pipe before anything wrote to it";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(readText(dir.path("bank.toml")).find("right = \"a\""), std::string::npos);
}

TEST(QuizmakeNonRegularFiles, InputsThatAreNeitherFileNorPipeAreRefusedAtOnce) {
  TempDir dir;
  std::filesystem::create_directory(dir.path("DIR.TST"));
  std::filesystem::create_directory(dir.path("dir.toml"));
  // A device that would give zeros for ever, made here with /dev/zero's numbers.
  bool device = mknod(dir.path("ZERO.MLT").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
  if (device) std::filesystem::create_symlink("ZERO.MLT", dir.path("zero.gift"));
  else std::cout << "[  SKIPPED ] the device rows: mknod is not permitted here: " << std::strerror(errno) << "\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
    bool needsDevice;
  };
  const Case cases[] = {
      {{"dump", "DIR.TST"}, "quizmake: DIR.TST: cannot read the quiz file: Is a directory\n", false},
      {{"build", "dir.toml", "A.QIZ"}, "quizmake: dir.toml: cannot read the source: Is a directory\n", false},
      {{"dump", "ZERO.MLT"}, "quizmake: ZERO.MLT: cannot read the quiz file: neither a file nor a pipe\n", true},
      {{"check", "ZERO.MLT"}, "quizmake: ZERO.MLT: cannot read the quiz file: neither a file nor a pipe\n", true},
      {{"import", "zero.gift"},
       "quizmake: zero.gift: cannot read the question bank: neither a file nor a pipe\n",
       true},
  };
  alarm(30);  // a device read would never end: the test ends, failed
  for (const Case& c : cases) {
    if (c.needsDevice && !device) continue;
    SCOPED_TRACE(c.args[1]);
    QuizmakeRun run = runQuizmake(c.args, dir.dir());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  alarm(0);
}

// Every command says a missing input in the same words.
TEST(QuizmakeNonRegularFiles, AMissingInputIsSaidAlikeByEveryCommand) {
  TempDir dir;
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"build", "missing.toml"}, "missing.toml: cannot read the source"},
      {{"check", "missing.toml"}, "missing.toml: cannot read the source"},
      {{"import", "missing.gift"}, "missing.gift: cannot read the question bank"},
      {{"dump", "MISSING.QIZ"}, "MISSING.QIZ: cannot read the quiz file"},
      {{"check", "MISSING.QIZ"}, "MISSING.QIZ: cannot read the quiz file"},
  };
  for (const auto& [args, what] : cases) {
    QuizmakeRun run = runQuizmake(args, dir.dir());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "quizmake: " + what + ": No such file or directory\n");
  }
}

std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

enum class Output { Device, FullDevice, Fifo, LinkToFile, DanglingLink, Directory, Socket, BlockDevice };

// Makes the OUTPUT node; false, with the reason, when the system does not let the test
// make it.
bool makeOutput(Output kind, const TempDir& dir, const std::string& name, std::string& why) {
  std::string path = dir.path(name);
  auto node = [&](mode_t type, unsigned major, unsigned minor) {
    // Made here with the numbers of a device that only discards, fails every write, or does
    // not exist, so that no fault can reach a device of the system.
    if (mknod(path.c_str(), type | 0600, makedev(major, minor)) == 0) return true;
    why = std::string("mknod is not permitted here: ") + std::strerror(errno);
    return false;
  };
  switch (kind) {
    case Output::Device: return node(S_IFCHR, 1, 3);
    case Output::FullDevice: return node(S_IFCHR, 1, 7);
    case Output::BlockDevice: return node(S_IFBLK, 240, 0);
    case Output::Fifo: return mkfifo(path.c_str(), 0600) == 0;
    case Output::LinkToFile:
      std::filesystem::create_directory(dir.path("real"));
      writeText(dir.path("real/TARGET"), "old");
      chmod(dir.path("real/TARGET").c_str(), 0640);
      std::filesystem::create_symlink("real/TARGET", path);
      return true;
    case Output::DanglingLink: std::filesystem::create_symlink("missing", path); return true;
    case Output::Directory: return mkdir(path.c_str(), 0700) == 0;
    case Output::Socket: {
      int s = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
      bool made = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      close(s);
      return made;
    }
  }
  return false;
}

TEST(QuizmakeNonRegularFiles, OutputsThatAreNotRegularFiles) {
  const std::string source =
      "kind = \"matching\"\ntitle = \"T\"\nauthor = \"A\"\n"
      "results = [\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]\n"
      "[[question]]\nquestion = \"q\"\nanswer = \"a\"\n";
  struct Case {
    const char* what;
    Output kind;
    std::string err;  // with OUT for the OUTPUT's name; empty when it is written
  };
  const std::string kWritable = " (only to a file, a FIFO or a character device)\n";
  const Case cases[] = {
      {"character device", Output::Device, ""},
      {"character device that fails the write", Output::FullDevice,
       "quizmake: OUT: cannot write: No space left on device\n"},
      {"FIFO", Output::Fifo, ""},
      {"symbolic link to a file", Output::LinkToFile, ""},
      {"dangling symbolic link", Output::DanglingLink,
       "quizmake: OUT: cannot write to a symbolic link that leads nowhere" + kWritable},
      {"directory", Output::Directory, "quizmake: OUT: cannot write to a directory" + kWritable},
      {"socket", Output::Socket, "quizmake: OUT: cannot write to a socket" + kWritable},
      {"block device", Output::BlockDevice, "quizmake: OUT: cannot write to a block device" + kWritable},
  };
  struct Command {
    std::vector<std::string> args;
    std::string name;  // of the OUTPUT
  };
  const Command commands[] = {{{"build", "quiz.toml", "OUT.QIZ"}, "OUT.QIZ"},
                              {{"dump", "SMALL.QIZ", "OUT.toml"}, "OUT.toml"}};
  // What each command writes to a regular file.
  std::vector<std::string> expected;
  {
    TempDir dir;
    writeText(dir.path("quiz.toml"), source);
    ASSERT_EQ(runQuizmake({"build", "quiz.toml", "SMALL.QIZ"}, dir.dir()).exitCode, 0);
    expected.push_back(readText(dir.path("SMALL.QIZ")));
    ASSERT_EQ(runQuizmake({"dump", "SMALL.QIZ", "dump.toml"}, dir.dir()).exitCode, 0);
    expected.push_back(readText(dir.path("dump.toml")));
  }

  for (const Case& c : cases) {
    for (size_t k = 0; k < std::size(commands); ++k) {
      const Command& command = commands[k];
      SCOPED_TRACE(std::string(c.what) + ", " + command.args[0]);
      TempDir dir;
      writeText(dir.path("quiz.toml"), source);
      writeText(dir.path("SMALL.QIZ"), expected[0]);
      std::string why;
      if (!makeOutput(c.kind, dir, command.name, why)) {
        ASSERT_FALSE(why.empty()) << "cannot make the OUTPUT: " << std::strerror(errno);
        std::cout << "[  SKIPPED ] the row \"" << c.what << "\": " << why << "\n";
        break;
      }
      std::string path = dir.path(command.name);
      struct stat before {};
      ASSERT_EQ(lstat(path.c_str(), &before), 0);
      std::vector<std::string> names = listing(dir.dir());

      // A FIFO's reader, there before quizmake opens it and until it closes it.
      std::string fromFifo;
      std::thread reader;
      int fifo = -1;  // the FIFO itself, even when something is renamed over its name
      if (c.kind == Output::Fifo) {
        fifo = open(path.c_str(), O_PATH | O_CLOEXEC);
        ASSERT_GE(fifo, 0);
        reader = std::thread([&] {
          int fd = open(path.c_str(), O_RDONLY);
          char buffer[4096];
          for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) fromFifo.append(buffer, n);
          if (fd >= 0) close(fd);
        });
      }
      QuizmakeRun run = runQuizmake(command.args, dir.dir());
      if (reader.joinable()) {
        // Lets the reader go when quizmake never opened the FIFO.
        int fd = open(("/proc/self/fd/" + std::to_string(fifo)).c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        reader.join();
        close(fifo);
      }

      std::string err = c.err;
      if (size_t at = err.find("OUT"); at != std::string::npos) err.replace(at, 3, command.name);
      EXPECT_EQ(run.err, err);
      EXPECT_EQ(run.exitCode, err.empty() ? 0 : 1);
      EXPECT_EQ(run.out, "");
      // The name is what it was, and nothing was made or left beside it.
      struct stat after {};
      ASSERT_EQ(lstat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_rdev, before.st_rdev);
      EXPECT_EQ(listing(dir.dir()), names);
      if (c.kind == Output::Fifo) {
        EXPECT_EQ(fromFifo, expected[k]);
      }
      if (c.kind == Output::LinkToFile) {
        std::error_code notALink;
        EXPECT_EQ(std::filesystem::read_symlink(path, notALink), "real/TARGET");
        EXPECT_EQ(readText(dir.path("real/TARGET")), expected[k]);
        EXPECT_EQ(listing(dir.path("real")), std::vector<std::string>{"TARGET"});
        struct stat target {};
        ASSERT_EQ(stat(dir.path("real/TARGET").c_str(), &target), 0);
        EXPECT_EQ(target.st_mode & 07777, 0640u);
      }
    }
  }
}

}  // namespace
}  // namespace qp::test
