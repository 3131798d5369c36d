// quizmake and names that are not regular files. dump reads through the player's readers:
// such a name is refused at once with the player's own report, never read or waited on.
// An OUTPUT that is a device or a FIFO is written in place, a link to a file keeps its
// link, and whatever can be neither written nor replaced is refused and left as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "run_quizmake.h"
#include "support/quiz_fixtures.h"

namespace qp::test {
namespace {

TEST(QuizmakeNonRegularFiles, PipesDevicesAndDirectoriesAreRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.path("PIPE.QIZ").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path("ZERO.MLT"));
  std::filesystem::create_directory(dir.path("DIR.TST"));
  // A pipe without a writer blocks an ordinary open for ever: the alarm ends the test
  // (and fails it) instead.
  alarm(30);
  for (const char* name : {"PIPE.QIZ", "ZERO.MLT", "DIR.TST"}) {
    QuizmakeRun run = runQuizmake({"dump", name}, dir.dir());
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(run.err, "quizmake: Runtime error 5: opening " + std::string(name) + "\n") << name;
  }
  alarm(0);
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
